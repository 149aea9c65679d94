#pragma once
// Streaming reader of an outside file that hands it over one record at a time.
//
// The file is read with the same hardening as every parse of XmlSafe.h (no DTD, no entity
// substitution, no network, a DOCTYPE refused unread, a tag with too many attributes refused).
// Elements that the caller names containers (the document element, the lists of records) are
// streamed: their start and end come as events and their children follow one by one. Every other
// element is expanded with its whole subtree into a small tree of XmlNode and handed over as one
// record; the tree is released when the next event is read, so memory depends on the largest
// record, never on the size of the file.
//
// Given a schema, the reader validates the document in the same pass: a node the schema refuses
// ends the reading with an error before the record that holds it is handed over, so a walk of the
// records never sees a part of the document that is not valid as far as it was read.
//
// The tree is the node view a document walk of the court's files works on:
//   - an element's name is its qualified name exactly as written ("gen:Numero"), and it comes
//     with its ASCII letters upper-cased too ("GEN:NUMERO"), for walks that match names whatever
//     their letter case;
//   - attributes are the element's own, in document order; namespace declarations are not
//     attributes;
//   - a text node that holds only blanks (space, tab, CR, LF) is dropped; other text is kept as
//     written (not trimmed); adjacent text pieces form one text node;
//   - a CDATA section is a node of its own kind, comments and processing instructions too;
//   - a text element is an element with exactly one child, and that child a text node (so an
//     element holding only a CDATA section, an empty element or an element with a comment beside
//     its text is not one).
#include "platform/xmlsafe/XmlSafe.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zovran::xmlsafe {

struct XmlNode {
    enum class Kind { Element, Text, CData, Comment, ProcessingInstruction };

    Kind kind = Kind::Element;
    QString name;                       // Element: qualified name as written; PI: its target
    QString upperName;                  // Element: the name with ASCII letters upper-cased
    QString value;                      // Text, CData, Comment, PI: the content
    QList<StreamAttribute> attributes;  // Element only
    int line = 0;                       // line of the node's start in the file (1-based)
    int depth = 0;                      // document element = 0
    const XmlNode* parent = nullptr;    // the enclosing element (for a record: its container)
    std::vector<std::unique_ptr<XmlNode>> children;

    bool isElement() const { return kind == Kind::Element; }
    // Exactly one child, and that a Text node.
    bool isTextElement() const;
    // A text element's text; empty for any other node.
    QString text() const;
    // The parent's name, or empty for the document element.
    QString parentName() const { return parent ? parent->name : QString(); }
};

struct RecordReaderLimits {
    int maxDepth = 64;                   // deeper nesting ends the reading with an error
    int maxNodesPerRecord = 200000;      // a record with more nodes ends the reading with an error
    qint64 maxTextPerRecord = 64 << 20;  // characters of text (all kinds) of one record
};

// The message given when nesting goes beyond the limit (the error carries the element's line).
QString depthRefusedMessage();
// The message given when one record goes beyond its node or text limit.
QString recordTooLargeMessage();

class RecordReader {
public:
    // Called at the start of each element outside a record with its qualified name as written and
    // its depth (document element = 0): true streams it as a container, false expands it as a record.
    using IsContainer = std::function<bool(const QString& qualifiedName, int depth)>;

    // schema, when given, validates the document while it is read (it must outlive the reader).
    RecordReader(const QString& path, IsContainer isContainer, RecordReaderLimits limits = {},
                 const Schema* schema = nullptr);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    enum class Event {
        StartContainer,  // container(): the container element, without children
        EndContainer,    // container(): the container that ends
        Record,          // record(): an expanded element, its parent() the open container
        End,             // the document was read to its end (result().ok() is true)
        Error,           // the reading stopped: result() holds the reason; no further event
    };
    // Reads up to the next event. Text, comments and processing instructions directly inside a
    // container (or outside the document element) are skipped. After End or Error it keeps
    // returning the same event.
    Event next();
    // Reads the rest of the document without handing anything over, still checking it (and
    // validating it against the schema): End or Error as next() would have ended. A walk that
    // stopped early has the whole document checked this way.
    Event skipToEnd();

    // StartContainer / EndContainer: the container; valid until the container's EndContainer has
    // been returned and next() called again.
    const XmlNode& container() const;
    // Record: the expanded element; valid until next().
    const XmlNode& record() const;
    // The outcome so far: wellFormed and valid are true only after End; after Error, the errors.
    const ValidationResult& result() const;
    // After Error: the reading stopped at one of the limits (depth, record size), not at a fault of
    // the document's form or of its validity.
    bool limitExceeded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zovran::xmlsafe
