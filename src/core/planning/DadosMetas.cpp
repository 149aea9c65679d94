// The goals (indicators) of the programs, as in force on a limit date.
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"

#include "platform/db/Statement.h"
#include "platform/text/Format.h"

namespace zovran::planning {

const std::vector<LinhaMeta>& MetasProgramas::doPrograma(int codprog) const {
    static const std::vector<LinhaMeta> nenhuma;
    const auto it = porPrograma_.constFind(codprog);
    return it == porPrograma_.cend() ? nenhuma : *it;
}

MetasProgramas CARREGA_METAS(db::Transaction& tx, const QString& modulo, const QString& tipo, const QString& codlei,
                             const QString& mes, const QString& ano, bool porPeriodo) {
    Q_UNUSED(modulo);
    MetasProgramas metas;
    if (tipo == QLatin1String("I")) {
        metas.limite_ = PRIMEIRO_DIA_EXERCICIO(tx);
    } else if (tipo == QLatin1String("A")) {
        metas.limite_ = porPeriodo ? PERIODO_QUADRIMESTRE(mes, ano).fim
                                   : db::scalar(tx, QStringLiteral("SELECT DTINIALT FROM PPA_CADASTRO WHERE CODLEI = ?"),
                                                {text::strToInt(codlei)})
                                         .toDate();
    } else {
        return metas;
    }

    // Every goal of every program in one statement: enacted, or included by a law dated up to the
    // limit, not excluded as of it, beside the sums of its alterations under laws dated up to the
    // limit (one row per goal: CODMETA is the key).
    const QString q = QStringLiteral(
        "SELECT M.CODPROG, M.CODMETA, M.CODTCE, M.DESCRICAO, M.UNIDADE, "
        "M.INDICER, M.INDICEF, M.ANO1, M.ANO2, M.ANO3, M.ANO4, "
        "X.INDICER AS XINDICER, X.INDICEF AS XINDICEF, X.ANO1 AS XANO1, X.ANO2 AS XANO2, X.ANO3 AS XANO3, "
        "X.ANO4 AS XANO4 "
        "FROM PPA_METAS M JOIN PPA_PROGRAMA P ON P.CODPROG = M.CODPROG "
        "LEFT JOIN PPA_CADASTRO L ON L.CODLEI = M.CODLEI "
        "LEFT JOIN (SELECT A.CODMETA, SUM(A.INDICER) AS INDICER, SUM(A.INDICEF) AS INDICEF, SUM(A.ANO1) AS ANO1, "
        "SUM(A.ANO2) AS ANO2, SUM(A.ANO3) AS ANO3, SUM(A.ANO4) AS ANO4 "
        "FROM PPA_METAALT A JOIN PPA_CADASTRO AL ON AL.CODLEI = A.CODLEI WHERE AL.DTINIALT <= ? "
        "GROUP BY A.CODMETA) X ON X.CODMETA = M.CODMETA "
        "WHERE (M.TIPO_LANC = 'NV' OR (M.TIPO_LANC = 'IN' AND L.DTINIALT <= ?)) AND NOT ") +
        sql::excluido(QStringLiteral("PPA_METAALT"), QStringLiteral("CODMETA"), QStringLiteral("M.CODMETA")) +
        QStringLiteral(" ORDER BY M.CODPROG, M.CODMETA");
    const db::Value d = sql::data(metas.limite_);
    db::forEachRow(tx, q, {d, d, d}, [&](const db::Row& r) {
        const auto soma = [&r](const char* coluna) {
            return r[coluna].toDecimal() + r[QStringLiteral("X") + QLatin1String(coluna)].toDecimal();
        };
        LinhaMeta m;
        m.CODMETA = r["CODMETA"].toInt();
        m.codtce = sql::inteiro(r["CODTCE"]);
        m.INDICADOR = r["DESCRICAO"].toString().left(255);
        m.UNIDADEMEDIDA = r["UNIDADE"].toString().left(100);
        m.INDICER = soma("INDICER");
        m.INDICEF = soma("INDICEF");
        m.ANO1 = soma("ANO1");
        m.ANO2 = soma("ANO2");
        m.ANO3 = soma("ANO3");
        m.ANO4 = soma("ANO4");
        metas.porPrograma_[r["CODPROG"].toInt()].push_back(std::move(m));
    });
    return metas;
}

}  // namespace zovran::planning
