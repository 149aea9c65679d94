// The restos-a-pagar and cash rules of the consistency check: inverted restos-a-pagar accounts and
// their conta-corrente details (SP), the cash-availability alert, and the commitment listings.
#include "Fixture.h"

#include "platform/messages/MessageSink.h"

using namespace zovran;
using namespace zovran::test::inconsistencias;

namespace {

// Used as the banner of the three blocking sections in the São Paulo run. The texts are compared
// whole, so the number of asterisks is part of the expectation; 47.4.1 has its own banner ending
// in (INDICATIVO).
const QString kImpeditivo = "****************************** (IMPEDITIVO) ****************************";
// Expected twice in the section on the accounts, before and after the list, but once in 47.4.1,
// where it comes only after the list.
const QString kSolucaoRazao =
    "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ SALDO INICIAL E SE OS SEUS "
    "LANÇAMENTOS ESTÃO CORRETOS!";

// A restos-a-pagar account of the month 0 and its conta-corrente detail entries; `invertido`
// gives the balances and details that run against the accounts' nature.
void restosInvertidos(Municipio& m, bool invertido) {
    // One account of each nature, so that both directions of inversion are covered. The last field
    // holds the conta-corrente tag and decides the detail section: (27) leads to the budget
    // allocation of 531200100, (14) to the due date of 631100100.
    m.conta({"531200100", "RP NAO PROCESSADOS A LIQUIDAR", "D", "X", "", "", "", "(27)"});
    m.conta({"631100100", "RP NAO PROCESSADOS A LIQUIDAR", "C", "X", "", "", "", "(14)"});
    // Only 531200100 gets a trial-balance row, so it is the only account listed at account level.
    // Inverted, a D account with 0 debit and 20 credit ends at 0 - 20 = -20.00.
    m.saldo({0, 1, "531200100", "0", invertido ? "0" : "20", invertido ? "20" : "0"});
    // The second argument is the number of decimal places: Decimal(1, 2) is 0.01 and Decimal(500,
    // 2) is 5.00. The single cent shows that the smallest inversion is already reported.
    const Decimal um(1, 2), cinco(500, 2), zero(0, 2);
    // Detail balances are debit minus credit whatever the nature of the account. On this C account
    // the inverted case therefore prints a positive 0.01, while the D account below prints -5.00.
    // DATA_XML becomes the VENCIMENTO of the line, and NDOC with ANO_DOC becomes EMP: 55/2014.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 1, 1)},
                  {"BALCO", "631100100"},
                  {"IE", 1},
                  {"DEBIT", invertido ? um : zero},
                  {"CREDI", invertido ? zero : um},
                  {"UO", "01"},
                  {"UE", "001"},
                  {"DATA_XML", QDate(2015, 3, 31)},
                  {"NDOC", "55"},
                  {"ANO_DOC", "2014"}});
    // Each classification field here appears in the tag 27 line. VINGRUPO and VINCODIGO are
    // printed joined by a dot, so "110" and "000" become 110.000.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 1, 1)},
                  {"BALCO", "531200100"},
                  {"IE", 1},
                  {"DEBIT", invertido ? zero : cinco},
                  {"CREDI", invertido ? cinco : zero},
                  {"UO", "01"},
                  {"UE", "001"},
                  {"CDFUNCAO", "04"},
                  {"CDSUBFUNCAO", "122"},
                  {"CDPROGRAMA", "0001"},
                  {"CDPROJATIV", "2001"},
                  {"CDCATEC", "33903900"},
                  {"FONGRUPO", "01"},
                  {"VINGRUPO", "110"},
                  {"VINCODIGO", "000"}});
    // Another entity's inverted detail and an entry of January (not IE 1) never count for month 0.
    m.lancamento({{"UG", 2},
                  {"DATAE", QDate(2015, 1, 1)},
                  {"BALCO", "631100100"},
                  {"IE", 1},
                  {"DEBIT", cinco},
                  {"CREDI", zero},
                  {"NDOC", "77"},
                  {"ANO_DOC", "2014"}});
    // This entry and the one before it ignore `invertido` and always debit 5.00 to a C account. If
    // either were counted, the run with correct balances would report something too, so both kinds
    // of run guard the exclusion.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 1, 5)},
                  {"BALCO", "631100100"},
                  {"IE", 4},
                  {"DEBIT", cinco},
                  {"CREDI", zero},
                  {"NDOC", "78"},
                  {"ANO_DOC", "2014"}});
}

}  // namespace

