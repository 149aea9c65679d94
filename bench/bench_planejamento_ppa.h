#pragma once
// The updated PPA's measurement, one size of the planning measurement at a time.
#include <QString>

namespace zovran::bench {

// raiz holds the size's generated plan; adds the plan's revenue, runs the updated PPA next to its
// floor and prints its lines. Returns the number of failed measurements.
int medePpaAtual(const QString& raiz, int programas);

}  // namespace zovran::bench
