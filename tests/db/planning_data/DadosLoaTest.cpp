// The budget-law loaders on the fixture plan and budget (Fixture.h, FixtureLoa.h): the programs and
// keys of the appropriations with exact totals, the physical goal of each key by the summed or the
// representative goals, the goals of each program number as of a date, the cancel check point, and
// that the number of statements does not grow with the budget.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/FixtureLoa.h"

#include "core/planning/DadosLoa.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

class DadosLoa : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = test::TestDatabase::withSchema(QString::fromUtf8(test::kPlanejamentoSql) +
                                             QString::fromUtf8(test::kLoaSql));
        tx_ = std::make_unique<db::Transaction>(db_->connection());
    }
    db::Transaction& tx() { return *tx_; }
    void exec(const char* sql) { db::exec(tx(), QString::fromUtf8(sql)); }

    std::unique_ptr<test::TestDatabase> db_;
    std::unique_ptr<db::Transaction> tx_;
};

Decimal dec(const char* text) { return Decimal::parse(QString::fromLatin1(text)); }

QString chave(const AcaoLoa& a) {
    return QStringLiteral("%1.%2.%3.%4.%5.%6.%7")
        .arg(a.ORGAO)
        .arg(a.UO)
        .arg(a.UE)
        .arg(a.FUNCAO, a.SUBFUNCAO, a.PROGRAMA, a.PROJATIV);
}

// "key=META1" of every key, META1 "-" when empty.
QStringList metas(const std::vector<AcaoLoa>& acoes) {
    QStringList out;
    for (const AcaoLoa& a : acoes) out << chave(a) + u'=' + (a.META1 ? a.META1->toString(0) : QStringLiteral("-"));
    return out;
}

}  // namespace

TEST_F(DadosLoa, ProgramsOfTheAppropriationsByTypeThenNumber) {
    SumarioLoa s;
    const auto ps = CARREGA_PROGRAMAS_LOA(tx(), s);
    // 0099 has appropriations but no register row; the "C" programs come before the "A" one.
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps[0].PROGRAMA, QStringLiteral("0001"));
    EXPECT_EQ(ps[1].PROGRAMA, QStringLiteral("0002"));
    EXPECT_EQ(ps[2].PROGRAMA, QStringLiteral("0003"));
    EXPECT_EQ(ps[0].TIPOPROGRAMA, QStringLiteral("C"));
    EXPECT_EQ(ps[2].TIPOPROGRAMA, QStringLiteral("A"));
    // Every appropriation counts, also the one of the unknown entity 9.
    EXPECT_EQ(ps[0].TOTALPROG, dec("251600.14"));
    EXPECT_EQ(ps[1].TOTALPROG, dec("301244.50"));
    EXPECT_EQ(ps[2].TOTALPROG, dec("80000.00"));
    EXPECT_EQ(s.QTDPROGRAMAS, 3);
    EXPECT_EQ(s.TOTALPROGRAMA, dec("632844.64"));
    // Each code looked up on its own: 0001's first appropriation (ID 1) has no registered entity, so
    // the entity comes from ID 2, the organ and unit from ID 1.
    EXPECT_EQ(ps[0].ORGAO, 101);
    EXPECT_EQ(ps[0].UO, 13);
    EXPECT_EQ(ps[0].UE, 130);
    EXPECT_EQ(ps[1].UO, 12);
    EXPECT_EQ(ps[1].UE, 120);
}

TEST_F(DadosLoa, ProgramWithoutRegisteredEntityHasNoCourtCodes) {
    exec("UPDATE DESORC SET EMPRESA = 9, PODER = '09' WHERE PROGRAMA = '0003'");
    SumarioLoa s;
    const auto ps = CARREGA_PROGRAMAS_LOA(tx(), s);
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_FALSE(ps[2].ORGAO.has_value());
    EXPECT_FALSE(ps[2].UO.has_value());
    EXPECT_FALSE(ps[2].UE.has_value());
    EXPECT_EQ(ps[2].TOTALPROG, dec("80000.00"));
}

