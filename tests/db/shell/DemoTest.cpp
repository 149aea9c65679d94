// The demo installation as the demo script builds it (zovran-datagen as a process), run through
// zovran-cli monthly as a user would: January to March of the city hall and of the chamber in
// their isolated runs, then the joint March. Every run must be clean and every file it writes must
// validate against the fixture schemas that the installation's ZOVRAN.INI names (PATH, XSDOFICIAL).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Instalacao.h"
#include "platform/db/Statement.h"

namespace {

using zovran::testing::Saida;

Saida rodaGerador(const QStringList& args, int timeoutMs = 300000) {
    return zovran::test::executaPrograma(QStringLiteral(ZOVRAN_DATAGEN), args, timeoutMs);
}

}  // namespace

TEST(Demo, IsolatedMonthsOfTwoEntitiesAndTheJointMonthRunCleanAndValidate) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString raiz = tmp.path() + "/demo";
    // The demo script's options, on a smaller municipality.
    const Saida g = rodaGerador({"--out", raiz, "--year", "2015", "--seed", "1", "--entities", "2", "--scale", "1",
                                 "--previous", "--design", "--xsd"});
    ASSERT_EQ(g.status, 0) << g.erros.toStdString();

    struct Execucao {
        QString tipo, entidade, pacotes;
        int mes;
    };
    std::vector<Execucao> execucoes;
    for (const char* entidade : {"1", "2"})
        for (int mes = 1; mes <= 3; ++mes)
            execucoes.push_back({"isolado", entidade, "cadastros,contabil,conciliacao,fundos", mes});
    execucoes.push_back({"conjunto", "", "cadastros,contabil", 3});

    for (const Execucao& e : execucoes) {
        const QString caso = QStringLiteral("%1 month %2 entity %3").arg(e.tipo).arg(e.mes).arg(e.entidade);
        QStringList args{"monthly", "--month",   QString::number(e.mes), "--type", e.tipo, "--packages", e.pacotes,
                         "--date",  "2016-01-20"};
        if (!e.entidade.isEmpty()) args << "--entity" << e.entidade;
        const Saida s = zovran::testing::rodaCli(raiz, args);
        EXPECT_EQ(s.status, 0) << caso.toStdString() << "\n"
                               << s.linhas.join('\n').toStdString() << s.erros.toStdString();
        EXPECT_TRUE(s.linhas.contains("OK gerado")) << caso.toStdString();
        const QStringList f = s.arquivos();
        // Cadastros and conta contábil; an isolated month also the reconciliation and the fund
        // movements (the fund register only in a month in which a fund is sent).
        QStringList esperados{"_Cadastros-Contabeis_A.XML", "_CONTA-CONTABIL_A.XML"};
        if (e.tipo == "isolado")
            esperados << "ZOVRAN_CONCILIACAO_"
                      << "FUNDO_INVESTIMENTO_MOVIMENTO_";
        for (const QString& nome : esperados)
            EXPECT_EQ(f.filter(nome).size(), 1) << caso.toStdString() << ": " << nome.toStdString() << "\n"
                                                << s.linhas.join('\n').toStdString();
        for (const QString& arquivo : f) {
            EXPECT_TRUE(QFileInfo(arquivo).absolutePath().startsWith(raiz)) << arquivo.toStdString();
            const Saida v = zovran::testing::rodaCli(raiz, {"validate", arquivo});
            EXPECT_EQ(v.status, 0) << caso.toStdString() << ": " << arquivo.toStdString() << "\n"
                                   << v.linhas.join('\n').toStdString() << v.erros.toStdString();
        }
    }
}

