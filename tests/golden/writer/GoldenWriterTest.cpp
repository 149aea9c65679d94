// Exact delivered bytes: a document's lines in (cases/<name>.lines, UTF-8), the file out, compared
// with cases/<name>.expected. "@VERSION@" in an expected file stands for the program's version.
// A missing expected file fails.
#include "core/xml/GravaXml.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace zovran::xml;

namespace {

const QString kCases = QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/writer/cases/");

struct Case {
    const char* name;
    const char* suffix;
};
const Case kAll[] = {
    {"contascorrentes_14", "_14"},
    {"conciliacoes", ""},
};

QByteArray readAll(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

QStringList readLines(const QString& path) {
    bool ok = false;
    QStringList lines = QString::fromUtf8(readAll(path, &ok)).split(u'\n');
    EXPECT_TRUE(ok) << path.toStdString();
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray expected(const Case& c) {
    bool ok = false;
    QByteArray e = readAll(kCases + c.name + ".expected", &ok);
    EXPECT_TRUE(ok) << "missing expected file for " << c.name;
    return e.replace("@VERSION@", VERSAO_PROGRAMA().toLatin1());
}

TEST(GoldenWriter, DeliveredBytesMatch) {
    QTemporaryDir dir;
    for (const Case& c : kAll) {
        const QByteArray want = expected(c);
        ASSERT_FALSE(want.isEmpty()) << c.name;
        const QString out = dir.filePath(QString::fromLatin1(c.name) + ".xml");
        GRAVA_XML(readLines(kCases + c.name + ".lines"), out, QString::fromLatin1(c.suffix));
        bool ok = false;
        const QByteArray got = readAll(out, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(got, want) << c.name;
        // And the delivered file is well-formed XML in its declared encoding.
        xmlDocPtr doc = xmlReadMemory(got.constData(), int(got.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        EXPECT_NE(doc, nullptr) << c.name;
        xmlFreeDoc(doc);
    }
}

TEST(GoldenWriter, CommandLineWritesTheSameBytes) {
    QTemporaryDir dir;
    for (const Case& c : kAll) {
        const QString out = dir.filePath(QString::fromLatin1(c.name) + ".xml");
        QStringList args{"write-xml", kCases + c.name + ".lines", out};
        if (*c.suffix) args << c.suffix;
        QProcess p;
        p.start(ZOVRAN_CLI_PATH, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "FILE " + out);
        bool ok = false;
        EXPECT_EQ(readAll(out, &ok), expected(c)) << c.name;
    }
}

}  // namespace
