// The data view: rows of Qrb built from real files, the report chosen for each layout, and the
// printed PDF read back with pdftotext.
#include "core/xmledit/VisaoXml.h"
#include "platform/messages/MessageSink.h"

#include <libxml/tree.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::xmledit;

namespace {

// The fixtures macro must expand to a string literal, because the path is joined to it at compile
// time.
const QString kBalancete = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit/ZOVRAN_CONTASCONTABEIS_2015_A_01.xml");

// Creates the one QGuiApplication the process may have, on the first call; later calls find the
// static already set and do nothing. Qt keeps references to argc and argv for as long as the
// application lives, so they are static too. The tests that go through to a finished report call
// this first.
void app() {
    static int argc = 1;
    static char arg0[] = "unit_xmledit";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    Q_UNUSED(a);
}

// Writes the bytes unchanged and returns the path. The QFile is closed when the function returns,
// so the content is flushed before the caller opens it. A second call with the same name
// overwrites the first file. The check is an EXPECT because ASSERT cannot be used in a function
// that returns a value.
QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray wrap(const QByteArray& root, const QByteArray& location, const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<" + root +
           " xmlns=\"urn:t\" xmlns:gen=\"urn:g\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"urn:t " +
           location + "\">\r\n" + body + "</" + root + ">\r\n";
}

// A final-closing contas-correntes file: list and records carry "_14".
const QByteArray kCorrentes14 =
    wrap("DetalheMovimentoMensal_14", "../dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2015_A.XSD",
         "<Descritor><gen:AnoExercicio>2015</gen:AnoExercicio></Descritor>\r\n"
         "<ContasCorrentes_14>\r\n"
         "<EmissaoEmpenho_14><ContaContabil>522920101</ContaContabil><EntidadeCtb>7</EntidadeCtb>"
         "<NumeroEmpenho>12</NumeroEmpenho><SaldoInicial>10.00</SaldoInicial><NatInicial>C</NatInicial>"
         "<MovimentoCredito>5.50</MovimentoCredito><MovimentoDebito>1.25</MovimentoDebito>"
         "<SaldoFinal>14.25</SaldoFinal><NatFinal>C</NatFinal></EmissaoEmpenho_14>\r\n"
         "</ContasCorrentes_14>\r\n");

}  // namespace

// Each account line of the file gives two rows, first its code and then its movement, so the
// movements are the odd rows: row 1 belongs to the first line and row 3 to the second.
TEST(Visao, TrialBalanceRowsCarryTheAccountOfTheirLine) {
    xmlsafe::ValidationResult r;
    xmlsafe::Document doc = xmlsafe::parseFileSafe(kBalancete, &r);
    ASSERT_TRUE(doc) << r.firstMessage().toStdString();
    const QString location = schemaReference(doc);
    EXPECT_EQ(location, "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD");
    const report::Table t = montaTabelaVisao(kBalancete, location);
    ASSERT_EQ(t.rowCount(), 6);  // CodigoContabil and MovimentoContabil of three lines
    EXPECT_EQ(t.text(0, "TAG"), "CodigoContabil");
    // The code record has no balance of its own, so its amount is absent, which is not the same as
    // zero.
    EXPECT_FALSE(t.amount(0, "SALDOATUAL"));
    EXPECT_EQ(t.text(1, "TAG"), "MovimentoContabil");
    EXPECT_EQ(t.text(1, "CONTA"), "111110100");
    EXPECT_EQ(t.text(1, "ENTIDADE"), "12345");
    // Decimal takes the unscaled number and the count of decimals: 110050 with 2 is 1100.50.
    EXPECT_EQ(t.amount(1, "SALDOATUAL"), Decimal(110050, 2));
    EXPECT_EQ(t.text(3, "CONTA"), "211110100");
    EXPECT_EQ(t.amount(3, "SALDOINICIAL"), Decimal(-50000, 2)) << "nature C negates";
    EXPECT_EQ(t.amount(3, "CREDI"), Decimal(12025, 2)) << "movements keep their sign";

    // Of the six rows, the three code rows have no final balance and one movement has a zero one,
    // which leaves 6 - 3 - 1 = 2.
    const report::Report rep = relatorioVisao(LayoutVisao::CONTA_CONTABIL, t, kBalancete, {"PREF", "CNPJ", "END"});
    EXPECT_EQ(rep.table.rowCount(), 2) << "zero and empty final balances are left out";
    EXPECT_FALSE(rep.landscape);
}

