#pragma once
// The program's only top-level window: a header with the exit button, a bar of buttons that opens
// one function window at a time as a maximised child, the XML editor as a modal dialog, the
// court's collector program and web pages, and the status panes with their clock.
//
// Creation runs the core's creation steps (caption, panes, chart of accounts); the first show runs
// the hand-off, the script check, the client's CNPJ and the PPA cycle (core/mainwindow), from the
// event loop, so that a refusal ends the program through the application's termination.
#include <QMainWindow>
#include <QString>

#include "core/mainwindow/UPrincipalZovran.h"
#include "core/signon/HandOff.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QPushButton;
class QTimer;

namespace zovran::ui {

class TFrmPrincipalZovran : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipalZovran(signon::HandOffSettings handOff, QWidget* parent = nullptr);
    ~TFrmPrincipalZovran() override;

    // Opens a function window (JanelasFuncao.h) as the single maximised child, closing the open one
    // first. Returns the new window; null when the open one refused to close (a run is going on
    // in it) and stays.
    QWidget* ABRE_FORMULARIO(const QString& classe);
    // The open function window, or null.
    QWidget* janelaAberta() const;

    // The function buttons that would open another function window (configuration, planning,
    // monthly) and the trial-balance shortcut, disabled while a monthly run goes on.
    void bloqueiaFuncoes(bool bloqueia);

    // Starts a program or opens a file with its program, without waiting and without a shell.
    bool Abre_Arq(const QString& arquivo, const QStringList& argumentos = {}, const QString& pasta = {});

    // How the first show ended (valid once it ran).
    bool exibicaoConcluida() const { return exibido_; }
    mainwindow::ResultadoExibicao resultadoExibicao() const { return resultado_; }

    // The buttons and menus, published to the other windows (the monthly run disables the first three).
    QPushButton* BTNCONFIG = nullptr;
    QPushButton* BTNPLANEJAMENTO = nullptr;
    QPushButton* BTNMOVIMENTOS = nullptr;
    QPushButton* SpeedButton4 = nullptr;  // annual accounts
    QPushButton* SpeedButton1 = nullptr;  // XML editor
    QPushButton* SpeedButton2 = nullptr;  // collector
    QPushButton* SpeedButton3 = nullptr;  // court site
    QPushButton* SpeedButton5 = nullptr;  // guidance page
    QPushButton* BTNSAIR = nullptr;
    // Ctrl+B: the trial-balance window, enabled while the function buttons are.
    QAction* atalhoBalancete = nullptr;
    QMenu* POP_COLETOR = nullptr;
    QMenu* pop_site = nullptr;
    QLabel* StatusAno = nullptr;
    QLabel* StatusCliente = nullptr;
    QLabel* Relogio = nullptr;
    QLabel* StatusVersao = nullptr;
    QMdiArea* Area = nullptr;

public slots:
    void BTNSAIRClick();
    void SpeedButton1Click();  // the XML editor, modal

protected:
    void showEvent(QShowEvent* e) override;
    // The program does not end under a function window that refuses to close.
    void closeEvent(QCloseEvent* e) override;

private:
    void montaTela();
    void aoExibir();
    // Closes the open function window; false when it refused (and stays open).
    bool fechaFilha();
    void abreMenuSob(QPushButton* botao, QMenu* menu);
    void abrePagina(mainwindow::Pagina pagina);
    void atualizaRelogio();

    signon::HandOffSettings handOff_;
    // The open function window, cleared as it is destroyed (a plain pointer: while it is being
    // destroyed it is compared, never used as the sub-window it no longer is).
    QMdiSubWindow* filha_ = nullptr;
    QTimer* relogio_ = nullptr;
    bool exibicaoAgendada_ = false;
    bool exibido_ = false;
    mainwindow::ResultadoExibicao resultado_ = mainwindow::ResultadoExibicao::HandOffRecusado;
};

// The main window while it exists.
extern TFrmPrincipalZovran* FrmPrincipalZovran;

}  // namespace zovran::ui
