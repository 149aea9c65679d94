// The updated budget-law file of a quadrimestre (LOA_ATUAL): the laws and decrees in force at the
// quadrimestre's end, the budget summary, the continued and non-continued programs with their
// indicators and actions, and the annex-18 table of the budget alterations of the decrees.
//
// The budget is read by a fixed set of grouped statements over the whole exercise (appropriations,
// alterations, decrees, programs, the plan's actions and their alterations), all dates bound as
// DATE, and joined here by program, classification, budget record and decree: the number of
// statements does not depend on the number of programs, actions or decrees.
#include "core/planning/Loa.h"
#include "core/comum/TextoDaFalha.h"

#include "core/comum/Procedimentos.h"
#include "core/data/BaseDados.h"
#include "core/layouts/planning/ZOVRAN_LOA_ATUALIZADA_2011_A.h"
#include "core/planning/DadosLoa.h"
#include "core/planning/DadosSql.h"
#include "core/planning/DicionarioTextos.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

namespace zovran::planning {

namespace L = layouts::ZOVRAN_LOA_ATUALIZADA_2011_A;
using comum::COMPLETA_ZEROS;
using comum::TIRA_ACENTOS;

namespace {

using Codigo = std::optional<int>;
using Texto = std::optional<QString>;  // a text column that may be null

Texto texto(const db::Field& f) { return f.isNull() ? Texto() : Texto(f.toString()); }
Codigo codigo(const db::Field& f) { return f.isNull() ? Codigo() : Codigo(f.toInt()); }
std::optional<Decimal> decimal(const db::Field& f) {
    return f.isNull() ? std::optional<Decimal>() : std::optional<Decimal>(f.toDecimal());
}

// "0.00" in the program's number format (decimal point, no grouping in this pattern).

// Whether every part has a value: a key with a null part equals no other key (SQL equality).
template <class... T>
bool completa(const T&... partes) {
    return (bool(partes) && ...);
}

// Ascending order with nulls first.
template <class T>
int compara(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return int(bool(a)) - int(bool(b));
    if (*a < *b) return -1;
    return *b < *a ? 1 : 0;
}

// A CHAR key as the engine compares it: trailing blanks do not count.
QString chaveChar(const db::Value& v) {
    QString t = v.toString();
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == u' ') --n;
    t.truncate(n);
    return t;
}

// The court codes of the entities, organs and units (three statements, read once), joined here to
// the rows that name them.
class CodigosTribunal {
public:
    void carrega(db::Transaction& tx) {
        if (carregado_) return;
        carregado_ = true;
        db::forEachRow(tx, QStringLiteral("SELECT EMPRESA, CODZOVRAN FROM TABEMPRESA"), {},
                       [&](const db::Row& r) { entidades_.insert(r["EMPRESA"].toInt(), codigo(r["CODZOVRAN"])); });
        db::forEachRow(tx, QStringLiteral("SELECT PODER, ORGAO, CODZOVRAN FROM TABORGAO"), {}, [&](const db::Row& r) {
            orgaos_.insert(chaveChar(r.value(0)) + u'|' + chaveChar(r.value(1)), codigo(r[2]));
        });
        db::forEachRow(
            tx, QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODZOVRAN FROM TABUNIDADE"), {}, [&](const db::Row& r) {
                unidades_.insert(chaveChar(r.value(0)) + u'|' + chaveChar(r.value(1)) + u'|' + chaveChar(r.value(2)),
                                 codigo(r[3]));
            });
    }
    // The codes of a row's EMPRESA, PODER, ORGAO and UNIDADE columns (empty where it names none).
    void de(const db::Row& r, int empresa, int poder, int orgao, int unidade, Codigo& ug, Codigo& uo,
            Codigo& ue) const {
        const db::Value& e = r.value(empresa);
        ug = e.isNull() ? Codigo() : entidades_.value(e.toInt());
        const db::Value &p = r.value(poder), &o = r.value(orgao), &u = r.value(unidade);
        if (p.isNull() || o.isNull()) {
            uo = ue = Codigo();
            return;
        }
        const QString po = chaveChar(p) + u'|' + chaveChar(o);
        uo = orgaos_.value(po);
        ue = u.isNull() ? Codigo() : unidades_.value(po + u'|' + chaveChar(u));
    }

private:
    bool carregado_ = false;
    QHash<int, Codigo> entidades_;
    QHash<QString, Codigo> orgaos_, unidades_;
};

// ---- the budget: appropriations (DESDIS) and their alterations (DESALD) ----

constexpr int kNulo = DicionarioTextos::kNulo;

// A classification of the budget: the program, the court codes of the entity, organ and unit, the
// function, subfunction and project/activity (the texts by their numbers). Equal nulls are equal,
// as GROUP BY puts them together.
struct Classificacao {
    int programa = kNulo;
    Codigo ug, uo, ue;
    int funcao = kNulo, subfuncao = kNulo, projativ = kNulo;
    bool operator==(const Classificacao&) const = default;
    // Whether every part has a value: a key with a null part equals no other key (SQL equality).
    bool completa() const {
        return programa != kNulo && ug && uo && ue && funcao != kNulo && subfuncao != kNulo && projativ != kNulo;
    }
};
size_t qHash(const Classificacao& c, size_t seed = 0) {
    return qHashMulti(seed, c.programa, c.ug.value_or(-1), c.uo.value_or(-1), c.ue.value_or(-1), c.funcao, c.subfuncao,
                      c.projativ);
}

