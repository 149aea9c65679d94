#pragma once
// "Contas Anuais": the annual accounts window over the annual run (core/reports/ContasAnuais). It
// gathers the package type, the entity and the annual items, runs the balances step on
// "&Gerar Arquivos" and shows the file log, the error log and the progress bars; once a balances
// file was saved, the window names it and its folder, and "&Imprimir Balanços" previews the log of
// the values written, grouped by entity.
//
// The run goes on a thread of its own while the window keeps painting: "Cancela&r" (beneath the
// hidden run button) sets the cancel request at once, and the step stops at its next cancel point.
// While a run goes on the window's choices are disabled and the window refuses to close (and says
// why).
#include "core/reports/ContasAnuais.h"

#include "ui/monthly/ExibeNaJanela.h"

#include <QWidget>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zovran::ui {

class RotuloArquivosGravados;

class TFrmAnual : public QWidget, private ExibeNaJanela<reports::ObservadorAnual> {
    Q_OBJECT
public:
    TFrmAnual(db::Connection& cn, reports::ConfigAnual config, QWidget* parent = nullptr);
    ~TFrmAnual() override;

    reports::AnnualRun& run() { return *run_; }
    bool emExecucao() const { return emExecucao_; }

    // Controls (the window's own names).
    QComboBox* ComboTipo = nullptr;
    QWidget* PnEntidade = nullptr;
    QLineEdit* editempresa = nullptr;
    QPushButton* btnconsultaPre = nullptr;
    QLabel* labelempresa = nullptr;
    QWidget* pnlNENTIDADE = nullptr;
    QLabel* NENTIDADE = nullptr;
    QListWidget* CkAnual = nullptr;
    QTabWidget* RzPageControl1 = nullptr;
    QTreeWidget* lstArqs = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Imprimir Erros" (no action)
    QLabel* lblarqatu = nullptr;
    QProgressBar* Progresso = nullptr;
    QProgressBar* Progtotal = nullptr;
    RotuloArquivosGravados* lblArquivosGravados = nullptr;  // the file the run wrote and its folder
    QPushButton* btngerar = nullptr;
    QPushButton* RzBitbtn1 = nullptr;  // "Cancela&r"
    QPushButton* BtnImp = nullptr;

    // The entity pick list; empty result: closed without a choice. Default: TFrmPesquisaEmpresa
    // over the reporting entities (when the data module exists).
    std::function<QString()> pesquisaEmpresa;
    // The printout's preview; default: the report preview.
    std::function<void(const report::Report&)> mostraRelatorio;

    bool itemMarcado(int item) const;
    void marcaItem(int item, bool marcado);

    // Handlers.
    void FormShow();
    void ComboTipoChange();
    void editempresaExit();
    void btnconsultaPreClick();
    void CkAnualChange(QListWidgetItem* item);
    reports::AnnualRun::Resultado btngerarClick();
    void RzBitBtn1Click();
    void BtnImpClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // ObservadorAnual
    void processaEventos() override;
    void inicioExecucao() override;
    void fimExecucao() override;
    void arquivoGravado(const QString& caminho) override;
    void imprimirVisivel(bool visivel) override;
    void aguarde(const QString& texto) override;

    void mostraEntidade(const monthly::EntidadeNome& e);
    void limpaEntidade();

    std::unique_ptr<reports::AnnualRun> run_;
    bool mudando_ = false;
    bool emExecucao_ = false;
    std::vector<std::pair<QPointer<QWidget>, bool>> escolhas_;
};

// The window over the data module's connection and ZOVRAN.INI (null without the data module).
TFrmAnual* criaJanelaAnual(QWidget* parent);

}  // namespace zovran::ui
