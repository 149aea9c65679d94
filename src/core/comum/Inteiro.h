#pragma once
// A text as a whole number, the way register columns, settings and the windows' fields hold one:
// spaces around it ignored, an optional sign and decimal digits. The two names say what a text
// that is no such number gives.
#include <QString>

namespace zovran::comum {

// Throws db::ConvertError "'x' is not a valid integer value" for a text that is no whole number.
int inteiroOuFalha(const QString& texto);
// 0 for a text that is no whole number (an empty field included).
int inteiroOuZero(const QString& texto);

}  // namespace zovran::comum
