#include "platform/datapacket/PacketXml.h"

#include "platform/datapacket/DataPacket.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace zovran::datapacket {

void XmlDocDeleter::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

bool declaresEncoding(const QByteArray& bytes) {
    QByteArray head = bytes.left(200);
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3);
    if (!head.startsWith("<?xml")) return false;
    const int end = head.indexOf("?>");
    return end > 0 && head.left(end).contains("encoding");
}

namespace {
bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder(bytes);
    return !decoder.hasError();
}

struct CtxtDeleter {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
}  // namespace

XmlDocPtr parsePacketXml(const QByteArray& bytes) {
    // A packet written by a single-byte program carries its text in Windows-1252 without saying so.
    const char* encoding = nullptr;
    if (!declaresEncoding(bytes) && !isValidUtf8(bytes)) encoding = "WINDOWS-1252";

    std::unique_ptr<xmlParserCtxt, CtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) throw PacketError(QStringLiteral("Sem memória para ler o pacote de dados"));
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    XmlDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.constData(), int(bytes.size()), nullptr, encoding, options));
    if (!doc) {
        const xmlError* err = xmlCtxtGetLastError(ctxt.get());
        QString msg = err && err->message ? QString::fromUtf8(err->message).trimmed()
                                          : QStringLiteral("documento XML inválido");
        if (err) msg = QStringLiteral("linha %1: %2").arg(err->line).arg(msg);
        throw PacketError(QStringLiteral("Pacote de dados ilegível (%1)").arg(msg));
    }
    if (doc->intSubset || doc->extSubset)
        throw PacketError(QStringLiteral("Pacote de dados recusado: o documento declara um DOCTYPE"));
    return doc;
}

}  // namespace zovran::datapacket
