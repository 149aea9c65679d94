// The trial-balance window's logic on a fresh embedded database: Recalcular's checks and refusals,
// the court-code grouping, Visualizar's scopes and opening choice, the grid filters as predicates,
// the account search, the painting rule and the month list's lock.
#include "Municipio.h"

#include "core/reports/BalanceteZovran.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// Fixes the text of an amount at two decimals with a comma between thousands, so a balance of
// -600.25 compares as "-600.25" and 1100 as "1,100.00".
QString valor(const Decimal& d) { return text::formatFloat(QStringLiteral("#,##0.00"), d); }

// The visible rows as "BALCO|UG|ISF|SI|D|C|SF".
QStringList grade(const BalanceteZovran& b) {
    QStringList out;
    // visiveis() gives indexes into linhas(), so the result follows the grid's current filters
    // while linhas() still holds the loaded rows. The cast is there because the indexes are int
    // and the vector is indexed by size_t.
    for (int i : b.visiveis()) {
        const LinhaBalancete& l = b.linhas()[size_t(i)];
        // The separator matters to callers that search the joined text: "792000000|" finds an
        // account, and "|3|" can match just the UG column, since the amounts end in two decimals.
        out << QStringList{l.BALCO,        QString::number(l.UG), l.ISF, valor(l.SALDO_INICIAL), valor(l.DEBIT),
                           valor(l.CREDI), valor(l.SALDO_FINAL)}
                   .join(u'|');
    }
    return out;
}

// Counts the month's stored rows over the entities together, so a row added or removed for another
// entity would show as well.
int linhasMes(db::Connection& cn, int mes) {
    return db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = ?", {mes}).toInt();
}

// The window with the choices a user makes: type, month, entity.
void escolhe(BalanceteZovran& b, int tipo, int mes, const QString& entidade = {}) {
    // The order is that of the window. The type comes before the month because a month chosen with
    // no type selects the isolated type and the client's entity by itself. The entity comes last
    // and replaces whatever the earlier steps filled in.
    b.abre();
    b.mudaTipo(tipo);
    b.mudaMes(mes);
    if (!entidade.isEmpty()) {
        b.editempresa = entidade;
        // Assigning editempresa is a plain field write; confereEmpresa() is the step that looks
        // the code up, fills LABELEMPRESA, and calls the entity search when the code is unknown.
        b.confereEmpresa();
    }
}

}  // namespace

// Follows the whole path of a successful Recalcular: the question, the calculation, the rows
// stored for the month, and the view that recalcula() opens by itself, since the test reads the
// grid without calling visualiza().
TEST(BalanceteZovran, RecalcularIsolatedCalculatesAndShowsTheMonth) {
    auto db = test::municipioBalancete();
    // The single queued answer is the yes to Recalcular's question. The set-up in escolhe() has to
    // leave it unused, or the calculation would not get its confirmation.
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    int paginas = 0;
    b.aoMostrarPagina = [&](int) { ++paginas; };
    escolhe(b, 0, 3, "1");
    EXPECT_EQ(b.LABELEMPRESA, QString("PREFEITURA MUNICIPAL"));
    // Drops the messages raised by the set-up, so that index 0 below is Recalcular's question. The
    // queued answer has to survive this call.
    sink.clear();
    ASSERT_EQ(b.recalcula(), BalanceteZovran::Fim::Concluido);
    ASSERT_GE(sink.messages().size(), 2u);
    EXPECT_EQ(sink.messages()[0].text, QString("Recalcular BALANCETE-ISOLADO Referente a Março?"));
    EXPECT_TRUE(sink.messages()[0].isQuestion);
    EXPECT_TRUE(sink.texts().contains("Calculo efetuado!"));
    // Ordered by account, then entity; the level accounts rolled up; amounts debit-positive.
    const QStringList esperado = {
        "100000000|1|-|1,100.00|500.00|1,200.25|399.75", "110000000|1|-|1,100.00|500.00|1,200.25|399.75",
        "111110100|1|-|1,100.00|500.00|1,200.25|399.75", "111110101|1|F|1,000.00|0.00|0.00|1,000.00",
        "111110102|1|F|100.00|500.00|1,200.25|-600.25",  "200000000|1|-|-1,000.00|1,000.00|0.00|0.00",
        "237110101|1|P|-1,000.00|1,000.00|0.00|0.00",    "300000000|1|-|0.00|200.25|0.00|200.25",
        "331110101|1|-|0.00|200.25|0.00|200.25",         "400000000|1|-|-100.00|0.00|500.00|-600.00",
        "451120101|1|-|-100.00|0.00|500.00|-600.00"};
    // Each final balance is opening + debit - credit, and a level account adds up its children.
    // For 111110100 the opening is 1,000.00 + 100.00 = 1,100.00, and 1,100.00 + 500.00 - 1,200.25
    // gives 399.75.
    EXPECT_EQ(grade(b), esperado);
    ASSERT_TRUE(b.cds_saldos().has_value());
    // The totals leave the rolled-up levels out, or the amounts would count several times.
    // Openings: 1,000.00 + 100.00 - 1,000.00 - 100.00 = 0.00. Debits: 500.00 + 1,000.00 + 200.25 =
    // 1,700.25. Credits: 1,200.25 + 500.00 = 1,700.25.
    EXPECT_EQ(valor(b.cds_saldos()->SALDO_INICIAL), QString("0.00"));
    EXPECT_EQ(valor(b.cds_saldos()->DEBIT), QString("1,700.25"));
    EXPECT_EQ(valor(b.cds_saldos()->CREDI), QString("1,700.25"));
    EXPECT_TRUE(b.panelTotal);
    // The conta-corrente column from the chart's ESPECIFIC.
    const auto it = std::find_if(b.linhas().begin(), b.linhas().end(),
                                 [](const LinhaBalancete& l) { return l.BALCO == "111110102"; });
    // Has to stop the test here when the account is absent, because the next lines dereference the
    // iterator.
    ASSERT_NE(it, b.linhas().end());
    EXPECT_EQ(it->CC, QString("(14)"));
    // The account ends below zero, 100.00 + 500.00 - 1,200.25 = -600.25, and that is the state
    // SALDO_INVERTIDO reports.
    EXPECT_TRUE(SALDO_INVERTIDO(*it));
}

