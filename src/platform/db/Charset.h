#pragma once
// Text to and from the connection's character set. WIN1252 (the suite's databases) is converted
// with our own table so nothing depends on the platform's codecs; a character that code page 1252
// lacks becomes '?'. UTF8 and the Latin-1 family are supported too. A connection in character set
// NONE gets the bytes as stored, which in the suite's databases are code page 1252: NONE is read
// and written as WIN1252.
#include <QByteArray>
#include <QString>

namespace zovran::db {

enum class Charset { Win1252, Utf8, Latin1, None };

// "WIN1252", "UTF8", "ISO8859_1", "NONE" (case-insensitive); unknown names give Win1252.
Charset charsetFromName(const QString& name);
// Firebird's character set id (WIN1252 53, UTF8 4, ISO8859_1 21, NONE 0).
unsigned charsetId(Charset cs);

QByteArray encodeText(const QString& text, Charset cs);
QString decodeText(const char* data, int size, Charset cs);

}  // namespace zovran::db