// Runs the same inverted data through the São Paulo rules, then through a state and a year where
// they do not apply, and finally runs a correct twin that must stay silent.
TEST(RestosPagar, InvertedAccountsAndDetailsInSaoPaulo) {
    Municipio m("SP", 2015);
    // Registers entity 2, whose inverted entry for document 77 must still be missing from the text
    // below.
    m.entidade(2, 202);
    restosInvertidos(m, true);
    EXPECT_TRUE(m.roda(0).encontrou);
    const QString conta = "->CONTA \"531200100-RP NAO PROCESSADOS A LIQUIDAR\" NATUREZA ->D SALDO FINAL:-20.00";
    const QString sol14 =
        "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E "
        "AJUSTES DE SALDOS <RESTOS A PAGAR 6311xx/6312xx/6313xx/6321xx>\" E EFETUE OS ACERTOS!";
    const QString sol27 =
        "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E "
        "AJUSTES DE SALDOS <RESTOS A PAGAR 5312xx/5317xx/5322xx/5327xx>\" E EFETUE OS ACERTOS!";
    const QString linha27 =
        "->CONTA: 531200100; UG: 1; UO: 01; UE: 001; FUNÇÃO: 04; SUBFUNÇÃO: 122; PROGRAMA: 0001; "
        "PROJATIV: 2001; CATEC: 33903900; FONGRUPO: 01; VINGRUPO: 110.000 COM SALDO FINAL:-5.00";
    // Sections are in the order in which the check writes them. A blocking section takes ten lines
    // and the final 47.4.1 takes nine, because it has no solution line before the stars; the loop
    // further down relies on that nine when it cuts out the tail.
    const QStringList esperado = {
        // restos-a-pagar accounts
        "",
        "",
        kImpeditivo,
        "->AS CONTAS DE RESTOS A PAGAR 5312xx/5317xx/5322xx/5327xx/6311xx/6312xx/6313xx/6321xx NÃO PODEM POSSUIR "
        "SALDOS INVERTIDOS! ",
        kSolucaoRazao,
        estrelas(72),
        conta,
        tracos(74),
        kSolucaoRazao,
        " ",
        // tag 14
        "",
        "",
        kImpeditivo,
        "->O DETALHAMENTO DAS CONTAS 6311xx/6312xx/6313xx/6321xx (TAG: 14 - VENCIMENTO EMPENHO) NÃO PODEM POSSUIR "
        "SALDO INVERTIDO! ",
        sol14,
        estrelas(72),
        "->CONTA: 631100100; UG: 1; UO: 01; UE: 001; VENCIMENTO: 31/03/2015; EMP: 55/2014 COM SALDO FINAL:0.01",
        tracos(74),
        sol14,
        " ",
        // tag 27
        "",
        "",
        kImpeditivo,
        "->O DETALHAMENTO DAS CONTAS 5312xx/5317xx/5322xx/5327xx (TAG: 27 - DOTACAO UTILIZADA) NÃO PODEM POSSUIR "
        "SALDO INVERTIDO! ",
        sol27,
        estrelas(72),
        linha27,
        tracos(74),
        sol27,
        " ",
        // the court's 47.4.1 lists the account too
        "",
        "",
        "************ VALIDAÇÃO: 47.4.1 (INDICATIVO) ****************************",
        "->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM RELAÇÃO A SUA NATUREZA! ",
        estrelas(72),
        conta,
        tracos(74),
        kSolucaoRazao,
        " ",
    };
    EXPECT_EQ(m.texto(), linhas(esperado));
    // Four sections are written but only two records are kept: the tag 27 detail as 47.4.1.a and
    // one as 47.4.1. The size is asserted, not just expected, because the lines below index into
    // the list.
    ASSERT_EQ(m.estado.CDSERROS.size(), 2u);
    EXPECT_EQ(m.estado.CDSERROS[0].ORDEM, 1);
    EXPECT_EQ(m.estado.CDSERROS[0].NERRO, "47.4.1.a");
    // LERRO is the section heading without its leading arrow and trailing space, whereas ERRO
    // keeps the listed line exactly as printed, arrow included.
    EXPECT_EQ(m.estado.CDSERROS[0].LERRO,
              QString("O DETALHAMENTO DAS CONTAS 5312xx/5317xx/5322xx/5327xx (TAG: 27 - DOTACAO "
                      "UTILIZADA) NÃO PODEM POSSUIR SALDO INVERTIDO!"));
    EXPECT_EQ(m.estado.CDSERROS[0].ERRO, linha27);
    EXPECT_EQ(m.estado.CDSERROS[0].TIPO, "IMPEDITIVO");
    EXPECT_EQ(m.estado.CDSERROS[1].NERRO, "47.4.1");

    // Outside SP, or before 2012, only the court's 47.4.1 lists the account.
    for (const auto& [est, ano] : {std::pair{"RS", 2015}, std::pair{"SP", 2011}}) {
        SCOPED_TRACE(std::string(est) + std::to_string(ano));
        Municipio o(est, ano);
        restosInvertidos(o, true);
        EXPECT_TRUE(o.roda(0).encontrou);
        // The last nine entries are the whole 47.4.1 section, from its two blank lines to the
        // closing " ". Adding or removing a line there means changing this number as well.
        EXPECT_EQ(o.texto(), linhas(esperado.mid(esperado.size() - 9)));
    }

    // Same accounts and documents with the amounts on their natural sides: 20 debit on 531200100,
    // 5.00 debit in its detail and 0.01 credit in that of 631100100. Finding nothing shows that
    // the sign, and not the mere presence of entries, triggers the rules.
    Municipio gemeo("SP", 2015);
    restosInvertidos(gemeo, false);
    EXPECT_FALSE(gemeo.roda(0).encontrou) << gemeo.texto();
}

