// The consistency rules of the trial balance on small municipalities: each rule's block exactly
// as the check writes it, and its clean twin writing nothing.
#include "Fixture.h"

#include "platform/db/Errors.h"

using namespace zovran;
using namespace zovran::test::inconsistencias;

namespace {

// Expected as the closing text of both inverted-balance blocks, after any account-specific
// guidance. The comparison is of whole strings, so a change of wording in the check has to be
// repeated here character for character.
const QString kSolucaoRazao =
    "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ SALDO INICIAL E SE OS SEUS "
    "LANÇAMENTOS ESTÃO CORRETOS!";
// Title shared by the patrimonial-group block and the availability block. The liquidation blocks
// carry a longer title of their own and spell it out in their test.
const QString kRegraPcasp =
    "****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS) ****************************";

// Puts the pair '892000000','792000000' in the chart without any balance rows, so each case
// chooses its own amounts. The titles given here come back at the end of the expected account
// lines; renaming one changes those texts too.
void contasExecucao(Municipio& m) {
    m.conta({"792000000", "EXECUCAO DEVEDORA", "D"});
    m.conta({"892000000", "EXECUCAO CREDORA", "C"});
}

}  // namespace

// Baseline for the other cases: a pair that agrees leaves the result flags, the memo and the error
// list untouched. If a rule starts to fire here, the exact texts expected elsewhere will probably
// gain extra blocks as well.
TEST(Inconsistencias, CleanMonthFindsNothing) {
    Municipio m;
    contasExecucao(m);
    // With no final balance given, the fixture stores opening + debit - credit: 0 + 1000 - 0 =
    // 1000 here and 0 + 0 - 1000 = -1000 on the next row. The rule must therefore compare the
    // amounts without their sign, or this pair would never agree.
    m.saldo({3, 1, "792000000", "0", "1000", "0"});
    m.saldo({3, 1, "892000000", "0", "0", "1000"});
    const auto r = m.roda(3);
    EXPECT_FALSE(r.encontrou);
    EXPECT_FALSE(r.faltaEntidade);
    EXPECT_TRUE(m.memo.isEmpty()) << m.texto();
    EXPECT_TRUE(m.estado.CDSERROS.empty());
}

// An isolated run (tipo 0) needs an entity. Without one it reports faltaEntidade and stops, which
// is a different outcome from finding nothing.
TEST(Inconsistencias, IsolatedWithoutEntityRunsNoRule) {
    Municipio m;
    // Left in the memo on purpose: the run has to clear old text even when it stops before the
    // rules.
    m.memo << "linha antiga";
    reports::TotaisSaldos t;
    // 500 with two decimals is 5.00, a final total that the month-totals rule would report. An
    // empty memo below therefore proves that the rules were not reached, not merely that they had
    // nothing to say.
    t.SALDO_FINAL = Decimal(500, 2);
    // Two blanks rather than an empty string, so the entity text must be trimmed before it is
    // tested.
    const auto r = m.roda(3, 0, "  ", t);
    EXPECT_TRUE(r.faltaEntidade);
    EXPECT_FALSE(r.encontrou);
    EXPECT_TRUE(m.memo.isEmpty()) << m.texto();
    // An entity text that is not a whole number is a conversion error, never SQL text.
    EXPECT_THROW(m.roda(3, 0, "1 OR 1=1"), db::ConvertError);
}

// The totals come in through the caller's TotaisSaldos and not from balance rows, so this case
// needs no accounts. It shows two kinds of comparison: opening and final totals are tested
// exactly, while credit and debit are compared after rounding to cents.
TEST(Inconsistencias, MonthTotals) {
    Municipio m;
    reports::TotaisSaldos t;
    // The finding prints 0.00 because the text is rounded though the test is not. Rounding before
    // the test would lose this line.
    t.SALDO_INICIAL = Decimal(1, 4);  // 0.0001: not zero, tested exactly
    // 10.0040 and 10.0010 both become 10.00, so no movement line may appear between the opening
    // and final lines expected below.
    t.CREDI = Decimal(100040, 4);     // 10.004 and 10.001 round alike
    t.DEBIT = Decimal(100010, 4);
    t.SALDO_FINAL = Decimal(123450, 2);
    EXPECT_TRUE(m.roda(3, 0, "1", t).encontrou);
    EXPECT_EQ(m.texto(), linhas({"SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:0.00",
                                 "SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:1,234.50"}));
    // Puts all four totals back to their defaults; otherwise the opening and final findings of the
    // first run would come along and the movement line would not stand alone.
    t = {};
    t.CREDI = Decimal(1000, 2);
    t.DEBIT = Decimal(990, 2);
    EXPECT_TRUE(m.roda(3, 0, "1", t).encontrou);
    EXPECT_EQ(m.texto(), linhas({"SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: "
                                 "C->10.00 D->9.90"}));
    // Default totals give no finding, and the memo left by the previous run is emptied.
    EXPECT_FALSE(m.roda(3, 0, "1", {}).encontrou);
    EXPECT_TRUE(m.memo.isEmpty());
}

// The pair rule prints its accounts in code order, 792 before 892, although the title names 892
// first. The credit balance is stored as -1000 but shown as 1,000.00. The block ends with an empty
// line and then a line of one blank, and both belong to the expected text.
TEST(Inconsistencias, IdenticalBalancesOfTheCourtPairs) {
    const QStringList bloco = {
        "************ VALIDAÇÃO: 47.4.3 (IMPEDITIVO) **************",
        "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '892000000','792000000' DEVEM SER IDÊNTICOS",
        "792000000  =>SALDO FINAL= 999.00 EXECUCAO DEVEDORA",
        "892000000  =>SALDO FINAL= 1,000.00 EXECUCAO CREDORA",
        "",
        " ",
    };
    Municipio m;
    contasExecucao(m);
    m.saldo({3, 1, "792000000", "0", "999", "0"});
    m.saldo({3, 1, "892000000", "0", "0", "1000"});
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(), linhas(bloco));

    // Amounts that differ by less than half a cent are identical.
    Municipio gemeo;
    contasExecucao(gemeo);
    // Stored as 1000.004 against -1000: the gap of 0.004 disappears at two decimals. In the first
    // half of the test the gap is a whole 1.00.
    gemeo.saldo({3, 1, "792000000", "0", "1000.004", "0"});
    gemeo.saldo({3, 1, "892000000", "0", "0", "1000"});
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
}

// The same municipality is run twice, with the missing row inserted in between, so the change in
// outcome can come from that row alone.
TEST(Inconsistencias, AListOfWhichOneAccountAloneHasRowsGivesNoFinding) {
    // A state's chart may lack one account of a pair: the other's balance alone is no finding.
    Municipio m;
    contasExecucao(m);
    // 50 against no row at all. Taking the missing account as zero would give a difference of 50
    // and a false finding.
    m.saldo({3, 1, "792000000", "0", "50", "0"});
    EXPECT_FALSE(m.roda(3).encontrou) << m.texto();
    EXPECT_TRUE(m.memo.isEmpty()) << m.texto();
    // Once both have rows the pair is compared again.
    m.saldo({3, 1, "892000000", "0", "0", "10"});
    // The second run has to read the balances from the database again; a result kept from the
    // first run would still say there is no finding.
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(), linhas({
                             "************ VALIDAÇÃO: 47.4.3 (IMPEDITIVO) **************",
                             "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '892000000','792000000' DEVEM SER IDÊNTICOS",
                             "792000000  =>SALDO FINAL= 50.00 EXECUCAO DEVEDORA",
                             "892000000  =>SALDO FINAL= 10.00 EXECUCAO CREDORA",
                             "",
                             " ",
                         }));
}

