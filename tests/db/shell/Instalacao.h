#pragma once
// A generated local installation in a temporary folder (databases + TULK.INI + ZOVRAN.INI), and
// the real zovran-cli run on it.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DataGen.h"
#include "platform/ini/IniFile.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zovran::testing {

struct Saida {
    int status = -1;
    QStringList linhas;  // stdout lines
    QString erro;        // stderr
};

inline Saida rodaCli(const QString& config, const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(ZOVRAN_CLI));
    p.setArguments(QStringList{"--config", config} + args);
    p.start();
    EXPECT_TRUE(p.waitForFinished(120000));
    Saida s;
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    s.erro = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The stand-in for the suite's main module, answering on a socket of the installation's own
// (SOCKET_MODULO_PRINCIPAL), with the shared secrets the generator wrote into its TULK.INI.
class ModuloPrincipal {
public:
    explicit ModuloPrincipal(const QString& config, const QStringList& opcoes = {}) {
        ini::IniFile(config + "/TULK.INI").writeString("TULK", "SOCKET_MODULO_PRINCIPAL", config + "/mm.sock");
        p_.start(QStringLiteral(ZOVRAN_MAINMODULE), QStringList{"--config", config, "--idle-exit", "60000"} + opcoes);
        QByteArray out;
        while (p_.waitForReadyRead(10000)) {
            out += p_.readAllStandardOutput();
            if (out.contains("READY")) break;
        }
        EXPECT_TRUE(out.contains("READY")) << p_.readAllStandardError().toStdString();
    }
    ~ModuloPrincipal() {
        p_.terminate();
        if (!p_.waitForFinished(3000)) p_.kill();
        p_.waitForFinished(3000);
    }

private:
    QProcess p_;
};

class InstalacaoTeste {
public:
    explicit InstalacaoTeste(datagen::OpcoesInstalacao o = {}, datagen::Opcoes op = {}) {
        EXPECT_TRUE(tmp_.isValid());
        o.raiz = tmp_.path();
        inst_ = datagen::criaInstalacao(o, op);
    }
    const QString& raiz() const { return inst_.raiz; }
    const datagen::Instalacao& inst() const { return inst_; }
    void tulk(const QString& chave, const QString& valor) const {
        ini::IniFile(inst_.tulkIni).writeString("TULK", chave, valor);
    }
    Saida cli(const QStringList& args) const { return rodaCli(inst_.raiz, args); }

private:
    QTemporaryDir tmp_;
    datagen::Instalacao inst_;
};

}  // namespace zovran::testing