// Checks which entries count for a month after the opening one: the date must not pass the end of
// the month and the IE must be below 30. Tag (15) also changes the printed date label from
// VENCIMENTO to DATA INSCR.
TEST(RestosPagar, DetailsOfJanuaryTakeEntriesUpToJanuaryBelowType30) {
    Municipio m("SP", 2015);
    // No trial-balance row is inserted for this account, so only its detail entries can make the
    // run report anything.
    m.conta({"631100100", "RP NAO PROCESSADOS A LIQUIDAR", "C", "X", "", "", "", "(15)"});
    // Every entry debits 3.00 to a C account and is thus inverted by itself. They differ only in
    // date, IE and document number, and the number in the output tells which one was counted.
    auto entrada = [&](int dia, int mes, int ie, const char* ndoc) {
        m.lancamento({{"UG", 1},
                      {"DATAE", QDate(2015, mes, dia)},
                      {"BALCO", "631100100"},
                      {"IE", ie},
                      {"DEBIT", Decimal(300, 2)},
                      {"CREDI", Decimal(0, 2)},
                      {"UO", "01"},
                      {"UE", "001"},
                      {"DATA_XML", QDate(2014, 12, 31)},
                      {"NDOC", ndoc},
                      {"ANO_DOC", "2014"}});
    };
    entrada(10, 1, 4, "1");   // January movement: reported
    entrada(10, 2, 4, "2");   // February: not up to January
    // The date lies within January, so the IE of 33 is the only thing that keeps this entry out.
    entrada(31, 1, 33, "3");  // a closing entry: not below 30
    EXPECT_TRUE(m.roda(1).encontrou);
    const QString linha =
        "->CONTA: 631100100; UG: 1; UO: 01; UE: 001; DATA INSCR.: 31/12/2014; EMP: 1/2014 COM SALDO "
        "FINAL:3.00";
    EXPECT_TRUE(m.memo.contains(linha)) << m.texto();
    // Counts the detail lines of the whole text. Exactly one, together with the match above,
    // proves that documents 2 and 3 were left out and not listed on lines of their own.
    EXPECT_EQ(m.memo.filter("; EMP: ").size(), 1) << m.texto();
    // March: only the first inversion rule runs.
    m.memo.clear();
    // By March the January and February debits would both be in range, so a detail rule still
    // running in this month would report them.
    EXPECT_FALSE(m.roda(3).encontrou) << m.texto();
}

