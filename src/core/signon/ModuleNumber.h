#pragma once
#include <QString>

namespace zovran::signon {

// NUMERO_MODULO: the module number, in decimal, of one of the suite's executables by its file name
// (without folder, compared in upper case); "0" for a name that is not in the table.
QString NUMERO_MODULO(const QString& executableFileName);

}  // namespace zovran::signon
