// The budget-law data: the programs and functional keys of the appropriations, and the plan's
// physical goals of each key and of each program number.
#include "core/planning/DadosLoa.h"
#include "core/planning/DadosSql.h"
#include "core/planning/DicionarioTextos.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

#include <QSet>

namespace zovran::planning {

namespace {

constexpr int kNulo = DicionarioTextos::kNulo;

// A container emptied with its memory given back (assigning {} to a vector keeps its capacity).
template <class C>
void libera(C& c) {
    c = C();
}

// The registers of entities, organs and units with their court codes, and the plan's programs
// and laws, read whole (a few small statements) and looked up in memory. Organs and units by the
// numbers of their codes without trailing blanks (a null code is the empty one).
struct Registros {
    struct Orgao {
        int PODER, ORGAO;
        bool operator==(const Orgao&) const = default;
        friend size_t qHash(const Orgao& o, size_t seed) { return qHashMulti(seed, o.PODER, o.ORGAO); }
    };
    struct Unidade {
        int PODER, ORGAO, UNIDADE;
        bool operator==(const Unidade&) const = default;
        friend size_t qHash(const Unidade& u, size_t seed) { return qHashMulti(seed, u.PODER, u.ORGAO, u.UNIDADE); }
    };
    QHash<int, std::optional<int>> entidades;
    QHash<Orgao, std::optional<int>> orgaos;
    QHash<Unidade, std::optional<int>> unidades;

