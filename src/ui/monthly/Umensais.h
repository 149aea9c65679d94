#pragma once
// "Movimentos Contábeis": the monthly window over the run core (core/monthly). It gathers the
// month, the package type, the packages and the entity, runs the driver on "&Gerar Arquivos" and
// shows the file log, the error log ("Log Erros", brought to front when a run ends with errors),
// the progress bars and the elapsed time. Packages without a generator in this build are not
// offered.
//
// The run goes on a thread of its own (ForaDaJanela.h) while the window keeps painting and
// answering: the observer hands what the run shows over to the window's thread, "Cancela&r" asks
// "Cancelar?" at once and a Yes interrupts the statement the run waits for. While a run goes on
// the window's choices are disabled (they query the run's connection), the window refuses to
// close (and says why), and a termination request of the program (SIGTERM, SIGINT) is the run's
// cancel. The clock stops when the run's work is over, before its outcome box.
#include "core/monthly/Mensal.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTime>
#include "ui/monthly/ExibeNaJanela.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QTreeWidget;

namespace zovran::ui {

class Tfrmmensais : public QWidget, private ExibeNaJanela<monthly::RunObserver> {
    Q_OBJECT
public:
    Tfrmmensais(db::Connection& cn, monthly::RunConfig config, QWidget* parent = nullptr);
    ~Tfrmmensais() override;

    monthly::MonthlyRun& run() { return *run_; }
    // From the click on "&Gerar Arquivos" to the end of the run (its checks included).
    bool emExecucao() const { return emExecucao_; }

    // Controls (the window's own names).
    QComboBox* RzMes = nullptr;
    QComboBox* COMBOTIPO = nullptr;
    QListWidget* RzCheckList1 = nullptr;
    QWidget* PnEntidade = nullptr;
    QLineEdit* editempresa = nullptr;
    QPushButton* btnconsultaPre = nullptr;
    QLabel* labelempresa = nullptr;
    QWidget* pnlNENTIDADE = nullptr;
    QLabel* NENTIDADE = nullptr;
    QCheckBox* ckcadfundo = nullptr;
    QCheckBox* ckmovfundo = nullptr;
    QPushButton* pbtnConcilia = nullptr;
    QPushButton* PbtnFund = nullptr;
    QPushButton* pbtnreenvio = nullptr;
    // "Carrega XML Entidades": shown with the joint package type, it opens the incorporation
    // window in its free mode (any kind, any month) for the other entities' files the joint run
    // needs.
    QPushButton* RzBitBtn2 = nullptr;
    QTabWidget* RzPageControl1 = nullptr;
    QTreeWidget* lstArqs = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Imprimir Erros"
    QLabel* lblarqatu = nullptr;
    QProgressBar* Progresso = nullptr;
    QProgressBar* Progtotal = nullptr;
    QTimeEdit* evfim = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* btngerar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    // The parts of the contas-correntes file ("Parte 1" .. "Parte 7", all ticked): the run
    // receives them when it starts.
    QWidget* panelParte = nullptr;
    QCheckBox* check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QLabel* DIR = nullptr;

    // Plugs in a package generator and offers its item in the list.
    void oferecePacote(std::unique_ptr<monthly::PacoteMensal> p);

    QListWidgetItem* pacoteItem(monthly::Pacote p) const;
    bool pacoteMarcado(monthly::Pacote p) const;
    void marcaPacote(monthly::Pacote p, bool marcado);

    // The entity pick list; empty result: closed without a choice. Default: TFrmPesquisaEmpresa
    // over the reporting entities (when the data module exists).
    std::function<QString()> pesquisaEmpresa;
    // The support windows (reconciliation accounts, fund movements, re-send of own registers,
    // re-send of other entities' registers, the incorporation of other entities' files); empty:
    // nothing opens.
    std::function<void()> abreConciliacao, abreFundos, abreReenvio, abreReenvioEntidade, abreCarregaXml;

    // Handlers.
    void FormShow();
    void FormActivate();
    void COMBOTIPOChange();
    void RzMesChange();
    void RzCheckList1Change(QListWidgetItem* item);
    void editempresaExit();
    void btnconsultaPreClick();
    void RzBitBtn2Click();
    void Timer1Timer();
    void BtnCancelarClick();
    // The error report (client header, title, month of reference, the error lines) in the preview,
    // from which it is printed or saved as PDF.
    void BitBtn1Click();
    report::Report relatorio_erros();
    void Criarxmlparcialmente1Click();
    monthly::MonthlyRun::Resultado btngerarClick();

    // The main window disables its function buttons while a run goes on.
signals:
    void execucaoIniciada();
    void execucaoTerminada();

protected:
    void showEvent(QShowEvent* e) override;
    // Refused while a run goes on (the run is still on the stack of the click), with a box that
    // says so.
    void closeEvent(QCloseEvent* e) override;

private:
    // RunObserver
    void processaEventos() override;
    void inicioExecucao() override;
    void fimExecucao() override;
    void trabalhoConcluido() override;

    void mostraEntidade(const QString& empresa, const QString& nome);
    void limpaEntidade();
    void habilita(monthly::Pacote p, bool sim);
    // The part boxes in part order.
    std::array<QCheckBox*, 7> caixasParte() const;
    // The choices disabled for the run and given back as they were.
    void congelaEscolhas();
    void liberaEscolhas();

    std::unique_ptr<monthly::MonthlyRun> run_;
    QTime evinicio_;
    bool marcado_ = false;
    bool mudando_ = false;
    bool reenvioVisivel_ = true;
    bool emExecucao_ = false;
    bool rodando_ = false;  // between inicioExecucao and fimExecucao, on the window's thread
    std::vector<std::pair<QPointer<QWidget>, bool>> escolhas_;
    QElapsedTimer sincronia_;  // the run's thread: last wait for the window's pending events
};

// The main window's function buttons follow the window's runs: disabled while one goes on, back
// on its every end.
void ligaJanelaPrincipal(Tfrmmensais* janela);

// Registers the window with the main window's factory (over the data module's connection and
// ZOVRAN.INI). aoCriar, when given, is called with each new window (the program connects its run
// signals to the main window's buttons).
void registraJanelaMensais(std::function<void(Tfrmmensais*)> aoCriar = {});

}  // namespace zovran::ui
