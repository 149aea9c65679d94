/*
 * Reads XML through libxml2 with DOCTYPE refused and outside resources blocked, and validates it
 * against compiled schemas. Document bytes pass through inputRead(), which scans start tags for
 * too many attributes before libxml2 sees them, and then feed either a DOM parse or a streaming
 * reader. Errors and refusals gather in a Collector, which finish() turns into the
 * ValidationResult. The external loader finds its collector and allowed folder in thread-local
 * pointers that ErrorScope and FolderScope set and restore. Compiled schemas are shared through a
 * cache behind a mutex, and initOnce() has to run before the first parse.
 */
#include "platform/xmlsafe/XmlSafe.h"

#include "platform/xmlsafe/Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/schemasInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zovran::xmlsafe {

using namespace internal;

namespace {

// The folder our entity loader may open files from; set only while a schema is being compiled.
thread_local const QString* tlsAllowedFolder = nullptr;
// The collector of the call running on this thread.
thread_local Collector* tlsCollector = nullptr;
// While a schema's streaming form is compiled: the loader rewrites each schema file's unbounded
// choices and counts them here.
thread_local int* tlsChoiceRewrites = nullptr;

// Counts the calls of safeLoader(), refused ones included; atomic because several threads may
// parse at once.
std::atomic<int> gLoaderRequests{0};

// libxml2 quotes the offending value in some reasons (a whole text node of a schema error): the
// reason keeps its start and its end, where the expected type is named.
constexpr int kReasonHead = 300;
constexpr int kReasonTail = 200;

// A reason of up to 2000 bytes, 4 * (300 + 200), is kept whole, so 1800 ASCII characters stay
// 1800. A longer one becomes its first 300 and last 200 characters around the mark. UTF-8 takes at
// most four bytes a character, so 1200 and 800 bytes are enough to fill both parts.
QString cleanMessage(const char* msg) {
    const QByteArray raw(msg ? msg : "");
    if (raw.size() <= 4 * (kReasonHead + kReasonTail)) return QString::fromUtf8(raw).trimmed();
    // Cut in bytes first, so a huge reason is never converted whole; the cut ends lose at most a
    // partial character.
    const QString head = QString::fromUtf8(raw.left(4 * kReasonHead)).left(kReasonHead);
    const QString tail = QString::fromUtf8(raw.right(4 * kReasonTail)).right(kReasonTail);
    return (head + QStringLiteral(" [...] ") + tail).trimmed();
}

// Read, encoding and memory failures count as parse errors too: the document was not read to its
// end. An error of a domain that is neither here nor the schema validator's is recorded as text
// without setting a flag.
bool isParseDomain(int domain) {
    return domain == XML_FROM_PARSER || domain == XML_FROM_NAMESPACE || domain == XML_FROM_IO ||
           domain == XML_FROM_I18N || domain == XML_FROM_MEMORY || domain == XML_FROM_DTD;
}

void recordError(Collector* c, const xmlError* e) {
    if (!c || !e) return;
    if (e->level < XML_ERR_ERROR) return;  // warnings do not decide validity
    if (c->refused) return;                // the parse was stopped on purpose; the refusal message says why
    // The code libxml2 uses when the application stops the parser itself, so it tells nothing
    // about the document.
    if (e->code == XML_ERR_USER_STOP) return;
    if (isParseDomain(e->domain))
        c->parseError = true;
    else if (e->domain == XML_FROM_SCHEMASV)
        c->schemaError = true;
    // int2 carries the column where libxml2 knows it; 0 stands for an unknown one.
    c->add(e->line, e->int2 > 0 ? e->int2 : 0, cleanMessage(e->message));
}

// Messages libxml2 sends through the old printf-style channel: kept, never printed to stderr.
void genericHandler(void* ctx, const char* fmt, ...) {
    auto* c = static_cast<Collector*>(ctx);
    if (!c) return;
    // vsnprintf cuts a longer message at 1023 bytes and the terminator. A character split by the
    // cut becomes a replacement character in fromUtf8().
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    const QString text = QString::fromUtf8(buf).trimmed();
    // Sets neither parseError nor schemaError: a message from this channel is shown with the
    // result but does not decide it.
    if (!text.isEmpty() && !c->refused) c->add(0, 0, text);
}

// canonicalFilePath() is empty for a path that does not exist, so an empty return means missing or
// not a folder.
QString canonicalFolder(const QString& folder) {
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() || !QFileInfo(c).isDir() ? QString() : c;
}

// True when canonicalPath lies inside canonicalDir.
bool isInside(const QString& canonicalPath, const QString& canonicalDir) {
    if (canonicalPath.isEmpty() || canonicalDir.isEmpty()) return false;
    // The slash keeps a sibling with the same beginning out: for "/a/xsd" the prefix is "/a/xsd/",
    // which "/a/xsd-old/b.xsd" does not start with. The root "/" already ends in one, and a second
    // would match nothing.
    const QString prefix = canonicalDir.endsWith('/') ? canonicalDir : canonicalDir + '/';
    return canonicalPath.startsWith(prefix);
}

// Turns what libxml2 asks for into a local path, or an empty string for a URL of any other scheme.
QString localPathOf(const char* url) {
    if (!url) return {};
    const QString s = QString::fromUtf8(url);
    const int colon = s.indexOf(':');
    const int slash = s.indexOf('/');
    if (colon > 1 && (slash < 0 || colon < slash)) {  // a scheme: only file: is local
        const QUrl u(s);
        // A file: URL that names a host points to another machine and is refused like any other
        // scheme.
        if (u.scheme().compare("file", Qt::CaseInsensitive) != 0 || !u.host().isEmpty()) return {};
        return u.toLocalFile();
    }
    return s;
}

// Declared ahead because safeLoader() needs it, while its definition rests on parseDom() further
// down.
bool fileHasDoctype(const QString& path);

void loaderRefused(const QString& what) {
    if (tlsCollector) tlsCollector->add(0, 0, QStringLiteral("Recurso externo recusado: %1").arg(what));
}

// The schema file with its unbounded choices rewritten (Schema::streamingRaw), as an input that
// keeps the file's name, so the schemas it includes are found beside it.
xmlParserInputPtr rewrittenInput(xmlParserCtxtPtr ctxt, const QString& canonical) {
    QFile f(canonical);
    if (!f.open(QIODevice::ReadOnly)) {
        loaderRefused(canonical);
        return nullptr;
    }
    const QByteArray name = QFile::encodeName(canonical);
    // Counted per file and then added to the total, as one schema may pull in several files
    // through this function.
    int rewrites = 0;
    const QByteArray bytes = rewriteUnboundedChoices(f.readAll(), name, &rewrites);
    *tlsChoiceRewrites += rewrites;
    // CreateMem copies the bytes, so the local array may go away when this function returns.
    xmlParserInputBufferPtr buf =
        xmlParserInputBufferCreateMem(bytes.constData(), int(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buf) return nullptr;
    xmlParserInputPtr in = xmlNewIOInputStream(ctxt, buf, XML_CHAR_ENCODING_NONE);
    if (!in) {
        // The input owns the buffer once it exists; until then the buffer has to be freed here.
        xmlFreeParserInputBuffer(buf);
        return nullptr;
    }
    // libxml2 frees the file name together with the input, so it must be a copy from its own
    // allocator.
    in->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(name.constData())));
    return in;
}

