#pragma once
// An installation for the main window's steps: a folder standing for the executable's (TULK.INI,
// ZOVRAN.INI), the exercise database ARQ<year>/TULK<year>.FDB under the database folder and the
// journal-events database NIVOLE/TCE_PCASP.FDB, all fresh embedded databases, and the data module
// over them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

namespace zovran::test {

inline void gravaTexto(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(bytes);
}

inline void criaBase(const QString& path, const QStringList& schemas, const QString& sql) {
    db::Connection cn;
    db::CreateParams cp;
    cp.database = path;
    cp.forcedWrites = false;
    cn.create(cp);
    for (const QString& s : schemas) db::executeScript(cn, readTextFile(s));
    if (!sql.isEmpty()) db::executeScript(cn, sql);
    cn.close();
}

class Ambiente {
public:
    // sql runs on the exercise database after the suite's schema.
    explicit Ambiente(const QString& sql, const QString& ano = "2018", const QByteArray& tulkExtra = {}) {
        if (!root_.isValid()) throw std::runtime_error("no temporary folder");
        QDir r(root_.path());
        r.mkpath("exe");
        r.mkpath("dados/ARQ" + ano);
        r.mkpath("dados/NIVOLE");
        exe_ = r.filePath("exe");
        exercicio_ = r.filePath("dados/ARQ" + ano + "/TULK" + ano + ".FDB");
        criaBase(exercicio_, {schemaPath()}, sql);
        criaBase(r.filePath("dados/NIVOLE/TCE_PCASP.FDB"), {fixturePath("schema-tce-pcasp.sql")},
                 "INSERT INTO VERSAO (NROVERSAO) VALUES (231);");
        gravaTexto(QDir(exe_).filePath("TULK.INI"), "[TULK]\r\nAno=" + ano.toUtf8() + "\r\nCaminho_Base_Dados=" +
                                                        r.filePath("dados").toUtf8() + "/\r\n" + tulkExtra);
        data::setPastaExecutavel(exe_);
        data::limpaTermino();
        dm_ = std::make_unique<data::TDM>();
        cn_.open(db::ConnectParams{exercicio_});
    }
    ~Ambiente() {
        cn_.close();
        dm_.reset();
        data::limpaTermino();
    }
    const QString& pastaExe() const { return exe_; }
    // A connection of the test's own to the exercise database.
    db::Connection& base() { return cn_; }
    data::TDM& dm() { return *dm_; }

private:
    QTemporaryDir root_;
    QString exe_, exercicio_;
    std::unique_ptr<data::TDM> dm_;
    db::Connection cn_;
};

// A running stand-in main module answering as the options say; stopped when the object goes.
class ModuloPrincipal {
public:
    ModuloPrincipal(const QString& configDir, const QStringList& options) {
        proc_.setProgram(ZOVRAN_MAINMODULE_EXE);
        proc_.setArguments(QStringList{"--config", configDir, "--idle-exit", "20000"} + options);
        proc_.start();
        if (!proc_.waitForStarted(5000)) throw std::runtime_error("the stand-in main module did not start");
        QByteArray out;
        while (!out.contains("READY")) {
            if (!proc_.waitForReadyRead(5000)) throw std::runtime_error("the stand-in main module is not listening");
            out += proc_.readAllStandardOutput();
        }
    }
    ~ModuloPrincipal() {
        proc_.terminate();
        if (!proc_.waitForFinished(3000)) proc_.kill();
        proc_.waitForFinished(3000);
    }

private:
    QProcess proc_;
};

}  // namespace zovran::test
