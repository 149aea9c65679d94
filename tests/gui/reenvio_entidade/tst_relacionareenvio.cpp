// The selection window of other entities' registers and its row picker offscreen: nothing listed
// until both choices are made, the missing-choice messages, a row picked and marked for the closing
// month and then for March, a picker closed without a choice, Remover, and the picker's search.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "db/reenvio_entidade/Fixture.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "ui/incorporation/UQvlCad.h"
#include "ui/incorporation/URelacionaReenvio.h"

using namespace zovran;
using zovran::ui::TFrmQvlCad;
using zovran::ui::TFrmRelacionaReenvio;

namespace {

// As the last member, the window is destroyed first, while its connection and the message recorder
// still exist.
struct Cena {
    test::ReenvioFixture f;
    msg::RecordingSink caixas;
    msg::ScopedSink guarda{caixas};
    TFrmRelacionaReenvio w{f.db.connection()};
    bool mostra() {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }
    // Reads the mark straight from the table, not from the grid. An unmarked row comes back as
    // empty text, which the tests compare with QString().
    QString reenvio(int codigo) {
        return db::scalar(f.db.connection(), "SELECT REENVIO FROM QVL_CAD_ADCONVENIO WHERE CODIGO = ?", {codigo})
            .toString();
    }
};

// The CODIGO column of a grid, sorted.
QList<int> codigos(const QTableWidget* g) {
    QList<int> l;
    // Stays -1 when the grid has no such column; the row loop then never runs and the result is
    // empty, instead of reading a cell that doesn't exist.
    int col = -1;
    for (int j = 0; j < g->columnCount(); ++j)
        if (g->horizontalHeaderItem(j)->text() == QLatin1String("CODIGO")) col = j;
    // Numbers are compared instead of texts, so the sorted result doesn't depend on the grid's row
    // order or on how many digits a code has.
    for (int i = 0; col >= 0 && i < g->rowCount(); ++i) l << g->item(i, col)->text().toInt();
    std::sort(l.begin(), l.end());
    return l;
}

// Makes the row of that CODIGO current.
void vaiPara(QTableWidget* g, int codigo) {
    // Columns are looked up by title because their position depends on the table. A code that
    // isn't listed leaves the current row unchanged, and the checks after the call would then
    // fail.
    for (int j = 0; j < g->columnCount(); ++j)
        if (g->horizontalHeaderItem(j)->text() == QLatin1String("CODIGO"))
            for (int i = 0; i < g->rowCount(); ++i)
                if (g->item(i, j)->text().toInt() == codigo) g->setCurrentCell(i, j);
}

}  // namespace

class TstRelacionaReenvio : public QObject {
    Q_OBJECT
private slots:
    void choicesAndMessages();
    void markForClosingThenMarch();
    void pickerClosedAndRemover();
    void pickerSearch();
};

