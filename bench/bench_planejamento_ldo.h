#pragma once
// The updated LDO's measurement inside the planning measurement (bench_planejamento_ldo.cpp).
#include <QString>

namespace zovran::bench {

// One call per size of the planning measurement: raiz the generated installation, tamanho 0 or 1
// (the second prints the statement comparison). Returns the number of failures (0 or 1).
int medeLdoAtual(const QString& raiz, int programas, int tamanho);

}  // namespace zovran::bench
