// zovran-cli balancete-janela as a user runs it: a separate process over the fixture database (the
// test lets go of the file meanwhile). Each case's expected output is a file of
// tests/golden/balancete; the lines that come from the consistency rules (MEMO, LISTA, RESULT and
// what the rules' findings show) are compared only where the case is about them.
#include "Municipio.h"

#include <gtest/gtest.h>

#include <QFile>
#include "support/ExecutaCli.h"
#include "support/Golden.h"

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Puts the subcommand and the fixture's database path ahead of the case's own arguments, so a case
// lists just the window's options followed by its actions. The actions are given in the order they
// should run, and respostas carries the answers for the questions they raise.
Saida roda(test::TestDatabase& db, const QStringList& args, const QString& respostas = {}) {
    return test::executaCli(ZOVRAN_CLI_PATH, db, QStringList{"balancete-janela", "--database", db.path()} + args,
                            respostas);
}

// The lines of the rules' findings, left out where a case is not about them.
QStringList semRegras(const QStringList& linhas) {
    QStringList out;
    for (const QString& l : linhas) {
        // MEMO, LISTA and RESULT lines go by prefix because their text varies. The warning and the
        // page title must match whole, so that another warning of the same caption, such as
        // "Calculo efetuado!", still reaches the comparison.
        if (l.startsWith("MEMO ") || l.startsWith("LISTA ") || l.startsWith("RESULT ") ||
            l == QString("MSG Atenção|warning|Algumas inconsistências precisam ser corrigidas!") ||
            l == QString("PAGE VALIDAÇÕES"))
            continue;
        out << l;
    }
    return out;
}

QStringList esperado(const QString& nome) { return test::linhasGolden(test::golden("balancete/" + nome)); }

// Counts the month's rows whose DEBIT is 2, the mark that kLinhaAntiga plants. A result of 1 means
// the old row is still there as it was inserted.
int debitoMes(db::Connection& cn, int mes) {
    return db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = ? AND DEBIT = 2", {mes}).toInt();
}

// %1 takes the month. DEBIT 2 is what debitoMes looks for, so changing it here means changing that
// query too.
const char* kLinhaAntiga =
    "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (%1, 1, "
    "'111110101', 'F', 1, 2, 3, 0);";

}  // namespace

TEST(CliBalanceteJanela, RecalcularIsolatedPrintsTheGrid) {
    auto db = test::municipioBalancete();
    const auto s = roda(db->db, {"--month", "3", "--tipo", "0", "--entity", "1", "recalcular"}, "y");
    EXPECT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
    EXPECT_EQ(semRegras(s.linhas), esperado("recalcular_isolado.txt")) << s.linhas.join("\n").toStdString();
}

TEST(CliBalanceteJanela, AccountMissingFromTheChartStopsBeforeTheCalculation) {
    // The planted posting uses account 999990000. The old row of month 3 is there to show whether
    // the calculation began to replace the month before it stopped.
    auto db = test::municipioBalancete(
        QString::fromUtf8(kLinhaAntiga).arg(3) +
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (50, 77, 1, "
        "'2015-03-02', '999990000', 4, 1, 0, 'SEM CONTA');");
    const auto s = roda(db->db, {"--month", "3", "--tipo", "0", "--entity", "1", "recalcular", "visualizar"}, "y");
    EXPECT_EQ(s.status, 2);
    // The whole output is compared, without semRegras, so a line of the rules or of the second
    // action after the stop would fail the case.
    EXPECT_EQ(s.linhas, esperado("conta_sem_plano.txt")) << s.linhas.join("\n").toStdString();
    EXPECT_EQ(debitoMes(db->cn(), 3), 1) << "CONPLA_TCE_MES untouched";
}

TEST(CliBalanceteJanela, Month13WithoutClosingIsRefused) {
    // No closing entry is planted, which is the reason for the refusal. The marked row sits in
    // month 13 itself, the month the calculation would have rewritten.
    auto db = test::municipioBalancete(QString::fromUtf8(kLinhaAntiga).arg(13));
    const auto s = roda(db->db, {"--month", "13", "--tipo", "0", "--entity", "1", "recalcular", "visualizar"}, "y");
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.linhas, esperado("mes13_sem_encerramento.txt")) << s.linhas.join("\n").toStdString();
    EXPECT_EQ(debitoMes(db->cn(), 13), 1);
}