namespace {

// Sets up both sides of the cash comparison. The journal side is the March debit balance `diario`
// on 111110100; the accounts-module side is the sum of the ORDCAI credits of entity 1 up to the
// month under check.
void caixa(Municipio& m, const char* diario) {
    m.conta({"111110100", "BANCOS CONTA MOVIMENTO", "D", "X", "", "", "F"});
    m.saldo({3, 1, "111110100", "0", diario, "0"});
    // DESCON ties each bank account to its entity. Account 002 belongs to entity 2, so its 77 must
    // not reach the total of entity 1.
    m.exec("INSERT INTO DESCON (ID, EMPRESA, CONTA) VALUES (1, 1, '001')");
    m.exec("INSERT INTO DESCON (ID, EMPRESA, CONTA) VALUES (2, 2, '002')");
    m.exec("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (1, '001', '2015-02-10', 1000, 0)");
    m.exec("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (2, '002', '2015-02-10', 77, 0)");
    // Dated after March, so it is outside the month 3 total of 1,000.00 but inside that of the
    // closing months, 1,000 + 55 = 1,055.00.
    m.exec("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CREDI, DEBIT) VALUES (3, '001', '2015-04-10', 55, 0)");
}

// Builds the complete alert from amounts already formatted with thousands separators, so the
// number format is checked as well. One line contains a no-break space (U+00A0) before DEVERIAM;
// replacing it with an ordinary space makes the comparison fail although both look the same.
QStringList alerta(const QString& contas, const QString& diario, const QString& diferenca) {
    return {"",
            "",
            "************ ALERTA DO TULK *************************************************",
            "A CONTA 111000000 + 114000000 \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\"  ESTÃO COM DIFERENÇA!*",
            estrelas(77),
            QString("        AS CONTAS 111000000 + 114000000 \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\"") +
                QChar(0xA0) + "DEVERIAM ESTAR COM SEU SALDO ",
            "        IGUAL A DISPONIBILIDADE DO MÓDULO CONTAS!",
            "        DISPONIVEL NO CONTAS=" + contas,
            "        DISPONIVEL NO DIÁRIO=" + diario,
            "        DIFERENÇA = " + diferenca,
            "SOLUÇÃO: ENTRE NO MÓDULO CONTAS, MENU - CONTA CORRENTE - DISPONIBILIDADE FINANCEIRA -> ",
            "         E COMPARE COM O SALDO DAS CONTAS 111000000 E 114000000 DO BALANCETE DE CONFERERENCIA!"};
}

}  // namespace

// 1,000.00 in the accounts module against 999.00 in the journal gives a difference of 1.00. The
// March run must leave out the April receipt and the receipt of entity 2.
TEST(RestosPagar, CashAvailabilityAlert) {
    Municipio m;
    caixa(m, "999");
    EXPECT_TRUE(m.roda(3).encontrou);
    EXPECT_EQ(m.texto(), linhas(alerta("1,000.00", "999.00", "1.00")));
    // 999.996 rounds to 1000.00: no alert.
    Municipio gemeo;
    caixa(gemeo, "999.996");
    EXPECT_FALSE(gemeo.roda(3).encontrou) << gemeo.texto();
}