// The generated municipality's year as the accountant delivers it: the whole contas-correntes file
// (all seven parts) of months 1 to 12, 13 and 14 in order, isolated for the city hall and the other
// entity (whose rows are staged for the joint file), then the joint file of each month. Each
// month's opening balances meet the closing ones of the months before, the journal, the
// commitments and revenue registers and the court's code tables give no finding, every file
// validates against its month's schema, and every detail kind has records somewhere in the year
// (the generated journal is sparse: a kind may not move every month or every entity).
TEST(Demo, ContasCorrentesWholeFileOfTheYearRunsCleanAndValidates) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString raiz = tmp.path() + "/demo";
    const Saida g = rodaGerador({"--out", raiz, "--year", "2015", "--seed", "1", "--entities", "2", "--scale", "1",
                                 "--previous", "--design", "--xsd"});
    ASSERT_EQ(g.status, 0) << g.erros.toStdString();

    struct Execucao {
        const char* tipo;
        const char* entidade;
        int mes;
    };
    std::vector<Execucao> execucoes;
    for (int mes = 1; mes <= 14; ++mes)
        for (const char* entidade : {"1", "2"}) execucoes.push_back({"isolado", entidade, mes});
    for (int mes = 1; mes <= 14; ++mes) execucoes.push_back({"conjunto", nullptr, mes});

    QByteArray gerados;  // every file of the year
    for (const Execucao& e : execucoes) {
        QStringList args{"monthly", "--month",   QString::number(e.mes), "--type", e.tipo, "--packages", "correntes",
                         "--date",  "2016-01-20"};
        if (e.entidade) args << "--entity" << e.entidade;
        const Saida s = zovran::testing::rodaCli(raiz, args);
        const std::string caso = std::string(e.tipo) + " month " + std::to_string(e.mes) + " entity " +
                                 (e.entidade ? e.entidade : "-") + "\n" + s.linhas.join('\n').toStdString();
        EXPECT_EQ(s.status, 0) << caso;
        EXPECT_TRUE(s.linhas.contains("OK gerado")) << caso;
        EXPECT_TRUE(s.linhas.filter(QRegularExpression("^ERR ")).isEmpty()) << caso;
        // Besides the success box only the announcement of the journal lock moved to the month's
        // end (a payable without number, for one, would show a box).
        EXPECT_EQ(s.linhas.filter(QRegularExpression("^MSG (?!SEGURANÇA ZOVRAN\\|)")),
                  QStringList{"MSG Atenção|warning|Arquivos gerados com sucesso!"})
            << caso;
        const QStringList f = s.arquivos();
        ASSERT_EQ(f.size(), 1) << caso;
        EXPECT_TRUE(f.front().endsWith("_CONTAS-CORRENTES_A.XML")) << caso;
        const Saida v = zovran::testing::rodaCli(raiz, {"validate", f.front()});
        EXPECT_EQ(v.status, 0) << caso << v.linhas.join('\n').toStdString() << v.erros.toStdString();
        QFile arquivo(f.front());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QByteArray xml = arquivo.readAll();
        // The closing months have schemas of their own.
        const QByteArray schema = e.mes <= 12 ? "ZOVRAN_CONTASCORRENTES_2015_A.XSD"
                                              : "ZOVRAN_CONTASCORRENTES_" + QByteArray::number(e.mes) + "_2015_A.XSD";
        EXPECT_TRUE(xml.contains(schema)) << caso;
        gerados += xml;
    }
    // The records of every kind (month 14 writes them with its suffix).
    for (const char* elemento : {"DisponibilidadeFinanceira",
                                 "DomicilioBancario",
                                 "CredorFornecedor",
                                 "IdentificadorReceitas",
                                 "ReceitaArrecadar",
                                 "PrevisaoReceitaOrcamentaria",
                                 "DotacaoOrcamentaria",
                                 "AlteracaoDotacaoOrcamentaria",
                                 "EmissaoEmpenho",
                                 "ReforcoEmpenho",
                                 "AnulacaoEmpenho",
                                 "CronogramaDesembolsoMensal",
                                 "VencimentoEmpenho",
                                 "InscricaoRPNaoProcessado",
                                 "PagamentoEmpenho",
                                 "CancelamentoRP",
                                 "ArrecadacaoDiaria",
                                 "ConcessaoAdiantamentos",
                                 "UtilizadoAdiantamentos",
                                 "DevolucaoAdiantamentos",
                                 "ConcessaoConvenios",
                                 "RecebimentoConvenios",
                                 "QuitacaoConvenios",
                                 "Contratos",
                                 "PreEmpenho",
                                 "DotacaoUtilizada",
                                 "EmpenhoEmitido",
                                 "LiquidacaoEmpenho",
                                 "OrgaoRecebedor",
                                 "TransferenciaPrevidenciaria",
                                 "OrgaoConcessor",
                                 "CronogramaTransferenciasFinanceiras",
                                 "CronogramaTransferenciasPrevidenciarias",
                                 "AntecipacaoReceitaOrcamentaria"}) {
        const QByteArray e = QByteArray("<") + elemento;
        EXPECT_TRUE(gerados.contains(e + ">") || gerados.contains(e + "_14>")) << elemento;
    }
}

