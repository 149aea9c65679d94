// The checks the driver and the builders share: the court's revenue and expense code tables
// (DEVOLVE_CODRE, DEVOLVE_CATEC) against a real journal-events database, and the register totals
// against the journal (VERIFICA_TOTAL_RECEITAS, VERIFICA_TOTAL_DESPESAS) with their exact lines.
#include "MunicipioDriver.h"
#include "core/contascorrentes/Verificacoes.h"
#include "platform/db/Errors.h"

#include <gtest/gtest.h>

using namespace zovran;
using zovran::contascorrentes::CodigosTribunal;
using zovran::contascorrentes::Contexto;
using zovran::test::MunicipioDriver;

// Runs look-ups and total checks on a seeded database and compares both their answers and the
// traces they leave in the run. A code look-up returns a bool and also sets the state of the
// newest log entry. The total checks take a context built by contexto() and add lines to
// logErros() when register and journal disagree. The SQL strings give both sides the same total,
// which single updates then break.
TEST(CodigosTribunal, RevenueAndExpenseCodes) {
    MunicipioDriver m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    CodigosTribunal codigos(m.acesso());
    const struct {
        const char* codigo;
        bool despesa;
        bool checkTipo;
        bool valido;
    } casos[] = {
        {"1112.04.31", false, false, true},   // dots removed
        {"11120431999", false, false, true},  // cut to 8 characters
        {"1.1.1.2.0.4.3.1.7", false, false, true},
        {"1112.00.00", false, false, false},  // a summary code
        {"1721.01.32", false, false, false},  // not in use
        {"1911.08.00", false, false, false},  // of another year, of another state
        {"4171.99.99", false, false, false},  // unknown
        {"   ", false, false, false},
        {"3.1.90.11.01", true, true, true},    // one analytic row among summary rows of the key
        {"3.1.90.00.00", true, true, false},   // a summary category
        {"3.1.90.00.00", true, false, true},   // accepted when the type is not checked
        {"4.4.90.52.00", true, false, false},  // of another year
        {"", true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.despesa ? " despesa" : " receita"));
        // The check below reads the newest entry, so each row needs its own; otherwise a
        // DadosIncorretos left by one row could still stand when the next valid code is tested.
        r->Insere("caso");
        const QString codigo = c.codigo;
        // One CodigosTribunal serves every row, so its tables stay loaded. A revenue code loses
        // its dots and is then cut to 8 characters: 1.1.1.2.0.4.3.1.7 becomes 111204317, then
        // 11120431, the same key as 1112.04.31.
        const bool v = c.despesa ? codigos.DEVOLVE_CATEC(*r, codigo, c.checkTipo) : codigos.DEVOLVE_CODRE(*r, codigo);
        EXPECT_EQ(v, c.valido);
        EXPECT_EQ(r->logArquivos().back().estado, c.valido ? monthly::Preenchendo : monthly::DadosIncorretos);
    }
    // Each table is read once, with the journal-events database open only for the load.
    EXPECT_EQ(m.aberturas, 2);
    EXPECT_EQ(m.fechamentos, 2);
    EXPECT_TRUE(rec.messages().empty());
}

// An empty accessor gives the tables nothing to load from, and the look-up throws instead of
// answering false, so an unavailable database is not mistaken for an invalid code.
TEST(CodigosTribunal, WithoutTheJournalEventsDatabaseTheLookUpFails) {
    MunicipioDriver m;
    auto r = m.run(3);
    CodigosTribunal codigos({});
    EXPECT_THROW(codigos.DEVOLVE_CODRE(*r, "1112.04.31"), db::DbError);
    // A blank code needs no table.
    EXPECT_FALSE(codigos.DEVOLVE_CODRE(*r, " "));
}

