// The trial-balance calculation against a real embedded database: periods, levels, indicators,
// scopes and the refusals that must leave the month's rows alone.
#include "support/Municipio.h"
#include "core/monthly/CalculaBalancete.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace zovran;
using zovran::test::Municipio;

namespace {

// One calculated row with its amounts as text of two decimals, so comparisons are exact and a
// failure prints the figures as a user would see them.
struct Linha {
    QString si, deb, cred, sf;
    bool operator==(const Linha& o) const { return si == o.si && deb == o.deb && cred == o.cred && sf == o.sf; }
};
// googletest uses this operator to print a row when a comparison fails; without it the report
// would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Linha& l) {
    return os << l.si.toStdString() << "/" << l.deb.toStdString() << "/" << l.cred.toStdString() << "/"
              << l.sf.toStdString();
}
using Chave = std::tuple<int, std::string, std::string>;  // UG, BALCO, ISF

// Codes are trimmed so that blank padding does not make keys differ. Two rows with the same key
// would collapse into one here, the later replacing the earlier, so a duplicate shows only by
// comparing the number of rows as well.
std::map<Chave, Linha> linhas(db::Connection& cn, int mes) {
    std::map<Chave, Linha> r;
    for (const auto& row : db::query(cn, "SELECT * FROM CONPLA_TCE_MES WHERE MES = ?", {mes}))
        r[{row["UG"].toInt(), row["BALCO"].toTrimmed().toStdString(), row["ISF"].toTrimmed().toStdString()}] = {
            row["SALDO_INICIAL"].toDecimal().toString(2), row["DEBIT"].toDecimal().toString(2),
            row["CREDI"].toDecimal().toString(2), row["SALDO_FINAL"].toDecimal().toString(2)};
    return r;
}

// The recorder must be declared before the guard: members are built in this order and destroyed in
// reverse, so the guard never refers to a recorder that is gone.
struct Sink {
    msg::RecordingSink rec;
    msg::ScopedSink guard{rec};
};

}  // namespace

TEST(CalculaBalancete, MarchOfOneEntityByLevelAndIndicator) {
    Municipio m;
    Sink s;
    // The arguments are the month, the scope type and the entity. Type 0 calculates the single
    // entity named, 1 is the joint type and 2 the consolidated one; the last two take an empty
    // entity.
    const auto res = monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "1");
    ASSERT_TRUE(res.calculado);
    const auto l = linhas(m.cn(), 3);
    // {UG, account, indicator} -> opening / debits / credits / final
    const std::map<Chave, Linha> esperado{
        {{1, "111110101", "F"}, {"1000.00", "0.00", "0.00", "1000.00"}},      // only before the period
        {{1, "111110101", "P"}, {"0.00", "50.00", "0.00", "50.00"}},          // the entry's own indicator
        {{1, "111110102", "F"}, {"100.00", "500.00", "200.25", "399.75"}},    // the account's default
        {{1, "111110100", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},  // synthetic: all indicators
        {{1, "111110000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "111000000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "110000000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "100000000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "237110101", "P"}, {"-1000.00", "0.00", "50.00", "-1050.00"}},
        {{1, "230000000", "-"}, {"-1000.00", "0.00", "50.00", "-1050.00"}},
        {{1, "200000000", "-"}, {"-1000.00", "0.00", "50.00", "-1050.00"}},
        {{1, "331110101", "-"}, {"0.00", "200.25", "0.00", "200.25"}},  // no indicator anywhere
        {{1, "300000000", "-"}, {"0.00", "200.25", "0.00", "200.25"}},
        {{1, "451120101", "-"}, {"-100.00", "0.00", "500.00", "-600.00"}},
        {{1, "400000000", "-"}, {"-100.00", "0.00", "500.00", "-600.00"}},
    };
    // Final is opening plus debits minus credits, so credit balances are negative: 100.00 + 500.00
    // - 200.25 = 399.75. Account 111110100 adds the three rows beneath it: 1000.00 + 0.00 + 100.00
    // opens with 1100.00, and 50.00 + 500.00 gives the debits. Comparing whole maps also refuses
    // rows that are not expected.
    EXPECT_EQ(l, esperado);
    // The reported count is compared with the distinct keys, which a row written twice would
    // exceed.
    EXPECT_EQ(res.linhas, long(esperado.size()));
}

