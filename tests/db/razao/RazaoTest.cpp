// The ledger on a fresh embedded database: the two lists of conditions (balance before the period
// and movement) for the normal mode and the closing tags, the scope, vínculo and bank account, the
// running balance across entities and the footer's net movement; the entry-type items.
#include "Razao.h"

#include "core/reports/Razao.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "support/PdfWords.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// Prepares the ledger and flattens it to text. A CONTA line opens an account with title, opening
// balance and letter; each ROW holds date, entity, debit, credit and running balance; RODAPE
// closes with total debits, total credits and their net. Nothing is caught here, so a conversion
// error raised while preparing reaches the EXPECT_THROW of the caller.
QStringList dump(db::Connection& cn, const SelecaoRazao& s, const QString& pasta) {
    OpcoesRazao o;
    o.pastaD = pasta + QStringLiteral("/");
    return dumpRazao(preparaRazao(cn, s, o));
}

// Builds a selection with the scope left at its default; tests that need an entity or a group set
// it afterwards. Empty tipos restricts nothing: cash opens March at 1,005.00 without types, but at
// 5.00 with types 4 and 32.
SelecaoRazao selecao(const QString& conta, const QString& de, const QString& ate, QList<int> tipos = {}, int tag = 0) {
    SelecaoRazao s;
    s.dbbalco = conta;
    s.de = de;
    s.ate = ate;
    s.tipos = std::move(tipos);
    s.Tag = tag;
    return s;
}

}  // namespace

// The list shows items as "number - name" and the selection needs the number back, so both
// directions are pinned here.
TEST(Razao, TheItemsOfTheEntryTypes) {
    EXPECT_EQ(itemTipoRazao(1), "1 - Saldos Iniciais");
    EXPECT_EQ(itemTipoRazao(33), "33 - Encerramento Parcial(13)");
    EXPECT_EQ(itemTipoRazao(7), "7 - Ajuste");
    const struct {
        const char* item;
        std::optional<int> tipo;
    } casos[] = {{"1 - Saldos Iniciais", 1}, {" 4 - Movimentação ", 4}, {"34 - Encerramento Final", 34},
                 {"123 - Ajuste", 123},      {"Ajuste", std::nullopt},  {"", std::nullopt}};
    // The number comes back with blanks around the item tolerated. An item without a number gives
    // nullopt instead of zero, so it cannot be taken for a type.
    for (const auto& c : casos) EXPECT_EQ(tipoDoItem(c.item), c.tipo) << c.item;
}

