// GERA_BALANCOS on the fixture: the values of each block, the header, the journal check, the
// court-code refusal, and the earlier file kept when the step stops without a complete file.
#include "Fixture.h"

#include "core/reports/AnexoFinanceiro.h"
#include "platform/db/Errors.h"
#include "core/xml/GravaXml.h"

#include <gtest/gtest.h>

using namespace zovran;
using zovran::test::MunicipioBalancos;

namespace {

struct Valor {
    const char* elemento;
    const char* entidade1;  // the city hall's value
};

// Worked out by hand from balancos.sql.
const Valor kValores[] = {
    {"ReceitaPrevistaAtualizada", "10500.00"},  // forecast 10000 + alteration 500; the extra line not counted
    {"TotalReceitaArrecadada", "5123.45"},
    {"DotacaoAtualizada", "9000.00"},              // 8000 + the 2015 alteration; 2016 left out
    {"TotalDespesaEmpenhada", "3000.30"},          // summed exactly
    {"SaldoExercAnterior", "1000.00"},             // the 50.00 whose level-6 account is not in the chart left out
    {"TotalReceitaOrcamentaria", "5700.00"},       // a null debit of 6213 does not empty the separate sums
    {"TotalReceitaExtraOrcamentaria", "3170.00"},  // 200 (from 01.01) + 150 + 80 + annex receipts 2740
    {"TotalDespesaOrcamentaria", "6000.00"},
    {"TotalDespesaExtraOrcamentaria", "2940.00"},  // 70 + 40 + 30 + annex payments 2800
    {"SaldoExercAtual", "400.00"},                 // the entry with its own ISF "P" left out
    {"TotalAtivoFinanceiro", "450.00"},
    {"TotalAtivoPermanente", "2810.00"},
    {"TotalPassivoFinanceiro", "510.00"},
    {"TotalPassivoPermanente", "2500.00"},  // class 23 left out
    {"TotalVariacoesAtivas", "5150.00"},    // the closing entry (type 34) left out
    {"TotalVariacoesPassivas", "6070.00"},
    {"ResultadoEconomico", "-920.00"},
};

}  // namespace

TEST(Balancos, ValuesOfEachBlock) {
    MunicipioBalancos m(1);
    const reports::SaidaBalancos s = m.gera();
    ASSERT_EQ(s.resultado, reports::ResultadoBalancos::Gravado) << m.caixas.texts().join("\n").toStdString();
    EXPECT_EQ(s.arquivo, m.arquivo());
    const QByteArray bytes = test::leArquivo(s.arquivo);
    EXPECT_EQ(test::validaBalancos(bytes), QString());
    EXPECT_EQ(test::valores(bytes, "EntidadeCtb"), (QStringList{"101", "102"}));
    for (const Valor& v : kValores) {
        SCOPED_TRACE(v.elemento);
        // The chamber has no entries and no budget: every value 0.00.
        EXPECT_EQ(test::valores(bytes, v.elemento), (QStringList{v.entidade1, "0.00"}));
    }
    // The log: a line per value with the Brazilian display form.
    EXPECT_TRUE(m.log.contains("      Resultado Econômico................: -920,00"));
    EXPECT_TRUE(m.log.contains("      Receita Prevista Atualizada........: 10.500,00"));
    EXPECT_EQ(m.log.first(), "Descritor");
    EXPECT_TRUE(m.log.contains("Entidade: CAMARA MUNICIPAL DE EXEMPLO"));
}

