// The planning loaders on the fixture plan of exercise 2015 (Fixture.h): which programs, goals,
// actions and indicators each mode selects, in which order, with which exact totals, and that the
// number of statements does not grow with the plan.
#include "db/planning_data/Fixture.h"

#include "core/planning/Dados.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

// Every test runs the planning loaders on a database of its own and compares the returned rows
// with literal tables written beside the test. SetUp builds the schema and opens one transaction
// on its connection, and the loaders and the tests' own updates go through that transaction by
// tx(), so a loader sees what the test has just changed. Program lists are reduced to their
// numbers by numeros and amounts are read by dec, which lets one comparison check both content and
// order. The statement test at the end alone measures how the loaders work instead of what they
// return.
class DadosPlanejamento : public ::testing::Test {
protected:
    void SetUp() override {
        // The database has to exist first, because the transaction is opened on its connection.
        db_ = test::TestDatabase::withSchema(QString::fromUtf8(test::kPlanejamentoSql));
        tx_ = std::make_unique<db::Transaction>(db_->connection());
    }
    db::Transaction& tx() { return *tx_; }

    // Declared before tx_ so that it is destroyed after it: members go in reverse order, and the
    // transaction must end while its connection still exists.
    std::unique_ptr<test::TestDatabase> db_;
    std::unique_ptr<db::Transaction> tx_;
};

// Keeps the order and any repeated number, so comparing with a literal list fails on a wrong order
// or a duplicate as well as on a missing program.
QStringList numeros(const std::vector<LinhaPrograma>& ps) {
    QStringList out;
    for (const auto& p : ps) out << p.PROGRAMA;
    return out;
}

// Amounts are written as text and parsed, so an expected value such as 1060004.10 does not pass
// through a binary floating-point number and can be compared with plain equality.
Decimal dec(const char* text) { return Decimal::parse(QString::fromLatin1(text)); }

}  // namespace

// The month is the closing month of a four-month period: 04 gives 1 January to 30 April, 12 gives
// 1 September to 31 December. Month 02 closes no period, yet its last day still comes back, 29
// February in the leap year 2016. An empty month or year gives two null dates rather than an
// error.
TEST(PeriodoQuadrimestre, FirstAndLastDay) {
    struct Caso {
        const char* mes;
        const char* ano;
        QDate inicio, fim;
    } casos[] = {
        {"04", "2015", QDate(2015, 1, 1), QDate(2015, 4, 30)},
        {"08", "2015", QDate(2015, 5, 1), QDate(2015, 8, 31)},
        {"12", "2016", QDate(2016, 9, 1), QDate(2016, 12, 31)},
        {"02", "2016", QDate(), QDate(2016, 2, 29)},  // not a closing month: no first day
        {"", "2015", QDate(), QDate()},
        {"04", "", QDate(), QDate()},
    };
    for (const Caso& c : casos) {
        const Periodo p = PERIODO_QUADRIMESTRE(QString::fromLatin1(c.mes), QString::fromLatin1(c.ano));
        EXPECT_EQ(p.inicio, c.inicio) << c.mes << "/" << c.ano;
        EXPECT_EQ(p.fim, c.fim) << c.mes << "/" << c.ano;
    }
    // A month with a stray letter is an error and is not read as 4. The type of the exception is
    // left open.
    EXPECT_ANY_THROW(PERIODO_QUADRIMESTRE(QStringLiteral("4x"), QStringLiteral("2015")));
}

