// The monthly packages as a user runs them from the command line: zovran-cli monthly as a separate
// process over the fixture databases, delivering the same bytes as the golden files of the
// packages (a missing golden file fails: it is never written by the test).
#include "db/cadastros/Fixture.h"
#include "db/conciliacao/Banco.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Writes the ZOVRAN.INI the fixture's run configuration stands for, lets go of the database (the
// embedded engine holds a file for one process) and runs the command.
template <class Fixture>
Saida roda(Fixture& m, const QStringList& args, const QString& respostas) {
    QFile ini(m.pasta.path() + "/ZOVRAN.INI");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + m.pastaXml().toUtf8() +
              "\r\nSIAFI_CODIGO=" + m.ini.value("SIAFI_CODIGO").toUtf8() + "\r\n");
    ini.close();
    return test::executaPrograma(ZOVRAN_CLI_PATH, m.db,
                                 QStringList{"--config", m.pasta.path(), "--answers", respostas} + args +
                                     QStringList{"--database", m.db.path(), "--date", "2015-04-02"},
                                 120000);
}

void compara(const QString& gerado, const QString& pastaEsperados, const char* nome) {
    SCOPED_TRACE(nome);
    test::confereGolden(gerado, test::golden(pastaEsperados + "/expected/" + nome));
}

const QStringList kMarco{"monthly", "--month", "3", "--type", "isolado", "--entity", "1"};

}  // namespace

TEST(CliMonthlyGolden, Cadastros) {
    test::MunicipioCadastros m;
    // The re-send question after the normal file: no.
    const Saida s = roda(m, kMarco + QStringList{"--packages", "cadastros"}, "n");
    ASSERT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
    ASSERT_EQ(s.arquivos().size(), 1) << s.linhas.join("\n").toStdString();
    compara(s.arquivos()[0], "cadastros", "isolado-03.xml");
    EXPECT_EQ(test::validaCadastros(test::leArquivo(s.arquivos()[0])), QString());
}

TEST(CliMonthlyGolden, ReconciliationThenItsComplement) {
    test::Banco b(QString::fromUtf8(test::kConciliacaoSql));
    const Saida s = roda(b, kMarco + QStringList{"--packages", "conciliacao"}, "");
    ASSERT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
    ASSERT_EQ(s.arquivos().size(), 1);
    EXPECT_EQ(QFileInfo(s.arquivos()[0]).fileName(), "ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML");
    compara(s.arquivos()[0], "conciliacao", "conciliacao-03.xml");

    // The accounts are sent and locked now: the same month again gives the complement file.
    const Saida s2 = roda(b, kMarco + QStringList{"--packages", "conciliacao"}, "");
    ASSERT_EQ(s2.status, 0) << s2.linhas.join("\n").toStdString();
    ASSERT_EQ(s2.arquivos().size(), 1);
    EXPECT_EQ(QFileInfo(s2.arquivos()[0]).fileName(), "ZOVRAN_CONCILIACAO_COMPLEMENTO_2015_03_ENT_1.XML");
    compara(s2.arquivos()[0], "conciliacao", "conciliacao-complemento-03.xml");
}

TEST(CliMonthlyGolden, FundFiles) {
    test::Banco b(QString::fromUtf8(test::kFundosSql));
    const Saida s = roda(b, kMarco + QStringList{"--packages", "fundos"}, "");
    ASSERT_EQ(s.arquivos().size(), 2) << s.linhas.join("\n").toStdString();
    compara(s.arquivos()[0], "conciliacao", "fundo-cadastro-03.xml");
    compara(s.arquivos()[1], "conciliacao", "fundo-movimento-03.xml");
}
