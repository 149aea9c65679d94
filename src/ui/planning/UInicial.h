#pragma once
// "Peças do Planejamento": the planning window over the run core (core/planning). It gathers the
// package type, the quadrimestre and the documents, runs the planning run on "&Gerar Arquivos"
// and shows the file log, the error memo ("Log Erros", brought to front when a run ends with
// errors), the file being written and the progress of its section. Documents without a generator
// in this build stay disabled.
//
// The run goes on on the window's thread; it lets the window handle its pending events at every
// log row and check point, so that "Cancela&r" is taken there. While a run goes on the choices
// are disabled and the window refuses to close (and says why). At the run's end the window names
// the files written and their folder.
#include "core/planning/Planejamento.h"
#include "platform/report/Report.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zovran::ui {

class RotuloArquivosGravados;

class Tfrminicial : public QWidget, private xml::RunObserver {
    Q_OBJECT
public:
    Tfrminicial(db::Connection& cn, planning::ConfigPlanejamento config, QWidget* parent = nullptr);
    ~Tfrminicial() override;

    planning::PlanningRun& run() { return *run_; }
    bool emExecucao() const { return emExecucao_; }

    // "Envio de Cadastros": the re-send selection form, shown modally over the window. Empty:
    // nothing opens.
    static std::function<void(QWidget* parent)> abreCadPlanej;
    // "&Visualizar Arquivos Planejamento": the planning file viewer, shown modally over the window.
    static std::function<void(QWidget* parent)> abreVisualizaPlanejamento;

    // Controls (the window's own names).
    QComboBox* COMBOTIPO = nullptr;
    QWidget* panel_mes = nullptr;
    QComboBox* RzMes = nullptr;
    QListWidget* RzCheckList1 = nullptr;
    QWidget* PREENVIO = nullptr;
    QPushButton* RzBitBtn3 = nullptr;  // "Envio de Cadastros"
    QTabWidget* RzPageControl1 = nullptr;
    QTreeWidget* lstArqs = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Imprimir Erros"
    QLabel* lblarqatu = nullptr;
    QProgressBar* progresso = nullptr;
    RotuloArquivosGravados* lblArquivosGravados = nullptr;  // the files the run wrote and their folder
    QPushButton* btngerar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* RzBitBtn1 = nullptr;  // "&Visualizar Arquivos Planejamento"

    // Plugs in a generator besides those of the build and offers its items for the current type.
    void ofereceGerador(std::shared_ptr<planning::GeradorPlanejamento> g);

    QListWidgetItem* item(planning::Item i) const;
    bool itemMarcado(planning::Item i) const;
    void marcaItem(planning::Item i, bool marcado);

    // Handlers.
    void COMBOTIPOChange();
    void RzCheckList1Change(QListWidgetItem* item);
    void BtnCancelarClick();
    void RzBitBtn1Click();
    void RzBitBtn3Click();
    // The error report (client header, title, the memo's lines) in the preview, from which it is
    // printed or saved as PDF.
    void BitBtn1Click();
    report::Report relatorio_erros();
    planning::PlanningRun::Resultado btngerarClick();

protected:
    // Refused while a run goes on (the run is still on the stack of the click), with a box that
    // says so.
    void closeEvent(QCloseEvent* e) override;

private:
    // RunObserver
    void arquivoAtual(const QString& nome) override;
    void linhaArquivoAdicionada(int indice, const xml::LinhaArquivo& linha) override;
    void estadoArquivo(int indice, int estado) override;
    void linhaErro(const QString& linha) override;
    void logsLimpos() override;
    void progressoSecao(int posicao, int total) override;
    void mostraLogErros() override;
    void mostraLogArquivos() override;
    void processaEventos() override;
    void inicioExecucao() override;
    void fimExecucao() override;
    void arquivoGravado(const QString& caminho) override;

    void habilita(planning::Item i, bool sim);
    bool habilitado(planning::Item i) const;
    void congelaEscolhas(bool congela);

    std::unique_ptr<planning::PlanningRun> run_;
    bool emExecucao_ = false;
    bool mudando_ = false;
    bool tipoEscolhido_ = false;  // the type's handler has run once
    std::vector<std::pair<QWidget*, bool>> escolhas_;
    QStringList gravados_;  // the files this run wrote
};

// Registers the window with the main window's factory (over the data module's connection and
// ZOVRAN.INI).
void registraJanelaPlanejamento();

}  // namespace zovran::ui