// What an amount of an appropriation is: an initial amount, a zero one, or none.
bool diferenteZero(const std::optional<Decimal>& dotac) { return dotac && !dotac->isZero(); }
bool zero(const std::optional<Decimal>& dotac) { return dotac && dotac->isZero(); }

// One alteration of a budget record: its decree, kind, sign, whether it falls in the period, and its
// amount. Every use of the alterations is a sum over those whose record, decree, kind, sign and
// date meet a condition, so they are read as they are, without grouping them first.
struct Alteracao {
    int ficha = 0;
    int decreto = kNulo;  // the decree's text number
    int ie = 0;           // the kind, 0 when null
    int sinal = 0;
    bool noPeriodo = false;
    Decimal valor;
};

// A budget record the alterations name: the sum of its alterations of the period (when it has
// one), and its appropriations by the kind an alteration of the record adds to, supplementary (an
// initial amount, or an ordinary credit) or special (a zero amount and a special credit or none),
// and whether one of them is not an extraordinary credit.
struct Ficha {
    bool alteradaNoPeriodo = false;
    Decimal alteracoesPeriodo;
    int suplementares = 0, especiais = 0;
    bool naoExtraordinaria = false;
    void conta(const std::optional<Decimal>& dotac, const Texto& credito) {
        if (diferenteZero(dotac) || credito == QStringLiteral("OR")) ++suplementares;
        if (zero(dotac) && (!credito || *credito == QLatin1String("ES"))) ++especiais;
        if (!credito || *credito != QLatin1String("EX")) naoExtraordinaria = true;
    }
};

// The six amounts of the annex-18 statement.
struct Seis {
    Decimal suplAnulacao, suplExcesso, suplSuperavit, espAnulacao, espExcesso, espSuperavit;
};

// Adds an alteration to the six amounts once per appropriation of its record, by the kind of each.
void soma(Seis& s, const Alteracao& a, const Ficha& f) {
    const auto parte = [&](Decimal& anulacao, Decimal& excesso, Decimal& superavit) {
        if (a.ie == 1 && a.sinal > 0) anulacao += a.valor;
        if ((a.ie == 2 || a.ie == 3) && a.sinal < 0) anulacao -= a.valor;
        if (a.ie == 2 && a.sinal > 0) excesso += a.valor;
        if (a.ie == 3 && a.sinal > 0) superavit += a.valor;
    };
    for (int k = 0; k < f.suplementares; ++k) parte(s.suplAnulacao, s.suplExcesso, s.suplSuperavit);
    for (int k = 0; k < f.especiais; ++k) parte(s.espAnulacao, s.espExcesso, s.espSuperavit);
}

// One program of the budget of a register type, with its actions.
struct AcaoOrcamento {
    Codigo ug, uo, ue;
    int funcao = kNulo, subfuncao = kNulo, projativ = kNulo;
    Decimal dotacao;     // the kept appropriations
    Decimal alteracoes;  // the period's alterations of the classification
};

struct ProgramaOrcamento {
    QString programa;
    int numero = kNulo;  // the program's text number
    Codigo ug, uo, ue;   // the codes of the program's first appropriation
    Decimal saldo;
    std::vector<AcaoOrcamento> acoes;
};

// One annex-18 statement: a decree (its number, year and purpose) with alterations of the period.
struct Demonstrativo {
    QString decreto;
    int numero = kNulo;  // the decree's text number
    Codigo ano;
    Texto historico;
};

