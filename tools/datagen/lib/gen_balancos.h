#pragma once
// The annual accounts of the generated municipality.
//
//   "orcamento-anual": the budget figures the balances file reads, per entity: the revenue lines'
//       updated forecast (RECDIS.TOTOR) and one alteration each (RECALP), the expenditure lines'
//       appropriation (DESDIS.DOTAC) and one alteration each (DESALD), derived from the revenue
//       collected and the commitments the earlier stages wrote.
//   "contas-tribunal": the court's accounts that the balances file, its annex 13A and the
//       trial-balance rules name (cash, receivables, restos a pagar, budget execution, extra-
//       budgetary movements, control accounts), added to the chart with their levels where missing;
//       for every entity some of the year's ordinary debit/credit pairs are moved onto them (the
//       journal keeps its size), the opening pairs to 1 January and the closing pairs to 31 December.
#include "DataGen.h"

namespace zovran::datagen {

Etapa etapaOrcamentoAnual();
Etapa etapaContasTribunal();

}  // namespace zovran::datagen