TEST_F(DadosLoa, CheckPointBeforeTheRowsAndBeforeEachRow) {
    int chamadas = 0;
    SumarioLoa s;
    CARREGA_PROGRAMAS_LOA(tx(), s, [&chamadas] { ++chamadas; });
    EXPECT_EQ(chamadas, 4);

    struct Pare {};
    chamadas = 0;
    SumarioLoa s2;
    EXPECT_THROW(CARREGA_PROGRAMAS_LOA(tx(), s2,
                                       [&chamadas] {
                                           if (++chamadas == 2) throw Pare{};
                                       }),
                 Pare);
    EXPECT_EQ(s2.QTDPROGRAMAS, 0);
}

TEST_F(DadosLoa, KeysWithTheirAppropriationsAndGoals) {
    SumarioLoa s;
    s.TOTALACAO = dec("0.01");  // the loader adds to what the caller holds
    const auto acoes = CARREGA_ACOES_LOA(tx(), true, s);
    // Entity 9's appropriation is left out; the two rows of 0001/2001 make one key; the unknown
    // program 0099 keeps its key.
    ASSERT_EQ(acoes.size(), 7u);
    const std::vector<std::pair<QString, Decimal>> valores{
        {"101.12.120.04.122.0002.2005", dec("1234.50")},   {"101.12.120.12.361.0001.2001", dec("1500.15")},
        {"101.12.120.12.361.0099.2001", dec("50.00")},     {"101.12.120.29.999.0002.9999", dec("10.00")},
        {"101.13.130.10.301.0002.2002", dec("300000.00")}, {"101.13.130.12.361.0001.1001", dec("250000.00")},
        {"101.13.130.17.512.0003.1002", dec("80000.00")},
    };
    for (size_t k = 0; k < acoes.size(); ++k) {
        EXPECT_EQ(chave(acoes[k]), valores[k].first) << k;
        EXPECT_EQ(acoes[k].VALOR1, valores[k].second) << k;
    }
    EXPECT_EQ(s.TOTALACAO, dec("632794.66"));
}