TEST(Razao, ListsAAndBForEachMode) {
    auto base = test::municipioRazao();
    auto& cn = base->cn();
    QTemporaryDir pasta;
    msg::RecordingSink sink({false});  // "Definir Assinaturas?": No, print as the file holds
    msg::ScopedSink guarda(sink);
    // Worked example, account 111110102 in the first case: 100.00 + 500.00 = 600.00, minus
    // 1,200.25 is -600.25, printed as 600.25|C, plus the chamber's 10.00 is -590.25, printed as
    // 590.25|C. The footer nets the movement alone: 510.00 - 1,200.25 = -690.25, so 690.25|C. The
    // chamber's row of 05/03 follows the city hall's of 20/03 because entity sorts before date.
    const struct {
        const char* caso;
        // The closing tags choose the opening by type, not by a date before the start. Tag 13
        // opens at 1,000.00 + 5.00 + 300.00 = 1,305.00, then 50.00 of credit and 20.00 of debit
        // bring it to 1,275.00. Tag 14 opens at that 1,275.00, although the entry of type 33 is
        // dated inside the period, and 975.00 of credit leaves 300.00.
        SelecaoRazao s;
        // The whole dump is compared, so order counts as much as amounts. A running balance of
        // zero still takes the letter D, while a footer whose net is zero leaves both amount and
        // letter blank.
        QStringList esperado;
    } casos[] = {
        {"prefix 1 in March: one account after the other, the chamber's row after the city hall's, a balance "
         "below zero unsigned with C",
         selecao("1", "01/03/2015", "31/03/2015"),
         {"CONTA 111110101|CAIXA|1,005.00|D", "ROW 15/03/2015|2|300.00|0.00|1,305.00|D", "RODAPE 300.00|0.00|300.00|D",
          "CONTA 111110102|BANCOS|100.00|D", "ROW 10/03/2015|1|500.00|0.00|600.00|D",
          "ROW 20/03/2015|1|0.00|1,200.25|600.25|C", "ROW 05/03/2015|2|10.00||590.25|C",
          "RODAPE 510.00|1,200.25|690.25|C"}},
        {"empty credits before the period count as zero",
         selecao("331", "01/03/2015", "31/03/2015"),
         {"CONTA 331110101|REMUNERACAO|40.00|D", "ROW 20/03/2015|1|200.25|0.00|240.25|D",
          "RODAPE 200.25|0.00|200.25|D"}},
        {"no start date: only undated entries open the account",
         selecao("111110101", "", "31/01/2015"),
         {"CONTA 111110101|CAIXA|0.00|D", "ROW 01/01/2015|1|1,000.00|0.00|1,000.00|D",
          "RODAPE 1,000.00|0.00|1,000.00|D"}},
        {"the empty mask is no date",
         selecao("111110101", "  /  /    ", "31/01/2015"),
         {"CONTA 111110101|CAIXA|0.00|D", "ROW 01/01/2015|1|1,000.00|0.00|1,000.00|D",
          "RODAPE 1,000.00|0.00|1,000.00|D"}},
        {"ticked types restrict the opening balance too; the rows by entity before date",
         selecao("111110101", "01/03/2015", "31/12/2015", {4, 32}),
         {"CONTA 111110101|CAIXA|5.00|D", "ROW 30/12/2015|1|0.00|50.00|45.00|C",
          "ROW 15/03/2015|2|300.00|0.00|255.00|D", "RODAPE 300.00|50.00|250.00|D"}},
        {"tag 13: the opening of types below 32 up to the end date, the rows of 32 and 33 only",
         selecao("111110101", "01/12/2015", "31/12/2015", {32, 33}, 13),
         {"CONTA 111110101|CAIXA|1,305.00|D", "ROW 30/12/2015|1|0.00|50.00|1,255.00|D",
          "ROW 31/12/2015|1|20.00|0.00|1,275.00|D", "RODAPE 20.00|50.00|30.00|C"}},
        {"tag 14: the opening of types up to 33, the rows of 34 only",
         selecao("111110101", "01/12/2015", "31/12/2015", {34}, 14),
         {"CONTA 111110101|CAIXA|1,275.00|D", "ROW 31/12/2015|1|0.00|975.00|300.00|D", "RODAPE 0.00|975.00|975.00|C"}},
        {"debits equal to credits: no net amount and no marker",
         selecao("2", "01/01/2015", "31/03/2015"),
         {"CONTA 237110101|SUPERAVIT|0.00|D", "ROW 01/01/2015|1|0.00|1,000.00|1,000.00|C",
          "ROW 20/03/2015|1|1,000.00|0.00|0.00|D", "RODAPE 1,000.00|1,000.00||"}},
        {"an account code pasted as SQL finds nothing", selecao("1' OR '1'='1", "", ""), {}},
    };
    // All cases read the same database and only query it, so their order does not matter.
    for (const auto& c : casos) EXPECT_EQ(dump(cn, c.s, pasta.path()), c.esperado) << c.caso;
}

