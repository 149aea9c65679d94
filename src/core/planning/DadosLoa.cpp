// The budget-law data: the programs and functional keys of the appropriations, and the plan's
// physical goals of each key and of each program number.
#include "core/planning/DadosLoa.h"
#include "core/planning/DadosSql.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <QSet>

namespace zovran::planning {

namespace {

// A text as the database compares it: trailing blanks do not count.
QString semBrancos(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return n == s.size() ? s : s.left(n);
}

// A text column, null apart from the empty text.
std::optional<QString> texto(const db::Field& f) {
    if (f.isNull()) return std::nullopt;
    return f.toString();
}

// The registers of entities, organs and units with their court codes, and the plan's programs
// and laws, read whole (a few small statements) and looked up in memory.
struct Registros {
    QHash<int, std::optional<int>> entidades;
    QHash<std::pair<QString, QString>, std::optional<int>> orgaos;
    QHash<std::pair<QString, QString>, QHash<QString, std::optional<int>>> unidades;  // by organ, then unit

    explicit Registros(db::Transaction& tx) {
        db::forEachRow(tx, QStringLiteral("SELECT EMPRESA, CODZOVRAN FROM TABEMPRESA"), {},
                       [&](const db::Row& r) { entidades.insert(r["EMPRESA"].toInt(), sql::inteiro(r["CODZOVRAN"])); });
        db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, CODZOVRAN FROM TABORGAO"), {}, [&](const db::Row& r) {
            orgaos.insert({semBrancos(r["PODER"].toString()), semBrancos(r["ORGAO"].toString())},
                          sql::inteiro(r["CODZOVRAN"]));
        });
        db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODZOVRAN FROM TABUNIDADE"), {},
                       [&](const db::Row& r) {
                           unidades[{semBrancos(r["PODER"].toString()), semBrancos(r["ORGAO"].toString())}].insert(
                               semBrancos(r["UNIDADE"].toString()), sql::inteiro(r["CODZOVRAN"]));
                       });
    }

    // The court codes of a row's entity, organ and unit: each absent when not registered (a
    // registered one may have an empty code).
    struct Codigos {
        std::optional<std::optional<int>> UG, UO, UE;
    };
    Codigos codigos(const std::optional<int>& empresa, const std::optional<QString>& poder,
                    const std::optional<QString>& orgao, const std::optional<QString>& unidade) const {
        Codigos c;
        if (empresa)
            if (const auto it = entidades.constFind(*empresa); it != entidades.cend()) c.UG = *it;
        if (!poder || !orgao) return c;
        const std::pair<QString, QString> o{semBrancos(*poder), semBrancos(*orgao)};
        if (const auto it = orgaos.constFind(o); it != orgaos.cend()) c.UO = *it;
        if (!unidade) return c;
        if (const auto it = unidades.constFind(o); it != unidades.cend())
            if (const auto u = it->constFind(semBrancos(*unidade)); u != it->cend()) c.UE = *u;
        return c;
    }
};

using Metas = std::array<Decimal, 4>;

bool algumaMeta(const Metas& m) {
    return std::any_of(m.begin(), m.end(), [](const Decimal& d) { return !d.isZero(); });
}

Decimal soma(const Metas& m) { return m[0] + m[1] + m[2] + m[3]; }

void acumula(Metas& a, const Metas& b) {
    for (size_t k = 0; k < a.size(); ++k) a[k] += b[k];
}

// The functional key UG.UO.UE.FUNCAO.SUBFUNCAO.PROGRAMA.PROJATIV, compared part by part (texts
// without trailing blanks).
struct Chave {
    int UG = 0, UO = 0, UE = 0;
    QString FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV;
    bool operator==(const Chave& o) const {
        return UG == o.UG && UO == o.UO && UE == o.UE && FUNCAO == o.FUNCAO && SUBFUNCAO == o.SUBFUNCAO &&
               PROGRAMA == o.PROGRAMA && PROJATIV == o.PROJATIV;
    }
};

