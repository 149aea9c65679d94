// The programs of the register, the PPA and the LDO.
#include "core/planning/Dados.h"
#include "core/planning/DadosAcao.h"
#include "core/planning/DadosSql.h"

#include "platform/db/Statement.h"

#include <stdexcept>

namespace zovran::planning {

namespace {

// The columns of every program query; the PPA's programs take their court codes from the PPA's
// action data.
const QString kColunasPrograma =
    QStringLiteral("P.CODPROG, P.PROGRAMA, T.NOME AS NOMEPROGRAMA, T.OBJETIVO, P.JUSTIF, T.TIPO AS TIPOPROG");
// With UG, UO and UE: the court codes of the entity, organ and unit of the program's action with
// the lowest CODACAO that has each of them registered.
const QString kColunas =
    kColunasPrograma +
    QStringLiteral(
        ", (SELECT FIRST 1 E.CODZOVRAN FROM PPA_ACOES A JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA "
        "WHERE A.CODPROG = P.CODPROG ORDER BY A.CODACAO) AS UG, "
        "(SELECT FIRST 1 O.CODZOVRAN FROM PPA_ACOES A JOIN TABORGAO O ON O.PODER = A.PODER AND O.ORGAO = A.ORGAO "
        "WHERE A.CODPROG = P.CODPROG ORDER BY A.CODACAO) AS UO, "
        "(SELECT FIRST 1 U.CODZOVRAN FROM PPA_ACOES A JOIN TABUNIDADE U ON U.PODER = A.PODER AND U.ORGAO = A.ORGAO "
        "AND U.UNIDADE = A.UNIDADE WHERE A.CODPROG = P.CODPROG ORDER BY A.CODACAO) AS UE");

// The inner join drops programs missing from TABPROGRAMA, while the left join keeps those without
// a law, as enacted ones may be. The text ends in WHERE, so a condition must follow.
const QString kOrigem = QStringLiteral(
    " FROM PPA_PROGRAMA P JOIN TABPROGRAMA T ON T.PROGRAMA = P.PROGRAMA "
    "LEFT JOIN PPA_CADASTRO L ON L.CODLEI = P.CODLEI WHERE ");

// One selection of programs, tagged with its place in a union.
QString parte(int n, const QString& condicao, const QString& colunas = kColunas) {
    // arg() runs on the prefix alone, before the other pieces are joined, so a percent sign in a
    // condition would not be taken for a placeholder.
    return QStringLiteral("SELECT %1 AS PARTE, ").arg(n) + colunas + kOrigem + condicao;
}

// The union is wrapped in a derived table, so ordem must use the bare output names (PROGRAMA, not
// P.PROGRAMA). Parameters are bound in text order: those of a, then those of b.
QString uniao(const QString& a, const QString& b, const QString& ordem) {
    return QStringLiteral("SELECT * FROM (") + a + QStringLiteral(" UNION ALL ") + b + QStringLiteral(") ORDER BY ") +
           ordem;
}

// An empty condition adds nothing, which lets the register, having no document column, share the
// query text of the PPA and the LDO.
QString soAnd(const QString& condicao) { return condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao; }

// Carries one date parameter, so each use of it in a query needs one more entry in the parameter
// list, at the matching place.
const QString kExcluido =
    sql::excluido(QStringLiteral("PPA_PROGALT"), QStringLiteral("CODPROG"), QStringLiteral("P.CODPROG"));

// TIPOPROGRAMA is copied just on request and otherwise keeps its default, even though the query
// selects the column.
LinhaPrograma linha(const db::Row& r, bool comTipo) {
    LinhaPrograma p;
    p.CODPROG = r["CODPROG"].toInt();
    p.PROGRAMA = r["PROGRAMA"].toString().left(4);
    p.NOMEPROGRAMA = r["NOMEPROGRAMA"].toString().left(100);
    p.OBJETIVO = r["OBJETIVO"].toString().left(255);
    p.JUSTIFICATIVA = r["JUSTIF"].toString().left(255);
    if (comTipo) p.TIPOPROGRAMA = r["TIPOPROG"].toString().left(1);
    return p;
}

// The programs of a document; for the PPA (acoes given) with their totals.
std::vector<LinhaPrograma> carregaProgramas(db::Transaction& tx, const QString& modulo, const QString& tipo,
                                            const QString& mes, const QString& ano, const DadosAcao* acoes,
                                            Sumario& sumario) {
    const bool cadastro = modulo == QLatin1String("CADASTRO");
    // The register must skip this call, since colunaDocumento throws for a module other than PPA
    // and LDO.
    const QString filtro = cadastro ? QString() : sql::colunaDocumento(QStringLiteral("P"), modulo);
    const Periodo periodo = PERIODO_QUADRIMESTRE(mes, ano);
    // With acoes given, the rows have no UG, UO and UE columns, because the court codes come from
    // the action data. The row loop below must make the same choice, or it would ask for columns
    // the query did not select.
    const auto parteDe = [acoes](int n, const QString& condicao) {
        return parte(n, condicao, acoes ? kColunasPrograma : kColunas);
    };

    QString q;
    db::Params ps;
    if (tipo == QLatin1String("R") && cadastro) {
        q = parteDe(1, QStringLiteral("T.REENVIO = 'S'")) + QStringLiteral(" ORDER BY P.PROGRAMA, P.CODPROG");
    } else if (tipo == QLatin1String("A") && cadastro) {
        // Takes the programs included by a law dated within the quadrimestre, both end days
        // counted. Enacted programs are not listed here.
        q = parteDe(1, QStringLiteral("P.TIPO_LANC = 'IN' AND L.DTINIALT BETWEEN ? AND ?")) +
            QStringLiteral(" ORDER BY P.PROGRAMA, P.CODPROG");
        ps = {sql::data(periodo.inicio), sql::data(periodo.fim)};
    } else if (tipo == QLatin1String("I") && cadastro) {
        const QDate dia = PRIMEIRO_DIA_EXERCICIO(tx);
        // Sorting by PARTE first lists all enacted programs before the included ones.
        q = uniao(parteDe(1, QStringLiteral("P.TIPO_LANC = 'NV' AND NOT ") + kExcluido),
                  parteDe(2, QStringLiteral("P.TIPO_LANC = 'IN' AND L.DTINIALT <= ? AND NOT ") + kExcluido),
                  QStringLiteral("PARTE, PROGRAMA, CODPROG"));
        // Three dates for three marks, in text order: the exclusion of part 1, the law date of
        // part 2 and the exclusion of part 2.
        ps = {sql::data(dia), sql::data(dia), sql::data(dia)};
    } else if (tipo == QLatin1String("A")) {
        // Here PROGRAMA sorts before PARTE, so enacted and included programs are mixed by number,
        // and PARTE merely puts the enacted one first where two share a number. Part 2 takes kinds
        // other than NV, not just IN, but still needs a dated law.
        q = uniao(
            parteDe(1, QStringLiteral("P.TIPO_LANC = 'NV'") + soAnd(filtro) + QStringLiteral(" AND NOT ") + kExcluido),
            parteDe(2, QStringLiteral("P.TIPO_LANC <> 'NV' AND L.DTINIALT <= ?") + soAnd(filtro) +
                           QStringLiteral(" AND NOT ") + kExcluido),
            QStringLiteral("PROGRAMA, PARTE, CODPROG"));
        const db::Value d = sql::data(periodo.fim);
        ps = {d, d, d};
    } else {
        // "I" and "R" of the PPA and the LDO, and any other mode of the register, list the enacted
        // programs of the document.
        q = parteDe(1, QStringLiteral("P.TIPO_LANC = 'NV'") + soAnd(filtro)) +
            QStringLiteral(" ORDER BY P.PROGRAMA, P.CODPROG");
    }

    std::vector<LinhaPrograma> programas;
    Decimal total;
    db::forEachRow(tx, q, ps, [&](const db::Row& r) {
        // The program type is filled for the "A" kind alone; LDO_ATUAL depends on it for its sort.
        LinhaPrograma p = linha(r, tipo == QLatin1String("A"));
        if (acoes) {
            const CodigosAcao c = acoes->codigosDoPrograma(p.CODPROG);
            p.UG = c.UG;
            p.UO = c.UO;
            p.UE = c.UE;
            p.TOTALPROG = acoes->totalDoPrograma(p.CODPROG);
            // Dereferencing the optional is fine here because the line above has just set it.
            total += *p.TOTALPROG;
        } else {
            p.UG = sql::inteiro(r["UG"]);
            p.UO = sql::inteiro(r["UO"]);
            p.UE = sql::inteiro(r["UE"]);
        }
        programas.push_back(std::move(p));
    });
    sumario.QTDPROGRAMAS = int(programas.size());
    // Without action data there are no totals, so TOTALPROGRAMA keeps the value the caller had in
    // it.
    if (acoes) sumario.TOTALPROGRAMA = total;
    return programas;
}

}  // namespace

// For the PPA the action data is read first, since codes and totals come from it. Its own summary
// goes to a local that is dropped, so sumario receives just the program count and total.
std::vector<LinhaPrograma> CARREGA_PROGRAMAS(db::Transaction& tx, const QString& modulo, const QString& tipo,
                                             const QString& mes, const QString& ano, Sumario& sumario) {
    if (modulo != QLatin1String("PPA")) return carregaProgramas(tx, modulo, tipo, mes, ano, nullptr, sumario);
    SumarioPPA s;
    const DadosAcao acoes = CARREGA_DADOS_ACAO(tx, modulo, tipo, mes, ano, true, s);
    return carregaProgramas(tx, modulo, tipo, mes, ano, &acoes, sumario);
}

// For a caller that already holds the action data, which is then not read again. acoes must have
// been loaded for the same tipo, mes and ano, or the totals would belong to another selection of
// programs.
std::vector<LinhaPrograma> CARREGA_PROGRAMAS_PPA(db::Transaction& tx, const QString& tipo, const QString& mes,
                                                 const QString& ano, const DadosAcao& acoes, Sumario& sumario) {
    return carregaProgramas(tx, QStringLiteral("PPA"), tipo, mes, ano, &acoes, sumario);
}

// The order by type is made in SQL and the type itself is not copied to the lines, so a caller
// cannot sort by it again and should keep the order received. The court codes are left unset too.
std::vector<LinhaPrograma> CARREGA_PROGRAMAS_LDO(db::Transaction& tx, Sumario& sumario) {
    const QDate dia = PRIMEIRO_DIA_EXERCICIO(tx);
    const QString q =
        uniao(parte(1, QStringLiteral("P.TIPO_LANC = 'NV' AND P.LDO = 'S' AND NOT ") + kExcluido),
              parte(2, QStringLiteral("P.TIPO_LANC = 'IN' AND P.LDO = 'S' AND L.DTINIALT <= ? AND NOT ") + kExcluido),
              QStringLiteral("TIPOPROG DESC, PROGRAMA, PARTE, CODPROG"));
    std::vector<LinhaPrograma> programas;
    db::forEachRow(tx, q, {sql::data(dia), sql::data(dia), sql::data(dia)},
                   [&](const db::Row& r) { programas.push_back(linha(r, false)); });
    sumario.QTDPROGRAMAS = int(programas.size());
    return programas;
}

}  // namespace zovran::planning
