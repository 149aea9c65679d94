// The streaming record reader: the node view a document walk sees, containers against records,
// lines, refusals (DOCTYPE, depth, record size) and broken input, each on a real file.
#include "platform/xmlsafe/RecordReader.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran::xmlsafe;
using Event = RecordReader::Event;

namespace {

class RecordReaderTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        const QString path = dir_.filePath(QStringLiteral("f%1.xml").arg(++count_));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
    int count_ = 0;
};

// A node and its subtree in one line: element name{attributes}(children), "text", [cdata],
// <!--comment-->, <?target value?>.
QString dump(const XmlNode& n) {
    switch (n.kind) {
        case XmlNode::Kind::Text:
            return '"' + n.value + '"';
        case XmlNode::Kind::CData:
            return '[' + n.value + ']';
        case XmlNode::Kind::Comment:
            return QStringLiteral("<!--%1-->").arg(n.value);
        case XmlNode::Kind::ProcessingInstruction:
            return QStringLiteral("<?%1 %2?>").arg(n.name, n.value);
        case XmlNode::Kind::Element:
            break;
    }
    QString s = n.name;
    if (!n.attributes.isEmpty()) {
        QStringList attributes;
        for (const StreamAttribute& a : n.attributes) attributes << a.name + '=' + a.value;
        s += '{' + attributes.join(',') + '}';
    }
    if (!n.children.empty()) {
        QStringList children;
        for (const auto& c : n.children) children << dump(*c);
        s += '(' + children.join(',') + ')';
    }
    return s;
}

// Every event of a reading, one per entry: "<name" and ">name" for a container's start and end,
// the record's dump, "END", or "ERROR line: message".
QStringList trace(RecordReader& reader) {
    QStringList events;
    for (int guard = 0; guard < 1000; ++guard) {
        switch (reader.next()) {
            case Event::StartContainer:
                events << '<' + reader.container().name;
                break;
            case Event::EndContainer:
                events << '>' + reader.container().name;
                break;
            case Event::Record:
                events << dump(reader.record());
                break;
            case Event::End:
                events << QStringLiteral("END");
                return events;
            case Event::Error:
                events << QStringLiteral("ERROR %1: %2")
                              .arg(reader.result().firstError().line)
                              .arg(reader.result().firstMessage());
                return events;
        }
    }
    events << QStringLiteral("no end");
    return events;
}

RecordReader::IsContainer documentElementOnly() {
    return [](const QString&, int depth) { return depth == 0; };
}

std::string show(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

}  // namespace

// What one record element becomes: blanks dropped, text kept as written and merged, the other
// kinds kept as nodes, names and attributes as written.
TEST_F(RecordReaderTest, NodeView) {
    struct Case {
        const char* body;      // the record, inside <r>...</r>
        const char* expected;  // its dump
        bool textElement;
        const char* text;
    } const cases[] = {
        {"<a>x</a>", "a(\"x\")", true, "x"},
        {"<a>  x \r\n</a>", "a(\"  x \n\")", true, "  x \n"},
        {"<a> \t\n </a>", "a", false, ""},
        {"<a>&#32;&#9;</a>", "a", false, ""},
        {"<a/>", "a", false, ""},
        {"<a></a>", "a", false, ""},
        {"<a>x&amp;y&#65;&lt;</a>", "a(\"x&yA<\")", true, "x&yA<"},
        {"<a><![CDATA[x]]></a>", "a([x])", false, ""},
        {"<a><![CDATA[ ]]></a>", "a([ ])", false, ""},
        {"<a>x<!--c--></a>", "a(\"x\",<!--c-->)", false, ""},
        {"<a><?p v?>\n</a>", "a(<?p v?>)", false, ""},
        {"<a>x<b/>y</a>", "a(\"x\",b,\"y\")", false, ""},
        {"<a>\n  <b>1</b>\n  <c> 2 </c>\n</a>", "a(b(\"1\"),c(\" 2 \"))", false, ""},
        {"<g:a xmlns:g=\"urn:g\" xmlns=\"urn:d\" g:x=\"1\" y=\"&quot;2\">v</g:a>", "g:a{g:x=1,y=\"2}(\"v\")", true,
         "v"},
        {"<a z=\"1\" b=\"2\" m=\"3\"/>", "a{z=1,b=2,m=3}", false, ""},
    };
    for (const Case& c : cases) {
        const QString path = write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>") + c.body + "</r>");
        RecordReader reader(path, documentElementOnly());
        ASSERT_EQ(reader.next(), Event::StartContainer) << c.body;
        ASSERT_EQ(reader.next(), Event::Record) << c.body << ": " << reader.result().firstMessage().toStdString();
        const XmlNode& rec = reader.record();
        EXPECT_EQ(dump(rec), QString::fromUtf8(c.expected)) << c.body;
        EXPECT_EQ(rec.isTextElement(), c.textElement) << c.body;
        EXPECT_EQ(rec.text(), QString::fromUtf8(c.text)) << c.body;
        EXPECT_EQ(reader.next(), Event::EndContainer) << c.body;
        EXPECT_EQ(reader.next(), Event::End) << c.body;
        EXPECT_TRUE(reader.result().ok()) << c.body;
    }
}