// An account is kept when it has a balance or entries in the period. Without entries its footer
// shows zero movement and a blank net; with neither balance nor entries it disappears, as 237 does
// in April after 1,000.00 of credit and 1,000.00 of debit cancel out.
TEST(Razao, AnAccountWithABalanceAndNoEntryInThePeriodPrintsItsBalance) {
    auto base = test::municipioRazao();
    auto& cn = base->cn();
    QTemporaryDir pasta;
    msg::RecordingSink sink;
    msg::ScopedSink guarda(sink);
    // Narrows a selection to entity 1. The chamber's 300.00 of 15/03 then drops out, which is what
    // leaves the cash account without an entry in March.
    const auto daEntidade = [](SelecaoRazao s) {
        s.REntidade = SelecaoRazao::Entidade;
        s.editempresa = QStringLiteral("1");
        return s;
    };
    // The April case carries March forward: cash opens at 1,005.00 + 300.00 = 1,305.00, and the
    // bank account at the 590.25|C where its March ended.
    const struct {
        const char* caso;
        SelecaoRazao s;
        QStringList esperado;
    } casos[] = {
        {"the city hall's cash in March: the balance before, no movement, the same balance",
         daEntidade(selecao("111110101", "01/03/2015", "31/03/2015")),
         {"CONTA 111110101|CAIXA|1,005.00|D", "RODAPE 0.00|0.00||"}},
        {"in its place among the accounts with entries",
         daEntidade(selecao("1", "01/03/2015", "31/03/2015")),
         {"CONTA 111110101|CAIXA|1,005.00|D", "RODAPE 0.00|0.00||", "CONTA 111110102|BANCOS|100.00|D",
          "ROW 10/03/2015|1|500.00|0.00|600.00|D", "ROW 20/03/2015|1|0.00|1,200.25|600.25|C",
          "RODAPE 500.00|1,200.25|700.25|C"}},
        {"a credit balance, consolidated, in April",
         selecao("11", "01/04/2015", "30/04/2015"),
         {"CONTA 111110101|CAIXA|1,305.00|D", "RODAPE 0.00|0.00||", "CONTA 111110102|BANCOS|590.25|C",
          "RODAPE 0.00|0.00||"}},
        {"a zero balance without entries prints nothing", daEntidade(selecao("237", "01/04/2015", "30/04/2015")), {}},
    };
    for (const auto& c : casos) {
        // The sink lives through the whole loop, so an answer is queued for each print rather than
        // once at the start.
        sink.queueAnswer(false);  // "Definir Assinaturas?"
        EXPECT_EQ(dump(cn, c.s, pasta.path()), c.esperado) << c.caso;
    }
    // The report: the account's page opens, its row prints no line, the footer closes it.
    OpcoesRazao o;
    o.pastaD = pasta.path() + QStringLiteral("/");
    sink.queueAnswer(false);
    // Takes the first case again, this time as the report that is laid out, because the dump does
    // not show which rows are hidden.
    const report::Report r = relatorioRazao(preparaRazao(cn, casos[0].s, o));
    // An account without entries still needs one row in the table: it carries the data from which
    // the group's header and footer are made.
    ASSERT_EQ(r.table.rowCount(), 1);
    ASSERT_TRUE(r.rowStyle);
    // That row must be hidden, or the page would show an empty entry line between header and
    // footer.
    EXPECT_TRUE(r.rowStyle(r.table, 0, 0).hidden);
    ASSERT_EQ(r.groups.size(), 1);
    EXPECT_EQ(r.groups[0].header(r.table, 0), QString("111110101  D  CAIXA"));
    // The footer is computed from the row indexes of the group, here the single hidden row. Its
    // first line is the movement and its second the balance at the end of the period.
    const auto rodape = r.groups[0].footerLines(r.table, {0});
    ASSERT_EQ(rodape.size(), 2);
    // With no movement the closing balance equals the opening one, 1,005.00 D.
    EXPECT_EQ(rodape[1].cells.value("SALDO"), QString("1,005.00"));
    EXPECT_EQ(rodape[1].cells.value("D_C"), QString("D"));
}

