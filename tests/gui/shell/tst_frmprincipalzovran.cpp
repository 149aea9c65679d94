// The main window: its buttons, menus and panes, one function window at a time, the exit button,
// the modal XML editor, and the first show with the hand-off (offscreen, real embedded databases).
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "Ambiente.h"
#include "core/data/Aplicacao.h"
#include "platform/messages/MessageSink.h"
#include "ui/shell/JanelasFuncao.h"
#include "ui/shell/UPrincipalZovran.h"

using namespace zovran;
using zovran::ui::TFrmPrincipalZovran;

namespace {

// Each test runs a real main window over an Ambiente filled with these rows: build the
// environment, read the hand-off settings from its folder, construct the window, show it, and wait
// in esperaExibicao() before touching anything. Most tests go in through design(), which opens the
// window without a main module; the last one starts a ModuloPrincipal that refuses permission. The
// environment is declared before the window, so it is destroyed after it. Clicks are sent to the
// window's public buttons, and the result is read from Area, janelaAberta() and the caption of
// BTNSAIR.
const char* kDados = R"(
INSERT INTO VERSAO (NROSCRIPT) VALUES (8577);
INSERT INTO CADCLI (CGC, MEXER, CLNT1, EMPRESA, CICLO_PPA) VALUES ('12.345.678/0001-90', 2018, 'PREFEITURA MUNICIPAL DE TESTE', 1, 4);
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('111110000', 'CAIXA');
)";

// The PERMITE_DESIGN=S setting goes together with the "design" argument passed in design(); the
// two are used as a pair.
std::unique_ptr<test::Ambiente> ambienteDesign() {
    return std::make_unique<test::Ambiente>(kDados, "2018", "PERMITE_DESIGN=S\r\n");
}

// Both folder arguments are the environment's own, so the settings come from the files made for
// this test.
signon::HandOffSettings design(const test::Ambiente& amb) {
    return signon::readHandOffSettings(amb.pastaExe(), amb.pastaExe(), "design", "ZOVRAN");
}

// A function window that counts the close events it receives (a window saves on close).
class JanelaContada : public QLabel {
public:
    // The counter belongs to the test and must outlive the window, which may be closed and freed
    // much later than it is created.
    explicit JanelaContada(int* fechamentos) : QLabel("anual de verdade"), fechamentos_(fechamentos) {}

protected:
    // Counts first, then passes the event on, so the label closes as it would without the counter.
    void closeEvent(QCloseEvent* e) override {
        ++*fechamentos_;
        QLabel::closeEvent(e);
    }

private:
    int* fechamentos_;
};

// Runs the event loop for up to 10 seconds, because the work of the first show is still going on
// when show() returns. A refused hand-off also counts as concluded, so callers check
// resultadoExibicao() for the outcome.
void esperaExibicao(TFrmPrincipalZovran& w) { QTRY_VERIFY_WITH_TIMEOUT(w.exibicaoConcluida(), 10000); }

}  // namespace

class TstFrmPrincipalZovran : public QObject {
    Q_OBJECT
private slots:
    void buttonsMenusAndPanes();
    void oneFunctionWindowAtATime();
    void registeredWindowIsUsed();
    void childClosedByItselfMakesTheButtonSairAgain();
    void xmlEditorIsModalAndClosesTheChild();
    void exitWithoutChildEndsTheProgram();
    void refusedHandOffEndsTheProgram();
};