namespace {

// A context of March 2015 (or of the closing month 13) for the city hall.
Contexto contexto(monthly::MonthlyRun& run, int mes) {
    // mes has to agree with the month of run, since MM comes from the run and the dates from mes.
    // Outside month 13 it must be a month of 31 days: QDate(2015, 4, 31) would be an invalid date.
    Contexto ctx(run);
    ctx.mes = mes;
    ctx.ano = 2015;
    ctx.exerc = "2015";
    ctx.MM = run.MM();
    if (mes == 13) {
        // The start lies one day after the end, so no date meets both limits and a total taken
        // between them is empty.
        ctx.DATA_FIM = QDate(2015, 12, 31);
        ctx.DATA_INICIO = QDate(2016, 1, 1);
    } else {
        ctx.DATA_INICIO = QDate(2015, mes, 1);
        ctx.DATA_FIM = QDate(2015, mes, 31);
    }
    return ctx;
}

// For entity 1 both registers add up to 1234.56, and each other row fails one condition. Revenue
// is 1000.00 + 234.56, without the EXTRA 'S' row, the April row and FICHA 20 of entity 2.
// Commitments are 1000.00 + 200.00 + 34.56, without REFORCO 'S', February, type XX, the negative
// value, EXTRA 'S' and FICHA 40. A new row must keep both sums, or the expected lines change.
const char* kRegistrosSql = R"SQL(
INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (1, 1, 10);
INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (2, 2, 20);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (1, '2015-01-15', 1000.00, 'N', 10);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (2, '2015-03-31', 234.56, 'N', 10);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (3, '2015-03-10', 50.00, 'S', 10);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (4, '2015-04-01', 70.00, 'N', 10);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (5, '2015-03-10', 80.00, 'N', 20);
INSERT INTO DESDIS (ID, EMPRESA, FICHA) VALUES (1, 1, 30);
INSERT INTO DESDIS (ID, EMPRESA, FICHA) VALUES (2, 2, 40);
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (1, 'OR', '2015-03-01', 1000.00, 30, NULL, 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (2, 'GL', '2015-03-31', 200.00, 30, 'N', 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (3, 'ES', '2015-03-15', 34.56, 30, NULL, 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (4, 'AD', '2015-03-15', 9.00, 30, 'S', 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (5, 'OR', '2015-02-28', 9.00, 30, NULL, 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (6, 'XX', '2015-03-15', 9.00, 30, NULL, 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (7, 'OR', '2015-03-15', -9.00, 30, NULL, 'N');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (8, 'OR', '2015-03-15', 9.00, 30, NULL, 'S');
INSERT INTO DESPES (PKEMP, TPEM, DATAE, VADEM, FICHA, REFORCO, EXTRA) VALUES (9, 'OR', '2015-03-15', 9.00, 40, NULL, 'N');
)SQL";

// Journal entries that match the registers: the revenue of the year up to March (1 234,56) and the
// commitments of March (1 234,56), besides entries each condition leaves out.
const char* kDiarioIgualSql = R"SQL(
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (301, 1, '2015-01-15', '621200000', 5, 0, 1000.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (302, 1, '2015-03-31', '621310000', 5, 0, 300.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (303, 1, '2015-03-31', '621310000', 32, 65.44, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (304, 1, '2015-03-31', '621310000', 33, 0, 99.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (305, 1, '2015-04-01', '621200000', 5, 0, 99.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (306, 2, '2015-03-01', '621200000', 5, 0, 99.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (307, 1, '2015-03-01', '622100000', 5, 0, 99.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (311, 1, '2015-03-02', '522920101', 5, 1300.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (312, 1, '2015-03-30', '52292010102', 5, 0, 65.44);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (313, 1, '2015-03-30', '522920101', 32, 99.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (314, 1, '2015-02-28', '522920101', 5, 99.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (315, 2, '2015-03-02', '522920101', 5, 99.00, 0);
)SQL";

}  // namespace

// In the journal, revenue is credits less debits, 1000.00 + 300.00 - 65.44 = 1234.56, and
// commitments are debits less credits, 1300.00 - 65.44 = 1234.56. Zeroing entries 301 and 311
// breaks one total each. With no rows at all both sides come to nothing and agree.
TEST(VerificaTotais, RegistersAgainstTheJournal) {
    const struct {
        const char* nome;
        QString sql;
        int mes;
        bool receitas, despesas;
    } casos[] = {
        {"nothing at all", "", 3, true, true},
        {"equal totals", QString(kRegistrosSql) + kDiarioIgualSql, 3, true, true},
        {"journal short",
         QString(kRegistrosSql) + kDiarioIgualSql +
             "UPDATE CONDIA_TCE SET CREDI = 0 WHERE ID = 301;"
             "UPDATE CONDIA_TCE SET DEBIT = 0 WHERE ID = 311;",
         3, false, false},
        // The commitments of the closing months: an empty range, always in agreement.
        {"closing month", QString(kRegistrosSql), 13, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDriver m(c.sql);
        auto r = m.run(c.mes == 13 ? 13 : 3);
        Contexto ctx = contexto(*r, c.mes);
        EXPECT_EQ(contascorrentes::VERIFICA_TOTAL_RECEITAS(ctx), c.receitas);
        EXPECT_EQ(contascorrentes::VERIFICA_TOTAL_DESPESAS(ctx), c.despesas);
        // A disagreement writes lines, so the log must be empty only when both checks agree.
        if (c.receitas && c.despesas) EXPECT_TRUE(r->logErros().isEmpty());
    }
}

// After the two updates the journal keeps 300.00 - 65.44 = 234.56 of revenue and 0 - 65.44 =
// -65.44 of commitments, which also shows that a negative total keeps its sign.
TEST(VerificaTotais, TheirLines) {
    MunicipioDriver m(QString(kRegistrosSql) + kDiarioIgualSql +
                      "UPDATE CONDIA_TCE SET CREDI = 0 WHERE ID = 301;"
                      "UPDATE CONDIA_TCE SET DEBIT = 0 WHERE ID = 311;");
    auto r = m.run(3);
    Contexto ctx = contexto(*r, 3);
    // Both checks append to the same log, so the order of these calls fixes the order of the list
    // below. ASSERT ends the test if either agrees, as a whole block would then be absent.
    ASSERT_FALSE(contascorrentes::VERIFICA_TOTAL_RECEITAS(ctx));
    ASSERT_FALSE(contascorrentes::VERIFICA_TOTAL_DESPESAS(ctx));
    const QString regua(71, u'-');
    EXPECT_EQ(r->logErros(),
              (QStringList{"Receitas orçamentárias lançadas até o periodo não estão atualizadas no diário Razão. ",
                           "Efetue novamente no diário razão os lançamentos de rotina do periodo ! ",
                           "-----------------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------------",
                           "MODULO CONTAS        =1.234,56", "MÓDULO DIÁRIO-ZOVRAN =234,56", regua,
                           "Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário "
                           "Razão. ",
                           "Efetue novamente no diário razão os lançamentos de rotina do periodo ! ", "",
                           "-----------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------------",
                           "MODULO CONTAS        =1.234,56", "MÓDULO DIÁRIO-ZOVRAN =-65,44", regua}));
}

// The registers are loaded without the journal, so with an entity selected the revenue would
// disagree. With the selection cleared both checks answer true and write nothing: here true means
// that nothing was compared, not that the totals match.
TEST(VerificaTotais, NoEntitySelectedAgrees) {
    MunicipioDriver m{QString(kRegistrosSql)};
    auto r = m.run(3);
    r->estadoEditavel().ENTIDADE_SELECIONADA.clear();
    Contexto ctx = contexto(*r, 3);
    EXPECT_TRUE(contascorrentes::VERIFICA_TOTAL_RECEITAS(ctx));
    EXPECT_TRUE(contascorrentes::VERIFICA_TOTAL_DESPESAS(ctx));
    EXPECT_TRUE(r->logErros().isEmpty());
}