// The only way libxml2 opens a resource by itself: files under the allowed schema folder, while a
// schema is being compiled. Everything else (DTDs, entities, URLs, files elsewhere) is refused.
xmlParserInputPtr safeLoader(const char* url, const char* /*id*/, xmlParserCtxtPtr ctxt) {
    // Counted before any check, so a refused request shows up as well.
    ++gLoaderRequests;
    const QString shown = QString::fromUtf8(url ? url : "");
    // No folder is set outside a schema compilation, so a document being parsed cannot open
    // anything through this loader.
    if (!tlsAllowedFolder) {
        loaderRefused(shown);
        return nullptr;
    }
    const QString local = localPathOf(url);
    // Links and ".." are resolved before the folder test, so a link inside the folder is judged by
    // where it leads. A missing file gives an empty path, which isInside() rejects.
    const QString canonical = local.isEmpty() ? QString() : QFileInfo(local).canonicalFilePath();
    if (!isInside(canonical, *tlsAllowedFolder) || !QFileInfo(canonical).isFile()) {
        loaderRefused(shown);
        return nullptr;
    }
    // Runs a whole parse inside the compilation that asked for this file. parseDom() opens its own
    // ErrorScope and FolderScope and restores ours on return, so the collector and the folder are
    // in force again for the next request.
    if (fileHasDoctype(canonical)) {
        loaderRefused(shown + QStringLiteral(" (contém DOCTYPE)"));
        return nullptr;
    }
    // Set only during the second compilation in Schema::load(); the first one reads the files as
    // they are.
    if (tlsChoiceRewrites) return rewrittenInput(ctxt, canonical);
    return xmlNewInputFromFile(ctxt, QFile::encodeName(canonical).constData());
}

// SAX hook: a DOCTYPE stops the parse before its subset is read.
void refuseInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    // The refusal is recorded before the parser is stopped, so recordError() already ignores
    // whatever errors the stop brings. An earlier refusal keeps its message.
    if (tlsCollector && !tlsCollector->refused) {
        tlsCollector->doctype = true;
        tlsCollector->refuse(ctxt && ctxt->input ? ctxt->input->line : 0, ctxt && ctxt->input ? ctxt->input->col : 0,
                             doctypeRefusedMessage());
    }
    xmlStopParser(ctxt);
}

