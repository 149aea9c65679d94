// Hardened parsing and validation: refusals that must never read the target, schema folder
// confinement, and the outcome (validity, line and column) of good and bad documents.
#include "platform/xmlsafe/XmlSafe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

using namespace zovran::xmlsafe;

namespace {

// ZOVRAN_FIXTURES_DIR must be a string literal, since it is joined to the subfolder at compile
// time. The folder holds the fixture schema and is also the boundary handed to Schema::load.
const QString kFixtureXsd = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit/xsd");

// The ASSERT leaves this helper alone, so a failed open marks the test as failed but the caller
// goes on. The file is flushed and closed when f leaves scope, before the caller parses it or puts
// a watch on it. Truncating lets the loops reuse one path for documents of different lengths.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Watches a file for any open or read through inotify. The positive control in each test (we open
// the file ourselves at the end and expect an event) proves the watch itself works.
class OpenWatch {
public:
    // The file must exist and be fully written first: a watch on an absent path fails, and our own
    // writing would otherwise count as an open.
    explicit OpenWatch(const QString& path) {
        // Non-blocking, so that reading an empty event queue fails at once and touched() returns
        // instead of hanging.
        fd_ = inotify_init1(IN_NONBLOCK);
        // The watch follows the file itself, not the spelling of its path, so an open through a
        // symbolic link to it raises an event too.
        wd_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() { ::close(fd_); }
    // Tests check this before trusting a false touched(): a watch that was not set up delivers no
    // events, which looks the same as a file nobody opened.
    bool armed() const { return fd_ >= 0 && wd_ >= 0; }
    // True when the file was opened or read since the last call.
    bool touched() {
        // Has to hold at least one whole event, or the read fails and pending events look like
        // none. The loop empties the queue, so what one call has seen is not reported again by the
        // next.
        char buf[4096];
        bool any = false;
        while (::read(fd_, buf, sizeof buf) > 0) any = true;
        return any;
    }

private:
    int fd_ = -1;
    int wd_ = -1;
};

// Call it after the expectation that the file was untouched, because its own open and read queue
// events. It returns false both when the file cannot be opened and when the watch stays silent, so
// either failure spoils the control.
bool touchedByUs(OpenWatch& w, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.read(1);
    f.close();
    return w.touched();
}

// Uses EXPECT because ASSERT needs a function returning void. A failed load therefore comes back
// as null, and callers assert the pointer before they dereference it.
std::shared_ptr<const Schema> fixtureSchema() {
    QString error;
    auto s = Schema::load(kFixtureXsd + "/lancamentos.xsd", kFixtureXsd, &error);
    EXPECT_TRUE(s) << error.toStdString();
    return s;
}

QByteArray entries(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Lancamentos xmlns=\"/zovran/xml/testes\">\n" +
           body + "</Lancamentos>\n";
}

}  // namespace

// Each attack form against each entry point: refused with the DOCTYPE message, the target never opened.
TEST(XmlSafeDoctype, RefusedEverywhereWithoutReadingTheTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("segredo.txt");
    writeFile(target, "senha-do-banco\n");
    // The path as the file system's own bytes, since it is pasted into the documents as the name a
    // parser would open.
    const QByteArray t = QFile::encodeName(target);

    // The first three forms point at the target file. The last names nothing outside, so it shows
    // that a DOCTYPE alone is enough for refusal, even when its entities are purely internal.
    const struct {
        const char* name;
        QByteArray doc;
    } attacks[] = {
        {"external general entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE Lancamentos [<!ENTITY x SYSTEM \"file://" + t +
                                        "\">]>\n"
                                        "<Lancamentos "
                                        "xmlns=\"/zovran/xml/testes\"><Lancamento><Conta>&x;</Conta><Valor>1</Valor></"
                                        "Lancamento></Lancamentos>\n"},
        {"external DTD", "<?xml version=\"1.0\"?>\n<!DOCTYPE Lancamentos SYSTEM \"" + t +
                             "\">\n"
                             "<Lancamentos xmlns=\"/zovran/xml/testes\"/>\n"},
        {"parameter entity", "<!DOCTYPE Lancamentos [<!ENTITY % p SYSTEM \"" + t +
                                 "\"> %p;]>\n"
                                 "<Lancamentos xmlns=\"/zovran/xml/testes\"/>\n"},
        {"internal entity only", "<!DOCTYPE a [<!ENTITY b \"bbbbbbbbbbbbbbbb\">]><a>&b;&b;</a>"},
    };
    // Compiled before the loops, so that any file requested while compiling falls outside the
    // request counts compared below.
    auto schema = fixtureSchema();
    ASSERT_TRUE(schema);

    for (const auto& a : attacks) {
        const QString file = dir.filePath("ataque.xml");
        writeFile(file, a.doc);
        // Gives the six entry points one signature. The two that return a document must return
        // none here, and hand over the result they filled in. The lambdas capture by reference, so
        // they may run only within this round, while file and the array are alive.
        const std::pair<const char*, std::function<ValidationResult()>> entries[] = {
            {"checkWellFormed(bytes)", [&] { return checkWellFormed(a.doc); }},
            {"checkWellFormed(path)", [&] { return checkWellFormed(file); }},
            {"validateMemory", [&] { return validateMemory(a.doc, *schema); }},
            {"validateFile", [&] { return validateFile(file, *schema); }},
            {"parseFileSafe",
             [&] {
                 ValidationResult r;
                 EXPECT_FALSE(parseFileSafe(file, &r));
                 return r;
             }},
            {"parseMemorySafe",
             [&] {
                 ValidationResult r;
                 EXPECT_FALSE(parseMemorySafe(a.doc, &r));
                 return r;
             }},
        };
        for (const auto& [entry, run] : entries) {
            SCOPED_TRACE(std::string(a.name) + " / " + entry);
            // A new watch for each entry point starts with an empty queue, so an open is blamed on
            // the call that made it.
            OpenWatch watch(target);
            ASSERT_TRUE(watch.armed());
            // Compared as a difference, because earlier work in the same process may already have
            // raised the count.
            const int requests = detail::loaderRequests();
            const ValidationResult r = run();
            EXPECT_FALSE(r.wellFormed);
            EXPECT_FALSE(r.valid);
            EXPECT_TRUE(r.doctypeRefused);
            // ASSERT rather than EXPECT, since first() on an empty list is not allowed.
            ASSERT_EQ(r.errors.size(), 1);
            EXPECT_EQ(r.errors.first().message, doctypeRefusedMessage());
            // Complements the watch: the count catches a request for any resource, while the watch
            // catches an open of the target that did not pass through the loader.
            EXPECT_EQ(detail::loaderRequests(), requests) << "libxml2 asked for an outside resource";
            EXPECT_FALSE(watch.touched()) << "the entity's target was opened";
            EXPECT_TRUE(touchedByUs(watch, target)) << "the watch does not see opens";
        }
    }
}

// Schemas may include each other inside the folder only; a path or link leaving it, or a URL, is refused.
TEST(XmlSafeSchema, IncludesConfinedToTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("xsd");
    const QString folder = dir.filePath("xsd");
    const QString outside = dir.filePath("fora.xsd");
    // A valid schema in its own right, declaring a name that clashes with neither of the others,
    // so a refused include can be due to its place and not to its content.
    writeFile(outside,
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
              "<xs:element name=\"b\" type=\"xs:string\"/></xs:schema>");
    // The link's name lies inside the folder and its target outside, so a check of the written
    // path alone would let it through.
    ASSERT_TRUE(QFile::link(outside, folder + "/atalho.xsd"));
    writeFile(folder + "/dentro.xsd",
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
              "<xs:element name=\"c\" type=\"xs:string\"/></xs:schema>");

    auto mainWith = [](const QByteArray& location) {
        return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:include schemaLocation=\"" + location +
               "\"/><xs:element name=\"a\" type=\"xs:string\"/></xs:schema>";
    };
    const struct {
        const char* name;
        QByteArray location;
        bool loads;
    } cases[] = {
        {"sibling inside", "dentro.xsd", true},
        {"parent folder", "../fora.xsd", false},
        {"absolute path outside", QFile::encodeName(outside), false},
        {"file URL outside", "file://" + QFile::encodeName(outside), false},
        {"link leading outside", "atalho.xsd", false},
        {"network URL", "http://127.0.0.1:9/x.xsd", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file name, principal1 to principal6. Compiled schemas are shared
        // by canonical path, so a repeated name could be answered with the schema of an earlier
        // case.
        const QString main = folder + QStringLiteral("/principal%1.xsd").arg(++n);
        writeFile(main, mainWith(c.location));
        OpenWatch watch(outside);
        ASSERT_TRUE(watch.armed());
        QString error;
        auto s = Schema::load(main, folder, &error);
        EXPECT_EQ(bool(s), c.loads) << error.toStdString();
        if (!c.loads) EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(watch.touched()) << "a schema outside the folder was opened";
        EXPECT_TRUE(touchedByUs(watch, outside));
    }

    // The main schema itself must lie in the folder, and a schema with a DOCTYPE is refused.
    QString error;
    // The file is a loadable schema, so its location is the one reason to refuse it. The fragment
    // matched below comes from the Portuguese message.
    EXPECT_FALSE(Schema::load(outside, folder, &error));
    EXPECT_TRUE(error.contains("fora da pasta")) << error.toStdString();
    // The entity is declared but not used: the DOCTYPE's presence is what gets the schema refused.
    writeFile(folder + "/dtd.xsd",
              "<!DOCTYPE xs:schema [<!ENTITY e \"x\">]><xs:schema "
              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    EXPECT_FALSE(Schema::load(folder + "/dtd.xsd", folder, &error));
    EXPECT_TRUE(error.contains("DOCTYPE")) << error.toStdString();
}

TEST(XmlSafeSchema, CompiledOncePerCanonicalPath) {
    auto a = fixtureSchema();
    QString error;
    // The same file spelled with "..", "." and a trailing slash on the folder. The first pointer
    // is still held, so the addresses compared below belong to live objects.
    auto b = Schema::load(kFixtureXsd + "/../xsd/./lancamentos.xsd", kFixtureXsd + "/", &error);
    ASSERT_TRUE(a && b) << error.toStdString();
    // Compares identity, not content: two equal but separately compiled schemas would fail.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->targetNamespace(), "/zovran/xml/testes");
}

// Outcome, line and column of each kind of document, the same through memory, file and DOM.
TEST(XmlSafeValidation, OutcomeAndPositionOfErrors) {
    auto schema = fixtureSchema();
    ASSERT_TRUE(schema);
    const struct {
        const char* name;
        QByteArray doc;
        bool wellFormed, valid;
        // Zero also switches the line check off for a document that is refused without a line to
        // name.
        int line;           // of the first error; 0 = no error
        bool hasColumn;     // parser errors carry a column, schema errors mostly do not
        const char* words;  // a piece of the reason
    } cases[] = {
        {"valid", entries("<Lancamento><Conta>111</Conta><Valor>1.50</Valor></Lancamento>\n"), true, true, 0, false,
         ""},
        {"empty list", entries(""), true, true, 0, false, ""},
        {"comma in amount",
         entries("<Lancamento><Conta>111</Conta><Valor>1.50</Valor></Lancamento>\n"
                 "<Lancamento><Conta>112</Conta>\n<Valor>1,50</Valor></Lancamento>\n"),
         true, false, 5, false, "Valor"},
        {"letters in account", entries("<Lancamento><Conta>11A</Conta><Valor>1</Valor></Lancamento>\n"), true, false, 3,
         false, "Conta"},
        {"missing child", entries("<Lancamento><Conta>1</Conta></Lancamento>\n"), true, false, 3, false, "Valor"},
        {"wrong root", "<Outro xmlns=\"/zovran/xml/testes\"/>", true, false, 1, false, "Outro"},
        {"unclosed tag", entries("<Lancamento><Conta>1</Conta><Valor>1</Valor>\n"), false, false, 4, true, ""},
        {"stray ampersand", entries("<Lancamento><Conta>1 & 2</Conta><Valor>1</Valor></Lancamento>\n"), false, false, 3,
         true, ""},
        {"empty input", "", false, false, 0, false, ""},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        const QString file = dir.filePath("doc.xml");
        writeFile(file, c.doc);
        ValidationResult dom;
        // When parsing fails there is no document to validate, so the parser's own result stands
        // as the DOM outcome. When it succeeds, that result gives way to the one from
        // validateDocument.
        Document d = parseFileSafe(file, &dom);
        const std::pair<const char*, ValidationResult> outcomes[] = {
            {"memory", validateMemory(c.doc, *schema)},
            {"file", validateFile(file, *schema)},
            {"dom", d ? validateDocument(d, *schema) : dom},
        };
        for (const auto& [how, r] : outcomes) {
            SCOPED_TRACE(std::string(c.name) + " / " + how);
            EXPECT_EQ(r.wellFormed, c.wellFormed);
            EXPECT_EQ(r.valid, c.valid);
            EXPECT_FALSE(r.doctypeRefused);
            if (c.valid) {
                EXPECT_TRUE(r.errors.isEmpty()) << r.firstMessage().toStdString();
                // Leaves this outcome only; the well-formedness checks after the inner loop still
                // run for valid documents.
                continue;
            }
            ASSERT_FALSE(r.errors.isEmpty());
            if (c.line > 0) {
                EXPECT_EQ(r.errors.first().line, c.line) << r.firstMessage().toStdString();
            }
            if (c.hasColumn) EXPECT_GT(r.errors.first().column, 0);
            EXPECT_TRUE(r.firstMessage().contains(c.words)) << r.firstMessage().toStdString();
        }
        // Well-formedness alone ignores the schema.
        EXPECT_EQ(checkWellFormed(c.doc).ok(), c.wellFormed) << c.name;
        // The argument's type picks the overload: a QByteArray is the document itself, a QString
        // is a path to it. "wrong root" passes both although it is invalid against the schema.
        EXPECT_EQ(checkWellFormed(file).ok(), c.wellFormed) << c.name;
    }
}

// A schemaLocation in the document never makes the validator open another schema.
TEST(XmlSafeValidation, SchemaLocationHintIgnored) {
    auto schema = fixtureSchema();
    ASSERT_TRUE(schema);
    QTemporaryDir dir;
    const QString other = dir.filePath("outro.xsd");
    writeFile(other, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    // The hint pairs the document's real namespace with the other file, so a validator that
    // honoured such hints would have cause to open it.
    const QByteArray doc =
        "<Lancamentos xmlns=\"/zovran/xml/testes\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"/zovran/xml/testes " +
        QFile::encodeName(other) + "\"/>";
    OpenWatch watch(other);
    // Success matters here: it shows the other file stayed closed during a full validation, not
    // because the document was turned away early.
    EXPECT_TRUE(validateMemory(doc, *schema).ok());
    EXPECT_FALSE(watch.touched());
    EXPECT_TRUE(touchedByUs(watch, other));
}

// Line numbers past 65 535 stay exact in a streamed file (libxml2 otherwise caps them).
TEST(XmlSafeValidation, LineNumbersOfLongFiles) {
    auto schema = fixtureSchema();
    ASSERT_TRUE(schema);
    QByteArray body;
    // Each round adds two lines, so the body reaches 80 000 lines before the faulty entry, well
    // past 65 535.
    for (int i = 0; i < 40000; ++i) body += "<Lancamento>\n<Conta>1</Conta><Valor>2.00</Valor></Lancamento>\n";
    body += "<Lancamento><Conta>1</Conta><Valor>2,00</Valor></Lancamento>\n";
    QTemporaryDir dir;
    const QString file = dir.filePath("longo.xml");
    writeFile(file, entries(body));
    const ValidationResult r = validateFile(file, *schema);
    EXPECT_TRUE(r.wellFormed);
    EXPECT_FALSE(r.valid);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors.first().line, 2 + 80000 + 1);
}

// A file that cannot be read comes back as an ordinary failed result whose message names the path,
// so callers need no separate check for it.
TEST(XmlSafeValidation, MissingFileIsAnError) {
    auto schema = fixtureSchema();
    ASSERT_TRUE(schema);
    const ValidationResult r = validateFile("/nonexistent/x.xml", *schema);
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.errors.isEmpty());
    EXPECT_TRUE(r.firstMessage().contains("/nonexistent/x.xml"));
}

namespace {

// A start tag with n attributes, each value holding an equals sign and a '>' (not attributes).
QByteArray tagWithAttributes(int n, const QByteArray& name = "Lancamento") {
    // The tag is left open for the caller to close. With n = 2 it is <Lancamento a0="x=y>0"
    // a1="x=y>1": counting equals signs would give 4, and stopping at the first '>' would miss a1.
    // The names differ, so duplicates cannot be the cause of a refusal.
    QByteArray t = "<" + name;
    for (int i = 0; i < n; ++i) t += " a" + QByteArray::number(i) + "=\"x=y>" + QByteArray::number(i) + "\"";
    return t;
}

}  // namespace

// More attributes on one element than any layout uses is refused before libxml2 reads them (its
// duplicate check takes time quadratic in their number); comments, CDATA, processing instructions
// and attribute values do not count; every entry point refuses alike and names the tag's line.
TEST(XmlSafeLimits, AttributesPerElementBounded) {
    const QByteArray noise = "<!-- a=1 b=2 c=3 <x y=1> --><?pi a=1 b=2?>\n";
    QByteArray manyInNoise = "<Lancamentos><![CDATA[";
    for (int i = 0; i < 200; ++i) manyInNoise += "a" + QByteArray::number(i) + "=1 ";
    manyInNoise += "]]></Lancamentos>";
    const struct {
        const char* name;
        QByteArray doc;
        bool refused;
        int line;
    } cases[] = {
        {"at the bound", noise + tagWithAttributes(kMaxAttributes) + "/>", false, 0},
        {"one past the bound", noise + "<r>\n\n" + tagWithAttributes(kMaxAttributes + 1) + "/></r>", true, 4},
        {"past the bound on the root", tagWithAttributes(kMaxAttributes + 1, "Lancamentos") + "/>", true, 1},
        {"equals signs in comments and CDATA", noise + manyInNoise, false, 0},
        {"a hundred thousand", "<r>" + tagWithAttributes(100000) + "/></r>", true, 1},
        // read in many pieces: the line counts every piece before the tag's
        {"after many lines",
         "<r>" + QByteArray("<x a=\"1\"/>\n").repeated(20000) + tagWithAttributes(kMaxAttributes + 1) + "/></r>", true,
         20001},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath("attrs.xml");
        writeFile(file, c.doc);
        // The returned documents are dropped; these results are what is compared with the
        // streaming ones.
        ValidationResult domFile, domMemory;
        parseFileSafe(file, &domFile);
        parseMemorySafe(c.doc, &domMemory);
        const std::pair<const char*, ValidationResult> outcomes[] = {
            {"stream file", checkWellFormed(file)},
            {"stream memory", checkWellFormed(c.doc)},
            {"dom file", domFile},
            {"dom memory", domMemory},
        };
        for (const auto& [how, r] : outcomes) {
            SCOPED_TRACE(how);
            // A refused document counts as not well formed although its syntax is correct, so
            // callers that test this flag stop there too.
            EXPECT_EQ(r.wellFormed, !c.refused) << r.firstMessage().toStdString();
            if (!c.refused) continue;
            ASSERT_EQ(r.errors.size(), 1) << "the refusal alone, not the stopped parse's errors";
            EXPECT_EQ(r.firstMessage(), attributesRefusedMessage());
            EXPECT_EQ(r.errors.first().line, c.line);
        }
    }
}

// A schema error that quotes a long value (libxml2 quotes up to 64 000 characters) keeps its
// message short: the reason's start and end.
TEST(XmlSafeLimits, ReasonQuotingAHugeValueIsCut) {
    auto schema = fixtureSchema();
    ASSERT_TRUE(schema);
    // One letter among the digits breaks the account's type while the XML stays well formed. At 30
    // 001 characters the value is below the quoting limit, so the shortening cannot be put down to
    // libxml2.
    const QByteArray doc =
        entries("<Lancamento><Conta>" + QByteArray(30000, '1') + "x</Conta><Valor>1</Valor></Lancamento>\n");
    const ValidationResult r = validateMemory(doc, *schema);
    EXPECT_TRUE(r.wellFormed);
    EXPECT_FALSE(r.valid);
    ASSERT_FALSE(r.errors.isEmpty());
    // The limit is far below the value's length, so a message quoting it whole fails. The marker
    // shows that something was cut, and the opening word that the start of the reason survived.
    EXPECT_LT(r.firstMessage().size(), 1000);
    EXPECT_TRUE(r.firstMessage().contains("[...]")) << r.firstMessage().size() << r.firstMessage().toStdString();
    EXPECT_TRUE(r.firstMessage().startsWith("Element")) << r.firstMessage().toStdString();
}