// Uses a single record, so row 0 shows all the columns that one record fills: its tag, account,
// entity, field names, values and amounts.
TEST(Visao, ContasCorrentesOfTheFinalClosing) {
    QTemporaryDir dir;
    const QString file = writeTemp(dir, "cc14.xml", kCorrentes14);
    xmlsafe::Document doc = xmlsafe::parseFileSafe(file);
    ASSERT_TRUE(doc);
    const report::Table t = montaTabelaVisao(file, schemaReference(doc));
    ASSERT_EQ(t.rowCount(), 1) << "the _14 list's records are recognised";
    EXPECT_EQ(t.text(0, "TAG"), "EmissaoEmpenho_14");
    EXPECT_EQ(t.text(0, "CONTA"), "522920101");
    // EntidadeCtb fills its own column and still appears in CAMPOS and CORRENTE, while
    // ContaContabil goes to CONTA and is not listed among the fields.
    EXPECT_EQ(t.text(0, "ENTIDADE"), "7");
    // the record and each text element add a blank to CAMPOS; CORRENTE gets value and attribute blanks
    EXPECT_EQ(t.text(0, "CAMPOS"), "  EntidadeCtb NumeroEmpenho");
    // Two blanks of the record, one of ContaContabil and one of EntidadeCtb come before the 7.
    // After the 12 come its own closing blank and one for each of the six balance, movement and
    // nature elements, seven in all.
    EXPECT_EQ(t.text(0, "CORRENTE"), "    7  12       ") << "every element, special or not, adds its attribute blank";
    // Both balances have nature C, so 10.00 and 14.25 are stored as -10.00 and -14.25.
    EXPECT_EQ(t.amount(0, "SALDOINICIAL"), Decimal(-1000, 2));
    EXPECT_EQ(t.amount(0, "SALDOATUAL"), Decimal(-1425, 2));
}

// Runs the whole view for one file of each kind and checks which report comes back, or that none
// does, and what the user was told.
TEST(Visao, ReportChosenByTheSchemaLocation) {
    app();
    QTemporaryDir dir;
    const QByteArray cadastros = wrap("CadastrosContabeis", "../cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD",
                                      "<ListaCadastros><InscricaoGenerica><Numero Tipo=\"05\">123</Numero>"
                                      "</InscricaoGenerica></ListaCadastros>\r\n");
    const QByteArray planejamento =
        wrap("PPAInicial", "ZOVRAN_PPA_INICIAL_2015_A.XSD", "<Programa><Codigo>1</Codigo></Programa>\r\n");
    // Well formed and with a schema location, yet there is no report for it: the refusal comes
    // from the layout, not from a reading error.
    const QByteArray fundos = wrap("FundosInvestimento", "ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.XSD", "<A><B>1</B></A>");
    // The grouping is the answer given by the callback below: 0 groups by account, 1 by kind of
    // record and 2 stands for a cancelled choice. The rows with -1 are layouts other than contas
    // correntes.
    const struct {
        const char* name;
        QByteArray bytes;
        int grouping;
        const char* report;  // empty: no report
        const char* message;
        const char* corrente;
    } cases[] = {
        {"cadastros", cadastros, -1, "CADASTROS", "", "[Tipo = \"05\"]"},
        {"contas correntes by account", kCorrentes14, 0, "RELATORIO_CONTA", "", ""},
        {"contas correntes by kind", kCorrentes14, 1, "RELATORIO_TAG", "", ""},
        {"contas correntes cancelled", kCorrentes14, 2, "", "", ""},
        {"planning", planejamento, -1, "PLANEJAMENTO", "", ""},
        {"fund movements", fundos, -1, "", "não é do tipo esperado!", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is written under the same file name, so a difference in the report can come
        // only from the content. The name matters for the planning case, where it matches more
        // than one title and the aside must be LOA ATUAL.
        const QString file = writeTemp(dir, "PPA_INICIAL_LOA_MES.xml", c.bytes);
        // The sink is new for each case, so its texts belong to that case alone. The guard is
        // declared after it and therefore destroyed first, while the sink still exists.
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        VisaoPedido p;
        p.arquivo = file;
        p.agrupamento = [&c] { return c.grouping; };
        const auto r = visualizaDados(p);
        // An empty report name in the table means that no report is expected. Both the cancelled
        // choice and the unexpected layout end so; the message checked below tells them apart,
        // since cancelling is silent.
        EXPECT_EQ(r.has_value(), *c.report != 0);
        if (r) {
            EXPECT_EQ(r->name, c.report);
            if (*c.corrente)
                EXPECT_TRUE(r->table.text(0, "CORRENTE").contains(c.corrente))
                    << r->table.text(0, "CORRENTE").toStdString();
            if (r->name == "PLANEJAMENTO") EXPECT_EQ(r->titleAside, "LOA ATUAL") << "the last matching name check wins";
        }
        // The table's message serves only as a flag here. The expected text holds the path of the
        // temporary file, known only at run time, so it is put together in the comparison.
        if (*c.message) {
            ASSERT_EQ(sink.texts().size(), 1);
            EXPECT_EQ(sink.texts().first(), "O arquivo " + file + " não é do tipo esperado!");
        } else {
            EXPECT_TRUE(sink.texts().isEmpty());
        }
    }
}

// Neither the grouping nor the waiting callback is set, so this also shows that a trial balance
// can be viewed without them.
TEST(Visao, TrialBalancePdfHoldsTitleAndTotals) {
    app();
    QTemporaryDir dir;
    VisaoPedido p;
    p.arquivo = kBalancete;
    p.cliente = {"PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "RUA A, 1"};
    const auto r = visualizaDados(p);
    ASSERT_TRUE(r);
    const QString pdf = dir.filePath("v.pdf");
    ASSERT_TRUE(report::writePdf(*r, pdf));
    QProcess pt;
    // The -layout option keeps the printed columns side by side, and the final dash sends the text
    // to standard output. If pdftotext is not installed the wait returns false and the test fails;
    // it is not skipped.
    pt.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pt.waitForFinished(30000));
    const QString text = QString::fromUtf8(pt.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("CONTAS CONTÁBEIS"))) << text.toStdString();
    EXPECT_TRUE(text.contains("PREFEITURA MUNICIPAL DE TESTE"));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1")));
    // The stored 1100.50 is printed with a comma for the thousands and a point for the decimals.
    EXPECT_TRUE(text.contains("1,100.50"));
    EXPECT_TRUE(text.contains("(600.00)"));
    EXPECT_FALSE(text.contains("311110100")) << "the line with a zero final balance is left out";
}

