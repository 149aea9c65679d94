#pragma once
// The string cipher of the sign-on exchange with the suite's main module.
//
// A text is turned into 8-bit bytes (Windows-1252; a character it lacks becomes "?"), each byte
// is combined with a key stream drawn from the shared key, and the result is written as upper-case
// hexadecimal text, two digits per byte. Deciphering reverses it. The key stream depends only on
// the key and the position, so a hexadecimal text cut after an even number of digits deciphers to
// the beginning of the plain text, which the fixed-size fields of the exchange rely on.
//
// The cipher keeps the exchanged fields out of plain sight; it is not what authenticates the peer
// (the transport checks that the peer runs under the same user, and the echo check binds the answer
// to the request).
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace zovran::cipher {

class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StringCipher {
public:
    // The key shared with the main module: exactly 4 ASCII punctuation characters.
    // Throws CipherError for any other key.
    explicit StringCipher(const QString& key);

    static bool isValidKey(const QString& key);

    // Plain text to hexadecimal text (TextToCriptoHex).
    QString textToCriptoHex(const QString& plain) const;
    // Hexadecimal text back to plain text (CriptoHexToText). Returns false, and leaves *plain
    // empty, when the text is not an even number of hexadecimal digits.
    bool criptoHexToText(const QString& hex, QString* plain) const;
    // Convenience form: the plain text, or empty text for an invalid hexadecimal text.
    QString criptoHexToText(const QString& hex) const;

private:
    QByteArray keyStream(int length) const;
    QByteArray key_;
};

}  // namespace zovran::cipher