void TstFrmPrincipalZovran::buttonsMenusAndPanes() {
    auto amb = ambienteDesign();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    TFrmPrincipalZovran w(design(*amb));
    // The constructor has already set the global pointer, before the window is shown.
    QCOMPARE(ui::FrmPrincipalZovran, &w);
    w.show();
    esperaExibicao(w);
    QCOMPARE(w.resultadoExibicao(), mainwindow::ResultadoExibicao::Aberta);
    // A successful first show gives no message at all.
    QVERIFY(sink.messages().empty());
    QCOMPARE(data::LOGIN_USUARIO, QString("MASTER"));

    QCOMPARE(w.windowTitle(), mainwindow::CAPTION_PRINCIPAL);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    // Captions are compared exactly, including the trailing blanks, so a trimmed caption fails.
    const struct {
        const char* nome;
        const char* caption;
        const char* grupo;
    } botoes[] = {
        {"BTNCONFIG", "Config. Iniciais  ", "Configurações"},
        {"BTNPLANEJAMENTO", "Planejamento   ", "Gerar arquivos XML"},
        {"BTNMOVIMENTOS", "Mov. Contabeis   ", "Gerar arquivos XML"},
        {"SpeedButton4", "Contas Anuais   ", "Gerar arquivos XML"},
        {"SpeedButton1", "Abrir Arq. XML   ", "Visualizar XML"},
        {"SpeedButton2", "Coletor Zovran", "Coletor ZOVRAN"},
        {"SpeedButton3", "Site Zovran     ", "Situação do Envio"},
    };
    for (const auto& b : botoes) {
        auto* p = w.findChild<QPushButton*>(b.nome);
        QVERIFY2(p, b.nome);
        QCOMPARE(p->text(), QString::fromUtf8(b.caption));
        QVERIFY(p->isVisible());
        // The group box has to be the button's direct parent; a container in between would make
        // this cast give null.
        auto* g = qobject_cast<QGroupBox*>(p->parentWidget());
        QVERIFY2(g, b.nome);
        QCOMPARE(g->title(), QString::fromUtf8(b.grupo));
    }
    auto* ajuda = w.findChild<QPushButton*>("SpeedButton5");
    QVERIFY(ajuda && ajuda->isVisible());
    QCOMPARE(ajuda->text(), QString::fromUtf8("Instruções p/ 2015"));
    QCOMPARE(ajuda->toolTip(), QString("Abrir Arquivo de Ajuda"));
    QCOMPARE(w.BTNSAIR->text(), QString("Sair"));
    auto* rotulo = w.findChild<QLabel*>("LabelLayout");
    QVERIFY(rotulo && rotulo->isVisible());
    QCOMPARE(rotulo->text(), QString("Layout 2015 - PCASP"));

    // Menus: the test-environment items exist but are hidden.
    for (QMenu* m : {w.POP_COLETOR, w.pop_site}) {
        const auto acoes = m->actions();
        // The positions matter below: 0 is the test environment, 1 production.
        QCOMPARE(acoes.size(), 2);
        QCOMPARE(acoes[0]->text(), QString("Ambiente de Teste"));
        QVERIFY(!acoes[0]->isVisible());
        QCOMPARE(acoes[1]->text(), QString::fromUtf8("Ambiente de Produção"));
        QVERIFY(acoes[1]->isVisible());
    }

    // The year and the client name come from the environment: the "2018" given to Ambiente and
    // CLNT1 in the CADCLI row.
    QCOMPARE(w.StatusAno->text(), QString::fromUtf8("Exercício: 2018"));
    QCOMPARE(w.StatusCliente->text(), QString("PREFEITURA MUNICIPAL DE TESTE"));
    QCOMPARE(w.StatusVersao->text(), QString::fromUtf8("Versão: ") + data::versaoPrograma());
    // The time keeps changing, so only its hh:mm:ss form is checked.
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(w.Relogio->text()).hasMatch());

    // What the screen shows: the window paints with its bar of buttons.
    const QImage tela = w.grab().toImage();
    QVERIFY(!tela.isNull());
    QVERIFY(tela.width() > 300 && tela.height() > 300);
}

