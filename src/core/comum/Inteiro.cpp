/*
 * Turns text into an int through one shared parser, whose empty result becomes an exception or 0.
 */
#include "core/comum/Inteiro.h"

#include "platform/db/Errors.h"

#include <optional>

namespace zovran::comum {

namespace {

std::optional<int> inteiro(const QString& texto) {
    bool ok = false;
    // A value too large for int also clears ok, so "3000000000" counts as no number.
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

int inteiroOuFalha(const QString& texto) {
    const std::optional<int> v = inteiro(texto);
    if (!v) throw db::ConvertError::notInteger(texto);
    return *v;
}

// The result alone cannot tell a written "0" from unreadable text.
int inteiroOuZero(const QString& texto) { return inteiro(texto).value_or(0); }

}  // namespace zovran::comum