TEST(Balancos, HeaderEntity) {
    struct Caso {
        const char* nome;
        int tipo;
        const char* tce;
        bool codigoZovran;
        const char* codzovran;
        const char* extra;
        const char* esperado;
    };
    const Caso casos[] = {
        {"chosen entity's court code", 0, "101", false, "", "", "101"},
        {"isolated without TCE: the entity's code", 0, "0", false, "", "", "101"},
        {"court-code mode: the run's court code", 0, "0", true, "101", "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';",
         "101"},
        {"joint: the first entity by EMPRESA", 1, "0", false, "", "", "101"},
        {"joint: first of client, TIPO 1 or generating", 1, "0", false, "",
         "UPDATE TABEMPRESA SET GERA_ZOVRAN = 'N', TIPO = '2' WHERE EMPRESA = 1; UPDATE CADCLI SET EMPRESA = 2;",
         "102"},
        {"joint court-code mode with the code cleared", 1, "0", true, "", "", "101"},
        // The client's entity is the chamber and neither generates: the city hall is found by its type,
        // however that is written.
        {"joint: the city hall typed 1", 1, "0", false, "",
         "UPDATE TABEMPRESA SET GERA_ZOVRAN = 'N'; UPDATE CADCLI SET EMPRESA = 2;", "101"},
        {"joint: the city hall typed 01", 1, "0", false, "",
         "UPDATE TABEMPRESA SET GERA_ZOVRAN = 'N'; UPDATE TABEMPRESA SET TIPO = '01' WHERE EMPRESA = 1; "
         "UPDATE CADCLI SET EMPRESA = 2;",
         "101"},
        {"joint: the city hall typed ' 1'", 1, "0", false, "",
         "UPDATE TABEMPRESA SET GERA_ZOVRAN = 'N'; UPDATE TABEMPRESA SET TIPO = ' 1' WHERE EMPRESA = 1; "
         "UPDATE CADCLI SET EMPRESA = 2;",
         "101"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioBalancos m(c.tipo, QString::fromUtf8(c.extra));
        m.entrada.TCE = c.tce;
        m.entrada.GERA_CODIGO_ZOVRAN = c.codigoZovran;
        m.entrada.CODZOVRAN = c.codzovran;
        ASSERT_EQ(m.gera().resultado, reports::ResultadoBalancos::Gravado) << m.caixas.texts().join("\n").toStdString();
        const QString t = QString::fromLatin1(test::leArquivo(m.arquivo()));
        EXPECT_TRUE(t.contains(QStringLiteral("<gen:Entidade>%1</gen:Entidade>").arg(c.esperado))) << t.toStdString();
        EXPECT_TRUE(t.contains("<gen:AnoExercicio>2016</gen:AnoExercicio>"));
        EXPECT_TRUE(t.contains("<gen:AnoReferencia>2015</gen:AnoReferencia>"));
        EXPECT_TRUE(t.contains("<gen:DataCriacaoXML>2016-01-15</gen:DataCriacaoXML>"));
    }
}

TEST(Balancos, BlocksByPackageAndMode) {
    struct Caso {
        const char* nome;
        int tipo;
        bool codigoZovran;
        const char* extra;
        QStringList entidades;  // EntidadeCtb of each block
        QStringList receitas;   // ReceitaPrevistaAtualizada of each block
        const char* linha;      // an entity line of the log
    };
    // Entity 3 shares the city hall's court code and has a revenue line of its own.
    const char* terceira =
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'FUNDO DE EXEMPLO', 101, 'S');"
        "INSERT INTO RECDIS (ID, EMPRESA, FICHA, EXTRA, TOTOR) VALUES (3, 3, 3, 'N', 1.00);";
    const Caso casos[] = {
        {"isolated", 0, false, terceira, {"101"}, {"10500.00"}, "Entidade: PREFEITURA MUNICIPAL DE EXEMPLO"},
        {"isolated court code: one block of the code",
         0,
         true,
         terceira,
         {"101"},
         {"10501.00"},
         "Entidade(s): PREFEITURA MUNICIPAL DE EXEMPLO e FUNDO DE EXEMPLO"},
        {"joint: every entity",
         1,
         false,
         terceira,
         {"101", "102", "101"},
         {"10500.00", "0.00", "1.00"},
         "Entidade: FUNDO DE EXEMPLO"},
        {"joint court code: the client's code once",
         1,
         true,
         terceira,
         {"101", "102"},
         {"10501.00", "0.00"},
         "Entidade: CAMARA MUNICIPAL DE EXEMPLO"},
        {"no block", 0, false, "DELETE FROM TABEMPRESA WHERE EMPRESA = 1;", {}, {}, "Descritor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioBalancos m(c.tipo, QString::fromUtf8(c.extra));
        m.entrada.GERA_CODIGO_ZOVRAN = c.codigoZovran;
        m.entrada.CODZOVRAN = c.codigoZovran && c.tipo == 0 ? "101" : "";
        ASSERT_EQ(m.gera().resultado, reports::ResultadoBalancos::Gravado) << m.caixas.texts().join("\n").toStdString();
        const QByteArray bytes = test::leArquivo(m.arquivo());
        EXPECT_EQ(test::valores(bytes, "EntidadeCtb"), c.entidades);
        EXPECT_EQ(test::valores(bytes, "ReceitaPrevistaAtualizada"), c.receitas);
        EXPECT_TRUE(m.log.contains(c.linha)) << m.log.join("\n").toStdString();
        EXPECT_EQ(test::validaBalancos(bytes), QString());
    }
}

TEST(Balancos, JournalNotClosedWritesNothing) {
    MunicipioBalancos m(0, "DELETE FROM CONDIA_TCE WHERE IE > 30;");
    test::escreve(m.arquivo(), "anterior");
    EXPECT_EQ(m.gera().resultado, reports::ResultadoBalancos::Parado);
    ASSERT_EQ(m.caixas.messages().size(), 1u);
    EXPECT_EQ(m.caixas.messages()[0].caption, "Zovran (Layout 2015)");
    EXPECT_EQ(m.caixas.messages()[0].icon, msg::Icon::Info);
    EXPECT_EQ(m.caixas.messages()[0].text, "Diário não Finalizado em 31/12/2015!!!");
    EXPECT_TRUE(m.log.isEmpty());
    EXPECT_EQ(test::leArquivo(m.arquivo()), "anterior");
}

// Without its journal table any journal query fails: the refusal comes first.
TEST(Balancos, CourtCodeModeRefusesEntityWithoutCodeBeforeTheJournal) {
    MunicipioBalancos m(1, "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2; DROP TABLE CONDIA_TCE;");
    m.entrada.GERA_CODIGO_ZOVRAN = true;
    test::escreve(m.arquivo(), "anterior");
    EXPECT_EQ(m.gera().resultado, reports::ResultadoBalancos::Parado);
    ASSERT_EQ(m.caixas.messages().size(), 1u);
    EXPECT_EQ(m.caixas.messages()[0].caption, "Atenção");
    EXPECT_TRUE(m.caixas.messages()[0].text.startsWith("Existem empresas sem especificação do codigo zovran"));
    EXPECT_EQ(test::leArquivo(m.arquivo()), "anterior");

    // Outside that mode a null code is written as 0.
    MunicipioBalancos n(1, "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;");
    ASSERT_EQ(n.gera().resultado, reports::ResultadoBalancos::Gravado);
    EXPECT_EQ(test::valores(test::leArquivo(n.arquivo()), "EntidadeCtb"), (QStringList{"101", "0"}));
}

TEST(Balancos, EarlierFileKeptWhenNoCompleteFile) {
    // 18 cancel points per block (after each value and before the annex): a cancel at any of the
    // 36 of the joint package writes nothing; only the run that is never cancelled writes.
    for (int ponto : {1, 4, 5, 18, 19, 36, 37}) {
        SCOPED_TRACE(ponto);
        MunicipioBalancos m(1);
        test::escreve(m.arquivo(), "anterior");
        int n = 0;
        const auto r = m.gera([&] { return ++n == ponto; });
        if (ponto <= 36) {
            EXPECT_EQ(r.resultado, reports::ResultadoBalancos::Cancelado);
            EXPECT_EQ(test::leArquivo(m.arquivo()), "anterior");
        } else {
            EXPECT_EQ(r.resultado, reports::ResultadoBalancos::Gravado);
            EXPECT_NE(test::leArquivo(m.arquivo()), "anterior");
        }
        EXPECT_EQ(QDir(m.pasta.path()).entryList(QDir::Files), QStringList{"ZOVRAN_BALANCO_CONJUNTO_2015.XML"});
    }
    // A database error while computing.
    {
        MunicipioBalancos m(1, "DROP TABLE DESALD;");
        test::escreve(m.arquivo(), "anterior");
        EXPECT_THROW(m.gera(), db::EngineError);
        EXPECT_EQ(test::leArquivo(m.arquivo()), "anterior");
    }
    // A save error goes to the caller with the system's reason; the collector's box only for a file
    // that another program holds, which a folder in the way is not.
    {
        MunicipioBalancos m(0);
        QDir().mkpath(m.arquivo() + "/ocupado");
        try {
            m.gera();
            ADD_FAILURE() << "no error";
        } catch (const xml::FileCreateError& e) {
            EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo " + m.arquivo() +
                                       ". Já existe uma pasta com o nome " + m.arquivo() + ".");
        }
        for (const auto& caixa : m.caixas.messages())
            EXPECT_NE(caixa.text, "Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!");
        EXPECT_TRUE(QFileInfo(m.arquivo()).isDir());
    }
}