struct ChaveHash {
    size_t operator()(const Chave& c) const {
        return qHashMulti(0, c.UG, c.UO, c.UE, c.FUNCAO, c.SUBFUNCAO, c.PROGRAMA, c.PROJATIV);
    }
};

// One plan action of a key.
struct AcaoPlano {
    int CODACAO = 0;
    QString TIPO_LANC;
    bool enacted = false;   // TIPO_LANC 'NV'
    bool incluida = false;  // TIPO_LANC 'IN' under a law dated up to the first day of the exercise
    Metas metas;
};

struct Alteracao {
    Metas metas;            // 'AL' rows dated up to the first day of the exercise
    bool comMeta = false;   // some alteration row has a goal
    bool excluida = false;  // an 'EX' row dated up to the first day of the exercise
};

// The plan's actions, one plain statement: for the LDO's classifications and the keys' goals.
const QString kAcoesPlano = QStringLiteral(
    "SELECT CODACAO, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, TIPO_LANC, CODLEI, "
    "META1, META2, META3, META4 FROM PPA_ACOES");

// The alterations of the actions, one plain statement, summed per action code in memory.
const QString kAlteracoes = QStringLiteral(
    "SELECT CODACAO, CODLEI, SITUACAO, META1, META2, META3, META4 FROM PPA_ACAOALT WHERE CODACAO IS NOT NULL");

