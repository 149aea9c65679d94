#include "platform/xmlsafe/RecordReader.h"

#include "platform/xmlsafe/Internal.h"

#include <QFile>
#include <QHash>

#include <libxml/dict.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace zovran::xmlsafe {

using namespace internal;

bool XmlNode::isTextElement() const {
    return kind == Kind::Element && children.size() == 1 && children.front()->kind == Kind::Text;
}

QString XmlNode::text() const { return isTextElement() ? children.front()->value : QString(); }

QString depthRefusedMessage() {
    return QStringLiteral(
        "O documento aninha elementos em mais níveis do que qualquer layout usa: "
        "o arquivo não é lido.");
}

QString recordTooLargeMessage() {
    return QStringLiteral(
        "O documento tem um registro maior do que qualquer layout usa: "
        "o arquivo não é lido.");
}

namespace {

// libxml2 keeps a node's line in 16 bits; a line from there on is this value.
constexpr long kLineCap = 65535;

bool isBlank(const QString& s) {
    return std::all_of(s.begin(), s.end(),
                       [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; });
}

bool isTextType(int type) {
    return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_WHITESPACE ||
           type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
}

}  // namespace

struct RecordReader::Impl {
    IsContainer isContainer;
    RecordReaderLimits limits;
    QFile file;
    Input in;
    Collector c;
    DocHolder failedDoc;  // a tree taken from a failed reader outlives the reader
    const Schema* schema = nullptr;
    ValidCtxt vctxt;  // outlives the reader, which unplugs it when freed
    Reader reader;

    std::vector<std::unique_ptr<XmlNode>> containers;  // the open containers, outermost first
    std::unique_ptr<XmlNode> ended;                    // the container of the last EndContainer
    std::unique_ptr<XmlNode> record;                   // the record of the last Record
    bool pendingEnd = false;                           // an empty container: its end follows its start
    bool prolog = true;                                // before the document element
    bool finished = false;
    Event last = Event::Error;
    ValidationResult result;
    bool limit = false;  // the reading stopped at a limit
    long lastLine = 1;   // the latest line known exactly (see line())

    // Element names come from the parser's dictionary, one pointer per distinct name for the
    // reader's life: each is converted (and upper-cased) once. Bounded: names beyond the cap, which
    // no court layout comes near, are converted each time.
    struct Name {
        QString name;
        QString upper;
    };
    static constexpr int kMaxNames = 4096;
    QHash<const xmlChar*, Name> names;

    // Record being expanded: its nodes and characters so far (a text node once complete).
    int nodes = 0;
    qint64 textSize = 0;

    // A blank piece of text (libxml2's whitespace node: spaces, tabs and line breaks only) that
    // started a text run of `parent`: kept aside as bytes, as the run is dropped when its parent
    // takes another node unless a text piece follows and makes it a text node.
    struct Blank {
        const XmlNode* parent = nullptr;
        int line = 0;
        std::string bytes;
    } blank;

    // One step of the reader: 1 a node, 0 the end, -1 a failure (a parse error, a refusal or a
    // node the schema refuses, also one libxml2 reported without stopping, such as an undeclared
    // prefix).
    int read() {
        const int ret = xmlTextReaderRead(reader.get());
        return ret == 1 && failed() ? -1 : ret;
    }
    bool failed() const { return c.refused || c.parseError || c.schemaError; }

    // The line of the reader's node. libxml2 keeps an element's line only up to 65535; beyond it
    // the line comes from the text before the element (a text node keeps its full line), which
    // in a file of one tag per line is the element's own line.
    int line() {
        const xmlNode* n = xmlTextReaderCurrentNode(reader.get());
        long l = n ? n->line : 0;
        if (n && n->type == XML_TEXT_NODE && l == kLineCap && n->psvi)
            l = static_cast<long>(reinterpret_cast<std::ptrdiff_t>(n->psvi));
        else if (l >= kLineCap || l <= 0)
            l = std::max(lastLine, l >= kLineCap ? kLineCap : 1);
        if (n && n->type == XML_TEXT_NODE) lastLine = std::max(lastLine, l);
        return static_cast<int>(l);
    }