// For this pair the block holds a solution text in the place where the plain pair block has an
// empty line; the closing line of one blank stays. 60 against 70 sets it off.
TEST(Inconsistencias, PairWithSolutionForSaoPaulo) {
    Municipio m("SP", 2015);
    m.conta({"822110302", "EMPENHADO A LIQUIDAR", "C"});
    m.conta({"351120200", "VPD", "D"});
    m.saldo({3, 1, "822110302", "0", "0", "70"});
    m.saldo({3, 1, "351120200", "0", "60", "0"});
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(),
              linhas({"************ VALIDAÇÃO: 47.4.3 (IMPEDITIVO) **************",
                      "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '822110302','351120200' DEVEM SER IDÊNTICOS",
                      "351120200  =>SALDO FINAL= 60.00 VPD", "822110302  =>SALDO FINAL= 70.00 EMPENHADO A LIQUIDAR",
                      "SOLUÇÃO: Faça um lançamento independente da execução no evento \"8.R.03-RECLASSIFICAÇÃO DE "
                      "VPD\" creditando a conta 3.5.1.1.2.02.00 e debitando uma das contas do grupo 3.5.1.3.2.XX.XX "
                      "o valor da diferença.",
                      " "}));
    // Outside SP the pair is not checked.
    Municipio rs("RS", 2015);
    // Same accounts, amounts and year as above, so the state is the one thing that can silence the
    // rule.
    rs.conta({"822110302", "EMPENHADO A LIQUIDAR", "C"});
    rs.conta({"351120200", "VPD", "D"});
    rs.saldo({3, 1, "822110302", "0", "0", "70"});
    rs.saldo({3, 1, "351120200", "0", "60", "0"});
    EXPECT_FALSE(rs.roda(3).encontrou) << rs.texto();
}

// Decides whose rows are added up in an isolated run. Entity 1 has code 101 from the fixture's
// constructor; in SP with QVL_TIPOBALANC "G" the entities sharing its code are summed with it, and
// in the other two cases entity 1 stands alone.
TEST(Inconsistencias, EntitiesOfTheSameCourtCode) {
    const struct {
        const char* est;
        const char* tipoBalanc;
        bool encontra;
    } casos[] = {
        {"SP", "G", false},  // entities 1 and 2 together: 600 + 400 against 1000
        {"SP", "I", true},   // entity 1 alone: 600 against 1000
        {"RS", "G", true},   // outside SP the plain entity
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.est) + c.tipoBalanc);
        Municipio m(c.est, 2015, c.tipoBalanc);
        // Entity 2 shares code 101 with entity 1, while entity 3 on the next line has 202 and must
        // stay out of the sum.
        m.entidade(2, 101);
        m.entidade(3, 202);
        contasExecucao(m);
        m.saldo({3, 1, "792000000", "0", "600", "0"});
        m.saldo({3, 2, "792000000", "0", "400", "0"});
        // Guards against adding up too many entities: with this row the SP "G" case would reach
        // 600 + 400 + 7 = 1007 and no longer match 1000.
        m.saldo({3, 3, "792000000", "0", "7", "0"});
        // The whole credit side sits on entity 1. The debit side alone therefore decides each
        // case: 1000 with entity 2 included, 600 without it.
        m.saldo({3, 1, "892000000", "0", "0", "1000"});
        EXPECT_EQ(m.roda(3).encontrou, c.encontra) << m.texto();
    }
}

// Shows which rows are read when tipo is 1 or 2. Rows of UG 0 hold unequal amounts (5 and 3) and
// those of UG 1 equal ones (1000 and 1000), so a finding appears exactly when the UG 0 rows are
// part of the selection.
TEST(Inconsistencias, JointAndConsolidatedConditions) {
    const struct {
        const char* est;
        int tipo;
        bool encontra;
    } casos[] = {
        {"RS", 2, true},   // only the stored totals (UG 0): 5 against 3
        {"RS", 1, true},   // every row: 1005 against 1003
        {"SP", 1, false},  // the entities' rows (UG other than 0): 1000 against 1000
        {"SP", 2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.est) + std::to_string(c.tipo));
        Municipio m(c.est);
        contasExecucao(m);
        m.saldo({3, 0, "792000000", "0", "5", "0"});
        m.saldo({3, 1, "792000000", "0", "1000", "0"});
        m.saldo({3, 0, "892000000", "0", "0", "3"});
        m.saldo({3, 1, "892000000", "0", "0", "1000"});
        // The entity text may be empty here because tipo is 1 or 2. With tipo 0 the same call
        // would stop with faltaEntidade.
        EXPECT_EQ(m.roda(3, c.tipo, "").encontrou, c.encontra) << m.texto();
    }
}

// One offending credit produces two blocks with the same validation number, differing in the
// period named in their second line. Both are expected in March, so dropping the apparent
// duplicate would break the case.
TEST(Inconsistencias, CreditMovementMustBeZeroIsCheckedTwice) {
    Municipio m;
    m.conta({"531700000", "RP NAO PROCESSADOS INSCRITOS", "C"});
    m.conta({"532700000", "RP PROCESSADOS INSCRITOS", "C"});
    // A row with no movement at all. It is still listed in the block, with 0.00, because another
    // account of the same list breaks the rule.
    m.saldo({3, 1, "531700000"});
    // The opening balance of 15 cancels the credit of 15, leaving a final balance of 0. The
    // account also belongs to a list of the equal-totals rule, which compares final balances and
    // would otherwise add a block of its own.
    m.saldo({3, 1, "532700000", "15", "0", "15"});
    EXPECT_TRUE(m.roda(3).encontrou);
    // Both blocks name the same accounts and list the same lines, so these parts are built once
    // and used twice below.
    const QString contas = " CONTAS='531700000','532700000'";
    const QStringList linhasContas = {"531700000  =>CREDITO= 0.00 RP NAO PROCESSADOS INSCRITOS",
                                      "532700000  =>CREDITO= 15.00 RP PROCESSADOS INSCRITOS", " "};
    QStringList esperado;
    esperado << "************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************"
             << "->O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO" + contas
             << linhasContas << "************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************"
             << "->O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE FEVEREIRO AO 14º" + contas
             << linhasContas;
    EXPECT_EQ(m.texto(), linhas(esperado));

    // The debit movement of January to November.
    Municipio d;
    d.conta({"531700000", "RP NAO PROCESSADOS INSCRITOS", "C"});
    // -2.5 + 2.5 = 0: the final balance is zero and the debit movement is what gets found.
    // 532700000 has neither a chart entry nor a row here; it is still named in the title but gets
    // no account line.
    d.saldo({3, 1, "531700000", "-2.5", "2.5", "0"});
    EXPECT_TRUE(d.roda(3).encontrou);
    EXPECT_EQ(d.texto(), linhas({"************ VALIDAÇÃO: 47.4.13 (IMPEDITIVO) **************",
                                 "->O MOVIMENTO DE DEBITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO "
                                 "CONTAS='531700000','532700000'",
                                 "531700000  =>DEBITO= 2.50 RP NAO PROCESSADOS INSCRITOS", " "}));

    Municipio gemeo;
    gemeo.conta({"531700000", "RP NAO PROCESSADOS INSCRITOS", "C"});
    // A credit of 0.004 counts as zero: this rule looks at the movement rounded to cents, unlike
    // the January rule on final balances.
    gemeo.saldo({3, 1, "531700000", "0", "0", "0.004"});
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
}