// For months 13 and 14 the journal side comes from the month of the earliest closing entry of the
// entity, or from the month asked for when there is none. The balances of 800 and 900 differ so
// that the amount printed reveals which month was read.
TEST(RestosPagar, CashAlertOfTheClosingMonthsComparesTheEarliestClosingEntry) {
    Municipio m;
    caixa(m, "0");
    m.conta({"114110100", "APLICACOES", "D", "X", "", "", "F"});
    m.saldo({11, 1, "114110100", "0", "800", "0"});
    m.saldo({12, 1, "114110100", "0", "900", "0"});
    EXPECT_TRUE(m.roda(13).encontrou);
    // There is no balance row for month 13, so the journal side is 0.00 and the difference is the
    // full 1,055.00.
    EXPECT_EQ(m.texto(), linhas(alerta("1,055.00", "0.00", "1,055.00"))) << "no closing entry: month 13";
    // Three closing entries compete, given without amounts because only date, entity and IE matter
    // here. December is too late and October belongs to entity 2, which leaves 30 November: 1,055
    // - 800 = 255.00. Picking December would give 155.00.
    m.lancamento({{"UG", 1}, {"DATAE", QDate(2015, 12, 31)}, {"BALCO", "111110100"}, {"IE", 34}});
    m.lancamento({{"UG", 1}, {"DATAE", QDate(2015, 11, 30)}, {"BALCO", "111110100"}, {"IE", 33}});
    m.lancamento({{"UG", 2}, {"DATAE", QDate(2015, 10, 31)}, {"BALCO", "111110100"}, {"IE", 33}});
    // The text expected after this second run is its own alert alone, so lines of the month 13 run
    // must not be carried over.
    EXPECT_TRUE(m.roda(14).encontrou);
    EXPECT_EQ(m.texto(), linhas(alerta("1,055.00", "800.00", "255.00")));
}

namespace {

// Check 1 finds 500.00 in the journal's trial balance against `apagar` in the accounts module;
// one commitment 123/2014 of 480.00 (or `vadem`), one journal document `ndoc`/2014 of 500.00.
void listagem(Municipio& m, const char* apagar, const char* ndoc, const char* vadem = "480") {
    // The total `apagar` and the commitment value `vadem` are stored separately. The check
    // compares the total and the listings compare the commitments, so a test can make one agree
    // while the other differs.
    restosProcessados(m, 0);
    // RPROC 'S' marks the ficha as processed restos; `naoProcessados` uses 'N' for its unprocessed
    // one. Commitments get their kind through this ficha number.
    m.exec("INSERT INTO DESDIS (ID, EMPRESA, FICHA, BALCO, RPROC) VALUES (1, 1, 7, '321100000', 'S')");
    m.exec("INSERT INTO CALCULA_APAGAR_SALDO (DATA, FICHA, APAGAR) VALUES ('2015-01-01', 7, ?)",
           {Decimal::parse(apagar)});
    m.exec(
        "INSERT INTO DESPES (PKEMP, NEMPG, ANO_RESTO, FICHA, VADEM, DATAE) VALUES (10, '123', 2014, 7, ?, "
        "'2014-05-01')",
        {Decimal::parse(vadem)});
    // Credits 500.00 to a 6321 account. The pair NDOC and ANO_DOC is what links the entry to the
    // commitment NEMPG/ANO_RESTO, so another `ndoc` breaks the link even when the amounts agree.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(2015, 1, 1)},
                  {"BALCO", "632100001"},
                  {"IE", 1},
                  {"DEBIT", Decimal(0, 2)},
                  {"CREDI", Decimal(50000, 2)},
                  {"NDOC", ndoc},
                  {"ANO_DOC", "2014"}});
}

}  // namespace

