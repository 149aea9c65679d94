#pragma once
// The two records of the sign-on exchange with the suite's main module, byte for byte.
//
// Request (module to main module), 303 bytes: three short strings of 101 bytes (a length byte, up
// to 100 8-bit characters, zeros after the text), each the cipher's hexadecimal text of a value cut
// to 100 characters:
//   0    the module's handle in decimal
//   101  the authentication text followed by the handle in decimal
//   202  the module number of this executable
//
// Answer (main module to module), at least 890 bytes: short strings at fixed offsets, each the
// hexadecimal text of a value; the deciphered value keeps at most the characters shown.
//   offset  space  kept  meaning
//   0       121    120   login
//   121     101    100   field 2
//   222     121    120   display name
//   343     101    100   field 4
//   444     101    100   field 5 (3 characters kept afterwards)
//   545     101    100   field 6
//   646     101    100   echo of the request's second field
//   747     112    10    login state: "F" nobody signed in, "T" otherwise
//   859     >= 31  30    permission: "T" when the user may open this module
#include <QByteArray>
#include <QString>
#include <array>

#include "platform/cipher/StringCipher.h"

namespace zovran::signon {

inline constexpr int kRequestSize = 303;
inline constexpr int kRequestFieldSize = 101;
inline constexpr int kAnswerMinSize = 890;

struct AnswerLayoutField {
    int offset;
    int space;  // bytes up to the next field (the last: its minimum)
    int kept;   // characters kept of the deciphered value
};
inline constexpr std::array<AnswerLayoutField, 9> kAnswerLayout{{
    {0, 121, 120},
    {121, 101, 100},
    {222, 121, 120},
    {343, 101, 100},
    {444, 101, 100},
    {545, 101, 100},
    {646, 101, 100},
    {747, 112, 10},
    {859, 31, 30},
}};

// The plain values of a request.
struct Request {
    QString handle;        // decimal
    QString authText;      // the authentication text followed directly by the handle
    QString moduleNumber;  // "0" to "21"
};

// The deciphered values of an answer.
struct Answer {
    QString login;
    QString field2;
    QString displayName;
    QString field4;
    QString field5;
    QString field6;
    QString echo;
    QString loginState;
    QString permission;
};

// A short string of `space` bytes at the front of `out`: length byte, text, zeros. The text is cut
// to space - 1 characters.
void putShortString(QByteArray& out, int offset, int space, const QByteArray& text);
// The text of the short string at offset, no longer than space - 1 and the bytes that are there.
QByteArray shortStringAt(const QByteArray& record, int offset, int space);

// The enciphered request record (303 bytes).
QByteArray buildRequest(const cipher::StringCipher& cipher, const Request& plain);
// The plain values of a request record; false when it is not 303 bytes.
bool parseRequest(const cipher::StringCipher& cipher, const QByteArray& record, Request* plain);

// The enciphered answer record (890 bytes).
QByteArray buildAnswer(const cipher::StringCipher& cipher, const Answer& plain);
// The deciphered values of an answer record; false (and nothing read) when it is shorter than
// 890 bytes. A field whose text is not valid hexadecimal reads as empty text.
bool parseAnswer(const cipher::StringCipher& cipher, const QByteArray& record, Answer* plain);

}  // namespace zovran::signon