// The court's widest amount in every balance and movement of a trial-balance and a contas-correntes
// file: the reports print every amount and every group sum whole, none cut with a mark.
TEST(Visao, TheWidestAmountsPrintWhole) {
    app();
    QTemporaryDir dir;
    QFile balancete(kBalancete);
    ASSERT_TRUE(balancete.open(QIODevice::ReadOnly));
    // The group keeps the opening tag's name and the last character matched is the "<" of the
    // closing tag, which the replacement puts back. So "<SaldoFinal>14.25</SaldoFinal>" becomes
    // "<SaldoFinal>999999999999.99</SaldoFinal>". Empty amounts match as well and are filled; a
    // tag with attributes would not match.
    const QRegularExpression valor("<(SaldoInicial|SaldoFinal|MovimentoDebito|MovimentoCredito)>[^<]*<");
    // Latin-1 maps each byte to one character and back, so everything outside the replaced amounts
    // keeps its exact bytes.
    auto largo = [&valor](QByteArray bytes) {
        return QString::fromLatin1(bytes).replace(valor, "<\\1>999999999999.99<").toLatin1();
    };
    // The same wide amounts go through three reports with different columns and groups: the trial
    // balance, and contas correntes by account and by kind. The name is also the file's name, so
    // each case keeps its own XML and PDF in the folder.
    const struct {
        const char* name;
        QByteArray bytes;
        int grouping;
    } cases[] = {
        {"cc.xml", largo(balancete.readAll()), -1},
        {"correntes_conta.xml", largo(kCorrentes14), 0},
        {"correntes_tag.xml", largo(kCorrentes14), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisaoPedido p;
        p.arquivo = writeTemp(dir, c.name, c.bytes);
        p.agrupamento = [&c] { return c.grouping; };
        const auto r = visualizaDados(p);
        ASSERT_TRUE(r);
        const QString pdf = dir.filePath(QString(c.name) + ".pdf");
        ASSERT_TRUE(report::writePdf(*r, pdf));
        QProcess pt;
        pt.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(pt.waitForFinished(30000));
        const QString text = QString::fromUtf8(pt.readAllStandardOutput());
        // The parentheses mark a negative amount, here a balance of nature C. They make it two
        // characters wider than the positive one, so this is the hardest form to fit.
        EXPECT_TRUE(text.contains("(999,999,999,999.99)")) << text.toStdString();
        // The ellipsis is the mark a cut text would carry; one anywhere on the page fails the
        // case.
        EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
    }
}

// An amount with a decimal comma is an error for the caller, not a blank or a zero in the report:
// the exception must leave visualizaDados.
TEST(Visao, BadAmountStopsTheView) {
    QTemporaryDir dir;
    QByteArray bad = kCorrentes14;
    // If the sample above changed and this text were no longer found, the replacement would do
    // nothing and the missing exception would show it.
    bad.replace("<SaldoFinal>14.25</SaldoFinal>", "<SaldoFinal>14,25</SaldoFinal>");
    VisaoPedido p;
    p.arquivo = writeTemp(dir, "bad.xml", bad);
    p.agrupamento = [] { return 0; };
    QStringList waits;
    // Collects each text sent to the wait window. An empty text closes it, and it must be the last
    // one sent even though the view ends by an exception; otherwise the window would stay open.
    p.aguarde = [&waits](const QString& s) { waits << s; };
    EXPECT_THROW(visualizaDados(p), DecimalError);
    ASSERT_FALSE(waits.isEmpty());
    EXPECT_TRUE(waits.last().isEmpty()) << "the wait window is closed";
}

// Records inside records: each record's row comes in document order and takes the values of its
// whole subtree (the records inside it included); the inner record has its own values only.
TEST(Visao, NestedRecordsTakeTheirSubtree) {
    QTemporaryDir dir;
    const QByteArray nested =
        wrap("CadastrosContabeis", "ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD",
             "<ListaCadastros><Externo Tipo=\"1\"><Codigo>10</Codigo><ListaCadastros><Interno><Nome>n</Nome>"
             "<SaldoFinal>5.00</SaldoFinal></Interno></ListaCadastros><Fim>f</Fim></Externo>"
             "<Vazio/><Texto>t</Texto></ListaCadastros>\r\n");
    const QString file = writeTemp(dir, "n.xml", nested);
    const report::Table t = montaTabelaVisao(file, "ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD");
    ASSERT_EQ(t.rowCount(), 2) << "an element without element children is no record";
    EXPECT_EQ(t.text(0, "TAG"), "Externo");
    // The inner list and Interno add a blank each, and so does Nome itself, hence three blanks
    // before Nome. SaldoFinal goes to its amount column and adds nothing here.
    EXPECT_EQ(t.text(0, "CAMPOS"), "  Codigo   Nome Fim");
    // An attribute is written before the values that follow it. The balance appears only as the
    // blank between n and f, because its value goes to SALDOATUAL.
    EXPECT_EQ(t.text(0, "CORRENTE"), "   [Tipo = \"1\"] 10      n   f ");
    EXPECT_EQ(t.amount(0, "SALDOATUAL"), Decimal(500, 2)) << "set inside its subtree";
    EXPECT_EQ(t.text(1, "TAG"), "Interno");
    EXPECT_EQ(t.text(1, "CAMPOS"), "  Nome");
    EXPECT_EQ(t.amount(1, "SALDOATUAL"), Decimal(500, 2));
}

// Deeply nested records cost each element once: the fields stop growing at their size. A
// hundred and twenty records nested in one another stay within the fields.
TEST(Visao, NestingIsBoundedByTheFieldSizes) {
    QTemporaryDir dir;
    QByteArray body;
    // Each record takes two levels, its list and itself: 240 for 120 records, and 242 with the
    // root and the innermost Campo, which stays under the limit.
    const int depth = 120;  // the parser refuses more than 256 levels
    for (int i = 0; i < depth; ++i) body += "<ListaCadastros><R><Campo>valor longo de um campo qualquer</Campo>";
    for (int i = 0; i < depth; ++i) body += "</R></ListaCadastros>";
    const QString file = writeTemp(dir, "deep.xml", wrap("CadastrosContabeis", "CADASTROSCONTABEIS.XSD", body));
    const report::Table t = montaTabelaVisao(file, "CADASTROSCONTABEIS.XSD");
    ASSERT_EQ(t.rowCount(), depth);
    // The outermost record could collect 120 values of 32 characters, 3840 without the blanks, and
    // is held at 200. Its field names, 5 characters and a blank each, would pass 200 too.
    EXPECT_EQ(t.text(0, "CORRENTE").size(), 200);
    EXPECT_EQ(t.text(0, "CAMPOS").size(), 200);
    // Rows come in document order, so the last is the innermost record, whose one field name is
    // far from the limit.
    EXPECT_EQ(t.text(depth - 1, "CAMPOS"), "  Campo");
}

// A file the view cannot read is refused naming where it breaks; a DOCTYPE is refused unread.
TEST(Visao, RefusalNamesLineAndColumn) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* words;
    } cases[] = {
        {"mismatched tag", wrap("CadastrosContabeis", "CADASTROSCONTABEIS.XSD", "<ListaCadastros>\r\n<A><B>1</C></A>"),
         "(linha 4, coluna "},
        {"broken before the root", "<?xml version=\"1.0\"?>\r\n\r\n<a b=>", "(linha 3, coluna "},
        {"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]>\n<a>&e;</a>",
         "DOCTYPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisaoPedido p;
        p.arquivo = writeTemp(dir, "broken.xml", c.bytes);
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        // Only ErroLeituraXml counts as the refusal. Any other exception passes this handler and
        // fails the test, and so does a normal return.
        try {
            visualizaDados(p);
            ADD_FAILURE() << "no refusal";
        } catch (const ErroLeituraXml& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(c.words)) << e.what();
        }
    }
}

