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

#include <QSet>

namespace zovran::planning {

namespace {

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
// A text as the database compares it: trailing blanks do not count.
QString semBrancos(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return s.left(n);
}

std::optional<Chave> chave(const db::Row& r) {
    if (r["UG"].isNull() || r["UO"].isNull() || r["UE"].isNull()) return std::nullopt;
    return Chave{r["UG"].toInt(),
                 r["UO"].toInt(),
                 r["UE"].toInt(),
                 semBrancos(r["FUNCAO"].toString()),
                 semBrancos(r["SUBFUNCAO"].toString()),
                 semBrancos(r["PROGRAMA"].toString()),
                 semBrancos(r["PROJATIV"].toString())};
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

namespace {

QString chaveTexto(std::initializer_list<QString> partes) {
    QString k;
    for (const QString& p : partes) {
        k += semBrancos(p);
        k += QChar(0x1f);
    }
    return k;
}

// A text column, null apart from the empty text.
std::optional<QString> texto(const db::Field& f) {
    if (f.isNull()) return std::nullopt;
    return f.toString();
}

// The appropriation's functional key with the court codes, as the grouped key of the budget.
struct ChaveOrcamento {
    std::optional<int> UG, UO, UE;
    QString FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV;  // without trailing blanks
    auto ordem() const { return std::tie(UG, UO, UE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV); }
    bool operator==(const ChaveOrcamento& o) const { return ordem() == o.ordem(); }
};

struct ChaveOrcamentoHash {
    size_t operator()(const ChaveOrcamento& c) const {
        return qHashMulti(0, c.UG.value_or(-1), c.UO.value_or(-1), c.UE.value_or(-1), c.FUNCAO, c.SUBFUNCAO, c.PROGRAMA,
                          c.PROJATIV);
    }
};

}  // namespace

OrcamentoLoa CARREGA_ORCAMENTO_LOA(db::Transaction& tx) {
    // The registers, whole: entities, organs and units with their court codes, program types.
    QHash<int, std::optional<int>> entidades;
    db::forEachRow(tx, QStringLiteral("SELECT EMPRESA, CODZOVRAN FROM TABEMPRESA"), {}, [&](const db::Row& r) {
        entidades.insert(r["EMPRESA"].toInt(), sql::inteiro(r["CODZOVRAN"]));
    });
    QHash<QString, std::optional<int>> orgaos;
    db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, CODZOVRAN FROM TABORGAO"), {}, [&](const db::Row& r) {
        orgaos.insert(chaveTexto({r["PODER"].toString(), r["ORGAO"].toString()}), sql::inteiro(r["CODZOVRAN"]));
    });
    QHash<QString, std::optional<int>> unidades;
    db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODZOVRAN FROM TABUNIDADE"), {},
                   [&](const db::Row& r) {
                       unidades.insert(
                           chaveTexto({r["PODER"].toString(), r["ORGAO"].toString(), r["UNIDADE"].toString()}),
                           sql::inteiro(r["CODZOVRAN"]));
                   });
    struct Tipo {
        QString tipo;
        bool nulo;
    };
    QHash<QString, Tipo> tipos;
    db::forEachRow(tx, QStringLiteral("SELECT PROGRAMA, TIPO FROM TABPROGRAMA"), {}, [&](const db::Row& r) {
        tipos.insert(semBrancos(r["PROGRAMA"].toString()), {r["TIPO"].toString(), r["TIPO"].isNull()});
    });
    // The LDO's programs and the classifications of their actions.
    QSet<QString> programasLdo;
    db::forEachRow(tx, QStringLiteral("SELECT DISTINCT PROGRAMA FROM PPA_PROGRAMA WHERE LDO = 'S' AND PROGRAMA IS NOT NULL"),
                   {}, [&](const db::Row& r) { programasLdo.insert(semBrancos(r["PROGRAMA"].toString())); });
    QSet<QString> acoesLdo;
    db::forEachRow(tx,
                   QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PODER, A.ORGAO, A.UNIDADE, A.PROJATIV, P.PROGRAMA, "
                                  "A.FUNCAO, A.SUBFUNCAO FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
                                  "WHERE P.LDO = 'S' AND A.EMPRESA IS NOT NULL AND A.PODER IS NOT NULL AND "
                                  "A.ORGAO IS NOT NULL AND A.UNIDADE IS NOT NULL AND A.PROJATIV IS NOT NULL AND "
                                  "P.PROGRAMA IS NOT NULL AND A.FUNCAO IS NOT NULL AND A.SUBFUNCAO IS NOT NULL"),
                   {}, [&](const db::Row& r) {
                       acoesLdo.insert(chaveTexto({r["EMPRESA"].toString(), r["PODER"].toString(), r["ORGAO"].toString(),
                                                   r["UNIDADE"].toString(), r["PROJATIV"].toString(),
                                                   r["PROGRAMA"].toString(), r["FUNCAO"].toString(),
                                                   r["SUBFUNCAO"].toString()}));
                   });

    OrcamentoLoa orc;
    QHash<QString, size_t> indicePrograma;
    struct ValorChave {
        size_t indice;
        int id;  // the lowest ID: the key's texts are that appropriation's
    };
    std::unordered_map<ChaveOrcamento, ValorChave, ChaveOrcamentoHash> indiceChave;
    struct ProgramaDoOrcamento {
        QString PROGRAMA;
        int id;
    };
    QHash<QString, ProgramaDoOrcamento> programasOrcamento;  // every number, for the LDO check
    bool programaNulo = false;
    struct ForaDoPpa {
        std::optional<int> ficha;
        int id;
        DotacaoForaDoPpa d;
    };
    std::vector<ForaDoPpa> foraDoPpa;

    // The appropriations, one plain statement.
    db::forEachRow(
        tx,
        QStringLiteral("SELECT ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, "
                       "FICHA, CFPRO FROM DESORC"),
        {}, [&](const db::Row& r) {
            const int id = r["ID"].toInt();
            const std::optional<int> empresa = sql::inteiro(r["EMPRESA"]);
            const std::optional<QString> poder = texto(r["PODER"]), orgao = texto(r["ORGAO"]),
                                         unidade = texto(r["UNIDADE"]), funcao = texto(r["FUNCAO"]),
                                         subfuncao = texto(r["SUBFUNCAO"]), programa = texto(r["PROGRAMA"]),
                                         projativ = texto(r["PROJATIV"]);
            const Decimal dotac = r["DOTAC"].toDecimal();

            const auto ent = empresa ? entidades.constFind(*empresa) : entidades.cend();
            const auto org = poder && orgao ? orgaos.constFind(chaveTexto({*poder, *orgao})) : orgaos.cend();
            const auto uni = poder && orgao && unidade ? unidades.constFind(chaveTexto({*poder, *orgao, *unidade}))
                                                       : unidades.cend();

            // The program numbers of the budget.
            if (!programa) {
                programaNulo = true;
            } else {
                const QString k = semBrancos(*programa);
                auto it = programasOrcamento.find(k);
                if (it == programasOrcamento.end())
                    programasOrcamento.insert(k, {*programa, id});
                else if (id < it->id)
                    *it = {*programa, id};
            }

            // The programs registered in TABPROGRAMA.
            if (programa) {
                const QString k = semBrancos(*programa);
                const auto tipo = tipos.constFind(k);
                if (tipo != tipos.cend()) {
                    auto ip = indicePrograma.constFind(k);
                    if (ip == indicePrograma.cend()) {
                        ip = indicePrograma.insert(k, orc.programas.size());
                        orc.programas.push_back({*programa, tipo->tipo, tipo->nulo, {}, {}, {}, {}, {}, {}, {}});
                    }
                    OrcamentoLoa::Programa& p = orc.programas[*ip];
                    p.total += dotac;
                    if (ent != entidades.cend() && (!p.idEntidade || id < *p.idEntidade)) {
                        p.idEntidade = id;
                        p.UG = *ent;
                    }
                    if (org != orgaos.cend() && (!p.idOrgao || id < *p.idOrgao)) {
                        p.idOrgao = id;
                        p.UO = *org;
                    }
                    if (uni != unidades.cend() && (!p.idUnidade || id < *p.idUnidade)) {
                        p.idUnidade = id;
                        p.UE = *uni;
                    }
                }
            }

            // The functional keys of the appropriations whose entity, organ and unit are registered.
            if (ent != entidades.cend() && org != orgaos.cend() && uni != unidades.cend()) {
                const ChaveOrcamento k{*ent,
                                       *org,
                                       *uni,
                                       semBrancos(funcao.value_or(QString())),
                                       semBrancos(subfuncao.value_or(QString())),
                                       semBrancos(programa.value_or(QString())),
                                       semBrancos(projativ.value_or(QString()))};
                auto it = indiceChave.find(k);
                const bool nova = it == indiceChave.end();
                if (nova) {
                    it = indiceChave.emplace(k, ValorChave{orc.chaves.size(), id}).first;
                    orc.chaves.push_back({{}, ent->has_value() && org->has_value() && uni->has_value()});
                }
                AcaoLoa& a = orc.chaves[it->second.indice].acao;
                // The key's texts are those of its appropriation with the lowest ID.
                if (nova || id < it->second.id) {
                    it->second.id = id;
                    a.ORGAO = ent->value_or(0);
                    a.UO = org->value_or(0);
                    a.UE = uni->value_or(0);
                    a.FUNCAO = funcao.value_or(QString());
                    a.SUBFUNCAO = subfuncao.value_or(QString());
                    a.PROGRAMA = programa.value_or(QString());
                    a.PROJATIV = projativ.value_or(QString());
                }
                a.VALOR1 += dotac;
            }

            // The classifications outside the LDO's actions.
            const bool completa = empresa && poder && orgao && unidade && projativ && programa && funcao && subfuncao;
            if (!completa || !acoesLdo.contains(chaveTexto({QString::number(*empresa), *poder, *orgao, *unidade,
                                                            *projativ, *programa, *funcao, *subfuncao})))
                foraDoPpa.push_back({sql::inteiro(r["FICHA"]), id,
                                     {r["FICHA"].toString(), r["EMPRESA"].toString(), r["CODLO"].toString(),
                                      r["CFPRO"].toString()}});
        });

    // The keys in their order (empty codes first).
    std::vector<std::pair<ChaveOrcamento, size_t>> ordem;
    ordem.reserve(indiceChave.size());
    for (const auto& [k, v] : indiceChave) ordem.emplace_back(k, v.indice);
    std::sort(ordem.begin(), ordem.end(), [](const auto& l, const auto& r) { return l.first.ordem() < r.first.ordem(); });
    std::vector<OrcamentoLoa::Chave> chaves;
    chaves.reserve(ordem.size());
    for (const auto& [k, i] : ordem) chaves.push_back(std::move(orc.chaves[i]));
    orc.chaves = std::move(chaves);
    // A program's number as its appropriation with the lowest ID writes it.
    for (OrcamentoLoa::Programa& p : orc.programas) p.PROGRAMA = programasOrcamento.value(semBrancos(p.PROGRAMA)).PROGRAMA;

    // The budget's program numbers that no LDO program carries (an empty number first).
    if (programaNulo) orc.foraDaLdo << QString();
    QStringList numeros;
    for (auto it = programasOrcamento.cbegin(); it != programasOrcamento.cend(); ++it)
        if (!programasLdo.contains(it.key())) numeros << it->PROGRAMA;
    std::sort(numeros.begin(), numeros.end(),
              [](const QString& l, const QString& r) { return semBrancos(l) < semBrancos(r); });
    orc.foraDaLdo += numeros;

    std::sort(foraDoPpa.begin(), foraDoPpa.end(),
              [](const ForaDoPpa& l, const ForaDoPpa& r) { return std::tie(l.ficha, l.id) < std::tie(r.ficha, r.id); });
    for (ForaDoPpa& f : foraDoPpa) orc.foraDoPpa.push_back(std::move(f.d));
    return orc;
}

