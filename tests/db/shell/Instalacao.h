#pragma once
// A generated local installation in a temporary folder (databases + TULK.INI + ZOVRAN.INI), and
// the real zovran-cli run on it.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DataGen.h"
#include "platform/ini/IniFile.h"
#include "support/ExecutaCli.h"
#include "support/QtPrinters.h"

namespace zovran::testing {

using Saida = test::SaidaCli;

inline Saida rodaCli(const QString& config, const QStringList& args) {
    return test::executaPrograma(QStringLiteral(ZOVRAN_CLI), QStringList{"--config", config} + args, 120000);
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
