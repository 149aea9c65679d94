// The budget-law data: the programs and functional keys of the appropriations, and the plan's
// physical goals of each key and of each program number.
#include "core/planning/DadosLoa.h"
#include "core/planning/DadosSql.h"

#include "core/xml/Procedimentos.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

namespace zovran::planning {

namespace {

// The program's appropriation total and, for each of the entity, the organ and the unit, the
// court code of the program's appropriation with the lowest ID whose entity, organ or unit is
// registered (each looked up on its own). One statement: the grouped appropriations, and three
// look-ups by primary key per program.
const QString kProgramas = QStringLiteral(
    "SELECT G.PROGRAMA, G.TIPO, G.TOTAL, "
    "(SELECT E.CODZOVRAN FROM DESORC X JOIN TABEMPRESA E ON E.EMPRESA = X.EMPRESA WHERE X.ID = G.IDE) AS UG, "
    "(SELECT O.CODZOVRAN FROM DESORC X JOIN TABORGAO O ON O.PODER = X.PODER AND O.ORGAO = X.ORGAO "
    "WHERE X.ID = G.IDO) AS UO, "
    "(SELECT U.CODZOVRAN FROM DESORC X JOIN TABUNIDADE U ON U.PODER = X.PODER AND U.ORGAO = X.ORGAO "
    "AND U.UNIDADE = X.UNIDADE WHERE X.ID = G.IDU) AS UE "
    "FROM (SELECT D.PROGRAMA, T.TIPO, SUM(D.DOTAC) AS TOTAL, "
    "MIN(IIF(E.EMPRESA IS NULL, NULL, D.ID)) AS IDE, MIN(IIF(O.ORGAO IS NULL, NULL, D.ID)) AS IDO, "
    "MIN(IIF(U.UNIDADE IS NULL, NULL, D.ID)) AS IDU "
    "FROM DESORC D JOIN TABPROGRAMA T ON T.PROGRAMA = D.PROGRAMA "
    "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
    "LEFT JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO "
    "LEFT JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE "
    "GROUP BY D.PROGRAMA, T.TIPO) G "
    "ORDER BY G.TIPO DESC, G.PROGRAMA");

// The appropriations per functional key; those whose entity, organ or unit is not registered are
// left out.
const QString kChaves = QStringLiteral(
    "SELECT E.CODZOVRAN AS UG, O.CODZOVRAN AS UO, U.CODZOVRAN AS UE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, "
    "D.PROJATIV, SUM(D.DOTAC) AS DOTAC "
    "FROM DESORC D JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
    "JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO "
    "JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE "
    "GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 2, 3, 4, 5, 6, 7");

// The plan's actions not excluded as of the first day of the exercise, one row per action code and
// functional key, with their goals (0 for empty) and whether they are in force on that day
// (enacted, or included by a law dated up to it).
const QString kAcoesPlano = QStringLiteral(
    "SELECT A.CODACAO, E.CODZOVRAN AS UG, O.CODZOVRAN AS UO, U.CODZOVRAN AS UE, A.FUNCAO, A.SUBFUNCAO, "
    "P.PROGRAMA, A.PROJATIV, A.TIPO_LANC, "
    "MAX(IIF(A.TIPO_LANC = 'IN' AND L.DTINIALT <= ?, 1, 0)) AS INCLUIDA, "
    "SUM(COALESCE(A.META1, 0)) AS META1, SUM(COALESCE(A.META2, 0)) AS META2, "
    "SUM(COALESCE(A.META3, 0)) AS META3, SUM(COALESCE(A.META4, 0)) AS META4 "
    "FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
    "JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA "
    "JOIN TABORGAO O ON O.PODER = A.PODER AND O.ORGAO = A.ORGAO "
    "JOIN TABUNIDADE U ON U.PODER = A.PODER AND U.ORGAO = A.ORGAO AND U.UNIDADE = A.UNIDADE "
    "LEFT JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI "
    "WHERE A.CODACAO IS NOT NULL AND NOT ") +
    sql::excluido(QStringLiteral("PPA_ACAOALT"), QStringLiteral("CODACAO"), QStringLiteral("A.CODACAO")) +
    QStringLiteral(" GROUP BY A.CODACAO, E.CODZOVRAN, O.CODZOVRAN, U.CODZOVRAN, A.FUNCAO, A.SUBFUNCAO, "
                   "P.PROGRAMA, A.PROJATIV, A.TIPO_LANC");

// Per action code: the goal sums of its 'AL' alterations under laws dated up to the first day of
// the exercise, and whether any of its alteration rows, of any kind and date, has a goal.
const QString kAlteracoes = QStringLiteral(
    "SELECT A.CODACAO, "
    "SUM(IIF(A.SITUACAO = 'AL' AND L.DTINIALT <= ?, COALESCE(A.META1, 0), 0)) AS META1, "
    "SUM(IIF(A.SITUACAO = 'AL' AND L.DTINIALT <= ?, COALESCE(A.META2, 0), 0)) AS META2, "
    "SUM(IIF(A.SITUACAO = 'AL' AND L.DTINIALT <= ?, COALESCE(A.META3, 0), 0)) AS META3, "
    "SUM(IIF(A.SITUACAO = 'AL' AND L.DTINIALT <= ?, COALESCE(A.META4, 0), 0)) AS META4, "
    "MAX(IIF(COALESCE(A.META1, 0) <> 0 OR COALESCE(A.META2, 0) <> 0 OR COALESCE(A.META3, 0) <> 0 "
    "OR COALESCE(A.META4, 0) <> 0, 1, 0)) AS COMMETA "
    "FROM PPA_ACAOALT A LEFT JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI "
    "WHERE A.CODACAO IS NOT NULL GROUP BY A.CODACAO");

using Metas = std::array<Decimal, 4>;

Metas metas(const db::Row& r) {
    return {r["META1"].toDecimal(), r["META2"].toDecimal(), r["META3"].toDecimal(), r["META4"].toDecimal()};
}

bool algumaMeta(const Metas& m) {
    return std::any_of(m.begin(), m.end(), [](const Decimal& d) { return !d.isZero(); });
}

Decimal soma(const Metas& m) { return m[0] + m[1] + m[2] + m[3]; }

void acumula(Metas& a, const Metas& b) {
    for (size_t k = 0; k < a.size(); ++k) a[k] += b[k];
}

// The functional key UG.UO.UE.FUNCAO.SUBFUNCAO.PROGRAMA.PROJATIV, compared part by part.
using Chave = std::tuple<int, int, int, QString, QString, QString, QString>;

struct ChaveHash {
    size_t operator()(const Chave& c) const {
        return qHashMulti(0, std::get<0>(c), std::get<1>(c), std::get<2>(c), std::get<3>(c), std::get<4>(c),
                          std::get<5>(c), std::get<6>(c));
    }
};

// The key of a row with the three court codes; none when a code is empty (it matches nothing).
std::optional<Chave> chave(const db::Row& r) {
    if (r["UG"].isNull() || r["UO"].isNull() || r["UE"].isNull()) return std::nullopt;
    return Chave{r["UG"].toInt(),          r["UO"].toInt(),        r["UE"].toInt(),          r["FUNCAO"].toString(),
                 r["SUBFUNCAO"].toString(), r["PROGRAMA"].toString(), r["PROJATIV"].toString()};
}

struct AcaoPlano {
    int CODACAO = 0;
    bool enacted = false;   // TIPO_LANC 'NV'
    bool incluida = false;  // TIPO_LANC 'IN' under a law dated up to the first day of the exercise
    Metas metas;
};

struct Alteracao {
    Metas metas;           // 'AL' rows dated up to the first day of the exercise
    bool comMeta = false;  // some alteration row has a goal
};

// The goals G of a key and the alteration sums A that go with them.
Metas metaDaChave(std::vector<AcaoPlano>& acoes, const std::unordered_map<int, Alteracao>& alteracoes,
                  bool somaMeta) {
    const auto alteracao = [&](int codacao) -> const Alteracao* {
        const auto it = alteracoes.find(codacao);
        return it == alteracoes.end() ? nullptr : &it->second;
    };
    std::sort(acoes.begin(), acoes.end(),
              [](const AcaoPlano& l, const AcaoPlano& r) { return l.CODACAO < r.CODACAO; });
    Metas g{};
    if (somaMeta) {
        // Every action in force, and the alterations of every action of the key, each action once.
        for (size_t k = 0; k < acoes.size(); ++k) {
            const AcaoPlano& x = acoes[k];
            if (x.enacted || x.incluida) acumula(g, x.metas);
            if (k > 0 && acoes[k - 1].CODACAO == x.CODACAO) continue;
            if (const Alteracao* alt = alteracao(x.CODACAO)) acumula(g, alt->metas);
        }
        return g;
    }
    // The representative action: the first by action code among the enacted actions with goals;
    // when their sum is 0, among the included ones; when still 0, the first in force with an
    // alteration that has goals, whose own goals do not count.
    const auto primeira = [&](auto&& aceita) -> const AcaoPlano* {
        const auto it = std::find_if(acoes.begin(), acoes.end(), aceita);
        return it == acoes.end() ? nullptr : &*it;
    };
    const AcaoPlano* rep = primeira([](const AcaoPlano& x) { return x.enacted && algumaMeta(x.metas); });
    if (rep) g = rep->metas;
    if (soma(g).isZero()) {
        rep = primeira([](const AcaoPlano& x) { return x.incluida && algumaMeta(x.metas); });
        g = rep ? rep->metas : Metas{};
    }
    if (soma(g).isZero()) {
        g = Metas{};
        rep = primeira([&](const AcaoPlano& x) {
            const Alteracao* alt = alteracao(x.CODACAO);
            return (x.enacted || x.incluida) && alt && alt->comMeta;
        });
    }
    if (rep)
        if (const Alteracao* alt = alteracao(rep->CODACAO)) acumula(g, alt->metas);
    return g;
}

}  // namespace

std::vector<ProgramaLoa> CARREGA_PROGRAMAS_LOA(db::Transaction& tx, SumarioLoa& sumario,
                                               const PontoCancelamento& verifica) {
    const auto ponto = [&verifica] {
        if (verifica) verifica();
    };
    ponto();
    std::vector<ProgramaLoa> programas;
    Decimal total;
    db::forEachRow(tx, kProgramas, {}, [&](const db::Row& r) {
        ponto();
        ProgramaLoa p;
        p.PROGRAMA = r["PROGRAMA"].toString().left(4);
        p.TIPOPROGRAMA = r["TIPO"].toString().left(1);
        p.ORGAO = sql::inteiro(r["UG"]);
        p.UO = sql::inteiro(r["UO"]);
        p.UE = sql::inteiro(r["UE"]);
        p.TOTALPROG = r["TOTAL"].toDecimal();
        total += p.TOTALPROG;
        programas.push_back(std::move(p));
    });
    sumario.QTDPROGRAMAS = int(programas.size());
    sumario.TOTALPROGRAMA = total;
    return programas;
}

std::vector<AcaoLoa> CARREGA_ACOES_LOA(db::Transaction& tx, bool somaMeta, SumarioLoa& sumario) {
    const QString coluna = xml::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
    int ano = 0;  // the plan year 1..4 whose goal the exercise takes; 0 none
    for (int k = 1; k <= 4; ++k)
        if (coluna == QStringLiteral("ANO%1").arg(k)) ano = k;
    const db::Value dia = sql::data(PRIMEIRO_DIA_EXERCICIO(tx));

    // The plan's actions by key, and the alterations by action code: two statements for the
    // whole plan, joined to the appropriations' keys in memory.
    std::unordered_map<Chave, std::vector<AcaoPlano>, ChaveHash> plano;
    db::forEachRow(tx, kAcoesPlano, {dia, dia}, [&](const db::Row& r) {
        const std::optional<Chave> k = chave(r);
        if (!k) return;
        const bool enacted = r["TIPO_LANC"].toString() == QLatin1String("NV");
        const bool incluida = r["INCLUIDA"].toInt() == 1;
        plano[*k].push_back({r["CODACAO"].toInt(), enacted, incluida, metas(r)});
    });
    std::unordered_map<int, Alteracao> alteracoes;
    db::forEachRow(tx, kAlteracoes, {dia, dia, dia, dia}, [&](const db::Row& r) {
        alteracoes.emplace(r["CODACAO"].toInt(), Alteracao{metas(r), r["COMMETA"].toInt() == 1});
    });

    std::vector<AcaoLoa> acoes;
    db::forEachRow(tx, kChaves, {}, [&](const db::Row& r) {
        AcaoLoa a;
        a.ORGAO = r["UG"].toInt();
        a.UO = r["UO"].toInt();
        a.UE = r["UE"].toInt();
        a.FUNCAO = r["FUNCAO"].toString();
        a.SUBFUNCAO = r["SUBFUNCAO"].toString();
        a.PROGRAMA = r["PROGRAMA"].toString();
        a.PROJATIV = r["PROJATIV"].toString();
        if (ano > 0) {
            Metas g{};
            if (const std::optional<Chave> k = chave(r)) {
                const auto it = plano.find(*k);
                if (it != plano.end()) g = metaDaChave(it->second, alteracoes, somaMeta);
            }
            a.META1 = g[size_t(ano - 1)];
        }
        a.VALOR1 = r["DOTAC"].toDecimal();
        sumario.TOTALACAO += a.VALOR1;
        acoes.push_back(std::move(a));
    });
    return acoes;
}

const std::vector<LinhaMeta>& MetasLoa::doPrograma(const QString& programa) const {
    static const std::vector<LinhaMeta> nenhuma;
    const auto it = porPrograma_.constFind(programa);
    return it == porPrograma_.cend() ? nenhuma : *it;
}

MetasLoa CARREGA_METAS_LOA(db::Transaction& tx, const QDate& data) {
    MetasLoa metas;
    metas.data_ = data;
    sql::metasEmVigor(tx, data, [&metas](int, const QString& programa, LinhaMeta&& m) {
        metas.porPrograma_[programa].push_back(std::move(m));
    });
    // The goals of the plan programs that share a number, in goal order.
    for (auto it = metas.porPrograma_.begin(); it != metas.porPrograma_.end(); ++it)
        std::stable_sort(it->begin(), it->end(),
                         [](const LinhaMeta& l, const LinhaMeta& r) { return l.CODMETA < r.CODMETA; });
    return metas;
}

}  // namespace zovran::planning
