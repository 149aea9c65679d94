/*
 * Answers what can be picked before a monthly run and stores the picks in the run's state: the
 * package type and the reporting entity. The free functions query TABEMPRESA over the connection
 * they are given, and the MonthlyRun methods keep only the code from the pair they get back.
 * escolheTipo preselects the client's own entity, so escolheEntidade has to come after it to
 * choose another.
 */
#include "core/monthly/Prerequisitos.h"
#include "core/monthly/Mensal.h"

#include "platform/db/Statement.h"

namespace zovran::monthly {

QString cnpjCliente(const db::Row& cadcli) { return cadcli["CGC"].toTrimmed(); }

std::vector<EntidadeNome> entidadesRelatorio(db::Connection& cn) {
    std::vector<EntidadeNome> r;
    for (const auto& row :
         db::query(cn, QStringLiteral("SELECT TABEMPRESA.EMPRESA, TABEMPRESA.NOME FROM TABEMPRESA WHERE ") +
                           QLatin1String(kCondicaoEntidadesRelatorio) + QStringLiteral(" ORDER BY EMPRESA")))
        r.emplace_back(row["EMPRESA"].toString(), row["NOME"].toTrimmed());
    return r;
}

std::optional<EntidadeNome> entidadeRelatorio(db::Connection& cn, const QString& codigo) {
    const QString c = codigo.trimmed();
    bool ok = false;
    const int empresa = c.toInt(&ok);
    // toInt refuses text such as "12a", so only a whole number is bound; the row must also meet
    // the condition the list uses.
    if (c.isEmpty() || !ok) return std::nullopt;
    const auto rows = db::query(cn,
                                QStringLiteral("SELECT TABEMPRESA.EMPRESA, TABEMPRESA.NOME FROM TABEMPRESA WHERE "
                                               "TABEMPRESA.EMPRESA = ? AND ") +
                                    QLatin1String(kCondicaoEntidadesRelatorio),
                                {empresa});
    if (rows.empty()) return std::nullopt;
    return EntidadeNome{rows.front()["EMPRESA"].toString(), rows.front()["NOME"].toTrimmed()};
}

std::optional<EntidadeNome> entidadeCliente(db::Connection& cn) {
    const auto rows = db::query(cn,
                                "SELECT TABEMPRESA.EMPRESA, TABEMPRESA.NOME FROM TABEMPRESA INNER JOIN CADCLI ON "
                                "CADCLI.EMPRESA = TABEMPRESA.EMPRESA");
    if (rows.empty()) return std::nullopt;
    return EntidadeNome{rows.front()["EMPRESA"].toString(), rows.front()["NOME"].toTrimmed()};
}

std::vector<std::pair<QString, QString>> MonthlyRun::entidadesRelatorio() { return monthly::entidadesRelatorio(cn_); }

bool MonthlyRun::escolheTipo(int tipo) {
    tipoPacote = tipo;
    // The earlier choice is wiped before the type is checked, so a refused type leaves no entity
    // and no ticked package. Ticks must therefore be set after this call.
    estado_.TIPO_CONJUNTO = false;
    estado_.CALCULA_DIARIO = false;
    estado_.PULA_TAGS_EXECUCAO = false;
    estado_.gravatabela = true;
    marcados = {};
    estado_.ENTIDADE_SELECIONADA.clear();
    if (tipo != 0 && tipo != 1) return false;
    estado_.CALCULA_DIARIO = true;
    estado_.TIPO_CONJUNTO = tipo == 1;
    const auto proprio = entidadeCliente(cn_);
    if (!proprio) return false;
    estado_.ENTIDADE_SELECIONADA = proprio->first;
    return true;
}

bool MonthlyRun::escolheEntidade(const QString& codigo) {
    const auto e = entidadeRelatorio(cn_, codigo);
    // An unknown code clears the previous selection, and preparacao then refuses to run.
    estado_.ENTIDADE_SELECIONADA = e ? e->first : QString();
    return e.has_value();
}

}  // namespace zovran::monthly
