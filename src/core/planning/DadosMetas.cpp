// The goals (indicators) of the programs, as in force on a limit date.
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"

#include "platform/db/Statement.h"
#include "platform/text/Format.h"

namespace zovran::planning {

namespace sql {

void metasEmVigor(db::Transaction& tx, const QDate& limite,
                  const std::function<void(int codprog, const QString& programa, LinhaMeta&& meta)>& fn) {
    // Two statements for every goal of every program: the sums of the alterations under laws dated
    // up to the limit, per goal, and the goals enacted, or included by a law dated up to the limit,
    // not excluded as of it (one row per goal: CODMETA is the key).
    const db::Value d = data(limite);
    struct Soma {
        Decimal INDICER, INDICEF, ANO1, ANO2, ANO3, ANO4;
    };
    QHash<int, Soma> alteracoes;
    db::forEachRow(tx,
                   QStringLiteral("SELECT A.CODMETA, SUM(A.INDICER) AS INDICER, SUM(A.INDICEF) AS INDICEF, "
                                  "SUM(A.ANO1) AS ANO1, SUM(A.ANO2) AS ANO2, SUM(A.ANO3) AS ANO3, SUM(A.ANO4) AS ANO4 "
                                  "FROM PPA_METAALT A JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI "
                                  "WHERE L.DTINIALT <= ? AND A.CODMETA IS NOT NULL GROUP BY A.CODMETA"),
                   {d}, [&](const db::Row& r) {
                       alteracoes.insert(r["CODMETA"].toInt(),
                                         {r["INDICER"].toDecimal(), r["INDICEF"].toDecimal(), r["ANO1"].toDecimal(),
                                          r["ANO2"].toDecimal(), r["ANO3"].toDecimal(), r["ANO4"].toDecimal()});
                   });
    const QString q = QStringLiteral(
        "SELECT M.CODPROG, P.PROGRAMA, M.CODMETA, M.CODTCE, M.DESCRICAO, M.UNIDADE, "
        "M.INDICER, M.INDICEF, M.ANO1, M.ANO2, M.ANO3, M.ANO4 "
        "FROM PPA_METAS M JOIN PPA_PROGRAMA P ON P.CODPROG = M.CODPROG "
        "LEFT JOIN PPA_CADASTRO L ON L.CODLEI = M.CODLEI "
        "WHERE (M.TIPO_LANC = 'NV' OR (M.TIPO_LANC = 'IN' AND L.DTINIALT <= ?)) AND NOT ") +
        excluido(QStringLiteral("PPA_METAALT"), QStringLiteral("CODMETA"), QStringLiteral("M.CODMETA")) +
        QStringLiteral(" ORDER BY M.CODPROG, M.CODMETA");
    db::forEachRow(tx, q, {d, d}, [&](const db::Row& r) {
        LinhaMeta m;
        m.CODMETA = r["CODMETA"].toInt();
        const Soma x = alteracoes.value(m.CODMETA);
        m.codtce = inteiro(r["CODTCE"]);
        m.INDICADOR = r["DESCRICAO"].toString().left(255);
        m.UNIDADEMEDIDA = r["UNIDADE"].toString().left(100);
        m.INDICER = r["INDICER"].toDecimal() + x.INDICER;
        m.INDICEF = r["INDICEF"].toDecimal() + x.INDICEF;
        m.ANO1 = r["ANO1"].toDecimal() + x.ANO1;
        m.ANO2 = r["ANO2"].toDecimal() + x.ANO2;
        m.ANO3 = r["ANO3"].toDecimal() + x.ANO3;
        m.ANO4 = r["ANO4"].toDecimal() + x.ANO4;
        fn(r["CODPROG"].toInt(), r["PROGRAMA"].toString(), std::move(m));
    });
}

}  // namespace sql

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

    sql::metasEmVigor(tx, metas.limite_, [&metas](int codprog, const QString&, LinhaMeta&& m) {
        metas.porPrograma_[codprog].push_back(std::move(m));
    });
    return metas;
}

}  // namespace zovran::planning