// Three situations of the January rule: no rows at all, one account at zero, and tiny amounts that
// still count as a balance.
TEST(Inconsistencias, JanuaryBalancesThatMayNotBeZero) {
    // Adds the chart entries alone. The balances are left to each case because their absence is
    // itself one of the situations tested.
    auto janeiro = [](Municipio& m) {
        m.conta({"522100000", "PREVISAO INICIAL", "D"});
        m.conta({"622100000", "RECEITA A REALIZAR", "C"});
    };
    Municipio m;
    janeiro(m);
    // With no balance rows the rule still reports, but its block has no account lines: the title
    // is followed directly by the closing blank line.
    EXPECT_TRUE(m.roda(1).encontrou);
    EXPECT_EQ(m.texto(), linhas({"************ VALIDAÇÃO: 47.4.40 (IMPEDITIVO) **************",
                                 "->O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE JANEIRO "
                                 "CONTAS='522100000','622100000'",
                                 " "}));
    Municipio zero;
    janeiro(zero);
    zero.saldo({1, 1, "522100000", "0", "100", "0"});
    // All amounts default to "0", so the row exists with a final balance of zero. One such account
    // is enough for the finding, and the block then lists both, including 522100000 with its
    // 100.00.
    zero.saldo({1, 1, "622100000"});
    EXPECT_TRUE(zero.roda(1).encontrou);
    EXPECT_EQ(zero.texto(), linhas({"************ VALIDAÇÃO: 47.4.40 (IMPEDITIVO) **************",
                                    "->O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE JANEIRO "
                                    "CONTAS='522100000','622100000'",
                                    "522100000  =>SALDO_FINAL= 100.00 PREVISAO INICIAL",
                                    "622100000  =>SALDO_FINAL= 0.00 RECEITA A REALIZAR", " "}));
    // Not rounded here: 0.004 is not zero.
    Municipio gemeo;
    janeiro(gemeo);
    gemeo.saldo({1, 1, "522100000", "0", "0.004", "0"});
    gemeo.saldo({1, 1, "622100000", "0", "0", "0.004"});
    EXPECT_FALSE(gemeo.roda(1).encontrou) << gemeo.texto();
}

// Compares the sums of two account lists instead of single accounts. One account of each list has
// rows here; the others add nothing and do not prevent the comparison.
TEST(Inconsistencias, EqualTotalsOfTwoLists) {
    Municipio m;
    m.conta({"632200000", "RP PROCESSADOS PAGOS", "C"});
    m.conta({"532100000", "RP PROCESSADOS INSCRITOS", "D"});
    // Stored as -100 and shown as 100.00 in the block. Against 90 from the other list the
    // difference is 10.00.
    m.saldo({3, 1, "632200000", "0", "0", "100"});
    m.saldo({3, 1, "532100000", "0", "90", "0"});
    EXPECT_TRUE(m.roda(3).encontrou);
    // The lists appear both in the title and on the total lines, in this order and with the
    // quotes, so they are kept once for the expected text.
    const QString a = "'632100000','632200000','632700000','632900000'", b = "'532100000','532200000','532700000'";
    EXPECT_EQ(m.texto(), linhas({"************ VALIDAÇÃO: 47.4.42 (IMPEDITIVO) **************",
                                 "-> MOVIMENTO DE SALDO_FINAL DAS SEGUINTES CONTAS " + a +
                                     " DEVEM SER IGUAIS AO SALDO_FINAL DAS SEGUINTES CONTAS " + b,
                                 "->" + a + " => MOV SALDO_FINAL=100.00", "->" + b + "=>SALDO_FINAL=90.00",
                                 "->DIFERENÇA = 10.00", " "}));
    Municipio gemeo;
    gemeo.conta({"632200000", "RP PROCESSADOS PAGOS", "C"});
    gemeo.conta({"532100000", "RP PROCESSADOS INSCRITOS", "D"});
    gemeo.saldo({3, 1, "632200000", "0", "0", "100"});
    gemeo.saldo({3, 1, "532100000", "0", "100", "0"});
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
}

// Compares the journal's processed restos with what the accounts module still has to pay at the
// month's end. The difference sets ERRO_SALDO_RESTOS as well as writing the block.
TEST(Inconsistencias, JournalAgainstTheAccountsModule) {
    // Builds the journal side at a fixed 500 and lets the case choose the accounts-module side for
    // FICHA 7. The other rows are decoys that the comparison must leave out.
    auto monta = [](Municipio& m, const char* apagar) {
        // Gives 500.00 on 632100001 plus a matching "F" liability and availability, so the
        // liquidation and availability rules stay quiet. The code is not one of those in the
        // equal-totals lists, which name 632100000, so that rule stays quiet too.
        restosProcessados(m, 3);
        m.exec("INSERT INTO DESDIS (ID, EMPRESA, FICHA, BALCO, RPROC) VALUES (1, 1, 7, '339039000', 'S')");
        m.exec("INSERT INTO DESDIS (ID, EMPRESA, FICHA, BALCO, RPROC) VALUES (2, 2, 8, '339039000', 'S')");
        m.exec("INSERT INTO CALCULA_APAGAR_SALDO (DATA, FICHA, APAGAR) VALUES ('2015-03-31', 7, ?)",
               {Decimal::parse(apagar)});
        // FICHA 8 belongs to entity 2 through DESDIS. If it counted for entity 1, 480 + 20 would
        // be 500 and the expected difference would vanish.
        m.exec("INSERT INTO CALCULA_APAGAR_SALDO (DATA, FICHA, APAGAR) VALUES ('2015-03-31', 8, 20)");
        // A balance of an earlier date. Reading it in place of the March one would give 500, equal
        // to the journal, and hide the difference as well.
        m.exec("INSERT INTO CALCULA_APAGAR_SALDO (DATA, FICHA, APAGAR) VALUES ('2015-02-28', 7, 500)");
    };
    Municipio m;
    monta(m, "480");
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_TRUE(m.estado.ERRO_SALDO_RESTOS);
    EXPECT_EQ(m.texto(),
              linhas({"************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************",
                      "-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS AO SALDO APAGAR DOS "
                      "RESTOS A PAGAR PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS",
                      "-> SALDO FINAL NO MÊS 03 DE RP PROCESSADO DIÁRIO => 500.00",
                      "-> SALDO FINAL EM 31.03.2015 DE RP PROCESSADO CONTAS => 480.00", "-> DIFERENÇA = 20.00",
                      "OBS: Tire o relatório de situação dos restos a pagar em 31.03.2015 no módulo contas e confronte "
                      "com o saldo final da conta 632000000 do balancete do Mês 03",
                      " "}));
    // The other entity's line does not count for entity 1; a joint balance does not compare.
    Municipio gemeo;
    monta(gemeo, "500");
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
    EXPECT_FALSE(gemeo.estado.ERRO_SALDO_RESTOS);
    // Runs on the municipality whose flag the first run set to true. Reading false afterwards
    // shows both that a joint run makes no comparison and that the flag is reset, not left from
    // before.
    m.roda(3, 1, "");
    EXPECT_FALSE(m.estado.ERRO_SALDO_RESTOS) << "cleared on every run";
}

