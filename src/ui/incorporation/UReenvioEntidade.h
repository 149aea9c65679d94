#pragma once
// "Reenvio dos Cadastros Contábeis das Entidades (Exceto Prefeitura)": the month and the entity of
// the re-send file of other entities' registers, the incorporation window for cadastros files, the
// selection window, and "Gerar arquivos", which runs the file (incorporation::ReenvioEntidade) and
// shows its file log, the status caption and the two progress displays. The run stays on the
// window's thread (pending window messages are processed between its steps) and is not begun again
// while it runs. Every box goes through the message sink.
#include "core/incorporation/ReenvioEntidade.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace zovran::ui {

class TFrmReenvioEntidade : public QDialog, private monthly::RunObserver {
    Q_OBJECT
public:
    TFrmReenvioEntidade(db::Connection& cn, incorporation::ConfiguracaoReenvio cfg, QWidget* parent = nullptr);
    ~TFrmReenvioEntidade() override;

    incorporation::ReenvioEntidade& run() { return *run_; }
    // The accepted entity (TABEMPRESA.EMPRESA), blank until one is accepted.
    const QString& Entidade() const { return run_->Entidade; }

    QLabel* Titulo = nullptr;
    QComboBox* RzMes = nullptr;
    QLineEdit* editempresa = nullptr;
    QToolButton* btnconsultaPre = nullptr;
    QLabel* labelempresa = nullptr;
    QPushButton* RzBitBtn2 = nullptr;  // "Carrega XML Entidades"
    QPushButton* RzBitBtn3 = nullptr;  // "Relaciona Cadastros"
    QPushButton* btngerar = nullptr;   // "Gerar arquivos"
    QPushButton* RzBitBtn1 = nullptr;  // "CANCELAR"
    QLabel* RzLabel1 = nullptr;        // "Status"
    QLabel* lblarqatu = nullptr;
    QProgressBar* progresso = nullptr;
    QProgressBar* progtotal = nullptr;
    QTabWidget* paginas = nullptr;
    QTreeWidget* lstArqs = nullptr;

    // The entity pick list over the entities whose registers are re-sent: {EMPRESA, NOME} of the
    // confirmed row, or nothing. Default: TFrmPesquisaEmpresa (when the data module exists).
    std::function<std::optional<std::pair<QString, QString>>()> pesquisaEmpresa;
    // The incorporation window for cadastros files and the selection window, shown modally.
    // Defaults: TFrmCarregaXML with CADASTRO "S", TFrmRelacionaReenvio.
    std::function<void()> abreCarregaXml, abreRelaciona;

    // The picture a log row shows (0 .. 3, as the legend tells them).
    static int estadoDe(int linha, const QTreeWidget* lista);

    void FormShow();
    void btnconsultaPreClick();
    void editempresaExit();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    incorporation::ReenvioEntidade::Resultado btngerarClick();

protected:
    void showEvent(QShowEvent* e) override;
    // Refused while a run goes on: the run is still on the stack of the click.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // RunObserver
    void arquivoAtual(const QString& nome) override;
    void linhaArquivoAdicionada(int indice, const monthly::LinhaArquivo& linha) override;
    void estadoArquivo(int indice, int estado) override;
    void logsLimpos() override;
    void progressoSecao(int posicao, int total) override;
    void progressoTotal(int posicao, int total) override;
    void processaEventos() override;

    std::unique_ptr<incorporation::ReenvioEntidade> run_;
    db::Connection& cn_;
    bool saindoEntidade_ = false;
    bool fechando_ = false;
    bool mostrada_ = false;
};

// The window shown modally (FrmReenvioEntidade while it is shown).
extern TFrmReenvioEntidade* FrmReenvioEntidade;

// The settings of the data module the window runs with: ZOVRAN.INI, the exercise's cadastros
// schema name, the wait window.
incorporation::ConfiguracaoReenvio configuracaoReenvioEntidade(QWidget* janela);

// The monthly window's opener: creates the window over the data module, stores it in
// FrmReenvioEntidade, shows it modally and frees it.
void abreReenvioEntidade(QWidget* parent);

}  // namespace zovran::ui
