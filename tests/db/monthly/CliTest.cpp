// zovran-cli monthly and balancete as a user runs them: a separate process over the fixture
// database (the test lets go of the file meanwhile: the embedded engine holds it for one process),
// and SIGTERM / SIGINT at known points of a monthly run.
#include "support/Municipio.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;
using zovran::test::Municipio;

namespace {

using Saida = test::SaidaCli;

// The client's section of ZOVRAN.INI in the configuration folder; the test lets go of the file.
void preparaProcesso(Municipio& m) {
    QFile ini(m.pasta.path() + "/ZOVRAN.INI");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + m.pastaXml().toUtf8() +
              "\r\nSIAFI_CODIGO=" + m.ini.value("SIAFI_CODIGO").toUtf8() + "\r\n");
    ini.close();
    m.db.disconnect();
}

Saida roda(Municipio& m, const QStringList& args, const QString& respostas = {}) {
    preparaProcesso(m);
    QStringList a{"--config", m.pasta.path()};
    if (!respostas.isEmpty()) a << "--answers" << respostas;
    const Saida s = test::executaPrograma(ZOVRAN_CLI_PATH, a + args + QStringList{"--database", m.db.path()});
    m.db.reconnect();
    return s;
}

int contaDescritor(Municipio& m) { return db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(); }

}  // namespace