    Registros(db::Transaction& tx, DicionarioTextos& textos) {
        const auto codigo = [&textos](const db::Field& f) { return textos.semBrancos(textos.numero(f.toString())); };
        db::forEachRow(tx, QStringLiteral("SELECT EMPRESA, CODZOVRAN FROM TABEMPRESA"), {},
                       [&](const db::Row& r) { entidades.insert(r["EMPRESA"].toInt(), sql::inteiro(r["CODZOVRAN"])); });
        db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, CODZOVRAN FROM TABORGAO"), {}, [&](const db::Row& r) {
            orgaos.insert({codigo(r["PODER"]), codigo(r["ORGAO"])}, sql::inteiro(r["CODZOVRAN"]));
        });
        db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODZOVRAN FROM TABUNIDADE"), {},
                       [&](const db::Row& r) {
                           unidades.insert({codigo(r["PODER"]), codigo(r["ORGAO"]), codigo(r["UNIDADE"])},
                                           sql::inteiro(r["CODZOVRAN"]));
                       });
    }

    // The court codes of a row's entity, organ and unit (codes as numbers without trailing
    // blanks, kNulo when null): each absent when not registered (a registered one may have an
    // empty code).
    struct Codigos {
        std::optional<std::optional<int>> UG, UO, UE;
    };
    Codigos codigos(const std::optional<int>& empresa, int poder, int orgao, int unidade) const {
        Codigos c;
        if (empresa)
            if (const auto it = entidades.constFind(*empresa); it != entidades.cend()) c.UG = *it;
        if (poder == kNulo || orgao == kNulo) return c;
        if (const auto it = orgaos.constFind({poder, orgao}); it != orgaos.cend()) c.UO = *it;
        if (unidade == kNulo) return c;
        if (const auto it = unidades.constFind({poder, orgao, unidade}); it != unidades.cend()) c.UE = *it;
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

// The functional key UG.UO.UE.FUNCAO.SUBFUNCAO.PROGRAMA.PROJATIV, compared part by part: the texts
// as the numbers of the load's dictionary, without trailing blanks, a null text as the empty one.
struct Chave {
    int UG = 0, UO = 0, UE = 0;
    int FUNCAO = 0, SUBFUNCAO = 0, PROGRAMA = 0, PROJATIV = 0;
    bool operator==(const Chave&) const = default;
    friend size_t qHash(const Chave& c, size_t seed) {
        return qHashMulti(seed, c.UG, c.UO, c.UE, c.FUNCAO, c.SUBFUNCAO, c.PROGRAMA, c.PROJATIV);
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
// subfunction, program, project/activity (texts as numbers without trailing blanks, kNulo when
// null: an empty text apart from a null one).
struct Classificacao {
    std::optional<int> EMPRESA;
    int PODER = kNulo, ORGAO = kNulo, UNIDADE = kNulo, FUNCAO = kNulo, SUBFUNCAO = kNulo, PROGRAMA = kNulo,
        PROJATIV = kNulo;
    bool operator==(const Classificacao&) const = default;
    bool completa() const {
        return EMPRESA && PODER != kNulo && ORGAO != kNulo && UNIDADE != kNulo && FUNCAO != kNulo &&
               SUBFUNCAO != kNulo && PROGRAMA != kNulo && PROJATIV != kNulo;
    }
    friend size_t qHash(const Classificacao& c, size_t seed) {
        return qHashMulti(seed, c.EMPRESA.has_value(), c.EMPRESA.value_or(0), c.PODER, c.ORGAO, c.UNIDADE, c.FUNCAO,
                          c.SUBFUNCAO, c.PROGRAMA, c.PROJATIV);
    }
};

// The texts FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV of an appropriation that its key carries, as
// written (numbers, kNulo when null).
using Escritos = std::array<int, 4>;

struct Grupo {
    Classificacao k;
    int id = 0;  // the lowest ID of the group
    Decimal dotac;
    bool foraDoPpa = false;  // no action of an LDO program has the classification
    Escritos escritos{};     // the texts of the appropriation with the lowest ID
};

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
    int numero = 0;  // without trailing blanks, a null number as the empty one
    bool ldo = false;
};

struct ProgramasPlano {
    QHash<int, ProgramaPlano> programasPlano;  // by CODPROG
    QSet<int> programasLdo;                    // numbers without trailing blanks
};

ProgramasPlano leProgramasPlano(db::Transaction& tx, DicionarioTextos& textos) {
    QHash<int, ProgramaPlano> programasPlano;
    QSet<int> programasLdo;
    db::forEachRow(tx, QStringLiteral("SELECT CODPROG, PROGRAMA, LDO FROM PPA_PROGRAMA"), {}, [&](const db::Row& r) {
        const bool ldo = r[2].toString() == QLatin1String("S") && !r[1].isNull();
        const int numero = textos.semBrancos(textos.numero(r[1].toString()));
        programasPlano.insert(r[0].toInt(), {numero, ldo});
        if (ldo) programasLdo.insert(numero);
    });
    return {std::move(programasPlano), std::move(programasLdo)};
}

// The plan's actions, read once: the classifications of the LDO programs' actions, and the
// actions of every program by functional key of court codes.
struct AcoesDoPlano {
    QSet<Classificacao> acoesLdo;
    QHash<Chave, std::vector<AcaoPlanoLoa>> plano;
};

AcoesDoPlano leAcoesPlano(db::Transaction& tx, const Registros& reg, const QHash<int, ProgramaPlano>& programasPlano,
                          DicionarioTextos& textos) {
    QSet<Classificacao> acoesLdo;
    QHash<Chave, std::vector<AcaoPlanoLoa>> plano;
    const int vazio = textos.numero(QString());
    const auto ouVazio = [vazio](int n) { return n == kNulo ? vazio : n; };
    const auto codigo = [&textos](const db::Field& f) { return textos.semBrancos(textos.numero(f)); };
    // Columns by position: this loop reads every action of the plan.
    db::forEachRow(tx, kAcoesPlano, {}, [&](const db::Row& r) {
        if (r[1].isNull()) return;
        const auto p = programasPlano.constFind(r[1].toInt());
        if (p == programasPlano.cend()) return;
        const std::optional<int> empresa = sql::inteiro(r[2]);
        const int poder = codigo(r[3]), orgao = codigo(r[4]), unidade = codigo(r[5]);
        const int funcao = codigo(r[6]), subfuncao = codigo(r[7]), projativ = codigo(r[8]);
        if (p->ldo) acoesLdo.insert({empresa, poder, orgao, unidade, funcao, subfuncao, p->numero, projativ});
        if (r[0].isNull()) return;
        const Registros::Codigos c = reg.codigos(empresa, poder, orgao, unidade);
        if (!c.UG || !c.UO || !c.UE || !*c.UG || !*c.UO || !*c.UE) return;
        plano[Chave{**c.UG, **c.UO, **c.UE, ouVazio(funcao), ouVazio(subfuncao), p->numero, ouVazio(projativ)}]
            .push_back({r[0].toInt(),
                        textos.texto(textos.numero(r[9].toString())),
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

// The appropriations, one plain statement, grouped by classification in memory (the groups in
// the order they first appear); the lines outside the plan kept for the memo.
struct Dotacoes {
    std::vector<Grupo> grupos;
    std::vector<ForaDoPpa> foraDoPpa;
};

Dotacoes agrupaDotacoes(db::Transaction& tx, const QSet<Classificacao>& acoesLdo, DicionarioTextos& textos) {
    Dotacoes d;
    QHash<Classificacao, size_t> indice;  // the groups by classification
    db::forEachRow(
        tx,
        QStringLiteral(
            "SELECT ID, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, FICHA, "
            "CODLO, CFPRO FROM DESORC"),
        {}, [&](const db::Row& r) {
            // Columns by position: this loop reads every appropriation.
            const int id = r[0].toInt();
            const Escritos escritos{textos.numero(r[5]), textos.numero(r[6]), textos.numero(r[7]), textos.numero(r[8])};
            // The key, built once for the appropriation.
            const Classificacao k{sql::inteiro(r[1]),
                                  textos.semBrancos(textos.numero(r[2])),
                                  textos.semBrancos(textos.numero(r[3])),
                                  textos.semBrancos(textos.numero(r[4])),
                                  textos.semBrancos(escritos[0]),
                                  textos.semBrancos(escritos[1]),
                                  textos.semBrancos(escritos[2]),
                                  textos.semBrancos(escritos[3])};
            auto it = indice.constFind(k);
            if (it == indice.cend()) {
                const bool fora = !k.completa() || !acoesLdo.contains(k);
                it = indice.insert(k, d.grupos.size());
                d.grupos.push_back({k, id, {}, fora, escritos});
            }
            Grupo& g = d.grupos[*it];
            if (id < g.id) {
                g.id = id;
                g.escritos = escritos;
            }
            g.dotac += r[9].toDecimal();
            if (g.foraDoPpa)
                d.foraDoPpa.push_back({sql::inteiro(r[10]),
                                       id,
                                       {textos.numero(r[10].toString()), textos.numero(r[1].toString()),
                                        textos.numero(r[11].toString()), textos.numero(r[12].toString())}});
        });
    // The groups are held through the assembly: no room kept for more.
    d.grupos.shrink_to_fit();
    return d;
}

// The elements of a vector put in a new order in place: position k takes the element that was at
// origem[k].
template <class T>
void reordena(std::vector<T>& v, const std::vector<size_t>& origem) {
    std::vector<bool> feito(v.size());
    for (size_t inicio = 0; inicio < v.size(); ++inicio) {
        if (feito[inicio]) continue;
        T guardado = std::move(v[inicio]);
        size_t k = inicio;
        while (origem[k] != inicio) {
            v[k] = std::move(v[origem[k]]);
            feito[k] = true;
            k = origem[k];
        }
        v[k] = std::move(guardado);
        feito[k] = true;
    }
}

// The budget assembled from the groups: per group its program and its functional key, then the
// keys in their order and the program numbers outside the LDO and the plan.
struct MontagemOrcamento {
    // A program number of the budget (without trailing blanks): as its lowest ID writes it, and
    // its program in orc.programas when TABPROGRAMA registers it.
    struct NumeroPrograma {
        int escrito;
        int id;
        std::optional<size_t> programa;
    };
    struct ValorChave {
        size_t indice;
        int id;
    };
    struct ChaveOrdem {
        std::optional<int> UG, UO, UE;
        Chave chave;
        size_t indice;
        int id;  // the key's first group's lowest ID: keys of empty court codes are apart even when equal
    };

    explicit MontagemOrcamento(DicionarioTextos& t) : textos(t) {}

    DicionarioTextos& textos;
    OrcamentoLoa orc;
    QHash<int, NumeroPrograma> numeros;  // every number of the budget
    bool programaNulo = false;
    QHash<Chave, ValorChave> indiceChave;
    std::vector<ChaveOrdem> ordem;

    // Per group: its program and its functional key. The plan's actions go to the keys that have them.
    void monta(const std::vector<Grupo>& grupos, const Registros& reg, const QHash<QString, TipoPrograma>& tipos,
               QHash<Chave, std::vector<AcaoPlanoLoa>>& plano) {
        orc.chaves.reserve(grupos.size());
        ordem.reserve(grupos.size());
        const int vazio = textos.numero(QString());
        for (const Grupo& g : grupos) {
            const Registros::Codigos c = reg.codigos(g.k.EMPRESA, g.k.PODER, g.k.ORGAO, g.k.UNIDADE);
            somaAoPrograma(g, c, tipos);
            somaAChave(g, c, plano, vazio);
        }
        for (const NumeroPrograma& n : std::as_const(numeros))
            if (n.programa) orc.programas[*n.programa].PROGRAMA = textos.texto(n.escrito);
        libera(indiceChave);
    }

    // The group's number, and its appropriation added to its program registered in TABPROGRAMA.
    void somaAoPrograma(const Grupo& g, const Registros::Codigos& c, const QHash<QString, TipoPrograma>& tipos) {
        if (g.k.PROGRAMA == kNulo) {
            programaNulo = true;
            return;
        }
        auto n = numeros.find(g.k.PROGRAMA);
        if (n == numeros.end()) {
            std::optional<size_t> programa;
            if (const auto tipo = tipos.constFind(textos.texto(g.k.PROGRAMA)); tipo != tipos.cend()) {
                programa = orc.programas.size();
                orc.programas.push_back(
                    {textos.texto(g.k.PROGRAMA), tipo->tipo, tipo->nulo, {}, {}, {}, {}, {}, {}, {}});
            }
            n = numeros.insert(g.k.PROGRAMA, {g.escritos[2], g.id, programa});
        } else if (g.id < n->id) {
            n->escrito = g.escritos[2];
            n->id = g.id;
        }
        if (!n->programa) return;
        OrcamentoLoa::Programa& p = orc.programas[*n->programa];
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

    // The key's texts: those of its appropriation with the lowest ID.
    void escreveTextos(AcaoLoa& a, const Escritos& e) const {
        a.FUNCAO = textos.texto(e[0]);
        a.SUBFUNCAO = textos.texto(e[1]);
        a.PROGRAMA = textos.texto(e[2]);
        a.PROJATIV = textos.texto(e[3]);
    }

    // The group's appropriation added to its key by court codes: appropriations of unregistered
    // entities, organs or units left out.
    void somaAChave(const Grupo& g, const Registros::Codigos& c, QHash<Chave, std::vector<AcaoPlanoLoa>>& plano,
                    int vazio) {
        if (!c.UG || !c.UO || !c.UE) return;
        const auto ouVazio = [vazio](int n) { return n == kNulo ? vazio : n; };
        const Chave chave{c.UG->value_or(0),      c.UO->value_or(0),     c.UE->value_or(0),    ouVazio(g.k.FUNCAO),
                          ouVazio(g.k.SUBFUNCAO), ouVazio(g.k.PROGRAMA), ouVazio(g.k.PROJATIV)};
        const bool completos = c.UG->has_value() && c.UO->has_value() && c.UE->has_value();
        // Codes that are empty make a key apart from the code 0.
        auto it = completos ? indiceChave.find(chave) : indiceChave.end();
        if (it == indiceChave.end()) {
            const size_t i = orc.chaves.size();
            orc.chaves.push_back({{}, completos, {}});
            if (completos) {
                indiceChave.insert(chave, ValorChave{i, g.id});
                // The plan's actions of the key go with it.
                if (const auto p = plano.find(chave); p != plano.end()) orc.chaves[i].plano = std::move(*p);
            }
            ordem.push_back({*c.UG, *c.UO, *c.UE, chave, i, g.id});
            AcaoLoa& a = orc.chaves[i].acao;
            a.ORGAO = chave.UG;
            a.UO = chave.UO;
            a.UE = chave.UE;
            escreveTextos(a, g.escritos);
            a.VALOR1 = g.dotac;
            return;
        }
        AcaoLoa& a = orc.chaves[it->indice].acao;
        if (g.id < it->id) {
            it->id = g.id;
            escreveTextos(a, g.escritos);
        }
        a.VALOR1 += g.dotac;
    }

    // The keys in their order (empty codes first; equal keys of empty codes by their lowest ID).
    void ordenaChaves() {
        const std::vector<int> posicao = textos.ordem();
        const auto criterio = [&posicao](const ChaveOrdem& o) {
            const auto texto = [&posicao](int n) { return posicao[size_t(n)]; };
            return std::tuple(o.UG, o.UO, o.UE, texto(o.chave.FUNCAO), texto(o.chave.SUBFUNCAO),
                              texto(o.chave.PROGRAMA), texto(o.chave.PROJATIV), o.id);
        };
        std::sort(ordem.begin(), ordem.end(),
                  [&criterio](const ChaveOrdem& l, const ChaveOrdem& r) { return criterio(l) < criterio(r); });
        std::vector<size_t> origem;
        origem.reserve(ordem.size());
        for (const ChaveOrdem& o : ordem) origem.push_back(o.indice);
        libera(ordem);
        reordena(orc.chaves, origem);
    }

    // The budget's program numbers that no LDO program carries (an empty number first).
    void programasForaDaLdo(const QSet<int>& programasLdo) {
        if (programaNulo) orc.foraDaLdo << QString();
        QStringList fora;
        for (auto it = numeros.cbegin(); it != numeros.cend(); ++it)
            if (!programasLdo.contains(it.key())) fora << textos.texto(it->escrito);
        std::sort(fora.begin(), fora.end(),
                  [](const QString& l, const QString& r) { return semBrancos(l) < semBrancos(r); });
        orc.foraDaLdo += fora;
        libera(numeros);
    }

    // The appropriations outside the plan, by FICHA (empty first), then ID.
    void dotacoesForaDoPpa(std::vector<ForaDoPpa>& foraDoPpa) {
        std::sort(foraDoPpa.begin(), foraDoPpa.end(), [](const ForaDoPpa& l, const ForaDoPpa& r) {
            return std::tie(l.ficha, l.id) < std::tie(r.ficha, r.id);
        });
        orc.foraDoPpa.reserve(foraDoPpa.size());
        for (const ForaDoPpa& f : foraDoPpa) orc.foraDoPpa.push_back(f.d);
        libera(foraDoPpa);
    }
};

}  // namespace

OrcamentoLoa CARREGA_ORCAMENTO_LOA(db::Transaction& tx) {
    DicionarioTextos textos;
    const Registros reg(tx, textos);
    const QHash<QString, TipoPrograma> tipos = tiposDosProgramas(tx);
    const ProgramasPlano programas = leProgramasPlano(tx, textos);
    AcoesDoPlano acoes = leAcoesPlano(tx, reg, programas.programasPlano, textos);
    Dotacoes dotacoes = agrupaDotacoes(tx, acoes.acoesLdo, textos);
    libera(acoes.acoesLdo);

    // Each phase lets go of what the next ones no longer need.
    MontagemOrcamento montagem(textos);
    montagem.monta(dotacoes.grupos, reg, tipos, acoes.plano);
    libera(dotacoes.grupos);
    libera(acoes.plano);
    montagem.ordenaChaves();
    montagem.programasForaDaLdo(programas.programasLdo);
    montagem.dotacoesForaDoPpa(dotacoes.foraDoPpa);
    montagem.orc.textos = std::move(textos).textos();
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
