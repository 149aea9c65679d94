#pragma once
// The one place where a data packet's bytes become a DOM: the shared hardened parse (no DTD
// loading, no entity substitution, no network, and a document that declares a DOCTYPE is refused).
#include <QByteArray>
#include <memory>

struct _xmlDoc;

namespace zovran::datapacket {

struct XmlDocDeleter {
    void operator()(_xmlDoc* doc) const;
};
using XmlDocPtr = std::unique_ptr<_xmlDoc, XmlDocDeleter>;

// Throws PacketError with the parser's message (line included) when the bytes are not a
// well-formed document or carry a DOCTYPE.
XmlDocPtr parsePacketXml(const QByteArray& bytes);

// True when the bytes name their encoding in an XML declaration.
bool declaresEncoding(const QByteArray& bytes);

}  // namespace zovran::datapacket