// The expected lists hold both selection and order. For one date the order differs by module: the
// initial register puts the included 0003 after the enacted 0008, while the periodic PPA merges
// included programs into one list by number.
TEST_F(DadosPlanejamento, ProgramsOfEachModeAndDocument) {
    struct Caso {
        const char* modulo;
        const char* tipo;
        const char* mes;
        QStringList esperado;
    } casos[] = {
        // Included by laws dated 1 March and 30 April (the last day); the one of 1 May is not.
        {"CADASTRO", "A", "04", {"0004", "0005"}},
        {"CADASTRO", "A", "08", {"0006"}},
        {"CADASTRO", "R", "", {"0002"}},
        // Enacted and not yet excluded on 1 January, then those included by then.
        {"CADASTRO", "I", "", {"0001", "0002", "0007", "0008", "0003"}},
        {"PPA", "I", "", {"0001", "0002", "0007", "0008"}},
        // 0007 excluded on 1 March; 0006 included after the period; one list by program number.
        {"PPA", "A", "04", {"0001", "0002", "0003", "0004", "0005", "0008"}},
        {"LDO", "A", "04", {"0001", "0002", "0003"}},
        {"LDO", "A", "08", {"0001", "0002", "0003"}},
    };
    for (const Caso& c : casos) {
        // A new summary for each case, so a total left by a PPA case cannot satisfy or spoil the
        // check of the next one.
        Sumario s;
        const auto ps = CARREGA_PROGRAMAS(tx(), QString::fromLatin1(c.modulo), QString::fromLatin1(c.tipo),
                                          QString::fromLatin1(c.mes), QStringLiteral("2015"), s);
        EXPECT_EQ(numeros(ps), c.esperado) << c.modulo << " " << c.tipo << " " << c.mes;
        EXPECT_EQ(s.QTDPROGRAMAS, int(c.esperado.size()));
        // Only the PPA module fills the total; the others must leave it empty, not zero. The
        // QByteArray makes this a comparison of text, since two char pointers would compare by
        // address.
        EXPECT_EQ(s.TOTALPROGRAMA.has_value(), QByteArray(c.modulo) == "PPA");
    }
    Sumario s;
    // An unknown module throws instead of returning an empty list that could pass for a plan
    // without programs.
    EXPECT_THROW(CARREGA_PROGRAMAS(tx(), QStringLiteral("LOA"), QStringLiteral("A"), QStringLiteral("04"),
                                   QStringLiteral("2015"), s),
                 std::invalid_argument);
}

TEST_F(DadosPlanejamento, ProgramFieldsAndCourtCodes) {
    Sumario s;
    const auto ps = CARREGA_PROGRAMAS(tx(), QStringLiteral("CADASTRO"), QStringLiteral("A"), QStringLiteral("04"),
                                      QStringLiteral("2015"), s);
    // ASSERT, not EXPECT: the lines below index the rows, so a wrong size has to end the test
    // here.
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].CODPROG, 4);
    EXPECT_EQ(ps[0].NOMEPROGRAMA, QStringLiteral("INCLUSÃO DIGITAL"));
    EXPECT_EQ(ps[0].OBJETIVO, QStringLiteral("ACESSO PÚBLICO À INTERNET"));
    EXPECT_EQ(ps[0].JUSTIFICATIVA, QStringLiteral("BAIXO ACESSO À INTERNET"));
    EXPECT_EQ(ps[0].TIPOPROGRAMA, QStringLiteral("C"));  // mode "A" only
    EXPECT_EQ(ps[1].TIPOPROGRAMA, QStringLiteral("A"));
    EXPECT_TRUE(ps[0].OPERACAO.isEmpty());
    EXPECT_FALSE(ps[0].TOTALPROG.has_value());

    // The initial mode gets neither month nor year. The rows come as 0001, 0002, 0007, 0008, which
    // is what the indexes below rely on.
    const auto pi = CARREGA_PROGRAMAS(tx(), QStringLiteral("PPA"), QStringLiteral("I"), {}, {}, s);
    ASSERT_EQ(pi.size(), 4u);
    EXPECT_TRUE(pi[0].TIPOPROGRAMA.isEmpty());
    // Program 0001: its action with the lowest CODACAO (5) stands in the education unit.
    EXPECT_EQ(pi[0].UG, 101);
    EXPECT_EQ(pi[0].UO, 12);
    EXPECT_EQ(pi[0].UE, 120);
    // Program 0002 stands in another unit than 0001, so codes looked up once and reused for the
    // whole list would fail here.
    EXPECT_EQ(pi[1].UO, 13);
    EXPECT_EQ(pi[1].UE, 130);
    // 0008 has no action.
    EXPECT_FALSE(pi[3].UG.has_value());
    EXPECT_FALSE(pi[3].UO.has_value());
    EXPECT_FALSE(pi[3].UE.has_value());
}