std::vector<ProgramaLoa> CARREGA_PROGRAMAS_LOA(const OrcamentoLoa& orcamento, SumarioLoa& sumario,
                                               const PontoCancelamento& verifica) {
    const auto ponto = [&verifica] {
        if (verifica) verifica();
    };
    ponto();
    // By type descending (an empty type last), then number.
    std::vector<const OrcamentoLoa::Programa*> ordem;
    for (const OrcamentoLoa::Programa& p : orcamento.programas) ordem.push_back(&p);
    std::sort(ordem.begin(), ordem.end(), [](const OrcamentoLoa::Programa* l, const OrcamentoLoa::Programa* r) {
        if (l->tipoNulo != r->tipoNulo) return r->tipoNulo;
        const QString tl = semBrancos(l->TIPO), tr = semBrancos(r->TIPO);
        if (tl != tr) return tl > tr;
        return semBrancos(l->PROGRAMA) < semBrancos(r->PROGRAMA);
    });
    std::vector<ProgramaLoa> programas;
    Decimal total;
    for (const OrcamentoLoa::Programa* o : ordem) {
        ponto();
        ProgramaLoa p;
        p.PROGRAMA = o->PROGRAMA.left(4);
        p.TIPOPROGRAMA = o->TIPO.left(1);
        p.ORGAO = o->UG;
        p.UO = o->UO;
        p.UE = o->UE;
        p.TOTALPROG = o->total;
        total += p.TOTALPROG;
        programas.push_back(std::move(p));
    }
    sumario.QTDPROGRAMAS = int(programas.size());
    sumario.TOTALPROGRAMA = total;
    return programas;
}

