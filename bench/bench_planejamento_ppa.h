#pragma once
// The PPA's measurements (the updated and the initial file), one size of the planning measurement
// at a time.
#include <QString>

namespace zovran::bench {

// raiz holds the size's generated plan; adds the plan's revenue, runs the updated and the initial
// PPA next to their floor and prints their lines. Returns the number of failed measurements.
int medePpa(const QString& raiz, int programas);

}  // namespace zovran::bench