// Both texts are set to 300 characters, well over the limit, and must come back with exactly 255.
// They are stored in different tables, the objective by program number and the justification by
// CODPROG, so each cut is checked separately.
TEST_F(DadosPlanejamento, ObjectiveAndJustificationKeep255Characters) {
    const QString longo = QString(300, u'x');
    db::exec(tx(), QStringLiteral("UPDATE TABPROGRAMA SET OBJETIVO = ? WHERE PROGRAMA = '0004'"), {longo});
    db::exec(tx(), QStringLiteral("UPDATE PPA_PROGRAMA SET JUSTIF = ? WHERE CODPROG = 4"), {longo});
    for (const char* tipo : {"A", "R"}) {
        // The fixture's "R" list holds only 0002, so 0004 must be marked for re-sending before
        // that mode can return it.
        db::exec(tx(), QStringLiteral("UPDATE TABPROGRAMA SET REENVIO = 'S' WHERE PROGRAMA = '0004'"));
        Sumario s;
        const auto ps = CARREGA_PROGRAMAS(tx(), QStringLiteral("CADASTRO"), QString::fromLatin1(tipo),
                                          QStringLiteral("04"), QStringLiteral("2015"), s);
        // Looked up by code because "R" also returns 0002, so the position of 0004 is not the
        // point. The assertion below guards the dereference of the iterator.
        const auto it = std::find_if(ps.begin(), ps.end(), [](const LinhaPrograma& p) { return p.CODPROG == 4; });
        ASSERT_NE(it, ps.end()) << tipo;
        EXPECT_EQ(it->OBJETIVO.size(), 255) << tipo;
        EXPECT_EQ(it->JUSTIFICATIVA.size(), 255) << tipo;
    }
}

TEST_F(DadosPlanejamento, PpaTotalsAreExact) {
    struct Caso {
        const char* tipo;
        const char* mes;
        // Program number and total in the order the loader returns them; the rows are matched by
        // position.
        std::vector<std::pair<const char*, const char*>> totais;
        const char* total;
    } casos[] = {
        // Every enacted action over the four years (0007's too, excluded later); included actions
        // and alterations do not count; a program without actions totals 0.
        {"I", "", {{"0001", "200001.60"}, {"0002", "1060004.10"}, {"0007", "36000.00"}, {"0008", "0"}}, "1296005.70"},
        // Enacted actions not excluded, included actions and alterations under laws up to 30 April.
        {"A",
         "04",
         {{"0001", "201001.65"},
          {"0002", "1060004.10"},
          {"0003", "150000.00"},
          {"0004", "93000.00"},
          {"0005", "21000.00"},
          {"0008", "0"}},
         "1525005.75"},
    };
    for (const Caso& c : casos) {
        Sumario s;
        const auto ps = CARREGA_PROGRAMAS(tx(), QStringLiteral("PPA"), QString::fromLatin1(c.tipo),
                                          QString::fromLatin1(c.mes), QStringLiteral("2015"), s);
        ASSERT_EQ(ps.size(), c.totais.size()) << c.tipo;
        for (size_t i = 0; i < ps.size(); ++i) {
            EXPECT_EQ(ps[i].PROGRAMA, QString::fromLatin1(c.totais[i].first)) << c.tipo;
            // Must hold before the dereference below. It also keeps 0008, which has no actions, at
            // a present 0 rather than an empty total.
            ASSERT_TRUE(ps[i].TOTALPROG.has_value());
            EXPECT_EQ(*ps[i].TOTALPROG, dec(c.totais[i].second))
                << c.tipo << " " << c.totais[i].first << ": " << ps[i].TOTALPROG->toString().toStdString();
        }
        ASSERT_TRUE(s.TOTALPROGRAMA.has_value());
        // The grand total equals the sum of the rows: 200001.60 + 1060004.10 + 36000.00 + 0 =
        // 1296005.70 in the initial case.
        EXPECT_EQ(*s.TOTALPROGRAMA, dec(c.total)) << s.TOTALPROGRAMA->toString().toStdString();
    }
}

// Descending by type puts "C" before "A", which is why 0003 comes after 0007 in spite of its lower
// number.
TEST_F(DadosPlanejamento, InitialLdoProgramsByTypeDescendingThenNumber) {
    Sumario s;
    const auto ps = CARREGA_PROGRAMAS_LDO(tx(), s);
    EXPECT_EQ(numeros(ps), (QStringList{"0001", "0002", "0007", "0003"}));
    EXPECT_EQ(s.QTDPROGRAMAS, 4);
    EXPECT_FALSE(s.TOTALPROGRAMA.has_value());
}

