#include "core/monthly/TransacaoExecucao.h"

#include "platform/db/Errors.h"

namespace zovran::monthly {

db::TransactionOptions opcoesSemEspera() {
    db::TransactionOptions o;
    o.wait = false;  // a held client record is another run: refused at once, never waited for
    return o;
}

void travaExecucao(db::Transaction& tx) {
    try {
        db::query(tx, "SELECT EMPRESA FROM CADCLI WITH LOCK");
    } catch (const db::EngineError& e) {
        if (e.isLockConflict()) throw ExecucaoEmAndamento();
        throw;
    }
}

TransacaoExecucao::TransacaoExecucao(db::Connection& cn, std::function<void(const QString&)> antesDoComando)
    : antesDoComando_(std::move(antesDoComando)), tx_(cn, opcoesSemEspera()) {
    travaCliente();
}

TransacaoExecucao::~TransacaoExecucao() = default;

void TransacaoExecucao::travaCliente() { travaExecucao(tx_); }

std::int64_t TransacaoExecucao::exec(const QString& sql, const db::Params& params) {
    if (antesDoComando_) antesDoComando_(sql);
    return db::exec(tx_, sql, params);
}

db::Value TransacaoExecucao::scalar(const QString& sql, const db::Params& params) {
    if (antesDoComando_) antesDoComando_(sql);
    return db::scalar(tx_, sql, params);
}

QDate TransacaoExecucao::tiraTravaDiario() {
    const db::Value v = scalar("SELECT FIRST 1 TRAVADIARIO FROM CADCLI");
    const QDate salvo = v.isNull() ? QDate() : v.toDate();
    if (salvo.isValid()) exec("UPDATE CADCLI SET TRAVADIARIO = NULL");
    return salvo;
}

void TransacaoExecucao::poeTravaDiario(const QDate& salvo) {
    if (salvo.isValid()) exec("UPDATE CADCLI SET TRAVADIARIO = ?", {salvo});
}

void TransacaoExecucao::comDiarioLiberado(const std::function<void(TransacaoExecucao&)>& reparo) {
    // A repair that fails half way is undone with the lock's lifting, so the run's transaction,
    // which goes on and is committed at the run's end, never carries the lock lifted.
    db::exec(tx_, "SAVEPOINT REPARO_DIARIO");
    try {
        const QDate salvo = tiraTravaDiario();
        reparo(*this);
        poeTravaDiario(salvo);
    } catch (...) {
        try {
            db::exec(tx_, "ROLLBACK TO SAVEPOINT REPARO_DIARIO");
        } catch (const std::exception&) {
            // A transaction the engine cannot return to the savepoint is not committed either.
            rollback();
        }
        throw;
    }
    // Committing ends the row lock with the rest; it is taken again at once.
    tx_.commitRetaining();
    travaCliente();
}

void TransacaoExecucao::commit() { tx_.commit(); }

void TransacaoExecucao::rollback() {
    try {
        if (tx_.isActive()) tx_.rollback();
    } catch (const std::exception&) {
        // A transaction the engine could not roll back now goes with the attachment.
    }
}

}  // namespace zovran::monthly
