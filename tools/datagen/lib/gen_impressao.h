#pragma once
// What the trial-balance printout's detail lines read besides the journal: the suppliers' court
// identification matching the journal's creditor columns (one supplier per kind and number, so a
// detail line meets one name), the bank accounts' sequence, the extra-budgetary items of each
// entity, and the list of accounts whose conta-corrente detail prints (every analytic account of the
// creditor, bank, agreement, contract and extra-budgetary kinds).
#include "DataGen.h"

namespace zovran::datagen {

// Stage "impressao-balancete", after the contas-correntes stage. Same seed, same rows.
Etapa etapaImpressaoBalancete();

}  // namespace zovran::datagen
