// The goals (indicators) of the programs, as in force on a limit date.
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"

#include "platform/db/Statement.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <tuple>

namespace zovran::planning {

namespace sql {

// Loads the alteration sums, the programs and the dated laws into hashes, then tests each goal row
// against them in memory and hands the survivors, sorted, to a callback. CARREGA_METAS picks the
// limit date from the document kind and gathers the callback's goals per program in a
// MetasProgramas, which doPrograma then answers from. Because sorting comes before the callback,
// each program's list is in CODMETA order. A null limit matches no alteration and no included
// goal, so just the enacted goals remain, with their own values.
void metasEmVigor(db::Transaction& tx, const QDate& limite,
                  const std::function<void(int codprog, const QString& programa, LinhaMeta&& meta)>& fn) {
    // A few statements for every goal of every program: the sums of the alterations under laws
    // dated up to the limit, per goal, with whether one of them excludes it; the plan's programs
    // and laws; and the goals, one plain statement, kept when enacted, or included by a law dated
    // up to the limit, and not excluded (one row per goal: CODMETA is the key).
    const db::Value d = data(limite);
    // A default Soma is what a goal without alterations gets: it adds nothing and excludes
    // nothing.
    struct Soma {
        Decimal INDICER, INDICEF, ANO1, ANO2, ANO3, ANO4;
        bool excluida = false;
    };
    QHash<int, Soma> alteracoes;
    db::forEachRow(tx,
                   QStringLiteral("SELECT A.CODMETA, SUM(A.INDICER) AS INDICER, SUM(A.INDICEF) AS INDICEF, "
                                  "SUM(A.ANO1) AS ANO1, SUM(A.ANO2) AS ANO2, SUM(A.ANO3) AS ANO3, SUM(A.ANO4) AS ANO4, "
                                  "MAX(IIF(A.SITUACAO = 'EX', 1, 0)) AS EXCLUIDA "
                                  "FROM PPA_METAALT A JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI "
                                  "WHERE L.DTINIALT <= ? AND A.CODMETA IS NOT NULL GROUP BY A.CODMETA"),
                   {d}, [&](const db::Row& r) {
                       // The braces fill Soma by position, so this order must follow the order of
                       // its fields.
                       alteracoes.insert(r["CODMETA"].toInt(),
                                         {r["INDICER"].toDecimal(), r["INDICEF"].toDecimal(), r["ANO1"].toDecimal(),
                                          r["ANO2"].toDecimal(), r["ANO3"].toDecimal(), r["ANO4"].toDecimal(),
                                          r["EXCLUIDA"].toInt() == 1});
                   });
    QHash<int, QString> programas;
    db::forEachRow(tx, QStringLiteral("SELECT CODPROG, PROGRAMA FROM PPA_PROGRAMA"), {},
                   [&](const db::Row& r) { programas.insert(r[0].toInt(), r[1].toString()); });
    // Laws without a date stay out, so an included goal under such a law finds no entry below and
    // is dropped.
    QHash<int, QDate> leis;
    db::forEachRow(tx, QStringLiteral("SELECT CODLEI, DTINIALT FROM PPA_CADASTRO WHERE DTINIALT IS NOT NULL"), {},
                   [&](const db::Row& r) { leis.insert(r[0].toInt(), r[1].toDate()); });

    // programa points into the programas hash, which must therefore not change between the reading
    // of the goals and the last callback.
    struct Meta {
        int codprog;
        const QString* programa;
        LinhaMeta m;
    };
    std::vector<Meta> metas;
    // Columns by position: this loop reads every goal of the plan.
    db::forEachRow(tx,
                   QStringLiteral("SELECT CODMETA, CODPROG, CODTCE, DESCRICAO, UNIDADE, INDICER, INDICEF, ANO1, ANO2, "
                                  "ANO3, ANO4, TIPO_LANC, CODLEI FROM PPA_METAS WHERE CODPROG IS NOT NULL"),
                   {}, [&](const db::Row& r) {
                       // This stands in for an inner join: a goal whose program is not in
                       // PPA_PROGRAMA is dropped.
                       const auto prog = programas.constFind(r[1].toInt());
                       if (prog == programas.cend()) return;
                       const QString tipo = r[11].toString();
                       // Enacted goals (NV) pass with no date test. Among the rest, IN alone can
                       // pass, and it needs a law and a valid limit.
                       if (tipo != QLatin1String("NV")) {
                           if (tipo != QLatin1String("IN") || r[12].isNull() || !limite.isValid()) return;
                           const auto lei = leis.constFind(r[12].toInt());
                           // A law dated on the limit itself counts: with a limit of 2022-01-01,
                           // one of that day passes and one of 2022-01-02 does not.
                           if (lei == leis.cend() || *lei > limite) return;
                       }
                       LinhaMeta m;
                       m.CODMETA = r[0].toInt();
                       // value() returns a default Soma when the goal has no alterations.
                       // Alterations are differences, not new values: an ANO1 of 100 with an
                       // alteration of -20 gives 80.
                       const Soma x = alteracoes.value(m.CODMETA);
                       if (x.excluida) return;
                       m.codtce = inteiro(r[2]);
                       m.INDICADOR = r[3].toString().left(255);
                       m.UNIDADEMEDIDA = r[4].toString().left(100);
                       m.INDICER = r[5].toDecimal() + x.INDICER;
                       m.INDICEF = r[6].toDecimal() + x.INDICEF;
                       m.ANO1 = r[7].toDecimal() + x.ANO1;
                       m.ANO2 = r[8].toDecimal() + x.ANO2;
                       m.ANO3 = r[9].toDecimal() + x.ANO3;
                       m.ANO4 = r[10].toDecimal() + x.ANO4;
                       metas.push_back({r[1].toInt(), &*prog, std::move(m)});
                   });
    // CODMETA is unique, so no two goals tie and an unstable sort still gives one fixed order.
    std::sort(metas.begin(), metas.end(), [](const Meta& l, const Meta& r) {
        return std::tie(l.codprog, l.m.CODMETA) < std::tie(r.codprog, r.m.CODMETA);
    });
    for (Meta& m : metas) fn(m.codprog, *m.programa, std::move(m.m));
}

}  // namespace sql

// An unknown program gets a shared empty list, so callers can loop over the result without a test.
// The reference to a found list is valid while this object lives unchanged.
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
        // By period the limit is the quadrimestre's last day; otherwise it is the start date of
        // the law given in codlei, and mes and ano go unused.
        metas.limite_ = porPeriodo
                            ? PERIODO_QUADRIMESTRE(mes, ano).fim
                            : db::scalar(tx, QStringLiteral("SELECT DTINIALT FROM PPA_CADASTRO WHERE CODLEI = ?"),
                                         {text::strToInt(codlei)})
                                  .toDate();
    } else {
        // For other kinds the result is empty and its limit date stays null.
        return metas;
    }

    sql::metasEmVigor(tx, metas.limite_, [&metas](int codprog, const QString&, LinhaMeta&& m) {
        metas.porPrograma_[codprog].push_back(std::move(m));
    });
    return metas;
}

}  // namespace zovran::planning