std::vector<ProgramaLoa> CARREGA_PROGRAMAS_LOA(db::Transaction& tx, SumarioLoa& sumario,
                                               const PontoCancelamento& verifica) {
    return CARREGA_PROGRAMAS_LOA(CARREGA_ORCAMENTO_LOA(tx), sumario, verifica);
}

std::vector<AcaoLoa> CARREGA_ACOES_LOA(db::Transaction& tx, bool somaMeta, SumarioLoa& sumario) {
    return CARREGA_ACOES_LOA(tx, CARREGA_ORCAMENTO_LOA(tx), somaMeta, sumario);
}

std::vector<AcaoLoa> CARREGA_ACOES_LOA(db::Transaction& tx, const OrcamentoLoa& orcamento, bool somaMeta,
                                       SumarioLoa& sumario) {
    const QString coluna = xml::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
    int ano = 0;  // the plan year 1..4 whose goal the exercise takes; 0 none
    for (int k = 1; k <= 4; ++k)
        if (coluna == QStringLiteral("ANO%1").arg(k)) ano = k;
    const db::Value dia = sql::data(PRIMEIRO_DIA_EXERCICIO(tx));

    // The plan's actions by key, and the alterations by action code: two statements for the
    // whole plan, joined to the appropriations' keys in memory.
    std::unordered_map<Chave, std::vector<AcaoPlano>, ChaveHash> plano;
    if (ano > 0) {
        db::forEachRow(tx, kAcoesPlano, {dia, dia}, [&](const db::Row& r) {
            const std::optional<Chave> k = chave(r);
            if (!k) return;
            const bool enacted = r["TIPO_LANC"].toString() == QLatin1String("NV");
            const bool incluida = r["INCLUIDA"].toInt() == 1;
            plano[*k].push_back({r["CODACAO"].toInt(), enacted, incluida, metas(r)});
        });
    }
    std::unordered_map<int, Alteracao> alteracoes;
    if (ano > 0) {
        db::forEachRow(tx, kAlteracoes, {dia, dia, dia, dia}, [&](const db::Row& r) {
            alteracoes.emplace(r["CODACAO"].toInt(), Alteracao{metas(r), r["COMMETA"].toInt() == 1});
        });
    }

    std::vector<AcaoLoa> acoes;
    acoes.reserve(orcamento.chaves.size());
    for (const OrcamentoLoa::Chave& k : orcamento.chaves) {
        AcaoLoa a = k.acao;
        if (ano > 0) {
            Metas g{};
            if (k.codigosCompletos) {
                const auto it = plano.find(Chave{a.ORGAO, a.UO, a.UE, semBrancos(a.FUNCAO), semBrancos(a.SUBFUNCAO),
                                                 semBrancos(a.PROGRAMA), semBrancos(a.PROJATIV)});
                if (it != plano.end()) g = metaDaChave(it->second, alteracoes, somaMeta);
            }
            a.META1 = g[size_t(ano - 1)];
        }
        sumario.TOTALACAO += a.VALOR1;
        acoes.push_back(std::move(a));
    }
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