TEST(CalculaBalancete, PeriodsOfOpeningJanuaryAndTheYear) {
    // The closing entries of types 32 to 34 come from this script. The plain Municipio has none,
    // and months 13 to 15 would be refused.
    Municipio m(QString::fromUtf8(zovran::test::kEncerramentoSql));
    Sink s;
    struct Caso {
        int mes;
        Chave chave;
        Linha linha;
    };
    const Caso casos[] = {
        // month 0: only 1 January counts, as movement
        {0, {1, "111110101", "F"}, {"0.00", "1000.00", "0.00", "1000.00"}},
        // January: 1 January is the opening balance, the movement starts on 2 January
        {1, {1, "111110101", "F"}, {"1000.00", "0.00", "0.00", "1000.00"}},
        // partial closing: every ordinary entry up to 31 December opens, types 32-33 move
        {13, {1, "451120101", "-"}, {"-600.00", "600.00", "0.00", "0.00"}},
        // final closing: everything up to type 33 opens, type 34 moves
        {14, {1, "237110101", "P"}, {"-1449.75", "10.00", "0.00", "-1439.75"}},
        // the whole year from the opening balances
        {15, {1, "111110101", "F"}, {"1000.00", "0.00", "10.00", "990.00"}},
    };
    // The months are calculated one after the other in the same database, and each is read back by
    // its own MES. The closing cases follow on: in month 13 the debit of 600.00 brings the opening
    // -600.00 to zero, and in month 14 -1449.75 + 10.00 gives -1439.75.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        ASSERT_TRUE(monthly::CALCULA_BALANCETE(m.cn(), c.mes, 0, "1").calculado);
        const auto l = linhas(m.cn(), c.mes);
        // The key is asserted first, since at() would throw on a missing row and hide which month
        // failed.
        ASSERT_TRUE(l.count(c.chave));
        EXPECT_EQ(l.at(c.chave), c.linha);
    }
}

TEST(CalculaBalancete, ScopesOfTheThreeTypes) {
    Municipio m;
    Sink s;
    // Isolated rows of both entities, then the consolidated type: UG 0 sums both and leaves them.
    monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "1");
    monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2");
    monthly::CALCULA_BALANCETE(m.cn(), 3, 2, "");
    auto l = linhas(m.cn(), 3);
    // Entity 1 has credits of 500.00 on this account, and entity 2 adds the other 300.00.
    EXPECT_EQ(l.at({0, "451120101", "-"}), (Linha{"-100.00", "0.00", "800.00", "-900.00"}));
    EXPECT_EQ(l.at({2, "111110101", "F"}), (Linha{"0.00", "300.00", "0.00", "300.00"}));
    EXPECT_TRUE(l.count({1, "111110101", "F"}));

    // The joint type replaces every entity's rows and leaves the consolidated ones.
    m.sqlScript("DELETE FROM CONDIA_TCE WHERE UG = 2;");
    // Entity 2 has no entries left, so its earlier rows can disappear only if the joint type
    // deletes the rows of every entity before writing, and not just those it is about to replace.
    monthly::CALCULA_BALANCETE(m.cn(), 3, 1, "");
    l = linhas(m.cn(), 3);
    EXPECT_FALSE(l.count({2, "111110101", "F"}));
    EXPECT_TRUE(l.count({0, "451120101", "-"}));
    EXPECT_TRUE(l.count({1, "451120101", "-"}));
}