// A difference in the totals, 500.00 - 480.00 = 20.00, starts the detailed listings. One
// commitment shows up in three of them, since each reaches it by a different route.
TEST(RestosPagar, ListingsAfterADifferenceOfProcessedRestos) {
    Municipio m("SP", 2015);
    listagem(m, "480", "123");
    // Captures the messages shown during the runs. A listing that completes must announce nothing,
    // in contrast to the failing one tested further down.
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    EXPECT_TRUE(m.roda(0).encontrou);
    EXPECT_TRUE(m.estado.ERRO_SALDO_RESTOS);
    const QString e67 = estrelas(67);
    // The first seven lines are the message of the check itself and the rest are the listings. The
    // first two listings print identical text here, because commitment 123/2014 and journal
    // document 123/2014 refer to each other and differ by the same amount.
    const QStringList esperado = {
        "************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************",
        "-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS AO SALDO APAGAR DOS RESTOS A PAGAR "
        "PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS",
        "-> SALDO FINAL NO MÊS 00 DE RP PROCESSADO DIÁRIO => 500.00",
        "-> SALDO FINAL EM 01.01.2015 DE RP PROCESSADO CONTAS => 480.00",
        "-> DIFERENÇA = 20.00",
        "OBS: Tire o relatório de situação dos restos a pagar em 01.01.2015 no módulo contas e confronte com o saldo "
        "final da conta 632000000 do balancete do Mês 00",
        " ",
        // Processed restos by commitment (6321 accounts)
        "",
        "",
        e67,
        "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO EM 01.01.2015",
        "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63210000!*",
        e67,
        "->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:123/2014",
        "  SALDO A PAGAR PROCESSADO NO \"DIARIO\": 500.00  NO \"CONTAS\"-> PROC: 480.00 ",
        tracos(74),
        // Processed restos by journal document
        "",
        "",
        e67,
        "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO EM 01.01.2015",
        "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63210000!*",
        e67,
        "->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:123/2014",
        "  SALDO A PAGAR PROCESSADO NO \"DIARIO\": 500.00  NO \"CONTAS\"-> PROC: 480.00 ",
        tracos(74),
        // Total restos by commitment number: no journal entry on the 53xx accounts
        "",
        "",
        e67,
        "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR TOTAL EM 01.01.2015",
        "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*",
        e67,
        "->RESTOS A PAGAR EMPENHO:123/2014",
        "  SALDO A PAGAR NO \"DIARIO\": 0.00  NO \"CONTAS\"-> : 480.00 ",
        tracos(74),
    };
    EXPECT_EQ(m.texto(), linhas(esperado));
    EXPECT_TRUE(sink.texts().isEmpty());

    // Equal totals: no listing, whatever the commitments say.
    Municipio gemeo("SP", 2015);
    // The commitment still stands at 480.00 against 500.00 in the journal. Only the totals now
    // agree, and that is enough to keep the listings from starting.
    listagem(gemeo, "500", "123");
    EXPECT_FALSE(gemeo.roda(0).encontrou) << gemeo.texto();
    // Outside SP the listings never run.
    Municipio rs("RS", 2015);
    listagem(rs, "480", "123");
    EXPECT_TRUE(rs.roda(0).encontrou);
    // Outside SP just the seven lines of the check remain, up to and including its closing " ".
    EXPECT_EQ(rs.texto(), linhas(esperado.mid(0, 7)));
}

// Some clients write journal documents as number plus year, such as 0001232015. The first six
// characters, 000123, match commitment 123 only when the configured CNPJ is the client's own;
// otherwise the commitment and the document each look unmatched and both are listed.
TEST(RestosPagar, ShortDocumentNumbersOfOneClient) {
    const struct {
        const char* curto;  // CGC_NDOC_CURTO
        bool l1;            // commitment 123/2014 listed by "processados por empenho"
        bool l2;            // document 0001232015/2014 listed by "processados por documento"
    } casos[] = {
        {"", true, true},
        {"99.999.999/0001-99", true, true},
        {"11.111.111/0001-11", false, false},  // the client's CNPJ: the first six characters, 123
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.curto);
        Municipio m("SP", 2015);
        // The commitment is worth 500, the same as the journal entry, so any listed line comes
        // from the numbers not matching and not from the amounts. The total of 480 is still needed
        // to start the listings.
        listagem(m, "480", "0001232015", "500");
        m.ini.insert("PATH/CGC_NDOC_CURTO", c.curto);
        EXPECT_TRUE(m.roda(0).encontrou);
        // Compares whole lines, so the number must be printed exactly: 123/2014 from the
        // commitment side and the raw 0001232015/2014 from the journal side.
        EXPECT_EQ(m.memo.contains("->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:123/2014"), c.l1)
            << m.texto();
        EXPECT_EQ(m.memo.contains("->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:0001232015/2014"), c.l2)
            << m.texto();
    }
}

