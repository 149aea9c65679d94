#pragma once
// The journal of one entity block of the annual balances, read once and grouped: one row per
// account, entry surplus indicator, entry type, date band and expense group, with the sums
// of debits, credits and of their difference entry by entry. Every total of the balances file and
// of the financial-balance annex is a sum over these groups (DiarioAgrupado::soma), so a block
// costs one aggregate query whatever the journal's size. The chart's data of a group's account
// comes from the chart read once (PlanoContas), so the journal's query joins nothing.
#include "platform/db/Connection.h"
#include "platform/text/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <climits>
#include <optional>
#include <vector>

namespace zovran::reports {

// Where an entry's date stands against the first of January of the exercise (entries after the
// last day of the exercise are not read).
enum class Faixa : int { Antes = 0, Primeiro = 1, Depois = 2 };

struct GrupoDiario {
    QString balco;            // the entry's account
    bool noPlano = false;     // the account is in CONPLA_TCE
    bool n6NoPlano = false;   // its level-6 account is in CONPLA_TCE too
    QString identificador;    // the chart's IDENTIFICADOR_SUP_FINAN
    QString supFin;           // the entry's ISF, else the chart's identifier
    std::optional<int> tipo;  // IE, in its band: 1 (up to 1), 31 (2 to 31), 32, 33, 34, 35 (above 34)
    Faixa faixa = Faixa::Depois;
    QString grupoDespesa;                  // third character of CDCATEC (only for the annex's final-balance accounts)
    std::optional<Decimal> debito;         // SUM(DEBIT): null when no entry has a debit
    std::optional<Decimal> credito;        // SUM(CREDI)
    std::optional<Decimal> porLancamento;  // SUM(DEBIT - CREDI): entries with both
};

// How a total sums its entries.
enum class Soma {
    LiquidoDebito,    // SUM(DEBIT) - SUM(CREDI); an empty side makes the total empty (0)
    LiquidoCredito,   // SUM(CREDI) - SUM(DEBIT), the same way
    DebitoNulosZero,  // debits minus credits, a null counting as 0
    PorLancDebito,    // SUM(DEBIT - CREDI) entry by entry
    PorLancCredito,   // SUM(CREDI - DEBIT) entry by entry
    Creditos,         // SUM(CREDI)
    Debitos,          // SUM(DEBIT)
};

enum class Datas { AtePrimeiro, AteFim, DoPrimeiro, AposPrimeiro };

// One sum over the entries that meet its conditions.
struct Termo {
    QStringList prefixos;      // the account starts with one of these
    QStringList exceto{};      // ... and with none of these
    bool comPlano = true;      // "with the chart"
    char supFin = 0;           // 'F', 'P' or 0 (any)
    int tipoMaximo = INT_MAX;  // IE at most this (INT_MAX: any type, also none)
    int tipoMinimo = INT_MIN;  // IE at least this
    Datas datas = Datas::AteFim;
    bool n6NoPlano = false;  // only accounts whose level-6 account is in the chart
    Soma soma = Soma::PorLancDebito;
};

bool atende(const GrupoDiario& g, const Termo& t);
bool comecaCom(const QString& conta, const QStringList& prefixos);

// The chart's accounts as the journal's groups see them: whether an account is in the chart, whether
// its level-6 account is, and its surplus indicator. Read once per run.
class PlanoContas {
public:
    struct Conta {
        bool n6NoPlano = false;
        QString identificador;
    };
    static PlanoContas le(db::Connection& cn);
    const Conta* conta(const QString& balco) const;

private:
    QHash<QString, Conta> contas_;
};

class DiarioAgrupado {
public:
    // Reads the entries of the given entities (UG) dated up to 31.12 of the year.
    static DiarioAgrupado le(db::Connection& cn, const PlanoContas& plano, const QList<int>& entidades, int ano);
    explicit DiarioAgrupado(std::vector<GrupoDiario> grupos) : grupos_(std::move(grupos)) {}

    const std::vector<GrupoDiario>& grupos() const { return grupos_; }
    // The total of one term (0 when empty).
    Decimal soma(const Termo& t) const;
    // Whether any entry meets the term.
    bool existe(const Termo& t) const;

private:
    std::vector<GrupoDiario> grupos_;
};

// "?, ?, ?" for n values.
QString marcadores(int n);

}  // namespace zovran::reports
