#pragma once
// Windows-1252, the code page of the suite's settings files, its database texts and of the
// files delivered to the court.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zovran::text {

// Each byte to its character. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control of the same value, as Windows itself does.
QString decodeCp1252(const QByteArray& bytes);
QString decodeCp1252(const char* data, qsizetype size);

// Each character to its byte; "?" for a character the code page lacks (a surrogate pair counts
// as one character).
QByteArray encodeCp1252(QStringView text);

// The byte of one character, or -1 when Windows-1252 lacks it.
int cp1252Byte(char32_t ch);

// The character of one byte.
char16_t cp1252Char(unsigned char byte);

}  // namespace zovran::text
