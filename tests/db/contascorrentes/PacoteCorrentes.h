#pragma once
// The contas-correntes package as the tests run it: the run given that package alone, its driver
// reaching the court's tables in a test database, and the part boxes ticked.
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/monthly/ContaCorrente.h"
#include "support/TestDatabase.h"

#include <array>

namespace zovran::test {

// The court's tables of a test database, opened and closed by the package as it needs them.
inline contascorrentes::AcessoPcasp acessoPcasp(TestDatabase& pcasp) {
    return {[&pcasp]() -> db::Connection& { return pcasp.connection(); }, [] {}};
}

// Only part N ticked (1 to 7).
inline std::array<bool, 7> soParte(int parte) {
    std::array<bool, 7> p{};
    p[size_t(parte - 1)] = true;
    return p;
}

// The run given the contas-correntes package alone, with the parts ticked (all seven: the whole
// file).
inline void marcaCorrentes(monthly::MonthlyRun& r, contascorrentes::AcessoPcasp acesso,
                           std::array<bool, 7> partes = {true, true, true, true, true, true, true}) {
    r.setPacote(std::make_unique<monthly::PacoteContaCorrente>(
        std::make_unique<contascorrentes::DriverContasCorrentes>(std::move(acesso)), std::function<void()>()));
    r.marcados[size_t(monthly::Pacote::Correntes)] = true;
    r.partesContasCorrentes = partes;
}

}  // namespace zovran::test