// Line breaks in [p, end).
int countLineBreaks(const char* p, const char* end) {
    qint64 n = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: each line break adds one to its byte's counter, summed before a
    // counter could overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        // A matching byte compares to 0xFF, which is -1, so subtracting it adds one to that byte's
        // counter. After 255 blocks (4080 bytes) a counter can stand at 255, the most a byte
        // holds, and has to be summed.
        __m128i counters = _mm_setzero_si128();
        for (int blocks = 0; end - p >= 16 && blocks < 255; p += 16, ++blocks)
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        // The sum of absolute differences against zero adds up eight counters in each half of the
        // register; the shift by eight bytes brings down the upper half's sum.
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        n += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    // The last bytes, fewer than 16, or the whole range without SSE2. For 100 bytes the blocks
    // take 96 and this loop 4.
    for (; p < end; ++p) n += *p == '\n';
    return static_cast<int>(n);
}

// The bytes that end a stretch of a start tag: quotes, '=' and '>'.
struct TagStops {
    // Indexed with the byte as unsigned char: where char is signed, UTF-8 bytes from 0x80 up would
    // give a negative index.
    bool stop[256] = {};
    constexpr TagStops() {
        stop[static_cast<unsigned char>('"')] = stop[static_cast<unsigned char>('\'')] = true;
        // Outside quotes each '=' stands for one attribute, and only there does '>' end the tag;
        // feed() jumps over quoted values, so the same bytes inside them do not count.
        stop[static_cast<unsigned char>('=')] = stop[static_cast<unsigned char>('>')] = true;
    }
};
constexpr TagStops kTagStops;

}  // namespace

// ---- Shared with the record reader ---------------------------------------------------------

namespace internal {

// The one entry for structured errors, whether set globally, on a reader, on a schema parser or on
// a validator; ctx is the Collector given at registration.
void structuredHandler(void* ctx, xmlErrorPtr e) { recordError(static_cast<Collector*>(ctx), e); }

// The previous handlers are saved before the body replaces them, so scopes can nest, as when the
// loader checks a schema file for a DOCTYPE in the middle of a compilation. They must end in
// reverse order, which local variables ensure.
ErrorScope::ErrorScope(Collector* c)
    : prevCollector_(tlsCollector),
      prevStructured_(xmlStructuredError),
      prevStructuredCtx_(xmlStructuredErrorContext),
      prevGeneric_(xmlGenericError),
      prevGenericCtx_(xmlGenericErrorContext) {
    tlsCollector = c;
    xmlSetStructuredErrorFunc(c, structuredHandler);
    xmlSetGenericErrorFunc(c, genericHandler);
}

ErrorScope::~ErrorScope() {
    xmlSetStructuredErrorFunc(prevStructuredCtx_, prevStructured_);
    xmlSetGenericErrorFunc(prevGenericCtx_, prevGeneric_);
    tlsCollector = prevCollector_;
}

// Keeps the pointer, not a copy: the string has to outlive the scope.
FolderScope::FolderScope(const QString* folder) : prev_(tlsAllowedFolder) { tlsAllowedFolder = folder; }
FolderScope::~FolderScope() { tlsAllowedFolder = prev_; }

// The entity loader is global to the process, so it also serves libxml2 calls made elsewhere in
// the program. call_once makes a thread that comes second wait until both steps are done.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(safeLoader);
    });
}

bool AttributeScan::feed(const char* data, qint64 n) {
    const char* p = data;
    const char* const end = data + n;
    while (p < end) {
        switch (state_) {
            case Text:  // up to the next '<'
                // after() gives null when the chunk holds no such byte; the state then stays as it
                // is and p is moved to the end below.
                p = after(p, end, '<');
                if (p) state_ = Open;
                break;
            case Value:  // up to the closing quote
                p = after(p, end, quote_);
                if (p) state_ = Tag;
                break;
            case Tag: {
                while (p < end && !kTagStops.stop[static_cast<unsigned char>(*p)]) ++p;
                // The chunk ended inside the tag: the state and the count carry over to the next
                // one.
                if (p == end) break;
                const char ch = *p++;
                if (ch == '"' || ch == '\'') {
                    quote_ = ch;
                    state_ = Value;
                } else if (ch == '>') {
                    state_ = Text;
                } else if (++count_ > kMaxAttributes) {
                    // For a tag opened in an earlier chunk the line was saved then; tagStart_
                    // would point into a buffer that has since been refilled.
                    if (!tagLineKnown_) tagLine_ = lines_ + countLineBreaks(data, tagStart_) + 1;
                    return false;
                }
                break;
            }
            // The other states go byte by byte, as their end marks can be several bytes long and
            // split between two chunks.
            default: {
                const char ch = *p++;
                step(ch, p);
                break;
            }
        }
        if (!p) p = end;
    }
    // tagStart_ points into this chunk only, so the line of a tag still open is worked out before
    // the chunk is gone. This has to come before lines_ takes in the chunk's own breaks.
    if ((state_ == Tag || state_ == Value) && !tagLineKnown_) {
        tagLine_ = lines_ + countLineBreaks(data, tagStart_) + 1;
        tagLineKnown_ = true;
    }
    lines_ += countLineBreaks(data, end);
    return true;
}

