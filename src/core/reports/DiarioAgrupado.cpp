/*
 * Answers many questions about the journal from one grouped read of it. PlanoContas::le loads the
 * chart of accounts, DiarioAgrupado::le uses it to complete each journal group, and existe and
 * soma then scan the groups in memory, with atende deciding whether a group meets a Termo. The
 * plan has to be read first. Later changes in the database do not show in an object already read.
 */
#include "core/reports/DiarioAgrupado.h"

#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::reports {

namespace {

// Sums as SQL adds them: a null adds nothing, all nulls give null.
void acumula(std::optional<Decimal>& total, const std::optional<Decimal>& parcela) {
    // Leaving total untouched keeps "nothing but nulls" apart from a sum of zero, which soma
    // relies on: null, 5, null, 3 gives 8, while null, null stays null.
    if (!parcela) return;
    total = total ? *total + *parcela : *parcela;
}

// The first day of the exercise is a band of its own, so it can count both in an opening balance
// (AtePrimeiro) and in the movement (DoPrimeiro), or be left out of the latter (AposPrimeiro).
bool dentro(Faixa f, Datas d) {
    switch (d) {
        case Datas::AtePrimeiro:
            return f != Faixa::Depois;
        case Datas::AteFim:
            return true;
        case Datas::DoPrimeiro:
            return f != Faixa::Antes;
        case Datas::AposPrimeiro:
            return f == Faixa::Depois;
    }
    return false;
}

std::optional<Decimal> campo(const db::Row& r, const char* nome) {
    const db::Field f = r[nome];
    if (f.isNull()) return std::nullopt;
    return f.toDecimal();
}

}  // namespace

