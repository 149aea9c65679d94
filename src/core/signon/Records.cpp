/*
 * Packs the sign-on request and answer into fixed-layout records and unpacks them again. Each
 * value is enciphered to hex text, cut to its field and stored as a length byte followed by the
 * characters; parsing reverses these steps. The request has three fields of equal size, while the
 * answer takes its offsets and sizes from kAnswerLayout.
 */
#include "core/signon/Records.h"

namespace zovran::signon {
namespace {

// The cut applies to the enciphered text, not to the plain value, so a long value loses the end of
// its hex form.
QByteArray enciphered(const cipher::StringCipher& c, const QString& plain, int maxChars) {
    return c.textToCriptoHex(plain).left(maxChars).toLatin1();
}

// Here kept limits the plain text, after deciphering.
QString deciphered(const cipher::StringCipher& c, const QByteArray& hex, int kept) {
    return c.criptoHexToText(QString::fromLatin1(hex)).left(kept);
}

}  // namespace

// One byte of space goes to the length, and the rest of the field is zero-filled: "ABC" in a space
// of 5 becomes 3, A, B, C, 0. The record grows first if the field would pass its end.
void putShortString(QByteArray& out, int offset, int space, const QByteArray& text) {
    const QByteArray t = text.left(space - 1);
    if (out.size() < offset + space) out.resize(offset + space, '\0');
    out[offset] = static_cast<char>(t.size());
    for (int i = 0; i < space - 1; ++i) out[offset + 1 + i] = i < t.size() ? t.at(i) : '\0';
}

QByteArray shortStringAt(const QByteArray& record, int offset, int space) {
    if (offset >= record.size()) return {};
    // Read as unsigned, since a length above 127 could otherwise turn negative.
    int n = static_cast<unsigned char>(record.at(offset));
    // The stored length is limited by the field and then by the bytes present: length 9 in a space
    // of 5 at offset 0 of a 4-byte record gives 4, then 3.
    n = qMin(n, space - 1);
    n = qMin<qsizetype>(n, record.size() - offset - 1);
    return record.mid(offset + 1, n);
}

QByteArray buildRequest(const cipher::StringCipher& cipher, const Request& plain) {
    QByteArray out(kRequestSize, '\0');
    const QString values[3] = {plain.handle, plain.authText, plain.moduleNumber};
    for (int i = 0; i < 3; ++i)
        putShortString(out, i * kRequestFieldSize, kRequestFieldSize,
                       enciphered(cipher, values[i], kRequestFieldSize - 1));
    return out;
}

bool parseRequest(const cipher::StringCipher& cipher, const QByteArray& record, Request* plain) {
    // The size must match exactly, whereas parseAnswer accepts longer records. On false, plain is
    // left untouched.
    if (record.size() != kRequestSize) return false;
    QString* fields[3] = {&plain->handle, &plain->authText, &plain->moduleNumber};
    for (int i = 0; i < 3; ++i)
        *fields[i] = cipher.criptoHexToText(
            QString::fromLatin1(shortStringAt(record, i * kRequestFieldSize, kRequestFieldSize)));
    return true;
}

QByteArray buildAnswer(const cipher::StringCipher& cipher, const Answer& plain) {
    QByteArray out(kAnswerMinSize, '\0');
    // Values are paired with kAnswerLayout by position, so this order, the one in parseAnswer and
    // the layout must change together.
    const QString values[9] = {plain.login,  plain.field2, plain.displayName, plain.field4,    plain.field5,
                               plain.field6, plain.echo,   plain.loginState,  plain.permission};
    for (size_t i = 0; i < kAnswerLayout.size(); ++i) {
        const auto& f = kAnswerLayout[i];
        putShortString(out, f.offset, f.space, enciphered(cipher, values[i], f.space - 1));
    }
    return out;
}

bool parseAnswer(const cipher::StringCipher& cipher, const QByteArray& record, Answer* plain) {
    if (record.size() < kAnswerMinSize) return false;
    QString* fields[9] = {&plain->login,  &plain->field2, &plain->displayName, &plain->field4,    &plain->field5,
                          &plain->field6, &plain->echo,   &plain->loginState,  &plain->permission};
    for (size_t i = 0; i < kAnswerLayout.size(); ++i) {
        const auto& f = kAnswerLayout[i];
        // The last field may run to the end of a longer record.
        const int space = i + 1 == kAnswerLayout.size() ? static_cast<int>(record.size()) - f.offset : f.space;
        *fields[i] = deciphered(cipher, shortStringAt(record, f.offset, space), f.kept);
    }
    return true;
}

}  // namespace zovran::signon