    // The errors of the file validated against the schema as written, read up to its first failure
    // as this reader was: the texts of a document the streaming form refused. The two forms accept
    // the same documents, so both fail at the same node.
    Collector errorsAsWritten() {
        Collector w;
        ErrorScope scope(&w);
        QFile again(file.fileName());
        if (!again.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return w;
        Input input;
        input.file = &again;
        ValidCtxt v;  // outlives the reader
        Reader r = newHardenedReader(input, QFile::encodeName(again.fileName()), w);
        if (!r || !plugSchema(r.get(), schema->raw(), v, w)) return w;
        while (xmlTextReaderRead(r.get()) == 1 && !w.refused && !w.parseError && !w.schemaError) {
        }
        return w;
    }

    Event stop() {
        if (c.schemaError && !c.refused && schema && schema->hasStreamingForm()) {
            Collector asWritten = errorsAsWritten();
            if (asWritten.schemaError) c = std::move(asWritten);
        }
        if (prolog && !c.refused) refuseFailedDoctype(reader.get(), c, failedDoc);
        if (!c.refused && !c.schemaError) c.parseError = true;
        result = finish(c, false, schema != nullptr, false);
        containers.clear();
        ended.reset();
        record.reset();
        finished = true;
        return last = Event::Error;
    }

    // A limit of the reader reached.
    Event refuse(int at, const QString& message) {
        c.refuse(at, 0, message);
        limit = true;
        return stop();
    }

    Event end() {
        if (failed() || prolog || !containers.empty()) return stop();
        result = finish(c, true, schema != nullptr, !schema || xmlTextReaderIsValid(reader.get()) == 1);
        finished = true;
        return last = Event::End;
    }

    static QString upperAscii(QString s) {
        for (QChar& c : s)
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
        return s;
    }

    // The name of the element the reader is on.
    Name elementName() {
        const xmlChar* key = xmlTextReaderConstName(reader.get());
        if (const auto it = names.constFind(key); it != names.constEnd()) return *it;
        Name n;
        n.name = readerText(key);
        n.upper = upperAscii(n.name);
        const xmlNode* node = xmlTextReaderCurrentNode(reader.get());
        if (key && names.size() < kMaxNames && node && node->doc && node->doc->dict &&
            xmlDictOwns(node->doc->dict, key) == 1)
            names.insert(key, n);
        return n;
    }

    // The element the reader is on, without its children.
    std::unique_ptr<XmlNode> element(const XmlNode* parent, int depth, int at) {
        auto node = std::make_unique<XmlNode>();
        node->kind = XmlNode::Kind::Element;
        Name n = elementName();
        node->name = std::move(n.name);
        node->upperName = std::move(n.upper);
        node->attributes = readerAttributes(reader.get());
        node->line = at;
        node->depth = depth;
        node->parent = parent;
        return node;
    }

    // Counts a node and its text into the record; false when the record outgrew its limits.
    bool charge(const XmlNode& node) {
        ++nodes;
        textSize += node.value.size();
        for (const StreamAttribute& a : node.attributes) textSize += a.value.size();
        return nodes <= limits.maxNodesPerRecord && textSize <= limits.maxTextPerRecord;
    }

    static XmlNode* openText(XmlNode& parent) {
        return !parent.children.empty() && parent.children.back()->kind == XmlNode::Kind::Text
                   ? parent.children.back().get()
                   : nullptr;
    }

    // The parent's last text child, once it can take no more text: dropped when it holds only
    // blanks, else counted into the record. False when the record outgrew its limits.
    bool closeText(XmlNode& parent) {
        const XmlNode* text = openText(parent);
        if (!text) return true;
        if (isBlank(text->value)) {
            parent.children.pop_back();
            return true;
        }
        return charge(*text);
    }

    // Reads the whole subtree of the record element the reader is on (already in *record).
    Event expand() {
        nodes = 0;
        textSize = 0;
        const int recordLine = record->line;
        if (!charge(*record)) return refuse(recordLine, recordTooLargeMessage());
        if (xmlTextReaderIsEmptyElement(reader.get()) == 1) return last = Event::Record;
        std::vector<XmlNode*> open{record.get()};
        blank.parent = nullptr;
        for (;;) {
            const int ret = read();
            if (ret != 1) return stop();  // the end of the input inside a record is a parse error too
            const int type = xmlTextReaderNodeType(reader.get());
            XmlNode& parent = *open.back();
            if (type == XML_READER_TYPE_END_ELEMENT) {
                blank.parent = nullptr;
                if (!closeText(parent)) return refuse(recordLine, recordTooLargeMessage());
                open.pop_back();
                if (open.empty()) return last = Event::Record;
                continue;
            }
            if (isTextType(type)) {
                // Adjacent pieces form one node, counted when it is complete.
                const int at = line();
                XmlNode* text = openText(parent);
                const bool pending = blank.parent == &parent;
                if (!text && type != XML_READER_TYPE_TEXT) {
                    if (!pending) {
                        blank.parent = &parent;
                        blank.line = at;
                        blank.bytes.clear();
                    }
                    if (const xmlChar* v = xmlTextReaderConstValue(reader.get()))
                        blank.bytes += reinterpret_cast<const char*>(v);
                    continue;
                }
                if (!text) {
                    auto node = std::make_unique<XmlNode>();
                    node->kind = XmlNode::Kind::Text;
                    node->line = pending ? blank.line : at;
                    node->depth = parent.depth + 1;
                    node->parent = &parent;
                    if (pending) node->value = QString::fromStdString(blank.bytes);
                    blank.parent = nullptr;
                    text = node.get();
                    parent.children.push_back(std::move(node));
                }
                text->value += readerText(xmlTextReaderConstValue(reader.get()));
                if (textSize + text->value.size() > limits.maxTextPerRecord && !isBlank(text->value))
                    return refuse(recordLine, recordTooLargeMessage());
                continue;
            }
            std::unique_ptr<XmlNode> node;
            const int depth = parent.depth + 1;
            switch (type) {
                case XML_READER_TYPE_ELEMENT: {
                    const int at = line();
                    if (depth > limits.maxDepth) return refuse(at, depthRefusedMessage());
                    node = element(&parent, depth, at);
                    break;
                }
                case XML_READER_TYPE_CDATA:
                case XML_READER_TYPE_COMMENT:
                case XML_READER_TYPE_PROCESSING_INSTRUCTION:
                    node = std::make_unique<XmlNode>();
                    node->kind = type == XML_READER_TYPE_CDATA     ? XmlNode::Kind::CData
                                 : type == XML_READER_TYPE_COMMENT ? XmlNode::Kind::Comment
                                                                   : XmlNode::Kind::ProcessingInstruction;
                    if (type == XML_READER_TYPE_PROCESSING_INSTRUCTION)
                        node->name = readerText(xmlTextReaderConstName(reader.get()));
                    node->value = readerText(xmlTextReaderConstValue(reader.get()));
                    node->line = line();
                    node->depth = depth;
                    node->parent = &parent;
                    break;
                default:
                    continue;  // nothing else reaches a document without a DTD
            }
            blank.parent = nullptr;
            if (!closeText(parent) || !charge(*node)) return refuse(recordLine, recordTooLargeMessage());
            XmlNode* added = node.get();
            const bool descend = node->isElement() && xmlTextReaderIsEmptyElement(reader.get()) != 1;
            parent.children.push_back(std::move(node));
            if (descend) open.push_back(added);
        }
    }

    Event step() {
        ended.reset();
        record.reset();
        if (pendingEnd) {
            pendingEnd = false;
            ended = std::move(containers.back());
            containers.pop_back();
            return last = Event::EndContainer;
        }
        for (;;) {
            const int ret = read();
            if (ret != 1) return ret == 0 ? end() : stop();
            const int type = xmlTextReaderNodeType(reader.get());
            if (prolog && refuseDoctypeNode(reader.get(), type, c)) return stop();
            if (type == XML_READER_TYPE_END_ELEMENT && !containers.empty()) {
                ended = std::move(containers.back());
                containers.pop_back();
                return last = Event::EndContainer;
            }
            if (type != XML_READER_TYPE_ELEMENT) {
                if (isTextType(type)) line();  // keeps the line count of a long file exact
                continue;
            }
            prolog = false;
            const int depth = xmlTextReaderDepth(reader.get());
            const int at = line();
            if (depth > limits.maxDepth) return refuse(at, depthRefusedMessage());
            const XmlNode* parent = containers.empty() ? nullptr : containers.back().get();
            if (isContainer(elementName().name, depth)) {
                pendingEnd = xmlTextReaderIsEmptyElement(reader.get()) == 1;
                containers.push_back(element(parent, depth, at));
                return last = Event::StartContainer;
            }
            record = element(parent, depth, at);
            return expand();
        }
    }
};

RecordReader::RecordReader(const QString& path, IsContainer isContainer, RecordReaderLimits limits,
                           const Schema* schema)
    : d(std::make_unique<Impl>()) {
    initOnce();
    d->isContainer = std::move(isContainer);
    d->limits = limits;
    d->schema = schema;
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        d->result = openFailure(path, d->file);
        d->finished = true;
        return;
    }
    ErrorScope scope(&d->c);
    FolderScope noFolder(nullptr);
    d->in.file = &d->file;
    d->reader = newHardenedReader(d->in, QFile::encodeName(path), d->c);
    if (!d->reader || (schema && !plugSchema(d->reader.get(), schema->streamingRaw(), d->vctxt, d->c))) d->stop();
}

