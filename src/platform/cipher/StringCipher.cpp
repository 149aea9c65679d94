/*
 * Turns text into hexadecimal cipher text and back under a four-character key. The constructor
 * refuses a bad key, so the other methods can count on a usable key_. Both directions draw the
 * same key stream for the byte count at hand and XOR it in, and since XOR undoes itself one stream
 * routine serves both. Only the key is kept between calls, so they can come in any order.
 */
#include "platform/cipher/StringCipher.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

#include "platform/text/Cp1252.h"

namespace zovran::cipher {
namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

}  // namespace

bool StringCipher::isValidKey(const QString& key) {
    if (key.size() != 4) return false;
    for (QChar c : key) {
        // ASCII punctuation: printable, not blank, not a letter or digit.
        const char16_t u = c.unicode();
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (u < 0x21 || u > 0x7E || alnum) return false;
    }
    return true;
}

StringCipher::StringCipher(const QString& key) {
    if (!isValidKey(key)) throw CipherError("a chave da cifra deve ter 4 caracteres de pontuação");
    key_ = key.toLatin1();
}

QByteArray StringCipher::keyStream(int length) const {
    // Blocks of HMAC-SHA256(key, label || block number), concatenated.
    QByteArray stream;
    stream.reserve(length + 32);
    quint32 block = 0;
    // Each hash adds 32 bytes and the last may overshoot: length 40 takes two blocks, 64 bytes,
    // cut back to 40.
    while (stream.size() < length) {
        QByteArray msg("zovran-signon");
        char counter[4];
        // A fixed byte order gives both ends the same stream whatever their processor.
        qToBigEndian(block++, counter);
        msg.append(counter, 4);
        stream.append(QMessageAuthenticationCode::hash(msg, key_, QCryptographicHash::Sha256));
    }
    stream.truncate(length);
    return stream;
}

QString StringCipher::textToCriptoHex(const QString& plain) const {
    QByteArray bytes = text::encodeCp1252(plain);
    const QByteArray ks = keyStream(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ ks[i]);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

bool StringCipher::criptoHexToText(const QString& hex, QString* plain) const {
    // Cleared before the checks, because the one-argument form ignores the result and returns
    // whatever is left here.
    plain->clear();
    if (hex.size() % 2 != 0) return false;
    QByteArray bytes(hex.size() / 2, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        const int hi = hexDigit(hex.at(2 * i));
        const int lo = hexDigit(hex.at(2 * i + 1));
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<char>(hi * 16 + lo);
    }
    const QByteArray ks = keyStream(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ ks[i]);
    *plain = text::decodeCp1252(bytes);
    return true;
}

QString StringCipher::criptoHexToText(const QString& hex) const {
    QString plain;
    criptoHexToText(hex, &plain);
    return plain;
}

}  // namespace zovran::cipher
