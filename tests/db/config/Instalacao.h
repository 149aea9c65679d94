#pragma once
// A local installation for the configuration windows: a folder standing for the executable's
// (TULK.INI, ZOVRAN.INI), the exercise database dados/ARQ<year>/TULK<year>.FDB (the suite's schema,
// the configuration columns, then the case's SQL), optionally the previous exercise's database,
// and the data module over them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"
#include "support/TestDatabase.h"

namespace zovran::test {

// A municipality with three entities (1 is the client's own), two organs with their units and
// budget and expense rows, so that every list of the window has rows.
inline const char* kMunicipio = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, EMPRESA, CLNT1, PREF_ZOVRAN, VINC_ZOVRAN, VINC_PREVRECORC_ZOVRAN, VINC_CRODES_ZOVRAN,
                    QVL_TIPOBALANC, INDICADOR_ZOVRAN, QVL_SOMAMETA)
  VALUES ('12.345.678/0001-90', 2018, 1, 'PREFEITURA MUNICIPAL DE TESTE', NULL, 'N', 'N', 'N', 'I', 'C', 'S');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (1, 'PREFEITURA MUNICIPAL', '01', NULL, 'S');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (2, 'CAMARA MUNICIPAL', '02', NULL, NULL);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'INSTITUTO DE PREVIDENCIA', '03', NULL, 'S');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '01', 'CAMARA MUNICIPAL');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'GABINETE DO PREFEITO');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '02', 'SECRETARIA DE EDUCACAO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '01', '00', '010100', 'CAMARA MUNICIPAL');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '01', '01', '010101', 'CAMARA MUNICIPAL');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '01', '00', '020100', 'GABINETE DO PREFEITO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '02', '00', '020200', 'SECRETARIA DE EDUCACAO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '02', '01', '020201', 'ENSINO FUNDAMENTAL');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '02', '02', '020202', 'ENSINO INFANTIL');
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (1, 2, '01', '01', '01', '010101', 100);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (2, 1, '02', '01', '00', '020100', 100);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (3, 1, '02', '02', '01', '020201', 100);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (4, 1, '02', '02', '02', '020202', 100);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (5, 3, '02', '02', '02', '020202', 100);
INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (1, 1, '02', '01', '00', '020100', 10);
INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (2, 2, '01', '01', '01', '010101', 10);
INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (3, 3, '02', '02', '02', '020202', 10);
)SQL";

inline void gravaArquivo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(bytes);
}

inline void criaBaseConfig(const QString& path, const QString& sql) {
    db::Connection cn;
    db::CreateParams cp;
    cp.database = path;
    cp.forcedWrites = false;
    cn.create(cp);
    db::executeScript(cn, readTextFile(schemaPath()));
    if (!sql.isEmpty()) db::executeScript(cn, sql);
    cn.close();
}

class Instalacao {
public:
    // sql runs on the exercise database after the schema; sqlAnterior, when given, makes the
    // previous exercise's database with it.
    explicit Instalacao(const QString& sql = QString::fromUtf8(kMunicipio), const QString& ano = "2018",
                        const QString& sqlAnterior = {}) {
        if (!root_.isValid()) throw std::runtime_error("no temporary folder");
        QDir r(root_.path());
        r.mkpath("exe");
        r.mkpath("dados/ARQ" + ano);
        exe_ = r.filePath("exe");
        dados_ = r.filePath("dados");
        exercicio_ = r.filePath("dados/ARQ" + ano + "/TULK" + ano + ".FDB");
        criaBaseConfig(exercicio_, sql);
        if (!sqlAnterior.isEmpty()) {
            const QString anterior = QString::number(ano.toInt() - 1);
            r.mkpath("dados/ARQ" + anterior);
            criaBaseConfig(r.filePath("dados/ARQ" + anterior + "/TULK" + anterior + ".FDB"), sqlAnterior);
        }
        gravaArquivo(QDir(exe_).filePath("TULK.INI"),
                     "[TULK]\r\nAno=" + ano.toUtf8() + "\r\nCaminho_Base_Dados=" + dados_.toUtf8() + "/\r\n");
        data::setPastaExecutavel(exe_);
        data::limpaTermino();
        dm_ = std::make_unique<data::TDM>();
        mainwindow::CNPJ_CLIENTE = QStringLiteral("12.345.678/0001-90");
        cn_.open(db::ConnectParams{exercicio_});
    }
    ~Instalacao() {
        cn_.close();
        dm_.reset();
        data::ANO_EXERCICIO.clear();
        mainwindow::CNPJ_CLIENTE.clear();
        data::limpaTermino();
    }
    const QString& pastaExe() const { return exe_; }
    const QString& pastaDados() const { return dados_; }
    QString zovranIni() const { return QDir(exe_).filePath("ZOVRAN.INI"); }
    ini::IniFile ini() const { return ini::IniFile(zovranIni()); }
    // A connection of the test's own to the exercise database.
    db::Connection& base() { return cn_; }
    data::TDM& dm() { return *dm_; }
    // Lets go of the exercise database (the embedded engine holds a file for one process) while
    // another process works on it, and takes it again.
    void soltaBase() {
        cn_.close();
        dm_->Conexao.close();
    }
    void retomaBase() { cn_.open(db::ConnectParams{exercicio_}); }
    // A value read on the test's own connection (a fresh transaction, so it sees what was committed).
    db::Value valor(const QString& sql, const db::Params& p = {}) { return db::scalar(cn_, sql, p); }

private:
    QTemporaryDir root_;
    QString exe_, dados_, exercicio_;
    std::unique_ptr<data::TDM> dm_;
    db::Connection cn_;
};

}  // namespace zovran::test