TEST(CliBalanceteJanela, ConsolidatedViewFiltersAndSearch) {
    // Account 111110101 exists in entities 1 and 2 so that the consolidated view has something to
    // add: 100 + 0, 5 + 7, 0 + 2 and 105 + 5 make 100, 12, 2 and 110. Account 451120101 is planted
    // for entity 2 alone.
    auto db = test::municipioBalancete(
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
        "'111110101', 'F', 100, 5, 0, 105);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 2, "
        "'111110101', 'F', 0, 7, 2, 5);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 2, "
        "'451120101', '-', 0, 0, 5, -5);");
    // The first search is a prefix of the planted 451120101. The second looks for a 9, a digit
    // that neither planted account contains.
    const auto s = roda(db->db, {"--month", "3", "--tipo", "2", "visualizar", "localizar", "4511", "localizar", "9"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(semRegras(s.linhas), esperado("consolidado.txt")) << s.linhas.join("\n").toStdString();
    // Without the entities' rows, and with a prefix.
    const auto t = roda(db->db, {"--month", "3", "--tipo", "2", "--sem-entidades", "--filtro", "1111", "visualizar"});
    EXPECT_EQ(semRegras(t.linhas), esperado("consolidado_totais.txt")) << t.linhas.join("\n").toStdString();
}

TEST(CliBalanceteJanela, OpeningChoiceAnsweredByItsButtons) {
    // The same account is stored for month 0 with debit 1 and for month -1 with debit 2, so the
    // debit shown tells which of the two sets the answer opened.
    auto db = test::municipioBalancete(
        "UPDATE CADCLI SET MEXER = 2009;"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (0, 1, "
        "'111110101', 'F', 0, 1, 0, 1);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, 1, "
        "'111110101', 'F', 0, 2, 0, 2);");
    // Answers 1, 2 and 3 pick a button by position; y gives the result of the first button and n
    // that of the second.
    const struct {
        const char* resposta;
        int status;
        const char* ans;
        const char* debito;  // the DEBIT column of the row shown, empty: no row
    } casos[] = {{"1", 0, "ANS Abertura", "1.00"},
                 {"2", 0, "ANS XML", "2.00"},
                 {"3", 2, "ANS Cancelar", ""},
                 {"n", 0, "ANS XML", "2.00"},
                 {"y", 0, "ANS Abertura", "1.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        // Two visualizar actions are passed so that cancelling can be seen to end the run: the box
        // must then appear once, not twice.
        const auto s =
            roda(db->db, {"--month", "0", "--tipo", "0", "--entity", "1", "visualizar", "visualizar"}, c.resposta);
        EXPECT_EQ(s.status, c.status);
        // indexOf gives -1 when the box is missing, and the assertion below stops there; otherwise
        // caixa + 1 would be 0 and the first line would be read as the answer.
        const int caixa = int(s.linhas.indexOf(
            "MSG BALANCETE|info|Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> "));
        ASSERT_GE(caixa, 0) << s.linhas.join("\n").toStdString();
        EXPECT_EQ(s.linhas.value(caixa + 1), QString::fromUtf8(c.ans));
        const QStringList rows = s.linhas.filter("ROW ");
        if (*c.debito) {
            ASSERT_GE(rows.size(), 1);
            // The debit is the eighth field of the line. value(7) gives an empty string on a
            // shorter line, so a changed layout fails the comparison instead of reading out of
            // range.
            EXPECT_EQ(rows.first().split('|').value(7), QString::fromUtf8(c.debito));
        } else {
            EXPECT_TRUE(rows.isEmpty());
            EXPECT_EQ(s.linhas.filter("BALANCETE|info").size(), 1) << "the second action is skipped";
        }
    }
}

TEST(CliBalanceteJanela, PostingsInSyntheticAccountsAreListed) {
    // Both postings share sequence 31 and balance at 1234.5, but only the one on 111110100 is
    // expected in the list.
    auto db = test::municipioBalancete(
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (70, 31, 1, "
        "'2015-03-12', '111110100', 4, 1234.5, 0, 'LANCAMENTO NO TITULO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (71, 31, 1, "
        "'2015-03-12', '451120101', 4, 0, 1234.5, 'LANCAMENTO NO TITULO');");
    const auto s = roda(db->db, {"--month", "3", "--tipo", "0", "--entity", "1", "recalcular"}, "y");
    EXPECT_EQ(s.status, 0);
    // The three positions prove the order: calculation, list, warning. As calculo must be at least
    // 0 and the others strictly greater, a missing line, at -1, fails as well.
    const int calculo = int(s.linhas.indexOf("MSG Atenção|warning|Calculo efetuado!"));
    const int titulo = int(s.linhas.indexOf("TITULO 1|31|12/03/2015|111110100|LANCAMENTO NO TITULO|0.00|1,234.50"));
    const int aviso = int(s.linhas.indexOf(
        "MSG Atenção|warning|Os lançamentos mostrados anteriormente em contas títulos podem prejudicar o balancete!"));
    EXPECT_GE(calculo, 0);
    EXPECT_GT(titulo, calculo) << s.linhas.join("\n").toStdString();
    EXPECT_GT(aviso, titulo);
    EXPECT_EQ(s.linhas.filter("TITULO ").size(), 1);
}

TEST(CliBalanceteJanela, UnknownActionIsRefused) {
    auto db = test::municipioBalancete();
    const auto s = roda(db->db, {"--month", "3", "apagar"});
    // Status 64 keeps an unknown action apart from the 2 of a refused or cancelled one. The error
    // must also be the sole line printed.
    EXPECT_EQ(s.status, 64);
    EXPECT_EQ(s.linhas, QStringList{"ERR ação desconhecida: apagar"});
}

#endif
