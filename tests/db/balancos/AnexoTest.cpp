// The financial-balance annex (annex 13A) of the fixture's city hall: its rows as computed, as
// zovran-cli annex13a prints them, and the rules of the adjustment on small journals.
#include "Fixture.h"

#include "core/reports/AnexoFinanceiro.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

using namespace zovran;
using reports::AnexoFinanceiro;
using reports::Faixa;
using reports::GrupoDiario;

namespace {

// N1|N2|N3|DEBIT|CREDI|RECEITA|DESPESA|CALCULADO, worked out by hand from balancos.sql.
const QStringList kLinhas = {
    "100000000|110000000|114000000|300.00|0.00|0.00|300.00|N",  // receivables (chart identifier P)
    "100000000|120000000|121000000|2500.00|0.00|0.00|2500.00|N",
    "200000000|210000000|211000000|60.00|300.00|240.00|0.00|S",  // less 40.00 and 200.00 of group 1
    "200000000|220000000|222000000|0.00|2500.00|2500.00|0.00|N",
    "300000000|300000000|300000000|0.00|0.00|0.00|0.00|S",  // 6070.00 less C38 6070.00
    "400000000|400000000|400000000|0.00|0.00|0.00|0.00|S",  // 5150.00 less D39; D40 is empty
};

// Flattens the rows to text in the field order given at kLinhas, amounts with two decimals. One
// list comparison then checks the number of rows, their order and the fields together, and a
// failure prints the whole row.
QStringList linhas(const AnexoFinanceiro& a) {
    QStringList out;
    for (const auto& l : a.linhas)
        out << QStringList{l.N1,
                           l.N2,
                           l.N3,
                           l.DEBIT.toString(2),
                           l.CREDI.toString(2),
                           l.RECEITA.toString(2),
                           l.DESPESA.toString(2),
                           l.CALCULADO}
                   .join('|');
    return out;
}

// Builds one journal group in memory, so the rule cases need no database. Both chart flags are set
// to true and the range is Depois; a case varies just the account, type, sides, identifier and
// expense group.
GrupoDiario grupo(const char* conta, int tipo, std::optional<double> debito, std::optional<double> credito,
                  const char* identificador = "", const char* grupoDespesa = "") {
    GrupoDiario g;
    g.balco = conta;
    g.noPlano = true;
    g.n6NoPlano = true;
    g.identificador = identificador;
    g.tipo = tipo;
    g.faixa = Faixa::Depois;
    g.grupoDespesa = grupoDespesa;
    // The test is for presence, not for value: a 0 passed by a case still sets 0.00, while
    // std::nullopt leaves the field unset.
    if (debito) g.debito = Decimal::fromDouble(*debito, 2);
    if (credito) g.credito = Decimal::fromDouble(*credito, 2);
    // The difference dereferences both sides, so it is taken when both are there.
    // grupo("211110100", 33, 0, 3) gives 0.00 - 3.00 = -3.00.
    if (debito && credito) g.porLancamento = *g.debito - *g.credito;
    return g;
}

}  // namespace

// Follows the library path step by step: the chart is read first because the grouped journal needs
// it, then the journal of the annex's entities for 2015, then the calculation.
TEST(AnexoFinanceiro, RowsOfTheFixture) {
    auto db = test::TestDatabase::withSchema(test::sqlBalancos());
    const auto plano = reports::PlanoContas::le(db->connection());
    const auto diario =
        reports::DiarioAgrupado::le(db->connection(), plano, reports::entidadesDoAnexo(db->connection(), 1), 2015);
    const AnexoFinanceiro a = reports::calculaAnexo(diario, 2015);
    EXPECT_EQ(linhas(a), kLinhas);
    // The totals are the sums of the RECEITA and DESPESA columns of kLinhas: 240.00 + 2500.00 =
    // 2740.00 and 300.00 + 2500.00 = 2800.00. A change to a row there has to be carried into these
    // two figures and into the CommandLine test.
    EXPECT_EQ(a.receita.toString(2), "2740.00");
    EXPECT_EQ(a.despesa.toString(2), "2800.00");
    // The chamber has no entries: no rows.
    EXPECT_TRUE(
        reports::calculaAnexo(reports::DiarioAgrupado::le(db->connection(), plano, {2}, 2015), 2015).linhas.empty());
}