TEST(Demo, GeneratorCommandLine) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    struct Caso {
        const char* oQue;
        QStringList args;
        int status;
        const char* saida;  // expected in stdout
        const char* erro;   // expected in stderr
    };
    const Caso casos[] = {
        {"help", {"--help"}, 0, "--journal-rows", ""},
        {"unknown option", {"--out", tmp.path() + "/a", "--bogus"}, 64, "", "--bogus"},
        {"missing value", {"--out", tmp.path() + "/b", "--scale"}, 64, "", "--scale"},
        {"not a number", {"--out", tmp.path() + "/c", "--journal-rows", "many"}, 64, "", "many"},
        {"no folder", {"--scale", "2"}, 64, "", "--out"},
        {"incorporated city hall", {"--out", tmp.path() + "/d", "--incorporated", "1"}, 64, "", "--incorporated"},
        {"incorporated beyond the entities", {"--out", tmp.path() + "/e", "--incorporated", "2,4"}, 64, "", "2 to 3"},
        {"incorporated not a number", {"--out", tmp.path() + "/f", "--incorporated", "2,x"}, 64, "", "2,x"},
    };
    for (const Caso& c : casos) {
        const Saida s = rodaGerador(c.args);
        EXPECT_EQ(s.status, c.status) << c.oQue;
        EXPECT_TRUE(s.linhas.join('\n').contains(QLatin1String(c.saida))) << c.oQue;
        EXPECT_TRUE(s.erros.contains(QLatin1String(c.erro))) << c.oQue << ": " << s.erros.toStdString();
        if (c.status != 0) EXPECT_TRUE(s.linhas.isEmpty()) << c.oQue;
    }
}

TEST(Demo, GeneratorAtScale200) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString raiz = tmp.path() + "/grande";
    const Saida s = rodaGerador({"--out", raiz, "--scale", "200", "--entities", "2", "--journal-rows", "4000"});
    ASSERT_EQ(s.status, 0) << s.erros.toStdString();
    zovran::db::Connection cn;
    cn.open({.database = raiz + "/TULK_8/ARQ2015/TULK2015.FDB"});
    // The journal has the size asked for (pairs of rows), and every entity still has its organ.
    const int diario = zovran::db::scalar(cn, "SELECT COUNT(*) FROM CONDIA_TCE").toInt();
    EXPECT_GE(diario, 3990);
    EXPECT_LE(diario, 4010);
    EXPECT_GT(zovran::db::scalar(cn, "SELECT COUNT(*) FROM TABUNIDADE").toInt(), 200);
    EXPECT_EQ(zovran::db::scalar(cn,
                                 "SELECT COUNT(*) FROM TABEMPRESA E WHERE NOT EXISTS (SELECT 1 FROM DESORC D "
                                 "WHERE D.EMPRESA = E.EMPRESA)")
                  .toInt(),
              0);
}