class Orcamento {
public:
    // The budget: the alterations, the appropriations, the program register and the decrees; four
    // statements. The alterations come first, so that each appropriation is added to its program's
    // and classification's sums as it is read and no appropriation is held; they are released once
    // the annex's sums are made.
    void carrega(db::Transaction& tx, const QDate& fim, const CodigosTribunal& codigos, DicionarioTextos& textos) {
        const db::Value d = sql::data(fim);
        std::vector<Alteracao> alteracoes;
        QHash<int, Ficha> fichas;  // the records the alterations name
        db::forEachRow(
            tx, QStringLiteral("SELECT FICHA, DECRETO, IE, IIF(DTLAN <= ?, 1, 0) AS NOPERIODO, VALOR FROM DESALD"), {d},
            [&](const db::Row& r) {
                const Codigo ficha = codigo(r[0]);
                Alteracao a;
                a.decreto = textos.numero(r[1]);
                a.ie = codigo(r[2]).value_or(0);
                a.noPeriodo = r[3].toInt() == 1;
                a.valor = r[4].toDecimal();  // a null amount is 0, as its sum would be
                a.sinal = a.valor.sign();
                if (a.noPeriodo) alteracoesPeriodo_ += a.valor;
                // Without a record an alteration joins no appropriation: only the
                // period's total counts it.
                if (!ficha) return;
                a.ficha = *ficha;
                Ficha& f = fichas[*ficha];
                if (a.noPeriodo) {
                    f.alteradaNoPeriodo = true;
                    f.alteracoesPeriodo += a.valor;
                }
                alteracoes.push_back(a);
            });
        QSet<int> contados;  // the programs the summary counts (a null program once)
        db::forEachRow(tx,
                       QStringLiteral("SELECT ID, FICHA, EXTRA, PROGRAMA, FUNCAO, SUBFUNCAO, PROJATIV, DOTAC, CREDITO, "
                                      "EMPRESA, PODER, ORGAO, UNIDADE FROM DESDIS"),
                       {}, [&](const db::Row& r) {
                           const int id = r.value(0).toInt();
                           const Codigo ficha = r.value(1).isNull() ? Codigo() : Codigo(r.value(1).toInt());
                           const bool orcamentaria = r.value(2).toString().trimmed() == QLatin1String("N");
                           Classificacao k;
                           k.programa = textos.numero(r[3]);
                           k.funcao = textos.numero(r[4]);
                           k.subfuncao = textos.numero(r[5]);
                           k.projativ = textos.numero(r[6]);
                           const std::optional<Decimal> dotac = decimal(r[7]);
                           const Texto credito = texto(r[8]);
                           codigos.de(r, 9, 10, 11, 12, k.ug, k.uo, k.ue);

                           const auto f = ficha ? fichas.find(*ficha) : fichas.end();
                           if (f != fichas.end()) f->conta(dotac, credito);
                           const bool alterada = f != fichas.end() && f->alteradaNoPeriodo;
                           // The appropriations the summary and the actions count: an amount, or none and an
                           // alteration of the period.
                           const bool mantida = orcamentaria && (diferenteZero(dotac) || (zero(dotac) && alterada));
                           if (mantida) contados.insert(k.programa);
                           if (orcamentaria && dotac) dotacoes_ += *dotac;
                           if (k.programa == kNulo) return;

                           Programa& p = programas_[k.programa];
                           // The first appropriation of each program (by record, then row) gives its codes.
                           if (!p.primeira || compara(ficha, p.ficha) < 0 || (ficha == p.ficha && id < p.id)) {
                               p.primeira = true;
                               p.ficha = ficha;
                               p.id = id;
                               p.ug = k.ug;
                               p.uo = k.uo;
                               p.ue = k.ue;
                           }
                           if (!orcamentaria) return;
                           const Decimal alteracaoDaFicha = alterada ? f->alteracoesPeriodo : Decimal();
                           p.alteracoes += alteracaoDaFicha;
                           if (diferenteZero(dotac) || alterada) {
                               p.mantido = true;
                               if (dotac) p.saldo += *dotac;
                           }
                           // Per classification: its kept appropriations, and the period's alterations of
                           // every appropriation of a complete one.
                           if (!k.completa() && !mantida) return;
                           Acao& a = acoes_[k];
                           if (k.completa()) a.alteracoes += alteracaoDaFicha;
                           if (mantida) {
                               a.mantida = true;
                               if (dotac) a.dotacao += *dotac;
                           }
                       });
        quantidadeProgramas_ = int(contados.size());

        // The annex's sums: per decree of every alteration of any date, and of every alteration
        // of the period; and the decrees it states.
        QSet<int> demonstrados;
        for (const Alteracao& a : alteracoes) {
            const Ficha& f = *fichas.constFind(a.ficha);
            if (a.decreto != kNulo) soma(somasDecreto_[a.decreto], a, f);
            if (!a.noPeriodo) continue;
            soma(totais_, a, f);
            // The decrees with alterations of the period that annul (a positive amount) or come
            // from revenue excess or surplus, on appropriations that are not extraordinary credits.
            if (a.decreto != kNulo && ((a.ie == 1 && a.sinal > 0) || a.ie == 2 || a.ie == 3) && f.naoExtraordinaria)
                demonstrados.insert(a.decreto);
        }
        alteracoes = {};
        fichas = {};

        db::forEachRow(tx, QStringLiteral("SELECT PROGRAMA, TIPO FROM TABPROGRAMA"), {}, [&](const db::Row& r) {
            const QString programa = r["PROGRAMA"].toString();
            const QString tipo = r["TIPO"].toTrimmed();
            const auto p = programas_.find(textos.numeroSeHouver(programa));
            if (p != programas_.end()) p->tipo = tipo;
        });
        // By decree, year and purpose, without repeats.
        std::map<QString, Demonstrativo> grupos;
        db::forEachRow(tx, QStringLiteral("SELECT DECRETO, DTLAN, HISTORICO FROM CADDECRETO"), {},
                       [&](const db::Row& r) {
                           if (r["DECRETO"].isNull()) return;
                           const QString decreto = r["DECRETO"].toString();
                           const int numero = textos.numeroSeHouver(decreto);
                           if (!demonstrados.contains(numero)) return;
                           const Demonstrativo dem{decreto, numero,
                                                   r["DTLAN"].isNull() ? Codigo() : Codigo(r["DTLAN"].toDate().year()),
                                                   texto(r["HISTORICO"])};
                           grupos.emplace(ordem(dem), dem);
                       });
        demonstrativos_.reserve(grupos.size());
        for (auto& [k, dem] : grupos) demonstrativos_.push_back(std::move(dem));
    }

    // The summary's program count: the programs with an appropriation of the budget that has an
    // amount, or none and an alteration of the period (a null program counts once, as the union
    // gives it).
    int quantidadeProgramas() const { return quantidadeProgramas_; }

    // The summary's expense total: the appropriations of the budget plus every alteration of the period.
    Decimal despesaTotal() const { return (dotacoes_ + alteracoesPeriodo_).rounded(2); }