// Each filter has to reach both lists of conditions, the opening balance and the movement.
// Filtering the rows alone would start the running balance from other entities' or accounts'
// money.
TEST(Razao, ScopeVinculoAndBankAccountAreBound) {
    auto base = test::municipioRazao();
    auto& cn = base->cn();
    QTemporaryDir pasta;
    // One refusal of the signatures question for each of the six dumps below; another dump added
    // to this test needs its own answer.
    msg::RecordingSink sink({false, false, false, false, false, false});
    msg::ScopedSink guarda(sink);
    // The prefix covers both 111110101 and 111110102.
    SelecaoRazao s = selecao("11111010", "01/03/2015", "31/03/2015");
    s.REntidade = SelecaoRazao::Entidade;
    s.editempresa = "2";
    // Cash opens at 0.00 here, not at the 1,005.00 that belongs to entity 1, which shows the scope
    // applied to the opening too. The empty credit of the fee prints blank in its row and counts
    // as 0.00 in the footer.
    EXPECT_EQ(dump(cn, s, pasta.path()),
              (QStringList{"CONTA 111110101|CAIXA|0.00|D", "ROW 15/03/2015|2|300.00|0.00|300.00|D",
                           "RODAPE 300.00|0.00|300.00|D", "CONTA 111110102|BANCOS|0.00|D",
                           "ROW 05/03/2015|2|10.00||10.00|D", "RODAPE 10.00|0.00|10.00|D"}));

    // The group's entities; a group without entities warns once and covers every entity.
    s.REntidade = SelecaoRazao::Grupo;
    s.editempresa.clear();
    s.edgrupo = "7";
    // Only the entry lines are counted. March has four of them under this prefix, two for each
    // entity, so two means the group narrowed the scope and four, further down, means it did not.
    EXPECT_EQ(dump(cn, s, pasta.path()).filter("ROW").size(), 2);
    const QString aviso = "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !";
    EXPECT_FALSE(sink.texts().contains(aviso));
    s.edgrupo = "8";
    EXPECT_EQ(dump(cn, s, pasta.path()).filter("ROW").size(), 4);
    // The scope serves two lists, yet the warning must appear a single time per print.
    EXPECT_EQ(sink.texts().count(aviso), 1);

    // The vínculo as LIKE patterns, the bank account from CONTA_XML where CONTA is empty.
    s = selecao("1", "", "31/12/2015");
    // The wildcard in "0%" reaches the group '01' of the fee, while the code "100" has none and
    // must match whole.
    s.edVingrupo = "0%";
    s.edVinCodigo = "100";
    EXPECT_EQ(dump(cn, s, pasta.path()).filter("ROW"), QStringList{"ROW 05/03/2015|2|10.00||10.00|D"});
    // Starts from a new selection so that the vínculo filters do not stay in force.
    s = selecao("1", "", "31/12/2015");
    // Two entries carry 9999 in CONTA_XML, but the one of 10/02 also has CONTA 8888, and CONTA
    // wins. So 9999 lists the fee alone and 8888 lists the other.
    s.EDCONTA = "9999";
    EXPECT_EQ(dump(cn, s, pasta.path()).filter("ROW"), QStringList{"ROW 05/03/2015|2|10.00||10.00|D"});
    s.EDCONTA = "8888";
    EXPECT_EQ(dump(cn, s, pasta.path()).filter("ROW"), QStringList{"ROW 10/02/2015|1|5.00||5.00|D"});
}

// A field that cannot be converted must raise an error instead of being dropped, since a dropped
// condition would print a wider ledger than the one asked for.
TEST(Razao, ConversionErrorsStopThePrint) {
    auto base = test::municipioRazao();
    auto& cn = base->cn();
    QTemporaryDir pasta;
    msg::RecordingSink sink;
    msg::ScopedSink guarda(sink);
    // 31 February has the form of a date but is none.
    SelecaoRazao s = selecao("1", "31/02/2015", "");
    EXPECT_THROW(dump(cn, s, pasta.path()), db::ConvertError);
    s = selecao("1", "01/12/2015", "", {32}, 13);  // the closing tags always read the end date
    EXPECT_THROW(dump(cn, s, pasta.path()), db::ConvertError);
    // A new selection for each remaining field, so that only the value under test can raise the
    // error.
    s = selecao("1", "", "");
    s.REntidade = SelecaoRazao::Entidade;
    s.editempresa = "A";
    EXPECT_THROW(dump(cn, s, pasta.path()), db::ConvertError);
    s = selecao("1", "", "");
    s.EdPag = "x";
    EXPECT_THROW(dump(cn, s, pasta.path()), db::ConvertError);
}