// A planning file: its blocks and repeated records (programs, goals, actions) are rows of their
// own values, under the names of their fields; the content element that holds them is no row, and
// a program's row holds none of its goals' and actions' values.
TEST(Visao, PlanningRecordsAreRowsOfTheirOwnValues) {
    const QString file = QStringLiteral(ZOVRAN_FIXTURES_DIR "/visualiza/LOA_INICIAL.XML");
    xmlsafe::Document doc = xmlsafe::parseFileSafe(file);
    ASSERT_TRUE(doc);
    const QString location = schemaReference(doc);
    ASSERT_EQ(tipoVisao(location), TipoVisao::Planejamento);
    const report::Table t = montaTabelaVisao(file, location);
    QStringList tags;
    for (int r = 0; r < t.rowCount(); ++r) tags << t.text(r, "TAG");
    // Rows follow the document, so a program comes before its indicators and actions. The two
    // AcaoDoProgramaLOA show that repeated records are not merged.
    EXPECT_EQ(tags, QStringList({"Descritor", "Legislacao", "SumarioLOA", "ProgramaContinuadoAnual", "IndicadorAnual",
                                 "AcaoDoProgramaLOA", "AcaoDoProgramaLOA", "ProgramaNaoContinuado",
                                 "ProgramaContinuadoAnual", "IndicadorAnual"}))
        << tags.join(",").toStdString();
    // Names keep the prefix they have in the file, such as gen: or aux:. The indicator of row 4
    // lists three names but two values: an element without text still gives its name, and
    // simplified() removes the blank left in place of its value.
    const struct {
        int row;
        const char* campos;
        const char* corrente;  // simplified: the values separated by single blanks
    } cases[] = {
        {1, "aux:Numero", "[Tipo = \"03\"] 1200/2014"},
        {2, "QuantidadeProgramas DespesaTotalProgramas DespesaTotalAcoes", "3 1234567.50 -12.00"},
        {3, "CodigoPrograma gen:Orgao gen:UO gen:UE CustoAnualPrograma", "1 1 2 3 1000.00"},
        {4, "CodigoIndicador IndiceRecente IndiceFuturo", "0 12.5"},
        {5,
         "gen:Orgao gen:UO gen:UE FuncaoGoverno SubfuncaoGoverno CodigoAcao QuantidadeMetaFisica ValorCustoFinanceiro",
         "1 2 3 04 122 2001 20 600.00"},
        {8, "CodigoPrograma gen:Orgao gen:UO gen:UE CustoAnualPrograma", "12 0 0 0 234567.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(t.text(c.row, "CAMPOS").simplified(), c.campos);
        EXPECT_EQ(t.text(c.row, "CORRENTE").simplified(), c.corrente);
    }

    // The report: one group per record kind headed by its field names, a row per record.
    const report::Report r = relatorioVisao(LayoutVisao::PLANEJAMENTO, t, file, {}, "LOA INICIAL");
    // All ten rows are kept, although they have no final balance; the rule that drops such rows
    // from the trial balance does not apply to planning.
    EXPECT_EQ(r.table.rowCount(), 10);
    ASSERT_FALSE(r.groups.isEmpty());
    // The report has its own row order: the first group is AcaoDoProgramaLOA, whereas row 0 of the
    // table above is Descritor.
    EXPECT_EQ(r.groups[0].header(r.table, 0).simplified(),
              "AcaoDoProgramaLOA gen:Orgao gen:UO gen:UE FuncaoGoverno "
              "SubfuncaoGoverno CodigoAcao QuantidadeMetaFisica "
              "ValorCustoFinanceiro");
}
