#pragma once
// A small installation for the viewer's tests: TULK.INI in a temporary folder whose database
// folder is TULK_8, the repository's transformation files in its auxiliary-files folder
// (TULK_8/NIVOLE), and the hand-written planning files of tests/fixtures/visualiza.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zovran::test {

struct Instalacao {
    QTemporaryDir pasta;

    Instalacao() {
        EXPECT_TRUE(pasta.isValid());
        QDir().mkpath(auxiliar());
        QFile ini(pasta.filePath("TULK.INI"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[TULK]\r\nAno=2015\r\nCaminho_Base_Dados=" + pasta.filePath("TULK_8/").toUtf8() + "\r\n");
        ini.close();
        const QDir xtr(QStringLiteral(ZOVRAN_SOURCE_DIR "/data/auxiliares"));
        for (const QString& n : xtr.entryList({"*.xtr"}, QDir::Files))
            EXPECT_TRUE(QFile::copy(xtr.filePath(n), auxiliar() + "/" + n)) << n.toStdString();
    }

    QString auxiliar() const { return pasta.filePath("TULK_8/NIVOLE"); }
    QString config() const { return pasta.path(); }
    static QString fixture(const QString& nome) { return QStringLiteral(ZOVRAN_FIXTURES_DIR "/visualiza/") + nome; }
    // A file of the given text in the installation's folder.
    QString arquivo(const QString& nome, const QByteArray& texto) const {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    }
};

}  // namespace zovran::test
