#pragma once
// The "CONTA-CORRENTE" package launcher: before the contas-correntes file is built it makes sure
// that the previous exercise's final-closing file of the entity was generated or loaded (unless
// the client record waives the previous exercise) and, in the joint type, that every other entity
// already has its contas-correntes file of the month; then the contas-correntes driver builds the
// file through the ContasCorrentesDriver interface.
#include "core/monthly/Mensal.h"

#include <functional>
#include <memory>

namespace zovran::monthly {

// The contas-correntes driver (kinds 1 to 35, parts 1 to 7). It reads the run state, adds file-log
// rows and error lines through the run services and returns the files it wrote. liberaRecursos()
// runs after it on every path (the chart-of-accounts connection and the look-up datasets).
class ContasCorrentesDriver {
public:
    virtual ~ContasCorrentesDriver() = default;
    virtual QStringList contasCorrentes(MonthlyRun& run) = 0;
    virtual void liberaRecursos() {}
};

class PacoteContaCorrente : public PacoteMensal {
public:
    // abreCarregaXmlAnterior opens the incorporation window in its previous-year mode (modal). It is
    // called on the run's thread: the window gives a function that opens it on the window's own
    // thread and waits for it (ui::naJanela(janela, abre, true)).
    PacoteContaCorrente(std::unique_ptr<ContasCorrentesDriver> driver, std::function<void()> abreCarregaXmlAnterior);
    Pacote pacote() const override { return Pacote::Correntes; }
    bool verifica(MonthlyRun& run) override;
    QStringList gera(MonthlyRun& run) override;

private:
    std::unique_ptr<ContasCorrentesDriver> driver_;
    std::function<void()> abreCarregaXmlAnterior_;
};

}  // namespace zovran::monthly
