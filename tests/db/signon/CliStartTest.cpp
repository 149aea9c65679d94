// `zovran-cli start` performs the sign-on hand-off and the main window's first-show steps: the
// real command-line front against the real stand-in main module, fresh embedded databases and
// settings files written for them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/ExecutaCli.h"
#include "support/TestDatabase.h"

using namespace zovran;

namespace {

// Replaces whatever the file held. A failed ASSERT returns from this helper only, not from its
// caller, though the test is still marked as failed.
void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Creates the database, then runs the schema before the rows that need its tables. The connection
// is closed at the end so that this process no longer holds the file when zovran-cli opens it.
void criaBase(const QString& path, const QString& schema, const QString& sql) {
    db::Connection cn;
    db::CreateParams cp;
    cp.database = path;
    // The database lives for one test, so it need not survive a crash and can skip synchronous
    // writes.
    cp.forcedWrites = false;
    cn.create(cp);
    db::executeScript(cn, test::readTextFile(schema));
    db::executeScript(cn, sql);
    cn.close();
}

// Script 8577 passes the gate, and exercise 2018 is stored with PPA cycle 3, which a granted start
// changes to 4. Entity 1 has a budget row in DESORC and entity 2 has none; the codes 101, 102, 201
// and 301 differ so that the state read back shows which ones were cleared.
const char* kExercicio = R"(
INSERT INTO VERSAO (NROSCRIPT) VALUES (8577);
INSERT INTO CADCLI (CGC, MEXER, CLNT1, EMPRESA, CICLO_PPA) VALUES ('12.345.678/0001-90', 2018, 'PREFEITURA', 1, 3);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (1, 'PREFEITURA', 101);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (2, 'SEM ORCAMENTO', 102);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('01', '01', 'GABINETE', 201);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('01', '01', '01', '010101', 'UNIDADE', 301);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (1, 1, '01', '01', '01', '010101', 10);
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('111110000', 'CAIXA');
)";

// An installation: the folder of the settings files, the exercise and journal-events databases.
class Instalacao {
public:
    // The folders come first because the databases are created inside them. The extra text is
    // appended to the [TULK] section, so it must consist of whole key lines, each with its own
    // line ending.
    explicit Instalacao(const QByteArray& extra = {}) {
        QDir r(root_.path());
        r.mkpath("cfg");
        r.mkpath("dados/ARQ2018");
        r.mkpath("dados/NIVOLE");
        cfg_ = r.filePath("cfg");
        base_ = r.filePath("dados/ARQ2018/TULK2018.FDB");
        criaBase(base_, test::schemaPath(), kExercicio);
        criaBase(r.filePath("dados/NIVOLE/TCE_PCASP.FDB"), test::fixturePath("schema-tce-pcasp.sql"),
                 "INSERT INTO VERSAO (NROVERSAO) VALUES (230);");
        grava(QDir(cfg_).filePath("TULK.INI"),
              "[TULK]\r\nAno=2018\r\nCaminho_Base_Dados=" + r.filePath("dados").toUtf8() +
                  "/\r\nCHAVE_MODULO_PRINCIPAL=#$%&\r\nAUTENTICACAO_MODULO_PRINCIPAL=ZOVRANTULKMODULO18\r\n"
                  "SOCKET_MODULO_PRINCIPAL=" +
                  r.filePath("mm.sock").toUtf8() + "\r\nESPERA_MODULO_PRINCIPAL=2000\r\n" + extra);
    }
    const QString& cfg() const { return cfg_; }

    struct Saida {
        int status;
        QStringList msg;  // the MSG lines
    };
    // Keeps the exit status and the message lines only, so other output of the program does not
    // affect the comparisons.
    Saida start(const QStringList& args = {}) {
        const test::SaidaCli saida =
            test::executaPrograma(ZOVRAN_CLI_EXE, QStringList{"--config", cfg_, "start"} + args);
        Saida s{saida.status, {}};
        for (const QString& l : saida.linhas)
            if (l.startsWith("MSG ")) s.msg << l;
        return s;
    }
    // CICLO_PPA and the court codes of entities, organs and units, read after the run.
    QStringList estado() {
        // The order is fixed: cycle, entities by number, organ, unit. A fresh installation gives
        // 3, 101, 102, 201, 301. An SQL null becomes the word NULL, which keeps a cleared code
        // distinct from an empty one.
        db::Connection cn;
        cn.open(db::ConnectParams{base_});
        QStringList out{db::scalar(cn, "SELECT CICLO_PPA FROM CADCLI").toString()};
        for (const char* sql : {"SELECT CODZOVRAN FROM TABEMPRESA ORDER BY EMPRESA", "SELECT CODZOVRAN FROM TABORGAO",
                                "SELECT CODZOVRAN FROM TABUNIDADE"})
            for (const auto& r : db::query(cn, sql)) out << (r.field(0).isNull() ? "NULL" : r.field(0).toString());
        cn.close();
        return out;
    }

private:
    // Removes the whole installation when destroyed, including the paths held below.
    QTemporaryDir root_;
    QString cfg_, base_;
};

