/*
 * Converts between UTF-16 text and the bytes of a connection's character set, chosen from its
 * Firebird name. Code page 1252 differs from Latin-1 only in bytes 0x80 to 0x9F, so one 32-entry
 * table serves decoding and its inverse serves encoding. Characters that the single-byte sets lack
 * become '?' rather than raising an error.
 */
#include "platform/db/Charset.h"

#include <array>
#include <unordered_map>

namespace zovran::db {

namespace {
// Code page 1252, bytes 0x80-0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same number (as Windows' own conversion does), so every byte round-trips.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Built from kHigh on first use, which the language makes thread-safe for a local static, and only
// read afterwards.
const std::unordered_map<char16_t, char>& reverseHigh() {
    static const std::unordered_map<char16_t, char> m = [] {
        std::unordered_map<char16_t, char> r;
        for (int i = 0; i < 32; ++i) r.emplace(kHigh[size_t(i)], char(0x80 + i));
        return r;
    }();
    return m;
}
}  // namespace

// Spaces around the name are dropped, so " utf8 " gives Utf8. OCTETS is handled like NONE, and
// UNICODE_FSS like UTF8.
Charset charsetFromName(const QString& name) {
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("UTF8") || n == QLatin1String("UTF-8") || n == QLatin1String("UNICODE_FSS"))
        return Charset::Utf8;
    if (n == QLatin1String("ISO8859_1") || n == QLatin1String("LATIN1")) return Charset::Latin1;
    if (n == QLatin1String("NONE") || n == QLatin1String("OCTETS")) return Charset::None;
    return Charset::Win1252;
}

unsigned charsetId(Charset cs) {
    switch (cs) {
        case Charset::Win1252:
            return 53;
        case Charset::Utf8:
            return 4;
        case Charset::Latin1:
            return 21;
        case Charset::None:
            return 0;
    }
    return 53;
}

QByteArray encodeText(const QString& text, Charset cs) {
    switch (cs) {
        case Charset::Utf8:
            return text.toUtf8();
        case Charset::Latin1: {
            QByteArray out(text.size(), Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i) {
                char16_t c = text[i].unicode();
                // Each UTF-16 unit gives exactly one byte, so the buffer needs no trimming.
                out[i] = c < 0x100 ? char(c) : '?';
            }
            return out;
        }
        case Charset::Win1252:
        case Charset::None:
            break;
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto& rev = reverseHigh();
    qsizetype o = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // 0x80 to 0x9F are left out because those bytes mean other characters: U+20AC is found in
        // the table and becomes 0x80, U+0081 stays 0x81, while U+0085 is not in the table and
        // becomes '?'.
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out[o++] = char(c);
        } else if (auto it = rev.find(c); it != rev.end()) {
            out[o++] = it->second;
        } else {
            // A surrogate pair is one character that the code page lacks: one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
            out[o++] = '?';
        }
    }
    // The buffer was sized at one byte per UTF-16 unit, and each surrogate pair filled only one
    // byte for its two units.
    out.truncate(o);
    return out;
}

QString decodeText(const char* data, int size, Charset cs) {
    // Malformed sequences become U+FFFD; they do not fail the call.
    if (cs == Charset::Utf8) return QString::fromUtf8(data, size);
    QString out(size, Qt::Uninitialized);
    QChar* p = out.data();
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    if (cs == Charset::Win1252 || cs == Charset::None) {
        for (int i = 0; i < size; ++i) {
            unsigned char c = b[i];
            // Byte 0x80 gives U+20AC through the table, while 0xE7 is its own code point, U+00E7.
            p[i] = (c >= 0x80 && c < 0xA0) ? QChar(kHigh[c - 0x80]) : QChar(char16_t(c));
        }
    } else {
        for (int i = 0; i < size; ++i) p[i] = QChar(char16_t(b[i]));
    }
    return out;
}

}  // namespace zovran::db