// Accounts of GRUPO "C" must cancel out as a whole. One debit account by itself breaks three sums
// at once: opening 10, movement 5 against 0 and final 15. The memo gives them in the order 9.5.6,
// 9.5.5, 9.5.7.
TEST(Inconsistencias, CompensatedSystemSums) {
    Municipio m;
    m.conta({"799100000", "CONTROLE DEVEDOR", "D", "C"});
    m.conta({"899100000", "CONTROLE CREDOR", "C", "C"});
    m.saldo({3, 1, "799100000", "10", "5", "0"});
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(
        m.texto(),
        linhas(
            {"--------------------------VALIDAÇÃO 9.5.6 (INDICATIVO)------------------------------------------------",
             "SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA \"COMPENSADO\" DEVEM SER ZERO O VALOR ATUAL É:10.00",
             "--------------------------VALIDAÇÃO 9.5.5 (IMPEDITIVO)------------------------------------------------",
             "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA \"COMPENSADO\" DEVEM SER IGUAIS! O VALOR "
             "ATUAL É: C->0.00 D->5.00",
             "--------------------------VALIDAÇÃO 9.5.7 (INDICATIVO)------------------------------------------------",
             "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"COMPENSADO\" DEVEM SER ZERO O VALOR ATUAL É:15.00"}));
    // The mirror image of the first row: -10 - 5 = -15 against 15, and a credit of 5 against the
    // debit of 5. All three sums now balance.
    m.saldo({3, 1, "899100000", "-10", "0", "5"});
    EXPECT_FALSE(m.roda(3).encontrou) << m.texto();
    EXPECT_TRUE(m.memo.isEmpty());
}

// Accounts with ENCERRA "1" must open January at zero, except that 218919903 may carry a balance.
// The exempt account is run first, on its own, so the later finding can be put down to 411100000.
TEST(Inconsistencias, ClosedAccountsOpenJanuaryAtZero) {
    Municipio m;
    m.conta({"522100000", "PREVISAO INICIAL", "D"});
    m.conta({"622100000", "RECEITA A REALIZAR", "C"});
    // These two rows of equal, non-zero amounts satisfy the January rule that 522100000 and
    // 622100000 may not be zero. Without them its block would appear in both January runs.
    m.saldo({1, 1, "522100000", "0", "100", "0"});
    m.saldo({1, 1, "622100000", "0", "0", "100"});
    m.conta({"411100000", "IMPOSTOS", "C", "X", "", "1"});
    m.conta({"218919903", "OUTRAS CONSIGNACOES", "C", "X", "", "1"});
    // Opens at -5 although ENCERRA is "1", and the run below still finds nothing.
    m.saldo({1, 1, "218919903", "-5", "0", "0"});
    EXPECT_FALSE(m.roda(1).encontrou) << m.texto();
    // Opening -10 and debit 10 end at zero, so what remains to report is the opening balance.
    m.saldo({1, 1, "411100000", "-10", "10", "0"});
    EXPECT_TRUE(m.roda(1).encontrou);
    EXPECT_EQ(
        m.texto(),
        linhas(
            {"--------------------------VALIDAÇÃO 9.5.17 (INDICATIVO)------------------------------------------------",
             "A CONTA 411100000-IMPOSTOS DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->-10.00"}));
    EXPECT_FALSE(m.roda(2).encontrou) << "only January";
}

namespace {

// Amounts above zero turn both balances against their account's nature: the debit account gets
// -iptu, the credit account +consignacao. Negative text reverses this, for example "-50" gives 0 -
// (-50) = 50, a normal debit balance.
void contasInvertidas(Municipio& m, const char* iptu, const char* consignacao) {
    m.conta({"112210100", "IPTU A RECEBER", "D"});
    // INVERTE_SALDO "N" bars the account from inverting, which moves its finding to the IMPEDITIVO
    // block. The account above leaves the column null and is reported as INDICATIVO.
    m.conta({"218810100", "CONSIGNACOES", "C", "X", "N"});
    m.saldo({3, 1, "112210100", "0", "0", iptu});
    m.saldo({3, 1, "218810100", "0", consignacao, "0"});
}

}  // namespace

// Follows one finding of each kind through both outputs: the text lines in the memo and the rows
// in CDSERROS. The memo is rewritten on each run, while the rows and their numbering live in the
// state and carry on.
TEST(Inconsistencias, InvertedBalancesWithGuidanceAndErrorRows) {
    Municipio m;
    contasInvertidas(m, "50", "30");
    EXPECT_TRUE(m.roda(3).encontrou);
    // This line and the next serve twice: as memo lines and as the ERRO text of the error rows,
    // which must be identical.
    const QString iptu = "->CONTA \"112210100-IPTU A RECEBER\" NATUREZA ->D SALDO FINAL:-50.00";
    const QString cons = "->CONTA \"218810100-CONSIGNACOES\" NATUREZA ->C SALDO FINAL:30.00";
    const QString titulo = "->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM RELAÇÃO A SUA NATUREZA! ";
    const QStringList esperado = {
        "",
        "",
        "************ VALIDAÇÃO: 47.4.1 (INDICATIVO) ****************************",
        titulo,
        estrelas(72),
        iptu,
        tracos(74),
        "       ---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------",
        "          Indica que o total recebido de IPTU ultrapassou o valor do Saldo inscrito por reconhecimento!",
        "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"RECONHECIMENTO POR COMPETÊNCIA - "
        "CRÉDITOS TRIBUTÁRIOS A RECEBER\"",
        kSolucaoRazao,
        " ",
        "",
        "",
        "************ VALIDAÇÃO: 47.4.1 - CONTAS IMPEDIDAS DE INVERTER SALDO (IMPEDITIVO) ****************************",
        titulo,
        estrelas(72),
        cons,
        tracos(74),
        kSolucaoRazao,
        " ",
    };
    EXPECT_EQ(m.texto(), linhas(esperado));
    ASSERT_EQ(m.estado.CDSERROS.size(), 2u);
    const auto& e1 = m.estado.CDSERROS[0];
    EXPECT_EQ(e1.ORDEM, 1);
    EXPECT_EQ(e1.NERRO, "47.4.1");
    // The trailing blank is part of the stored text, here and in the second row's LERRO.
    EXPECT_EQ(e1.LERRO, "CONTAS COM SALDO INVERTIDO ");
    EXPECT_EQ(e1.ERRO, iptu);
    EXPECT_EQ(e1.TIPO, "INDICATIVO");
    const auto& e2 = m.estado.CDSERROS[1];
    EXPECT_EQ(e2.ORDEM, 2);
    EXPECT_EQ(e2.LERRO, "CONTAS IMPEDIDAS DE INVERTER SALDO ");
    EXPECT_EQ(e2.ERRO, cons);
    EXPECT_EQ(e2.TIPO, "IMPEDITIVO");

    // A second run writes the same lines, keeps the earlier rows and goes on numbering.
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(), linhas(esperado));
    ASSERT_EQ(m.estado.CDSERROS.size(), 4u);
    EXPECT_EQ(m.estado.CDSERROS[2].ORDEM, 3);
    EXPECT_EQ(m.estado.CDSERROS[3].ORDEM, 4);
    // The counter equals the last ORDEM given out. It has to survive between runs along with the
    // rows, or the numbers of a later run would repeat earlier ones.
    EXPECT_EQ(m.estado.ORDEMERRO, 4);
    EXPECT_EQ(m.estado.CDSERROS[0].ERRO, iptu);

    Municipio gemeo;
    // IPTU ends at +50, which fits a debit account. The 0.004 does invert the barred account, but
    // it is below what two decimals can show.
    contasInvertidas(gemeo, "-50", "0.004");  // 0.004 credited shows as 0.00 for a barred account
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
    EXPECT_TRUE(gemeo.estado.CDSERROS.empty());
}