// Containers stream as events, everything else in them comes as records with the container as
// parent; text, comments and instructions between records are skipped.
TEST_F(RecordReaderTest, ContainersAndRecords) {
    const QString path = write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- before -->\n"
        "<Cad xmlns:gen=\"urn:gen\" v=\"1\">\n"
        "  <gen:Descritor><gen:Ano>2015</gen:Ano></gen:Descritor>\n"
        "  <Lista>\n"
        "    stray text <!-- note --> <?pi x?>\n"
        "    <Rec n=\"1\"><C>1</C></Rec>\n"
        "    <Rec n=\"2\"/>\n"
        "  </Lista>\n"
        "  <Lista/>\n"
        "  <Other><Deep>x</Deep></Other>\n"
        "</Cad>\n"
        "<?after?>\n");
    const auto isContainer = [](const QString& name, int depth) { return depth == 0 || name == u"Lista"; };
    {
        RecordReader reader(path, isContainer);
        EXPECT_EQ(show(trace(reader)),
                  "<Cad | gen:Descritor(gen:Ano(\"2015\")) | <Lista | Rec{n=1}(C(\"1\")) | Rec{n=2} | >Lista"
                  " | <Lista | >Lista | Other(Deep(\"x\")) | >Cad | END");
        EXPECT_EQ(reader.next(), Event::End);  // and again
        EXPECT_TRUE(reader.result().ok());
    }

    RecordReader reader(path, isContainer);
    ASSERT_EQ(reader.next(), Event::StartContainer);
    const XmlNode& root = reader.container();
    EXPECT_EQ(root.name, "Cad");
    EXPECT_EQ(root.depth, 0);
    EXPECT_EQ(root.parent, nullptr);
    EXPECT_EQ(dump(root), "Cad{v=1}");
    ASSERT_EQ(reader.next(), Event::Record);
    EXPECT_EQ(reader.record().parent, &root);
    EXPECT_EQ(reader.record().parentName(), "Cad");
    EXPECT_EQ(reader.record().depth, 1);
    const XmlNode& ano = *reader.record().children.at(0);
    EXPECT_EQ(ano.parent, &reader.record());
    EXPECT_EQ(ano.depth, 2);
    EXPECT_EQ(ano.children.at(0)->parent, &ano);
    ASSERT_EQ(reader.next(), Event::StartContainer);
    const XmlNode& lista = reader.container();
    EXPECT_EQ(lista.parent, &root);
    EXPECT_EQ(lista.depth, 1);
    ASSERT_EQ(reader.next(), Event::Record);
    EXPECT_EQ(reader.record().parent, &lista);
    EXPECT_EQ(reader.record().parentName(), "Lista");
    EXPECT_EQ(reader.record().depth, 2);
    ASSERT_EQ(reader.next(), Event::Record);
    ASSERT_EQ(reader.next(), Event::EndContainer);
    EXPECT_EQ(&reader.container(), &lista);  // still valid until the next event
    EXPECT_EQ(lista.name, "Lista");
}