QString marcadores(int n) {
    // Three gives "?, ?, ?"; zero gives an empty text, which could not stand inside IN ().
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

bool comecaCom(const QString& conta, const QStringList& prefixos) {
    // An empty list matches nothing: in atende, a term without prefixes takes no group, and one
    // without exceptions excludes none.
    for (const QString& p : prefixos)
        if (conta.startsWith(p)) return true;
    return false;
}

bool atende(const GrupoDiario& g, const Termo& t) {
    if (t.comPlano && !g.noPlano) return false;
    if (!comecaCom(g.balco, t.prefixos) || comecaCom(g.balco, t.exceto)) return false;
    // A zero character means no filter. Otherwise the attribute must be exactly that one
    // character, so an empty one fails.
    if (t.supFin && g.supFin != QChar(QLatin1Char(t.supFin))) return false;
    if (t.tipoMaximo != INT_MAX || t.tipoMinimo != INT_MIN) {
        // Once either bound is set, a group without a type is refused. Types are compared by band,
        // so a bound must fall on a band's edge: a maximum of 31 takes bands 1 and 31, but 20
        // would lose types 2 to 20, which are filed under 31.
        if (!g.tipo || *g.tipo > t.tipoMaximo || *g.tipo < t.tipoMinimo) return false;
    }
    if (t.n6NoPlano && !g.n6NoPlano) return false;
    return dentro(g.faixa, t.datas);
}

PlanoContas PlanoContas::le(db::Connection& cn) {
    PlanoContas p;
    db::Transaction tx(cn);
    db::forEachRow(tx,
                   QStringLiteral("SELECT P.BALCO, P.IDENTIFICADOR_SUP_FINAN, "
                                  "CASE WHEN P6.BALCO IS NULL THEN 0 ELSE 1 END AS N6_NO_PLANO "
                                  "FROM CONPLA_TCE P LEFT JOIN CONPLA_TCE P6 ON P6.BALCO = P.N6"),
                   {}, [&](const db::Row& r) {
                       // Codes are trimmed here and in DiarioAgrupado::le, since the look-up needs
                       // the two texts to be equal.
                       p.contas_.insert(r["BALCO"].toTrimmed(),
                                        Conta{r["N6_NO_PLANO"].toInt() == 1, r["IDENTIFICADOR_SUP_FINAN"].toTrimmed()});
                   });
    tx.commit();
    return p;
}

const PlanoContas::Conta* PlanoContas::conta(const QString& balco) const {
    const auto it = contas_.constFind(balco);
    // The pointer leads into contas_, so it must not outlive the plan; null means the account is
    // not in it.
    return it == contas_.constEnd() ? nullptr : &*it;
}

DiarioAgrupado DiarioAgrupado::le(db::Connection& cn, const PlanoContas& plano, const QList<int>& entidades, int ano) {
    std::vector<GrupoDiario> grupos;
    if (entidades.isEmpty()) return DiarioAgrupado(std::move(grupos));
    // The totals tell entry types apart only at 1, 31, 32, 33 and 34, so the types are grouped in
    // bands named by the highest type of each (1: up to 1, 31: 2 to 31, 35: above 34); the expense
    // group is kept only for the annex's final-balance accounts. The entries are found by the
    // entity's index: the date bound keeps nearly every entry of an exercise database, so it is left
    // out of the index choice.
    const QString sql =
        QStringLiteral(
            "SELECT X.BALCO, X.ISF, X.IE, X.FAIXA, X.GRUPO_DES, "
            "CAST(SUM(X.DEBIT) AS NUMERIC(18,2)) AS DEBITO, CAST(SUM(X.CREDI) AS NUMERIC(18,2)) AS CREDITO, "
            "CAST(SUM(X.DEBIT - X.CREDI) AS NUMERIC(18,2)) AS POR_LANCAMENTO "
            "FROM (SELECT D.BALCO, D.ISF, "
            "  CASE WHEN D.IE IS NULL THEN NULL WHEN D.IE <= 1 THEN 1 WHEN D.IE <= 31 THEN 31 "
            "    WHEN D.IE <= 34 THEN D.IE ELSE 35 END AS IE, "
            "  CASE WHEN D.DATAE < ? THEN 0 WHEN D.DATAE = ? THEN 1 ELSE 2 END AS FAIXA, "
            "  CASE WHEN D.BALCO STARTING WITH '5317' OR D.BALCO STARTING WITH '5327' "
            "    OR D.BALCO STARTING WITH '8912102' OR D.BALCO STARTING WITH '8912203' "
            "    THEN SUBSTRING(D.CDCATEC FROM 3 FOR 1) END AS GRUPO_DES, "
            "  D.DEBIT, D.CREDI "
            "  FROM CONDIA_TCE D "
            "  WHERE D.UG IN (") +
        marcadores(int(entidades.size())) +
        QStringLiteral(
            ") AND D.DATAE + 0 <= ?) X "
            "GROUP BY X.BALCO, X.ISF, X.IE, X.FAIXA, X.GRUPO_DES");
    const QDate primeiro(ano, 1, 1);
    // The values follow the question marks in the text: two for the date bands, then the entities,
    // then the last day. For 2023 and entities 1 and 2 that is 1 January twice, 1, 2, 31 December.
    // Changing the query's order means changing this one.
    db::Params p{primeiro, primeiro};
    for (int e : entidades) p.emplace_back(e);
    p.emplace_back(QDate(ano, 12, 31));
    db::Transaction tx(cn);
    db::forEachRow(tx, sql, p, [&](const db::Row& r) {
        GrupoDiario g;
        g.balco = r["BALCO"].toTrimmed();
        const PlanoContas::Conta* conta = plano.conta(g.balco);
        g.noPlano = conta != nullptr;
        g.n6NoPlano = conta && conta->n6NoPlano;
        if (conta) g.identificador = conta->identificador;
        const QString isf = r["ISF"].toTrimmed();
        // The journal's own attribute wins and the plan's stands in only for a null; a blank one
        // in the journal stays blank.
        g.supFin = r["ISF"].isNull() ? g.identificador : isf;
        if (!r["IE"].isNull()) g.tipo = r["IE"].toInt();
        // The cast ties the numbers 0, 1 and 2 of the query's CASE to the order of the Faixa
        // values.
        g.faixa = Faixa(r["FAIXA"].toInt());
        g.grupoDespesa = r["GRUPO_DES"].toTrimmed();
        g.debito = campo(r, "DEBITO");
        g.credito = campo(r, "CREDITO");
        g.porLancamento = campo(r, "POR_LANCAMENTO");
        grupos.push_back(std::move(g));
    });
    tx.commit();
    return DiarioAgrupado(std::move(grupos));
}

bool DiarioAgrupado::existe(const Termo& t) const {
    // A group counts even when its amounts are zero or null; existence is about entries, not
    // balances.
    for (const GrupoDiario& g : grupos_)
        if (atende(g, t)) return true;
    return false;
}

Decimal DiarioAgrupado::soma(const Termo& t) const {
    // The three totals are gathered separately and combined only at the end, so a side is null
    // only if it is null in every matching group.
    std::optional<Decimal> d, c, e;
    for (const GrupoDiario& g : grupos_) {
        if (!atende(g, t)) continue;
        acumula(d, g.debito);
        acumula(c, g.credito);
        acumula(e, g.porLancamento);
    }
    const Decimal zero(0, 2);
    // The kinds differ in their treatment of nulls. For entries of debit 10 with a null credit and
    // debit 5 with credit 2, LiquidoDebito gives 15 - 2 = 13, but PorLancDebito gives 3, as the
    // first entry's difference is null. With the first entry alone, LiquidoDebito gives 0 and
    // DebitoNulosZero 10.
    switch (t.soma) {
        case Soma::LiquidoDebito:
            return d && c ? *d - *c : zero;
        case Soma::LiquidoCredito:
            return d && c ? *c - *d : zero;
        case Soma::DebitoNulosZero:
            return d.value_or(zero) - c.value_or(zero);
        case Soma::PorLancDebito:
            return e.value_or(zero);
        case Soma::PorLancCredito:
            return -e.value_or(zero);
        case Soma::Creditos:
            return c.value_or(zero);
        case Soma::Debitos:
            return d.value_or(zero);
    }
    return zero;
}

}  // namespace zovran::reports
