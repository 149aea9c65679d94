// The configuration window on a real installation: ZOVRAN.INI on show and close, the court-code
// grids, the isolated-package pop-up.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QtTest>

#include "core/config/ConfiguracaoZovran.h"
#include "db/config/Instalacao.h"
#include "platform/messages/MessageSink.h"
#include "ui/config/GradeCodigos.h"
#include "ui/config/UPath.h"
#include "ui/shell/JanelasFuncao.h"

using namespace zovran;
using zovran::ui::config::GradeCodigos;

namespace {

// Drives Tfrmpath through its own widgets and checks what reaches the INI file and the database.
// Slots that open the window create a test::Instalacao first, so that it outlives the window and
// any INI values planted through it are there when the window is built. Closing the window stores
// its fields, so the INI is read back after close(). Grid edits and the pop-up action are checked
// in the database while the window is still open. Per-client INI values sit in the section named
// by kCnpj, collector folders in "PATH".
const QString kCnpj = QStringLiteral("12.345.678/0001-90");

// Grid row whose first column shows the key.
int linhaDe(GradeCodigos* g, const QVariant& chave) {
    // Keys are compared as text, so the number 2 finds "2", but a key with leading zeros such as
    // "0202" has to be passed as a string. The row is the displayed one and holds only until the
    // grid is sorted or reopened.
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (g->model()->index(r, 0).data().toString() == chave.toString()) return r;
    // With -1, model()->index() yields an invalid index, so the tests that go on to edit a cell
    // check the row first.
    return -1;
}

// Values come in displayed order, which lets the sorting tests compare whole lists.
QStringList coluna(GradeCodigos* g, int c) {
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, c).data().toString();
    return out;
}

// Types a code into the court-code cell of the row as the user does: start editing, type, Enter.
void digitaCodigo(GradeCodigos* g, int linha, const QString& texto) {
    const QModelIndex idx = g->model()->index(linha, 2);
    g->setFocus();
    g->setCurrentIndex(idx);
    g->edit(idx);
    // The cell's editor lives on the grid's viewport.
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    // QVERIFY returns from this helper only: the failure is recorded, but the calling test carries
    // on with its next line.
    QVERIFY(editor);
    editor->setFocus();
    // The typed text must replace the old code; without the selection the digits would be added to
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit through a queued call.
    QCoreApplication::processEvents();
}

// The click goes to the header's viewport, the widget that receives its mouse events, 5 pixels
// inside the section's left edge.
void clicaTitulo(GradeCodigos* g, int secao) {
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(secao) + 5, h->height() / 2));
}

}  // namespace

class TestTfrmpath : public QObject {
    Q_OBJECT
private slots:
    void freshIniFolderMunicipalityAndCourtCode();
    void typedMunicipalityAndHiddenTestFolderSurviveReopen();
    void popupOfTheEntityGrid();
    void organCodeAndTabChangeReopen();
    void titleClickSortsAlternately();
    void gridsOpenInAscendingCodeOrder();
    void rowColours();
    void openedByTheMainWindowsClassName();
    void badStoredPositionIsReportedAndLosesNothing();
};