    // P and A: the programs of the register type, by program number, each with its actions.
    std::vector<ProgramaOrcamento> programas(const QString& tipo, const DicionarioTextos& textos) const {
        std::vector<ProgramaOrcamento> lista;
        for (auto it = programas_.cbegin(); it != programas_.cend(); ++it) {
            const Programa& p = *it;
            if (!p.mantido || !p.tipo || *p.tipo != tipo) continue;
            ProgramaOrcamento o{textos.texto(it.key()), it.key(), p.ug, p.uo, p.ue, p.saldo, {}};
            // The alterations join the program by its first appropriation's codes: none without them.
            if (completa(p.ug, p.uo, p.ue)) o.saldo += p.alteracoes;
            o.saldo = o.saldo.rounded(2);
            lista.push_back(std::move(o));
        }
        std::sort(lista.begin(), lista.end(),
                  [](const ProgramaOrcamento& a, const ProgramaOrcamento& b) { return a.programa < b.programa; });
        acoesDe(lista, textos);
        return lista;
    }

    // Releases the programs and their classifications once both program lists are written.
    void liberaProgramas() {
        programas_ = {};
        acoes_ = {};
    }

    // The decrees of the annex-18 statements, by decree, year and purpose.
    const std::vector<Demonstrativo>& demonstrativos() const { return demonstrativos_; }

    // The six amounts of a decree's alterations of any date, and (T) of every alteration of the
    // period.
    Seis doDecreto(const Demonstrativo& d) const { return somasDecreto_.value(d.numero); }
    const Seis& totais() const { return totais_; }

private:
    struct Programa {
        bool primeira = false;  // the first appropriation's record, row and codes
        Codigo ficha;
        int id = 0;
        Codigo ug, uo, ue;
        std::optional<QString> tipo;  // TABPROGRAMA.TIPO
        bool mantido = false;         // an appropriation with an amount or an alteration of the period
        Decimal saldo, alteracoes;
    };
    struct Acao {
        bool mantida = false;
        Decimal dotacao, alteracoes;
    };

    void acoesDe(std::vector<ProgramaOrcamento>& lista, const DicionarioTextos& textos) const {
        QHash<int, size_t> indice;
        indice.reserve(qsizetype(lista.size()));
        for (size_t k = 0; k < lista.size(); ++k) indice.insert(lista[k].numero, k);
        for (auto it = acoes_.cbegin(); it != acoes_.cend(); ++it) {
            if (!it->mantida) continue;
            const auto p = indice.constFind(it.key().programa);
            if (p == indice.cend()) continue;
            const Classificacao& k = it.key();
            lista[*p].acoes.push_back(
                {k.ug, k.uo, k.ue, k.funcao, k.subfuncao, k.projativ, it->dotacao, it->alteracoes});
        }
        // By codes, then function, subfunction and project/activity, each text in its own order.
        const std::vector<int> lugar = textos.ordem();
        const auto comparaTexto = [&lugar](int a, int b) {
            if (a == kNulo || b == kNulo) return int(a != kNulo) - int(b != kNulo);
            return lugar[size_t(a)] - lugar[size_t(b)];
        };
        for (ProgramaOrcamento& p : lista)
            std::sort(p.acoes.begin(), p.acoes.end(), [&](const AcaoOrcamento& a, const AcaoOrcamento& b) {
                for (int c :
                     {compara(a.ug, b.ug), compara(a.uo, b.uo), compara(a.ue, b.ue), comparaTexto(a.funcao, b.funcao),
                      comparaTexto(a.subfuncao, b.subfuncao), comparaTexto(a.projativ, b.projativ)})
                    if (c != 0) return c < 0;
                return false;
            });
    }

    static QString ordem(const Demonstrativo& d) {
        // Decree text, then year (nulls first), then purpose (nulls first).
        return d.decreto + u'\x1f' +
               (d.ano ? u'\x02' + QStringLiteral("%1").arg(*d.ano, 6, 10, QLatin1Char('0')) : QString(u'\x01')) +
               u'\x1f' + (d.historico ? u'\x02' + *d.historico : QString(u'\x01'));
    }

    QHash<int, Programa> programas_;    // by the program's text number
    QHash<Classificacao, Acao> acoes_;  // the classifications of the budget's appropriations
    int quantidadeProgramas_ = 0;
    Decimal dotacoes_, alteracoesPeriodo_;  // the budget's appropriations, the period's alterations
    QHash<int, Seis> somasDecreto_;         // by the decree's text number
    Seis totais_;
    std::vector<Demonstrativo> demonstrativos_;
};

// ---- the plan's physical goals of a classification (PPA_ACOES, PPA_ACAOALT) ----