// The document element itself may be a record.
TEST_F(RecordReaderTest, DocumentElementAsRecord) {
    RecordReader reader(write("<r a=\"1\"><x>1</x></r>"), [](const QString&, int) { return false; });
    ASSERT_EQ(reader.next(), Event::Record);
    EXPECT_EQ(reader.record().parent, nullptr);
    EXPECT_EQ(reader.record().parentName(), QString());
    EXPECT_EQ(dump(reader.record()), "r{a=1}(x(\"1\"))");
    EXPECT_EQ(reader.next(), Event::End);
}

// Each node carries the line its start is on, with LF or CRLF, also beyond the 65535 lines that
// libxml2 keeps in a node.
TEST_F(RecordReaderTest, Lines) {
    const QString path = write(
        "<?xml version=\"1.0\"?>\r\n"
        "<r>\r\n"
        "<a>\r\n"
        "  <b>1</b>\r\n"
        "  <c>\r\n"
        "two lines</c>\r\n"
        "</a>\r\n"
        "\r\n"
        "<d x=\"1\"/></r>");
    RecordReader reader(path, documentElementOnly());
    ASSERT_EQ(reader.next(), Event::StartContainer);
    EXPECT_EQ(reader.container().line, 2);
    ASSERT_EQ(reader.next(), Event::Record);
    const XmlNode& a = reader.record();
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.children.at(0)->line, 4);
    EXPECT_EQ(a.children.at(1)->line, 5);
    ASSERT_EQ(reader.next(), Event::Record);
    EXPECT_EQ(reader.record().line, 9);

    // A long file of one record per line (as the court's files are): the last records lie beyond
    // line 65535.
    constexpr int kRecords = 70000;
    QByteArray big = "<?xml version=\"1.0\"?>\r\n<r>\r\n";
    for (int i = 0; i < kRecords; ++i) big += "<a>" + QByteArray::number(i) + "</a>\r\n";
    big += "</r>\r\n";
    RecordReader longReader(write(big), documentElementOnly());
    ASSERT_EQ(longReader.next(), Event::StartContainer);
    int checked = 0;
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(longReader.next(), Event::Record);
        const int expected = i + 3;
        if (longReader.record().line != expected) {
            ADD_FAILURE() << "record " << i << " at line " << longReader.record().line << ", not " << expected;
            break;
        }
        ++checked;
    }
    EXPECT_EQ(checked, kRecords);
    EXPECT_EQ(longReader.next(), Event::EndContainer);
    EXPECT_EQ(longReader.next(), Event::End);
}

// A DOCTYPE is refused before anything is handed over, and libxml2 never asks for what it names.
TEST_F(RecordReaderTest, DoctypeRefusedWithoutLoading) {
    const QByteArray target = QFile::encodeName(write("<secret>x</secret>"));
    const QByteArray documents[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + target + "\">]>\n<r><a>&e;</a></r>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + target + "\">\n<r><a>x</a></r>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + target + "\"> %p; <!ENTITY x \"",
        "<!DOCTYPE r PUBLIC \"-//X//Y\" \"http://tribunal.example/r.dtd\"><r/>",
    };
    for (const QByteArray& doc : documents) {
        const int before = detail::loaderRequests();
        RecordReader reader(write(doc), documentElementOnly());
        EXPECT_EQ(reader.next(), Event::Error) << doc.constData();
        EXPECT_TRUE(reader.result().doctypeRefused) << doc.constData();
        EXPECT_FALSE(reader.result().ok());
        EXPECT_EQ(reader.result().firstMessage(), doctypeRefusedMessage()) << doc.constData();
        EXPECT_EQ(reader.result().errors.size(), 1);
        EXPECT_EQ(detail::loaderRequests(), before) << doc.constData();
        EXPECT_EQ(reader.next(), Event::Error);  // and again
    }
}