// An error inside a listing is shown to the user once and then still reaches the caller, without
// discarding the text already written.
TEST(RestosPagar, AFailedListingIsAnnouncedAndPassedOn) {
    Municipio m("SP", 2015);
    listagem(m, "480", "12A");  // a document number that is not a number
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    EXPECT_ANY_THROW(m.roda(0));
    // Asserted because the next line calls front(), which is undefined on an empty list.
    ASSERT_EQ(sink.texts().size(), 1);
    EXPECT_TRUE(sink.texts().front().startsWith("O seguinte erro ocorreu:")) << sink.texts().front().toStdString();
    // The lines written before the failure stay.
    EXPECT_EQ(m.memo.value(0), "************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************");
}

namespace {

// Check 2 finds 300.00 of unprocessed restos in the journal's trial balance against 280.00 in the
// accounts module: commitment 55/2008 (unprocessed, 280.00) has 300.00 in the journal; commitment
// 56/2008 (processed, 40.00) has nothing there.
void naoProcessados(Municipio& m, int ano) {
    // The journal side of check 2: a credit balance of 300 on a 6311 account. No 6321 account gets
    // a balance, so check 1 has nothing to report and the text starts with the unprocessed restos.
    m.conta({"631100001", "RP NAO PROCESSADOS A LIQUIDAR", "C"});
    m.conta({"821110100", "DISPONIBILIDADE POR DESTINACAO", "D"});
    m.saldo({0, 1, "631100001", "0", "0", "300"});
    m.saldo({0, 1, "821110100", "0", "300", "0"});
    m.exec("INSERT INTO DESDIS (ID, EMPRESA, FICHA, BALCO, RPROC) VALUES (1, 1, 9, '321100000', 'N')");
    m.exec("INSERT INTO DESDIS (ID, EMPRESA, FICHA, BALCO, RPROC) VALUES (2, 1, 10, '321100000', 'S')");
    // Only ficha 9 has a total here. The 40 of commitment 56/2008 on ficha 10 exists solely in
    // DESPES, so it does not affect the totals and becomes visible only in the listings.
    m.exec("INSERT INTO CALCULA_APAGAR_SALDO (DATA, FICHA, APAGAR) VALUES (?, 9, 280)", {QDate(ano, 1, 1)});
    m.exec("INSERT INTO DESPES (PKEMP, NEMPG, ANO_RESTO, FICHA, VADEM, DATAE) VALUES (20, '55', 2008, 9, 280, ?)",
           {QDate(ano - 1, 3, 1)});
    m.exec("INSERT INTO DESPES (PKEMP, NEMPG, ANO_RESTO, FICHA, VADEM, DATAE) VALUES (21, '56', 2008, 10, 40, ?)",
           {QDate(ano - 1, 3, 1)});
    // Matches 55/2008 by number and year but with 300.00 instead of 280.00, while 56/2008 has no
    // journal entry and therefore compares 0.00 with 40.00.
    m.lancamento({{"UG", 1},
                  {"DATAE", QDate(ano, 1, 1)},
                  {"BALCO", "631100001"},
                  {"IE", 1},
                  {"DEBIT", Decimal(0, 2)},
                  {"CREDI", Decimal(30000, 2)},
                  {"NDOC", "55"},
                  {"ANO_DOC", "2008"}});
}

}  // namespace

