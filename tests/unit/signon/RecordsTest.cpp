/*
 * Fixes the byte layout of the sign-on request and answer, and the module number derived from an
 * executable's name. Records are built from plain values, compared with separately enciphered text
 * at fixed offsets, and then parsed back. Each field is a length byte followed by hex digits
 * within a fixed space, so a long value is cut and cannot move the next field. Other tests damage
 * or shorten records to show which faults refuse the whole record and which affect one field.
 */
#include <gtest/gtest.h>

#include "core/signon/ModuleNumber.h"
#include "core/signon/Records.h"

using namespace zovran;
using namespace zovran::signon;

namespace {
const cipher::StringCipher kCipher("#$%&");
}

TEST(SignOnRecords, RequestIsThreeShortStringsOf101Bytes) {
    // The two adjacent literals join into one authentication text of 24 characters, which takes 48
    // hex digits.
    const Request plain{"123456",
                        "AUTENTICACAOXYZ123"
                        "123456",
                        "17"};
    const QByteArray r = buildRequest(kCipher, plain);
    ASSERT_EQ(r.size(), 303);
    const QString values[3] = {plain.handle, plain.authText, plain.moduleNumber};
    for (int i = 0; i < 3; ++i) {
        // One length byte and 100 bytes of digits per field put the starts at 0, 101 and 202. "17"
        // fills 4 digits and leaves 96 zero bytes.
        const int off = i * 101;
        const QByteArray hex = kCipher.textToCriptoHex(values[i]).toLatin1();
        EXPECT_EQ(static_cast<unsigned char>(r.at(off)), hex.size()) << i;
        EXPECT_EQ(r.mid(off + 1, hex.size()), hex) << i;
        EXPECT_EQ(r.mid(off + 1 + hex.size(), 100 - hex.size()), QByteArray(100 - hex.size(), '\0')) << i;
    }
    Request back;
    ASSERT_TRUE(parseRequest(kCipher, r, &back));
    EXPECT_EQ(back.handle, plain.handle);
    EXPECT_EQ(back.authText, plain.authText);
    EXPECT_EQ(back.moduleNumber, plain.moduleNumber);
    EXPECT_FALSE(parseRequest(kCipher, r.left(302), &back));
}

TEST(SignOnRecords, RequestFieldsAreCutTo100HexCharacters) {
    // 80 characters would need 160 digits; the field holds 100, which is 50 characters.
    const Request plain{"1", QString(80, QChar('A')), "0"};
    const QByteArray r = buildRequest(kCipher, plain);
    ASSERT_EQ(r.size(), 303);
    EXPECT_EQ(static_cast<unsigned char>(r.at(101)), 100);
    Request back;
    ASSERT_TRUE(parseRequest(kCipher, r, &back));
    EXPECT_EQ(back.authText, QString(50, QChar('A')));
    EXPECT_EQ(back.moduleNumber, "0");  // the next field is untouched by the long one
}

TEST(SignOnRecords, AnswerFieldsSitAtTheirOffsets) {
    Answer a{"LOGIN", "F2", "NOME COMPLETO", "F4", "ABCDE", "F6", "ECO", "T", "T"};
    const QByteArray r = buildAnswer(kCipher, a);
    ASSERT_EQ(r.size(), 890);
    // The spacing gives each field's space with its length byte: 121 for the login and the display
    // name, 112 for the login state, 101 for the others before the last. The permission has the 31
    // bytes from 859 to the end.
    const int offsets[9] = {0, 121, 222, 343, 444, 545, 646, 747, 859};
    const QString values[9] = {a.login,  a.field2, a.displayName, a.field4,    a.field5,
                               a.field6, a.echo,   a.loginState,  a.permission};
    for (int i = 0; i < 9; ++i) {
        const QByteArray hex = kCipher.textToCriptoHex(values[i]).toLatin1();
        EXPECT_EQ(static_cast<unsigned char>(r.at(offsets[i])), hex.size()) << i;
        EXPECT_EQ(r.mid(offsets[i] + 1, hex.size()), hex) << i;
    }
    Answer back;
    ASSERT_TRUE(parseAnswer(kCipher, r, &back));
    EXPECT_EQ(back.login, "LOGIN");
    EXPECT_EQ(back.displayName, "NOME COMPLETO");
    EXPECT_EQ(back.field5, "ABCDE");  // cut to 3 by the hand-off, not by the record
    EXPECT_EQ(back.echo, "ECO");
    EXPECT_EQ(back.loginState, "T");
    EXPECT_EQ(back.permission, "T");
}

