// zovran-cli monthly and balancete as a user runs them: a separate process over the fixture
// database (the test lets go of the file meanwhile: the embedded engine holds it for one process).
#include "Municipio.h"

#include <gtest/gtest.h>

#include <QProcess>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;
using zovran::test::Municipio;

namespace {

struct Saida {
    int status = -1;
    QStringList linhas;
};

Saida roda(Municipio& m, const QStringList& args, const QString& respostas = {}) {
    QFile ini(m.pasta.path() + "/ZOVRAN.INI");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + m.pastaXml().toUtf8() + "\r\nSIAFI_CODIGO=" +
              m.ini.value("SIAFI_CODIGO").toUtf8() + "\r\n");
    ini.close();
    m.db.disconnect();
    QProcess p;
    QStringList a{"--config", m.pasta.path()};
    if (!respostas.isEmpty()) a << "--answers" << respostas;
    p.start(ZOVRAN_CLI_PATH, a + args + QStringList{"--database", m.db.path()});
    EXPECT_TRUE(p.waitForFinished(60000));
    m.db.reconnect();
    Saida s;
    s.status = p.exitCode();
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return s;
}

int contaDescritor(Municipio& m) { return db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(); }

}  // namespace

TEST(CliMonthly, RefusalsCleanRunAndRunWithErrors) {
    {
        Municipio m;
        const auto s = roda(m, {"monthly", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 2);
        EXPECT_TRUE(s.linhas.contains("MSG Atenção|warning|Informe o mês de referência!")) << s.linhas.join("\n").toStdString();
        EXPECT_EQ(contaDescritor(m), 0);
    }
    {
        Municipio m("UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;");
        const auto s =
            roda(m, {"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 2);
        EXPECT_TRUE(s.linhas.filter("MSG Atenção|warning|Existem empresas sem especificação do codigo zovran").size() == 1);
        EXPECT_EQ(contaDescritor(m), 0);
    }
    {
        Municipio m;
        const auto s =
            roda(m, {"monthly", "--month", "3", "--type", "isolado", "--entity", "1", "--packages", "contabil"});
        EXPECT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
        EXPECT_EQ(s.linhas.filter("FILE ").size(), 1);
        EXPECT_TRUE(s.linhas.contains("LOG BALANCETE-ISOLADO_2015_03_Março_CONTA-CONTABIL_A.XML|1|Descritor|1"));
        EXPECT_EQ(db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CONTABIL' AND MES = '03' AND "
                                     "ENTIDADE_TULK = '1'")
                      .toInt(),
                  1);
        EXPECT_EQ(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(),
                  QDate(2015, 3, 31));
    }
    {
        // Unbalanced opening: the file is written, the error is printed, nothing is recorded.
        Municipio m("INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 1, '2015-01-01', "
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
    EXPECT_EQ(s.linhas, (QStringList{"ROWS 15", "DEBIT 3700.50", "CREDI 2351.50"})) << s.linhas.join("\n").toStdString();
}

#endif