void TestTfrmpath::freshIniFolderMunicipalityAndCourtCode() {
    test::Instalacao inst;
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    // Precondition of the first-use checks: with no ZOVRAN.INI, whatever is read from it below was
    // written by the window.
    QVERIFY(!QFile::exists(inst.zovranIni()));
    auto* w = new Tfrmpath;
    w->resize(900, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("Configurações Iniciais"));
    QCOMPARE(w->pgCodigos->currentIndex(), 0);
    QCOMPARE(w->pgCodigos->tabText(0), QStringLiteral("ENTIDADE"));
    QCOMPARE(w->pgCodigos->tabText(1), QStringLiteral("UNIDADE ORÇAMENTÁRIA"));
    QCOMPARE(w->pgCodigos->tabText(2), QStringLiteral("UNIDADE EXECUTORA"));
    // First use: the exercise folder is shown and already stored before the window closes.
    const QString exercicio = inst.pastaDados() + "/ARQ2018\\";
    QCOMPARE(w->edtPasta->text(), exercicio);
    QCOMPARE(inst.ini().readString(kCnpj, "DIR2018"), exercicio);
    QCOMPARE(w->cbSiafi->currentText(), QString());
    QCOMPARE(w->cbSiafi->count(), 645);
    QVERIFY(w->lblLink->text().contains("http://tribunal.example/fiscalizacao/zovran/cadastro_de_entidades.zip"));

    // The user's changes: a folder without the final separator, a municipality, a court code.
    w->edtPasta->setText("C:\\Zovran\\XML");
    // The position found here is later used as an index into config::listaSiafi(), so the combo
    // box and that list must keep the same order.
    const int campinas = w->cbSiafi->findText("CAMPINAS", Qt::MatchStartsWith);
    QVERIFY(campinas > 0);
    w->cbSiafi->setCurrentIndex(campinas);
    const int camara = linhaDe(w->gradeEntidade, 2);
    QVERIFY(camara >= 0);
    QCOMPARE(w->gradeEntidade->model()->index(camara, 1).data().toString(), QStringLiteral("CAMARA MUNICIPAL"));
    digitaCodigo(w->gradeEntidade, camara, "4321");
    QCOMPARE(w->gradeEntidade->model()->index(camara, 2).data().toString(), QStringLiteral("4321"));
    QVERIFY(w->close());
    delete w;

    // Closing adds the missing final backslash to the folder.
    QCOMPARE(inst.ini().readString(kCnpj, "DIR2018"), QStringLiteral("C:\\Zovran\\XML\\"));
    const QString entrada = config::listaSiafi().at(campinas);
    QCOMPARE(inst.ini().readString(kCnpj, "SIAFI_CODIGO"), entrada);
    QCOMPARE(inst.ini().readString(kCnpj, "SIAFI_ITEM"), QString::number(campinas));
    // An entry holds the municipality code in the four characters from position 29. In "MUNICIPIO
    // NOVO               9999" the name takes 14 characters and the padding 15, so the code starts
    // at 29.
    QCOMPARE(config::codigoMunicipio(inst.ini().readString(kCnpj, "SIAFI_CODIGO")), entrada.mid(29, 4));
    QCOMPARE(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 4321);
    QVERIFY(sink.messages().empty());
}

void TestTfrmpath::typedMunicipalityAndHiddenTestFolderSurviveReopen() {
    test::Instalacao inst;
    // This folder's field is hidden in the window, so the test can tell whether closing preserves
    // a value the user never sees.
    inst.ini().writeString("PATH", "FILETESTE2018", "C:\\Coletor\\Teste\\");
    inst.ini().writeString("PATH", "FILEPRODUCAO2018", "C:\\Coletor\\Producao\\");
    {
        // The inner scope destroys the first window before the second is built, so the second can
        // only get the typed text from the INI.
        Tfrmpath w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.edtColetorTeste->isVisible());
        QVERIFY(!w.btnExportar->isVisible());
        QCOMPARE(w.edtColetorProducao->text(), QStringLiteral("C:\\Coletor\\Producao\\"));
        w.cbSiafi->setEditText("MUNICIPIO NOVO               9999");
        w.close();
    }
    // The typed text matches no entry of the list, so there is no position to store and -1 stands
    // for that.
    QCOMPARE(inst.ini().readString(kCnpj, "SIAFI_ITEM"), QStringLiteral("-1"));
    {
        // Reopened: the typed code is still there, and closing again keeps it.
        Tfrmpath w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.cbSiafi->currentText(), QStringLiteral("MUNICIPIO NOVO               9999"));
        w.close();
    }
    QCOMPARE(config::codigoMunicipio(inst.ini().readString(kCnpj, "SIAFI_CODIGO")), QStringLiteral("9999"));
    QCOMPARE(inst.ini().readString("PATH", "FILETESTE2018"), QStringLiteral("C:\\Coletor\\Teste\\"));
    QCOMPARE(inst.ini().readString("PATH", "FILEPRODUCAO2018"), QStringLiteral("C:\\Coletor\\Producao\\"));
}