TEST(SignOnRecords, AnswerShorterThan890BytesIsRefused) {
    const QByteArray r = buildAnswer(kCipher, Answer{"L", "", "N", "", "", "", "E", "T", "T"});
    Answer back;
    EXPECT_TRUE(parseAnswer(kCipher, r, &back));
    // 858 bytes stop one short of the permission's length byte, and 889 one short of the whole
    // record.
    for (int size : {0, 1, 858, 889}) EXPECT_FALSE(parseAnswer(kCipher, r.left(size), &back)) << size;
}

// A main module may write longer texts than the module keeps: the login state keeps 10 characters,
// the permission 30, and the last field may run past byte 890 in a longer record.
TEST(SignOnRecords, DecipheredValuesKeepAtMostTheirCharacters) {
    // Longer than the 890 bytes needed, so the permission's 142 digits fit after offset 859.
    QByteArray r(1200, '\0');
    const QString longState = QString("T") + QString(40, QChar('x'));
    const QString longPermission = QString("T") + QString(70, QChar('y'));
    // The third argument is the field's space including the length byte. The 41 characters need 82
    // digits and fit, so the cut to 10 happens in parseAnswer and not here.
    putShortString(r, 747, 112, kCipher.textToCriptoHex(longState).toLatin1());
    putShortString(r, 859, 200, kCipher.textToCriptoHex(longPermission).toLatin1());
    // 70 characters need 140 digits, but a space of 121 leaves room for 120, so this one is
    // already cut on writing.
    putShortString(r, 0, 121, kCipher.textToCriptoHex(QString(70, QChar('L'))).toLatin1());
    Answer back;
    ASSERT_TRUE(parseAnswer(kCipher, r, &back));
    EXPECT_EQ(back.loginState, longState.left(10));
    EXPECT_EQ(back.permission, longPermission.left(30));
    EXPECT_EQ(back.login, QString(60, QChar('L')));  // 120 hex characters hold 60
}

TEST(SignOnRecords, MalformedFieldsReadSafely) {
    QByteArray r = buildAnswer(kCipher, Answer{"L", "", "N", "", "", "", "E", "T", "T"});
    // One damaged field does not refuse the record: parsing still succeeds, the login comes back
    // empty and the display name after it is intact.
    r[0] = static_cast<char>(255);     // a length beyond the field's space
    r[1] = 'Z';                        // not hexadecimal
    r[889] = static_cast<char>(0x41);  // stray byte after the permission text
    r[859] = static_cast<char>(200);   // length beyond the end of the record
    Answer back;
    ASSERT_TRUE(parseAnswer(kCipher, r, &back));
    EXPECT_TRUE(back.login.isEmpty());
    EXPECT_EQ(back.displayName, "N");
    // Claims only that the damaged permission cannot pass for a granted one, not what text it
    // becomes.
    EXPECT_NE(back.permission, "T");
}

TEST(SignOnRecords, ModuleNumberOfTheExecutable) {
    // Folder, letter case and the .EXE ending make no difference to the number; an unknown or
    // empty name gives 0.
    struct Case {
        const char* file;
        const char* number;
    } cases[] = {
        {"ZOVRAN8_2015.EXE", "17"},
        {"zovran8_2015.exe", "17"},
        {"/opt/tulk/zovran", "17"},
        {"TULK8.EXE", "1"},
        {"RPPS8.EXE", "21"},
        {"OUTRO.EXE", "0"},
        {"", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(NUMERO_MODULO(c.file), c.number) << c.file;
}
