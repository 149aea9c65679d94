// The report layout manager against a fresh embedded database: which stored layouts are offered,
// in what order, which one is applied, what refuses a stored layout, and the footer stamp read back
// from a real PDF.
#include "core/reports/GerenciadorRelatorios.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are static
// here and the object is never deleted. A test that writes a PDF must call this before rendering,
// since Qt needs the application object for fonts.
void app() {
    static int argc = 1;
    static char arg0[] = "db_reports";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    Q_UNUSED(a);
}

const QString kForm = QStringLiteral("TFrmRazao");
const QString kReport = QStringLiteral("relatorio");

// The title is the marker by which the tests tell which stored layout was applied. It goes into
// the XML without escaping, so it must not hold quotes, ampersands or angle brackets.
QByteArray layoutComTitulo(const QString& titulo) {
    return QStringLiteral("<zovran-layout version=\"1\"><column field=\"DISCRI\" title=\"%1\"/></zovran-layout>")
        .arg(titulo)
        .toUtf8();
}

// An empty dataHoraRel is stored as SQL NULL, not as an empty string, so a test that passes ""
// exercises a client whose flag was never filled in. The script number 8600 is the one the footer
// test looks for in the printed stamp.
std::unique_ptr<test::TestDatabase> banco(const QString& dataHoraRel = {}) {
    auto db = test::TestDatabase::withSchema();
    db::exec(db->connection(), "INSERT INTO VERSAO (NROSCRIPT) VALUES (8600)");
    db::exec(db->connection(),
             "INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA, DATAHORAREL) VALUES (?, ?, ?, ?, ?, ?)",
             {"11.111.111/0001-11", 2015, "SP", "PREFEITURA MUNICIPAL DE TESTE", 1,
              dataHoraRel.isEmpty() ? db::Value() : db::Value(dataHoraRel)});
    return db;
}

