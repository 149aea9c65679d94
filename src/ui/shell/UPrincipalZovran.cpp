/*
 * Runs the main window: a bar of buttons, a status bar and an area that holds at most one function
 * window at a time. The buttons and the Ctrl+B shortcut go through ABRE_FORMULARIO(), which closes
 * the current child, creates the next by class name and records it in filha_. That field also
 * decides whether the exit button closes the child or ends the program, so its caption has to
 * change along with it. A child may refuse to close, and every path that would replace or drop it
 * stops there. Start-up checks run once, from the event loop, after the first show.
 */
#include "ui/shell/UPrincipalZovran.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/launch/Launch.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/ConexaoJanela.h"
#include "ui/shell/JanelasFuncao.h"

namespace zovran::ui {

TFrmPrincipalZovran* FrmPrincipalZovran = nullptr;

namespace {

QPushButton* botao(const QString& nome, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(nome);
    b->setFlat(true);
    b->setMinimumHeight(36);
    b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
    return b;
}

QGroupBox* grupo(const QString& caption, std::initializer_list<QPushButton*> botoes, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(4, 4, 4, 4);
    for (QPushButton* b : botoes) {
        // The buttons are created on the bar and move into their group here, which then owns them.
        b->setParent(g);
        l->addWidget(b);
    }
    return g;
}

QAction* item(QMenu* menu, const QString& nome, const QString& caption, bool visivel) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(nome);
    a->setVisible(visivel);
    return a;
}

}  // namespace