// Which guidance follows an inverted balance depends on the account code and, for 112310100, also
// on the year: 2013 has a block and 2015 has none. An account may get two blocks, and their order
// counts.
TEST(Inconsistencias, GuidanceBlocksByAccount) {
    const struct {
        const char* balco;
        const char* titco;
        int mexer;
        QStringList titulos;  // the blocks' first lines, without their indent
    } casos[] = {
        {"112110100", "IPTU", 2015, {"---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------"}},
        {"112310100", "DIVIDA ATIVA", 2013, {"---VERIFICAR OU RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA-------"}},
        {"112310100", "DIVIDA ATIVA", 2015, {}},
        {"121100500", "DIVIDA ATIVA LP", 2015, {"---VERIFICAR OU RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA-------"}},
        {"121100300", "CREDITOS LP", 2015, {}},
        {"212510100",
         "JUROS DE PRECATÓRIOS",
         2015,
         {"---RECONHECER SALDOS A PAGAR DE JUROS E ENCARGOS DA DÍVIDA -------",
          "---RECONHECER SALDOS DE PRECATÓRIOS -----------------------"}},
        {"832310000",
         "DIVIDA ATIVA TRIBUTARIA",
         2015,
         {"---VERIFICAR SE OS SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO SISTEMA COMPENSADO FOI DIVIDIDO ENTRE AS "
          "CONTAS \"832310000-Dívida ativa tributária\" e \"832320000-Dívida ativa não tributária\")-------",
          "---RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO SISTEMA COMPENSADO-------"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.balco + std::string(" ") + std::to_string(c.mexer));
        Municipio m("RS", c.mexer);
        m.conta({c.balco, c.titco, "D"});
        // A credit of 1 on a debit account ends at -1, the smallest setup that makes the balance
        // inverted and brings out the guidance.
        m.saldo({3, 1, c.balco, "0", "0", "1"});
        // Must hold even for the cases with no guidance: the inversion is reported anyway, so an
        // empty list of titles means missing guidance and not a missing finding.
        ASSERT_TRUE(m.roda(3).encontrou);
        QStringList titulos;
        // Block headings are the lines with seven blanks before the dashes. Cutting seven
        // characters removes the indent and leaves "---..." as the cases spell it; the separator
        // lines of dashes have no indent and are skipped.
        for (const QString& l : m.memo)
            if (l.startsWith("       ---")) titulos << l.mid(7);
        EXPECT_EQ(titulos, c.titulos);
    }
    // The texts of a block with the twenty-blank line.
    Municipio m;
    m.conta({"212510100", "JUROS", "C"});
    // Here the nature is "C", so a debit is what inverts the balance.
    m.saldo({3, 1, "212510100", "0", "1", "0"});
    m.roda(3);
    // indexOf gives -1 when the heading is absent. The ASSERT that follows stops the test there,
    // before mid() would be asked for lines from a bad position.
    const int i = int(m.memo.indexOf("       ---RECONHECER SALDOS A PAGAR DE JUROS E ENCARGOS DA DÍVIDA -------"));
    ASSERT_GE(i, 0) << m.texto();
    EXPECT_EQ(
        linhas(m.memo.mid(i, 5)),
        linhas({"       ---RECONHECER SALDOS A PAGAR DE JUROS E ENCARGOS DA DÍVIDA -------",
                "          Indica que o total empenhado com JUROS E ENCARGOS (Elemento 21 E 22) ultrapassou o "
                "valor do Saldo inscrito por reconhecimento!",
                "          SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente encontra-se na mesma conta "
                "onde as baixas estão sendo lançadas! ",
                "                    Caso não esteja na mesma conta, faça um lançamento independente "
                "transferindo o saldo anterior para a mesma conta das baixas!",
                "          SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos a pagar "
                "com Juros e Encargos! Caso não tenha feito, faça um lançamento independente inscrevendo os "
                "saldos a pagar de JUROS e ENCARGOS!"}));
}

// Applies to accounts of GRUPO "P": classes 1 and 3 together must equal classes 2 and 4. The block
// shows the month's movement with a minus on both sides (-100.00 and -90.00) and the final
// balances without it, so each pair of lines can be compared directly.
TEST(Inconsistencias, PatrimonialGroupIdentity) {
    Municipio m;
    m.conta({"111110100", "CAIXA", "D", "P"});
    m.conta({"211110100", "SALARIOS A PAGAR", "C", "P"});
    m.saldo({3, 1, "111110100", "0", "100", "0"});
    m.saldo({3, 1, "211110100", "0", "0", "90"});
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(),
              linhas({"", "", kRegraPcasp,
                      "->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR SALDOS DIFERENTES ENTRE "
                      "CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + 4XXXX) ! ",
                      "SALDO DO MÊS", "1XXX + 3XXX =-100.00", "2XXX + 4XXX =-90.00", estrelas(72), "SALDO DO FINAL",
                      "1XXX + 3XXX =100.00", "2XXX + 4XXX =90.00", tracos(74), " "}));
    Municipio gemeo;
    gemeo.conta({"111110100", "CAIXA", "D", "P"});
    gemeo.conta({"211110100", "SALARIOS A PAGAR", "C", "P"});
    gemeo.saldo({3, 1, "111110100", "0", "100", "0"});
    gemeo.saldo({3, 1, "211110100", "0", "0", "100"});
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
}

// A difference of a single cent, 1,234.50 against 1,234.49, is a finding. These pairs use the same
// block layout as the court pairs but name the two accounts in the title.
TEST(Inconsistencias, ChartPairs) {
    Municipio m;
    m.conta({"510000000", "CONTROLES DA APROVACAO", "D"});
    m.conta({"610000000", "EXECUCAO DA APROVACAO", "C"});
    m.saldo({3, 1, "510000000", "0", "1234.5", "0"});
    m.saldo({3, 1, "610000000", "0", "0", "1234.49"});
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(),
              linhas({"************ VALIDAÇÃO: ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS FINAIS DAS CONTAS "
                      "510000000=610000000 **************",
                      "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '510000000','610000000' DEVEM SER IDÊNTICOS",
                      "510000000  =>SALDO FINAL= 1,234.50 CONTROLES DA APROVACAO",
                      "610000000  =>SALDO FINAL= 1,234.49 EXECUCAO DA APROVACAO", "", " "}));
    // Belongs to entity 2. After the correction below, counting it would give 1234.51 against
    // 1234.50 and a new finding.
    m.saldo({3, 2, "610000000", "0", "0", "0.01"});  // another entity's row does not count
    // The fixture works out SALDO_FINAL when it inserts a row and not afterwards, so an UPDATE
    // must set the movement and the final balance together.
    m.exec("UPDATE CONPLA_TCE_MES SET CREDI = 1234.5, SALDO_FINAL = -1234.5 WHERE UG = 1 AND BALCO = '610000000'");
    EXPECT_FALSE(m.roda(3).encontrou) << m.texto();
}