TEST(CliMonthly, RefusalsCleanRunAndRunWithErrors) {
    {
        Municipio m;
        const auto s = roda(m, {"monthly", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 2);
        EXPECT_TRUE(s.linhas.contains("MSG Atenção|warning|Informe o mês de referência!"))
            << s.linhas.join("\n").toStdString();
        EXPECT_EQ(contaDescritor(m), 0);
    }
    {
        Municipio m;
        const auto s = roda(m, {"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", ""});
        EXPECT_EQ(s.status, 2);
        EXPECT_TRUE(s.linhas.contains("MSG Atenção|warning|Marque pelo menos um pacote a ser gerado!"))
            << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(s.linhas.contains("OK recusado"));
        EXPECT_TRUE(s.linhas.filter("FILE ").isEmpty());
        EXPECT_EQ(contaDescritor(m), 0);
    }
    {
        Municipio m("UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;");
        const auto s =
            roda(m, {"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 2);
        EXPECT_TRUE(s.linhas.filter("MSG Atenção|warning|Existem empresas sem especificação do codigo zovran").size() ==
                    1);
        EXPECT_EQ(contaDescritor(m), 0);
    }
    {
        Municipio m;
        const auto s =
            roda(m, {"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
        EXPECT_EQ(s.linhas.filter("FILE ").size(), 1);
        EXPECT_TRUE(s.linhas.contains("LOG BALANCETE-ISOLADO_2015_03_Março_CONTA-CONTABIL_A.XML|1|Descritor|1"));
        EXPECT_EQ(db::scalar(m.cn(),
                             "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CONTABIL' AND MES = '03' AND "
                             "ENTIDADE_TULK = '1'")
                      .toInt(),
                  1);
        EXPECT_EQ(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(),
                  QDate(2015, 3, 31));
    }
    {
        // Unbalanced opening: the file is written, the error is printed, nothing is recorded.
        Municipio m(
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 1, '2015-01-01', "
            "'111110102', 1, 5, 0);");
        const auto s =
            roda(m, {"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.linhas.filter("ERR O total do Saldo inicial").size(), 1);
        EXPECT_EQ(contaDescritor(m), 0);
        EXPECT_TRUE(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").isNull());
    }
}

TEST(CliMonthly, BalanceteAlone) {
    Municipio m;
    const auto s = roda(m, {"balancete", "--month", "3", "--entity", "1"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.linhas, (QStringList{"ROWS 15", "DEBIT 3700.50", "CREDI 2351.50"}))
        << s.linhas.join("\n").toStdString();
}

namespace {

// Reads the process's output until a line of one of its channels is the one given (true), the
// process ends or half a minute passes (false); what it read is kept.
bool esperaLinha(QProcess& p, QProcess::ProcessChannel canal, const QString& linha, QByteArray& saida,
                 QByteArray& erros) {
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 30000) {
        p.waitForReadyRead(50);
        saida += p.readAllStandardOutput();
        erros += p.readAllStandardError();
        const QByteArray& lido = canal == QProcess::StandardError ? erros : saida;
        if (QString::fromUtf8(lido).split('\n').contains(linha)) return true;
        if (p.state() != QProcess::Running) return false;
    }
    return false;
}

}  // namespace

TEST(CliMonthly, ASignalEndsTheRunAtOnceAndCommitsNothingOfIt) {
    // The trial-balance statement alone would take minutes (the month has rows already: the run
    // asks whether to recalculate them, and the statement follows the answer); a client lock, an
    // entity lock and a row that a finished run would change.
    const QString sql = QStringLiteral(R"SQL(
UPDATE CADCLI SET TRAVADIARIO = '2015-02-28', TRAVA = 'S';
UPDATE TABEMPRESA SET TRAVADIARIO = '2015-01-31' WHERE EMPRESA = 1;
INSERT INTO DESCRITOR VALUES ('2015', '03', '1', 'CONTABIL');
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, '111110101', 'F', 0, 0, 0, 0);
)SQL") + test::kCalculoDemoradoSql;
    const QStringList args{"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", "contabil"};
    struct Caso {
        const char* nome;
        int sinal;
        const char* pausa;  // the point where the run waits for the signal (ZOVRAN_CLI_PAUSA)
        const char* linha;  // otherwise: the output line after which the signal comes
    };
    const Caso casos[] = {
        {"before the run begins", SIGTERM, "inicio", nullptr},
        {"at the conta-contábil file's header", SIGINT, "Descritor", nullptr},
        // The answer to the recalculation question: the long statement is all that follows.
        {"in the long statement, SIGTERM", SIGTERM, nullptr, "ANS yes"},
        {"in the long statement, SIGINT", SIGINT, nullptr, "ANS yes"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Municipio m(sql);
        const auto estado = [&] {
            return db::query(m.cn(),
                             "SELECT C.TRAVA, C.TRAVADIARIO, E.TRAVADIARIO AS ENT, (SELECT COUNT(*) FROM "
                             "DESCRITOR) AS D, (SELECT COUNT(*) FROM CONPLA_TCE_MES) AS B FROM CADCLI C, "
                             "TABEMPRESA E WHERE E.EMPRESA = 1")
                .front()
                .values();
        };
        const auto antes = estado();
        preparaProcesso(m);
        QProcess p;
        if (c.pausa) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ZOVRAN_CLI_PAUSA", QString::fromUtf8(c.pausa));
            p.setProcessEnvironment(env);
        }
        p.start(ZOVRAN_CLI_PATH, QStringList{"--config", m.pasta.path(), "--answers", "y"} + args +
                                     QStringList{"--database", m.db.path()});
        ASSERT_TRUE(p.waitForStarted());
        QByteArray saida, erros;
        const bool chegou =
            c.pausa ? esperaLinha(p, QProcess::StandardError, "PAUSA " + QString::fromUtf8(c.pausa), saida, erros)
                    : esperaLinha(p, QProcess::StandardOutput, QString::fromUtf8(c.linha), saida, erros);
        ASSERT_TRUE(chegou) << saida.toStdString() << erros.toStdString();
        ASSERT_EQ(p.state(), QProcess::Running);
        QElapsedTimer relogio;
        relogio.start();
        ::kill(pid_t(p.processId()), c.sinal);
        ASSERT_TRUE(p.waitForFinished(20000));
        // Bounded far below the statement's own minutes.
        EXPECT_LT(relogio.elapsed(), 10000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        saida += p.readAllStandardOutput();
        const QStringList linhas = QString::fromUtf8(saida).split('\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(linhas.filter("FILE ").isEmpty()) << linhas.join("\n").toStdString();
        EXPECT_TRUE(linhas.contains("OK cancelado")) << linhas.join("\n").toStdString();
        m.db.reconnect();
        EXPECT_EQ(estado(), antes);
    }
}

namespace {

// The contas-correntes file of March: the city hall's journal locked to the year's end, the cash
// account of kind 1 and the bank account of kinds 1 and 2 with their detail columns (one entry with
// the old application code 001/001), the sources of funds, and the court's revenue table of the
// client's state and year in a journal-events database of its own.
const char* kCorrentesSql = R"SQL(
UPDATE TABEMPRESA SET TRAVA = '2015-12-31' WHERE EMPRESA = 1;
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('01', 'TESOURO');
UPDATE CONPLA_TCE SET ESPECIFIC = '(1)' WHERE BALCO = '111110101';
UPDATE CONPLA_TCE SET ESPECIFIC = '(1)(2)' WHERE BALCO = '111110102';
UPDATE CONDIA_TCE SET FONGRUPO = '01', VINGRUPO = '110', VINCODIGO = '000', SEQUENCIA = ID, EVENTO = '1.0.0.1',
  GRUPO = '1', DISCRI = 'LANCAMENTO'
  WHERE BALCO IN ('111110101', '111110102');
UPDATE CONDIA_TCE SET VINGRUPO = '001', VINCODIGO = '001' WHERE ID = 9;
UPDATE CONDIA_TCE SET BANCO = '001', AGENCIA = '1234', DVAGENCIA = '5', CONTA_XML = '99887', DVCONTA_XML = '6'
  WHERE BALCO = '111110102';
)SQL";

struct BasePcasp {
    test::TestDatabase db{
        {QStringLiteral(ZOVRAN_FIXTURES_DIR "/schema-tce-pcasp.sql")},
        "INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('11125001', 'A', 'SP', '2015', 'S');"};
    BasePcasp() { db.disconnect(); }
};

const QStringList kCorrentes{"monthly",  "--month", "3",          "--type",   "isolado",
                             "--entity", "1",       "--packages", "correntes"};
const QString kArquivoCorrentes = QStringLiteral("BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML");

QStringList arquivos(const Saida& s) { return s.linhas.filter(QRegularExpression("^FILE ")); }

}  // namespace

TEST(CliMonthly, ContasCorrentesPartsAndTheJournalLock) {
    const QString aviso = QStringLiteral("MSG Atenção|warning|");
    {
        // One part: its suffix on the file, and none of part 1's kinds ran.
        Municipio m(kCorrentesSql);
        BasePcasp pcasp;
        const auto s = roda(m, kCorrentes + QStringList{"--partes", "3", "--pcasp", pcasp.db.path()});
        EXPECT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
        ASSERT_EQ(arquivos(s).size(), 1) << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(arquivos(s).front().endsWith("/" + kArquivoCorrentes + "_Parte3"))
            << arquivos(s).front().toStdString();
        EXPECT_TRUE(s.linhas.filter("(1)DisponibilidadeFinanceira").isEmpty());
    }
    {
        // Two parts: refused after the journal repairs, which stay done.
        Municipio m(kCorrentesSql);
        BasePcasp pcasp;
        const auto s = roda(m, kCorrentes + QStringList{"--partes", "2,3", "--pcasp", pcasp.db.path()});
        EXPECT_TRUE(s.linhas.contains(aviso + "Marcar apenas 1 parte por vez!")) << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(arquivos(s).isEmpty());
        // Nothing generated is not told as files generated.
        EXPECT_TRUE(s.linhas.filter("Arquivos gerados").isEmpty()) << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(s.linhas.contains(
            aviso + "Nenhum arquivo foi gerado, verifique os erros encontrados na aba \"Log Erros\"!"));
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(
            db::scalar(m.cn(), "SELECT COUNT(*) FROM CONDIA_TCE WHERE VINGRUPO = '001' AND VINCODIGO = '001'").toInt(),
            0);
        EXPECT_EQ(db::scalar(m.cn(), "SELECT VINGRUPO || '/' || VINCODIGO FROM CONDIA_TCE WHERE ID = 9").toString(),
                  QString("110/000"));
    }
    {
        // The journal locked a day short of the month's end: the seven lines, the box, no file.
        Municipio m(QString::fromUtf8(kCorrentesSql) + "UPDATE TABEMPRESA SET TRAVA = '2015-03-30' WHERE EMPRESA = 1;");
        BasePcasp pcasp;
        const auto s = roda(m, kCorrentes + QStringList{"--pcasp", pcasp.db.path()});
        const QStringList esperadas{
            "ERR --------LANÇAMENTOS DO DIÁRIO-ZOVRAN ESTÃO DESATUALIZADOS-------------",
            "ERR   QUANDO É MOSTRADO ALGUM ERRO NO LOG E FOR FEITA ALGUMA CORREÇÃO OU ",
            "ERR LANÇAMENTO NO CONTAS QUE POSSA INTERFERIR NOS LANÇAMENTOS DO DIÁRIO É ",
            "ERR NECESSÁRIO EFETUAR O LANÇAMENTO DE ROTINA NOVAMENTE!!!",
            "ERR   ENTRE NO MÓDULO DIÁRIO-ZOVRAN E EFETUE OS LANÇAMENTOS DE ROTINA NOVAMENTE",
            "ERR PELO MENOS ATÉ O DIA 31/03/2015",
            "ERR " + QString(71, u'-'),
        };
        EXPECT_EQ(s.linhas.filter(QRegularExpression("^ERR ")), esperadas) << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(s.linhas.contains(aviso + "XML não pode ser Gerado! Efetue o lançamento de Rotina do diário pelo "
                                              "menos até o dia 31/03/2015!"));
        EXPECT_TRUE(arquivos(s).isEmpty());
    }
}

TEST(CliMonthly, ContasCorrentesWholeFileReadsTheCourtTablesOfPcasp) {
    // A revenue code in the journal: part 1 looks it up in the journal-events database of --pcasp.
    // January, whose opening balances are not compared (the client waives the previous exercise).
    const QString sql = QString::fromUtf8(kCorrentesSql) + "UPDATE CONDIA_TCE SET CODRE = '11125001' WHERE ID = 4;";
    QStringList janeiro = kCorrentes;
    janeiro[2] = "1";
    const QString arquivo = QStringLiteral("BALANCETE-ISOLADO_2015_01_Janeiro_CONTAS-CORRENTES_A.XML");
    {
        Municipio m(sql);
        BasePcasp pcasp;
        const auto s = roda(m, janeiro + QStringList{"--pcasp", pcasp.db.path()});
        EXPECT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
        ASSERT_EQ(arquivos(s).size(), 1);
        EXPECT_TRUE(arquivos(s).front().endsWith("/" + arquivo));
        EXPECT_EQ(s.linhas
                      .filter(QRegularExpression("^LOG " + QRegularExpression::escape(arquivo) +
                                                 "\\|\\d+\\|\\(1\\)DisponibilidadeFinanceira\\|1$"))
                      .size(),
                  1)
            << s.linhas.join("\n").toStdString();
        EXPECT_EQ(s.linhas
                      .filter(QRegularExpression("^LOG " + QRegularExpression::escape(arquivo) +
                                                 "\\|\\d+\\|\\(2\\)DomicilioBancario\\|1$"))
                      .size(),
                  1);
        EXPECT_TRUE(s.linhas.filter(QRegularExpression("^ERR ")).isEmpty()) << s.linhas.join("\n").toStdString();
    }
    {
        // --database without --pcasp: the look-up cannot be made, the run says so and writes nothing.
        Municipio m(sql);
        const auto s = roda(m, janeiro);
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.linhas.filter("ERR ERRO: ").filter("--pcasp").size(), 1) << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(arquivos(s).isEmpty());
    }
}

#endif
