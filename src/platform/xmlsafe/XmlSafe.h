#pragma once
// Hardened libxml2 parsing and XSD validation for every XML file that comes from outside the program.
//
// Rules applied to every parse: no DTD loading, no default attributes from a DTD, no entity
// substitution, no network; a document that carries a DOCTYPE is refused outright. The only files
// libxml2 may open by itself are schemas under the folder given to Schema::load (includes and imports
// between schemas stay inside that folder; a URL is never opened). Errors are collected per call.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

struct _xmlDoc;
struct _xmlNode;
struct _xmlSchema;

namespace zovran::xmlsafe {

struct ValidationError {
    int line = 0;     // 1-based; 0 when libxml2 gives none
    int column = 0;   // 1-based; 0 when libxml2 gives none (most schema errors)
    QString message;  // libxml2's reason, trimmed
};

struct ValidationResult {
    bool wellFormed = false;
    bool valid = false;           // true only when well formed and (if a schema was applied) valid
    bool doctypeRefused = false;  // the document carried a DOCTYPE and was refused unread
    QList<ValidationError> errors;

    bool ok() const { return wellFormed && valid; }
    // The first error's message, or an empty string.
    QString firstMessage() const { return errors.isEmpty() ? QString() : errors.first().message; }
    // The first error, or one without position or message.
    ValidationError firstError() const { return errors.isEmpty() ? ValidationError{} : errors.first(); }
};

// The message given when a document with a DOCTYPE is refused.
QString doctypeRefusedMessage();

// No layout gives an element more attributes than this (namespace declarations included); a start
// tag with more is refused before libxml2 reads its attributes.
constexpr int kMaxAttributes = 64;
// The message given when such a tag is refused (the error carries the tag's line).
QString attributesRefusedMessage();

// A compiled XSD. Compiled once per canonical path (and allowed folder) and shared for the session.
class Schema {
public:
    // Loads and compiles the XSD at xsdPath. The XSD itself and every schema it includes or imports
    // must lie under allowedFolder (after resolving links); anything else, or any URL, is refused.
    // Returns nullptr and fills *error (when given) on failure.
    static std::shared_ptr<const Schema> load(const QString& xsdPath, const QString& allowedFolder,
                                              QString* error = nullptr);

    ~Schema();
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    const QString& path() const { return path_; }      // canonical path of the main XSD
    const QString& folder() const { return folder_; }  // canonical allowed folder
    QString targetNamespace() const;
    _xmlSchema* raw() const { return schema_; }

    // The form a long document is streamed through. libxml2 validates an unbounded choice (the
    // list of records of most layouts) with a counter whose rollback records grow with every
    // element inside it, so the memory of a validation grew with the file. The streaming form
    // writes each such choice as an unbounded sequence around the choice, the same content model,
    // which libxml2 validates in constant memory. It accepts and refuses the same documents, but
    // its refusal texts can differ (it lists the expected elements), so a document it refuses is
    // validated again against raw() for the texts. raw() itself when the schema has no such choice.
    _xmlSchema* streamingRaw() const { return streaming_ ? streaming_ : schema_; }
    bool hasStreamingForm() const { return streaming_ != nullptr; }

private:
    Schema() = default;
    _xmlSchema* schema_ = nullptr;
    _xmlSchema* streaming_ = nullptr;
    QString path_;
    QString folder_;
};

// Validates a document held in memory against a schema.
ValidationResult validateMemory(const QByteArray& xml, const Schema& schema);
// Validates a file while streaming it (xmlTextReader + schema): memory stays bounded whatever its size.
ValidationResult validateFile(const QString& path, const Schema& schema);
// Checks only that the document is well formed (and has no DOCTYPE). valid == wellFormed.
ValidationResult checkWellFormed(const QByteArray& xml);
ValidationResult checkWellFormed(const QString& path);  // streams the file

// A file's elements, streamed (xmlTextReader, hardened as every parse): each node is handed to the
// visitor once, in document order, and released; memory does not depend on the file's size. A
// visitor's exception stops the reading and propagates. The result says whether the file was read
// to its end (a parse error or a refusal stops the visits where it happens).
struct StreamAttribute {
    QString name;  // with its prefix, as written
    QString value;
};
class ElementVisitor {
public:
    virtual ~ElementVisitor() = default;
    // An element's start, with its attributes (namespace declarations are not attributes).
    virtual void startElement(const QString& qualifiedName, const QList<StreamAttribute>& attributes) = 0;
    virtual void endElement() = 0;
    // A piece of the text of the innermost open element (text, CDATA or blanks), in UTF-8.
    virtual void text(const char* utf8) = 0;
};
ValidationResult streamElements(const QString& path, ElementVisitor& visitor);

// The root element of a file, read by streaming the file only up to that element: memory and time
// do not depend on the file's size. found is false when the file cannot be opened, carries a
// DOCTYPE (refused unread) or breaks before its root.
struct RootAttribute {
    QString namespaceUri;
    QString localName;
    QString value;
};
struct RootElement {
    bool found = false;
    QString namespaceUri;
    QString localName;
    QList<RootAttribute> attributes;
    // The value of the attribute of that namespace and local name, when the root has it.
    const RootAttribute* attribute(const QString& ns, const QString& name) const;
};
RootElement readRootElement(const QString& path);

// An owned libxml2 document from a hardened parse.
class Document {
public:
    Document() = default;
    explicit Document(_xmlDoc* doc) : doc_(doc) {}
    ~Document();
    Document(Document&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }
    Document& operator=(Document&& other) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    explicit operator bool() const { return doc_ != nullptr; }
    _xmlDoc* get() const { return doc_; }
    _xmlNode* root() const;
    _xmlDoc* release() {
        auto* d = doc_;
        doc_ = nullptr;
        return d;
    }

private:
    _xmlDoc* doc_ = nullptr;
};

// Hardened DOM parse of an outside file or buffer. Returns an empty Document when the input is not
// well formed or carries a DOCTYPE; *result (when given) receives the outcome and the errors.
Document parseFileSafe(const QString& path, ValidationResult* result = nullptr);
Document parseMemorySafe(const QByteArray& xml, ValidationResult* result = nullptr);
// Validates an already parsed document (the tree of parseFileSafe / parseMemorySafe).
ValidationResult validateDocument(const Document& doc, const Schema& schema);

namespace detail {
// Number of times libxml2 asked our entity loader for a resource (tests).
int loaderRequests();
}  // namespace detail

}  // namespace zovran::xmlsafe