namespace {

// Holds the "F" liability at 200 and lets the case vary the two amounts compared with it.
// "150","200" disturbs the liquidation rule, "200","150" the availability rule, and "200","200"
// leaves both satisfied.
void passivoFinanceiro(Municipio& m, const char* obrigacao, const char* disponivel) {
    m.conta({"213110100", "FORNECEDORES", "C", "X", "", "", "F"});
    m.conta({"622130200", "EMPENHADO A LIQUIDAR", "C"});
    m.conta({"821110100", "DISPONIBILIDADE POR DESTINACAO", "D"});
    m.saldo({3, 1, "213110100", "0", "0", "200", "", "F"});
    m.saldo({3, 1, "622130200", "0", "0", obrigacao});
    m.saldo({3, 1, "821110100", "0", disponivel, "0"});
}

}  // namespace

// A difference between liability and obligation accounts (200 against 150) writes the balance
// block and then a second one naming the commitments behind it. Four journal entries show which
// commitments are listed there.
TEST(Inconsistencias, LiquidationAgainstObligation) {
    Municipio m;
    passivoFinanceiro(m, "150", "200");
    // Commitment 12/2015 moves 150.00 on the obligation account with no entry on an "F" liability
    // account, so it is the one expected in the list.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 3, 10)},
                  {"BALCO", "622130200"},
                  {"IE", 4},
                  {"DEBIT", Decimal(15000, 2)},
                  {"CREDI", Decimal(0, 2)},
                  {"NDOC", "12"},
                  {"ANO_DOC", "2015"}});
    // Commitment 13/2015 has 5.00 credited here and 5.00 on the "F" liability in the next entry.
    // The two sides agree, so it must not be listed.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 3, 11)},
                  {"BALCO", "622130200"},
                  {"IE", 4},
                  {"DEBIT", Decimal(0, 2)},
                  {"CREDI", Decimal(500, 2)},
                  {"NDOC", "13"},
                  {"ANO_DOC", "2015"}});
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 3, 11)},
                  {"BALCO", "213110100"},
                  {"IE", 4},
                  {"DEBIT", Decimal(0, 2)},
                  {"CREDI", Decimal(500, 2)},
                  {"NDOC", "13"},
                  {"ANO_DOC", "2015"},
                  {"ISF", "F"}});
    // Has no liability entry either, but belongs to UG 2 and so stays out of entity 1's list.
    m.lancamento({{"UG", 2},
                  {"DATAE", QDate(2015, 3, 10)},
                  {"BALCO", "622130200"},
                  {"IE", 4},
                  {"DEBIT", Decimal(100, 2)},
                  {"CREDI", Decimal(0, 2)},
                  {"NDOC", "99"},
                  {"ANO_DOC", "2015"}});
    EXPECT_TRUE(m.roda(3).encontrou);
    // The account formula occurs three times in the expected text: in both explanations and on the
    // line of the second total.
    const QString contas = "6221302+6221303+6312000+63130+63210+2188XXX(\"F\")";
    EXPECT_EQ(
        m.texto(),
        linhas({"", "",
                "****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS(LIQUIDAÇÃO X OBRIGAÇÃO ) "
                "****************************",
                "->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. FINANCEIRO\"=\"F\" DEVEM "
                "POSSUIR SEUS SALDOS IGUAIS AS CONTAS(" +
                    contas + ")! ",
                "SALDO DO MÊS", "2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) =  -200.00",
                contas + " =-150.00", "DIFERENÇA = 50.00", estrelas(72), " ",
                "****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE OBRIGAÇÃO NA LIQUIDAÇÃO) "
                "****************************",
                "OS EMPENHOS ABAIXO LISTADOS ESTÃO LIQUIDADOS OU EM LIQUIDAÇÃO E NÃO ESTÃO GERANDO A OBRIGAÇÃO "
                "FINANCEIRA NAS CONTAS DO PASSIVO GRUPO 2XXXX ",
                "->CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. FINANCEIRO\"=\"F\" DEDUZIDOS OS DEPÓSITOS "
                "AO TJ(1135xxxx) DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(" +
                    contas + ")! ",
                "UG:1 EMPENHO:12/2015 DATA:10/03/2015 DIFERENÇA:150.00", estrelas(72)}));
    Municipio gemeo;
    passivoFinanceiro(gemeo, "200", "200");
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
    EXPECT_FALSE(gemeo.roda(13).encontrou) << "months up to 12 only";
}

// With the obligation at 200 the liquidation rule is satisfied, which leaves the availability
// block alone. There are no "F" assets, so the left side is 0 - 200 = -200.00; the availability of
// 150 is shown as -150.00 and the difference is 50.00.
TEST(Inconsistencias, AvailabilityByDestinationOfResources) {
    Municipio m;
    passivoFinanceiro(m, "200", "150");
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(
        m.texto(),
        linhas({"", "", kRegraPcasp,
                "->OS SALDOS DAS CONTAS DO ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E "
                "63110000 E 63170000) DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(821110000)! ",
                "SALDO FINAL", "ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E 63110000  =  -200.00",
                "821110000 - Disponibilidade por destinação de recurso =-150.00", "DIFERENÇA = 50.00", estrelas(72),
                " "}));
}