// Returns the position just past c, or null when c is not in the range.
const char* AttributeScan::after(const char* p, const char* end, char c) {
    const void* at = std::memchr(p, c, static_cast<size_t>(end - p));
    return at ? static_cast<const char*>(at) + 1 : nullptr;
}

void AttributeScan::step(char ch, const char* next) {
    switch (state_) {
        case Open:
            if (ch == '!') {
                state_ = Bang;
                bang_.clear();
            } else if (ch == '?') {
                state_ = Pi;
            } else if (ch == '/') {
                state_ = Close;
            } else {
                state_ = Tag;
                count_ = 0;
                // next is already past ch, so this is the first character of the tag's name.
                tagStart_ = next - 1;
                tagLineKnown_ = false;
            }
            break;
        case Bang:
            // Collected until the kind is clear: "--" is a comment and "[CDATA[" a section, while
            // a beginning of either waits for more. In "<!DOCTYPE" the "D" already fits neither,
            // so it is a declaration.
            bang_ += ch;
            if (bang_ == "--") {
                state_ = Comment;
                // The opening dashes must not count towards the end: "<!-->" is still an open
                // comment.
                last_ = 0;
            } else if (bang_ == "[CDATA[") {
                state_ = CData;
                last_ = 0;
            } else if (!QByteArrayView("[CDATA[").startsWith(bang_) && bang_ != "-") {
                state_ = Decl;
                depth_ = 0;
                // The character that settled the kind is used up here, so a '>' or '[' must take
                // effect at once: "<!>" goes straight back to text.
                if (ch == '>')
                    state_ = Text;
                else if (ch == '[')
                    depth_ = 1;
            }
            break;
        case Comment:  // ends at "-->"
        case CData:    // ends at "]]>"
        {
            // last_ counts the marks in a row, and two or more before '>' close. In "]]]>" it
            // reaches 3 and the section ends; any other character sets it back to 0.
            const char mark = state_ == Comment ? '-' : ']';
            if (ch == '>' && last_ >= 2)
                state_ = Text;
            else
                last_ = ch == mark ? last_ + 1 : 0;
            break;
        }
        case Pi:
            // Here last_ holds the previous byte, not a count.
            if (ch == '>' && last_ == '?') state_ = Text;
            last_ = ch;
            break;
        case Decl:
            // A '>' inside brackets does not end the declaration. In "<!DOCTYPE a [<!ELEMENT b
            // ANY>]>" the first '>' comes at depth 1 and is passed over; the last comes at depth
            // 0.
            if (ch == '[')
                ++depth_;
            else if (ch == ']' && depth_ > 0)
                --depth_;
            else if (ch == '>' && depth_ == 0)
                state_ = Text;
            break;
        case Close:
            if (ch == '>') state_ = Text;
            break;
        // Text, Value and Tag never get here: feed() handles them in whole stretches.
        default:
            break;
    }
}

// libxml2's read callback: the number of bytes, 0 at the end, -1 on failure. An Input with neither
// file nor bytes reads as empty.
int inputRead(void* ctx, char* buffer, int len) {
    auto* in = static_cast<Input*>(ctx);
    qint64 n = 0;
    if (in->file) {
        n = in->file->read(buffer, len);
    } else if (in->bytes) {
        n = std::min<qint64>(len, in->bytes->size() - in->offset);
        std::memcpy(buffer, in->bytes->constData() + in->offset, static_cast<size_t>(n));
        in->offset += n;
    }
    if (n < 0) return -1;
    // The chunk is scanned before it is handed over, so libxml2 never builds the attributes of a
    // tag refused here.
    if (!in->scan.feed(buffer, n)) {
        if (in->collector) in->collector->refuse(in->scan.line(), 0, attributesRefusedMessage());
        return -1;  // libxml2 stops at a read error
    }
    return static_cast<int>(n);
}
// Closes nothing: the file or the bytes belong to the caller.
int inputClose(void*) { return 0; }