// A difference in the unprocessed total, 300.00 - 280.00 = 20.00, also starts the listing of
// processed restos, which is how 56/2008 appears although check 1 found nothing.
TEST(RestosPagar, ListingsOfUnprocessedRestos) {
    Municipio m("SP", 2015);
    naoProcessados(m, 2015);
    EXPECT_TRUE(m.roda(0).encontrou);
    const QString e67 = estrelas(67), e94 = estrelas(94);
    // Headings and rulers differ between listings: the one by unprocessed commitment uses 94
    // characters, the others 67 stars and 74 dashes, and the account lists in the titles are not
    // the same either.
    EXPECT_EQ(
        m.texto(),
        linhas({"************* RESTOS A PAGAR NÃO PROCESSADOS -> ERRO NO SALDO FINAL ******************",
                "-> O SALDO FINAL DOS RESTOS A PAGAR NÃO PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS AO SALDO DOS "
                "RESTOS A PAGAR NÃO PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS",
                "-> SALDO FINAL  NO MÊS 00 DE RP NÃO PROCESSADO DIÁRIO => 300.00",
                "-> SALDO FINAL EM 01.01.2015 DE RP NÃO PROCESSADO CONTAS => 280.00", "-> DIFERENÇA = 20.00",
                "OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não processado em 01.01.2015 "
                "no módulo contas e confronte com o saldo final da conta 631100000/63120000 /63130000 /63170000 "
                "do balancete do 00",
                " ",
                // Processed restos by commitment: the commitment without journal entries
                "", "", e67, "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO EM 01.01.2015",
                "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63210000!*", e67,
                "->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:56/2008",
                "  SALDO A PAGAR PROCESSADO NO \"DIARIO\": 0.00  NO \"CONTAS\"-> PROC: 40.00 ", tracos(74),
                // Unprocessed restos by commitment (6311 to 6317 accounts)
                "", "", e94, "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR NÃO PROCESSADO EM 01.01.2015",
                "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63110000/63120000/63130000/63170000!*", e94,
                "->CONTA \"63130000/63110000/63170000\"-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:55/2008",
                "  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": 300.00  NO \"CONTAS\"-> NÃO PROC: 280.00 ", tracos(94),
                // Unprocessed restos by journal document
                "", "", e67, "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR NÃO PROCESSADO EM 01.01.2015",
                "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63110000/63120000/63130000!*", e67,
                "->CONTA \"631100000/63130000\"/63170000\"-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:55/2008",
                "  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": 300.00  NO \"CONTAS\"-> PROC: 280.00 ", tracos(74),
                // Total restos by commitment number: both commitments, nothing on the 53xx accounts
                "", "", e67, "*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR TOTAL EM 01.01.2015",
                "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*", e67, "->RESTOS A PAGAR EMPENHO:55/2008",
                "  SALDO A PAGAR NO \"DIARIO\": 0.00  NO \"CONTAS\"-> : 280.00 ", tracos(74),
                "->RESTOS A PAGAR EMPENHO:56/2008", "  SALDO A PAGAR NO \"DIARIO\": 0.00  NO \"CONTAS\"-> : 40.00 ",
                tracos(74)}));
}

// Same data dated for 2009. The account list in the hint loses 63120000, the unprocessed listing
// also takes the processed commitment 56/2008, and the listing by journal document is absent.
TEST(RestosPagar, ListingsOf2009TakeEveryCommitmentAndNoJournalDocument) {
    Municipio m("SP", 2009);
    naoProcessados(m, 2009);
    EXPECT_TRUE(m.roda(0).encontrou);
    EXPECT_TRUE(
        m.memo.contains("OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não processado em "
                        "01.01.2009 no módulo contas e confronte com o saldo final da conta "
                        "631100000/63130000 /63170000 do balancete do 00"))
        << m.texto();
    // Keeps only the listing titles and the commitment lines, so the comparison covers which
    // listings ran, in what order and with which commitments, but not their amounts.
    QStringList alertas;
    for (const QString& l : m.memo)
        if (l.startsWith("DIFERENTE ENTRE O MÓDULO CONTAS") || l.startsWith("->CONTA \"") || l.startsWith("->RESTOS"))
            alertas << l;
    // The title ending in 63110000/63120000/63130000!* belongs to the listing by journal document.
    // Its absence from this exact list is what proves that the listing did not run.
    EXPECT_EQ(
        linhas(alertas),
        linhas({"DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63210000!*",
                "->CONTA \"63210000\"-RESTOS A PAGAR PROCESSADO\" EMPENHO:56/2008",
                "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63110000/63120000/63130000/63170000!*",
                "->CONTA \"63130000/63110000/63170000\"-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:55/2008",
                "->CONTA \"63130000/63110000/63170000\"-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:56/2008",
                "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*", "->RESTOS A PAGAR EMPENHO:55/2008",
                "->RESTOS A PAGAR EMPENHO:56/2008"}));
}
