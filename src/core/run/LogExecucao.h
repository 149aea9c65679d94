#pragma once
// The log and services every generation run shares: the file log (one row per section of a file,
// with its state), the error log, the section and total progress, the pending-events poll and the
// section query. The monthly, planning and annual runs each hold one and tell their observer
// through it; the annual balances step writes into the annual run's.
#include "core/xml/LogArquivos.h"
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

namespace zovran::run {

class LogExecucao {
public:
    explicit LogExecucao(xml::RunObserver* observer = nullptr) : obs_(observer) {}
    void setObserver(xml::RunObserver* o) { obs_ = o; }

    // What a run adds to the shared behaviour; each may be empty.
    // The state of a row Insere adds.
    int estadoNovaLinha = xml::Preenchendo;
    // After the observer's pending events, at every poll (the monthly run turns a cancel asked from
    // another thread into its flag there).
    std::function<void()> aoProcessarEventos;
    // At the end of Insere, with the row's description (the total progress, the annual printout).
    std::function<void(const QString& descricao)> aoInserir;
    // Whether a failed section query is the run's own cancel (the statement was interrupted): it
    // then goes on to the caller instead of being logged as a problem of the section.
    std::function<bool()> interrompido;

    // ---- file log ----
    const std::vector<xml::LinhaArquivo>& arquivos() const { return arquivos_; }
    // lblarqatu: the file being written, the name of every row added after it.
    const QString& arquivoAtual() const { return lblarqatu_; }
    void setArquivoAtual(const QString& nome);
    // The row Insere added last (-1: none since the logs were cleared).
    int linhaAtual() const { return i_; }
    // Adds a row: the current file, the section's record count (the progress total) and the
    // description, in estadoNovaLinha; it becomes the current row, the section progress starts
    // again and pending events are let through.
    void Insere(const QString& descricao);
    // A row's state; an index outside the log is ignored.
    void setEstado(int indice, int estado);
    void setEstado(int estado) { setEstado(i_, estado); }

    // ---- error log ----
    const QStringList& erros() const { return erros_; }
    void erro(const QString& linha);
    // While a list is set, the lines erro() is given go to it instead of the log, for a caller
    // that writes them later in their place among other lines (nullptr: to the log again).
    void desviaErros(QStringList* destino) { desvio_ = destino; }

    // Both logs emptied, no current row.
    void limpaLogs();

    // ---- progress ----
    int progresso() const { return progresso_; }
    int progressoMax() const { return progressoMax_; }
    // The section's bar; a negative total keeps the one it has.
    void setProgresso(int posicao, int total = -1);
    // The section's total without telling the observer (the next row's record count).
    void setProgressoMax(int total) { progressoMax_ = total; }
    int progressoTotal() const { return progressoTotal_; }
    int progressoTotalMax() const { return progressoTotalMax_; }
    // The run's bar, told to the observer.
    void setProgressoTotal(int posicao, int total);
    // One more step of the run's bar, told with total as its end.
    void avancaTotal(int total);

    // Pending window messages (the cancel button, the timer) between records.
    void processaEventos();

    // ---- section query ----
    // Rows of a section further selected in memory against data read in the same transaction.
    using Selecao = std::function<void(db::Transaction&, std::vector<db::Row>&)>;
    // Runs the section's query (parameters bound), makes the row count the section's total and adds
    // its file-log row in state 2. A failure marks the current row 0, writes "ERRO: " + message,
    // shows the box and returns no rows with ok = false.
    std::vector<db::Row> sql(db::Connection& cn, const QString& descricao, const QString& query,
                             const db::Params& params = {}, const Selecao& seleciona = {}, bool* ok = nullptr);

private:
    xml::RunObserver* obs_;
    std::vector<xml::LinhaArquivo> arquivos_;
    QStringList erros_;
    QStringList* desvio_ = nullptr;
    QString lblarqatu_;
    int i_ = -1;
    int progresso_ = 0, progressoMax_ = 0, progressoTotal_ = 0, progressoTotalMax_ = 0;
};

}  // namespace zovran::run