TFrmPrincipalZovran::TFrmPrincipalZovran(signon::HandOffSettings handOff, QWidget* parent)
    : QMainWindow(parent), handOff_(std::move(handOff)) {
    setObjectName(QStringLiteral("FrmPrincipalZovran"));
    setWindowTitle(mainwindow::CAPTION_PRINCIPAL);
    // The widgets must exist before the creation steps, whose results are written into the status
    // labels below.
    montaTela();
    FrmPrincipalZovran = this;

    // Creation steps: caption, status panes, the audit chart of accounts.
    const mainwindow::Criacao c = mainwindow::aoCriar(handOff_);
    setWindowTitle(c.caption);
    StatusAno->setText(c.statusAno);
    StatusCliente->setText(c.statusCliente);
    StatusVersao->setText(c.statusVersao);
    // Adds the maximised flag to the current state instead of replacing the other flags.
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFrmPrincipalZovran::~TFrmPrincipalZovran() {
    // The children go after our buttons: they must not reach back into a window being destroyed.
    for (QMdiSubWindow* s : Area->subWindowList()) disconnect(s, nullptr, this, nullptr);
    // Cleared only if it still points at this window, so another instance's registration survives.
    if (FrmPrincipalZovran == this) FrmPrincipalZovran = nullptr;
}

// Builds the whole window and makes its connections. It runs once, from the constructor, and the
// connections come after the widgets and menus they use.
void TFrmPrincipalZovran::montaTela() {
    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // Header: black, the layout label and the exit button at its right.
    auto* cabecalho = new QFrame(central);
    cabecalho->setObjectName(QStringLiteral("Cabecalho"));
    cabecalho->setStyleSheet(
        QStringLiteral("#Cabecalho { background: black; } QLabel { color: white; font-weight: bold; }"));
    auto* cab = new QHBoxLayout(cabecalho);
    auto* rotulo = new QLabel(QStringLiteral("Layout 2015 - PCASP"), cabecalho);
    rotulo->setObjectName(QStringLiteral("LabelLayout"));
    cab->addWidget(rotulo);
    cab->addStretch(1);
    BTNSAIR = new QPushButton(QStringLiteral("Sair"), cabecalho);
    BTNSAIR->setObjectName(QStringLiteral("BTNSAIR"));
    cab->addWidget(BTNSAIR);
    coluna->addWidget(cabecalho);

    auto* corpo = new QHBoxLayout();
    corpo->setSpacing(0);
    coluna->addLayout(corpo, 1);

    // Left bar of buttons, in five groups, the guidance button at the bottom.
    auto* barra = new QFrame(central);
    barra->setObjectName(QStringLiteral("BarraBotoes"));
    barra->setFixedWidth(190);
    auto* b = new QVBoxLayout(barra);
    BTNCONFIG = botao(QStringLiteral("BTNCONFIG"), QStringLiteral("Config. Iniciais  "), barra);
    BTNPLANEJAMENTO = botao(QStringLiteral("BTNPLANEJAMENTO"), QStringLiteral("Planejamento   "), barra);
    BTNMOVIMENTOS = botao(QStringLiteral("BTNMOVIMENTOS"), QStringLiteral("Mov. Contabeis   "), barra);
    SpeedButton4 = botao(QStringLiteral("SpeedButton4"), QStringLiteral("Contas Anuais   "), barra);
    SpeedButton1 = botao(QStringLiteral("SpeedButton1"), QStringLiteral("Abrir Arq. XML   "), barra);
    SpeedButton2 = botao(QStringLiteral("SpeedButton2"), QStringLiteral("Coletor Zovran"), barra);
    SpeedButton3 = botao(QStringLiteral("SpeedButton3"), QStringLiteral("Site Zovran     "), barra);
    SpeedButton5 = botao(QStringLiteral("SpeedButton5"), QStringLiteral("Instruções p/ 2015"), barra);
    SpeedButton5->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    b->addWidget(grupo(QStringLiteral("Configurações"), {BTNCONFIG}, barra));
    b->addWidget(grupo(QStringLiteral("Gerar arquivos XML"), {BTNPLANEJAMENTO, BTNMOVIMENTOS, SpeedButton4}, barra));
    b->addWidget(grupo(QStringLiteral("Visualizar XML"), {SpeedButton1}, barra));
    b->addWidget(grupo(QStringLiteral("Coletor ZOVRAN"), {SpeedButton2}, barra));
    b->addWidget(grupo(QStringLiteral("Situação do Envio"), {SpeedButton3}, barra));
    b->addStretch(1);
    b->addWidget(SpeedButton5);
    corpo->addWidget(barra);

    Area = new QMdiArea(central);
    Area->setObjectName(QStringLiteral("Area"));
    corpo->addWidget(Area, 1);
    setCentralWidget(central);

    // Pop-up menus; the test-environment items exist but are not shown.
    POP_COLETOR = new QMenu(this);
    POP_COLETOR->setObjectName(QStringLiteral("POP_COLETOR"));
    QAction* coletorTeste =
        item(POP_COLETOR, QStringLiteral("ColetorTeste"), QStringLiteral("Ambiente de Teste"), false);
    QAction* coletorProducao =
        item(POP_COLETOR, QStringLiteral("ColetorProducao"), QStringLiteral("Ambiente de Produção"), true);
    pop_site = new QMenu(this);
    pop_site->setObjectName(QStringLiteral("pop_site"));
    QAction* siteTeste = item(pop_site, QStringLiteral("SiteTeste"), QStringLiteral("Ambiente de Teste"), false);
    QAction* siteProducao =
        item(pop_site, QStringLiteral("SiteProducao"), QStringLiteral("Ambiente de Produção"), true);

    // Status panes: exercise, client (the free width), clock, version.
    StatusAno = new QLabel(this);
    StatusAno->setObjectName(QStringLiteral("StatusAno"));
    StatusCliente = new QLabel(this);
    StatusCliente->setObjectName(QStringLiteral("StatusCliente"));
    Relogio = new QLabel(this);
    Relogio->setObjectName(QStringLiteral("Relogio"));
    StatusVersao = new QLabel(this);
    StatusVersao->setObjectName(QStringLiteral("StatusVersao"));
    statusBar()->addWidget(StatusAno);
    statusBar()->addWidget(StatusCliente, 1);
    statusBar()->addPermanentWidget(Relogio);
    statusBar()->addPermanentWidget(StatusVersao);
    relogio_ = new QTimer(this);
    connect(relogio_, &QTimer::timeout, this, &TFrmPrincipalZovran::atualizaRelogio);
    relogio_->start(1000);
    // The timer first fires after one second; this call fills the clock pane straight away.
    atualizaRelogio();

    connect(BTNSAIR, &QPushButton::clicked, this, &TFrmPrincipalZovran::BTNSAIRClick);
    connect(BTNCONFIG, &QPushButton::clicked, this, [this] { ABRE_FORMULARIO(QStringLiteral("Tfrmpath")); });
    connect(BTNPLANEJAMENTO, &QPushButton::clicked, this, [this] { ABRE_FORMULARIO(QStringLiteral("Tfrminicial")); });
    connect(BTNMOVIMENTOS, &QPushButton::clicked, this, [this] { ABRE_FORMULARIO(QStringLiteral("Tfrmmensais")); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { ABRE_FORMULARIO(QStringLiteral("TFrmAnual")); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmPrincipalZovran::SpeedButton1Click);
    // The trial-balance window has no button: the shortcut opens it.
    atalhoBalancete = new QAction(this);
    atalhoBalancete->setObjectName(QStringLiteral("atalhoBalancete"));
    atalhoBalancete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // Application-wide, so the shortcut also works while the focus is in another window of the
    // program.
    atalhoBalancete->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut takes effect only when its action belongs to a widget, and this one is in no
    // menu.
    addAction(atalhoBalancete);
    connect(atalhoBalancete, &QAction::triggered, this,
            [this] { ABRE_FORMULARIO(QStringLiteral("TfrmBalanceteZOVRAN")); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { abreMenuSob(SpeedButton2, POP_COLETOR); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { abreMenuSob(SpeedButton3, pop_site); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { abrePagina(mainwindow::Pagina::Orientacoes); });
    connect(coletorTeste, &QAction::triggered, this, [] { mainwindow::abreColetor(mainwindow::Ambiente::Teste); });
    connect(coletorProducao, &QAction::triggered, this,
            [] { mainwindow::abreColetor(mainwindow::Ambiente::Producao); });
    connect(siteTeste, &QAction::triggered, this, [this] { abrePagina(mainwindow::Pagina::SiteTeste); });
    connect(siteProducao, &QAction::triggered, this, [this] { abrePagina(mainwindow::Pagina::SiteProducao); });
}

void TFrmPrincipalZovran::atualizaRelogio() {
    Relogio->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TFrmPrincipalZovran::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window can be shown again after being hidden; the flag keeps the start-up step to the
    // first time.
    if (exibicaoAgendada_) return;
    exibicaoAgendada_ = true;
    // From the event loop: a refusal ends it through the application's termination.
    QTimer::singleShot(0, this, &TFrmPrincipalZovran::aoExibir);
}

void TFrmPrincipalZovran::aoExibir() {
    resultado_ = mainwindow::aoExibir(handOff_);
    // Set only after the call has returned, so while it is true resultado_ holds the outcome.
    exibido_ = true;
}

QWidget* TFrmPrincipalZovran::janelaAberta() const { return filha_ ? filha_->widget() : nullptr; }

// Closes and destroys the function window. True means none is left, also when there was none to
// begin with; false means the child refused and filha_ still points at it. Callers must stop on
// false.
bool TFrmPrincipalZovran::fechaFilha() {
    if (!filha_) return true;
    QMdiSubWindow* s = filha_;
    // The child may refuse (a run it started is still going): it stays, untouched.
    if (!s->close()) return false;
    // Cleared before the delete because the destroyed handler set in ABRE_FORMULARIO() runs inside
    // it and looks at this field.
    filha_ = nullptr;
    // close() only queues the deletion asked for by WA_DeleteOnClose. Deleting now makes sure the
    // old window and what it holds are gone before the caller creates another; Qt drops the queued
    // request with the object.
    delete s;
    return true;
}

void TFrmPrincipalZovran::bloqueiaFuncoes(bool bloqueia) {
    for (QPushButton* b : {BTNCONFIG, BTNPLANEJAMENTO, BTNMOVIMENTOS}) b->setEnabled(!bloqueia);
    // The trial-balance window has no button to disable, so its shortcut is switched off
    // separately.
    atalhoBalancete->setEnabled(!bloqueia);
}

void TFrmPrincipalZovran::closeEvent(QCloseEvent* e) {
    // Asked first, without closing it: a function window that refuses keeps the program open.
    if (QWidget* w = janelaAberta()) {
        // A close event starts out accepted, so a child that does not handle it counts as
        // agreeing. Sending it directly, instead of calling close(), runs the child's closeEvent()
        // but neither hides nor deletes it. That handler must therefore cope with being asked
        // while the window stays.
        QCloseEvent pergunta;
        QCoreApplication::sendEvent(w, &pergunta);
        if (!pergunta.isAccepted()) {
            e->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(e);
}

// Replaces the current function window with a new one of the given class and returns the new
// widget, or null when the current child refuses to close. Asking for the class that is already
// open also closes it and starts afresh.
QWidget* TFrmPrincipalZovran::ABRE_FORMULARIO(const QString& classe) {
    // 1. At most one function window: the open one goes with whatever it holds (unless it refuses).
    if (!fechaFilha()) return nullptr;
    // 2. A fresh instance as the maximised child.
    setUpdatesEnabled(false);
    QWidget* w = criaJanela(classe, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* s = Area->addSubWindow(w);
    // The frame needs the attribute as well as the widget: its destruction is the signal that
    // resets filha_ and the exit button.
    s->setAttribute(Qt::WA_DeleteOnClose);
    filha_ = s;
    // A child closed by its own close box leaves the exit button meaning "end the program" again
    // (not while the main window itself is being destroyed, which destroys its children).
    conectaNaJanela(s, &QObject::destroyed, this, [this, s] {
        // The deletion after a close box is queued. If another window opens before it happens,
        // filha_ already names the new one, and resetting it here would lose track of an open
        // window.
        if (filha_ && filha_ != s) return;  // an earlier child going after a new one opened
        filha_ = nullptr;
        BTNSAIR->setText(QStringLiteral("Sair"));
    });
    s->showMaximized();
    setUpdatesEnabled(true);
    // 3.
    BTNSAIR->setText(QStringLiteral("Fechar"));
    return w;
}

// With no child this ends the program through closeEvent(). With one it closes only that child,
// and a refusal leaves the caption at "Fechar".
void TFrmPrincipalZovran::BTNSAIRClick() {
    if (!filha_) {
        close();
        return;
    }
    if (!fechaFilha()) return;
    BTNSAIR->setText(QStringLiteral("Sair"));
}

// Shows the XML editor modally. The open function window has to go first, and if it refuses the
// editor is not created.
void TFrmPrincipalZovran::SpeedButton1Click() {
    if (filha_) {
        if (!fechaFilha()) return;
        BTNSAIR->setText(QStringLiteral("Sair"));
    }
    QWidget* editor = criaJanela(QStringLiteral("TFormXmlEdit"), this);
    auto* dialogo = qobject_cast<QDialog*>(editor);
    if (!dialogo) {
        // A plain widget is shown modally inside a dialog of its caption.
        dialogo = new QDialog(this);
        dialogo->setWindowTitle(editor->windowTitle());
        auto* l = new QVBoxLayout(dialogo);
        l->setContentsMargins(0, 0, 0, 0);
        // The layout makes the editor a child of the dialog, so deleting the dialog below frees
        // both.
        l->addWidget(editor);
    }
    // exec() itself deletes a dialog that carries this attribute, and the delete below would then
    // free it twice. A factory may have set it, so it is cleared here.
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    dialogo->exec();
    delete dialogo;
}

void TFrmPrincipalZovran::abreMenuSob(QPushButton* b, QMenu* menu) {
    // popup() returns at once, and the choice arrives later through the actions' triggered
    // signals. The position is converted to screen coordinates because the menu is a window of its
    // own.
    menu->popup(b->mapToGlobal(b->rect().bottomLeft()));
}

void TFrmPrincipalZovran::abrePagina(mainwindow::Pagina pagina) { launch::openUrl(mainwindow::enderecoPagina(pagina)); }

// Opens a document or starts a program, and returns whether the launch itself started.
bool TFrmPrincipalZovran::Abre_Arq(const QString& arquivo, const QStringList& argumentos, const QString& pasta) {
    const QFileInfo fi(arquivo);
    // An existing file that is not executable, such as a PDF, is opened as a document, and
    // argumentos and pasta are not used. Anything else is started as a program, including a name
    // that is not an existing file, such as a bare command.
    if (fi.isFile() && !fi.isExecutable()) return launch::openFile(arquivo).started;
    return launch::startDetached(arquivo, argumentos, pasta).started;
}

}  // namespace zovran::ui
