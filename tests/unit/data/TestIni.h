#pragma once
// Small helpers of the data tests: a temporary folder standing for the executable's folder and
// INI files written as the suite writes them (Windows-1252, CRLF).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "core/data/UPath.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zovran::testing {

using Chaves = std::vector<std::pair<QString, QString>>;

inline void escreveIni(const QString& arquivo, const QString& secao, const Chaves& chaves) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    QByteArray b = "[" + secao.toLatin1() + "]\r\n";
    for (const auto& [k, v] : chaves) b += k.toLatin1() + "=" + v.toLatin1() + "\r\n";
    f.write(b);
}

// A folder standing for the executable's folder, with APPDATA pointed into it.
class PastaPrograma {
public:
    PastaPrograma() {
        EXPECT_TRUE(tmp_.isValid());
        exe_ = tmp_.path() + "/exe/";
        QDir().mkpath(exe_);
        appdataAntigo_ = qgetenv("APPDATA");
        teveAppdata_ = qEnvironmentVariableIsSet("APPDATA");
        qputenv("APPDATA", (tmp_.path() + "/appdata").toUtf8());
        data::setPastaExecutavel(exe_);
    }
    ~PastaPrograma() {
        if (teveAppdata_)
            qputenv("APPDATA", appdataAntigo_);
        else
            qunsetenv("APPDATA");
    }
    QString raiz() const { return tmp_.path(); }
    QString exe() const { return exe_; }
    void tulk(const Chaves& chaves) const { escreveIni(exe_ + "TULK.INI", "TULK", chaves); }

private:
    QTemporaryDir tmp_;
    QString exe_;
    QByteArray appdataAntigo_;
    bool teveAppdata_ = false;
};

}  // namespace zovran::testing
