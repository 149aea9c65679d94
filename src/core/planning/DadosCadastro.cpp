// The planning register's actions and its indicator section.
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"

#include "platform/db/Statement.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace zovran::planning {

namespace {

// The text stops at WHERE, so each user must append its own condition. The inner joins drop an
// action whose code or program is not registered, while the left join keeps one without a law; its
// L columns are then null and fail a date test.
const QString kAcoes = QStringLiteral(
    "SELECT DISTINCT A.PROJATIV, T.TIPO, T.NOME, T.INDICADOR, T.UNIDADE "
    "FROM PPA_ACOES A JOIN TABPROJATIV T ON T.PROJATIV = A.PROJATIV "
    "JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
    "LEFT JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI WHERE ");

// Holds one date placeholder, so each use of it in a query needs one more value at that place in
// the parameters.
const QString kAcaoExcluida =
    sql::excluido(QStringLiteral("PPA_ACAOALT"), QStringLiteral("CODACAO"), QStringLiteral("A.CODACAO"));

}  // namespace

// Picks a query by tipo, then keeps one row per code in the order the query gives them. Tipo "R"
// takes codes marked for re-sending, "I" those in force on the first day of the exercise, and "A"
// those new in the period of mes/ano. An unknown tipo returns an empty list without running a
// query or calling verifica.
std::vector<LinhaAcao> CARREGA_ACOES_CADASTRO(db::Transaction& tx, const QString& modulo, const QString& tipo,
                                              const QString& mes, const QString& ano,
                                              const PontoCancelamento& verifica) {
    // Tipo "A" does not apply this filter; its query spans the actions of every document.
    const QString filtro = modulo == QLatin1String("CADASTRO")
                               ? QString()
                               : QStringLiteral(" AND ") + sql::colunaDocumento(QStringLiteral("A"), modulo);
    QString q;
    db::Params ps;
    bool comCancelamento = true;
    if (tipo == QLatin1String("R")) {
        q = kAcoes + QStringLiteral("A.TIPO_LANC IN ('IN', 'NV') AND T.REENVIO = 'S'") + filtro +
            QStringLiteral(" ORDER BY A.PROJATIV");
    } else if (tipo == QLatin1String("I")) {
        const db::Value dia = sql::data(PRIMEIRO_DIA_EXERCICIO(tx));
        // The two halves differ in the law: an 'NV' action needs none, while an 'IN' action needs
        // one dated up to the day, so a missing law fails the comparison. UNION removes rows equal
        // in both halves, and its result is ordered by column position.
        q = kAcoes + QStringLiteral("A.TIPO_LANC = 'NV'") + filtro + QStringLiteral(" AND NOT ") + kAcaoExcluida +
            QStringLiteral(" UNION ") + kAcoes + QStringLiteral("A.TIPO_LANC = 'IN'") + filtro +
            QStringLiteral(" AND L.DTINIALT <= ? AND NOT ") + kAcaoExcluida + QStringLiteral(" ORDER BY 1");
        // In placeholder order: exclusion in the first half, the law's date limit, exclusion in
        // the second half.
        ps = {dia, dia, dia};
    } else if (tipo == QLatin1String("A")) {
        // The codes that first appeared in the period: included by a law dated within it, with no
        // enacted action at all and no action included before the period's first day (one grouped
        // pass over the actions).
        const Periodo periodo = PERIODO_QUADRIMESTRE(mes, ano);
        // The program is left joined so that an action without one still counts in the second sum,
        // though never in the first. For a period from 1 May to 31 August, a code with an 'IN' law
        // of 10 June gives sums 1 and 0 and is kept; a further 'IN' law of 10 March makes the
        // second sum 1 and drops it.
        q = QStringLiteral(
            "SELECT A.PROJATIV, T.TIPO, T.NOME, T.INDICADOR, T.UNIDADE "
            "FROM PPA_ACOES A JOIN TABPROJATIV T ON T.PROJATIV = A.PROJATIV "
            "LEFT JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
            "LEFT JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI "
            "GROUP BY A.PROJATIV, T.TIPO, T.NOME, T.INDICADOR, T.UNIDADE "
            "HAVING SUM(IIF(P.CODPROG IS NOT NULL AND A.TIPO_LANC = 'IN' AND L.DTINIALT BETWEEN ? AND ?, 1, 0)) > 0 "
            "AND SUM(IIF(A.TIPO_LANC = 'NV' OR (A.TIPO_LANC = 'IN' AND L.DTINIALT < ?), 1, 0)) = 0 "
            "ORDER BY A.PROJATIV");
        ps = {sql::data(periodo.inicio), sql::data(periodo.fim), sql::data(periodo.inicio)};
        comCancelamento = false;
    } else {
        return {};
    }

    // An empty verifica is accepted, and tipo "A" makes no calls to it.
    const auto ponto = [&] {
        if (comCancelamento && verifica) verifica();
    };
    // Called once before the query starts, so a caller can stop before the database does the work,
    // and then again on each row.
    ponto();
    std::vector<LinhaAcao> acoes;
    QSet<QString> vistos;
    db::forEachRow(tx, q, ps, [&](const db::Row& r) {
        ponto();
        LinhaAcao a;
        // Cut before the duplicate test, so codes that differ only after the fourth character
        // count as one.
        a.PROJATIV = r["PROJATIV"].toString().left(4);
        // The first row of a code wins.
        if (vistos.contains(a.PROJATIV)) return;
        vistos.insert(a.PROJATIV);
        a.NOME = r["NOME"].toString().left(100);
        a.TIPOACAO = r["TIPO"].toString().left(20);
        a.INDICADOR = r["INDICADOR"].toString().left(100);
        a.UNIDADEMEDIDA = r["UNIDADE"].toString().left(100);
        acoes.push_back(std::move(a));
    });
    return acoes;
}