class MetasAcoes {
public:
    // Two statements: every plan action with its classification and goal, and the alterations per
    // action (their goals under laws in force at the end, of any date, and the exclusions). Only
    // the classifications whose texts the budget has are kept: no other is ever asked for.
    void carrega(db::Transaction& tx, const QString& colunaMeta, const QDate& fim, const CodigosTribunal& codigos,
                 const DicionarioTextos& textos) {
        // The goal column is one of four names, never a caller's text.
        static const QStringList kColunas{"META1", "META2", "META3", "META4"};
        if (!kColunas.contains(colunaMeta))
            throw db::DatasetError::fieldNotFound(QStringLiteral("CdsAux2"), colunaMeta);
        const db::Value d = sql::data(fim);
        struct Alt {
            std::optional<Decimal> datada, total;
            bool excluida = false;
        };
        QHash<int, Alt> alt;
        db::forEachRow(tx,
                       QStringLiteral("SELECT X.CODACAO, SUM(IIF(L.DTINIALT <= ?, CAST(X.%1 AS NUMERIC(14,2)), NULL)) "
                                      "AS DATADA, SUM(X.%1) AS TOTAL, "
                                      "MAX(IIF(X.SITUACAO = 'EX' AND L.DTINIALT <= ?, 1, 0)) AS EXCLUIDA "
                                      "FROM PPA_ACAOALT X LEFT JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI "
                                      "WHERE X.CODACAO IS NOT NULL GROUP BY X.CODACAO")
                           .arg(colunaMeta),
                       {d, d}, [&](const db::Row& r) {
                           alt.insert(r["CODACAO"].toInt(),
                                      {decimal(r["DATADA"]), decimal(r["TOTAL"]), r["EXCLUIDA"].toInt() == 1});
                       });
        // The plan's program numbers (by their text numbers) and the laws' start dates, joined here
        // to the actions.
        QHash<int, int> programas;
        db::forEachRow(tx, QStringLiteral("SELECT CODPROG, PROGRAMA FROM PPA_PROGRAMA WHERE PROGRAMA IS NOT NULL"), {},
                       [&](const db::Row& r) {
                           programas.insert(r.value(0).toInt(), textos.numeroSeHouver(r.value(1).toString()));
                       });
        QHash<int, QDate> leis;
        db::forEachRow(tx, QStringLiteral("SELECT CODLEI, DTINIALT FROM PPA_CADASTRO WHERE DTINIALT IS NOT NULL"), {},
                       [&](const db::Row& r) { leis.insert(r.value(0).toInt(), r.value(1).toDate()); });
        const auto numero = [&textos](const db::Field& f) {
            return f.isNull() ? kNulo : textos.numeroSeHouver(f.toString());
        };
        db::forEachRow(
            tx,
            QStringLiteral("SELECT CODACAO, CODPROG, FUNCAO, SUBFUNCAO, PROJATIV, CAST(%1 AS NUMERIC(14,2)) AS META, "
                           "TIPO_LANC, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE FROM PPA_ACOES")
                .arg(colunaMeta),
            {}, [&](const db::Row& r) {
                Classificacao k;
                codigos.de(r, 8, 9, 10, 11, k.ug, k.uo, k.ue);
                k.funcao = numero(r[2]);
                k.subfuncao = numero(r[3]);
                k.projativ = numero(r[4]);
                k.programa = r.value(1).isNull() ? kNulo : programas.value(r.value(1).toInt(), kNulo);
                if (!k.completa()) return;
                const Codigo codacao = codigo(r[0]);
                const Alt a = codacao ? alt.value(*codacao) : Alt{};
                // The alterations of every action of the classification, whatever its state.
                Classe& c = classes_[k];
                c.alteracoes += a.datada.value_or(Decimal());
                const QString lanc = r.value(6).toString().trimmed();
                const auto lei = r.value(7).isNull() ? leis.cend() : leis.constFind(r.value(7).toInt());
                const bool emVigor = (lanc == QLatin1String("NV") ||
                                      (lanc == QLatin1String("IN") && lei != leis.cend() && *lei <= fim)) &&
                                     !a.excluida;
                if (!emVigor) return;
                const Decimal meta = r[5].toDecimal();
                c.emVigor = true;
                c.soma += meta;
                // The representative: the lowest code whose goal with all its alterations is not zero.
                if (codacao && !(meta + a.total.value_or(Decimal())).isZero() &&
                    (!c.representante || *codacao < *c.representante)) {
                    c.representante = codacao;
                    c.metaRepresentante = meta + a.datada.value_or(Decimal());
                }
            });
    }

    // The goal text of an action's classification: the sum of the goals of the plan's actions in
    // force (somaMeta), else the goal of the representative action; "0" for a classification
    // without actions in force, "0.00" for one without a representative.
    QString meta(bool somaMeta, const Classificacao& k) const {
        const Classe* c = nullptr;
        if (k.completa()) {
            const auto it = classes_.constFind(k);
            if (it != classes_.cend()) c = &*it;
        }
        if (somaMeta) return c && c->emVigor ? text::formatGeneral(c->soma + c->alteracoes) : QStringLiteral("0");
        if (c && c->representante) return text::formatGeneral(c->metaRepresentante);
        return valor(Decimal());
    }

private:
    struct Classe {
        bool emVigor = false;
        Decimal soma, alteracoes;
        Codigo representante;
        Decimal metaRepresentante;
    };
    QHash<Classificacao, Classe> classes_;
};

// ---- the file ----

// The indicator's recent and future index columns by the exercise's column of the plan.
struct ColunasIndice {
    const Decimal LinhaMeta::*recente = nullptr;
    const Decimal LinhaMeta::*futuro = nullptr;
};
ColunasIndice colunasIndice(const QString& colunaAno) {
    if (colunaAno == QLatin1String("ANO1")) return {&LinhaMeta::INDICER, &LinhaMeta::ANO1};
    if (colunaAno == QLatin1String("ANO2")) return {&LinhaMeta::ANO1, &LinhaMeta::ANO2};
    if (colunaAno == QLatin1String("ANO3")) return {&LinhaMeta::ANO2, &LinhaMeta::ANO3};
    if (colunaAno == QLatin1String("ANO4")) return {&LinhaMeta::ANO3, &LinhaMeta::ANO4};
    return {};
}

