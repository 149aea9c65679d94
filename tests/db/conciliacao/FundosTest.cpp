// The fund package's checks and fall-backs on an embedded database.
#include "db/conciliacao/Banco.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zovran;
using monthly::MonthlyRun;
using monthly::Pacote;
using zovran::test::Banco;

// Missing or too short data: an error line naming the fund, and the record written with its fall-back.
TEST(Fundos, MovementChecks) {
    const struct {
        const char* caso;
        const char* sql;
        const char* linha;  // nullptr: no error line
        const char* trecho;
    } casos[] = {
        {"no term kind", "UPDATE TABFUNDOINVEST SET PRAZORESGATETIPO = ' ' WHERE CODFI = 10;",
         "Cadastro: Campo Tipo de Prazo de Resgate deve ser informado (Código Fundo: 10)", "<Codigo>10</Codigo>"},
        {"no holders", "UPDATE TABFUNDOINVESTMOV SET QTDCOTISTAS = NULL WHERE CODMOV = 1;",
         "Movimento: Campo \"Qtd. Cotistas\" deve ser informado (Código Fundo: 10)",
         "<QuantidadeCotistas>0</QuantidadeCotistas>"},
        {"no net worth", "UPDATE TABFUNDOINVESTMOV SET PATRIMONIOLIQUIDO = NULL WHERE CODMOV = 2;",
         "Movimento: Campo \"Patrimônio Líquido\" deve ser informado (Código Fundo: 13)",
         "<PatrimonioLiquido>0.00</PatrimonioLiquido>"},
        {"short observation", "UPDATE TABFUNDOINVESTMOV SET OBSERVACAO = 'ok' WHERE CODMOV = 1;",
         "Movimento: Campo Observação deve ter mais de 2 caracteres (Código Fundo: 10)", "<Observacao>ok</Observacao>"},
        {"blank observation", "UPDATE TABFUNDOINVESTMOV SET OBSERVACAO = '   ' WHERE CODMOV = 1;", nullptr,
         "<QuantidadeCotistas>120</QuantidadeCotistas>\r\n    <PatrimonioLiquido>1500000.50</PatrimonioLiquido>\r\n  "
         "</Fundo"},
        {"three characters", "UPDATE TABFUNDOINVESTMOV SET OBSERVACAO = ' ok' WHERE CODMOV = 1;", nullptr,
         "<Observacao> ok</Observacao>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Banco b(QString::fromUtf8(test::kFundosSql) + QString::fromUtf8(c.sql) + u'\n');
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = b.run(3, {Pacote::Fundos});
        const auto res = r->gera();
        if (c.linha) {
            EXPECT_EQ(res, MonthlyRun::Resultado::ComErros);
            EXPECT_TRUE(r->logErros().contains(QString::fromUtf8(c.linha))) << r->logErros().join("\n").toStdString();
        } else {
            EXPECT_EQ(res, MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        }
        ASSERT_EQ(r->arquivosGerados().size(), 2);
        EXPECT_TRUE(test::leArquivo(r->arquivosGerados()[1]).contains(c.trecho))
            << test::leArquivo(r->arquivosGerados()[1]).toStdString();
    }
}

// A month without funds: no register file (an old one is deleted), the movements file carries the
// negative declaration and the run reports it.
TEST(Fundos, EmptyMonth) {
    Banco b;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    const QString antigo = b.pastaXml() + "/FUNDO_INVESTIMENTO_CADASTRO_2015_03_ENT_1.XML";
    {
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    auto r = b.run(3, {Pacote::Fundos});
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
    EXPECT_FALSE(QFile::exists(antigo));
    ASSERT_EQ(r->arquivosGerados().size(), 1);
    EXPECT_TRUE(r->arquivosGerados()[0].endsWith("FUNDO_INVESTIMENTO_MOVIMENTO_2015_03_ENT_1.XML"));
    EXPECT_TRUE(test::leArquivo(r->arquivosGerados()[0])
                    .contains("<DeclaracaoNegativa>Nenhum dado a declarar</DeclaracaoNegativa>"));
    EXPECT_TRUE(
        r->logErros().contains(QString::fromUtf8("Não foi informada nenhuma movimentação de Fundo de Investimento")));
}

// Group mode: the chamber's fund of the same court code is in the city hall's files.
TEST(Fundos, GroupMode) {
    Banco b(QString::fromUtf8(test::kFundosSql) +
            "UPDATE TABEMPRESA SET CODZOVRAN = 101 WHERE EMPRESA = 2;\nUPDATE CADCLI SET QVL_TIPOBALANC = 'G';\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Fundos});
    r->gera();
    ASSERT_EQ(r->arquivosGerados().size(), 2) << r->logErros().join("\n").toStdString();
    EXPECT_TRUE(test::leArquivo(r->arquivosGerados()[0]).contains("<NomeFundo>FUNDO DA CAMARA</NomeFundo>"));
    EXPECT_TRUE(
        test::leArquivo(r->arquivosGerados()[1]).contains("<NumeroDocumentoAPR>APR CAMARA</NumeroDocumentoAPR>"));
}

// A SELIC fund whose code holds no digit ends the generation: no register file.
TEST(Fundos, SelicWithoutDigitsFails) {
    Banco b(QString::fromUtf8(test::kFundosSql) + "UPDATE TABFUNDOINVEST SET CNPJ = '-' WHERE CODFI = 11;\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Fundos});
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::Falha);
    EXPECT_FALSE(QFile::exists(b.pastaXml() + "/FUNDO_INVESTIMENTO_CADASTRO_2015_03_ENT_1.XML"));
}

// The files delivered earlier go only when the month's query succeeded and found nothing; a
// failed query leaves its file as it was and writes no negative declaration, and a month with
// data replaces its file.
TEST(Fundos, DeliveredFilesStayUnlessTheMonthIsEmpty) {
    const struct {
        const char* caso;
        const char* fixture;
        const char* sql;
        const char* cadastro;   // in the register file afterwards; nullptr: no file
        const char* movimento;  // in the movements file afterwards
    } casos[] = {
        {"register query fails", test::kFundosSql, "ALTER TABLE TABFUNDOINVEST DROP MESANOENVIO;", "antigo",
         "<NumeroDocumentoAPR>APR 1.2/2015</NumeroDocumentoAPR>"},
        {"movements query fails", test::kFundosSql, "DROP TABLE TABFUNDOINVESTMOV;", "<CadastroFundoInvestimento>",
         "antigo"},
        {"empty month", "", "", nullptr, "<DeclaracaoNegativa>Nenhum dado a declarar</DeclaracaoNegativa>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Banco b(QString::fromUtf8(c.fixture) + QString::fromUtf8(c.sql) + u'\n');
        const QString cadastro = b.pastaXml() + "/FUNDO_INVESTIMENTO_CADASTRO_2015_03_ENT_1.XML";
        const QString movimento = b.pastaXml() + "/FUNDO_INVESTIMENTO_MOVIMENTO_2015_03_ENT_1.XML";
        for (const QString& antigo : {cadastro, movimento}) {
            QFile f(antigo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = b.run(3, {Pacote::Fundos});
        EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
        if (c.cadastro)
            EXPECT_TRUE(test::leArquivo(cadastro).contains(c.cadastro)) << test::leArquivo(cadastro).toStdString();
        else
            EXPECT_FALSE(QFile::exists(cadastro));
        EXPECT_TRUE(test::leArquivo(movimento).contains(c.movimento)) << test::leArquivo(movimento).toStdString();
        const bool semMovimento = r->logErros().contains(
            QString::fromUtf8("Não foi informada nenhuma movimentação de Fundo de Investimento"));
        EXPECT_EQ(semMovimento, QByteArray(c.movimento).contains("DeclaracaoNegativa"));
    }
}