// The accounts that stand for the expected financial asset change with the year: 72111010000 in
// 2015, 72111000000 in 2016. Each year is run with an asset that differs and one that agrees.
TEST(Inconsistencias, FinancialAssetIdentityOfMatoGrosso) {
    const struct {
        int ano;
        const char* conta;
        QStringList linhas;
    } casos[] = {
        {2015,
         "72111010000",
         {"->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(72111010000 + "
          "72111020000 +",
          "72111030000) MENOS O SALDO DA CONTA (82114000000)!",
          "(72111010000 + 72111020000 + 72111030000) MENOS (82114000000)  = "}},
        {2016,
         "72111000000",
         {"->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(72111000000 + "
          "72112000000 +",
          "72113000000) MENOS O SALDO DA CONTA (82114000000)!",
          "(72111000000 + 72112000000 + 72113000000) MENOS (82114000000)  = "}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        // The expected asset is 300 - 100 = 200. An asset of 150 gives the difference of -50.00;
        // 200 is the agreeing twin.
        for (const char* ativo : {"150", "200"}) {
            Municipio m("MT", c.ano);
            m.conta({c.conta, "DISPONIBILIDADE", "D"});
            m.conta({"82114000000", "COMPROMETIDA", "C"});
            m.conta({"111110100", "CAIXA", "D"});
            m.conta({"821110100", "DISPONIBILIDADE POR DESTINACAO", "C"});
            m.saldo({3, 1, c.conta, "0", "300", "0"});
            m.saldo({3, 1, "82114000000", "0", "0", "100"});
            m.saldo({3, 1, "111110100", "0", ativo, "0", "", "F"});
            // Credited with the same amount as the asset, so the availability rule agrees in both
            // runs and adds no block to the text.
            m.saldo({3, 1, "821110100", "0", "0", ativo});
            const bool achou = m.roda(3).encontrou;
            if (QString(ativo) == "200") {
                EXPECT_FALSE(achou) << m.texto();
                continue;
            }
            EXPECT_TRUE(achou);
            EXPECT_EQ(m.texto(),
                      linhas({"", "",
                              "****************************** (ERRO: REGRA APLIC CON43 DE CONFERENCIA DE SALDOS) "
                              "****************************",
                              c.linhas[0], c.linhas[1], "", "SALDO FINAL", "ATIVO(1XXX \"F\") = 150.00",
                              c.linhas[2] + "200.00", "DIFERENÇA = -50.00", estrelas(108), " "}));
        }
    }
}

// In month 14 the listed accounts may have neither debit nor credit movement, whatever their
// balance. The block has no closing blank line, unlike most of the others expected in this suite.
TEST(Inconsistencias, FinalClosingMovement) {
    Municipio m;
    m.conta({"111110100", "CAIXA", "D"});
    m.conta({"411100000", "IMPOSTOS", "C"});
    // 10 - 10 = 0: the final balance is clean, yet the credit of 10 has to be reported.
    m.saldo({14, 1, "111110100", "10", "0", "10"});
    m.saldo({14, 1, "411100000", "0", "5", "5"});  // not among the prefixes
    EXPECT_TRUE(m.roda(14).encontrou);
    EXPECT_EQ(m.texto(),
              linhas({"", "", "************ VALIDAÇÃO: 9.5.35 (IMPEDITIVO) ****************************",
                      "*ALERTA: AS SEGUINTES CONTAS DEVEM POSSUIR SEU MOVIMENTO DE DÉBITO E CRÉDITO ZERADO "
                      "NO 14º!*",
                      estrelas(67), "->CONTA \"111110100-CAIXA\" NATUREZA ->D MOV CREDITO:10.00 MOV DEBITO :0.00",
                      tracos(74)}));
    // The same account and movement in PI give no finding, so the state alone switches the rule
    // off.
    Municipio pi("PI");
    pi.conta({"111110100", "CAIXA", "D"});
    pi.saldo({14, 1, "111110100", "10", "0", "10"});
    EXPECT_FALSE(pi.roda(14).encontrou) << pi.texto();
}

// Pins the calendar of the zero-movement rules by the validation numbers that appear, in order and
// with repeats. Between February 2015 and February 2011 one 47.4.14 disappears; in December
// 47.4.13 gives way to 47.4.45.
TEST(Inconsistencias, WhichZeroValidationsRunInWhichMonth) {
    // Both accounts move in every column, so each validation that runs finds something.
    const struct {
        int mes;
        int ano;
        QStringList numeros;
    } casos[] = {
        {1, 2015, {"47.4.12", "47.4.13"}},
        {2, 2015, {"47.4.14", "47.4.13", "47.4.14"}},
        {2, 2011, {"47.4.13", "47.4.14"}},
        {11, 2015, {"47.4.14", "47.4.13", "47.4.14"}},
        {12, 2015, {"47.4.14", "47.4.14", "47.4.45"}},
        {13, 2015, {"47.4.14"}},
        {14, 2015, {"47.4.14"}},
        {15, 2015, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + "/" + std::to_string(c.ano));
        Municipio m("RS", c.ano);
        for (const char* conta : {"531700000", "532700000", "531100000", "532100000", "522100000", "622100000"}) {
            m.conta({conta, "CONTA", "D"});
            // Debit 7 and credit 3 leave a final balance of 4. That keeps the January rule against
            // zero balances quiet, which is why 47.4.40 is watched for below but expected in no
            // case.
            m.saldo({c.mes, 1, conta, "0", "7", "3"});
        }
        // The result is ignored because rules outside this calendar may also find something with
        // these amounts.
        m.roda(c.mes);
        const QStringList deles = {"47.4.12", "47.4.13", "47.4.14", "47.4.40", "47.4.45"};
        QStringList numeros;
        for (const QString& l : m.memo)
            if (l.startsWith("************ VALIDAÇÃO: ") && deles.contains(l.section(' ', 2, 2)))
                numeros << l.section(' ', 2, 2);
        EXPECT_EQ(numeros, c.numeros) << m.texto();
    }
}

// All three debit accounts are present in each case, so the outcome depends on which one the state
// and year pair with 622130000: 10 against 10 agrees, 7 against 10 does not.
TEST(Inconsistencias, PairsOfTheStateAndTheYear) {
    const struct {
        const char* est;
        int ano;
        bool encontra;
    } casos[] = {
        {"MT", 2015, false},  // 522930000 = 622130000
        {"RS", 2015, true},   // 522920000 against 622130000
        {"MT", 2014, true},   // up to 2014: 522910000 against 622130000
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.est) + std::to_string(c.ano));
        Municipio m(c.est, c.ano);
        m.conta({"522910000", "CREDITO DISPONIVEL ATE 2014", "D"});
        m.conta({"522920000", "CREDITO DISPONIVEL DE OUTROS ESTADOS", "D"});
        m.conta({"522930000", "CREDITO DISPONIVEL", "D"});
        m.conta({"622130000", "CREDITO UTILIZADO", "C"});
        // Only the pair of the state and year compares 10 with 7.
        m.saldo({3, 1, "522910000", "0", "7", "0"});
        m.saldo({3, 1, "522920000", "0", "7", "0"});
        m.saldo({3, 1, "522930000", "0", "10", "0"});
        m.saldo({3, 1, "622130000", "0", "0", "10"});
        EXPECT_EQ(m.roda(3).encontrou, c.encontra) << m.texto();
        // Checks the title line alone and not the whole memo, since what matters is which account
        // was chosen. Of the two cases with a finding, the year tells them apart: 522920000 after
        // 2014, 522910000 up to then.
        if (c.encontra)
            EXPECT_TRUE(m.memo.contains("-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '" +
                                        QString(c.ano > 2014 ? "522920000" : "522910000") +
                                        "','622130000' DEVEM SER IDÊNTICOS"))
                << m.texto();
    }
}

// The December comparison first takes off the amounts zeroed at the year's end. The same data is
// built for December and November, so the month decides whether the deduction applies.
TEST(Inconsistencias, DecemberLeavesOutTheZeroingOfUnprocessedRestos) {
    auto monta = [](Municipio& m, int mes) {
        m.conta({"631300100", "RP NAO PROCESSADOS EM LIQUIDACAO", "C"});
        m.saldo({mes, 1, "631300100", "0", "0", "300"});
        // The financial liability and the availability that keep the chart's identities.
        m.conta({"213110100", "FORNECEDORES", "C", "X", "", "", "F"});
        m.conta({"821110100", "DISPONIBILIDADE POR DESTINACAO", "D"});
        m.saldo({mes, 1, "213110100", "0", "0", "300", "", "F"});
        m.saldo({mes, 1, "821110100", "0", "300", "0"});
        m.exec("INSERT INTO DESDIS (ID, EMPRESA, FICHA, BALCO, RPROC) VALUES (1, 1, 7, '321100000', 'N')");
        // The accounts-module balance must be dated on the month's last day; daysInMonth gives the
        // 31st for December and the 30th for November, the date that the expected text prints.
        m.exec("INSERT INTO CALCULA_APAGAR_SALDO (DATA, FICHA, APAGAR) VALUES (?, 7, 200)",
               {QDate(2015, mes, QDate(2015, mes, 1).daysInMonth())});
        // 100.00 zeroed by event ZERA195 (IE 13) in December; another event or kind does not count.
        m.lancamento({{"UG", 1},
                      {"DATAE", QDate(2015, 12, 31)},
                      {"BALCO", "631300100"},
                      {"IE", 13},
                      {"EVENTO", "ZERA195"},
                      {"CREDI", Decimal(10000, 2)},
                      {"DEBIT", Decimal(0, 2)}});
        // 50.00 with the right event but IE 4. Deducting it too would leave 300 - 150 = 150 and
        // break the match with 200.
        m.lancamento({{"UG", 1},
                      {"DATAE", QDate(2015, 12, 31)},
                      {"BALCO", "631300100"},
                      {"IE", 4},
                      {"EVENTO", "ZERA195"},
                      {"CREDI", Decimal(5000, 2)},
                      {"DEBIT", Decimal(0, 2)}});
        // 70.00 zeroed by UG 2, which must not reduce entity 1's balance.
        m.lancamento({{"UG", 2},
                      {"DATAE", QDate(2015, 12, 31)},
                      {"BALCO", "631300100"},
                      {"IE", 13},
                      {"EVENTO", "ZERA195"},
                      {"CREDI", Decimal(7000, 2)},
                      {"DEBIT", Decimal(0, 2)}});
    };
    Municipio dez;
    monta(dez, 12);
    EXPECT_FALSE(dez.roda(12).encontrou) << dez.texto();  // 300 - 100 = 200
    EXPECT_FALSE(dez.estado.ERRO_SALDO_RESTOS);

    // The zeroing entries exist here as well, dated 31 December, but November takes nothing off:
    // 300 against 200 leaves 100.00.
    Municipio nov;
    monta(nov, 11);
    EXPECT_TRUE(nov.roda(11).encontrou);
    EXPECT_TRUE(nov.estado.ERRO_SALDO_RESTOS);
    EXPECT_EQ(
        nov.texto(),
        linhas({"************* RESTOS A PAGAR NÃO PROCESSADOS -> ERRO NO SALDO FINAL ******************",
                "-> O SALDO FINAL DOS RESTOS A PAGAR NÃO PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS AO SALDO DOS "
                "RESTOS A PAGAR NÃO PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS",
                "-> SALDO FINAL  NO MÊS 11 DE RP NÃO PROCESSADO DIÁRIO => 300.00",
                "-> SALDO FINAL EM 30.11.2015 DE RP NÃO PROCESSADO CONTAS => 200.00", "-> DIFERENÇA = 100.00",
                "OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não processado em 30.11.2015 "
                "no módulo contas e confronte com o saldo final da conta 631100000/63120000 /63130000 /63170000 "
                "do balancete do 11",
                " "}));
}