// The defaults describe a row that is offered for kForm and kReport, so a test changes just the
// field whose effect it checks. The form and component names are stored in upper case, whatever
// case the caller uses. modificado is a day count with the time as its fraction: 42000.5 reads
// back as noon on 27/12/2014.
void guarda(db::Connection& cn, int codigo, const QString& nome, const QByteArray& layout, double modificado = 42000.5,
            const QString& form = kForm, const QString& componente = kReport, const QString& padrao = "S",
            int pasta = 0) {
    db::exec(
        cn,
        "INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {pasta, codigo, nome, 1, modificado, layout, form.toUpper(), padrao, componente.toUpper()});
}

// A small ledger-like report with the names the sample layout uses.
report::Report pequeno() {
    report::Report r;
    r.title = QStringLiteral("R A Z Ã O");
    r.printedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    r.table = report::Table({"DATAE", "DISCRI", "UG"});
    const int row = r.table.appendRow();
    r.table.setText(row, "DATAE", "02/03/2015");
    r.table.setText(row, "DISCRI", "PAGAMENTO DE TESTE");
    r.table.setText(row, "UG", "1");
    r.columns = {{"DATAE", "DATA", 1, report::Align::Left, false},
                 {"DISCRI", "HISTÓRICO", 4, report::Align::Left, false},
                 {"UG", "UG", 0.5, report::Align::Right, false}};
    // "titulo" is an element and "legenda" below is a region. The layouts address both through the
    // same tag, but a region does not take every attribute an element takes, and the refusal tests
    // depend on that difference.
    r.elements = {{"titulo", QStringLiteral("RAZÃO"), true, 0, true, report::Align::Center, report::Band::Title}};
    report::Region legenda;
    legenda.name = QStringLiteral("legenda");
    report::Line l;
    l.text = QStringLiteral("LISTA DE ENTIDADES");
    legenda.lines = {l};
    r.regions = {legenda};
    return r;
}

// A failed write returns its error in angle brackets, so the caller's text assertion shows the
// reason. The reading side needs the pdftotext program on the path; if it cannot start, the result
// is an empty string and not an error.
QString pdfText(const report::Report& r, const QString& path) {
    QString error;
    if (!report::writePdf(r, path, &error)) return "<" + error + ">";
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(GerenciadorRelatorios, OnlyOurDefaultsOfTheFormAreOfferedByName) {
    auto db = banco();
    db::Connection& cn = db->connection();
    guarda(cn, 1, "B", layoutComTitulo("B"), 42000.5);
    guarda(cn, 2, "A", layoutComTitulo("A"), 42001.25);
    guarda(cn, 3, "C", layoutComTitulo("C"), 42002.0);
    // The length is given because the data ends in a zero byte, which the constructor without a
    // length would take as the terminator and drop: 4 + 1 + 9 + 1 = 15 bytes.
    guarda(cn, 4, "ANTIGO", QByteArray("TPF0\x0bTppReport\x00", 15));     // another engine's template
    guarda(cn, 5, "SEM", {});                                             // no blob
    // In this row and the next ones the date 1 is only there to reach the later parameters. Each
    // row differs from an offered one in a single selection field, so a name that wrongly shows up
    // in vistos points to the condition that failed.
    guarda(cn, 6, "D", layoutComTitulo("D"), 1, kForm, kReport, "N");     // not a default
    guarda(cn, 7, "E", layoutComTitulo("E"), 1, "TFrmOutro");             // another form
    guarda(cn, 8, "F", layoutComTitulo("F"), 1, kForm, "pperros");        // another report
    guarda(cn, 9, "G", layoutComTitulo("G"), 1, kForm, kReport, "S", 1);  // another folder

    TdmRelatorios dm(cn);
    QStringList vistos, datas;
    // The chooser receives the offered layouts and answers with a zero-based index. This one also
    // records what it was shown; its answer 2 picks the third entry, "C".
    dm.escolhe = [&](const QList<LayoutGuardado>& ls) {
        for (const LayoutGuardado& l : ls) {
            vistos << l.nome;
            datas << l.modificado.toString("dd/MM/yyyy HH:mm");
        }
        return 2;
    };
    report::Report r = pequeno();
    dm.CARREGA_RELATORIO(r, "tfrmrazao", "RELATORIO");  // names compared in upper case
    EXPECT_EQ(vistos, QStringList({"A", "B", "C"}));
    // The dates follow the name order, not their own: A has 42001.25, a quarter of a day past
    // 28/12/2014, hence 06:00, and it comes before the older B.
    EXPECT_EQ(datas, QStringList({"28/12/2014 06:00", "27/12/2014 12:00", "29/12/2014 00:00"}));
    EXPECT_EQ(r.column("DISCRI")->title, "C") << "the third shown is applied";

    report::Report porNome = pequeno();
    dm.escolhe = escolhePorNome("A");
    dm.CARREGA_RELATORIO(porNome, kForm, kReport);
    EXPECT_EQ(porNome.column("DISCRI")->title, "A");
    // A name that is not among the offered layouts raises instead of falling back to the first
    // one, and the report keeps the titles it was built with.
    dm.escolhe = escolhePorNome("Z");
    report::Report semNome = pequeno();
    EXPECT_THROW(dm.CARREGA_RELATORIO(semNome, kForm, kReport), ErroLayout);
    EXPECT_EQ(semNome.column("DISCRI")->title, QStringLiteral("HISTÓRICO"));
    EXPECT_TRUE(semNome.footerStamps.isEmpty()) << "DATAHORAREL is not \"S\"";

    // Without a chooser of its own the manager asks the process-wide one, and without that takes
    // the first by name.
    TdmRelatorios semEscolha(cn);
    // escolhaPadrao is shared by the whole process, so it is set back to nullptr below. Left in
    // place, it would choose for each later manager that has no chooser of its own.
    escolhaPadrao = escolhePorNome("B");
    report::Report padrao = pequeno();
    semEscolha.CARREGA_RELATORIO(padrao, kForm, kReport);
    EXPECT_EQ(padrao.column("DISCRI")->title, "B");
    escolhaPadrao = nullptr;
    report::Report primeiro = pequeno();
    semEscolha.CARREGA_RELATORIO(primeiro, kForm, kReport);
    EXPECT_EQ(primeiro.column("DISCRI")->title, "A");
}

TEST(GerenciadorRelatorios, OneOrNoLayoutNeedsNoChoice) {
    auto db = banco();
    db::Connection& cn = db->connection();
    TdmRelatorios dm(cn);
    int chamadas = 0;
    // The counter is what matters: the comma expression counts the call and still returns the
    // valid index 0, so an unneeded question shows up as a wrong count and not as a crash.
    dm.escolhe = [&](const QList<LayoutGuardado>&) { return ++chamadas, 0; };

    report::Report r = pequeno();
    dm.CARREGA_RELATORIO(r, kForm, kReport);
    EXPECT_EQ(r.column("DISCRI")->title, QStringLiteral("HISTÓRICO")) << "no stored layout: the dialog's own";
    EXPECT_FALSE(r.landscape);

    guarda(cn, 1, "ANTIGO", QByteArray("<?xml version=\"1.0\"?><report-template/>"));
    guarda(cn, 2, "EXEMPLO", test::readTextFile(test::fixturePath("layouts/layout_exemplo.xml")).toUtf8());
    dm.CARREGA_RELATORIO(r, kForm, kReport);
    EXPECT_EQ(chamadas, 0) << "the foreign one is left out, so one remains";
    // These values come from the sample layout file, so a change to that file has to be matched
    // here. The same report went through the earlier call without a stored layout, which shows
    // that call left it ready for a later one.
    EXPECT_EQ(r.paper, report::PaperSize::Letter);
    EXPECT_TRUE(r.landscape);
    EXPECT_EQ(r.marginsMm, QMarginsF(8, 6.35, 8, 6.35));
    EXPECT_EQ(r.element("titulo")->text, QStringLiteral("R A Z Ã O   A N A L Í T I C O"));
    EXPECT_EQ(r.element("titulo")->fontSize, 14);
    EXPECT_TRUE(r.element("titulo")->visible);
    EXPECT_FALSE(r.region("legenda")->visible);
    EXPECT_EQ(r.column("DISCRI")->title, QStringLiteral("HISTÓRICO DO LANÇAMENTO"));
    EXPECT_EQ(r.column("DISCRI")->width, 6);
    EXPECT_FALSE(r.column("UG")->visible);
    EXPECT_TRUE(r.column("DATAE")->visible);
}

TEST(GerenciadorRelatorios, AStoredLayoutOfOursThatCannotBeReadRaises) {
    // The "S" turns the footer stamp on. Without it footerStamps would be empty in any case and
    // the last check would prove nothing about the order of steps.
    auto db = banco("S");
    db::Connection& cn = db->connection();
    guarda(cn, 1, "QUEBRADO", "<zovran-layout version=\"1\"><column field=\"DISCRI\"");
    TdmRelatorios dm(cn);
    dm.nomeUsuario = QStringLiteral("FULANO");
    report::Report r = pequeno();
    EXPECT_THROW(dm.CARREGA_RELATORIO(r, kForm, kReport), ErroLayout);
    EXPECT_TRUE(r.footerStamps.isEmpty()) << "the call stops before the stamp";
}

TEST(GerenciadorRelatorios, WhatRefusesAStoredLayout) {
    // Except for the last entry, which is cut short, these are well-formed XML, so it is the
    // layout's own rules that must refuse them: for example "sim" is no boolean, 900 is beyond the
    // font sizes allowed, and three margins are not enough.
    const char* recusados[] = {
        "<zovran-layout version=\"2\"/>",
        "<zovran-layout/>",
        "<zovran-layout version=\"1\" extra=\"x\"/>",
        "<zovran-layout version=\"1\"><script>alert(1)</script></zovran-layout>",
        "<zovran-layout version=\"1\"><element name=\"titulo\" expression=\"1+1\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><element name=\"titulo\" visible=\"sim\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><element name=\"titulo\" font-size=\"900\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><element text=\"sem nome\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><column field=\"UG\" width=\"-1\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><column field=\"UG\"><column field=\"DATAE\"/></column></zovran-layout>",
        "<zovran-layout version=\"1\">texto solto</zovran-layout>",
        "<zovran-layout version=\"1\"><page paper=\"A3\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><page margins=\"1 2 3\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><page/><page/></zovran-layout>",
        "<zovran-layout version=\"1\"><page href=\"http://tribunal.example/x\"/></zovran-layout>",
        "<zovran-layout version=\"1\" xmlns:x=\"urn:x\"><x:page/></zovran-layout>",
        "<zovran-layout version=\"1\"><?php echo 1 ?></zovran-layout>",
        "<!DOCTYPE zovran-layout [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><zovran-layout version=\"1\">"
        "<element name=\"titulo\" text=\"&e;\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><element name=\"titulo\" text=\"a\"",
    };
    for (const char* x : recusados) {
        SCOPED_TRACE(x);
        // Recognition comes before validation: a blob that opens with our root counts as ours even
        // if its content is bad, so leLayout raises and the user hears of it. The document type
        // entry is exempt because it does not start with the root.
        EXPECT_TRUE(ehLayoutZovran(x) || QByteArray(x).startsWith("<!DOCTYPE"));
        EXPECT_THROW(leLayout(x), ErroLayout);
    }
    // Names that the report does not have, or attributes that a region does not take: refused, and
    // the report left as it was.
    const char* naoServem[] = {
        "<zovran-layout version=\"1\"><column field=\"DISCRI\" title=\"X\"/><column "
        "field=\"NENHUMA\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><column field=\"DISCRI\" title=\"X\"/><element name=\"nenhum\"/></zovran-layout>",
        "<zovran-layout version=\"1\"><column field=\"DISCRI\" title=\"X\"/><element name=\"legenda\" text=\"t\"/>"
        "</zovran-layout>",
    };
    for (const char* x : naoServem) {
        SCOPED_TRACE(x);
        report::Report r = pequeno();
        // Reading succeeds here because leLayout knows nothing of the report; only aplicaLayout
        // can compare the names. The valid DISCRI change comes first in each layout on purpose: if
        // changes were kept as they were met, the title would already be "X" when the error is
        // raised.
        const LayoutZovran l = leLayout(x);
        EXPECT_THROW(aplicaLayout(l, r), ErroLayout);
        EXPECT_EQ(r.column("DISCRI")->title, QStringLiteral("HISTÓRICO"));
    }
    // Accepted: declaration, comments, blanks, the grand totals by their name.
    report::Report r = pequeno();
    r.summarySums = {"UG"};
    // The text starts with the three bytes of a UTF-8 byte order mark, which must be accepted
    // ahead of the XML declaration. pequeno() has no element called "totais"; the name acts on
    // summaryVisible instead.
    aplicaLayout(leLayout("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<zovran-layout version=\"1\"><!-- d -->\n"
                          "  <element name=\"totais\" visible=\"false\"/>\n</zovran-layout>"),
                 r);
    EXPECT_FALSE(r.summaryVisible);

    // Only the name of the root element decides. Unfinished markup and a missing version still
    // count as ours, a longer name such as zovran-layoutx does not, and a root name inside a
    // comment is ignored.
    const struct {
        const char* blob;
        bool nosso;
    } raizes[] = {
        {"<zovran-layout version=\"1\"/>", true},
        {"  \n<zovran-layout>", true},
        {"<?xml version=\"1.0\"?><zovran-layout", true},
        {"<zovran-layoutx/>", false},
        {"<report/>", false},
        {"TPF0", false},
        {"", false},
        {"<!-- <zovran-layout> --><x/>", false},
    };
    for (const auto& c : raizes) EXPECT_EQ(ehLayoutZovran(c.blob), c.nosso) << c.blob;
}

TEST(GerenciadorRelatorios, FooterStampOnceWhenTheClientAsks) {
    app();
    QTemporaryDir dir;
    const struct {
        const char* flag;
        bool stamped;
    } cases[] = {{"S", true}, {"N", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        auto db = banco(c.flag);
        TdmRelatorios dm(db->connection());
        dm.nomeUsuario = QStringLiteral("FULANO DE TAL");
        dm.captionForm = QStringLiteral("Zovran (1.2.3.4)");
        report::Report r = pequeno();
        dm.CARREGA_RELATORIO(r, kForm, kReport);
        // The second call must not add the stamps again; the counts of 1 and of 3 stamps below
        // would become 2 and 6.
        dm.CARREGA_RELATORIO(r, kForm, kReport);  // a second print of the same report
        const QString text = pdfText(r, dir.filePath(QStringLiteral("s%1.pdf").arg(c.flag)));
        // This must hold before the counts mean anything: for the cases without a stamp, an
        // unreadable PDF would also give zero matches.
        ASSERT_TRUE(text.contains("PAGAMENTO DE TESTE")) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Usuário: FULANO DE TAL")), c.stamped ? 1 : 0) << text.toStdString();
        EXPECT_EQ(text.count(report::pdfCreator() + " - Zovran (1.2.3.4) - Script: 8600"), c.stamped ? 1 : 0);
        // The report was printed at 03:04:05. The lookahead skips a time that goes on with
        // seconds, so only the stamp's form, which stops at the minutes, is counted.
        EXPECT_EQ(text.count(QRegularExpression("\\b02/01/2026 03:04\\b(?!:)")), c.stamped ? 1 : 0);
        EXPECT_EQ(r.footerStamps.size(), c.stamped ? 3 : 0);
        EXPECT_EQ(r.footerMinHeightMm, c.stamped ? 10 : 0);
    }
}

TEST(GerenciadorRelatorios, LogoShownByItsRecord) {
    auto db = banco();
    db::Connection& cn = db->connection();
    // Unequal sides let the size check below tell the stored image from a default one and notice
    // swapped dimensions.
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    report::Report r = pequeno();
    aplicaLogo(cn, r);
    EXPECT_FALSE(r.logoVisible) << "no logo record";
    db::exec(cn, "INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, ?)", {png, "S"});
    aplicaLogo(cn, r);
    EXPECT_TRUE(r.logoVisible);
    EXPECT_EQ(r.logo.size(), QSize(8, 4));
    db::exec(cn, "UPDATE LOGO SET MOSTRA = ?", {"N"});
    aplicaLogo(cn, r);
    // The same report had its logo shown a moment ago, so aplicaLogo has to switch it off as well
    // as on.
    EXPECT_FALSE(r.logoVisible);
}