// One load covers the whole plan, and each program's goals are then read from it by CODPROG.
// Alterations are added to the goal: by 30 April goal 1 goes from 95 to 96.5 in INDICEF and from
// 93 to 93.75 in ANO4, while ANO1 stays 87.
TEST_F(DadosPlanejamento, GoalsOfEveryProgramFromOneLoad) {
    struct Meta {
        int codmeta;
        const char* indicef;
        const char* ano1;
        const char* ano4;
    };
    struct Caso {
        const char* tipo;
        const char* codlei;
        const char* mes;
        // Chooses where the limit date comes from: true takes it from the type and month, false
        // from the date of the law in codlei.
        bool porPeriodo;
        // Keyed by CODPROG, the plan's own code, not by the four-digit program number.
        std::vector<std::pair<int, std::vector<Meta>>> programas;
    } casos[] = {
        // 1 January: goal 6 not yet excluded, goals 4 and 5 not yet included; goal 3's alteration
        // of 1 December adds to an empty year; goal 8's law is not registered, it is enacted.
        {"I",
         "",
         "",
         true,
         {{1, {{1, "95", "87", "93"}, {6, "2", "6", "2"}}},
          {2, {{2, "80", "65", "80"}, {8, "2", "1", "2"}}},
          {3, {{3, "90", "5", "90"}}}}},
        // 30 April: goal 1 with its alteration of 1 March, not the one of 1 May.
        {"A",
         "",
         "04",
         true,
         {{1, {{1, "96.5", "87", "93.75"}, {5, "6", "0", "6"}}},
          {2, {{2, "80", "65", "80"}, {8, "2", "1", "2"}}},
          {3, {{3, "90", "5", "90"}}},
          {4, {{4, "20", "0", "20"}}}}},
        // The date of law 4 (1 March) as the limit: goal 6 excluded that very day; 0005 not yet.
        {"A",
         "4",
         "",
         false,
         {{1, {{1, "96.5", "87", "93.75"}, {5, "6", "0", "6"}}},
          {2, {{2, "80", "65", "80"}, {8, "2", "1", "2"}}},
          {3, {{3, "90", "5", "90"}}},
          {4, {{4, "20", "0", "20"}}}}},
    };
    for (const Caso& c : casos) {
        const MetasProgramas m =
            CARREGA_METAS(tx(), QStringLiteral("CADASTRO"), QString::fromLatin1(c.tipo), QString::fromLatin1(c.codlei),
                          QString::fromLatin1(c.mes), QStringLiteral("2015"), c.porPeriodo);
        // The loop below visits only the expected programs, so this count is what catches a
        // program that should not be there.
        EXPECT_EQ(m.programas(), int(c.programas.size())) << c.tipo << c.codlei;
        for (const auto& [codprog, metas] : c.programas) {
            const auto& got = m.doPrograma(codprog);
            ASSERT_EQ(got.size(), metas.size()) << c.tipo << c.codlei << " program " << codprog;
            for (size_t i = 0; i < metas.size(); ++i) {
                EXPECT_EQ(got[i].CODMETA, metas[i].codmeta);
                EXPECT_EQ(got[i].INDICEF, dec(metas[i].indicef)) << codprog << "/" << metas[i].codmeta;
                EXPECT_EQ(got[i].ANO1, dec(metas[i].ano1)) << codprog << "/" << metas[i].codmeta;
                EXPECT_EQ(got[i].ANO4, dec(metas[i].ano4)) << codprog << "/" << metas[i].codmeta;
            }
        }
        // Program 5 has no goals in any of the cases; asking for it gives an empty list, not an
        // error.
        EXPECT_TRUE(m.doPrograma(5).empty());
    }
    const MetasProgramas a =
        CARREGA_METAS(tx(), {}, QStringLiteral("A"), {}, QStringLiteral("04"), QStringLiteral("2015"), true);
    ASSERT_EQ(a.doPrograma(1).size(), 2u);
    const LinhaMeta& g = a.doPrograma(1)[0];
    EXPECT_EQ(g.codtce, 501);
    EXPECT_EQ(g.INDICADOR, QStringLiteral("TAXA DE ESCOLARIZAÇÃO"));
    EXPECT_EQ(g.UNIDADEMEDIDA, QStringLiteral("PERCENTUAL"));
    EXPECT_EQ(g.INDICER, dec("85.75"));
    // A goal without a court code has an empty value here, which is distinct from a code of 0.
    EXPECT_FALSE(a.doPrograma(3)[0].codtce.has_value());
    // An unknown type gives an empty result, unlike the unknown module in CARREGA_PROGRAMAS, which
    // throws.
    EXPECT_EQ(CARREGA_METAS(tx(), {}, QStringLiteral("X"), {}, {}, {}, true).programas(), 0);
}

