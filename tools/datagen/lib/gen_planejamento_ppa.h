#pragma once
// The plan's revenue for the PPA files: the revenue headings (every heading the court's map
// knows, and a few others) and the estimates of the four plan years per heading, of the direct and
// the indirect administration, with the deduction heading and a few estimates that are not
// written (another kind of row, a heading outside the map).
#include "gen_planejamento.h"

namespace zovran::datagen {

// Returns the number of estimate rows.
int geraReceitasPpa(db::Connection& cn, const OpcoesPlanejamento& op);

}  // namespace zovran::datagen
