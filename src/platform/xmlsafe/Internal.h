#pragma once
// The hardened parsing machinery shared by the parses of XmlSafe.cpp and the record reader: the
// error collector and its scope, the byte source with its attribute count, the hardened text
// reader and the outcome of a parse. Not part of the module's interface.
#include "platform/xmlsafe/XmlSafe.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace zovran::xmlsafe::internal {

// Errors kept per call; a badly broken 100 MB file must not grow an unbounded list.
constexpr int kMaxErrors = 1000;

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

struct Collector {
    QList<ValidationError> errors;
    bool doctype = false;
    bool refused = false;      // the input was refused on purpose (a DOCTYPE, a tag with too many attributes)
    bool parseError = false;   // a well-formedness (parser, namespace, encoding, I/O) error was seen
    bool schemaError = false;  // a schema validity error was seen
    bool overflow = false;

    // Refuses the input: its one message replaces whatever libxml2 said before, and nothing it says
    // afterwards (about the stopped parse) is kept.
    void refuse(int line, int column, const QString& message) {
        if (refused) return;
        refused = true;
        errors.clear();
        overflow = false;
        add(line, column, message);
    }

    void add(int line, int column, const QString& message) {
        if (errors.size() >= kMaxErrors) {
            overflow = true;
            return;
        }
        errors.append(ValidationError{line, column, message});
    }
};

// Sets up libxml2 once: the parser and our entity loader, which refuses everything outside a schema
// compilation.
void initOnce();

// libxml2's structured error callback: the error goes to the collector given as context.
void structuredHandler(void* ctx, xmlErrorPtr e);

// Routes this thread's libxml2 error channels to a collector for the duration of one call.
class ErrorScope {
public:
    explicit ErrorScope(Collector* c);
    ~ErrorScope();
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;

private:
    Collector* prevCollector_;
    xmlStructuredErrorFunc prevStructured_;
    void* prevStructuredCtx_;
    xmlGenericErrorFunc prevGeneric_;
    void* prevGenericCtx_;
};

// The folder our entity loader may open files from while the scope lasts (nullptr: none).
class FolderScope {
public:
    explicit FolderScope(const QString* folder);
    ~FolderScope();
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    const QString* prev_;
};

// Counts the attributes of each start tag in the bytes on their way to libxml2, which checks an
// element's attributes for duplicates pair by pair: a tag with a hundred thousand attributes would
// take minutes. Comments, processing instructions, CDATA sections and declarations are skipped;
// attribute values are skipped by their quotes.
class AttributeScan {
public:
    // False when a start tag has more than kMaxAttributes; line() is then that tag's line.
    bool feed(const char* data, qint64 n);
    int line() const { return tagLine_; }

private:
    enum State { Text, Open, Bang, Comment, CData, Pi, Decl, Close, Tag, Value } state_ = Text;

    static const char* after(const char* p, const char* end, char c);
    // The states between a '<' and what it opens, one byte at a time; next is the byte after ch.
    void step(char ch, const char* next);

    QByteArray bang_;
    int last_ = 0;
    int depth_ = 0;
    int count_ = 0;
    char quote_ = '"';
    int lines_ = 0;  // line breaks before the current chunk
    const char* tagStart_ = nullptr;
    bool tagLineKnown_ = false;  // the open tag began in an earlier chunk: its line is known
    int tagLine_ = 1;
};

// The document's bytes as libxml2 reads them (a file or a buffer), through the attribute count.
// The document itself never goes through the entity loader.
struct Input {
    QFile* file = nullptr;
    const QByteArray* bytes = nullptr;
    qint64 offset = 0;
    Collector* collector = nullptr;
    AttributeScan scan;
};
int inputRead(void* ctx, char* buffer, int len);
int inputClose(void*);

struct ReaderDeleter {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderDeleter>;

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocHolder = std::unique_ptr<xmlDoc, DocDeleter>;

struct ValidCtxtDeleter {
    void operator()(xmlSchemaValidCtxt* v) const { xmlSchemaFreeValidCtxt(v); }
};
using ValidCtxt = std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtDeleter>;

// Plugs a compiled schema's validation (Schema::raw or Schema::streamingRaw) into the reader, its
// errors going to the collector. The context must outlive the reader (the reader unplugs it when
// it is freed). False when libxml2 cannot start it (the collector then says so).
bool plugSchema(xmlTextReaderPtr reader, _xmlSchema* compiled, ValidCtxt& vctxt, Collector& c);

// The XSD's bytes with every unbounded choice whose minOccurs is 0 or 1 written as an unbounded
// sequence (of the same minOccurs) around that choice taken once: the same content model, which
// libxml2 validates without a counter (Schema::streamingRaw). *rewritten counts the choices;
// with none, or bytes that do not parse as a schema, the bytes come back as they were.
QByteArray rewriteUnboundedChoices(const QByteArray& xsd, const QByteArray& url, int* rewritten);

// A text reader over the input with the hardened options, its errors going to the collector.
// Call within an ErrorScope of that collector. nullptr when libxml2 cannot start one.
Reader newHardenedReader(Input& in, const QByteArray& url, Collector& c);

// Refuses the document when the reader's node (of the given type) is a DOCTYPE; true when it did.
bool refuseDoctypeNode(xmlTextReaderPtr reader, int type, Collector& c);
// After a reader failed before the document element: a parse that failed inside a DOCTYPE's subset
// never surfaced the DOCTYPE node, so the tree is asked. The tree taken from the reader goes to
// failedDoc, which must outlive the reader.
void refuseFailedDoctype(xmlTextReaderPtr reader, Collector& c, DocHolder& failedDoc);

QString readerText(const xmlChar* s);
// The attributes of the reader's element, in document order, without namespace declarations; the
// reader is left on the element.
QList<StreamAttribute> readerAttributes(xmlTextReaderPtr reader);

// The outcome of a parse from what the collector saw.
ValidationResult finish(Collector& c, bool parsedOk, bool schemaApplied, bool schemaOk);
// The outcome when the file cannot be opened.
ValidationResult openFailure(const QString& path, const QFile& f);

}  // namespace zovran::xmlsafe::internal