// Runs the program on the same SQL script as RowsOfTheFixture. The arguments name no year, yet the
// rows expected are those computed for 2015.
TEST(AnexoFinanceiro, CommandLine) {
    auto db = test::TestDatabase::withSchema(test::sqlBalancos());
    const test::SaidaCli s =
        test::executaPrograma(ZOVRAN_CLI_PATH, *db, {"annex13a", "--entity", "1", "--database", db->path()});
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    QStringList esperado;
    // The expected output is derived from kLinhas, so both tests share one set of figures. The
    // order counts: the rows first, then the two totals.
    for (const QString& l : kLinhas) esperado << "ROW " + l;
    esperado << "RECEITA 2740.00"
             << "DESPESA 2800.00";
    EXPECT_EQ(s.linhas, esperado);
    // The error text has to be empty even when the status is 0, so a stray warning fails the test
    // too.
    EXPECT_EQ(s.erros, QString());
}

// Hands small group lists straight to DiarioAgrupado. In the first case the debits 5 and 7 drop
// out and the credits 3 + 1 give 4.00; in the second the 10 of 531700000 comes off the 100, and
// the 20 of 891210200 does not.
TEST(AnexoFinanceiro, Rules) {
    struct Caso {
        const char* nome;
        // The year decides how receivables are picked. Account 114110100 counts in 2015 through
        // its P, and in 2014 although it carries F, while 114110900 is left out in 2014 although
        // it carries P.
        int ano;
        std::vector<GrupoDiario> grupos;
        QStringList linhas;
    };
    // Some sums traced: for 213 the debit 50 less the 5 of group 4 gives 45.00, and the 7 of group
    // 1 changes nothing; for class 4 the credit 100 less 30 and 20 gives 50.00. With equal sides
    // of 12.00 the row stays, with both result columns at 0.00.
    const Caso casos[] = {
        {"types 1 and 34 never count; 32 and 33 count",
         2015,
         {grupo("211110100", 1, 5, 0), grupo("211110100", 34, 7, 0), grupo("211110100", 33, 0, 3),
          grupo("211110100", 32, 0, 1)},
         {"200000000|210000000|211000000|0.00|4.00|4.00|0.00|S"}},
        {"type 32 and 33 in the final balances of 5317 only",
         2015,
         {grupo("211110100", 4, 0, 100), grupo("531700000", 33, 0, 10, "", "1"),
          grupo("891210200", 32, 0, 20, "", "1")},
         {"200000000|210000000|211000000|0.00|90.00|90.00|0.00|S"}},
        {"expense groups of 213: 3 to 6",
         2015,
         {grupo("213110100", 4, 50, 0), grupo("891210200", 4, 0, 5, "", "4"), grupo("891210200", 4, 0, 7, "", "1")},
         {"200000000|210000000|213000000|45.00|0.00|0.00|45.00|S"}},
        {"class 3 without C38 entries: debit 0",
         2015,
         {grupo("311110100", 4, 80, 0)},
         {"300000000|300000000|300000000|0.00|0.00|0.00|0.00|S"}},
        {"class 4 less D39 and D40",
         2015,
         {grupo("411110100", 4, 0, 100), grupo("621200000", 4, 0, 30), grupo("621300000", 4, 0, 20)},
         {"400000000|400000000|400000000|0.00|50.00|50.00|0.00|S"}},
        {"receivables from 2015: by identifier, none without it",
         2015,
         {grupo("114110100", 4, 10, 0, "P"), grupo("114120100", 4, 10, 0, "F"), grupo("114130100", 4, 10, 0, "")},
         {"100000000|110000000|114000000|10.00|0.00|0.00|10.00|N"}},
        {"receivables up to 2014: by the excluded accounts",
         2014,
         {grupo("114110100", 4, 10, 0, "F"), grupo("114110900", 4, 10, 0, "P")},
         {"100000000|110000000|114000000|10.00|0.00|0.00|10.00|N"}},
        {"218 but not 21881; group 23 by two digits",
         2015,
         {grupo("218110100", 4, 0, 6), grupo("218810100", 4, 0, 9), grupo("237110100", 4, 0, 2)},
         {"200000000|210000000|218000000|0.00|6.00|6.00|0.00|N",
          "200000000|230000000|230000000|0.00|2.00|2.00|0.00|N"}},
        {"equal sides: receipts and payments 0",
         2015,
         {grupo("121110100", 4, 12, 12)},
         {"100000000|120000000|121000000|12.00|12.00|0.00|0.00|N"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The groups are passed in the order the case lists them, while the expected rows are
        // compared in the order calculaAnexo returns them.
        EXPECT_EQ(linhas(reports::calculaAnexo(reports::DiarioAgrupado(c.grupos), c.ano)), c.linhas);
    }
}