// Texts that differ by trailing blanks make one key, which carries the texts of its appropriation
// with the lowest ID as they are written.
TEST_F(DadosLoa, AKeyCarriesTheTextsOfItsLowestAppropriation) {
    struct Caso {
        const char* sql;
        QString chave;
    } casos[] = {
        {"UPDATE DESORC SET PROJATIV = '201 ' WHERE ID = 2;UPDATE DESORC SET PROJATIV = '201' WHERE ID = 3",
         "101.12.120.12.361.0001.201 "},
        {"UPDATE DESORC SET PROJATIV = '201' WHERE ID = 2;UPDATE DESORC SET PROJATIV = '201 ' WHERE ID = 3",
         "101.12.120.12.361.0001.201"},
        {"UPDATE DESORC SET PROGRAMA = '003 ' WHERE ID = 5", "101.13.130.17.512.003 .1002"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        SetUp();
        for (const QString& sql : QString::fromUtf8(c.sql).split(u';')) db::exec(tx(), sql);
        SumarioLoa s;
        const auto acoes = CARREGA_ACOES_LOA(tx(), true, s);
        ASSERT_EQ(acoes.size(), 7u);
        QStringList chaves;
        for (const AcaoLoa& a : acoes) chaves << chave(a);
        EXPECT_TRUE(chaves.contains(c.chave)) << chaves.join(u' ').toStdString();
        EXPECT_EQ(s.TOTALACAO, dec("632794.65"));
    }
}

// Keys whose entity has no court code are apart for each classification even when their codes and
// texts are equal: those come out by their lowest ID, whatever order the rows are read in (ID 0 is
// stored last).
TEST_F(DadosLoa, EqualKeysOfEmptyCourtCodesByTheirLowestId) {
    exec("UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 1");
    exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (2, 'CAMARA MUNICIPAL EXEMPLO', '2', NULL)");
    exec(
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, BALCO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "DOTAC, FICHA, CFPRO, CATEC) VALUES (0, 2, '01', '02', '01', '010201', '339030', '12', '361', '0001', '2001', "
        "7.00, 20, '12.361.0001.2001', '33903000')");
    SumarioLoa s;
    const auto acoes = CARREGA_ACOES_LOA(tx(), true, s);
    QStringList chaves;
    for (const AcaoLoa& a : acoes)
        if (a.ORGAO == 0 && a.UO == 12 && a.PROGRAMA == QLatin1String("0001"))
            chaves << chave(a) + u'=' + a.VALOR1.toString();
    EXPECT_EQ(chaves, (QStringList{"0.12.120.12.361.0001.2001=7.00", "0.12.120.12.361.0001.2001=1500.15"}));
}

// The exercise is the plan's second year: META1 is G2 + A2 of the key.
TEST_F(DadosLoa, GoalOfEachKeySummedOrRepresentative) {
    struct Caso {
        const char* ajuste;
        bool somaMeta;
        QStringList esperado;
    } casos[] = {
        {"",
         true,
         {"101.12.120.04.122.0002.2005=5",  // no goals; the alterations before 1 January of 81 and 82
          "101.12.120.12.361.0001.2001=1000", "101.12.120.12.361.0099.2001=0", "101.12.120.29.999.0002.9999=0",
          "101.13.130.10.301.0002.2002=5000",   // its alteration is dated after 1 January
          "101.13.130.12.361.0001.1001=8",      // 1 + 0 + 7
          "101.13.130.17.512.0003.1002=105"}},  // the included action in force and its alteration; 28 is not
        {"",
         false,
         {"101.12.120.04.122.0002.2005=2",  // the first with an alteration that has goals: 81's dated alteration
          "101.12.120.12.361.0001.2001=1000", "101.12.120.12.361.0099.2001=0", "101.12.120.29.999.0002.9999=0",
          "101.13.130.10.301.0002.2002=5000",
          "101.13.130.12.361.0001.1001=7",      // action 9: the first by code with goals (8 has none)
          "101.13.130.17.512.0003.1002=105"}},  // enacted without goals: the included 30 with its alteration
        // An exclusion dated before the exercise removes action 9; one dated after it does not.
        {"INSERT INTO PPA_ACAOALT (ID, CODACAO, CODLEI, SITUACAO) VALUES (90, 9, 3, 'EX')",
         false,
         {"101.12.120.04.122.0002.2005=2", "101.12.120.12.361.0001.2001=1000", "101.12.120.12.361.0099.2001=0",
          "101.12.120.29.999.0002.9999=0", "101.13.130.10.301.0002.2002=5000", "101.13.130.12.361.0001.1001=1",
          "101.13.130.17.512.0003.1002=105"}},
        {"INSERT INTO PPA_ACAOALT (ID, CODACAO, CODLEI, SITUACAO) VALUES (90, 9, 4, 'EX')",
         true,
         {"101.12.120.04.122.0002.2005=5", "101.12.120.12.361.0001.2001=1000", "101.12.120.12.361.0099.2001=0",
          "101.12.120.29.999.0002.9999=0", "101.13.130.10.301.0002.2002=5000", "101.13.130.12.361.0001.1001=8",
          "101.13.130.17.512.0003.1002=105"}},
        // Without an enacted action with goals nor an included one, the alteration of the
        // representative stays out when it is dated after 1 January.
        {"DELETE FROM PPA_ACAOALT WHERE ID IN (12, 13)",
         false,
         {"101.12.120.04.122.0002.2005=0", "101.12.120.12.361.0001.2001=1000", "101.12.120.12.361.0099.2001=0",
          "101.12.120.29.999.0002.9999=0", "101.13.130.10.301.0002.2002=5000", "101.13.130.12.361.0001.1001=7",
          "101.13.130.17.512.0003.1002=105"}},
    };
    for (const Caso& c : casos) {
        tx().rollback();
        tx_ = std::make_unique<db::Transaction>(db_->connection());
        if (*c.ajuste) exec(c.ajuste);
        SumarioLoa s;
        EXPECT_EQ(metas(CARREGA_ACOES_LOA(tx(), c.somaMeta, s)), c.esperado) << c.ajuste << " " << c.somaMeta;
    }
}

TEST_F(DadosLoa, GoalFollowsThePlanYearOfTheLdo) {
    struct Caso {
        const char* anoLdo;
        const char* esperado;  // META1 of 0001/1001 by representative
    } casos[] = {
        {"2014", "2"},  // first year: action 9's META1
        {"2015", "7"},
        {"2017", "2"},
        {"2018", "-"},  // outside the plan: no goal
    };
    for (const Caso& c : casos) {
        db::exec(tx(), QStringLiteral("UPDATE PPA_CADASTRO SET ANOINI = ? WHERE CODLEI = 2"),
                 {QString::fromLatin1(c.anoLdo)});
        SumarioLoa s;
        const QStringList ms = metas(CARREGA_ACOES_LOA(tx(), false, s));
        EXPECT_TRUE(ms.contains(QStringLiteral("101.13.130.12.361.0001.1001=") + QString::fromLatin1(c.esperado)))
            << c.anoLdo << ": " << ms.join(u' ').toStdString();
    }
}

TEST_F(DadosLoa, GoalsPerProgramNumberAsOfADate) {
    struct Meta {
        int codmeta;
        const char* valores;  // INDICER INDICEF ANO1..ANO4
    };
    struct Caso {
        QDate data;
        const char* programa;
        std::vector<Meta> esperado;
    } casos[] = {
        // As of 1 January: goal 5 is included later, 6 excluded later; no alteration yet.
        {QDate(2015, 1, 1), "0001", {{1, "85.5 95 87 89 91 93"}, {6, "8 2 6 4 3 2"}}},
        // As of 30 April: 6 excluded on 1 March, 5 included then; goal 1's alteration of 1 March
        // counts, the one of 1 May does not.
        {QDate(2015, 4, 30), "0001", {{1, "85.75 96.5 87 89 91 93.75"}, {5, "4.2 6 0 5 5.5 6"}}},
        // The two plan programs numbered 0003 (CODPROG 3 and 9), in goal order.
        {QDate(2015, 1, 1), "0003", {{3, "40 90 5 50 70 90"}, {9, "10 30 15 20 25 30"}}},
        {QDate(2015, 1, 1), "0099", {}},
    };
    for (const Caso& c : casos) {
        const MetasLoa metas = CARREGA_METAS_LOA(tx(), c.data);
        EXPECT_EQ(metas.data(), c.data);
        const auto& ms = metas.doPrograma(QString::fromLatin1(c.programa));
        ASSERT_EQ(ms.size(), c.esperado.size()) << c.programa;
        for (size_t k = 0; k < ms.size(); ++k) {
            EXPECT_EQ(ms[k].CODMETA, c.esperado[k].codmeta);
            const QStringList v{ms[k].INDICER.toString(), ms[k].INDICEF.toString(), ms[k].ANO1.toString(),
                                ms[k].ANO2.toString(),    ms[k].ANO3.toString(),    ms[k].ANO4.toString()};
            QStringList esperado = QString::fromLatin1(c.esperado[k].valores).split(u' ');
            for (int j = 0; j < v.size(); ++j)
                EXPECT_EQ(Decimal::parse(v[j]), Decimal::parse(esperado[j])) << c.programa << " " << k << " " << j;
        }
    }
    const MetasLoa metas = CARREGA_METAS_LOA(tx(), QDate(2015, 1, 1));
    EXPECT_EQ(metas.doPrograma(QStringLiteral("0003"))[1].codtce, 0);
}

// Each loader runs the same number of statements on the fixture and on a budget with sixty more
// programs, each with appropriations of its own.
TEST_F(DadosLoa, StatementsDoNotGrowWithTheBudget) {
    const auto conta = [this] {
        std::vector<std::int64_t> n;
        const auto mede = [&n](const auto& fn) {
            db::resetStatementCounts();
            fn();
            n.push_back(db::statementCounts().executed);
        };
        SumarioLoa s;
        mede([&] { CARREGA_PROGRAMAS_LOA(tx(), s); });
        mede([&] { CARREGA_ACOES_LOA(tx(), true, s); });
        mede([&] { CARREGA_ACOES_LOA(tx(), false, s); });
        mede([&] { CARREGA_METAS_LOA(tx(), QDate(2015, 1, 1)); });
        return n;
    };
    const auto antes = conta();
    tx().commit();
    db::executeScript(db_->connection(), QString::fromUtf8(test::kMaisProgramasSql));
    tx_ = std::make_unique<db::Transaction>(db_->connection());
    db::exec(tx(),
             QStringLiteral("INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                            "PROJATIV, DOTAC) SELECT 100 + CODPROG, 1, '01', '02', '01', '12', '361', PROGRAMA, "
                            "'1003', 10.00 FROM PPA_PROGRAMA WHERE CODPROG >= 100"));
    SumarioLoa s;
    ASSERT_EQ(CARREGA_PROGRAMAS_LOA(tx(), s).size(), 63u);
    EXPECT_EQ(conta(), antes);
}
