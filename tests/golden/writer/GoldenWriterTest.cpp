// Exact delivered bytes: a document's lines in (cases/<name>.lines, UTF-8), the file out, compared
// with cases/<name>.expected. "@VERSION@" in an expected file stands for the program's version.
// A missing expected file fails.
#include "core/xml/GravaXml.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zovran::xml;

namespace {

// The trailing slash matters, because case names are appended to this path directly.
const QString kCases = QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/writer/cases/");

struct Case {
    const char* name;
    // An empty suffix still reaches GRAVA_XML as an empty string, but is left off the command
    // line.
    const char* suffix;
};
const Case kAll[] = {
    {"contascorrentes_14", "_14"},
    {"conciliacoes", ""},
};

QStringList readLines(const QString& path) {
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    QStringList lines = QString::fromUtf8(zovran::test::leArquivo(path)).split(u'\n');
    // Splitting "a\nb\n" gives "a", "b" and "", so the piece after the final newline is dropped.
    // Only one is removed: a blank line that ends the document itself stays.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray expected(const Case& c) {
    const QString path = kCases + c.name + ".expected";
    EXPECT_TRUE(QFile::exists(path)) << "missing expected file for " << c.name;
    QByteArray e = zovran::test::leArquivo(path);
    // Filling in the version here lets the expected files stay unchanged when the program's
    // version moves.
    return e.replace("@VERSION@", VERSAO_PROGRAMA().toLatin1());
}

TEST(GoldenWriter, DeliveredBytesMatch) {
    QTemporaryDir dir;
    for (const Case& c : kAll) {
        const QByteArray want = expected(c);
        // Without this check, an empty expected file would match an empty output. A failure ends
        // the whole test, so later cases do not run.
        ASSERT_FALSE(want.isEmpty()) << c.name;
        const QString out = dir.filePath(QString::fromLatin1(c.name) + ".xml");
        GRAVA_XML(readLines(kCases + c.name + ".lines"), out, QString::fromLatin1(c.suffix));
        ASSERT_TRUE(QFile::exists(out));
        const QByteArray got = zovran::test::leArquivo(out);
        EXPECT_EQ(got, want) << c.name;
        // And the delivered file is well-formed XML in its declared encoding.
        xmlDocPtr doc = xmlReadMemory(got.constData(), int(got.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        EXPECT_NE(doc, nullptr) << c.name;
        // A failed parse leaves doc null and the test goes on to this call, which libxml2 accepts.
        xmlFreeDoc(doc);
    }
}

TEST(GoldenWriter, CommandLineWritesTheSameBytes) {
    QTemporaryDir dir;
    for (const Case& c : kAll) {
        const QString out = dir.filePath(QString::fromLatin1(c.name) + ".xml");
        QStringList args{"write-xml", kCases + c.name + ".lines", out};
        // "contascorrentes_14" runs with four arguments, the last being "_14"; "conciliacoes" runs
        // with three.
        if (*c.suffix) args << c.suffix;
        const zovran::test::SaidaCli s = zovran::test::executaPrograma(ZOVRAN_CLI_PATH, args, 30000);
        EXPECT_EQ(s.status, 0) << s.erros.toStdString();
        EXPECT_EQ(s.linhas, QStringList{"FILE " + out});
        EXPECT_EQ(zovran::test::leArquivo(out), expected(c)) << c.name;
    }
}

}  // namespace