// Reorders the caller's programas by number as a side effect, even when tipo is unknown and the
// result is empty. The goals are grouped by program, and a program without goals gets no entry.
std::vector<IndicadoresPrograma> CARREGA_INDICADORES_CADASTRO(db::Transaction& tx, const QString& tipo,
                                                              const QDate& inicio, const QDate& fim,
                                                              std::vector<LinhaPrograma>& programas) {
    std::stable_sort(programas.begin(), programas.end(),
                     [](const LinhaPrograma& a, const LinhaPrograma& b) { return a.PROGRAMA < b.PROGRAMA; });

    // Unlike the actions' query, the law is inner joined here: a goal without a registered law is
    // left out for every tipo.
    const QString base = QStringLiteral(
        "SELECT M.CODMETA, M.CODTCE, P.PROGRAMA AS NUMEROPROGRAMA, M.DESCRICAO AS NOMEINDICADOR, "
        "M.UNIDADE AS UNIDADEMEDIDA FROM PPA_METAS M JOIN PPA_PROGRAMA P ON P.CODPROG = M.CODPROG "
        "JOIN PPA_CADASTRO L ON L.CODLEI = M.CODLEI WHERE ");
    const QString naoExcluida =
        QStringLiteral(" AND NOT ") +
        sql::excluido(QStringLiteral("PPA_METAALT"), QStringLiteral("CODMETA"), QStringLiteral("M.CODMETA"));
    QString q;
    db::Params ps;
    if (tipo == QLatin1String("I")) {
        const db::Value dia = sql::data(PRIMEIRO_DIA_EXERCICIO(tx));
        q = base + QStringLiteral("(M.TIPO_LANC = 'NV' OR (M.TIPO_LANC = 'IN' AND L.DTINIALT <= ?))") + naoExcluida;
        ps = {dia, dia};
    } else if (tipo == QLatin1String("A")) {
        q = base + QStringLiteral("M.TIPO_LANC = 'IN' AND L.DTINIALT BETWEEN ? AND ?") + naoExcluida;
        // The laws are limited by the caller's period, but exclusion is judged as of the first day
        // of the exercise.
        ps = {sql::data(inicio), sql::data(fim), sql::data(PRIMEIRO_DIA_EXERCICIO(tx))};
    } else if (tipo == QLatin1String("R")) {
        q = base + QStringLiteral("M.REENVIO = 'S'");
    } else {
        return {};
    }
    q += QStringLiteral(" ORDER BY M.CODMETA");

    QSet<QString> reenviados;
    // The look-up uses numbers cut to four characters, so PROGRAMA must hold the same form to
    // match.
    if (tipo == QLatin1String("R"))
        for (const LinhaPrograma& p : programas) reenviados.insert(p.PROGRAMA);

    // The ordered map returns the programs by number, the same order programas was sorted into;
    // within a program the goals stay in CODMETA order.
    std::map<QString, std::vector<LinhaIndicador>> porPrograma;
    db::forEachRow(tx, q, ps, [&](const db::Row& r) {
        LinhaIndicador ind;
        ind.NumeroPrograma = r["NUMEROPROGRAMA"].toString().left(4);
        // A re-sent program carries its goals itself.
        if (reenviados.contains(ind.NumeroPrograma)) return;
        ind.CodigoIndicador = r["CODTCE"].toString().left(20);
        ind.NomeIndicador = r["NOMEINDICADOR"].toString().left(100);
        ind.UnidadeMedida = r["UNIDADEMEDIDA"].toString().left(15);
        porPrograma[ind.NumeroPrograma].push_back(std::move(ind));
    });
    std::vector<IndicadoresPrograma> pais;
    pais.reserve(porPrograma.size());
    for (auto& [numero, indicadores] : porPrograma) pais.push_back({numero, std::move(indicadores)});
    return pais;
}

}  // namespace zovran::planning