class MainModule {
public:
    MainModule(const QString& cfg, const QStringList& options) {
        p_.start(ZOVRAN_MAINMODULE_EXE, QStringList{"--config", cfg, "--idle-exit", "30000"} + options);
        QByteArray out;
        while (p_.waitForReadyRead(5000)) {
            out += p_.readAllStandardOutput();
            if (out.contains("READY")) break;
        }
        // EXPECT, since ASSERT cannot be used in a constructor; the test goes on after a failure
        // here.
        EXPECT_TRUE(out.contains("READY"));
    }
    ~MainModule() {
        // Asks politely first and kills after three seconds; the last wait lets the killed process
        // finish before the QProcess is destroyed.
        p_.terminate();
        if (!p_.waitForFinished(3000)) p_.kill();
        p_.waitForFinished(3000);
    }

private:
    QProcess p_;
};

const QString kCancelada =
    "MSG Atenção|warning|Entre com o Usuário e Senha no Módulo Principal!!!\\rOperação Cancelada!!!";
const QString kSemPermissao = "MSG Atenção|warning|Usuário não tem permissão para abrir o Módulo!!!";
const QString kRefazer = "MSG Atenção|info|Devido a mudança de PPA efetue novamente a Classificação Orçamentária!!!";
const QString kSoPrincipal =
    "MSG Atenção|warning|Este Módulo só poderá ser aberto pelo Módulo Principal!!!\\rOperação Cancelada!!!";

}  // namespace

// The unchanged cycle and codes show that the hand-off is settled before the first-show steps
// write anything.
TEST(CliStart, RefusedHandOffEndsWithStatus3AndChangesNothing) {
    struct Case {
        const char* nome;
        QStringList opcoes;
        QString mensagem;
    } cases[] = {
        {"nobody signed in", {"--login-state", "F"}, kCancelada},
        {"no permission", {"--permission", "F"}, kSemPermissao},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        Instalacao inst;
        MainModule mm(inst.cfg(), c.opcoes);
        const auto s = inst.start();
        EXPECT_EQ(s.status, 3);
        EXPECT_EQ(s.msg, QStringList{c.mensagem});
        EXPECT_EQ(inst.estado(), (QStringList{"3", "101", "102", "201", "301"}));
    }
}

TEST(CliStart, GrantedHandOffRederivesThePpaCycleOnce) {
    Instalacao inst;
    MainModule mm(inst.cfg(), {});
    const auto s = inst.start();
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.msg, QStringList{kRefazer});
    // Cycle 3 has become 4, and the codes of entity 1, the organ and the unit are cleared. Entity
    // 2, which has no budget row, keeps 102.
    EXPECT_EQ(inst.estado(), (QStringList{"4", "NULL", "102", "NULL", "NULL"}));
    // The next start finds cycle 4 stored.
    const auto again = inst.start();
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.msg.isEmpty());
}

// The same word on the command line gives opposite results: with the setting the start succeeds
// without a main module and still rederives the cycle; without it the start is refused.
TEST(CliStart, DesignWordHonouredOnlyWhereTheSettingsAllowIt) {
    {
        Instalacao inst("PERMITE_DESIGN=S\r\n");
        const auto s = inst.start({"design"});  // no main module running
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.msg, QStringList{kRefazer});
    }
    {
        Instalacao inst;
        const auto s = inst.start({"design"});
        EXPECT_EQ(s.status, 3);
        EXPECT_EQ(s.msg, QStringList{kSoPrincipal});
        // The refused start must leave the stored cycle at 3.
        EXPECT_EQ(inst.estado().first(), "3");
    }
}
