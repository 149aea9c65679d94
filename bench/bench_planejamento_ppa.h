#pragma once
// The updated PPA's measurement, one size of the planning measurement at a time.
#include <QString>

namespace zovran::bench {

// raiz holds the size's generated plan, busca the seconds of its floor's fetch; adds the plan's
// revenue, runs the updated PPA and prints its lines. Returns the number of failed measurements.
int medePpaAtual(const QString& raiz, int programas, double busca);

}  // namespace zovran::bench
