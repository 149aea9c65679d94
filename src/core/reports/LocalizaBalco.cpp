/*
 * Turns the fields of an account search into one search mode and lists the matching accounts of
 * the chart with their journal balances. buscaDosCampos chooses the mode, and listaContas builds
 * the query for it with bound parameters. The balances come from saldosContas as a map that the
 * caller passes in, so one calculation can serve several searches. somenteUsuario then narrows a
 * list already read, without going back to the database.
 */
#include "core/reports/LocalizaBalco.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"

namespace zovran::reports {

namespace {

const QString kColunas = QStringLiteral("SELECT BALCO,TIPO,TITCO,D_C,GRUPO,ESPECIFIC,USUARIO,FUNCAO FROM CONPLA_TCE");

}  // namespace

BuscaConta buscaDosCampos(const QString& codigo, const QString& titulo, const QString& sistema,
                          const QString& especific) {
    BuscaConta b;
    // The first filled field decides and the later ones are ignored: with a code and a title both
    // typed, only the code is searched. With nothing filled, the mode stays at the default of
    // BuscaConta.
    if (!codigo.trimmed().isEmpty()) {
        b.modo = BuscaConta::Modo::Codigo;
        b.codigo = codigo.trimmed();
    } else if (!titulo.trimmed().isEmpty() || !especific.isEmpty()) {
        b.modo = BuscaConta::Modo::Titulo;
        b.titulo = titulo;
        b.sistema = sistema;
        b.especific = especific;
    } else if (!sistema.trimmed().isEmpty()) {
        b.modo = BuscaConta::Modo::Sistema;
        b.sistema = sistema.trimmed();
    }
    return b;
}

QHash<QString, Decimal> saldosContas(db::Connection& cn, const QString& entidade) {
    QString sql =
        QStringLiteral("SELECT BALCO, COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDI), 0) AS SALDO FROM CONDIA_TCE");
    db::Params p;
    if (!entidade.trimmed().isEmpty()) {
        // An empty entity means the balances of all entities together. Text that is not an integer
        // raises an error instead of quietly widening the sum to everyone.
        bool ok = false;
        const int ug = entidade.trimmed().toInt(&ok);
        if (!ok) throw db::ConvertError::notInteger(entidade);
        sql += QStringLiteral(" WHERE UG = ?");
        p.emplace_back(ug);
    }
    sql += QStringLiteral(" GROUP BY BALCO");
    QHash<QString, Decimal> out;
    // Debits count as positive: 150 debited and 200 credited give -50.00. The key is trimmed
    // because listaContas looks it up with the trimmed code.
    for (const auto& r : db::query(cn, sql, p)) out.insert(r[0].toTrimmed(), r[1].toDecimal().rescaled(2));
    return out;
}

std::vector<ContaPlano> listaContas(db::Connection& cn, const BuscaConta& busca,
                                    const QHash<QString, Decimal>& saldos) {
    QString sql = kColunas;
    db::Params p;
    switch (busca.modo) {
        case BuscaConta::Modo::Todas:
            break;
        case BuscaConta::Modo::Codigo:
            sql += QStringLiteral(" WHERE BALCO STARTING WITH ?");
            p.push_back(busca.codigo);
            break;
        case BuscaConta::Modo::Titulo: {
            const comum::SqlFragment like = comum::FILTRO_LIKE(QStringLiteral("TITCO"), busca.titulo);
            sql += QStringLiteral(" WHERE") + like.sql;
            // The assignment replaces the whole parameter list, so it must come before the
            // push_back calls below. The markers are positional, and the values have to follow the
            // order of the conditions in the text.
            p = like.params;
            if (!busca.sistema.isEmpty()) {
                sql += QStringLiteral(" AND (GRUPO = '' OR GRUPO = ?)");
                p.push_back(busca.sistema);
            }
            if (!busca.especific.isEmpty()) {
                sql += QStringLiteral(" AND ESPECIFIC = ?");
                p.push_back(busca.especific);
            }
            break;
        }
        case BuscaConta::Modo::Sistema:
            sql += QStringLiteral(" WHERE (GRUPO IS NULL OR GRUPO = '' OR GRUPO = ?)");
            p.push_back(busca.sistema);
            break;
    }
    sql += QStringLiteral(" ORDER BY BALCO");

    std::vector<ContaPlano> out;
    for (const auto& r : db::query(cn, sql, p)) {
        ContaPlano c;
        c.balco = r["BALCO"].toTrimmed();
        c.tipo = r["TIPO"].toTrimmed();
        c.titco = r["TITCO"].toTrimmed();
        c.d_c = r["D_C"].toTrimmed();
        c.grupo = r["GRUPO"].toTrimmed();
        c.especific = r["ESPECIFIC"].toTrimmed();
        // This comes from the NULL test and not from the text, so a blank but non-NULL USUARIO
        // still passes somenteUsuario.
        c.temUsuario = !r["USUARIO"].isNull();
        c.usuario = r["USUARIO"].toTrimmed();
        c.funcao = r["FUNCAO"].toString();
        // An account without journal entries is missing from the map and shows 0.00.
        c.saldo = saldos.value(c.balco, Decimal(0, 2));
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<ContaPlano> somenteUsuario(const std::vector<ContaPlano>& contas) {
    std::vector<ContaPlano> out;
    for (const ContaPlano& c : contas)
        if (c.temUsuario) out.push_back(c);
    return out;
}

QStringList sistemasPlano(db::Connection& cn) {
    QStringList out;
    for (const auto& r :
         db::query(cn, QStringLiteral("SELECT DISTINCT GRUPO FROM CONPLA_TCE WHERE GRUPO IS NOT NULL ORDER BY GRUPO")))
        out << r[0].toTrimmed();
    return out;
}

QStringList especificosPlano(db::Connection& cn) {
    QStringList out;
    for (const auto& r : db::query(cn, QStringLiteral("SELECT DISTINCT P.ESPECIFIC FROM PLANO_TCE P "
                                                      "JOIN GRUPO G ON G.CONTA = P.CONTA ORDER BY P.ESPECIFIC")))
        out << r[0].toTrimmed();
    return out;
}

}  // namespace zovran::reports
