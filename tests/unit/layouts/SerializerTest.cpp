// The document's text: declaration line, one element per line, two spaces per level, escaping,
// empty elements, and the characters XML 1.0 cannot carry.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/xml/GravaXml.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"

namespace zovran::layouts::test {
namespace {

namespace CC = ZOVRAN_CONTASCORRENTES_2014_A;

// A bare document: root "R" in no namespace, no declarations.
struct Bare {
    Document doc;
    // Members are initialised in declaration order, so doc has to stay above root, whose
    // initialiser calls into it.
    TXMLNode root = doc.bindRoot("R", TXMLNode::typeInfo());
};

TEST(Serializer, OneElementPerLineTwoSpacesPerLevel) {
    Document doc;
    auto root = CC::newDocument(doc, "ZOVRAN_CONTASCORRENTES_2015_A");
    root.Descritor().setMesExercicio(14);
    auto rec = root.ContasCorrentes().Add().EmissaoEmpenho().Add();
    rec.EntidadeOrcamentaria().setOrgao(1);
    rec.setFuncao("04");
    // CNPJ() is called twice but has to reach the same element: the expected text holds a single
    // gen:CNPJ carrying both the attribute and the number.
    rec.Credor().CNPJ().setTipo("01");
    rec.Credor().CNPJ().setNumero("123");
    QStringList lines = documentLines(doc);
    lines[1] = lines[1].left(lines[1].indexOf(' '));  // the root's start tag without its attributes
    EXPECT_EQ(lines, QStringList({"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<DetalheMovimentoMensal",
                                  "  <Descritor>", "    <gen:MesExercicio>14</gen:MesExercicio>", "  </Descritor>",
                                  "  <ContasCorrentes>", "    <EmissaoEmpenho>", "      <EntidadeOrcamentaria>",
                                  "        <gen:Orgao>1</gen:Orgao>", "      </EntidadeOrcamentaria>",
                                  "      <Funcao>04</Funcao>", "      <Credor>", "        <gen:CNPJ Tipo=\"01\">",
                                  "          <gen:Numero>123</gen:Numero>", "        </gen:CNPJ>", "      </Credor>",
                                  "    </EmissaoEmpenho>", "  </ContasCorrentes>", "</DetalheMovimentoMensal>"}));
}

TEST(Serializer, EscapingOfTextAndAttributes) {
    // The two expectations differ only for the double quote and the tab. A literal tab in an
    // attribute would be normalised to a space by an XML parser, so it is written as &#9; there.
    // Line breaks are references in both places.
    struct Case {
        const char* value;
        const char* inText;
        const char* inAttribute;
    } cases[] = {
        {"a & b", "a &amp; b", "a &amp; b"},
        {"1 < 2 > 0", "1 &lt; 2 &gt; 0", "1 &lt; 2 &gt; 0"},
        {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
        {"d'Oeste", "d'Oeste", "d'Oeste"},
        {"&amp;", "&amp;amp;", "&amp;amp;"},
        {"a\tb", "a\tb", "a&#9;b"},
        {"l1\nl2\r\n", "l1&#10;l2&#13;&#10;", "l1&#10;l2&#13;&#10;"},
        {"S\xc3\xa3o Jo\xc3\xa3o", "S\xc3\xa3o Jo\xc3\xa3o", "S\xc3\xa3o Jo\xc3\xa3o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Bare b;
        b.root.writeText("T", QString::fromUtf8(c.value));
        b.root.setAttribute("a", QString::fromUtf8(c.value));
        const QStringList lines = documentLines(b.doc);
        // Four lines: the declaration, the start tag of R, T and the end tag of R. A raw line feed
        // in the value would add a fifth and shift the indexes used below.
        ASSERT_EQ(lines.size(), 4);  // a text never breaks its line
        EXPECT_EQ(lines[1], QString::fromUtf8("<R a=\"%1\">").arg(QString::fromUtf8(c.inAttribute)));
        EXPECT_EQ(lines[2], QString::fromUtf8("  <T>%1</T>").arg(QString::fromUtf8(c.inText)));
        // Read back by a parser, text and attribute are the value that was set.
        pugi::xml_document back;
        ASSERT_TRUE(back.load_string(lines.join('\n').toUtf8().constData()));
        // The "l1\nl2\r\n" case depends on the references: a parser turns a raw CR LF into a
        // single LF, and the comparison would then fail.
        EXPECT_EQ(std::string(back.child("R").child("T").text().get()), c.value);
        EXPECT_EQ(std::string(back.child("R").attribute("a").value()), c.value);
    }
}

TEST(Serializer, AnElementWithoutContentIsWrittenSelfClosed) {
    Bare b;
    b.root.childNode("Touched");    // read as a node, never filled
    b.root.writeText("Empty", "");  // written with empty text
    (void)b.root.readText("Read");  // read as text, never written
    // Both writes go to one element, since a single Full line is expected; the second removes the
    // text instead of adding a sibling.
    b.root.writeText("Full", "x");
    b.root.writeText("Full", "");  // emptied again
    EXPECT_EQ(documentLines(b.doc), QStringList({"<?xml version=\"1.0\"?>", "<R>", "  <Touched/>", "  <Empty/>",
                                                 "  <Read/>", "  <Full/>", "</R>"}));
    Bare empty;
    EXPECT_EQ(documentLines(empty.doc), QStringList({"<?xml version=\"1.0\"?>", "<R/>"}));
}

TEST(Serializer, CharactersXmlCannotCarryAreDroppedWhenSet) {
    // The literals are split after \x01 and \x1f because a hex escape takes every hex digit that
    // follows, and "b" and "c" are hex digits. Tab, LF and CR are kept, a lone surrogate is
    // dropped, and a proper pair stays whole. A lone NUL leaves an empty string.
    struct Case {
        QString set;
        QString kept;
    } cases[] = {
        {QString::fromUtf8("a\x01"
                           "b\x1f"
                           "c"),
         "abc"},
        {QString::fromUtf8("tab\tlf\ncr\r"), QString::fromUtf8("tab\tlf\ncr\r")},
        {QString("x") + QChar(0xFFFE) + QChar(0xFFFF) + "y", "xy"},
        {QString("lone") + QChar(0xD800) + "high", "lonehigh"},
        {QString("lone") + QChar(0xDC00) + "low", "lonelow"},
        {QString::fromUtf8("pair \xf0\x9f\x98\x80 kept"), QString::fromUtf8("pair \xf0\x9f\x98\x80 kept")},
        {QString(QChar(0)), ""},
    };
    for (const Case& c : cases) {
        Bare b;
        b.root.writeText("T", c.set);
        b.root.setAttribute("a", c.set);
        // Read from the model with no serialising in between, so the characters are already gone
        // before the document is written. The direct call of xmlCleanText below must agree with
        // both setters.
        EXPECT_EQ(b.root.readText("T"), c.kept);
        EXPECT_EQ(b.root.attribute("a"), c.kept);
        EXPECT_EQ(xmlCleanText(c.set), c.kept);
        // What is left is well-formed XML.
        pugi::xml_document back;
        EXPECT_TRUE(back.load_string(documentLines(b.doc).join('\n').toUtf8().constData()));
    }
}

TEST(Serializer, StreamingGivesTheSameLinesAsTheList) {
    Document doc;
    auto root = ZOVRAN_FUNDOS_INVESTIMENTO_2015_A::newDocument(doc, "ZOVRAN_FUNDOS_INVESTIMENTO_2015_A");
    fillEveryMember(root, 0);
    struct Collect : xml::LineSink {
        QStringList lines;
        // toString() copies the characters, so the collected list does not depend on the view
        // after the call. Only this overload is overridden, so ASCII lines have to arrive here
        // too.
        void line(QStringView l) override { lines << l.toString(); }
    } streamed;
    writeDocumentLines(doc, streamed);
    EXPECT_EQ(streamed.lines, documentLines(doc));
    // Two empty lists would also compare equal; this bound makes sure the filled document really
    // produced lines.
    EXPECT_GT(streamed.lines.size(), 20);
}

// A line of ASCII characters goes to the sink as its bytes, any other as UTF-16; a sink that takes
// only UTF-16 gets the same lines either way.
TEST(Serializer, AsciiLinesComeAsBytesAndTheOthersAsUtf16) {
    Bare b;
    // The flag is about ASCII, not Latin-1: "São João" would fit in Latin-1 and is still expected
    // as UTF-16. Escaping "&" adds only ASCII characters, so the first case stays on the byte
    // path.
    const struct {
        const char* text;
        bool ascii;
    } cases[] = {
        {"1,5 a & b", true}, {"S\xc3\xa3o Jo\xc3\xa3o", false}, {"\xe2\x82\xac 7", false}, {"\xf0\x9f\x98\x80", false},
        {"~ {} |", true},
    };
    // addChild appends a new T on every call, giving one T with one V for each case.
    for (const auto& c : cases) b.root.addChild("T").writeText("V", QString::fromUtf8(c.text));
    struct Record : xml::LineSink {
        QStringList lines;
        QList<bool> ascii;
        void line(QStringView l) override {
            lines << l.toString();
            ascii << false;
        }
        // Both overrides append to both lists, so an index into lines is valid in ascii as well.
        void lineAscii(QByteArrayView l) override {
            lines << QString::fromLatin1(l);
            ascii << true;
        }
    } recorded;
    writeDocumentLines(b.doc, recorded);
    EXPECT_EQ(recorded.lines, documentLines(b.doc));
    // Three lines stand outside the cases (declaration, start and end of R) and each case adds
    // three (T, V, end of T), so five cases give 18. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(recorded.lines.size(), 3 + 3 * int(std::size(cases)));
    // The declaration comes through line() although its characters are all ASCII.
    EXPECT_FALSE(recorded.ascii[0]);  // the declaration
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const int at = 2 + 3 * int(i);
        EXPECT_EQ(recorded.lines[at + 1],
                  QString::fromUtf8("    <V>%1</V>").arg(QString::fromUtf8(cases[i].text).replace("&", "&amp;")));
        EXPECT_EQ(recorded.ascii[at + 1], cases[i].ascii);
        EXPECT_TRUE(recorded.ascii[at]);  // "  <T>"
    }
}

}  // namespace
}  // namespace zovran::layouts::test