void TstRelacionaReenvio::choicesAndMessages() {
    Cena c;
    QVERIFY(c.mostra());
    QCOMPARE(c.w.windowTitle(), QStringLiteral("Relaciona Registros para Reenvio"));
    QCOMPARE(c.w.RzMes->itemText(12), QStringLiteral("Encerramento"));
    QCOMPARE(c.w.COMBOTIPO->itemText(8), QStringLiteral("ADITAMENTOS DE CONVÊNIO"));
    bool aberto = false;
    // Stands in for showing the picker. The flag must remain false through both refusals: the
    // window checks month and type before it opens anything.
    c.w.mostraPicker = [&](TFrmQvlCad&) {
        aberto = true;
        return 0;
    };
    QTest::mouseClick(c.w.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(c.caixas.texts(),
             QStringList{QStringLiteral("Selecione um Mês de Referência Antes de Adicionar um Registro!")});
    QCOMPARE(QApplication::focusWidget(), c.w.RzMes);
    c.caixas.clear();
    c.w.RzMes->setCurrentIndex(12);
    QCOMPARE(c.w.wwDBGrid1->rowCount(), 0);  // no type yet: nothing listed
    QTest::mouseClick(c.w.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(c.caixas.texts(),
             QStringList{QStringLiteral("Selecione um Tipo de Cadastro Antes de Adicionar um Registro!")});
    QCOMPARE(QApplication::focusWidget(), c.w.COMBOTIPO);
    QVERIFY(!aberto);
    c.w.COMBOTIPO->setCurrentIndex(8);
    QCOMPARE(c.w.TABELA, QStringLiteral("QVL_CAD_ADCONVENIO"));
    // Row 81 is already marked "13" in the fixture, and index 12 lists that mark, so it shows up
    // as soon as the type is chosen too.
    QCOMPARE(codigos(c.w.wwDBGrid1), QList<int>{81});
}

void TstRelacionaReenvio::markForClosingThenMarch() {
    Cena c;
    QVERIFY(c.mostra());
    QStringList campos;
    QString tabela;
    int linhas = 0;
    // Plays the user inside the picker: it records what the window prepared, makes row 17 current
    // and returns 1, the result taken as a choice. It runs for both marks below, which is why
    // campos is cleared first.
    c.w.mostraPicker = [&](TFrmQvlCad& p) {
        campos.clear();
        for (int i = 0; i < p.RzCampo->count(); ++i) campos << p.RzCampo->itemText(i);
        tabela = p.tabela;
        linhas = p.DBGrid1->rowCount();
        vaiPara(p.DBGrid1, 17);
        return 1;
    };
    c.w.RzMes->setCurrentIndex(12);
    c.w.COMBOTIPO->setCurrentIndex(8);
    QTest::mouseClick(c.w.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(tabela, QStringLiteral("QVL_CAD_ADCONVENIO"));
    // An empty entry comes first, meaning no field, then the fields in alphabetical order.
    // REENVIO, the mark itself, is not among them.
    QCOMPARE(campos, (QStringList{"", "ANOCONVENIO", "ANOEMISSAO", "CODIGO", "DATAASSINATURA", "DESCRICAOALTERACAO",
                                  "ENTIDADE_TULK", "NUMEROCONVENIO", "NUMEROTERMO", "VALOR"}));
    QCOMPARE(linhas, 2);  // every row of the table, of every entity
    // The mark is the month index plus one as two digits: index 12 gives "13", and further down
    // index 2 gives "03".
    QCOMPARE(c.reenvio(17), QStringLiteral("13"));
    QCOMPARE(codigos(c.w.wwDBGrid1), (QList<int>{17, 81}));
    // Marked again for March: it leaves the closing month's list for March's.
    c.w.RzMes->setCurrentIndex(2);
    QTest::mouseClick(c.w.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(c.reenvio(17), QStringLiteral("03"));
    // A row holds a single mark, so writing "03" replaces "13". Row 17 moves to March's list and
    // 81 stays alone in the closing one.
    QCOMPARE(codigos(c.w.wwDBGrid1), QList<int>{17});
    c.w.RzMes->setCurrentIndex(12);
    QCOMPARE(codigos(c.w.wwDBGrid1), QList<int>{81});
    QCOMPARE(c.reenvio(81), QStringLiteral("13"));
}

void TstRelacionaReenvio::pickerClosedAndRemover() {
    Cena c;
    QVERIFY(c.mostra());
    // Row 17 is made current before closing, so a window that ignored the picker's result would
    // mark it and the check below would catch it.
    c.w.mostraPicker = [](TFrmQvlCad& p) {
        vaiPara(p.DBGrid1, 17);
        QTest::mouseClick(p.BitBtn2, Qt::LeftButton);  // "Fechar"
        return p.result();
    };
    // January has no marked rows in this table, which also provides the empty list for the Remover
    // step.
    c.w.RzMes->setCurrentIndex(0);
    c.w.COMBOTIPO->setCurrentIndex(8);
    QTest::mouseClick(c.w.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(c.reenvio(17), QString());
    // Remover on an empty list does nothing.
    QCOMPARE(c.w.wwDBGrid1->rowCount(), 0);
    QTest::mouseClick(c.w.RzBitBtn1, Qt::LeftButton);
    // Row 81 is marked but not listed under January, so Remover must leave it alone.
    QCOMPARE(c.reenvio(81), QStringLiteral("13"));
    // On a row: unmarked at once, no question.
    c.w.RzMes->setCurrentIndex(12);
    // Remover works on the grid's current row, so the row is chosen first.
    vaiPara(c.w.wwDBGrid1, 81);
    QTest::mouseClick(c.w.RzBitBtn1, Qt::LeftButton);
    QCOMPARE(c.reenvio(81), QString());
    QCOMPARE(c.w.wwDBGrid1->rowCount(), 0);
    QVERIFY(c.caixas.texts().isEmpty());
}

// Runs the picker without its selection window, so the test itself supplies the table and the
// field list before showing it, as the window does in markForClosingThenMarch.
void TstRelacionaReenvio::pickerSearch() {
    Cena c;
    TFrmQvlCad p(c.f.db.connection());
    p.tabela = QStringLiteral("QVL_CAD_APLICACAO");
    p.RzCampo->addItems({QString(), QStringLiteral("NOME"), QStringLiteral("FIXO")});
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // campo is an index into the field list above: 0 is no field, 1 NOME, 2 FIXO. The last two
    // cases lack a field or a real text, spaces counting as none, and both list all six rows.
    struct Caso {
        int campo;
        const char* texto;
        QList<int> esperado;
    } casos[] = {
        {1, "FUNDEB", {12, 13}},
        {2, "26", {12, 13}},
        {0, "FUNDEB", {11, 12, 13, 14, 15, 16}},
        {1, "   ", {11, 12, 13, 14, 15, 16}},
    };
    for (const Caso& k : casos) {
        p.RzCampo->setCurrentIndex(k.campo);
        p.Edit1->setText(QString::fromLatin1(k.texto));
        QTest::mouseClick(p.RzBitBtn3, Qt::LeftButton);
        // Searches don't add up: after the second case leaves two rows, the third brings back all
        // six.
        QCOMPARE(codigos(p.DBGrid1), k.esperado);
    }
    QVERIFY(p.registroAtual());
    QTest::mouseClick(p.RzBitBtn1, Qt::LeftButton);
    // The same value 1 that markForClosingThenMarch returns in the picker's place to have the row
    // marked.
    QCOMPARE(p.result(), 1);
}

QTEST_MAIN(TstRelacionaReenvio)
#include "tst_relacionareenvio.moc"
