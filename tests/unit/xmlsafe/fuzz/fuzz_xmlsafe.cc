// libFuzzer target for the hardened parser entry points: any byte string must be refused or accepted
// without a crash, a leak, or a resource opened by libxml2 itself, and the record reader must read
// it as the other parses do (validating it against a schema as the streamed validation does).
#include "platform/xmlsafe/RecordReader.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace zovran::xmlsafe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<const Schema> schema =
        Schema::load(QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit/xsd/lancamentos.xsd"),
                     QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit/xsd"));
    static const int baseline = detail::loaderRequests(); // the schema's own files
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ValidationResult dom;
    Document doc = parseMemorySafe(bytes, &dom);
    const ValidationResult streamed = checkWellFormed(bytes);
    if (schema) {
        validateMemory(bytes, *schema);
        if (doc)
            validateDocument(doc, *schema);
    }
    // A DOCTYPE refused by either parse is never accepted by the other; what the streaming reader
    // accepts the tree parse accepts too (the tree parse tolerates trailing NUL bytes).
    if ((dom.doctypeRefused || streamed.doctypeRefused) && (dom.wellFormed || streamed.wellFormed))
        std::abort();
    if (streamed.wellFormed && !dom.wellFormed)
        std::abort();
    // The record reader (containers at the top two levels, a depth libxml2 never reaches) ends
    // exactly when the streaming check accepts, and refuses a DOCTYPE as it does.
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.xml"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    RecordReaderLimits limits;
    limits.maxDepth = 100000;
    RecordReader reader(path, [](const QString&, int depth) { return depth < 2; }, limits);
    RecordReader::Event event;
    while ((event = reader.next()) != RecordReader::Event::End && event != RecordReader::Event::Error) {
        if (event == RecordReader::Event::Record && reader.record().parent != &reader.container())
            std::abort();
    }
    if ((event == RecordReader::Event::End) != streamed.wellFormed || reader.result().ok() != streamed.wellFormed)
        std::abort();
    if (reader.result().doctypeRefused != streamed.doctypeRefused)
        std::abort();
    // Given the schema, the record reader validates in its one pass: it ends as the streamed
    // validation of the file does, with the same first error, whether it hands every record over
    // or skips the rest after the first one.
    if (schema) {
        const ValidationResult validated = validateFile(path, *schema);
        for (const bool skips : {false, true}) {
            RecordReader validating(path, [](const QString&, int depth) { return depth < 2; }, limits, schema.get());
            while ((event = validating.next()) != RecordReader::Event::End && event != RecordReader::Event::Error) {
                if (skips && event == RecordReader::Event::Record) {
                    event = validating.skipToEnd();
                    break;
                }
            }
            if ((event == RecordReader::Event::End) != validated.ok() || validating.result().ok() != validated.ok())
                std::abort();
            if (!validated.ok() && !validating.limitExceeded()
                && validating.result().firstMessage() != validated.firstMessage())
                std::abort();
        }
    }
    if (detail::loaderRequests() != baseline)
        std::abort(); // libxml2 tried to open something on its own
    return 0;
}