RecordReader::~RecordReader() {
    ErrorScope scope(&d->c);
    d->reader.reset();
}

RecordReader::Event RecordReader::next() {
    if (d->finished) return d->last;
    ErrorScope scope(&d->c);
    FolderScope noFolder(nullptr);
    return d->step();
}

RecordReader::Event RecordReader::skipToEnd() {
    if (d->finished) return d->last;
    ErrorScope scope(&d->c);
    FolderScope noFolder(nullptr);
    d->ended.reset();
    d->record.reset();
    // An empty container whose end was not handed over yet is closed already.
    if (d->pendingEnd) {
        d->pendingEnd = false;
        d->containers.pop_back();
    }
    int inside = 0;  // open elements below the innermost open container
    for (;;) {
        const int ret = d->read();
        if (ret != 1) return ret == 0 ? d->end() : d->stop();
        const int type = xmlTextReaderNodeType(d->reader.get());
        if (d->prolog && refuseDoctypeNode(d->reader.get(), type, d->c)) return d->stop();
        if (type == XML_READER_TYPE_ELEMENT) {
            d->prolog = false;
            if (xmlTextReaderIsEmptyElement(d->reader.get()) != 1) ++inside;
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            if (inside > 0)
                --inside;
            else if (!d->containers.empty())
                d->containers.pop_back();
        }
    }
}

const XmlNode& RecordReader::container() const { return d->ended ? *d->ended : *d->containers.back(); }

const XmlNode& RecordReader::record() const { return *d->record; }

const ValidationResult& RecordReader::result() const { return d->result; }

bool RecordReader::limitExceeded() const { return d->limit; }

}  // namespace zovran::xmlsafe
