#pragma once
// The run's own transaction. It is opened when a run starts and holds the client record (CADCLI)
// locked for the whole run, without waiting: a second run on the same database (another process
// under SuperClassic or a server, or another attachment of this one) is refused at once instead of
// writing its files beside the first. Everything the run writes about itself goes into it:
//
//   comDiarioLiberado(fn)  the client-level journal lock lifted, fn's repair of the journal, the
//                          lock put back, committed together (a repair that dies half way leaves
//                          the journal as it was and the lock on, whether the process dies or the
//                          failure is caught and the run goes on); the client record is locked
//                          again for the rest of the run;
//   exec / scalar          the bookkeeping of the run (DESCRITOR rows, the entities' journal locks,
//                          the client record), committed together by commit() at the run's end.
//
// Destroying it without commit() rolls back what it holds (a cancelled or failed run, or the
// process ending: the engine rolls back the transaction of a dead attachment).
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <functional>
#include <memory>
#include <stdexcept>

namespace zovran::monthly {

// Another transaction holds the client record: a run is already going on this database.
class ExecucaoEmAndamento : public std::runtime_error {
public:
    ExecucaoEmAndamento() : std::runtime_error("run in progress") {}
};

// The run lock: the client record locked in tx without waiting (ExecucaoEmAndamento when another
// transaction holds it). A load of another entity's file takes it too, so that a run never reads
// a load's rows half written and two loads never replace one month at once. tx is opened with
// opcoesSemEspera().
db::TransactionOptions opcoesSemEspera();
void travaExecucao(db::Transaction& tx);

class TransacaoExecucao {
public:
    // antesDoComando, when given, is called before every statement of this transaction (a test
    // makes it throw to stand for the process dying between two statements).
    explicit TransacaoExecucao(db::Connection& cn, std::function<void(const QString& sql)> antesDoComando = {});
    ~TransacaoExecucao();
    TransacaoExecucao(const TransacaoExecucao&) = delete;
    TransacaoExecucao& operator=(const TransacaoExecucao&) = delete;

    db::Transaction& tx() { return tx_; }
    std::int64_t exec(const QString& sql, const db::Params& params = {});
    db::Value scalar(const QString& sql, const db::Params& params = {});

    // Client-level journal lock (CADCLI.TRAVADIARIO): lifted (the saved date returned, invalid
    // when there was none) and put back, inside this transaction.
    QDate tiraTravaDiario();
    void poeTravaDiario(const QDate& salvo);
    // Lifts the client-level lock, runs the repair, puts the lock back and commits the three
    // together; then locks the client record again (ExecucaoEmAndamento when another run took it
    // meanwhile).
    void comDiarioLiberado(const std::function<void(TransacaoExecucao&)>& reparo);

    // Commits the run's bookkeeping; the client record is free again.
    void commit();
    void rollback();
    bool ativa() const { return tx_.isActive(); }

private:
    void travaCliente();
    std::function<void(const QString&)> antesDoComando_;
    db::Transaction tx_;
};

}  // namespace zovran::monthly