// Each case plants one row in the month, provokes a refusal at a different stage and then checks
// that the row is still there with its debit of 2.00. Recalculating must therefore not clear the
// month before its checks have passed.
TEST(BalanceteZovran, RefusalsLeaveTheMonthsRowsAsTheyWere) {
    // A row of the month that a refused recalculation must not touch.
    const QString linha =
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
        "(%1, 1, '111110101', 'F', 1, 2, 3, 0);";
    // mes -1 stands for no month chosen. respostas are the answers queued for the boxes, an empty
    // mensagem skips the text check, and pagina is the page the window must be on afterwards.
    struct Caso {
        const char* nome;
        int tipo, mes;
        const char* entidade;
        const char* extra;
        std::deque<bool> respostas;
        QString mensagem;
        BalanceteZovran::Fim fim;
        int pagina;
    };
    // The first two cases stop on a missing choice and queue no answer. "answered no" stops at the
    // question and is the one that ends as Cancelado. The missing account and month 13 queue a
    // yes, so they fail on what the journal holds.
    const Caso casos[] = {
        {"no month", 0, -1, "1", "", {}, "Especifique o Mês de Referência!", BalanceteZovran::Fim::Recusado, 0},
        {"no entity", 0, 3, "", "", {}, "Especifique a Entidade Contabil!", BalanceteZovran::Fim::Recusado, 0},
        {"answered no",
         0,
         3,
         "1",
         "",
         {false},
         "Recalcular BALANCETE-ISOLADO Referente a Março?",
         BalanceteZovran::Fim::Cancelado,
         0},
        {"account missing from the chart",
         0,
         3,
         "1",
         "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (50, 77, 1, "
         "'2015-03-02', '999990000', 4, 1, 0, 'SEM CONTA');",
         {true},
         "",
         BalanceteZovran::Fim::Recusado,
         1},
        {"month 13 without closing",
         0,
         13,
         "1",
         "",
         {true},
         "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível calcular o balancete!",
         BalanceteZovran::Fim::Recusado,
         0},
        {"SP joint balance",
         1,
         3,
         "",
         "",
         {true},
         "O botão recalcular será desabilitado, pois, os valores serão calculados sobre a importação do "
         "balancete individual de cada entidade!!!",
         BalanceteZovran::Fim::Recusado,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The case without a month still needs a planted row to watch, so it uses March.
        const int mesLinha = c.mes < 0 ? 3 : c.mes;
        // A new database for each case keeps one case's postings and rows from reaching the next.
        // The month replaces the %1 of the INSERT, and the case's own statements run after it.
        auto db = test::municipioBalancete(linha.arg(mesLinha) + QString::fromUtf8(c.extra));
        msg::RecordingSink sink(c.respostas);
        msg::ScopedSink guard(sink);
        BalanceteZovran b(db->cn());
        b.abre();
        b.mudaTipo(c.tipo);
        // Written straight to the field and not through mudaMes(), whose automatic choices could
        // fill in the very thing the case leaves out. With -1 the window keeps the month it has
        // after abre().
        if (c.mes >= 0) b.RzMes = c.mes;
        b.editempresa = QString::fromUtf8(c.entidade);
        sink.clear();
        EXPECT_EQ(b.recalcula(), c.fim);
        // The missing account has no expected box text here; its finding is checked in Memo1
        // below.
        if (!c.mensagem.isEmpty())
            EXPECT_TRUE(sink.texts().contains(c.mensagem)) << sink.texts().join("\n").toStdString();
        EXPECT_FALSE(sink.texts().contains("Calculo efetuado!"));
        EXPECT_EQ(b.pagina, c.pagina);
        // Together with the debit check below, this tells an untouched row from one deleted and
        // written again: the count alone would stay at 1 if a calculation had replaced it.
        EXPECT_EQ(linhasMes(db->cn(), mesLinha), 1);
        EXPECT_EQ(
            db::scalar(db->cn(), "SELECT DEBIT FROM CONPLA_TCE_MES WHERE MES = ?", {mesLinha}).toDecimal().toString(2),
            QString("2.00"));
        // A refusal must also leave the grid closed, so that old rows are not taken for a new
        // result.
        EXPECT_FALSE(b.aberto());
        // The finding is built from the posting itself: account 999990000, SEQUENCIA 77, UG 1 and
        // its DISCRI. Comparing the whole list also proves that the valid postings of March give
        // no finding.
        if (c.pagina == 1)
            EXPECT_EQ(b.Memo1, QStringList{"CONTA N.º 999990000 NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º 77 - "
                                           "UG 1 -SEM CONTA"});
    }
}

// In court-code mode the balance of entities that share a code is stored under the client's
// entity. The test checks first what Visualizar reads, then when the warning appears, and last
// that Recalcular adds the members' postings together.
TEST(BalanceteZovran, CourtCodeGroupingWarnsAndShowsEveryEntityOfTheCode) {
    // Entity 3 generates its own files too: the court code 101 groups it with the city hall.
    auto db = test::municipioBalancete(
        "UPDATE CADCLI SET QVL_TIPOBALANC = 'G'; UPDATE TABEMPRESA SET GERA_ZOVRAN = 'S' WHERE EMPRESA = 3;"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (60, 9, 3, "
        "'2015-03-05', '111110101', 4, 10, 0, 'AUTARQUIA');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (61, 9, 3, "
        "'2015-03-05', '451120101', 4, 0, 10, 'AUTARQUIA');"
        // The code's balance under the client's entity, the autarchy's own row that a calculation
        // in entity mode left, and the chamber's: the view reads the code's balance alone.
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (2, 1, "
        "'111110101', 'F', 0, 5, 0, 5);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (2, 3, "
        "'111110101', 'F', 0, 7, 0, 7);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (2, 2, "
        "'111110101', 'F', 0, 9, 0, 9);");
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 2, "1");
    sink.clear();
    EXPECT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    const QString aviso =
        "O Calculo do balancete sempre envolverá a soma das entidades (1,3) pois são entidades com "
        "mesmo codigo do TCE!";
    EXPECT_TRUE(sink.texts().contains(aviso)) << sink.texts().join("\n").toStdString();
    // visualiza() leaves the grouping decision and the code in these fields, and the choice of
    // rows to read depends on them.
    EXPECT_TRUE(b.CALCULA_MESMO_CODZOVRAN);
    EXPECT_EQ(b.CODZOVRAN, 101);
    // February holds debits of 5 for entity 1, 7 for entity 3 and 9 for entity 2. The expected
    // 5.00 shows that the stored rows are neither added together (12.00 for the code) nor listed
    // side by side.
    EXPECT_EQ(grade(b), (QStringList{"111110101|1|F|0.00|5.00|0.00|5.00"}));
    EXPECT_EQ(valor(b.cds_saldos()->DEBIT), QString("5.00"));

    // The calculation-only instance shows no grouping warning from Visualizar.
    sink.clear();
    b.Tag = 88;
    b.visualiza();
    EXPECT_FALSE(sink.texts().contains(aviso));

    // Recalcular warns, calculates the code's entities together and views them.
    sink.clear();
    // Tag goes back to 0 because with 88 the warning counted below would be missing.
    b.Tag = 0;
    // Changes just the month; the type and entity chosen earlier stay in force. March is used
    // because it has postings from both members of the code.
    b.RzMes = 3;
    sink.queueAnswer(true);
    EXPECT_EQ(b.recalcula(), BalanceteZovran::Fim::Concluido);
    EXPECT_EQ(sink.texts().count(aviso), 1) << "Visualizar keeps Recalcular's decision without a second warning";
    EXPECT_TRUE(sink.texts().contains("Calculo efetuado!"));
    const QStringList g = grade(b);
    // The city hall brings the opening 1,000.00 and the autarchy its March debit of 10, so the
    // single row under UG 1 ends at 1,010.00.
    EXPECT_TRUE(g.contains("111110101|1|F|1,000.00|10.00|0.00|1,010.00")) << g.join("\n").toStdString();
}

// Runs the same month in both modes, one after the other, so that CONPLA_TCE_MES holds the code's
// balance under UG 1 and the autarchy's own rows under UG 3. A view of the code must then use the
// first set alone.
TEST(BalanceteZovran, AMembersRowsLeftByEntityModeAreNotCountedAgainInTheCodesBalance) {
    // The autarchy (code 101, like the city hall) posts its own entries; a pair of the court's rule
    // 47.4.3 that the journal keeps identical.
    auto db = test::municipioBalancete(
        "UPDATE CADCLI SET QVL_TIPOBALANC = 'G'; UPDATE TABEMPRESA SET GERA_ZOVRAN = 'S' WHERE EMPRESA = 3;"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1, N6) VALUES ('792000000', 'EXECUCAO DEVEDORA', "
        "'A', 'D', 'C', '792000000', '792000000');"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1, N6) VALUES ('892000000', 'EXECUCAO CREDORA', "
        "'A', 'C', 'C', '892000000', '892000000');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (70, 70, 1, "
        "'2015-03-02', '792000000', 4, 100, 0, 'EXECUCAO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (71, 70, 1, "
        "'2015-03-02', '892000000', 4, 0, 100, 'EXECUCAO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (72, 72, 3, "
        "'2015-03-03', '792000000', 4, 30, 0, 'EXECUCAO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (73, 72, 3, "
        "'2015-03-03', '892000000', 4, 0, 30, 'EXECUCAO');");
    auto& cn = db->cn();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    // Builds a new window for each run, so the mode is read again from CADCLI after the test has
    // changed it. One yes is queued per run for the question. A failed ASSERT_EQ returns from the
    // lambda, not from the test.
    const auto recalcula = [&](const QString& entidade) {
        BalanceteZovran b(cn);
        escolhe(b, 0, 3, entidade);
        sink.queueAnswer(true);
        ASSERT_EQ(b.recalcula(), BalanceteZovran::Fim::Concluido) << sink.texts().join("\n").toStdString();
    };
    // Court-code mode: the code's balance of March under the city hall.
    recalcula("1");
    // Entity mode: the autarchy's own March, after an entry of one side only of the pair.
    db::exec(cn,
             "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (74, 74, "
             "3, '2015-03-04', '792000000', 4, 5, 0, 'AJUSTE')");
    // With 'I' the court code no longer groups the entities, so the next run stores entity 3 under
    // its own UG.
    db::exec(cn, "UPDATE CADCLI SET QVL_TIPOBALANC = 'I'");
    recalcula("3");
    // The two rows are the pair 792000000 and 892000000. Without them the checks that follow would
    // pass with nothing to leave out, so the test stops here if they are missing.
    ASSERT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 3 AND UG = 3").toInt(), 2)
        << "the autarchy's own rows of March";

    // Back in court-code mode, the code's balance as calculated: each account once, the totals and
    // the rules over the code's rows alone.
    db::exec(cn, "UPDATE CADCLI SET QVL_TIPOBALANC = 'G'");
    BalanceteZovran b(cn);
    escolhe(b, 0, 3, "1");
    sink.clear();
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    EXPECT_TRUE(b.CALCULA_MESMO_CODZOVRAN);
    const QStringList g = grade(b);
    EXPECT_EQ(g.filter("792000000|").size(), 1) << g.join("\n").toStdString();
    // 100 from the city hall and 30 from the autarchy make 130.00. The adjustment of 5 is absent
    // because it was posted after the code's balance was calculated, and Visualizar reads the
    // stored rows without recalculating.
    EXPECT_TRUE(g.contains("792000000|1|-|0.00|130.00|0.00|130.00")) << g.join("\n").toStdString();
    EXPECT_TRUE(g.filter("|3|").isEmpty()) << g.join("\n").toStdString();
    // The 1,700.25 of the base postings plus 100 and 30 of the pair.
    EXPECT_EQ(valor(b.cds_saldos()->DEBIT), QString("1,830.25"));
    EXPECT_EQ(valor(b.cds_saldos()->CREDI), QString("1,830.25"));
    // The rule compares the two accounts of the pair. In the code's rows both moved 130, but the
    // autarchy's own rows hold a debit of 35 against a credit of 30, so counting them would raise
    // a finding.
    EXPECT_TRUE(b.Memo1.filter("47.4.3").isEmpty()) << b.Memo1.join("\n").toStdString();
    // The grid and the findings are those of the code's rows with the autarchy's rows gone.
    const QStringList memo = b.Memo1;
    // Removing the rows and viewing again is the stronger check: an unchanged grid and memo mean
    // that the rows took no part in either.
    db::exec(cn, "DELETE FROM CONPLA_TCE_MES WHERE MES = 3 AND UG = 3");
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    EXPECT_EQ(grade(b), g);
    EXPECT_EQ(b.Memo1, memo);
}

// One window goes through the type change, the computed totals and each filter in turn. The steps
// build on each other: a prefix, group or check box left set by one block changes what the next
// one sees.
TEST(BalanceteZovran, JointAndConsolidatedViewsComputeTheirTotals) {
    auto db = test::municipioBalancete(
        "UPDATE CADCLI SET EST = 'BA';"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
        "'111110101', 'F', 100, 5, 0, 105);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 2, "
        "'111110101', 'F', 0, 7, 2, 5);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 2, "
        "'111110100', '-', 0, 7, 2, 5);"
        // A stored total row: the views compute their own.
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 0, "
        "'111110101', 'F', 999, 999, 999, 999);");
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    b.abre();
    // A client outside SP choosing the joint type is moved to the consolidated one.
    b.mudaTipo(1);
    // mudaTipo(1) ends on index 2 by itself, with the message as its explanation, so a caller
    // cannot assume that COMBOTIPO keeps the index it passed.
    EXPECT_EQ(b.COMBOTIPO, 2);
    EXPECT_TRUE(sink.texts().contains(
        "Esse tipo de Balancete não é utilizado para seu estado (BA) calcule o balancete isolado ou consolidado!!!"));
    EXPECT_FALSE(b.PAINELGRUPO) << "the panel stays as set for the joint type";
    EXPECT_TRUE(b.checkEntidadeVisivel);
    b.mudaTipo(2);
    EXPECT_TRUE(b.PAINELGRUPO) << "BA, consolidated";
    b.mudaMes(3);
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    // The UG 0 rows are sums made by the view: for 111110101, debit 5 + 7 = 12, credit 0 + 2 = 2,
    // final 105 + 5 = 110. The stored row of 999 under UG 0 appears nowhere. Within an account the
    // total sorts before its entities.
    const QStringList todas = {"111110100|0|-|0.00|7.00|2.00|5.00", "111110100|2|-|0.00|7.00|2.00|5.00",
                               "111110101|0|F|100.00|12.00|2.00|110.00", "111110101|1|F|100.00|5.00|0.00|105.00",
                               "111110101|2|F|0.00|7.00|2.00|5.00"};
    EXPECT_EQ(grade(b), todas);
    // Totals over the entities' analytic rows only.
    EXPECT_EQ(valor(b.cds_saldos()->SALDO_FINAL), QString("110.00"));
    ASSERT_EQ(b.cdsLegenda().size(), 2u);
    EXPECT_EQ(b.cdsLegenda()[0].EMPRESA, QString("01"));
    EXPECT_EQ(b.cdsLegenda()[1].NOME, QString("CAMARA MUNICIPAL"));

    // The account filter: the table of prefix, type and check box.
    b.setEdfiltraconta("1111101");
    EXPECT_EQ(grade(b).size(), 5);
    // The totals panel describes the whole view, so it is hidden while a prefix narrows the grid.
    EXPECT_FALSE(b.panelTotal);
    b.mostraEntidades(false);
    // Unchecking the box keeps just the UG 0 rows; the prefix still applies to them.
    EXPECT_EQ(grade(b), (QStringList{"111110100|0|-|0.00|7.00|2.00|5.00", "111110101|0|F|100.00|12.00|2.00|110.00"}));
    b.setEdfiltraconta("111110101");
    EXPECT_EQ(grade(b), (QStringList{"111110101|0|F|100.00|12.00|2.00|110.00"}));
    b.setEdfiltraconta("");
    EXPECT_EQ(grade(b).size(), 2) << "empty prefix, unchecked: every total";
    b.mostraEntidades(true);
    EXPECT_EQ(grade(b), todas);

    // The group part: members of group 7 and the totals.
    b.edgrupo = "7";
    // Resolves the typed group code to its name and so prepares the group condition that the grid
    // filter uses next.
    b.confereGrupo();
    EXPECT_EQ(b.LBLGRUPO, QString("ADMINISTRACAO DIRETA"));
    b.mostraEntidades(true);
    // This is a filter over rows already loaded. Entity 2 disappears, but the totals still include
    // it: 111110101 stays at 110.00.
    EXPECT_EQ(grade(b), (QStringList{"111110100|0|-|0.00|7.00|2.00|5.00", "111110101|0|F|100.00|12.00|2.00|110.00",
                                     "111110101|1|F|100.00|5.00|0.00|105.00"}));
    // Visualizar reads only the group's entities.
    b.visualiza();
    // Reading again computes the total from entity 1 alone, 105.00 in place of 110.00. Account
    // 111110100 vanishes because its one stored row belonged to entity 2.
    EXPECT_EQ(grade(b),
              (QStringList{"111110101|0|F|100.00|5.00|0.00|105.00", "111110101|1|F|100.00|5.00|0.00|105.00"}));
    // A group without entities: the box, and no group condition.
    b.edgrupo = "8";
    sink.clear();
    b.visualiza();
    EXPECT_EQ(sink.messages().front().caption, QString("Atenção"));
    EXPECT_TRUE(sink.messages().front().text.startsWith("Nenhuma Empresa foi Encontrada Nesse Grupo!"));
    // A group without entities does not give an empty grid: after the box the view reads as if no
    // group had been typed.
    EXPECT_EQ(grade(b), todas);
    b.edgrupo.clear();

    // The account-system filter: the system's letter; an item chosen while a prefix is typed leaves the grid
    // unfiltered.
    b.filtraSistema(2);  // "F - Financeiro"
    // Two of these five rows show "-" as their ISF, so the letter cannot be a plain comparison
    // with that column. The same rows disappear under "P" below.
    EXPECT_EQ(grade(b).size(), 5);
    b.filtraSistema(3);  // "P - Patrimonial"
    EXPECT_TRUE(grade(b).isEmpty());
    b.setEdfiltraconta("1111101");
    // Typing a prefix takes the selection off the account-system list; the two filters do not
    // combine.
    EXPECT_EQ(b.combogrupo, -1);
    b.filtraSistema(3);
    // Choosing a system while a prefix is typed clears the prefix and also drops the choice just
    // made, so a second choice is needed to filter by system.
    EXPECT_EQ(b.edfiltraconta(), QString());
    EXPECT_EQ(b.combogrupo, -1);
    EXPECT_EQ(grade(b), todas);

    // Localizar Conta: the first visible row whose account begins with the text.
    b.Edit1 = "111110101";
    EXPECT_TRUE(b.localizaConta());
    // atual() is a position among the visible rows: the two rows of 111110100 are 0 and 1, so the
    // UG 0 row of 111110101 is 2.
    EXPECT_EQ(b.atual(), 2);
    sink.clear();
    b.Edit1 = "9";
    EXPECT_FALSE(b.localizaConta());
    // A failed search leaves the current row where it was.
    EXPECT_EQ(b.atual(), 2);
    EXPECT_EQ(sink.texts(), QStringList{"Conta não localizada!"});
}

// Month 0 can be served from two sets of rows, the opening (MES 0) or the loaded closing (MES -1).
// Debits of 1 and 2 keep the sets apart, and mesVisualizado() tells which one was shown.
TEST(BalanceteZovran, OpeningChoiceBetweenTheOpeningAndTheLoadedClosing) {
    const QString abertura =
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (0, 1, "
        "'111110101', 'F', 0, 1, 0, 1);";
    const QString xml =
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, 1, "
        "'111110101', 'F', 0, 2, 0, 2);";
    struct Caso {
        const char* nome;
        QString sql;
        QString ano;
        int escolha;  // -1: no box expected
        BalanceteZovran::Fim fim;
        int mesVisto;
    };
    // With the closing alone, it is shown without asking. With both, 2015 takes the opening
    // silently, while 2009 asks, and the answer is the button's index: 0 Abertura, 1 XML, 2
    // Cancelar.
    const Caso casos[] = {
        {"loaded closing only", xml, "2015", -1, BalanceteZovran::Fim::Concluido, -1},
        {"both, 2010 or later", xml + abertura, "2015", -1, BalanceteZovran::Fim::Concluido, 0},
        {"both, earlier: Abertura", xml + abertura, "2009", 0, BalanceteZovran::Fim::Concluido, 0},
        {"both, earlier: XML", xml + abertura, "2009", 1, BalanceteZovran::Fim::Concluido, -1},
        {"both, earlier: Cancelar", xml + abertura, "2009", 2, BalanceteZovran::Fim::Cancelado, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto db = test::municipioBalancete(
            c.sql +
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
            "'111110101', 'F', 0, 3, 0, 3);");
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        BalanceteZovran b(db->cn());
        b.anoExercicio = c.ano;
        escolhe(b, 0, 3, "1");
        // March is shown first so that the cancelled case has a grid to keep; its debit of 3
        // differs from those of the other two sets.
        ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
        b.mudaMes(0);
        // Queued before clear(), which therefore has to drop the recorded messages and leave the
        // pending choice in place.
        if (c.escolha >= 0) sink.queueChoice(c.escolha);
        sink.clear();
        EXPECT_EQ(b.visualiza(), c.fim);
        // The box is found by its caption, so other messages raised by the same call do not
        // disturb the check.
        const auto caixa = std::find_if(sink.messages().begin(), sink.messages().end(),
                                        [](const msg::Message& m) { return m.caption == "BALANCETE"; });
        if (c.escolha < 0) {
            EXPECT_EQ(caixa, sink.messages().end());
        } else {
            ASSERT_NE(caixa, sink.messages().end());
            EXPECT_EQ(caixa->text,
                      QString("Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> "));
            EXPECT_EQ(caixa->buttons, (QStringList{"&Abertura", "&XML", "&Cancelar"}));
            EXPECT_EQ(caixa->icon, msg::Icon::Info);
        }
        // After Cancelar the window still reports month 3, although month 0 is the one chosen: the
        // viewed month follows the rows in the grid and not the month list.
        EXPECT_EQ(b.mesVisualizado(), c.mesVisto);
        if (c.fim == BalanceteZovran::Fim::Cancelado) {
            EXPECT_EQ(grade(b), QStringList{"111110101|1|F|0.00|3.00|0.00|3.00"}) << "the grid keeps what it showed";
            // Cancelling is not a full return to the earlier state: the rows stay but their totals
            // are gone, so code that reads cds_saldos() must test it first.
            EXPECT_FALSE(b.cds_saldos().has_value()) << "the totals stay empty";
        } else {
            EXPECT_EQ(b.linhas().size(), 1u);
            EXPECT_EQ(b.linhas().front().MES, c.mesVisto);
        }
    }
}

// Covers when Recalcular is allowed for the chosen entity, and then what a month without rows does
// to the grid, the message and the rules.
TEST(BalanceteZovran, SpButtonRuleAndEmptyMonth) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* entidade;
        int mes;
        bool habilitado;
    };
    // Entity 3 does not generate its own files, so it depends on the grouping: it is allowed when
    // 'G' is set and its code equals the client's. With code 303 it is refused in March but
    // allowed in month 0.
    const Caso casos[] = {
        {"own entity", "", "1", 3, true},
        {"generates its own files", "", "2", 3, true},
        {"not grouped by court code", "", "3", 3, false},
        {"same court code as the client's", "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';", "3", 3, true},
        {"other court code, opening month",
         "UPDATE CADCLI SET QVL_TIPOBALANC = 'G'; UPDATE TABEMPRESA SET "
         "CODZOVRAN = 303 WHERE EMPRESA = 3;",
         "3", 0, true},
        {"other court code",
         "UPDATE CADCLI SET QVL_TIPOBALANC = 'G'; UPDATE TABEMPRESA SET CODZOVRAN = 303 WHERE "
         "EMPRESA = 3;",
         "3", 3, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto db = test::municipioBalancete(QString::fromUtf8(c.sql));
        msg::RecordingSink sink({true});
        msg::ScopedSink guard(sink);
        BalanceteZovran b(db->cn());
        escolhe(b, 0, c.mes, c.entidade);
        // The button's state and the rule behind it are checked separately, because the field is
        // set when the choices change while the method answers on request. The import notice must
        // appear exactly when the button is off.
        EXPECT_EQ(b.btnrecalcular, c.habilitado);
        EXPECT_EQ(b.recalcularPermitido(), c.habilitado);
        EXPECT_EQ(sink.texts().contains(BalanceteZovran::avisoImportacao()), !c.habilitado);
    }
    // A month without rows.
    auto db = test::municipioBalancete();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 5, "1");
    sink.clear();
    b.visualiza();
    // The whole list is compared, so this message must be the sole one. The view also counts as
    // opened with no rows, unlike a refused calculation.
    EXPECT_EQ(sink.texts(), QStringList{"Clique em recalcular! Pois nada foi encontrado para o mês escolhido!"});
    EXPECT_TRUE(b.linhas().empty());
    EXPECT_EQ(b.inconsistenciasRodadas(), 0) << "an empty month runs no rule";
    // The errors button on a closed grid runs Visualizar first.
    BalanceteZovran b2(db->cn());
    escolhe(b2, 0, 5, "1");
    sink.clear();
    // No visualiza() call comes before this one: the errors button has to open the grid itself,
    // and the message proves that it went through the same path.
    b2.confereInconsistencias();
    EXPECT_TRUE(b2.aberto());
    EXPECT_EQ(sink.texts(), QStringList{"Clique em recalcular! Pois nada foi encontrado para o mês escolhido!"});
}

TEST(BalanceteZovran, MonthChosenFirstPicksTheIsolatedTypeAndTheClientsEntity) {
    auto db = test::municipioBalancete();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    b.abre();
    // Compares the fixed first 13 characters, the final space included, and leaves the rest of the
    // caption free.
    EXPECT_EQ(b.caption.left(13), QString("Diário Razão "));
    b.mudaMes(3);
    EXPECT_EQ(b.COMBOTIPO, 0);
    EXPECT_EQ(b.editempresa, QString("1"));
    EXPECT_EQ(b.LABELEMPRESA, QString("PREFEITURA MUNICIPAL"));
    EXPECT_TRUE(b.Painelempresa);
    // An unknown entity opens the entity lookup.
    int pesquisas = 0;
    // The callback returns its choice through the two references, and true means that an entity
    // was picked. The window must then take over both the code and the name.
    b.pesquisaEmpresa = [&](QString& cod, QString& nome) {
        ++pesquisas;
        cod = "2";
        nome = "CAMARA MUNICIPAL";
        return true;
    };
    b.editempresa = "42";
    b.confereEmpresa();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(b.editempresa, QString("2"));
    EXPECT_EQ(b.LABELEMPRESA, QString("CAMARA MUNICIPAL"));
}

TEST(BalanceteZovran, LockedMonthsFromTheClientsLockDate) {
    // The client record's lock column as a date.
    auto db = test::municipioBalancete("ALTER TABLE CADCLI DROP TRAVA;\nALTER TABLE CADCLI ADD TRAVA DATE;\n");
    BalanceteZovran b(db->cn());
    b.leMesTravado();
    // With no lock date the index is -1, which is different from the 0 that January gives.
    EXPECT_EQ(b.MESTRAVA, -1);
    db::exec(db->cn(), "UPDATE CADCLI SET TRAVA = ?", {QDate(2015, 4, 30)});
    b.leMesTravado();
    // The index is the date's month less one: April, month 4, gives 3.
    EXPECT_EQ(b.MESTRAVA, 3);
    EXPECT_EQ(ESTILO_MES(0, b.MESTRAVA, false), EstiloMes::Travado);
    // The lock covers the indexes from 0 up to MESTRAVA inclusive, so with 3 the first free index
    // is 4.
    EXPECT_EQ(ESTILO_MES(3, b.MESTRAVA, false), EstiloMes::Travado);
    EXPECT_EQ(ESTILO_MES(4, b.MESTRAVA, false), EstiloMes::Normal);
    // Index 2 lies within the lock, but the selection style takes precedence.
    EXPECT_EQ(ESTILO_MES(2, b.MESTRAVA, true), EstiloMes::Selecionado);
    // A lock in January gives index 0: no month painted.
    EXPECT_EQ(ESTILO_MES(0, 0, false), EstiloMes::Normal);
}

TEST(BalanceteZovran, CellStyles) {
    // Just the sign of the balance matters to these cases, so 10, -10 and 0 are enough.
    const auto linha = [](const char* tipo, const char* dc, qint64 saldo) {
        LinhaBalancete l;
        l.TIPO = tipo;
        l.D_C = dc;
        l.SALDO_FINAL = Decimal(saldo, 4);
        return l;
    };
    const Rgb vermelho{255, 0, 0}, branco{255, 255, 255}, preto{0, 0, 0}, azul{0, 0, 255};
    struct Caso {
        const char* nome;
        LinhaBalancete l;
        int registro;
        const char* coluna;
        bool selecionada;
        Rgb fundo, fonte;
        bool negrito;
    };
    // The background is decided in this order: inverted balance in red, then selection, then the
    // debit or credit column, then odd or even record. A debit account inverts below zero even
    // when synthetic; a credit one above zero is painted here just when analytic. Synthetic rows
    // are bold, and stay bold on red.
    const Caso casos[] = {
        {"odd analytic", linha("A", "D", 10), 1, "TITCO", false, {239, 239, 230}, azul, false},
        {"even synthetic", linha("S", "D", 10), 2, "TITCO", false, {247, 247, 239}, preto, true},
        {"debit column", linha("A", "D", 10), 1, "DEBIT", false, {166, 202, 240}, azul, false},
        {"credit column", linha("A", "D", 10), 2, "CREDI", false, {192, 220, 192}, azul, false},
        {"selected", linha("A", "D", 10), 1, "DEBIT", true, {247, 222, 156}, azul, false},
        {"credit analytic positive", linha("A", "C", 10), 1, "TITCO", false, vermelho, branco, false},
        {"credit synthetic positive", linha("S", "C", 10), 1, "TITCO", false, {239, 239, 230}, preto, true},
        {"debit synthetic negative", linha("S", "D", -10), 2, "DEBIT", true, vermelho, branco, true},
        {"debit analytic zero", linha("A", "D", 0), 1, "TITCO", false, {239, 239, 230}, azul, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const EstiloCelula e = ESTILO_CELULA(c.l, c.registro, c.coluna, c.selecionada, false);
        EXPECT_EQ(e.fundo, c.fundo);
        EXPECT_EQ(e.fonte, c.fonte);
        EXPECT_EQ(e.negrito, c.negrito);
    }
}

TEST(BalanceteZovran, PostingsInSyntheticAccounts) {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it exists, so both
    // are static. The object is left alive until the process ends, and the instance check is
    // needed because Qt allows one application object at a time.
    static int argc = 1;
    static char arg0[] = "db_balancete";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    auto db = test::municipioBalancete(
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (70, 31, 1, "
        "'2015-03-12', '111110100', 4, 1234.5, 0, 'LANCAMENTO NO TITULO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (71, 31, 1, "
        "'2015-03-12', '451120101', 4, 0, 1234.5, 'LANCAMENTO NO TITULO');");
    // The entry has two sides, but just the one posted to the synthetic 111110100 is listed;
    // 451120101 is analytic and is left out.
    const auto lista = LANCAMENTOS_TITULO(db->cn());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].SEQUENCIA, 31);
    EXPECT_EQ(lista[0].BALCO, QString("111110100"));
    EXPECT_EQ(lista[0].DATAE, QDate(2015, 3, 12));
    const report::Report r = RELATORIO_LANCAMENTOS_TITULO(lista);
    EXPECT_EQ(r.paper, report::PaperSize::Letter);
    EXPECT_EQ(r.title, QString("D  I  Á  R  I  O"));
    QStringList titulos;
    for (const auto& c : r.columns) titulos << c.title;
    EXPECT_EQ(titulos,
              (QStringList{"Entidade", "N.Controle", "Data", "Conta", "Histórico do lançamento", "Crédito", "Débito"}));
    // Column 4 is "Histórico do lançamento", the free text, which can be longer than its column.
    EXPECT_TRUE(r.columns[4].wrap);
    EXPECT_EQ(report::formatMoney(r, *r.table.amount(0, "DEBIT")), QString("1,234.50"));

    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    int verificacoes = 0;
    // Returns true when there is nothing to report. Here the posting exists, so it returns false,
    // and that is what makes recalcula() add its warning.
    b.verificaLancamentosTitulo = [&] {
        ++verificacoes;
        return LANCAMENTOS_TITULO(db->cn()).empty();
    };
    escolhe(b, 0, 3, "1");
    // Postings in synthetic accounts do not stop the calculation: it still ends as Concluido, and
    // the warning follows the success message.
    ASSERT_EQ(b.recalcula(), BalanceteZovran::Fim::Concluido);
    EXPECT_EQ(verificacoes, 1);
    const QStringList t = sink.texts();
    const int calculo = int(t.indexOf("Calculo efetuado!"));
    const int aviso =
        int(t.indexOf("Os lançamentos mostrados anteriormente em contas títulos podem prejudicar o balancete!"));
    EXPECT_GE(calculo, 0);
    // indexOf gives -1 for a missing text, so being greater than calculo, which is at least 0,
    // also proves that the warning was shown.
    EXPECT_GT(aviso, calculo);
}

// Entries on two closing dates must not be added together. The earlier date is inserted last, so
// taking the first row found would give 31 December and its 7 in place of 30 December and its 10.
TEST(BalanceteZovran, FinalClosingMonthTakesTheEarliestClosingDate) {
    // Two final-closing entries on different days, the later one inserted first.
    auto db = test::municipioBalancete(
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (80, 40, 1, "
        "'2015-12-31', '237110101', 34, 7, 0, 'FINAL');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (81, 40, 1, "
        "'2015-12-31', '111110101', 34, 0, 7, 'FINAL');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (82, 41, 1, "
        "'2015-12-30', '237110101', 34, 10, 0, 'FINAL');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (83, 41, 1, "
        "'2015-12-30', '111110101', 34, 0, 10, 'FINAL');");
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 14, "1");
    ASSERT_EQ(b.recalcula(), BalanceteZovran::Fim::Concluido);
    const QStringList g = grade(b);
    EXPECT_TRUE(g.contains("237110101|1|P|0.00|10.00|0.00|10.00")) << g.join("\n").toStdString();
    // The opening 1,000.00 less the 10 of 30 December gives 990.00. Taking both dates would credit
    // 17 and end at 983.00; the later date alone would end at 993.00.
    EXPECT_TRUE(g.contains("111110101|1|F|1,000.00|0.00|10.00|990.00")) << g.join("\n").toStdString();
}
