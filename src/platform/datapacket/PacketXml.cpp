/*
 * Settles a packet's encoding, then parses its bytes into an owned libxml2 tree. Bytes that
 * declare no encoding and do not decode as UTF-8 get a Windows-1252 declaration first; everything
 * else goes to the shared parse unchanged. A parse that yields no document becomes a PacketError
 * with a message for the user.
 */
#include "platform/datapacket/PacketXml.h"

#include "platform/datapacket/DataPacket.h"

#include "platform/xmlsafe/XmlSafe.h"

#include <QStringDecoder>

#include <libxml/tree.h>

namespace zovran::datapacket {

void XmlDocDeleter::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

// Looks at the first 200 bytes only, so a declaration whose "?>" lies further on counts as absent.
// A UTF-8 byte order mark is skipped before the test.
bool declaresEncoding(const QByteArray& bytes) {
    QByteArray head = bytes.left(200);
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3);
    if (!head.startsWith("<?xml")) return false;
    const int end = head.indexOf("?>");
    return end > 0 && head.left(end).contains("encoding");
}

namespace {
bool isValidUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the input an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder(bytes);
    return !decoder.hasError();
}

// Names Windows-1252 in the XML declaration (adding one when there is none).
QByteArray declareWindows1252(const QByteArray& bytes) {
    if (bytes.startsWith("<?xml")) {
        const int end = bytes.indexOf("?>");
        if (end > 0) {
            QByteArray decl = bytes.left(end);
            const int version = decl.indexOf("version");
            // 5 is the length of "<?xml", the fallback when no quoted version is found.
            int insertAt = 5;
            if (version > 0) {
                // After the version's quoted value.
                int q1 = version;
                while (q1 < decl.size() && decl.at(q1) != '"' && decl.at(q1) != '\'') ++q1;
                const int q2 = q1 < decl.size() ? decl.indexOf(decl.at(q1), q1 + 1) : -1;
                // XML wants encoding after version and before standalone. In <?xml version="1.0"?>
                // the quotes are at 14 and 18, so the insertion goes to 19.
                if (q2 > 0) insertAt = q2 + 1;
            }
            return bytes.left(insertAt) + " encoding=\"windows-1252\"" + bytes.mid(insertAt);
        }
    }
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + bytes;
}
}  // namespace

XmlDocPtr parsePacketXml(const QByteArray& bytes) {
    // A packet written by a single-byte program carries its text in Windows-1252 without saying so.
    const QByteArray input = !declaresEncoding(bytes) && !isValidUtf8(bytes) ? declareWindows1252(bytes) : bytes;
    xmlsafe::ValidationResult result;
    xmlsafe::Document doc = xmlsafe::parseMemorySafe(input, &result);
    if (!doc) {
        if (result.doctypeRefused)
            throw PacketError(QStringLiteral("Pacote de dados recusado: o documento declara um DOCTYPE"));
        QString msg = result.errors.isEmpty() ? QStringLiteral("documento XML inválido") : result.firstMessage();
        if (!result.errors.isEmpty() && result.errors.first().line > 0)
            msg = QStringLiteral("linha %1: %2").arg(result.errors.first().line).arg(msg);
        throw PacketError(QStringLiteral("Pacote de dados ilegível (%1)").arg(msg));
    }
    // Ownership passes from the parser's document to the returned pointer, whose deleter frees the
    // tree.
    return XmlDocPtr(doc.release());
}

}  // namespace zovran::datapacket
