// The re-send window of other entities' registers offscreen: its caption and months, the entity
// box and its pick list, the checks of "Gerar arquivos", a whole run with its file log and gauges,
// the openers of the incorporation and selection windows, and "CANCELAR".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "db/reenvio_entidade/Fixture.h"
#include "core/xml/GravaXml.h"
#include "platform/messages/MessageSink.h"
#include "ui/incorporation/UReenvioEntidade.h"

using namespace zovran;
using zovran::ui::TFrmReenvioEntidade;

namespace {

// Members are built in this order and destroyed in reverse, so the window goes before the message
// guard, the box recorder and the fixture whose connection and configuration it was given.
struct Cena {
    test::ReenvioFixture f;
    msg::RecordingSink caixas;
    msg::ScopedSink guarda{caixas};
    TFrmReenvioEntidade w{f.db.connection(), f.configuracao()};
    QStringList pesquisas;  // one entry per time the pick list opened
    std::optional<std::pair<QString, QString>> escolha;

    // The window's pick list is replaced by a lambda that notes the text in the entity box at that
    // moment and returns escolha as it stands when called. A test therefore sets escolha before
    // the action that opens the list; left empty, it plays a cancelled list. The lambda holds
    // this, so a Cena must stay where it was built.
    Cena() {
        w.pesquisaEmpresa = [this] {
            pesquisas << w.editempresa->text();
            return escolha;
        };
    }
    // Returns a bool instead of checking here, because QVERIFY only leaves the function it stands
    // in; the test itself must stop when the window doesn't appear.
    bool mostra() {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }
    // Setting the text from code moves no focus, so the exit handler, which accepts or looks up
    // the code, is called by hand.
    void digita(const QString& codigo) {
        w.editempresa->setText(codigo);
        w.editempresaExit();
    }
};

}  // namespace

class TstReenvioEntidade : public QObject {
    Q_OBJECT
private slots:
    void captionAndMonths();
    void typedEntityAcceptedOrLookedUp();
    void pickListChoice();
    void gerarChecks();
    void wholeRun();
    void openersAndCancel();
};

void TstReenvioEntidade::captionAndMonths() {
    Cena c;
    QVERIFY(c.mostra());
    // The version comes from the program's own function, so a new version doesn't break this
    // check.
    QCOMPARE(c.w.windowTitle(), QStringLiteral("Gerador XML Zovran (Vrs: ") + xml::VERSAO_PROGRAMA() + u')');
    QCOMPARE(c.w.Titulo->text(), QStringLiteral("Reenvio dos Cadastros Contábeis das Entidades (Exceto Prefeitura)"));
    // Index 12 is the closing entry after the twelve months, and a month sits at its number minus
    // one: March, month 3, is at index 2.
    QCOMPARE(c.w.RzMes->count(), 13);
    QCOMPARE(c.w.RzMes->itemText(2), QStringLiteral("Março"));
    // The space at the end belongs to the item; wholeRun finds it again in the file name, just
    // before ".XML".
    QCOMPARE(c.w.RzMes->itemText(12), QStringLiteral("13º Encerramento "));
    // No month is chosen at the start, which gerarChecks relies on for its first refusal.
    QCOMPARE(c.w.RzMes->currentIndex(), -1);
    QCOMPARE(c.w.btnconsultaPre->toolTip(), QStringLiteral("Consulta tabela de Vinculos"));
    QCOMPARE(c.w.lstArqs->headerItem()->text(2), QStringLiteral("Descrição"));
}

void TstReenvioEntidade::typedEntityAcceptedOrLookedUp() {
    Cena c;
    QVERIFY(c.mostra());
    c.digita(QStringLiteral("7"));
    QCOMPARE(c.w.Entidade(), QStringLiteral("7"));
    QCOMPARE(c.w.labelempresa->text(), QStringLiteral("7 CÂMARA MUNICIPAL"));
    QVERIFY(c.pesquisas.isEmpty());
    // Not found (produces its own files): cleared, the pick list opens; cancelled, the text stays.
    c.digita(QStringLiteral("5"));
    // One entry proves the list opened once, and its value proves the typed code was still in the
    // box at that time.
    QCOMPARE(c.pesquisas, QStringList{QStringLiteral("5")});
    QCOMPARE(c.w.Entidade(), QString());
    QCOMPARE(c.w.labelempresa->text(), QString());
    // The text in the box and the accepted entity can differ: here the box shows 5 while
    // Entidade() is empty.
    QCOMPARE(c.w.editempresa->text(), QStringLiteral("5"));
    // Empty: cleared, no pick list.
    c.digita(QStringLiteral("7"));
    c.digita(QString());
    QCOMPARE(c.w.Entidade(), QString());
    QCOMPARE(c.w.labelempresa->text(), QString());
    // Still the one entry from code 5, so neither the accepted 7 nor the empty box opened the
    // list.
    QCOMPARE(c.pesquisas.size(), 1);
}

void TstReenvioEntidade::pickListChoice() {
    Cena c;
    QVERIFY(c.mostra());
    c.escolha = std::make_pair(QStringLiteral("3"), QStringLiteral("SERVICO DE AGUA"));
    QTest::mouseClick(c.w.btnconsultaPre, Qt::LeftButton);
    QCOMPARE(c.w.editempresa->text(), QStringLiteral("3"));
    QCOMPARE(c.w.labelempresa->text(), QStringLiteral("3 SERVICO DE AGUA"));
    QCOMPARE(c.w.Entidade(), QStringLiteral("3"));
    // A code typed and not found, then picked in the list.
    c.escolha = std::make_pair(QStringLiteral("7"), QStringLiteral("CÂMARA MUNICIPAL"));
    // Code 1 is refused, so leaving the box opens the list, and its answer, 7, replaces both the
    // accepted entity and the typed text.
    c.digita(QStringLiteral("1"));
    QCOMPARE(c.w.Entidade(), QStringLiteral("7"));
    QCOMPARE(c.w.editempresa->text(), QStringLiteral("7"));
}

