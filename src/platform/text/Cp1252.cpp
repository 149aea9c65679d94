/*
 * Converts between UTF-16 text and Windows-1252 bytes. Outside 0x80 to 0x9F a byte equals its code
 * point, so one table of 32 entries serves both ways: indexed when decoding, searched when
 * encoding.
 */
#include "platform/text/Cp1252.h"

namespace zovran::text {

namespace {
// 0x80..0x9F; the undefined bytes keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char16_t cp1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return char16_t(byte);
}

int cp1252Byte(char32_t ch) {
    // U+0080 to U+009F go to the table instead, since those bytes mostly stand for other
    // characters: U+20AC is found at index 0 and gives 0x80.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return int(ch);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch) return 0x80 + i;
    return -1;
}

QString decodeCp1252(const char* data, qsizetype size) {
    // One byte makes exactly one UTF-16 unit, so the loop fills the whole buffer.
    QString out(size, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < size; ++i) o[i] = QChar(cp1252Char(static_cast<unsigned char>(data[i])));
    return out;
}

QString decodeCp1252(const QByteArray& bytes) { return decodeCp1252(bytes.constData(), bytes.size()); }

QByteArray encodeCp1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Skips the low half, so the pair yields a single "?". A lone surrogate goes on to
            // cp1252Byte, is not found and also becomes "?".
            ++i;
            out.append('?');
            continue;
        }
        int b = cp1252Byte(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

}  // namespace zovran::text