void TstFrmPrincipalZovran::oneFunctionWindowAtATime() {
    auto amb = ambienteDesign();
    TFrmPrincipalZovran w(design(*amb));
    w.show();
    esperaExibicao(w);
    // Taken in sequence, each click has to replace the window opened by the one before; the last
    // two use the same button, so replacement is also checked for a window of the same kind.
    const struct {
        QPushButton* botao;
        const char* caption;
    } casos[] = {{w.BTNMOVIMENTOS, "Movimentos Contábeis"},
                 {w.BTNPLANEJAMENTO, "Peças do Planejamento"},
                 {w.SpeedButton4, "Contas Anuais"},
                 {w.BTNCONFIG, "Configurações Iniciais"},
                 {w.BTNCONFIG, "Configurações Iniciais"}};  // the same one again: a fresh instance
    // A QPointer becomes null when its widget is deleted, so the test can see the old window go
    // without touching freed memory.
    QPointer<QWidget> anterior;
    for (const auto& c : casos) {
        QTest::mouseClick(c.botao, Qt::LeftButton);
        QWidget* aberta = w.janelaAberta();
        QVERIFY(aberta);
        QCOMPARE(aberta->windowTitle(), QString::fromUtf8(c.caption));
        // The old window must have left the area by the time the click returns, even if its memory
        // is released later.
        QCOMPARE(w.Area->subWindowList().size(), 1);
        QVERIFY(w.Area->subWindowList().first()->isMaximized());
        QCOMPARE(w.BTNSAIR->text(), QString("Fechar"));
        // Waits, since the deletion may need another turn of the event loop. In the first round
        // there is no earlier window and the pointer is null from the start.
        QTRY_VERIFY(anterior.isNull());  // the previous window was freed
        anterior = aberta;
    }
    // With a function window open this button closes only that window; the main window is still
    // visible at the end.
    QTest::mouseClick(w.BTNSAIR, Qt::LeftButton);
    QVERIFY(!w.janelaAberta());
    QTRY_VERIFY(anterior.isNull());
    QVERIFY(w.Area->subWindowList().isEmpty());
    QCOMPARE(w.BTNSAIR->text(), QString("Sair"));
    QVERIFY(w.isVisible());
}

void TstFrmPrincipalZovran::registeredWindowIsUsed() {
    auto amb = ambienteDesign();
    TFrmPrincipalZovran w(design(*amb));
    w.show();
    esperaExibicao(w);
    // The factory below refers to these locals, so it has to be unregistered before the test
    // returns.
    int criadas = 0, fechamentos = 0;
    // Registers a factory under the class name that SpeedButton4 opens. The object name set here
    // is what tells this window from the one used when nothing is registered.
    ui::registraJanela("TFrmAnual", [&](QWidget* parent) {
        ++criadas;
        auto* l = new JanelaContada(&fechamentos);
        l->setParent(parent);
        l->setObjectName("AnualRegistrada");
        l->setWindowTitle("Contas Anuais");
        return l;
    });
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    QCOMPARE(criadas, 1);
    QCOMPARE(w.janelaAberta()->objectName(), QString("AnualRegistrada"));
    // Replaced by the next window: it is closed (its close event runs) before it is freed.
    QTest::mouseClick(w.BTNMOVIMENTOS, Qt::LeftButton);
    // Checked without waiting: the close event must have run within the click, not some time after
    // it.
    QCOMPARE(fechamentos, 1);
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    // The factory is called again for the second opening; the closed window is not kept for reuse.
    QCOMPARE(criadas, 2);
    QTest::mouseClick(w.BTNSAIR, Qt::LeftButton);
    QCOMPARE(fechamentos, 2);
    // A null factory removes the registration: the next click opens a window named TFrmAnual, and
    // the lambda over this test's locals is no longer called.
    ui::registraJanela("TFrmAnual", nullptr);
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    QCOMPARE(w.janelaAberta()->objectName(), QString("TFrmAnual"));
}

