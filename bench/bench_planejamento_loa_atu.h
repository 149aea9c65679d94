#pragma once
// The updated budget-law file of the third quadrimestre (LOA_ATUAL) as one mode of the budget-law
// measurement (bench_planejamento_loa.cpp).
#include "BenchPlanejamentoLoa.h"

namespace zovran::bench {

// The updated type, third quadrimestre; the floor adds the appropriations (DESDIS) and their
// alterations (DESALD); the database gets five expenditure lines per plan action and one
// supplementation decree per program with 50 alteration rows each (2 000 programs: 200 000 lines,
// 100 000 alterations under 2 000 decrees).
ModoLoa modoLoaAtual();

}  // namespace zovran::bench