void TestTfrmpath::popupOfTheEntityGrid() {
    test::Instalacao inst;
    Tfrmpath w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    GradeCodigos* g = w.gradeEntidade;
    // The client's own entity: the menu does not open.
    g->setCurrentIndex(g->model()->index(linhaDe(g, 1), 1));
    // preparaMenuEntidade() works on the current row and returns whether there is a menu to offer;
    // calling it directly avoids opening a real pop-up, which would wait for input.
    QVERIFY(!w.preparaMenuEntidade());
    // An entity with an empty flag is offered the permission, and gets "S".
    g->setCurrentIndex(g->model()->index(linhaDe(g, 2), 1));
    QVERIFY(w.preparaMenuEntidade());
    QCOMPARE(w.acGeraXml->text(), QStringLiteral("Permitir geração de Movimento Isolado do Zovran"));
    w.acGeraXml->trigger();
    QCOMPARE(inst.valor("SELECT GERA_ZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toTrimmed(), QStringLiteral("S"));
    // The grid stays on the entity, which is now offered the opposite.
    QCOMPARE(g->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("2"));
    QVERIFY(w.preparaMenuEntidade());
    QCOMPARE(w.acGeraXml->text(), QStringLiteral("Não permitir geração de Movimento Isolado do Zovran"));
    w.acGeraXml->trigger();
    QCOMPARE(inst.valor("SELECT GERA_ZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toTrimmed(), QStringLiteral("N"));
    w.close();
}

void TestTfrmpath::organCodeAndTabChangeReopen() {
    test::Instalacao inst;
    Tfrmpath w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pgCodigos->setCurrentIndex(1);
    GradeCodigos* uo = w.gradeOrgao;
    const int secretaria = linhaDe(uo, "0202");
    QVERIFY(secretaria >= 0);
    digitaCodigo(uo, secretaria, "15");
    QCOMPARE(inst.valor("SELECT CODZOVRAN FROM TABORGAO WHERE PODER = '02' AND ORGAO = '02'").toInt(), 15);
    // Organ 0202 and unit 020200 share their leading digits, yet an edit in the organ grid must
    // leave the unit's code alone.
    QCOMPARE(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020200'").toInt(), 0);

    // Another writer changes a name; the tab that becomes active shows it.
    db::exec(inst.base(), "UPDATE TABEMPRESA SET NOME = 'CAMARA DOS VEREADORES' WHERE EMPRESA = 2");
    // The old name must still show here; otherwise the check after the tab change would not prove
    // that the change caused the re-read.
    QVERIFY(coluna(w.gradeEntidade, 1).contains("CAMARA MUNICIPAL"));
    w.pgCodigos->setCurrentIndex(0);
    QVERIFY(coluna(w.gradeEntidade, 1).contains("CAMARA DOS VEREADORES"));
    w.close();
}

void TestTfrmpath::titleClickSortsAlternately() {
    test::Instalacao inst;
    Tfrmpath w;
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    GradeCodigos* g = w.gradeEntidade;
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("COD.TULK"));
    QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("COD.ZOVRAN"));
    QCOMPARE(g->columnWidth(1), 461);
    QStringList crescente = {"CAMARA MUNICIPAL", "INSTITUTO DE PREVIDENCIA", "PREFEITURA MUNICIPAL"};
    QStringList decrescente(crescente.rbegin(), crescente.rend());
    clicaTitulo(g, 1);
    const QStringList primeiro = coluna(g, 1);
    // The direction of the first click is left open. If it gives ascending order, the second must
    // give descending and the third ascending again; the reverse sequence passes too.
    QVERIFY2(primeiro == crescente || primeiro == decrescente, qPrintable(primeiro.join(",")));
    clicaTitulo(g, 1);
    const QStringList segundo = coluna(g, 1);
    QCOMPARE(segundo, primeiro == crescente ? decrescente : crescente);
    clicaTitulo(g, 1);
    QCOMPARE(coluna(g, 1), primeiro);
    w.close();
}

void TestTfrmpath::gridsOpenInAscendingCodeOrder() {
    test::Instalacao inst;
    Tfrmpath w;
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Entries follow the tab order, because the loop index selects both the tab and the expected
    // codes.
    const struct {
        GradeCodigos* grade;
        QStringList codigos;
    } casos[] = {
        {w.gradeEntidade, {"1", "2", "3"}},
        {w.gradeOrgao, {"0101", "0201", "0202"}},
        {w.gradeUnidade, {"010101", "020100", "020201", "020202"}},
    };
    for (int aba = 0; aba < 3; ++aba) {
        w.pgCodigos->setCurrentIndex(aba);  // the tab's dataset is reopened
        QCOMPARE(coluna(casos[aba].grade, 0), casos[aba].codigos);
        QCOMPARE(casos[aba].grade->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    }
    w.close();
}

void TestTfrmpath::rowColours() {
    using zovran::ui::config::corLinha;
    // Rows alternate between two colours by parity, so row 3 repeats row 1; a true second argument
    // replaces the colour of row 2 with a third one.
    QCOMPARE(corLinha(1, false), QColor(0xEF, 0xEF, 0xE6));
    QCOMPARE(corLinha(2, false), QColor(0xF7, 0xF7, 0xEF));
    QCOMPARE(corLinha(3, false), corLinha(1, false));
    QCOMPARE(corLinha(2, true), QColor(0xFF, 0xCC, 0x66));
}

void TestTfrmpath::openedByTheMainWindowsClassName() {
    test::Instalacao inst;
    // Registration must precede criaJanela(), which looks the window up by its class name.
    ui::registraJanelaConfiguracao();
    std::unique_ptr<QWidget> w(ui::criaJanela("Tfrmpath", nullptr));
    // qobject_cast gives null for a null pointer as well as for another class, so this also covers
    // a failed creation.
    QVERIFY(qobject_cast<Tfrmpath*>(w.get()));
    QCOMPARE(w->windowTitle(), ui::captionJanela("Tfrmpath"));
}

void TestTfrmpath::badStoredPositionIsReportedAndLosesNothing() {
    test::Instalacao inst;
    inst.ini().writeString(kCnpj, "DIR2018", "C:\\Saida\\");
    inst.ini().writeString("PATH", "FILEPRODUCAO2018", "C:\\Coletor\\");
    inst.ini().writeString(kCnpj, "SIAFI_CODIGO", config::listaSiafi().at(7));
    // The text entry is valid, but its position is not a number, so only the position can cause
    // the message expected below.
    inst.ini().writeString(kCnpj, "SIAFI_ITEM", "sete");
    // The sink has to be in place before the window is built, since the bad position is reported
    // while it opens.
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    {
        Tfrmpath w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(sink.messages().size(), size_t(1));
        QVERIFY(sink.messages()[0].text.contains("sete"));
        QCOMPARE(w.edtPasta->text(), QStringLiteral("C:\\Saida\\"));
        w.close();
    }
    QCOMPARE(inst.ini().readString(kCnpj, "DIR2018"), QStringLiteral("C:\\Saida\\"));
    QCOMPARE(inst.ini().readString("PATH", "FILEPRODUCAO2018"), QStringLiteral("C:\\Coletor\\"));
    QCOMPARE(inst.ini().readString(kCnpj, "SIAFI_CODIGO"), config::listaSiafi().at(7));
    // The position is written again from the text, so the next opening works.
    QCOMPARE(inst.ini().readString(kCnpj, "SIAFI_ITEM"), QStringLiteral("7"));
}

// Supplies main() with a QApplication, which the widgets need; the moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTfrmpath)
#include "tst_Tfrmpath.moc"