// Takes the errors out of the collector, so it is called once, at the end. valid implies
// wellFormed, and a result that is not valid has at least one error: when nothing was recorded, a
// general message is added.
ValidationResult finish(Collector& c, bool parsedOk, bool schemaApplied, bool schemaOk) {
    ValidationResult r;
    r.doctypeRefused = c.doctype;
    r.wellFormed = parsedOk && !c.refused && !c.parseError;
    r.valid = r.wellFormed && (!schemaApplied || (schemaOk && !c.schemaError));
    if (!r.valid && c.errors.isEmpty())
        c.add(0, 0,
              r.wellFormed ? QStringLiteral("Documento inválido segundo o esquema.")
                           : QStringLiteral("Documento XML mal formado."));
    if (c.overflow)
        c.errors.append(ValidationError{0, 0, QStringLiteral("Erros demais: os seguintes foram omitidos.")});
    r.errors = std::move(c.errors);
    return r;
}

// libxml2 keeps pointers to in and c, so both must outlive the reader. The collector is set first
// because creating the reader may already read input. The result is null when the reader cannot be
// created.
Reader newHardenedReader(Input& in, const QByteArray& url, Collector& c) {
    in.collector = &c;
    const char* u = url.isEmpty() ? nullptr : url.constData();
    Reader reader(xmlReaderForIO(inputRead, inputClose, &in, u, nullptr, kOptions));
    if (reader) xmlTextReaderSetStructuredErrorHandler(reader.get(), structuredHandler, &c);
    return reader;
}

bool plugSchema(xmlTextReaderPtr reader, _xmlSchema* compiled, ValidCtxt& vctxt, Collector& c) {
    vctxt.reset(xmlSchemaNewValidCtxt(compiled));
    if (!vctxt || xmlTextReaderSchemaValidateCtxt(reader, vctxt.get(), 0) != 0) {
        c.add(0, 0, QStringLiteral("Não foi possível iniciar a validação pelo esquema."));
        return false;
    }
    // Set after plugging, so this handler is the one left in force on the validator.
    xmlSchemaSetValidStructuredErrors(vctxt.get(), structuredHandler, &c);
    return true;
}

// The streaming counterpart of refuseInternalSubset(): the reader has no hook of ours and shows
// the DOCTYPE as a node.
bool refuseDoctypeNode(xmlTextReaderPtr reader, int type, Collector& c) {
    if (type != XML_READER_TYPE_DOCUMENT_TYPE) return false;
    c.doctype = true;
    c.refuse(xmlTextReaderGetParserLineNumber(reader), 0, doctypeRefusedMessage());
    return true;
}

// For a parse that failed before the DOCTYPE came out as a node: the partial tree still shows its
// subset. Asking for the document makes the reader give up its ownership, so failedDoc must free
// it, also when there is no DOCTYPE.
void refuseFailedDoctype(xmlTextReaderPtr reader, Collector& c, DocHolder& failedDoc) {
    failedDoc.reset(xmlTextReaderCurrentDoc(reader));
    if (failedDoc && (failedDoc->intSubset || failedDoc->extSubset)) {
        c.doctype = true;
        c.refuse(xmlTextReaderGetParserLineNumber(reader), 0, doctypeRefusedMessage());
    }
}