// Input libxml2 refuses stops the reading at the fault, with libxml2's errors and the fault's line;
// nothing after the fault is handed over (libxml2 reads ahead, so the last records before it may
// not be either), End never comes.
TEST_F(RecordReaderTest, BrokenInput) {
    struct Case {
        QByteArray bytes;
        QStringList before;  // the events that may come before the Error
        int line;            // the first error's line
    } const cases[] = {
        // truncated inside a record and between records
        {"<?xml version=\"1.0\"?>\n<r>\n<a>1</a>\n<a>2", {"<r", "a(\"1\")"}, 4},
        {"<?xml version=\"1.0\"?>\n<r>\n<a>1</a>\n<a>2</a>\n", {"<r", "a(\"1\")", "a(\"2\")"}, 4},
        {"", {}, 1},
        // mismatched tags, a second document element, an undeclared prefix
        {"<r><a>1</b></r>", {"<r"}, 1},
        {"<r/><r/>", {"<r", ">r"}, 1},
        {"<r>\n<a>1</a>\n<g:a>2</g:a></r>", {"<r", "a(\"1\")"}, 3},
        // bytes that are not UTF-8 under a UTF-8 declaration (and under none)
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n<a>Jo\xE3o</a></r>", {"<r"}, 3},
        {"<r><a>\xC3\x28</a></r>", {"<r"}, 1},
        // an undeclared entity, a character XML cannot carry
        {"<r><a>&nbsp;</a></r>", {"<r"}, 1},
        {"<r><a>&#1;</a></r>", {"<r"}, 1},
    };
    for (const Case& c : cases) {
        RecordReader reader(write(c.bytes), documentElementOnly());
        QStringList events = trace(reader);
        ASSERT_FALSE(events.isEmpty());
        const QString error = events.takeLast();
        EXPECT_EQ(show(events), show(c.before.mid(0, events.size()))) << c.bytes.constData();
        EXPECT_TRUE(error.startsWith("ERROR ")) << c.bytes.constData() << ": " << error.toStdString();
        EXPECT_FALSE(reader.result().ok());
        EXPECT_FALSE(reader.result().wellFormed);
        EXPECT_FALSE(reader.result().doctypeRefused);
        EXPECT_FALSE(reader.result().errors.isEmpty());
        EXPECT_EQ(reader.result().firstError().line, c.line) << c.bytes.constData() << ": " << error.toStdString();
        EXPECT_EQ(reader.next(), Event::Error);
    }

    // In a long file the records before the fault are handed over.
    QByteArray truncated = "<?xml version=\"1.0\"?>\n<r>\n";
    for (int i = 0; i < 1000; ++i) truncated += "<a>" + QByteArray::number(i) + "</a>\n";
    truncated += "<a>1000";
    RecordReader longReader(write(truncated), documentElementOnly());
    const QStringList events = trace(longReader);
    EXPECT_GT(events.size(), 900);
    EXPECT_EQ(events.at(events.size() - 2), "a(\"" + QString::number(events.size() - 3) + "\")");
    EXPECT_TRUE(events.last().startsWith("ERROR 1003: ")) << events.last().toStdString();

    RecordReader missing(dir_.filePath("missing.xml"), documentElementOnly());
    EXPECT_EQ(missing.next(), Event::Error);
    EXPECT_TRUE(missing.result().firstMessage().contains("missing.xml"));
}

// Bytes of the declared single-byte encoding arrive as their characters.
TEST_F(RecordReaderTest, Latin1Decoded) {
    RecordReader reader(write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                              "<r><Nome t=\"Conv\xEAnio\">Jo\xE3o \xC7\xE9u &#233;</Nome></r>"),
                        documentElementOnly());
    ASSERT_EQ(reader.next(), Event::StartContainer);
    ASSERT_EQ(reader.next(), Event::Record);
    EXPECT_EQ(reader.record().text(), QString::fromUtf8("João Çéu é"));
    EXPECT_EQ(reader.record().attributes.at(0).value, QString::fromUtf8("Convênio"));
}