// Rows are one per action code, whatever number of programs the action stands under. The check
// point counts are pinned too: "A" passes none, while "I" passes six for its five codes, so moving
// the call inside the loader changes these numbers.
TEST_F(DadosPlanejamento, RegisterActionsOnePerCode) {
    struct Caso {
        const char* tipo;
        const char* mes;
        QStringList esperado;
        int pontos;  // check points passed
    } casos[] = {
        // 2001 was enacted, so including it again under 0004 does not make it new.
        {"A", "04", {"1003", "2003"}, 0},
        // 2001 stands under two programs: one row.
        {"I", "", {"1001", "1002", "2001", "2002", "2005"}, 6},
        {"R", "", {"2002"}, 2},
    };
    for (const Caso& c : casos) {
        int pontos = 0;
        const auto as =
            CARREGA_ACOES_CADASTRO(tx(), QStringLiteral("CADASTRO"), QString::fromLatin1(c.tipo),
                                   QString::fromLatin1(c.mes), QStringLiteral("2015"), [&pontos] { ++pontos; });
        QStringList codigos;
        for (const auto& a : as) codigos << a.PROJATIV;
        EXPECT_EQ(codigos, c.esperado) << c.tipo;
        EXPECT_EQ(pontos, c.pontos) << c.tipo;
    }
    const auto as = CARREGA_ACOES_CADASTRO(tx(), QStringLiteral("CADASTRO"), QStringLiteral("A"), QStringLiteral("04"),
                                           QStringLiteral("2015"));
    ASSERT_EQ(as.size(), 2u);
    EXPECT_EQ(as[1].NOME, QStringLiteral("APOIO AO ESPORTE"));
    EXPECT_EQ(as[1].TIPOACAO, QStringLiteral("2"));
    EXPECT_EQ(as[1].INDICADOR, QStringLiteral("ÁREA"));
    // A unit made of three blanks comes back as three blanks, neither trimmed nor turned into an
    // empty text.
    EXPECT_EQ(as[1].UNIDADEMEDIDA, QStringLiteral("   "));

    // A cancel request stops the gathering at the next row.
    struct Parou {};
    // The third call throws, well short of the six the initial mode makes, so the stop falls in
    // the middle of the work. Using a local type proves that the loader lets the caller's
    // exception through unchanged.
    int n = 0;
    EXPECT_THROW(CARREGA_ACOES_CADASTRO(tx(), QStringLiteral("CADASTRO"), QStringLiteral("I"), {}, {},
                                        [&n] {
                                            if (++n == 3) throw Parou{};
                                        }),
                 Parou);
}