// The refusals come in a fixed order: month, then entity, then the entity's Zovran code. Each step
// supplies what the previous one lacked, so the next check is reached. The handler is called
// directly because a mouse click would not give back its Resultado.
void TstReenvioEntidade::gerarChecks() {
    Cena c;
    QVERIFY(c.mostra());
    using R = incorporation::ReenvioEntidade::Resultado;
    QCOMPARE(c.w.btngerarClick(), R::Recusado);
    QCOMPARE(c.caixas.texts(), QStringList{QStringLiteral("Informe o Mês de Referência!!! ")});
    // An open month list would hold the keyboard focus and spoil the check on the entity box
    // below; on a closed list this does nothing.
    c.w.RzMes->hidePopup();
    c.caixas.clear();
    c.w.RzMes->setCurrentIndex(12);
    QCOMPARE(c.w.btngerarClick(), R::Recusado);
    QCOMPARE(c.caixas.texts(), QStringList{QStringLiteral("Informe a Entidade a ser Gerada!!!")});
    QCOMPARE(QApplication::focusWidget(), c.w.editempresa);
    // Typed but not accepted: the accepted entity is what counts.
    c.caixas.clear();
    // The pick list is cancelled here, as escolha is empty, so 5 stays in the box without being
    // accepted.
    c.digita(QStringLiteral("5"));
    QCOMPARE(c.w.btngerarClick(), R::Recusado);
    QCOMPARE(c.caixas.texts(), QStringList{QStringLiteral("Informe a Entidade a ser Gerada!!!")});
    c.caixas.clear();
    // Entity 8 passes the entity check, since the message names it, and stops at its missing
    // Zovran code.
    c.digita(QStringLiteral("8"));
    QCOMPARE(c.w.btngerarClick(), R::Recusado);
    QCOMPARE(c.caixas.texts(), QStringList{QStringLiteral("Informe o Código do Zovran para a Entidade 8 !!!")});
    // After all the refusals there is neither a file in the folder nor a row in the log.
    QVERIFY(QDir(c.f.pastaXml()).isEmpty());
    QCOMPARE(c.w.lstArqs->topLevelItemCount(), 0);
}

void TstReenvioEntidade::wholeRun() {
    Cena c;
    QVERIFY(c.mostra());
    c.w.RzMes->setCurrentIndex(12);
    c.digita(QStringLiteral("7"));
    QTest::mouseClick(c.w.btngerar, Qt::LeftButton);
    QCOMPARE(c.caixas.texts().value(0), QStringLiteral("Arquivo Gerado com Sucesso!!!"));
    QVERIFY(QFile::exists(c.f.arquivo(QStringLiteral("7"))));
    // The label shows the file name, which carries the entity and the text of the chosen month
    // item, its final space included.
    QCOMPARE(c.w.lblarqatu->text(),
             QStringLiteral("CadastrosContabeis_A_Reenvio_entidade_tulk_7_2015_13º Encerramento .XML"));
    QCOMPARE(c.w.lstArqs->topLevelItemCount(), 10);
    QCOMPARE(c.w.lstArqs->topLevelItem(3)->text(1), QStringLiteral("3"));
    QCOMPARE(c.w.lstArqs->topLevelItem(3)->text(2), QStringLiteral("CredorFornecedorDevedor"));
    // The state is read by position in the tree; all ten rows must have ended as generated.
    for (int i = 0; i < 10; ++i) QCOMPARE(TFrmReenvioEntidade::estadoDe(i, c.w.lstArqs), int(monthly::Gerado));
    QCOMPARE(c.w.progtotal->maximum(), 19);
    // Equal to the maximum, so the gauge finished full.
    QCOMPARE(c.w.progtotal->value(), 19);
    QVERIFY(c.w.btngerar->isEnabled());
    // A second run clears the log first.
    QTest::mouseClick(c.w.btngerar, Qt::LeftButton);
    // Without clearing, two runs of ten rows would leave 20.
    QCOMPARE(c.w.lstArqs->topLevelItemCount(), 10);
}

// The openers are replaced by counters, so no real window appears. Checking both counters after
// both clicks also shows that neither button calls the other's opener.
void TstReenvioEntidade::openersAndCancel() {
    Cena c;
    int carrega = 0, relaciona = 0;
    c.w.abreCarregaXml = [&] { ++carrega; };
    c.w.abreRelaciona = [&] { ++relaciona; };
    QVERIFY(c.mostra());
    QTest::mouseClick(c.w.RzBitBtn2, Qt::LeftButton);
    QTest::mouseClick(c.w.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(carrega, 1);
    QCOMPARE(relaciona, 1);
    QTest::mouseClick(c.w.RzBitBtn1, Qt::LeftButton);
    QVERIFY(!c.w.isVisible());
    // Cancelling must close the dialog as rejected, not merely hide it.
    QCOMPARE(c.w.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TstReenvioEntidade)
#include "tst_reenvioentidade.moc"