TEST(Razao, TheEntryTypesOfTheJournal) {
    auto base = test::municipioRazao();
    QList<int> tipos = tiposRazao(base->cn());
    // Sorted here so that the test does not depend on the order returned. Type 4 occurs in several
    // entries and must come back once.
    std::sort(tipos.begin(), tipos.end());
    EXPECT_EQ(tipos, (QList<int>{1, 4, 32, 33, 34}));
}

// The signature record is written under a key taken from the list item and looked up by the entity
// typed in the selection. Both must keep all five digits, or the record of 10000 would not be
// found.
TEST(Razao, SignaturesOfAnEntityOfFiveDigitsByItsWholeCode) {
    auto db = test::municipioRazao(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (10000, 'CONSORCIO', '5', 303, "
        "'S');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (90, 90, 10000, "
        "'2015-03-02', '111110101', 4, 5, 0, 'CONSORCIO');");
    auto& cn = db->cn();
    QTemporaryDir dir;
    const QString pastaD = dir.path() + QStringLiteral("/");
    {
        // Declared before the register that works on it, so it is destroyed after it. The block
        // ends both before the ledger reads the folder.
        datapacket::Table cds;
        CadastroAssinaturas cadastro(cn, pastaD, cds);
        cadastro.carrega();
        BlocosAssinatura b;
        b[1] = {true, "PRESIDENTE DO CONSORCIO", "PRESIDENTE", "1", 0};
        // The key comes from the item's text, "10000 - CONSORCIO", as a list would give it, not
        // from the bare code.
        cadastro.grava(codigoItemEmpresa("10000 - CONSORCIO"), b);
    }
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    SelecaoRazao s = selecao("111110101", "01/03/2015", "31/03/2015");
    s.REntidade = SelecaoRazao::Entidade;
    OpcoesRazao o;
    o.pastaD = pastaD;
    QStringList dialogos;
    o.defineAssinatura = [&](const QString& e) { dialogos << e; };
    s.editempresa = "10000";
    const Razao r = preparaRazao(cn, s, o);
    // A record that is found settles the signatures without a question; any message here would
    // mean the lookup missed it.
    EXPECT_TRUE(sink.messages().empty()) << sink.texts().join("\n").toStdString();
    EXPECT_TRUE(r.regioes[1]);
    EXPECT_EQ(r.assinaturas[1].nome, QString("PRESIDENTE DO CONSORCIO"));
    // Entity 1 has no record: the question names it and the dialog opens on it.
    sink.queueAnswer(true);
    s.editempresa = "1";
    preparaRazao(cn, s, o);
    // The first print left no message, so the single one counted here belongs to entity 1.
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_TRUE(sink.messages().front().text.contains("\"1\""));
    EXPECT_EQ(dialogos, QStringList{"1"});
}

// The widest amounts of the ledger print whole on paper, in its lines and in its bold header and
// footer lines: no ellipsis, no two amounts touching, the D/C letter apart from its balance.
TEST(Razao, TheWidestAmountsPrintWholeAndApart) {
    // QGuiApplication keeps references to argc and argv for as long as it lives, hence the
    // statics. The application is not deleted, because Qt allows one per process and other tests
    // may find it through instance(). Laying out text for the PDF needs it.
    static int argc = 1;
    static char arg0[] = "db_razao";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    const QString x = QStringLiteral("999999999999.99");
    // The single arg() fills every %1 with the same amount. The entry of January makes the
    // opening; on 10/03 debit and credit cancel; on 20/03 a negative credit raises the balance to
    // twice the amount, 1,999,999,999,999.98, the widest to be printed.
    auto base = test::municipioRazao(
        QStringLiteral(
            "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1) VALUES ('111110199', 'APLICACOES', "
            "'A', 'D', 'F', '100000000');"
            "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (40, 40, "
            "1, '2015-01-02', '111110199', 4, %1, 0, 'APLICACAO');"
            "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (41, 41, "
            "1, '2015-03-10', '111110199', 4, %1, %1, 'APLICACAO E RESGATE');"
            "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (42, 42, "
            "1, '2015-03-20', '111110199', 4, 0, -%1, 'ESTORNO DE RESGATE');")
            .arg(x));
    auto& cn = base->cn();
    QTemporaryDir pasta;
    msg::RecordingSink sink;
    msg::ScopedSink guarda(sink);
    OpcoesRazao o;
    o.pastaD = pasta.path() + QStringLiteral("/");
    sink.queueAnswer(false);  // "Definir Assinaturas?"
    const report::Report r = relatorioRazao(preparaRazao(cn, selecao("111110199", "01/03/2015", "31/03/2015"), o));
    const QString pdf = pasta.filePath("razao.pdf");
    ASSERT_TRUE(report::writePdf(r, pdf));
    const QList<test::PdfWord> palavras = test::pdfWords(pdf, 1);
    // Anchored at both ends, so dates, account codes and D/C letters are skipped. Two amounts run
    // together do not match either, and would then be missing from the list compared below.
    const QRegularExpression valor(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
    QStringList valores;
    for (const test::PdfWord& w : palavras) {
        EXPECT_FALSE(w.text.contains(QStringLiteral("…"))) << w.text.toStdString();
        if (!valor.match(w.text).hasMatch()) continue;
        valores << w.text;
        const QList<test::PdfWord> linha = test::lineOf(palavras, w);
        // Finds the word within its own line by its left edge, to reach the neighbour on its
        // right. A word not found would give the size of the line, which the assertion stops
        // before it is used as an index.
        const int i = static_cast<int>(
            std::find_if(linha.cbegin(), linha.cend(), [&](const test::PdfWord& o) { return o.x0 == w.x0; }) -
            linha.cbegin());
        ASSERT_LT(i, linha.size());
        if (i + 1 < linha.size())
            EXPECT_GT(linha[i + 1].x0 - w.x1, 1.0)
                << w.text.toStdString() << " touches " << linha[i + 1].text.toStdString();
    }
    // Before the period, the two lines of March, the footer's movement and net, the balance at its end.
    const QString um = QStringLiteral("999,999,999,999.99"), dois = QStringLiteral("1,999,999,999,999.98"),
                  zero = QStringLiteral("0.00");
    // In reading order: the opening; debit, credit and balance of the 10th; the same of the 20th;
    // debits, credits and net of the footer; the closing balance. Eleven amounts in all.
    QStringList esperado{um, um, um, um, zero, QStringLiteral("-") + um, dois, um, zero, um, dois};
    // Both lists are sorted because the words of a PDF need not come in reading order. Repeated
    // amounts still count, so a lost one shows.
    esperado.sort();
    valores.sort();
    EXPECT_EQ(valores, esperado);

    // The spreadsheet holds the header's and the footer's amounts as numbers, as it does the lines'.
    const QString xlsx = pasta.filePath("razao.xlsx");
    ASSERT_TRUE(report::writeXlsx(r, xlsx));
    // An xlsx is a zip archive; unzip -p writes one member of it to standard output, so the test
    // needs that program on the path.
    const auto parte = [&](const char* nome) {
        QProcess z;
        z.start("unzip", {"-p", xlsx, QString::fromLatin1(nome)});
        z.waitForFinished(30000);
        return QString::fromUtf8(z.readAllStandardOutput());
    };
    const QString planilha = parte("xl/worksheets/sheet1.xml");
    EXPECT_EQ(planilha.count(QStringLiteral("<v>1999999999999.98</v>")), 2)
        << "the line of the 20th and the balance at the end";
    // The opening, the three amounts of the 10th, and the footer's debits and net. The negative
    // credit is not counted, as its sign stands between the tag and the digits.
    EXPECT_EQ(planilha.count(QStringLiteral("<v>999999999999.99</v>")), 6) << planilha.toStdString();
    // Cells of text keep their strings in this part, so a formatted amount found here would be one
    // that spreadsheet formulas cannot add.
    EXPECT_FALSE(parte("xl/sharedStrings.xml").contains(QStringLiteral("999,999"))) << "no amount as text";
}