// The goals G of a key and the alteration sums A that go with them.
Metas metaDaChave(std::vector<AcaoPlano>& acoes, const std::unordered_map<int, Alteracao>& alteracoes, bool somaMeta) {
    const auto alteracao = [&](int codacao) -> const Alteracao* {
        const auto it = alteracoes.find(codacao);
        return it == alteracoes.end() ? nullptr : &it->second;
    };
    // By action code; the rows of one action and kind are one action.
    std::sort(acoes.begin(), acoes.end(), [](const AcaoPlano& l, const AcaoPlano& r) {
        return std::tie(l.CODACAO, l.TIPO_LANC) < std::tie(r.CODACAO, r.TIPO_LANC);
    });
    size_t n = 0;
    for (size_t k = 0; k < acoes.size(); ++k) {
        if (n > 0 && acoes[n - 1].CODACAO == acoes[k].CODACAO && acoes[n - 1].TIPO_LANC == acoes[k].TIPO_LANC) {
            acumula(acoes[n - 1].metas, acoes[k].metas);
            acoes[n - 1].incluida = acoes[n - 1].incluida || acoes[k].incluida;
        } else {
            if (n != k) acoes[n] = std::move(acoes[k]);
            ++n;
        }
    }
    acoes.resize(n);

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

// The appropriations grouped by their raw classification: entity, organ, unit, function,
// subfunction, program, project/activity (texts without trailing blanks, an empty one apart).
struct Classificacao {
    std::optional<int> EMPRESA;
    std::optional<QString> PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV;
    bool operator==(const Classificacao& o) const {
        return EMPRESA == o.EMPRESA && PODER == o.PODER && ORGAO == o.ORGAO && UNIDADE == o.UNIDADE &&
               FUNCAO == o.FUNCAO && SUBFUNCAO == o.SUBFUNCAO && PROGRAMA == o.PROGRAMA && PROJATIV == o.PROJATIV;
    }
};

size_t hashTexto(const std::optional<QString>& t, size_t seed) { return t ? qHash(*t, seed) : seed ^ 0x9e37; }

struct ClassificacaoHash {
    size_t operator()(const Classificacao& c) const {
        size_t h = qHash(c.EMPRESA.value_or(-1));
        for (const auto* t : {&c.PODER, &c.ORGAO, &c.UNIDADE, &c.FUNCAO, &c.SUBFUNCAO, &c.PROGRAMA, &c.PROJATIV})
            h = hashTexto(*t, h * 31 + 7);
        return h;
    }
};

std::optional<QString> semBrancos(const std::optional<QString>& t) {
    if (!t) return std::nullopt;
    return semBrancos(*t);
}

// The texts of an appropriation that its key carries, as written.
struct Textos {
    std::optional<QString> FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV;
};

struct Grupo {
    int id = 0;  // the lowest ID of the group
    Decimal dotac;
    bool foraDoPpa = false;  // no action of an LDO program has the classification
    // That appropriation's texts when they differ from the group's (trailing blanks); mostly none.
    std::unique_ptr<Textos> escritos;
};

// The texts of the group's appropriation with the lowest ID, as written.
Textos textosDe(const Classificacao& k, const Grupo& g) {
    return g.escritos ? *g.escritos : Textos{k.FUNCAO, k.SUBFUNCAO, k.PROGRAMA, k.PROJATIV};
}

// A program's type in TABPROGRAMA.
struct TipoPrograma {
    QString tipo;
    bool nulo;
};

// TABPROGRAMA by number.
QHash<QString, TipoPrograma> tiposDosProgramas(db::Transaction& tx) {
    QHash<QString, TipoPrograma> tipos;
    db::forEachRow(tx, QStringLiteral("SELECT PROGRAMA, TIPO FROM TABPROGRAMA"), {}, [&](const db::Row& r) {
        tipos.insert(semBrancos(r["PROGRAMA"].toString()), {r["TIPO"].toString(), r["TIPO"].isNull()});
    });
    return tipos;
}

// The plan's programs: their numbers, and those marked for the LDO.
struct ProgramaPlano {
    QString numero;  // without trailing blanks
    bool ldo = false;
};

struct ProgramasPlano {
    QHash<int, ProgramaPlano> programasPlano;  // by CODPROG
    QSet<QString> programasLdo;
};

ProgramasPlano leProgramasPlano(db::Transaction& tx) {
    QHash<int, ProgramaPlano> programasPlano;
    QSet<QString> programasLdo;
    db::forEachRow(tx, QStringLiteral("SELECT CODPROG, PROGRAMA, LDO FROM PPA_PROGRAMA"), {}, [&](const db::Row& r) {
        const bool ldo = r[2].toString() == QLatin1String("S") && !r[1].isNull();
        programasPlano.insert(r[0].toInt(), {semBrancos(r[1].toString()), ldo});
        if (ldo) programasLdo.insert(semBrancos(r[1].toString()));
    });
    return {std::move(programasPlano), std::move(programasLdo)};
}

// The plan's actions, read once: the classifications of the LDO programs' actions, and the
// actions of every program by functional key of court codes.
struct AcoesDoPlano {
    std::unordered_set<Classificacao, ClassificacaoHash> acoesLdo;
    std::unordered_map<Chave, std::vector<AcaoPlanoLoa>, ChaveHash> plano;
};

AcoesDoPlano leAcoesPlano(db::Transaction& tx, const Registros& reg, const QHash<int, ProgramaPlano>& programasPlano) {
    std::unordered_set<Classificacao, ClassificacaoHash> acoesLdo;
    std::unordered_map<Chave, std::vector<AcaoPlanoLoa>, ChaveHash> plano;
    // Columns by position: this loop reads every action of the plan.
    db::forEachRow(tx, kAcoesPlano, {}, [&](const db::Row& r) {
        if (r[1].isNull()) return;
        const auto p = programasPlano.constFind(r[1].toInt());
        if (p == programasPlano.cend()) return;
        const std::optional<int> empresa = sql::inteiro(r[2]);
        const std::optional<QString> poder = semBrancos(texto(r[3])), orgao = semBrancos(texto(r[4])),
                                     unidade = semBrancos(texto(r[5]));
        const std::optional<QString> funcao = semBrancos(texto(r[6])), subfuncao = semBrancos(texto(r[7])),
                                     projativ = semBrancos(texto(r[8]));
        if (p->ldo) acoesLdo.insert({empresa, poder, orgao, unidade, funcao, subfuncao, p->numero, projativ});
        if (r[0].isNull()) return;
        const Registros::Codigos c = reg.codigos(empresa, poder, orgao, unidade);
        if (!c.UG || !c.UO || !c.UE || !*c.UG || !*c.UO || !*c.UE) return;
        plano[Chave{**c.UG, **c.UO, **c.UE, funcao.value_or(QString()), subfuncao.value_or(QString()), p->numero,
                    projativ.value_or(QString())}]
            .push_back({r[0].toInt(),
                        r[9].toString(),
                        sql::inteiro(r[10]),
                        {r[11].toDecimal(), r[12].toDecimal(), r[13].toDecimal(), r[14].toDecimal()}});
    });
    return {std::move(acoesLdo), std::move(plano)};
}

// An appropriation outside the plan, kept for the memo.
struct ForaDoPpa {
    std::optional<int> ficha;
    int id;
    DotacaoForaDoPpa d;
};

// The appropriations, one plain statement, grouped by classification in memory; the lines
// outside the plan kept for the memo.
struct Dotacoes {
    std::unordered_map<Classificacao, Grupo, ClassificacaoHash> grupos;
    std::vector<ForaDoPpa> foraDoPpa;
};

Dotacoes agrupaDotacoes(db::Transaction& tx, const std::unordered_set<Classificacao, ClassificacaoHash>& acoesLdo) {
    const auto completa = [](const Classificacao& c) {
        return c.EMPRESA && c.PODER && c.ORGAO && c.UNIDADE && c.FUNCAO && c.SUBFUNCAO && c.PROGRAMA && c.PROJATIV;
    };
    std::unordered_map<Classificacao, Grupo, ClassificacaoHash> grupos;
    std::vector<ForaDoPpa> foraDoPpa;
    sql::TextosRepetidos repetido;
    db::forEachRow(
        tx,
        QStringLiteral(
            "SELECT ID, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, FICHA, "
            "CODLO, CFPRO FROM DESORC"),
        {}, [&](const db::Row& r) {
            // Columns by position: this loop reads every appropriation.
            const int id = r[0].toInt();
            const Textos escritos{texto(r[5]), texto(r[6]), texto(r[7]), texto(r[8])};
            // The key, built once for the appropriation.
            Classificacao k{sql::inteiro(r[1]),
                            semBrancos(texto(r[2])),
                            semBrancos(texto(r[3])),
                            semBrancos(texto(r[4])),
                            semBrancos(escritos.FUNCAO),
                            semBrancos(escritos.SUBFUNCAO),
                            semBrancos(escritos.PROGRAMA),
                            semBrancos(escritos.PROJATIV)};
            const auto guarda = [&](const Classificacao& c) -> std::unique_ptr<Textos> {
                if (escritos.FUNCAO == c.FUNCAO && escritos.SUBFUNCAO == c.SUBFUNCAO &&
                    escritos.PROGRAMA == c.PROGRAMA && escritos.PROJATIV == c.PROJATIV)
                    return nullptr;
                return std::make_unique<Textos>(escritos);
            };
            auto it = grupos.find(k);
            if (it == grupos.end()) {
                const bool fora = !completa(k) || !acoesLdo.count(k);
                std::unique_ptr<Textos> proprios = guarda(k);
                // The group keeps the codes each held once (they repeat from group to group).
                for (std::optional<QString>* t :
                     {&k.PODER, &k.ORGAO, &k.UNIDADE, &k.FUNCAO, &k.SUBFUNCAO, &k.PROGRAMA, &k.PROJATIV})
                    if (*t) *t = repetido(**t);
                it = grupos.emplace(std::move(k), Grupo{id, {}, fora, std::move(proprios)}).first;
            } else if (id < it->second.id) {
                it->second.id = id;
                it->second.escritos = guarda(it->first);
            }
            it->second.dotac += r[9].toDecimal();
            if (it->second.foraDoPpa)
                foraDoPpa.push_back(
                    {sql::inteiro(r[10]), id, {r[10].toString(), r[1].toString(), r[11].toString(), r[12].toString()}});
        });
    return {std::move(grupos), std::move(foraDoPpa)};
}

// The budget assembled from the groups: per group its program and its functional key, then the
// keys in their order and the program numbers outside the LDO and the plan.
struct MontagemOrcamento {
    struct NumeroPrograma {
        QString PROGRAMA;
        int id;
    };
    struct ValorChave {
        size_t indice;
        int id;
    };
    struct ChaveOrdem {
        std::optional<int> UG, UO, UE;
        Chave chave;
        size_t indice;
        auto ordem() const {
            return std::tie(UG, UO, UE, chave.FUNCAO, chave.SUBFUNCAO, chave.PROGRAMA, chave.PROJATIV);
        }
    };

    OrcamentoLoa orc;
    QHash<QString, size_t> indicePrograma;
    QHash<QString, NumeroPrograma> numeros;  // every number of the budget, as its lowest ID writes it
    bool programaNulo = false;
    std::unordered_map<Chave, ValorChave, ChaveHash> indiceChave;
    std::vector<ChaveOrdem> ordem;

    // Per group: its program and its functional key.
    void monta(const std::unordered_map<Classificacao, Grupo, ClassificacaoHash>& grupos, const Registros& reg,
               const QHash<QString, TipoPrograma>& tipos,
               std::unordered_map<Chave, std::vector<AcaoPlanoLoa>, ChaveHash>& plano) {
        orc.chaves.reserve(grupos.size());
        ordem.reserve(grupos.size());
        for (const auto& [k, g] : grupos) {
            const Registros::Codigos c = reg.codigos(k.EMPRESA, k.PODER, k.ORGAO, k.UNIDADE);
            somaAoPrograma(k, g, c, tipos);
            somaAChave(k, g, c, plano);
        }
        for (OrcamentoLoa::Programa& p : orc.programas) p.PROGRAMA = numeros.value(p.PROGRAMA).PROGRAMA;
    }

    // The group's number, and its appropriation added to its program registered in TABPROGRAMA.
    void somaAoPrograma(const Classificacao& k, const Grupo& g, const Registros::Codigos& c,
                        const QHash<QString, TipoPrograma>& tipos) {
        if (!k.PROGRAMA) {
            programaNulo = true;
            return;
        }
        auto n = numeros.find(*k.PROGRAMA);
        if (n == numeros.end())
            numeros.insert(*k.PROGRAMA, {*textosDe(k, g).PROGRAMA, g.id});
        else if (g.id < n->id)
            *n = {*textosDe(k, g).PROGRAMA, g.id};
        if (const auto tipo = tipos.constFind(*k.PROGRAMA); tipo != tipos.cend()) {
            auto ip = indicePrograma.constFind(*k.PROGRAMA);
            if (ip == indicePrograma.cend()) {
                ip = indicePrograma.insert(*k.PROGRAMA, orc.programas.size());
                orc.programas.push_back({*k.PROGRAMA, tipo->tipo, tipo->nulo, {}, {}, {}, {}, {}, {}, {}});
            }
            OrcamentoLoa::Programa& p = orc.programas[*ip];
            p.total += g.dotac;
            if (c.UG && (!p.idEntidade || g.id < *p.idEntidade)) {
                p.idEntidade = g.id;
                p.UG = *c.UG;
            }
            if (c.UO && (!p.idOrgao || g.id < *p.idOrgao)) {
                p.idOrgao = g.id;
                p.UO = *c.UO;
            }
            if (c.UE && (!p.idUnidade || g.id < *p.idUnidade)) {
                p.idUnidade = g.id;
                p.UE = *c.UE;
            }
        }
    }

    // The group's appropriation added to its key by court codes: appropriations of unregistered
    // entities, organs or units left out.
    void somaAChave(const Classificacao& k, const Grupo& g, const Registros::Codigos& c,
                    std::unordered_map<Chave, std::vector<AcaoPlanoLoa>, ChaveHash>& plano) {
        if (!c.UG || !c.UO || !c.UE) return;
        const Chave chave{c.UG->value_or(0),
                          c.UO->value_or(0),
                          c.UE->value_or(0),
                          k.FUNCAO.value_or(QString()),
                          k.SUBFUNCAO.value_or(QString()),
                          k.PROGRAMA.value_or(QString()),
                          k.PROJATIV.value_or(QString())};
        const bool completos = c.UG->has_value() && c.UO->has_value() && c.UE->has_value();
        // Codes that are empty make a key apart from the code 0.
        auto it = completos ? indiceChave.find(chave) : indiceChave.end();
        if (it == indiceChave.end()) {
            const size_t i = orc.chaves.size();
            orc.chaves.push_back({{}, completos, {}});
            if (completos) {
                it = indiceChave.emplace(chave, ValorChave{i, g.id}).first;
                // The plan's actions of the key go with it.
                if (const auto p = plano.find(chave); p != plano.end()) orc.chaves[i].plano = std::move(p->second);
            }
            ordem.push_back({*c.UG, *c.UO, *c.UE, chave, i});
            AcaoLoa& a = orc.chaves[i].acao;
            a.ORGAO = chave.UG;
            a.UO = chave.UO;
            a.UE = chave.UE;
            const Textos t = textosDe(k, g);
            a.FUNCAO = t.FUNCAO.value_or(QString());
            a.SUBFUNCAO = t.SUBFUNCAO.value_or(QString());
            a.PROGRAMA = t.PROGRAMA.value_or(QString());
            a.PROJATIV = t.PROJATIV.value_or(QString());
            a.VALOR1 = g.dotac;
            return;
        }
        AcaoLoa& a = orc.chaves[it->second.indice].acao;
        if (g.id < it->second.id) {
            // The key's texts are those of its appropriation with the lowest ID.
            it->second.id = g.id;
            const Textos t = textosDe(k, g);
            a.FUNCAO = t.FUNCAO.value_or(QString());
            a.SUBFUNCAO = t.SUBFUNCAO.value_or(QString());
            a.PROGRAMA = t.PROGRAMA.value_or(QString());
            a.PROJATIV = t.PROJATIV.value_or(QString());
        }
        a.VALOR1 += g.dotac;
    }

    // The keys in their order (empty codes first).
    void ordenaChaves() {
        std::sort(ordem.begin(), ordem.end(),
                  [](const ChaveOrdem& l, const ChaveOrdem& r) { return l.ordem() < r.ordem(); });
        std::vector<OrcamentoLoa::Chave> chaves;
        chaves.reserve(ordem.size());
        for (const ChaveOrdem& o : ordem) chaves.push_back(std::move(orc.chaves[o.indice]));
        orc.chaves = std::move(chaves);
    }

    // The budget's program numbers that no LDO program carries (an empty number first).
    void programasForaDaLdo(const QSet<QString>& programasLdo) {
        if (programaNulo) orc.foraDaLdo << QString();
        QStringList fora;
        for (auto it = numeros.cbegin(); it != numeros.cend(); ++it)
            if (!programasLdo.contains(it.key())) fora << it->PROGRAMA;
        std::sort(fora.begin(), fora.end(),
                  [](const QString& l, const QString& r) { return semBrancos(l) < semBrancos(r); });
        orc.foraDaLdo += fora;
    }

    // The appropriations outside the plan, by FICHA (empty first), then ID.
    void dotacoesForaDoPpa(std::vector<ForaDoPpa>& foraDoPpa) {
        std::sort(foraDoPpa.begin(), foraDoPpa.end(), [](const ForaDoPpa& l, const ForaDoPpa& r) {
            return std::tie(l.ficha, l.id) < std::tie(r.ficha, r.id);
        });
        for (ForaDoPpa& f : foraDoPpa) orc.foraDoPpa.push_back(std::move(f.d));
    }
};

}  // namespace

