/*
 * Builds the annex rows from the grouped journal and picks the entities the annex covers. One pass
 * over the groups sends each either to a row keyed by a nine-character account group, or to a side
 * table of final balances, or to neither. A second pass in key order subtracts those balances and
 * the class-3 and class-4 corrections from the rows concerned, nets each row and adds it to the
 * totals. The first pass must be complete before the second, since a row's adjustment may draw on
 * many groups.
 */
#include "core/reports/AnexoFinanceiro.h"

#include "platform/db/Statement.h"

#include <map>

namespace zovran::reports {

namespace {

const Decimal kZero(0, 2);

// Receipts and payments of a group: the larger side less the other.
void resultado(LinhaAnexo& l) {
    // Only one of the two can be above zero: credits of 100 and debits of 30 give RECEITA 70 and
    // DESPESA 0, and equal sides give 0 in both.
    l.RECEITA = l.CREDI > l.DEBIT ? l.CREDI - l.DEBIT : kZero;
    l.DESPESA = l.DEBIT > l.CREDI ? l.DEBIT - l.CREDI : kZero;
}

// Decides whether a group enters the annex rows. Kinds 2 to 33 can pass, and a null kind is
// refused before it is dereferenced.
bool ativo(const GrupoDiario& g, int ano) {
    if (!g.noPlano || !g.tipo || *g.tipo <= 1 || *g.tipo >= 34) return false;
    static const QStringList contas = {
        QStringLiteral("112"), QStringLiteral("113"), QStringLiteral("115"), QStringLiteral("119"),
        QStringLiteral("121"), QStringLiteral("122"), QStringLiteral("123"), QStringLiteral("124"),
        QStringLiteral("211"), QStringLiteral("212"), QStringLiteral("213"), QStringLiteral("214"),
        QStringLiteral("217"), QStringLiteral("221"), QStringLiteral("222"), QStringLiteral("223"),
        QStringLiteral("224"), QStringLiteral("227"), QStringLiteral("228"), QStringLiteral("229"),
        QStringLiteral("23"),  QStringLiteral("3"),   QStringLiteral("4")};
    const QString& c = g.balco;
    if (comecaCom(c, contas)) return true;
    // 218 is taken apart from the prefix list because one branch of it stays out: 218910100
    // enters, 218810100 does not.
    if (c.startsWith(QLatin1String("218")) && !c.startsWith(QLatin1String("21881"))) return true;
    // Receivables: from 2015 by the chart's identifier, before by a list of excluded accounts.
    if (!c.startsWith(QLatin1String("114"))) return false;
    // An empty identifier is refused as well as "F", so from 2015 an account without one stays out
    // of the annex.
    if (ano > 2014) return !g.identificador.isEmpty() && g.identificador != QLatin1String("F");
    static const QStringList excluidas = {QStringLiteral("1141109"), QStringLiteral("1141110"),
                                          QStringLiteral("1141111"), QStringLiteral("1141112"),
                                          QStringLiteral("1141113"), QStringLiteral("1141114")};
    // Comparing the first seven characters excludes everything below a listed account, so
    // 114110901 is out through 1141109.
    return !excluidas.contains(c.left(7));
}

// Picks the groups that feed the adjustments. The two prefix sets have different kind limits, up
// to 33 and up to 31. None of these prefixes falls under those of ativo, so testing this second in
// the loop loses no group.
bool saldoFinal(const GrupoDiario& g) {
    if (!g.noPlano || !g.tipo) return false;
    if (*g.tipo < 34 && comecaCom(g.balco, {QStringLiteral("5317"), QStringLiteral("5327")})) return true;
    return *g.tipo < 32 && comecaCom(g.balco, {QStringLiteral("8912102"), QStringLiteral("8912203")});
}

// Pads a prefix to the nine-character form used as row key, "211" giving "211000000". The prefix
// must not be longer than nine characters.
QString zeros(const QString& inicio) { return inicio + QString(9 - inicio.size(), QLatin1Char('0')); }

// The class-3 and class-4 corrections: debits and credits of the budget
// execution accounts, type below 34, up to the end of the exercise.
Termo termo34(QStringList prefixos, Soma soma) {
    return {.prefixos = std::move(prefixos), .tipoMaximo = 33, .soma = soma};
}

}  // namespace

AnexoFinanceiro calculaAnexo(const DiarioAgrupado& diario, int ano) {
    // CDSATIVO: the groups N1, N2, N3 of the annex accounts.
    std::map<QString, LinhaAnexo> porN3;
    // CdsSaldoFinal: |credits - debits| per expense group and account (debits and credits as SQL sums).
    struct Lados {
        // A side stays empty until a group brings a non-null sum, which keeps "no entries" apart
        // from a sum of zero; saldoDe depends on that difference.
        std::optional<Decimal> d, c;
    };
    std::map<std::pair<QString, QString>, Lados> finais;
    for (const GrupoDiario& g : diario.grupos()) {
        if (ativo(g, ano)) {
            const QString& c = g.balco;
            const bool classe34 = c.startsWith(QLatin1Char('3')) || c.startsWith(QLatin1Char('4'));
            const QString n1 = zeros(c.left(1));
            // The depth of the key varies: classes 3 and 4 collapse into one row each (300000000,
            // 400000000), 23 is grouped at two digits (230000000), and the rest at three, so
            // 211110100 goes to 211000000.
            const QString n3 = classe34 ? n1 : c.startsWith(QLatin1String("23")) ? zeros(c.left(2)) : zeros(c.left(3));
            LinhaAnexo& l = porN3[n3];
            // The map creates a missing row with an empty N3, which marks it as new. Its keys and
            // zero sums must be set before the first addition.
            if (l.N3.isEmpty()) {
                l.N1 = n1;
                l.N2 = classe34 ? n1 : zeros(c.left(2));
                l.N3 = n3;
                l.DEBIT = l.CREDI = kZero;
            }
            l.DEBIT += g.debito.value_or(kZero);
            l.CREDI += g.credito.value_or(kZero);
        } else if (saldoFinal(g)) {
            Lados& s = finais[{g.grupoDespesa, g.balco}];
            if (g.debito) s.d = s.d ? *s.d + *g.debito : *g.debito;
            if (g.credito) s.c = s.c ? *s.c + *g.credito : *g.credito;
        }
    }
    // Adds up the absolute balance of each matching expense group and account, so credits less
    // debits of 50 and -20 give 70, not 30. An account with only one side filled adds nothing.
    auto saldoDe = [&](const QStringList& grupos, const QStringList& contas) {
        Decimal total = kZero;
        for (const auto& [chave, s] : finais) {
            if (!grupos.contains(chave.first) || !contas.contains(chave.second)) continue;
            if (s.d && s.c) total += (*s.c - *s.d).abs();
        }
        return total;
    };

    const Termo ajusteDespesa3511 =
        termo34({QStringLiteral("3511201"), QStringLiteral("3511202"), QStringLiteral("3511203")}, Soma::LiquidoDebito);
    const Termo ajusteDespesa62213 = termo34({QStringLiteral("62213")}, Soma::LiquidoCredito);
    const Termo ajusteReceita6212 = termo34({QStringLiteral("45112"), QStringLiteral("6212")}, Soma::LiquidoCredito);
    const Termo ajusteReceita6213 = termo34({QStringLiteral("6213")}, Soma::LiquidoCredito);
    // Existence is asked separately from the sum: correction entries that add up to zero leave the
    // class-3 debit as it is, while no entries at all clear it.
    const bool temAjusteDespesa = diario.existe(ajusteDespesa3511) || diario.existe(ajusteDespesa62213);
    const Decimal ajusteDespesa = diario.soma(ajusteDespesa3511) + diario.soma(ajusteDespesa62213);

    AnexoFinanceiro a;
    a.receita = a.despesa = kZero;
    for (auto& [n3, l] : porN3) {
        // Nets the row with its raw sums; this result stands for the rows that get no adjustment
        // below.
        resultado(l);
        bool ajustada = true;
        if (comecaCom(n3, {QStringLiteral("211"), QStringLiteral("212"), QStringLiteral("213")})) {
            const QStringList grupos =
                n3.startsWith(QLatin1String("211")) ? QStringList{QStringLiteral("1")}
                : n3.startsWith(QLatin1String("212"))
                    ? QStringList{QStringLiteral("2")}
                    : QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
            // With debits 500, credits 300 and balances of 200 (8912) and 50 (5317, 5327), the row
            // becomes 300 against 250 and its DESPESA 50.
            l.DEBIT -= saldoDe(grupos, {QStringLiteral("891210200"), QStringLiteral("891220300")});
            l.CREDI -= saldoDe(grupos, {QStringLiteral("531700000"), QStringLiteral("532700000")});
        } else if (n3.startsWith(QLatin1Char('3'))) {
            // Without entries of the expense correction accounts the debit becomes 0, not the unadjusted debit.
            l.DEBIT = temAjusteDespesa ? l.DEBIT - ajusteDespesa : kZero;
        } else if (n3.startsWith(QLatin1Char('4'))) {
            // Unlike class 3, a missing correction leaves the credit of class 4 untouched.
            if (diario.existe(ajusteReceita6212)) l.CREDI -= diario.soma(ajusteReceita6212);
            if (diario.existe(ajusteReceita6213)) l.CREDI -= diario.soma(ajusteReceita6213);
        } else {
            ajustada = false;
        }
        if (ajustada) {
            l.CALCULADO = QStringLiteral("S");
            // The sides have changed, so receipts and payments must be netted again before they
            // reach the totals.
            resultado(l);
        }
        a.receita += l.RECEITA;
        a.despesa += l.DESPESA;
        a.linhas.push_back(l);
    }
    return a;
}

QList<int> entidadesDoAnexo(db::Connection& cn, int empresa) {
    const db::Value tipo = db::scalar(cn, QStringLiteral("SELECT FIRST 1 QVL_TIPOBALANC FROM CADCLI"));
    if (tipo.toTrimmed() != QLatin1String("G")) return {empresa};
    QList<int> l;
    // The inner select finds the court code of the given entity, the outer one the entities
    // holding that same code.
    for (const db::Row& r : db::query(cn,
                                      QStringLiteral("SELECT T.EMPRESA FROM TABEMPRESA T WHERE T.CODZOVRAN = "
                                                     "(SELECT E.CODZOVRAN FROM TABEMPRESA E WHERE E.EMPRESA = ?) "
                                                     "ORDER BY T.EMPRESA"),
                                      {empresa}))
        l << r["EMPRESA"].toInt();
    return l;
}

}  // namespace zovran::reports
