#pragma once
// The contas-correntes file of the monthly run (package "CONTA-CORRENTE", root
// "DetalheMovimentoMensal"): the driver the monthly run's launcher calls once per run. It fills the
// run context, repairs the journal, checks that the journal is up to date, creates the document and
// runs the detail-kind builders of the selected part in kind order, then writes the file.
#include "core/monthly/ContaCorrente.h"

#include <functional>
#include <memory>

namespace zovran::db {
class Connection;
}

namespace zovran::contascorrentes {

// How the driver reaches the journal-events database (TCE_PCASP.FDB), which holds the court's
// revenue and expense code tables: opened for the first look-up and closed right after the load.
struct AcessoPcasp {
    std::function<db::Connection&()> abre;
    std::function<void()> fecha;
};

class CodigosTribunal;

class DriverContasCorrentes : public monthly::ContasCorrentesDriver {
public:
    explicit DriverContasCorrentes(AcessoPcasp pcasp);
    ~DriverContasCorrentes() override;
    QStringList contasCorrentes(monthly::MonthlyRun& run) override;
    // The court's code tables loaded for the run are dropped and the journal-events database is
    // closed.
    void liberaRecursos() override;

private:
    AcessoPcasp pcasp_;
    std::unique_ptr<CodigosTribunal> codigos_;
};

}  // namespace zovran::contascorrentes