class GeradorAtual {
public:
    GeradorAtual(ServicosPlanejamento& run, const QString& mes) : run_(run), mes_(mes) {}

    QString gera() {
        const Periodo periodo = PERIODO_QUADRIMESTRE(mes_, run_.estado().Ano);
        fim_ = periodo.fim;
        const int quad = mes_ == QLatin1String("04") ? 1 : mes_ == QLatin1String("08") ? 2 : 3;
        const QString nome = QStringLiteral("ZOVRAN_LOA_ATUALIZADO_") + run_.estado().Ano + u'_' +
                             QStringLiteral("%1").arg(quad, 2, 10, QLatin1Char('0')) + QStringLiteral("QUAD_A.XML");
        run_.setArquivoAtual(nome);
        try {
            db::Transaction tx(run_.conexao(), db::TransactionOptions{db::Isolation::Snapshot, true, 0, true});
            run_.setProgresso(0, 1);
            run_.Insere(QStringLiteral("Descritor"));
            run_.setEstado(2);
            colunaAno_ = comum::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
            colunaMeta_ = comum::RETORNA_ANO_PPA(tx, QStringLiteral("META"));
            // The lines go into the file as the document grows: each program and statement is
            // released once the next one begins.
            layouts::Document doc;
            xml::ArquivoXml arquivo(run_.caminhoArquivo(nome), QString());
            doc.streamTo(arquivo);
            const L::TXMLLOAAtualizada_t raiz = L::newDocument(
                doc,
                nomeLayout(data::LAYOUT_LOA_ATUALIZADA, QStringLiteral("ZOVRAN_LOA_ATUALIZADA_"), run_.estado().Ano));
            run_.setEstado(1);
            descritor(raiz);

            run_.verificaCancelamento();
            if (db::query(tx, QStringLiteral("SELECT FIRST 1 1 FROM CADDECRETO WHERE DTLAN <= ?"), {sql::data(fim_)})
                    .empty()) {
                run_.setProgresso(0, 1);
                run_.Insere(QStringLiteral("DeclaracaoNegativa"));
                raiz.setDeclaracaoNegativa(QStringLiteral("Nenhum dado a declarar"));
                run_.setEstado(1);
            } else {
                const L::TXMLLOAConteudoAtualizado_t conteudo = raiz.LOAConteudoAtualizado();
                layouts::streamLists(conteudo);
                legislacao(tx, conteudo);
                sumario(tx, conteudo);
                programas(tx, conteudo, QStringLiteral("ProgramaContinuadoLOA"), QStringLiteral("P"));
                programas(tx, conteudo, QStringLiteral("ProgramaNaoContinuadoLOA"), QStringLiteral("A"));
                // The goals and the budget's programs and classifications serve the programs only.
                metas_.reset();
                metasAcoes_.reset();
                orcamento_.liberaProgramas();
                anexo18(tx, conteudo);
            }
            run_.verificaCancelamento();
            return run_.grava(doc, arquivo);
        } catch (const Cancelado&) {
            throw;
        } catch (const std::exception& e) {
            run_.setEstado(0);
            const QString m = comum::textoDaFalha(e);
            run_.erro(QStringLiteral("ERRO: ") + m);
            msg::warning(m);
            return {};
        }
    }

private:
    void descritor(const L::TXMLLOAAtualizada_t& raiz) {
        const L::TXMLDescritorPlanejamentoAtualizacao_t_gen d = raiz.Descritor();
        d.setAnoExercicio(text::strToInt(run_.estado().Ano));
        d.setTipoDocumento(QStringLiteral("PLAN-LOA-ATUALIZADA"));
        d.setEntidade(text::strToInt(run_.estado().CODIGO_ENTIDADE_PLANEJAMENTO));
        d.setMunicipio(run_.estado().CODIGO_MUNICIPIO_PLANEJAMENTO);
        d.setDataCriacaoXML(run_.dataCriacao().toString(QStringLiteral("yyyy-MM-dd")));
        d.setMesExercicio(mes_);
        run_.setProgresso(1);
        run_.setEstado(1);
    }

    // L: the laws of the decrees of the period other than the budget law, the budget law, and the
    // decrees of the period; without repeats, by year then number.
    void legislacao(db::Transaction& tx, const L::TXMLLOAConteudoAtualizado_t& conteudo) {
        run_.verificaCancelamento();
        run_.setProgresso(0);
        const db::Value d = sql::data(fim_);
        const auto leis = db::query(
            tx,
            QStringLiteral("SELECT C.LEI AS LEI, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI, '03' AS TIPO FROM CADDECRETO C "
                           "WHERE C.DTLAN <= ? AND C.LEI IS NOT NULL AND C.DTLEI IS NOT NULL "
                           "AND NOT EXISTS (SELECT 1 FROM PARAMORC O WHERE O.LEI = C.LEI "
                           "AND EXTRACT(YEAR FROM O.DTLEI) = EXTRACT(YEAR FROM C.DTLEI)) "
                           "UNION SELECT O.LEI, EXTRACT(YEAR FROM O.DTLEI), '03' FROM PARAMORC O "
                           "UNION SELECT C.DECRETO, EXTRACT(YEAR FROM C.DTLAN), '06' FROM CADDECRETO C "
                           "WHERE C.DTLAN <= ? ORDER BY 2, 1"),
            {d, d});
        run_.setProgresso(0, int(leis.size()));
        run_.Insere(QStringLiteral("Legislacao"));
        int n = 0;
        for (const db::Row& r : leis) {
            const L::TXMLLegislacaoMunicipal_t_auxLOAAT item = conteudo.Legislacao().Add();
            item.setTipo(r["TIPO"].toString());
            item.setNumero(r["LEI"].toString() + u'/' + r["ANOLEI"].toString());
            run_.setProgresso(++n);
        }
        run_.setEstado(1);
    }

