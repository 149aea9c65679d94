// The editor's window-free logic: selection arithmetic, search, text decoding, parse panels.
#include "core/xmledit/EditorXml.h"

#include <gtest/gtest.h>

using namespace zovran::xmledit;

TEST(Editor, FindPositionArithmetic) {
    const QStringList lines = {"abc", "", "0123456789012345678901234567890"};
    const struct {
        int line, col, pos;
    } cases[] = {
        {0, 1, 0}, {1, 1, 5}, {2, 27, 3 + 2 + 0 + 2 + 26}, {3, 1, 3 + 2 + 2 + 31 + 2}, {4, 1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(posicaoFind(lines, c.line, c.col), c.pos) << c.line << "," << c.col;
}

TEST(Editor, SearchFromTheLineAfterTheCaret) {
    const QStringList lines = {"alvo aqui", "nada", "x ALVO alvo", "Álvo"};
    // The found line counts from 0 and the column from 1: in "x ALVO alvo" the first match starts
    // at column 3.
    const struct {
        int caret;
        const char* text;
        bool found;
        int line, col;
    } cases[] = {
        {0, "alvo", true, 2, 3},   // the caret's own line is skipped
        {2, "alvo", false, 1, 1},  // nothing after: the caret goes to line index 1
        {3, "alvo", false, 1, 1},  // caret on the last line
        {0, "ÁLVO", true, 3, 1},   // only a to z change case: "Á" matches itself
        {0, "álvo", false, 1, 1},
    };
    for (const auto& c : cases) {
        const Achado a = procuraProximo(lines, c.caret, QString::fromUtf8(c.text));
        EXPECT_EQ(a.achou, c.found) << c.text << " from " << c.caret;
        EXPECT_EQ(a.linha, c.line) << c.text;
        EXPECT_EQ(a.coluna, c.col) << c.text;
    }
}

TEST(Editor, FileTextByByteOrderMarkOrCp1252) {
    const struct {
        // Without a byte order mark the bytes are Windows-1252, where 0x80 is the euro sign. The
        // UTF-16 rows give their length because a plain C string would end at the first zero byte.
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"a\xe7\xe3o \x80", QStringLiteral("ação €")},
        {"\xEF\xBB\xBF"
         "a\xC3\xA7",
         QStringLiteral("aç")},
        {QByteArray("\xFF\xFE"
                    "a\0\xE7\0",
                    6),
         QStringLiteral("aç")},
        {QByteArray("\xFE\xFF"
                    "\0a\0\xE7",
                    6),
         QStringLiteral("aç")},
    };
    for (const auto& c : cases) EXPECT_EQ(textoDoArquivo(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(Editor, ParsePanels) {
    // The text is already decoded, so a declared ISO-8859-1 must not disturb the "ã". A DOCTYPE is
    // refused even though the document is otherwise well formed.
    const struct {
        QString text;
        bool ok;
        QString panel1;
        QString panel2Start;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>ação</a>\n", true, "OK", ""},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>ação</a>\n", true, "OK", ""},
        {"<a>\n<b>\n</a>\n", false, "Error in: 3.", "</a>: "},
        {"<a>" + QString(100000, u'x') + "</b>", false, "Error in: 1.", "[...]"},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]>\n<a>&e;</a>", false, "Error in: 1.",
         "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]>: O documento contém uma declaração DOCTYPE"},
    };
    for (const auto& c : cases) {
        const EstadoParse e = estadoParse(c.text);
        EXPECT_LT(e.painel2.size(), 400) << "an excerpt of the line, never the whole line";
        EXPECT_EQ(e.ok, c.ok) << c.text.toStdString();
        EXPECT_TRUE(e.painel1.startsWith(c.panel1)) << e.painel1.toStdString();
        // An empty expected start means that the panel must be empty; startsWith would accept any
        // text for it.
        EXPECT_TRUE(c.panel2Start.isEmpty() ? e.painel2.isEmpty() : e.painel2.startsWith(c.panel2Start))
            << e.painel2.toUtf8().constData();
    }
}
