#pragma once
// The check every generation run makes before it writes: each budget unit (TABORGAO) and each
// executing unit (TABUNIDADE) that has expenditure carries the court's code.
#include "platform/db/Connection.h"

#include <QString>

namespace zovran::run {

// The refusal for the first kind of unit found without its court code; empty when all have one.
// Each run shows it its own way.
QString unidadesSemCodigoZovran(db::Connection& cn);

}  // namespace zovran::run
