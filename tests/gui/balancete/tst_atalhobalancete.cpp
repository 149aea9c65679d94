// The main window opens the trial-balance window with Ctrl+B as its function window, and not while
// the function buttons are disabled (a monthly run goes on).
#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include "Ambiente.h"
#include "Municipio.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UBalanceteZOVRAN.h"
#include "ui/shell/JanelasFuncao.h"
#include "ui/shell/UPrincipalZovran.h"

using namespace zovran;
using zovran::ui::TFrmPrincipalZovran;

class TstAtalhoBalancete : public QObject {
    Q_OBJECT
private slots:
    void ctrlBOpensTheTrialBalanceWindow();
};

void TstAtalhoBalancete::ctrlBOpensTheTrialBalanceWindow() {
    // Only the text "2015, 'SP'" is changed, to match the year 2018 passed to the environment;
    // other dates in the script stay.
    test::Ambiente amb(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (8577);") +
                           QString::fromUtf8(test::kBalanceteSql).replace("2015, 'SP'", "2018, 'SP'"),
                       "2018", "PERMITE_DESIGN=S\r\n");
    msg::RecordingSink sink;
    // In place before the main window is built, so messages raised while it opens are recorded
    // too.
    msg::ScopedSink guard(sink);
    // The factory is registered under the name by which the window is opened.
    ui::registraJanela("TfrmBalanceteZOVRAN",
                       [](QWidget* parent) -> QWidget* { return ui::criaJanelaBalancete(parent); });
    TFrmPrincipalZovran w(signon::readHandOffSettings(amb.pastaExe(), amb.pastaExe(), "design", "ZOVRAN"));
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.exibicaoConcluida(), 10000);
    // Qt matches a shortcut only in the active window, so without this the key presses below would
    // prove nothing.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Disabled with the function buttons: nothing opens.
    w.bloqueiaFuncoes(true);
    QVERIFY(!w.atalhoBalancete->isEnabled());
    // The same key press is repeated below with the functions released, so the block alone makes
    // the difference.
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!w.janelaAberta());

    w.bloqueiaFuncoes(false);
    QVERIFY(w.atalhoBalancete->isEnabled());
    QCOMPARE(w.atalhoBalancete->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    // The cast gives null if nothing opened or if another kind of window did.
    auto* janela = qobject_cast<ui::TfrmBalanceteZOVRAN*>(w.janelaAberta());
    QVERIFY(janela);
    QCOMPARE(w.BTNSAIR->text(), QString("Fechar"));
    QVERIFY(janela->windowTitle().startsWith("Diário Razão ("));
    QCOMPARE(ui::captionJanela("TfrmBalanceteZOVRAN"), QString("Gera"));
    // The registration is not tied to the window's life, so it is taken back here.
    ui::registraJanela("TfrmBalanceteZOVRAN", nullptr);
}

QTEST_MAIN(TstAtalhoBalancete)
#include "tst_atalhobalancete.moc"
