/*
 * Keeps the file log, the error log and the progress counters in memory, and repeats changes to
 * the observer when one is set. A section normally enters through sql, which runs the query, sets
 * the section total and calls Insere; the row added there is then the one that setEstado without
 * an index acts on. Polls go through processaEventos, which also calls the run's own hook.
 */
#include "core/run/LogExecucao.h"

#include "core/comum/TextoDaFalha.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

namespace zovran::run {

void LogExecucao::setArquivoAtual(const QString& nome) {
    lblarqatu_ = nome;
    if (obs_) obs_->arquivoAtual(nome);
}

// The record count is read from progressoMax_, so the section total has to be set before this
// call. Resetting the position to 0 leaves that total as it is.
void LogExecucao::Insere(const QString& descricao) {
    arquivos_.push_back({lblarqatu_, QString::number(progressoMax_), descricao, estadoNovaLinha});
    i_ = int(arquivos_.size()) - 1;
    if (obs_) obs_->linhaArquivoAdicionada(i_, arquivos_.back());
    setProgresso(0);
    processaEventos();
    if (aoInserir) aoInserir(descricao);
}

// The range check also covers i_ = -1, so marking the current row of an empty log does nothing.
void LogExecucao::setEstado(int indice, int estado) {
    if (indice < 0 || indice >= int(arquivos_.size())) return;
    arquivos_[size_t(indice)].estado = estado;
    if (obs_) obs_->estadoArquivo(indice, estado);
}

// A diverted line reaches neither erros_ nor the observer.
void LogExecucao::erro(const QString& linha) {
    if (desvio_) {
        desvio_->append(linha);
        return;
    }
    erros_ << linha;
    if (obs_) obs_->linhaErro(linha);
}

void LogExecucao::limpaLogs() {
    erros_.clear();
    arquivos_.clear();
    i_ = -1;
    if (obs_) obs_->logsLimpos();
}

void LogExecucao::setProgresso(int posicao, int total) {
    progresso_ = posicao;
    if (total >= 0) progressoMax_ = total;
    if (obs_) obs_->progressoSecao(progresso_, progressoMax_);
}

void LogExecucao::setProgressoTotal(int posicao, int total) {
    progressoTotal_ = posicao;
    progressoTotalMax_ = total;
    if (obs_) obs_->progressoTotal(progressoTotal_, progressoTotalMax_);
}

void LogExecucao::avancaTotal(int total) {
    ++progressoTotal_;
    if (obs_) obs_->progressoTotal(progressoTotal_, total);
}

void LogExecucao::processaEventos() {
    if (obs_) obs_->processaEventos();
    if (aoProcessarEventos) aoProcessarEventos();
}

std::vector<db::Row> LogExecucao::sql(db::Connection& cn, const QString& descricao, const QString& query,
                                      const db::Params& params, const Selecao& seleciona, bool* ok) {
    if (ok) *ok = true;
    try {
        processaEventos();
        std::vector<db::Row> rows;
        if (seleciona) {
            // The selection works on the rows before the commit, so what it reads through tx
            // belongs to the same transaction as the query.
            db::Transaction tx(cn);
            rows = db::query(tx, query, params);
            seleciona(tx, rows);
            tx.commit();
        } else {
            rows = db::query(cn, query, params);
        }
        // Has to come before Insere: with 12 rows, the new log row shows "12" and the bar restarts
        // at 0 of 12.
        progressoMax_ = int(rows.size());
        Insere(descricao);
        setEstado(xml::Preenchendo);
        return rows;
    } catch (const std::exception& e) {
        // Rethrown before anything is marked, logged or shown, so a cancel leaves no trace as an
        // error of the section.
        if (interrompido && interrompido()) throw;
        if (ok) *ok = false;
        setEstado(xml::DadosIncorretos);
        const QString m = comum::textoDaFalha(e);
        erro(QStringLiteral("ERRO: ") + m);
        msg::warning(m);
        return {};
    }
}

}  // namespace zovran::run