// The journal side is collected revenue less deductions, 1000 - 100 = 900, against 850 in the
// accounts module. Each of the two receipts left out is worth 50, so counting either one would
// reach 900 and hide the difference.
TEST(Inconsistencias, RevenueCollectedAgainstTheAccountsModule) {
    Municipio m("RS", 2015);
    m.conta({"621200100", "RECEITA REALIZADA", "C"});
    m.conta({"621300100", "RECEITA DEDUCOES", "D"});
    m.saldo({3, 1, "621200100", "0", "0", "1000"});
    m.saldo({3, 1, "621300100", "0", "100", "0"});
    m.exec("INSERT INTO RECDIS (ID, EMPRESA, FICHA, EXTRA) VALUES (1, 1, 5, 'N')");
    m.exec("INSERT INTO RECDIS (ID, EMPRESA, FICHA, EXTRA) VALUES (2, 1, 6, 'S')");
    // Dated on the last day of the month, which still counts.
    m.exec("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 5, '2015-03-31', 850)");
    m.exec("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 5, '2015-04-01', 50)");  // after the month
    m.exec("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 6, '2015-03-01', 50)");  // extra-budgetary
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_FALSE(m.estado.ERRO_SALDO_RESTOS) << "revenue does not mark the restos";
    EXPECT_EQ(
        m.texto(),
        linhas({"************* RECEITA ARRECADADA ->ERRO NO SALDO FINAL ******************",
                "-> O SALDO FINAL DAS RECEITAS ARRECADADAS DO DIÁRIO DEVEM SER IGUAIS AO MONTANTE ARRECADADO DE "
                "RECEITAS ATÉ O PERIODO DO MÓDULO CONTAS",
                "-> SALDO FINAL NO MÊS 03 DE RECEITAS NO DIÁRIO => 900.00",
                "-> SALDO FINAL EM 31.03.2015 DE RECEITAS ARRECADAS NO CONTAS => 850.00", "-> DIFERENÇA = 50.00",
                "OBS: Tire o Balancete da Receita em 31.03.2015 no módulo contas e confronte com o saldo final da "
                "conta 621200000 do balancete de verificação do díario no Mês 03",
                " "}));
    // Raises the valid receipt to the journal's 900; the two excluded receipts stay in place and
    // must still be ignored.
    m.exec("UPDATE RECEIT SET VAREC = 900 WHERE ID = 1");
    EXPECT_FALSE(m.roda(3).encontrou) << m.texto();
}

// Calls INCONSISTENCIAS directly because the fixture's roda sets no aguarde callback. The callback
// gets a text when the work starts and an empty string when it ends.
TEST(Inconsistencias, WaitWindowWhileTheRulesRun) {
    Municipio m;
    QStringList textos;
    reports::EntradaInconsistencias e;
    e.mes = 3;
    e.editempresa = "1";
    e.ini = [](const QString&, const QString&) { return QString(); };
    e.aguarde = [&textos](const QString& t) { textos << t; };
    reports::INCONSISTENCIAS(m.cn(), e, m.estado, m.memo);
    EXPECT_EQ(textos, QStringList({"Calculando...", ""}));
    textos.clear();
    // Not a whole number, so the run fails after the wait text has been shown. The closing call
    // must still come, or the window would stay open after the error.
    e.editempresa = "x";
    EXPECT_ANY_THROW(reports::INCONSISTENCIAS(m.cn(), e, m.estado, m.memo));
    EXPECT_EQ(textos, QStringList({"Calculando...", ""})) << "closed on an error too";
}

// The Tocantins form of the financial-asset rule subtracts two accounts: 300 - (60 + 40) = 200
// against an asset of 150, a difference of -50.00.
TEST(Inconsistencias, FinancialAssetIdentityOfTocantins) {
    Municipio m("TO", 2015);
    m.conta({"721110000", "DISPONIBILIDADE", "D"});
    m.conta({"821140000", "COMPROMETIDA", "C"});
    m.conta({"821150000", "COMPROMETIDA A LIQUIDAR", "C"});
    m.conta({"111110100", "CAIXA", "D"});
    m.conta({"821110100", "DISPONIBILIDADE POR DESTINACAO", "C"});
    m.saldo({3, 1, "721110000", "0", "300", "0"});
    m.saldo({3, 1, "821140000", "0", "0", "60"});
    m.saldo({3, 1, "821150000", "0", "0", "40"});
    m.saldo({3, 1, "111110100", "0", "150", "0", "", "F"});
    // Matches the asset of 150, which keeps the availability rule out of the expected text.
    m.saldo({3, 1, "821110100", "0", "0", "150"});
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(
        m.texto(),
        linhas({"", "",
                "****************************** (ERRO: REGRA SICAP BV12 DE CONFERENCIA DE SALDOS) "
                "****************************",
                "->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(7211XXXXXXX",
                "MENOS O SALDO DA CONTA (82114XXXXXX + 82115XXXXXX)!", "", "SALDO FINAL", "ATIVO(1XXX \"F\") = 150.00",
                "(7211XXXXXX) MENOS (82114XXXXXX + 82115XXXXXX)  = 200.00", "DIFERENÇA = -50.00", estrelas(109), " "}));
    // Raises the second deduction from 40 to 90, so 300 - (60 + 90) = 150 equals the asset. The
    // final balance is set by hand because it is stored and not derived when read.
    m.exec("UPDATE CONPLA_TCE_MES SET CREDI = 90, SALDO_FINAL = -90 WHERE BALCO = '821150000'");
    EXPECT_FALSE(m.roda(3).encontrou) << m.texto();
}
