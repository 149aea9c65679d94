#pragma once
// Helpers shared by the reconciliation and fund generators.
#include "core/monthly/Mensal.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"

#include <QString>

namespace zovran::conciliacao::detail {

// The user's cancel: leaves the generator at once, without a question; nothing more is written.
struct Cancelado {};

inline void checaCancel(monthly::MonthlyRun& run) {
    run.processaEventos();
    if (run.cancelFlag == 1) throw Cancelado{};
}

// A four-decimal amount written with the pattern "0.00".
inline QString dois(const Decimal& v) { return text::formatFloat(QStringLiteral("0.00"), v.rescaled(4)); }
// A column's amount; an empty column gives "0.00".
inline QString dois(const db::Field& f) { return f.isNull() ? QStringLiteral("0.00") : dois(f.toDecimal()); }

inline bool emBranco(const QString& s) { return s.trimmed().isEmpty(); }

struct Filtro {
    QString sql;
    db::Params params;
};

// The entity filter on the column alias.EMPRESA: the selected entity, or in group mode every
// entity with its court code.
inline Filtro filtroEntidade(const QString& alias, bool grupo, const QString& entidade) {
    const int e = entidade.trimmed().toInt();
    if (grupo)
        return {QStringLiteral(" AND ") + alias +
                    QStringLiteral(".EMPRESA IN (SELECT T2.EMPRESA FROM TABEMPRESA T2 WHERE T2.CODZOVRAN = "
                                   "(SELECT T3.CODZOVRAN FROM TABEMPRESA T3 WHERE T3.EMPRESA = ?))"),
                {e}};
    return {QStringLiteral(" AND ") + alias + QStringLiteral(".EMPRESA = ?"), {e}};
}

inline db::Params junta(db::Params a, const db::Params& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline bool modoGrupo(db::Connection& cn) {
    return db::scalar(cn, "SELECT FIRST 1 QVL_TIPOBALANC FROM CADCLI").toString().trimmed() == QLatin1String("G");
}

}  // namespace zovran::conciliacao::detail