// Limits of nesting and of one record's size: at the limit read, beyond it refused.
TEST_F(RecordReaderTest, Limits) {
    RecordReaderLimits limits;
    limits.maxDepth = 3;
    limits.maxNodesPerRecord = 6;
    limits.maxTextPerRecord = 10;
    const auto isContainer = [](const QString& name, int depth) { return depth == 0 || name == u"L"; };
    struct Case {
        const char* body;  // inside <r>...</r>
        bool ok;
        const char* message;  // when refused
        int line;
    } const cases[] = {
        // depth: r = 0; a record at depth 1 may nest down to depth 3
        {"\n<a><b><c>x</c></b></a>", true, nullptr, 0},
        {"\n<a><b>\n<c><d>x</d></c></b></a>", false, "depth", 3},
        {"\n<L><L><L>\n<L/></L></L></L>", false, "depth", 3},
        {"\n<L><L><a>x</a></L></L>", true, nullptr, 0},
        // nodes: a, 2 x (element + text), a comment = 6
        {"<a><b>1</b><c>2</c><!--x--></a>", true, nullptr, 0},
        {"<a>\n<b>1</b><c>2</c><d>3</d></a>", false, "size", 1},
        // text of all kinds and attribute values: 10 characters
        {"<a k=\"12\"><b>345</b><![CDATA[67]]><!--8-->9&amp;</a>", true, nullptr, 0},
        {"<a k=\"12\"><b>345</b><![CDATA[67]]><!--8-->9&amp;!</a>", false, "size", 1},
        {"<a>12345678901</a>", false, "size", 1},
        // blanks that are dropped count as nothing
        {"<a>\n\n\n\n\n\n\n\n\n\n\n\n<b/>\n\n\n\n\n\n\n\n\n\n\n\n</a>", true, nullptr, 0},
    };
    for (const Case& c : cases) {
        RecordReader reader(write(QByteArray("<r>") + c.body + "</r>"), isContainer, limits);
        const QStringList events = trace(reader);
        if (c.ok) {
            EXPECT_EQ(events.last(), "END") << c.body << ": " << show(events);
            continue;
        }
        EXPECT_TRUE(events.last().startsWith("ERROR")) << c.body << ": " << show(events);
        EXPECT_EQ(reader.result().firstMessage(),
                  QByteArray(c.message) == "depth" ? depthRefusedMessage() : recordTooLargeMessage())
            << c.body;
        EXPECT_EQ(reader.result().errors.size(), 1);
        EXPECT_EQ(reader.result().firstError().line, c.line + 0) << c.body;
        EXPECT_FALSE(reader.result().ok());
        EXPECT_TRUE(reader.limitExceeded()) << c.body;
    }
}

// A start tag with more attributes than any layout uses is refused as in every parse.
TEST_F(RecordReaderTest, TooManyAttributesRefused) {
    QByteArray tag = "<a";
    for (int i = 0; i <= kMaxAttributes; ++i) tag += " a" + QByteArray::number(i) + "=\"1\"";
    RecordReader reader(write("<r>\n<b/>\n" + tag + "/></r>"), documentElementOnly());
    EXPECT_EQ(trace(reader).last(), "ERROR 3: " + attributesRefusedMessage());
    EXPECT_EQ(reader.result().errors.size(), 1);
}

