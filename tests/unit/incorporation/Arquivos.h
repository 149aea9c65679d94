#pragma once
// Files of the preparation tests: the generated golden files (valid against the fixture schemas),
// their form as another producer would write them, and small files in a private folder.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zovran::test {

inline const QString kXsd = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");
inline const QString kTribunal = QStringLiteral("http://tribunal.example");

inline QString golden(const QString& relativo) { return QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/") + relativo; }

inline QByteArray le(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline QString grava(const QTemporaryDir& dir, const QString& nome, const QByteArray& bytes) {
    const QString path = dir.filePath(nome);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

// A file of this system as another producer writes it: no banner, the document element's start tag
// of its own (one attribute per line, another default namespace) and, when emLinha, the whole
// document on one line.
inline QByteArray deOutroProdutor(QByteArray sistema, bool emLinha) {
    QString t = QString::fromLatin1(sistema);
    t.remove(QRegularExpression(QStringLiteral("<!--[^\r\n]*-->\r\n")));
    const QRegularExpressionMatch raiz = QRegularExpression(QStringLiteral("<([A-Za-z_0-9]+) [^>]*>")).match(t);
    EXPECT_TRUE(raiz.hasMatch());
    t.replace(raiz.capturedStart(), raiz.capturedLength(),
              QStringLiteral("<%1\r\n    xmlns=\"urn:outro-produtor\"\r\n    versao=\"1\">").arg(raiz.captured(1)));
    if (emLinha) t.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    return t.toLatin1();
}

}  // namespace zovran::test