OrcamentoLoa CARREGA_ORCAMENTO_LOA(db::Transaction& tx) {
    const Registros reg(tx);
    const QHash<QString, TipoPrograma> tipos = tiposDosProgramas(tx);
    const ProgramasPlano programas = leProgramasPlano(tx);
    AcoesDoPlano acoes = leAcoesPlano(tx, reg, programas.programasPlano);
    Dotacoes dotacoes = agrupaDotacoes(tx, acoes.acoesLdo);

    MontagemOrcamento montagem;
    montagem.monta(dotacoes.grupos, reg, tipos, acoes.plano);
    montagem.ordenaChaves();
    montagem.programasForaDaLdo(programas.programasLdo);
    montagem.dotacoesForaDoPpa(dotacoes.foraDoPpa);
    return std::move(montagem.orc);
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
    const QString coluna = comum::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
    int ano = 0;  // the plan year 1..4 whose goal the exercise takes; 0 none
    for (int k = 1; k <= 4; ++k)
        if (coluna == QStringLiteral("ANO%1").arg(k)) ano = k;

    // The laws' dates and the alterations by action code, joined in memory to the plan's actions
    // the budget's keys carry: per action the goal sums of its 'AL' alterations under laws dated
    // up to the first day of the exercise, whether any of its alteration rows, of any kind and
    // date, has a goal, and whether it is excluded as of that day (those do not count).
    std::unordered_map<int, Alteracao> alteracoes;
    QDate primeiroDia;
    QHash<int, QDate> leis;
    if (ano > 0) {
        primeiroDia = PRIMEIRO_DIA_EXERCICIO(tx);
        db::forEachRow(tx, QStringLiteral("SELECT CODLEI, DTINIALT FROM PPA_CADASTRO"), {}, [&](const db::Row& r) {
            if (!r["DTINIALT"].isNull()) leis.insert(r["CODLEI"].toInt(), r["DTINIALT"].toDate());
        });
        // Columns by position: this loop reads every alteration of the plan's actions.
        db::forEachRow(tx, kAlteracoes, {}, [&](const db::Row& r) {
            Alteracao& a = alteracoes[r[0].toInt()];
            const Metas m{r[3].toDecimal(), r[4].toDecimal(), r[5].toDecimal(), r[6].toDecimal()};
            if (algumaMeta(m)) a.comMeta = true;
            const auto lei = r[1].isNull() ? leis.cend() : leis.constFind(r[1].toInt());
            if (lei == leis.cend() || *lei > primeiroDia) return;
            const QString situacao = r[2].toString();
            if (situacao == QLatin1String("AL"))
                acumula(a.metas, m);
            else if (situacao == QLatin1String("EX"))
                a.excluida = true;
        });
    }

    std::vector<AcaoLoa> acoes;
    acoes.reserve(orcamento.chaves.size());
    std::vector<AcaoPlano> doPlano;
    for (const OrcamentoLoa::Chave& k : orcamento.chaves) {
        AcaoLoa a = k.acao;
        if (ano > 0) {
            doPlano.clear();
            for (const AcaoPlanoLoa& x : k.plano) {
                if (const auto alt = alteracoes.find(x.CODACAO); alt != alteracoes.end() && alt->second.excluida)
                    continue;
                bool incluida = false;
                if (x.TIPO_LANC == QLatin1String("IN") && x.CODLEI) {
                    const auto lei = leis.constFind(*x.CODLEI);
                    incluida = lei != leis.cend() && *lei <= primeiroDia;
                }
                doPlano.push_back({x.CODACAO, x.TIPO_LANC, x.TIPO_LANC == QLatin1String("NV"), incluida, x.metas});
            }
            const Metas g = doPlano.empty() ? Metas{} : metaDaChave(doPlano, alteracoes, somaMeta);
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