TEST(CalculaBalancete, GroupModeMergesTheCourtCodeUnderTheClientEntity) {
    // Group mode needs both settings: type 'G' on the client, and entities that share one court
    // code.
    Municipio m("UPDATE CADCLI SET QVL_TIPOBALANC = 'G';\nUPDATE TABEMPRESA SET CODZOVRAN = 101;\n");
    Sink s;
    const auto res = monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2");
    ASSERT_TRUE(res.calculaMesmoCodzovran);
    const auto l = linhas(m.cn(), 3);
    // Entity 2 was asked for, yet the rows come under entity 1, the client's own. The credits of
    // 800.00 are those of both entities together, the same figure as in the consolidated scope.
    EXPECT_EQ(l.at({1, "451120101", "-"}), (Linha{"-100.00", "0.00", "800.00", "-900.00"}));
    for (const auto& [k, v] : l) EXPECT_EQ(std::get<0>(k), 1);

    // Outside the state the flag stays off and the entity is calculated alone.
    m.sqlScript("UPDATE CADCLI SET EST = 'MG';");
    EXPECT_FALSE(monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2").calculaMesmoCodzovran);
    // With the flag off, the same request writes its rows under entity 2 again.
    EXPECT_TRUE(linhas(m.cn(), 3).count({2, "451120101", "-"}));
}

TEST(CalculaBalancete, RefusalsLeaveTheMonthAsItWas) {
    struct Caso {
        const char* nome;
        int mes;
        const char* preparo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no closing entry, month 13", 13, "",
         "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível calcular o balancete!"},
        {"no closing entry, month 14", 14, "",
         "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
        {"no closing entry, month 15", 15, "",
         "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
        {"chart without level 1", 3, "INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('999999999', 'A');",
         "É necessário atualizar o plano de contas! Entre no módulo de prestação de contas Zovran, no menu plano de "
         "contas, opção atualizar plano, e efetue a atualização! "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Municipio m;
        // A row with recognisable amounts is placed in the month beforehand. A calculation that
        // deleted or rewrote rows before checking its conditions would lose it.
        m.sqlScript(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                                   "SALDO_FINAL) VALUES (%1, 1, '111110101', 'F', 1, 2, 3, 0);")
                        .arg(c.mes) +
                    QString::fromUtf8(c.preparo));
        Sink s;
        EXPECT_FALSE(monthly::CALCULA_BALANCETE(m.cn(), c.mes, 0, "1").calculado);
        // Exactly one message is expected, so a refusal must stop at the first failed condition.
        ASSERT_EQ(s.rec.messages().size(), 1u);
        EXPECT_EQ(s.rec.messages()[0].text, QString::fromUtf8(c.mensagem));
        const auto l = linhas(m.cn(), c.mes);
        ASSERT_EQ(l.size(), 1u);
        // One row with debits still at 2.00 means that the seeded row was neither deleted nor
        // recalculated.
        EXPECT_EQ(l.begin()->second.deb, "2.00");
    }
}

TEST(CalculaBalancete, EntriesWithoutIndicatorTakeTheChartDefaultAsOneRow) {
    // A blank, a null and an explicit "F" on an account whose default is "F" make one row; the
    // same blanks on an account without default (or outside the chart) make "-".
    Municipio m(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('331110102', 'DIARIAS', "
        "'A', 'D', '300000000', NULL, NULL, NULL, NULL, '331110102');\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (40, 1, '2015-03-11', "
        "'111110101', "
        "5, 1.00, 0, ' ');\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (41, 1, '2015-03-11', "
        "'111110101', "
        "5, 2.00, 0, 'F');\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (42, 1, '2015-02-11', "
        "'111110101', "
        "5, 0, 4.00, NULL);\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (43, 1, '2015-03-11', "
        "'331110102', "
        "5, 8.00, 0, ' ');\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (44, 1, '2015-03-11', "
        "'999000001', "
        "5, 0, 16.00, NULL);\n"
        // entries outside both passes of March count nowhere
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (46, 1, '2015-04-02', "
        "'999000002', "
        "5, 32.00, 0, NULL);\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (47, 1, '2015-02-27', "
        "'999000003', "
        "33, 64.00, 0, NULL);\n");
    Sink s;
    ASSERT_TRUE(monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "1").calculado);
    const auto l = linhas(m.cn(), 3);
    // The February credit of 4.00 has a null indicator and lowers the opening from 1000.00 to
    // 996.00. The blank 1.00 and the explicit "F" 2.00 join as debits of 3.00, which gives 999.00.
    EXPECT_EQ(l.at({1, "111110101", "F"}), (Linha{"996.00", "3.00", "0.00", "999.00"}));
    // A second row under "-" would mean that the default was applied after grouping and not before
    // it.
    EXPECT_EQ(l.count({1, "111110101", "-"}), 0u);
    EXPECT_EQ(l.at({1, "331110102", "-"}), (Linha{"0.00", "8.00", "0.00", "8.00"}));
    // The account is not in the chart, but its entry is still written, with a credit of 16.00
    // giving -16.00.
    EXPECT_EQ(l.at({1, "999000001", "-"}), (Linha{"0.00", "0.00", "16.00", "-16.00"}));
    EXPECT_EQ(l.count({1, "999000002", "-"}), 0u);
    // An entry of type 33 dated in February is a closing entry, so it does not enter the opening
    // balance of an ordinary month although its date lies before March.
    EXPECT_EQ(l.count({1, "999000003", "-"}), 0u);
}

TEST(CalculaBalancete, TotalsOfTheAnalyticAccountsAreThoseOfTheRowsWritten) {
    // The totals the calculation returns against the sums of the rows it wrote, for a balanced and
    // an unbalanced journal, each scope type and a closing month.
    struct Caso {
        const char* nome;
        const char* sql;
        int mes, tipo;
        const char* entidade;
    };
    const Caso casos[] = {
        {"balanced, one entity", "", 3, 0, "1"},
        {"unbalanced opening and movement",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES "
         "(60, 1, '2015-01-01', '111110102', 1, 5.25, 0);\n"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES "
         "(61, 1, '2015-03-03', '331110101', 5, 0, 0.75);\n",
         3, 0, "1"},
        {"joint",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES "
         "(61, 2, '2015-03-03', '331110101', 5, 0, 0.75);\n",
         3, 1, ""},
        {"consolidated", "", 3, 2, ""},
        {"final closing", zovran::test::kEncerramentoSql, 14, 0, "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a database of its own, because the query below filters by month and not
        // by entity; rows of another scope would be added to the sums.
        Municipio m(QString::fromUtf8(c.sql));
        Sink s;
        const auto res = monthly::CALCULA_BALANCETE(m.cn(), c.mes, c.tipo, QString::fromUtf8(c.entidade));
        ASSERT_TRUE(res.calculado);
        // The join keeps analytic accounts only, as the synthetic rows repeat the same amounts at
        // each level. The movement is credits minus debits, the opposite sign of the balances, so
        // the final total equals the opening total minus the movement.
        const auto tot = db::query(m.cn(),
                                   "SELECT COALESCE(SUM(M.SALDO_INICIAL), 0) AS SI, COALESCE(SUM(M.CREDI) - "
                                   "SUM(M.DEBIT), 0) AS MOV, COALESCE(SUM(M.SALDO_FINAL), 0) AS SF FROM CONPLA_TCE_MES "
                                   "M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO WHERE M.MES = ? AND C.TIPO = 'A'",
                                   {c.mes});
        // Four decimals are compared, so a difference smaller than a cent would show as well.
        EXPECT_EQ(res.totaisAnaliticas.saldoInicial.toString(4), tot.front()["SI"].toDecimal().toString(4));
        EXPECT_EQ(res.totaisAnaliticas.movimento.toString(4), tot.front()["MOV"].toDecimal().toString(4));
        EXPECT_EQ(res.totaisAnaliticas.saldoFinal.toString(4), tot.front()["SF"].toDecimal().toString(4));
    }
    // The unbalanced journal is seen as such.
    Municipio m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 1, '2015-01-01', "
        "'111110102', 1, 5.25, 0);\n");
    Sink s;
    const auto res = monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "1");
    // The plain journal nets to zero: 1000.00 + 100.00 - 1000.00 - 100.00. The extra debit of 1
    // January has no counterpart and falls into March's opening, so 5.25 shows there and in the
    // final total. March itself has 750.25 on both sides and moves 0.00.
    EXPECT_EQ(res.totaisAnaliticas.saldoInicial.toString(2), "5.25");
    EXPECT_EQ(res.totaisAnaliticas.movimento.toString(2), "0.00");
    EXPECT_EQ(res.totaisAnaliticas.saldoFinal.toString(2), "5.25");
}