void TstFrmPrincipalZovran::childClosedByItselfMakesTheButtonSairAgain() {
    auto amb = ambienteDesign();
    TFrmPrincipalZovran w(design(*amb));
    w.show();
    esperaExibicao(w);
    QTest::mouseClick(w.BTNMOVIMENTOS, Qt::LeftButton);
    QCOMPARE(w.BTNSAIR->text(), QString("Fechar"));
    // Closes the child from its own side, not through BTNSAIR, so the main window has to notice it
    // and put the caption back.
    w.Area->subWindowList().first()->close();
    QTRY_VERIFY(w.Area->subWindowList().isEmpty());
    QTRY_COMPARE(w.BTNSAIR->text(), QString("Sair"));
    QVERIFY(!w.janelaAberta());
}

void TstFrmPrincipalZovran::xmlEditorIsModalAndClosesTheChild() {
    auto amb = ambienteDesign();
    TFrmPrincipalZovran w(design(*amb));
    w.show();
    esperaExibicao(w);
    QTest::mouseClick(w.BTNMOVIMENTOS, Qt::LeftButton);
    QString titulo;
    bool modal = false;
    bool filhaFechada = false;
    // Queued before the click, because the click blocks while the editor is open. If no modal
    // window is up when it fires, titulo stays empty.
    QTimer::singleShot(100, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d) return;
        titulo = d->windowTitle();
        modal = d->isModal();
        // Recorded while the editor is still open, which shows that the child was closed before it
        // and not afterwards.
        filhaFechada = w.janelaAberta() == nullptr && w.BTNSAIR->text() == "Sair";
        // Ends the editor's modal loop, so the mouseClick() below can return.
        d->close();
    });
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);  // returns when the dialog closes
    QCOMPARE(titulo, QString("Editor de Xml"));
    QVERIFY(modal);
    QVERIFY(filhaFechada);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstFrmPrincipalZovran::exitWithoutChildEndsTheProgram() {
    auto amb = ambienteDesign();
    TFrmPrincipalZovran w(design(*amb));
    w.show();
    esperaExibicao(w);
    // With no function window open, the same button closes the main window.
    QTest::mouseClick(w.BTNSAIR, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TstFrmPrincipalZovran::refusedHandOffEndsTheProgram() {
    // A directory of its own for the socket, so its path is not shared with another run.
    QTemporaryDir sockets;
    test::Ambiente amb(kDados, "2018",
                       ("CHAVE_MODULO_PRINCIPAL=#$%&\r\nAUTENTICACAO_MODULO_PRINCIPAL=ZOVRANTULKMODULO18\r\n"
                        "SOCKET_MODULO_PRINCIPAL=" +
                        sockets.filePath("mm.sock") + "\r\n")
                           .toUtf8());
    // Started before the window is shown, so that it is there to answer the hand-off, here with
    // permission "F".
    test::ModuloPrincipal mm(amb.pastaExe(), {"--permission", "F"});
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    // Stays -1 if the handler is never called.
    int statusPedido = -1;
    // Receives the requested exit status, so the test can read it and go on. It refers to a local,
    // hence the reset after the wait.
    data::setTerminoHandler([&](int s) { statusPedido = s; });
    // Empty arguments in place of "design", so the window goes through the hand-off with the main
    // module.
    TFrmPrincipalZovran w(signon::readHandOffSettings(amb.pastaExe(), amb.pastaExe(), {}, "ZOVRAN"));
    w.show();
    esperaExibicao(w);
    data::setTerminoHandler(nullptr);
    QCOMPARE(w.resultadoExibicao(), mainwindow::ResultadoExibicao::HandOffRecusado);
    // A refusal ends the program with the ordinary finished status, and the user sees one message.
    QCOMPARE(statusPedido, data::kStatusFinalizado);
    QCOMPARE(sink.texts(), QStringList{QString::fromUtf8("Usuário não tem permissão para abrir o Módulo!!!")});
}

QTEST_MAIN(TstFrmPrincipalZovran)
#include "tst_frmprincipalzovran.moc"