    void sumario(db::Transaction& tx, const L::TXMLLOAConteudoAtualizado_t& conteudo) {
        run_.verificaCancelamento();
        run_.setProgresso(0, 3);
        run_.Insere(QStringLiteral("SumarioLOA"));
        codigos_.carrega(tx);
        orcamento_.carrega(tx, fim_, codigos_, textos_);
        const L::TXMLSumarioLOA_t s = conteudo.SumarioLOA();
        s.setQuantidadeProgramas(orcamento_.quantidadeProgramas());
        run_.setProgresso(1);
        const QString total = valor(orcamento_.despesaTotal()).replace(u',', u'.');
        s.setDespesaTotalProgramas(total);
        run_.setProgresso(2);
        s.setDespesaTotalAcoes(total);
        run_.setProgresso(3);
        run_.setEstado(1);
    }

    // The programs of one register type ("P" continued, "A" not continued).
    void programas(db::Transaction& tx, const L::TXMLLOAConteudoAtualizado_t& conteudo, const QString& rotulo,
                   const QString& tipo) {
        run_.verificaCancelamento();
        run_.setProgresso(1);
        const std::vector<ProgramaOrcamento> lista = orcamento_.programas(tipo, textos_);
        run_.setProgresso(1, int(lista.size()));
        run_.Insere(rotulo);
        run_.setEstado(2);
        Problemas problema(run_);
        int n = 0;
        for (const ProgramaOrcamento& p : lista) {
            run_.verificaCancelamento();
            run_.setEstado(2);
            if (tipo == QLatin1String("P"))
                programa(tx, conteudo.ProgramaContinuadoAnual().Add(), p, problema);
            else
                programa(tx, conteudo.ProgramaNaoContinuado().Add(), p, problema);
            run_.setProgresso(++n);
        }
        run_.setProgresso(n);
        run_.setEstado(problema.levantado() ? 0 : 1);
    }

    template <class Programa>
    void programa(db::Transaction& tx, const Programa& item, const ProgramaOrcamento& p, Problemas& problema) {
        if (!completa(p.ug, p.uo, p.ue))
            problema(QStringLiteral("Classificação da Unidade Gestora e/ou Unidade Orçamentária não pode ser vazia"));
        item.setCodigoPrograma(p.programa);
        // An empty court code is written 0; the memo line above tells it.
        const auto ent = item.EntidadeOrcamentaria();
        ent.setOrgao(p.ug.value_or(0));
        ent.setUO(p.uo.value_or(0));
        ent.setUE(p.ue.value_or(0));
        item.setCustoAnualPrograma(valor(p.saldo));

        // Indicators: the plan's goals of the program as in force at the end of the quadrimestre.
        if (!metas_) metas_ = CARREGA_METAS_LOA(tx, fim_);
        const ColunasIndice col = colunasIndice(colunaAno_);
        const std::vector<LinhaMeta>& goals = metas_->doPrograma(p.programa);
        if (goals.empty()) {
            problema(QStringLiteral("MODULO CONTAS:(PROGRAMA) ") + p.programa +
                     QStringLiteral(" NÃO POSSUI INDICADOR NA LDO."));
            if (!col.recente) throw db::DatasetError::fieldNotFound(QStringLiteral("CdsMetasPPA"), colunaAno_);
            const auto ind = item.IndicadorAnual().Add();
            ind.setCodigoIndicador(QString());
            ind.setIndiceRecente(QStringLiteral("0"));
            ind.setIndiceFuturo(QStringLiteral("0"));
        }
        for (const LinhaMeta& m : goals) {
            if (!col.recente) throw db::DatasetError::fieldNotFound(QStringLiteral("CdsMetasPPA"), colunaAno_);
            const auto ind = item.IndicadorAnual().Add();
            ind.setCodigoIndicador(m.codtce ? QString::number(*m.codtce) : QString());
            ind.setIndiceRecente(COMPLETA_ZEROS(1, text::formatGeneral(m.*col.recente)));
            ind.setIndiceFuturo(COMPLETA_ZEROS(1, text::formatGeneral(m.*col.futuro)));
        }

        // Actions: the program's classifications.
        for (const AcaoOrcamento& a : p.acoes) {
            if (!metasAcoes_) {
                metasAcoes_.emplace();
                codigos_.carrega(tx);
                metasAcoes_->carrega(tx, colunaMeta_, fim_, codigos_, textos_);
            }
            const auto acao = item.AcaoDoProgramaLOA().Add();
            const auto e = acao.EntidadeOrcamentaria();
            e.setOrgao(a.ug.value_or(0));
            e.setUO(a.uo.value_or(0));
            e.setUE(a.ue.value_or(0));
            acao.setFuncaoGoverno(textos_.texto(a.funcao));
            acao.setSubfuncaoGoverno(textos_.texto(a.subfuncao));
            acao.setCodigoAcao(textos_.texto(a.projativ));
            const auto mfcf = acao.MFCFAno();
            mfcf.setQuantidadeMetaFisica(metasAcoes_->meta(
                run_.estado().SOMA_META, {p.numero, a.ug, a.uo, a.ue, a.funcao, a.subfuncao, a.projativ}));
            mfcf.setValorCustoFinanceiro(valor(a.dotacao + a.alteracoes));
        }
    }