// Given a schema, the reading validates the document in its one pass: a node the schema refuses
// ends it with the validator's own error (the one the streamed validation of the whole file
// reports first) and the record holding it is never handed over; skipToEnd checks the rest of a
// document whose walk stopped early.
TEST_F(RecordReaderTest, ValidatedInTheSamePass) {
    const QString xsd = write(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <xs:element name=\"r\"><xs:complexType><xs:sequence>\n"
        "    <xs:element name=\"L\"><xs:complexType><xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">\n"
        "      <xs:element name=\"a\" type=\"xs:int\"/>\n"
        "      <xs:element name=\"b\"><xs:complexType><xs:sequence><xs:element name=\"c\" type=\"xs:int\"/>"
        "</xs:sequence></xs:complexType></xs:element>\n"
        "    </xs:choice></xs:complexType></xs:element>\n"
        "    <xs:element name=\"fim\" type=\"xs:string\"/>\n"
        "  </xs:sequence></xs:complexType></xs:element>\n"
        "</xs:schema>\n");
    QString error;
    const auto schema = Schema::load(xsd, dir_.path(), &error);
    ASSERT_TRUE(schema) << error.toStdString();
    const auto isContainer = [](const QString& name, int depth) { return depth == 0 || name == u"L"; };
    // Valid records ahead of the case's own, more than the parser reads ahead of the records.
    QByteArray antes;
    for (int i = 0; i < 3000; ++i) antes += "<a>1</a>\n";
    struct Case {
        const char* nome;
        const char* body;   // after <r>\n<L>\n and the valid records
        const char* falho;  // the dump of the record the schema refuses: never handed over
    } const cases[] = {
        {"valid", "<b><c>2</c></b>\n</L>\n<fim>x</fim>\n", nullptr},
        {"a value the type refuses", "<a>x</a>\n<a>3</a>\n</L>\n<fim>x</fim>\n", "a(\"x\")"},
        {"inside a record", "<b>\n<c>y</c></b>\n</L>\n<fim>x</fim>\n", "b(c(\"y\"))"},
        {"an element the list does not take", "<z/>\n</L>\n<fim>x</fim>\n", "z"},
        {"a required element missing", "</L>\n", nullptr},
    };
    // The records handed over up to the end, and how the reading ended.
    const auto le = [](RecordReader& reader, QStringList* registros) {
        for (;;) {
            const Event e = reader.next();
            if (e == Event::End || e == Event::Error) return e;
            if (e == Event::Record) *registros << dump(reader.record());
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const QString path = write("<r>\n<L>\n" + antes + c.body + "</r>\n");
        const ValidationResult inteira = validateFile(path, *schema);
        {
            RecordReader reader(path, isContainer, {}, schema.get());
            QStringList registros;
            EXPECT_EQ(le(reader, &registros), inteira.ok() ? Event::End : Event::Error);
            if (c.falho) EXPECT_FALSE(registros.contains(QString::fromLatin1(c.falho)));
            EXPECT_EQ(reader.result().ok(), inteira.ok());
            EXPECT_EQ(reader.result().firstError().line, inteira.firstError().line);
            EXPECT_EQ(reader.result().firstMessage(), inteira.firstMessage());
            EXPECT_FALSE(reader.limitExceeded());
        }
        // The walk stops at the first record: the rest is still checked.
        RecordReader reader(path, isContainer, {}, schema.get());
        ASSERT_EQ(reader.next(), Event::StartContainer);
        ASSERT_EQ(reader.next(), Event::StartContainer);
        ASSERT_EQ(reader.next(), Event::Record);
        EXPECT_EQ(reader.skipToEnd(), inteira.ok() ? Event::End : Event::Error);
        EXPECT_EQ(reader.result().ok(), inteira.ok());
        EXPECT_EQ(reader.result().firstError().line, inteira.firstError().line);
        EXPECT_EQ(reader.result().firstMessage(), inteira.firstMessage());
        EXPECT_EQ(reader.next(), reader.skipToEnd());  // the same end from then on
        // Without the schema only the form is read.
        RecordReader semEsquema(path, isContainer);
        QStringList registros;
        EXPECT_EQ(le(semEsquema, &registros), Event::End);
    }
    // A broken rest is found by skipToEnd too.
    RecordReader reader(write("<r>\n<L>\n" + antes + "</L>\n<fim>x</fim>\n"), isContainer, {}, schema.get());
    ASSERT_EQ(reader.next(), Event::StartContainer);
    ASSERT_EQ(reader.next(), Event::StartContainer);
    ASSERT_EQ(reader.next(), Event::Record);
    EXPECT_EQ(reader.skipToEnd(), Event::Error);
    EXPECT_FALSE(reader.result().wellFormed);
}

// A long document is streamed through the schema with its unbounded choices written as unbounded
// sequences around them (in constant memory); the refusals keep the texts of the schema as written,
// also for a choice in an included file and for choices inside choices.
TEST_F(RecordReaderTest, StreamingFormRefusesAsTheSchemaAsWritten) {
    const QByteArray head = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n";
    write(head +
          "  <xs:complexType name=\"L_t\"><xs:choice maxOccurs=\"unbounded\">\n"
          "    <xs:element name=\"a\" type=\"xs:int\"/>\n"
          "    <xs:element name=\"g\"><xs:complexType><xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">"
          "<xs:element name=\"x\" type=\"xs:int\"/><xs:element name=\"y\" type=\"xs:int\"/>"
          "</xs:choice></xs:complexType></xs:element>\n"
          "  </xs:choice></xs:complexType>\n"
          "</xs:schema>\n");  // f1.xml
    const QString xsd = write(head +
                              "  <xs:include schemaLocation=\"f1.xml\"/>\n"
                              "  <xs:element name=\"r\"><xs:complexType><xs:sequence>\n"
                              "    <xs:element name=\"L\" type=\"L_t\"/>\n"
                              "    <xs:element name=\"fim\" type=\"xs:string\"/>\n"
                              "  </xs:sequence></xs:complexType></xs:element>\n"
                              "</xs:schema>\n");
    QString error;
    const auto schema = Schema::load(xsd, dir_.path(), &error);
    ASSERT_TRUE(schema) << error.toStdString();
    EXPECT_TRUE(schema->hasStreamingForm());
    struct Case {
        const char* nome;
        const char* body;  // inside <r>
    } const cases[] = {
        {"valid", "<L><a>1</a><g/><g><y>2</y><x>1</x></g><a>3</a></L><fim/>"},
        {"an empty list (the choice's minOccurs is 1)", "<L/><fim/>"},
        {"an empty inner list", "<L><g></g></L><fim/>"},
        {"an element the list does not take", "<L><a>1</a>\n<z/></L><fim/>"},
        {"an element the inner choice does not take", "<L><g><x>1</x>\n<a>1</a></g></L><fim/>"},
        {"an element after the list", "<L><a>1</a></L>\n<a>1</a><fim/>"},
        {"a value the type refuses", "<L><g><x>v</x></g></L><fim/>"},
        {"a required element missing", "<L><a>1</a></L>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const QString path = write("<r>" + QByteArray(c.body) + "</r>\n");
        const ValidationResult inteira = validateFile(path, *schema);
        RecordReader reader(path, documentElementOnly(), {}, schema.get());
        Event e;
        do e = reader.next();
        while (e != Event::End && e != Event::Error);
        EXPECT_EQ(e == Event::End, inteira.ok());
        EXPECT_EQ(reader.result().ok(), inteira.ok());
        EXPECT_EQ(reader.result().firstError().line, inteira.firstError().line);
        EXPECT_EQ(reader.result().firstMessage(), inteira.firstMessage());
    }
    // Only a choice libxml2 counts is rewritten: none here, so the schema streams as written.
    for (const char* choice : {"<xs:choice minOccurs=\"2\" maxOccurs=\"unbounded\">", "<xs:choice maxOccurs=\"5\">",
                               "<xs:choice>"}) {
        SCOPED_TRACE(choice);
        const auto outro = Schema::load(
            write(head + "  <xs:element name=\"r\"><xs:complexType>" + choice +
                  "<xs:element name=\"a\"/><xs:element name=\"b\"/></xs:choice></xs:complexType></xs:element>\n"
                  "</xs:schema>\n"),
            dir_.path(), &error);
        ASSERT_TRUE(outro) << error.toStdString();
        EXPECT_FALSE(outro->hasStreamingForm());
    }
}
