#include "core/comum/TipoEntidade.h"

namespace zovran::comum {

namespace {

// The type as digits without padding or leading zeros ("01" -> "1", "0" -> ""), compared as text:
// a cast to a number would fail on the first entity whose type is not one.
QString normalizada(const QString& coluna) { return QStringLiteral("TRIM(LEADING '0' FROM TRIM(%1))").arg(coluna); }

QString literal(int n) { return QLatin1Char('\'') + (n == 0 ? QString() : QString::number(n)) + QLatin1Char('\''); }

}  // namespace

QString sqlEntidadeDoTipo(const QString& coluna, int n) {
    return QLatin1Char('(') + normalizada(coluna) + QStringLiteral(" = ") + literal(n) + QLatin1Char(')');
}

QString sqlEntidadeForaDoTipo(const QString& coluna, int n) {
    return QLatin1Char('(') + normalizada(coluna) + QStringLiteral(" <> ") + literal(n) + QLatin1Char(')');
}

bool entidadeDoTipo(const QString& tipo, int n) {
    if (tipo.isNull()) return false;
    QString t = tipo.trimmed();
    while (t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
    return t == (n == 0 ? QString() : QString::number(n));
}

}  // namespace zovran::comum