    // The annex-18 table, when the period has alterations of a decree.
    void anexo18(db::Transaction& tx, const L::TXMLLOAConteudoAtualizado_t& conteudo) {
        run_.verificaCancelamento();
        const std::vector<Demonstrativo>& lista = orcamento_.demonstrativos();
        if (lista.empty()) return;
        const L::TXMLQuadroAnexo18_t q = conteudo.QuadroAnexo18();
        q.DemonstrativoAltOrcam().Stream();
        const db::Value d = sql::data(fim_);

        run_.setProgresso(0, 1);
        run_.Insere(QStringLiteral("Quadro18-ReceitaPrevista"));
        const db::Value receita = db::scalar(
            tx,
            QStringLiteral("SELECT COALESCE((SELECT SUM(TOTOR) FROM RECDIS WHERE EXTRA = 'N'), 0) + "
                           "COALESCE((SELECT SUM(VALOR) FROM RECALP WHERE DTLAN <= ?), 0) FROM RDB$DATABASE"),
            {d});
        q.setReceitaPrevista(valor(receita.toDecimal()));
        run_.setProgresso(1);
        run_.setEstado(1);

        run_.verificaCancelamento();
        run_.setProgresso(0, 1);
        run_.Insere(QStringLiteral("Quadro18-PercentualAutorizadoSuplementacao"));
        Problemas problema(run_);
        const auto perce = db::query(tx, QStringLiteral("SELECT FIRST 1 PERCE FROM PARAMORC ORDER BY ID"));
        if (perce.empty() || perce.front()["PERCE"].toTrimmed().isEmpty()) {
            problema(
                QStringLiteral("PERCENTUAL AUTORIZADO PARA SUPLEMENTAÇÃO NÃO INFORMADO, ENTRE NO MÓDULO "
                               "ORÇAMENTO > PARAMETROS > ORÇAMENTARIO E EFETUE A CORREÇÃO."));
            q.setPercentualAutorizadoSuplementacao(QStringLiteral("0"));
        } else {
            q.setPercentualAutorizadoSuplementacao(valor(perce.front()["PERCE"].toDecimal()));
        }
        run_.setProgresso(1);
        run_.setEstado(problema.levantado() ? 0 : 1);

        run_.verificaCancelamento();
        run_.setProgresso(0, int(lista.size()));
        run_.Insere(QStringLiteral("Quadro18-DemonstrativoAltOrc"));
        int n = 0;
        for (const Demonstrativo& dem : lista) {
            const L::TXMLDemonstrativoAltOrcam_t item = q.DemonstrativoAltOrcam().Add();
            const L::TXMLLegislacaoMunicipal_t_auxLOAAT leg = item.Legislacao();
            leg.setTipo(QStringLiteral("06"));
            leg.setNumero(dem.decreto + u'/' +
                          (dem.ano ? QStringLiteral("%1").arg(*dem.ano, 4, 10, QLatin1Char('0')) : QString()));
            item.setFinalidade(TIRA_ACENTOS(dem.historico.value_or(QString())));
            const Seis s = orcamento_.doDecreto(dem);
            item.setSuplementacaoAnulacao(valor(s.suplAnulacao));
            item.setSuplementacaoExcesso(valor(s.suplExcesso));
            item.setSuplementacaoSuperavit(valor(s.suplSuperavit));
            item.setEspecialAnulacao(valor(s.espAnulacao));
            item.setEspecialExcesso(valor(s.espExcesso));
            item.setEspecialSuperavit(valor(s.espSuperavit));
            run_.setProgresso(++n);
        }

        const Seis& t = orcamento_.totais();
        q.setTotalSuplementacaoAnulacao(valor(t.suplAnulacao));
        q.setTotalSuplementacaoExcesso(valor(t.suplExcesso));
        q.setTotalSuplementacaoSuperavit(valor(t.suplSuperavit));
        q.setTotalEspecialAnulacao(valor(t.espAnulacao));
        q.setTotalEspecialExcesso(valor(t.espExcesso));
        q.setTotalEspecialSuperavit(valor(t.espSuperavit));
        run_.setEstado(1);
    }

    ServicosPlanejamento& run_;
    QString mes_;
    QDate fim_;
    QString colunaAno_, colunaMeta_;
    CodigosTribunal codigos_;
    DicionarioTextos textos_;  // the budget's code texts, numbered once
    Orcamento orcamento_;
    std::optional<MetasLoa> metas_;
    std::optional<MetasAcoes> metasAcoes_;
};

}  // namespace

QString LOA_ATUAL(ServicosPlanejamento& run, const QString& mes) { return GeradorAtual(run, mes).gera(); }

}  // namespace zovran::planning