QString readerText(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

QList<StreamAttribute> readerAttributes(xmlTextReaderPtr reader) {
    QList<StreamAttribute> attributes;
    while (xmlTextReaderMoveToNextAttribute(reader) == 1)
        if (xmlTextReaderIsNamespaceDecl(reader) != 1)
            attributes.append(StreamAttribute{readerText(xmlTextReaderConstName(reader)),
                                              readerText(xmlTextReaderConstValue(reader))});
    // The loop leaves the reader on an attribute; without this step, later calls for the node's
    // name or value would answer for that attribute.
    xmlTextReaderMoveToElement(reader);
    return attributes;
}

ValidationResult openFailure(const QString& path, const QFile& f) {
    Collector c;
    c.parseError = true;
    c.add(0, 0, QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    return finish(c, false, false, false);
}

}  // namespace internal

namespace {

// Frees the context only; a tree it has returned stays with the caller.
struct ParserCtxtDeleter {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
using ParserCtxt = std::unique_ptr<xmlParserCtxt, ParserCtxtDeleter>;

ParserCtxt newHardenedCtxt() {
    ParserCtxt ctxt(xmlNewParserCtxt());
    // Replaces the handler in this context alone, not in libxml2's defaults.
    if (ctxt && ctxt->sax) ctxt->sax->internalSubset = refuseInternalSubset;
    return ctxt;
}

// DOM parse with the hardened context. Fills the collector; returns the tree or nullptr.
xmlDocPtr parseDom(Input& in, const QByteArray& url, Collector& c) {
    initOnce();
    ErrorScope scope(&c);
    FolderScope noFolder(nullptr);
    in.collector = &c;
    ParserCtxt ctxt = newHardenedCtxt();
    if (!ctxt) {
        c.add(0, 0, QStringLiteral("Sem memória para o analisador XML."));
        c.parseError = true;
        return nullptr;
    }
    const char* u = url.isEmpty() ? nullptr : url.constData();
    // With XML_PARSE_COMPACT short texts are stored inside the node itself, so the tree is meant
    // to be read and not changed.
    xmlDocPtr doc = xmlCtxtReadIO(ctxt.get(), inputRead, inputClose, &in, u, nullptr, kOptions | XML_PARSE_COMPACT);
    // A tree can come back from a parse that failed or was stopped; it is freed here, so the
    // caller gets either a complete tree or null.
    if (doc && (c.refused || !ctxt->wellFormed || doc->intSubset || doc->extSubset)) {
        if (!c.refused && (doc->intSubset || doc->extSubset)) {
            c.doctype = true;
            c.refuse(0, 0, doctypeRefusedMessage());
        }
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    // Makes sure a missing tree counts as a failure even when libxml2 reported nothing.
    if (!doc && !c.refused) c.parseError = true;
    return doc;
}

bool fileHasDoctype(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;  // the loader will fail to open it and report that
    Collector c;
    Input in;
    in.file = &f;
    xmlDocPtr doc = parseDom(in, QFile::encodeName(path), c);
    if (doc) xmlFreeDoc(doc);
    // Other errors are dropped with the local collector: a malformed schema gives false here, and
    // the compilation reports it.
    return c.doctype;
}

// Hands the reader's current node to the visitor: an element with its attributes (namespace
// declarations are not attributes), its end, or a piece of text.
void visitNode(xmlTextReaderPtr reader, int type, ElementVisitor& visitor) {
    switch (type) {
        case XML_READER_TYPE_ELEMENT: {
            const QString name = readerText(xmlTextReaderConstName(reader));
            const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
            visitor.startElement(name, readerAttributes(reader));
            // The reader gives no end node for "<a/>", so the end is sent here to keep starts and
            // ends in pairs.
            if (empty) visitor.endElement();
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            visitor.endElement();
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            // The pointer is the reader's own and holds until the next read; a visitor that keeps
            // the text has to copy it.
            visitor.text(reinterpret_cast<const char*>(xmlTextReaderConstValue(reader)));
            break;
        default:
            break;
    }
}

// Streams a document through xmlTextReader, with the schema when given, handing every node to
// the visitor when one is given.
ValidationResult streamValidate(Input& in, const QByteArray& url, const Schema* schema,
                                ElementVisitor* visitor = nullptr) {
    initOnce();
    Collector c;
    ErrorScope scope(&c);
    FolderScope noFolder(nullptr);
    // Declared before the reader: the reader unplugs the validator when it is freed, and a tree
    // taken from a failed reader outlives it.
    DocHolder failedDoc;
    ValidCtxt vctxt;
    Reader reader = newHardenedReader(in, url, c);
    if (!reader) {
        c.parseError = true;
        return finish(c, false, schema != nullptr, false);
    }
    if (schema && !plugSchema(reader.get(), schema->raw(), vctxt, c)) return finish(c, false, true, false);
    int ret = 1;
    bool prolog = true;
    // A schema error does not end the loop, so later ones are collected too; a refusal does.
    while ((ret = xmlTextReaderRead(reader.get())) == 1 && !c.refused) {
        // With no visitor, once past the prolog, reading alone drives the parser and the
        // validator.
        if (!prolog && !visitor) continue;
        const int type = xmlTextReaderNodeType(reader.get());
        if (prolog) {
            if (refuseDoctypeNode(reader.get(), type, c)) break;
            if (type == XML_READER_TYPE_ELEMENT) prolog = false;
        }
        if (visitor) visitNode(reader.get(), type, *visitor);
    }
    if (ret != 0 && !c.refused && prolog) refuseFailedDoctype(reader.get(), c, failedDoc);
    // prolog still true at the end means no element was found, which is not a document.
    const bool parsedOk = !c.refused && ret == 0 && !prolog;
    // After a schema error a read that fails is not marked as a parse error as well, unless no
    // text was recorded to explain it.
    if (!parsedOk && !c.refused && !c.schemaError)
        c.parseError = true;
    else if (ret != 0 && !c.refused && c.errors.isEmpty())
        c.parseError = true;
    const bool schemaOk = schema ? xmlTextReaderIsValid(reader.get()) == 1 : true;
    return finish(c, parsedOk, schema != nullptr, schemaOk);
}

ValidationResult streamFile(const QString& path, const Schema* schema, ElementVisitor* visitor) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return openFailure(path, f);
    Input in;
    in.file = &f;
    return streamValidate(in, QFile::encodeName(path), schema, visitor);
}

struct CacheEntry {
    std::shared_ptr<const Schema> schema;
};

// Held around each use of cache(), which has no locking of its own.
QMutex& cacheMutex() {
    static QMutex m;
    return m;
}
// Entries are added and never removed, so a schema file changed on disk is not compiled again
// while the process runs.
QHash<QString, std::shared_ptr<const Schema>>& cache() {
    static QHash<QString, std::shared_ptr<const Schema>> c;
    return c;
}

}  // namespace

QString attributesRefusedMessage() {
    return QStringLiteral(
               "O documento tem um elemento com mais de %1 atributos, mais do que qualquer layout usa: "
               "o arquivo não é lido.")
        .arg(kMaxAttributes);
}

QString doctypeRefusedMessage() {
    return QStringLiteral(
        "O documento contém uma declaração DOCTYPE, que não é aceita: "
        "arquivos com DTD ou entidades não são lidos.");
}

// ---- Schema ------------------------------------------------------------------------------

Schema::~Schema() {
    // The two forms come from separate compilations, so each is freed on its own.
    if (schema_) xmlSchemaFree(schema_);
    if (streaming_) xmlSchemaFree(streaming_);
}

QString Schema::targetNamespace() const {
    return schema_ && schema_->targetNamespace
               ? QString::fromUtf8(reinterpret_cast<const char*>(schema_->targetNamespace))
               : QString();
}

// Returns the cached schema or compiles it. error may be null and is written only on failure. A
// failure is not cached, so the next call tries again.
std::shared_ptr<const Schema> Schema::load(const QString& xsdPath, const QString& allowedFolder, QString* error) {
    initOnce();
    auto fail = [error](const QString& why) -> std::shared_ptr<const Schema> {
        if (error) *error = why;
        return nullptr;
    };
    const QString folder = canonicalFolder(allowedFolder);
    if (folder.isEmpty()) return fail(QStringLiteral("A pasta de esquemas não existe: %1").arg(allowedFolder));
    const QString path = QFileInfo(xsdPath).canonicalFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("O esquema não foi encontrado: %1").arg(xsdPath));
    if (!isInside(path, folder))
        return fail(QStringLiteral("O esquema %1 está fora da pasta de esquemas %2.").arg(xsdPath, allowedFolder));

    // The folder is part of the key because it decides which included files may be opened: the
    // same schema under another folder is a separate entry.
    const QString key = folder + QLatin1Char('\n') + path;
    // Held through the compilation: a second thread asking for the same schema waits and finds it
    // in the cache, and loads of other schemas wait too.
    QMutexLocker lock(&cacheMutex());
    if (auto it = cache().constFind(key); it != cache().constEnd()) return *it;

    if (fileHasDoctype(path))
        return fail(QStringLiteral("O esquema %1 foi recusado: %2").arg(xsdPath, doctypeRefusedMessage()));

    Collector c;
    // Run twice, with a collector each time. The folder is open to the loader only while this
    // runs.
    const auto compile = [&](Collector& into) -> xmlSchemaPtr {
        ErrorScope scope(&into);
        FolderScope allow(&folder);
        xmlSchemaPtr compiled = nullptr;
        xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
        if (pctxt) {
            xmlSchemaSetParserStructuredErrors(pctxt, structuredHandler, &into);
            compiled = xmlSchemaParse(pctxt);
            // The compiled schema does not depend on its parser context.
            xmlSchemaFreeParserCtxt(pctxt);
        }
        return compiled;
    };
    xmlSchemaPtr compiled = compile(c);
    if (!compiled) {
        QStringList lines;
        for (const ValidationError& e : c.errors)
            lines << (e.line > 0 ? QStringLiteral("linha %1: %2").arg(e.line).arg(e.message) : e.message);
        return fail(QStringLiteral("O esquema %1 não pôde ser compilado.%2")
                        .arg(xsdPath, lines.isEmpty() ? QString() : QStringLiteral("\r") + lines.join('\r')));
    }
    std::shared_ptr<Schema> s(new Schema());
    s->schema_ = compiled;
    {
        // The streaming form: kept only when it rewrote a choice and compiled (a schema whose
        // rewritten form libxml2 refuses is streamed as written).
        Collector ignored;
        int rewrites = 0;
        // Points to a local variable, so it must be null again before this block ends.
        tlsChoiceRewrites = &rewrites;
        xmlSchemaPtr streaming = compile(ignored);
        tlsChoiceRewrites = nullptr;
        if (streaming && rewrites > 0)
            s->streaming_ = streaming;
        else if (streaming)
            xmlSchemaFree(streaming);
    }
    s->path_ = path;
    s->folder_ = folder;
    // Stored only once both forms are in place, as other threads may use it from then on.
    cache().insert(key, s);
    return s;
}

// ---- Validation --------------------------------------------------------------------------

ValidationResult validateMemory(const QByteArray& xml, const Schema& schema) {
    Input in;
    in.bytes = &xml;
    return streamValidate(in, QByteArray(), &schema);
}

ValidationResult validateFile(const QString& path, const Schema& schema) { return streamFile(path, &schema, nullptr); }

// The visitor gets nodes as they are read, so it may have seen part of a document that turns out
// to be broken; the result tells.
ValidationResult streamElements(const QString& path, ElementVisitor& visitor) {
    return streamFile(path, nullptr, &visitor);
}

const RootAttribute* RootElement::attribute(const QString& ns, const QString& name) const {
    // The pointer leads into attributes and holds as long as that list is unchanged.
    for (const RootAttribute& a : attributes)
        if (a.namespaceUri == ns && a.localName == name) return &a;
    return nullptr;
}

// Reads no further than the root's start tag, so found says nothing about the rest of the
// document. It stays false for a file that cannot be opened, has a DOCTYPE or fails before its
// first element.
RootElement readRootElement(const QString& path) {
    RootElement root;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return root;
    initOnce();
    Collector c;
    ErrorScope scope(&c);
    FolderScope noFolder(nullptr);
    Input in;
    in.file = &f;
    Reader reader = newHardenedReader(in, QFile::encodeName(path), c);
    if (!reader) return root;
    const auto text = readerText;
    while (xmlTextReaderRead(reader.get()) == 1 && !c.refused) {
        const int type = xmlTextReaderNodeType(reader.get());
        if (type == XML_READER_TYPE_DOCUMENT_TYPE) break;
        if (type != XML_READER_TYPE_ELEMENT) continue;
        root.found = true;
        root.namespaceUri = text(xmlTextReaderConstNamespaceUri(reader.get()));
        root.localName = text(xmlTextReaderConstLocalName(reader.get()));
        // Unlike readerAttributes(), this keeps namespace declarations in the list.
        while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1)
            root.attributes.append(RootAttribute{text(xmlTextReaderConstNamespaceUri(reader.get())),
                                                 text(xmlTextReaderConstLocalName(reader.get())),
                                                 text(xmlTextReaderConstValue(reader.get()))});
        break;
    }
    return root;
}

ValidationResult checkWellFormed(const QByteArray& xml) {
    Input in;
    in.bytes = &xml;
    return streamValidate(in, QByteArray(), nullptr);
}

ValidationResult checkWellFormed(const QString& path) { return streamFile(path, nullptr, nullptr); }

// Checks a tree that is already parsed, so a non-null doc counts as well formed whatever the
// schema says.
ValidationResult validateDocument(const Document& doc, const Schema& schema) {
    initOnce();
    Collector c;
    if (!doc) {
        c.parseError = true;
        return finish(c, false, true, false);
    }
    ErrorScope scope(&c);
    FolderScope noFolder(nullptr);
    ValidCtxt vctxt(xmlSchemaNewValidCtxt(schema.raw()));
    if (!vctxt) {
        c.add(0, 0, QStringLiteral("Não foi possível iniciar a validação pelo esquema."));
        return finish(c, true, true, false);
    }
    xmlSchemaSetValidStructuredErrors(vctxt.get(), structuredHandler, &c);
    const int rc = xmlSchemaValidateDoc(vctxt.get(), doc.get());
    // xmlSchemaValidateDoc() gives a positive code for an invalid document and a negative one for
    // an internal failure; only 0 passes.
    return finish(c, true, true, rc == 0);
}

// ---- Document ----------------------------------------------------------------------------

Document::~Document() {
    if (doc_) xmlFreeDoc(doc_);
}

Document& Document::operator=(Document&& other) noexcept {
    // Assigning a document to itself would otherwise free its tree and then drop it.
    if (this != &other) {
        if (doc_) xmlFreeDoc(doc_);
        doc_ = other.doc_;
        other.doc_ = nullptr;
    }
    return *this;
}

_xmlNode* Document::root() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }

Document parseFileSafe(const QString& path, ValidationResult* result) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (result) *result = openFailure(path, f);
        return {};
    }
    Collector c;
    Input in;
    in.file = &f;
    xmlDocPtr doc = parseDom(in, QFile::encodeName(path), c);
    // No schema applies here, so the last argument has no effect and valid equals wellFormed.
    if (result) *result = finish(c, doc != nullptr, false, true);
    return Document(doc);
}

Document parseMemorySafe(const QByteArray& xml, ValidationResult* result) {
    Collector c;
    Input in;
    in.bytes = &xml;
    xmlDocPtr doc = parseDom(in, QByteArray(), c);
    if (result) *result = finish(c, doc != nullptr, false, true);
    return Document(doc);
}

namespace detail {
// The total since the process started, over all threads.
int loaderRequests() { return gLoaderRequests.load(); }
}  // namespace detail

}  // namespace zovran::xmlsafe