TEST_F(DadosPlanejamento, IndicatorSectionPerProgram) {
    using Pais = std::vector<std::pair<const char*, QStringList>>;
    // Compares parent rows and their indicator codes by position. A wrong size leaves only this
    // lambda, so the remaining cases still run, and the caso text tells them apart in the output.
    const auto confere = [](const std::vector<IndicadoresPrograma>& got, const Pais& esperado, const char* caso) {
        ASSERT_EQ(got.size(), esperado.size()) << caso;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].NumeroPrograma, QString::fromLatin1(esperado[i].first)) << caso;
            QStringList codigos;
            for (const auto& ind : got[i].indicadores) codigos << ind.CodigoIndicador;
            EXPECT_EQ(codigos, esperado[i].second) << caso << " " << esperado[i].first;
        }
    };
    // Not const because the loader reorders the list it is given; here it is empty.
    std::vector<LinhaPrograma> nenhum;
    // Goal 8's law is not registered: not listed; goal 3 has no court code yet.
    const auto ini = CARREGA_INDICADORES_CADASTRO(tx(), QStringLiteral("I"), {}, {}, nenhum);
    confere(ini, {{"0001", {"501", "506"}}, {"0002", {"502"}}, {"0003", {""}}}, "I");
    EXPECT_EQ(ini[2].indicadores[0].UnidadeMedida, QStringLiteral("PERCENTUAL DE D"));  // cut to 15
    // Only the unit is cut: this name has 31 characters and comes back whole.
    EXPECT_EQ(ini[2].indicadores[0].NomeIndicador, QStringLiteral("DOMICÍLIOS ATENDIDOS POR ESGOTO"));

    confere(CARREGA_INDICADORES_CADASTRO(tx(), QStringLiteral("A"), QDate(2015, 1, 1), QDate(2015, 4, 30), nenhum),
            {{"0001", {"505"}}, {"0004", {"504"}}}, "A");

    // Goal 2's program is re-sent with its goals: no parent row for it.
    Sumario s;
    // The re-sent programs are loaded first, since the indicator loader needs them to leave out
    // goals that already go with their program.
    auto reenviados = CARREGA_PROGRAMAS(tx(), QStringLiteral("CADASTRO"), QStringLiteral("R"), {}, {}, s);
    confere(CARREGA_INDICADORES_CADASTRO(tx(), QStringLiteral("R"), {}, {}, reenviados), {{"0001", {"501"}}}, "R");

    // The programs are left by number; equal numbers keep their order.
    std::vector<LinhaPrograma> ps(3);
    ps[0].PROGRAMA = QStringLiteral("0005");
    ps[0].CODPROG = 5;
    ps[1].PROGRAMA = QStringLiteral("0004");
    ps[2].PROGRAMA = QStringLiteral("0005");
    ps[2].CODPROG = 50;
    // Called for its effect on ps; the indicators it returns are checked above.
    CARREGA_INDICADORES_CADASTRO(tx(), QStringLiteral("A"), QDate(2015, 1, 1), QDate(2015, 4, 30), ps);
    EXPECT_EQ(numeros(ps), (QStringList{"0004", "0005", "0005"}));
    EXPECT_EQ(ps[1].CODPROG, 5);
    EXPECT_EQ(ps[2].CODPROG, 50);
}

// Each loader runs the same number of statements on the fixture and on a plan with sixty more
// programs (kMaisProgramasSql).
TEST_F(DadosPlanejamento, StatementsDoNotGrowWithThePlan) {
    // Returns one count per loader call, in a fixed order, so that two runs can be compared as
    // whole vectors and a difference points to its loader by position.
    const auto conta = [this] {
        std::vector<std::int64_t> n;
        const auto mede = [&n](const auto& fn) {
            // Reset right before the call, so the count holds neither the loader measured before
            // nor the script that enlarges the plan.
            db::resetStatementCounts();
            fn();
            n.push_back(db::statementCounts().executed);
        };
        Sumario s;
        std::vector<LinhaPrograma> ps;
        // Also fills ps for the last measure, which therefore has a program list that follows the
        // size of the plan.
        mede([&] { ps = CARREGA_PROGRAMAS(tx(), "PPA", "A", "04", "2015", s); });
        mede([&] { CARREGA_PROGRAMAS(tx(), "PPA", "I", "", "", s); });
        mede([&] { CARREGA_PROGRAMAS(tx(), "CADASTRO", "A", "04", "2015", s); });
        mede([&] { CARREGA_PROGRAMAS_LDO(tx(), s); });
        mede([&] { CARREGA_METAS(tx(), "CADASTRO", "A", "", "04", "2015", true); });
        mede([&] { CARREGA_METAS(tx(), "CADASTRO", "I", "", "", "", true); });
        mede([&] { CARREGA_ACOES_CADASTRO(tx(), "CADASTRO", "I", "", "", {}); });
        mede([&] { CARREGA_ACOES_CADASTRO(tx(), "CADASTRO", "A", "04", "2015", {}); });
        mede([&] { CARREGA_INDICADORES_CADASTRO(tx(), "A", QDate(2015, 1, 1), QDate(2015, 4, 30), ps); });
        return n;
    };
    const auto antes = conta();
    // Runs on the connection the open transaction uses, so the second measurement reads the added
    // programs.
    db::executeScript(db_->connection(), QString::fromUtf8(test::kMaisProgramasSql));
    // The counts are compared with each other, not with fixed numbers: a loader may gain a
    // statement, but not one per program.
    EXPECT_EQ(conta(), antes);
}
