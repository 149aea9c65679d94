/*
 * Checks that StringCipher turns text into uppercase hexadecimal and back, and that it refuses bad
 * keys and malformed hex. Most tests encipher with textToCriptoHex and feed the result to
 * criptoHexToText, so they fix the round trip and not particular enciphered bytes. Both forms of
 * criptoHexToText are used: one reports success through its return value and fills a string, the
 * other returns the text directly.
 */
#include <gtest/gtest.h>

#include "platform/cipher/StringCipher.h"

using zovran::cipher::CipherError;
using zovran::cipher::StringCipher;

TEST(StringCipher, RoundTripsTextsOfTheExchange) {
    const StringCipher c("#$%&");
    const QString cases[] = {
        "",
        "MASTER",
        "JOSÉ DA CONCEIÇÃO",
        "ABCDEFGHIJKLMNOPQR1234567890",
        "preço € “aspas” – traço",  // Windows-1252 characters outside Latin-1
        QString(60, QChar('Z')),
    };
    for (const QString& plain : cases) {
        const QString hex = c.textToCriptoHex(plain);
        // Two hex digits per character hold only with a single-byte code page: "MASTER" must give
        // 12 digits, and the euro sign two like a letter.
        EXPECT_EQ(hex.size(), plain.size() * 2) << plain.toStdString();
        EXPECT_EQ(hex, hex.toUpper());
        QString back;
        ASSERT_TRUE(c.criptoHexToText(hex, &back)) << plain.toStdString();
        EXPECT_EQ(back, plain);
        // Shows that the text was changed and not just written as hex. Empty text is left out
        // because both sides would be empty.
        if (!plain.isEmpty()) EXPECT_NE(hex, QString::fromLatin1(plain.toLatin1().toHex().toUpper()));
    }
}

TEST(StringCipher, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const StringCipher c("!!!!");
    EXPECT_EQ(c.criptoHexToText(c.textToCriptoHex(QString::fromUtf8("a\u4e2db"))), "a?b");
}

TEST(StringCipher, ACutHexTextDeciphersToThePlainTextsBeginning) {
    // Request fields are cut to 100 hexadecimal characters.
    const StringCipher c(".,;:");
    // 58 characters make 116 digits; the cut at 100 leaves 50 whole characters. An odd cut would
    // be refused as invalid hex.
    const QString plain = QString("AUTENTICACAOTEXTO1") + QString(40, QChar('9'));
    const QString hex = c.textToCriptoHex(plain).left(100);
    EXPECT_EQ(c.criptoHexToText(hex), plain.left(50));
}

TEST(StringCipher, DifferentKeysGiveDifferentTextsAndDoNotDecipherEachOther) {
    // The keys differ only in their last character.
    const StringCipher a("#$%&"), b("#$%'");
    const QString hex = a.textToCriptoHex("USUARIO");
    EXPECT_NE(hex, b.textToCriptoHex("USUARIO"));
    EXPECT_NE(b.criptoHexToText(hex), "USUARIO");
}

TEST(StringCipher, InvalidHexTextsAreRefused) {
    const StringCipher c("#$%&");
    const char* cases[] = {"A", "ABC", "GG", "12 4", "0x12"};
    for (const char* hex : cases) {
        // Filled beforehand so that the emptiness check proves a refusal clears the output.
        QString plain = "left over";
        EXPECT_FALSE(c.criptoHexToText(hex, &plain)) << hex;
        EXPECT_TRUE(plain.isEmpty()) << hex;
    }
    QString plain;
    EXPECT_TRUE(c.criptoHexToText(c.textToCriptoHex("ok").toLower(), &plain));
    EXPECT_EQ(plain, "ok");
}

TEST(StringCipher, KeyMustBeFourPunctuationCharacters) {
    struct Case {
        const char* key;
        bool valid;
    } cases[] = {
        {"#$%&", true},  {"!@*~", true},  {"....", true},  {"#$%", false}, {"#$%&*", false},
        {"abcd", false}, {"12#$", false}, {"# $%", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringCipher::isValidKey(c.key), c.valid) << c.key;
        if (c.valid)
            EXPECT_NO_THROW(StringCipher{c.key});
        else
            EXPECT_THROW(StringCipher{c.key}, CipherError) << c.key;
    }
    // Four characters long, so the refusal comes from the non-ASCII sign and not from the length.
    EXPECT_FALSE(StringCipher::isValidKey(QString::fromUtf8("#$%§")));
}
