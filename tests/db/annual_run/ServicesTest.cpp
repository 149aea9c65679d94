// The annual run's services and choices: the file log and the printable log that Insere keeps,
// the query service's failure, the look-ups, and the choices as the window's handlers make them.
#include "Anual.h"

#include <gtest/gtest.h>

using namespace zovran;
using zovran::reports::AnnualRun;
using zovran::test::Anual;

namespace {

// The printable log as "Entidade|Descr" lines in its order.
QStringList linhas(const report::Table& t) {
    QStringList r;
    for (int k = 0; k < t.rowCount(); ++k) r << t.text(k, "Entidade") + "|" + t.text(k, "Descr");
    return r;
}

}  // namespace

TEST(AnnualRunLog, EntityLinesOpenTheirGroupsAndValueLinesFollowTheLastOne) {
    Anual a;
    AnnualRun r(a.m.cn(), a.config());
    r.setArquivoAtual("Dados de Balanço");
    r.Insere("Descritor");
    // Two names that share their first twenty characters are two groups.
    r.Insere("Entidade: FUNDO MUNICIPAL DE SAUDE");
    r.setProgresso(0, 4);
    r.Insere("BALANÇO ORÇAMENTÁRIO");
    r.Insere("      Receita Prevista Atualizada........: 1.000,00");
    r.Insere("Entidade: FUNDO MUNICIPAL DE SAUDE ANIMAL");
    r.Insere("      Total da  Receita Arrecadada......: -1.500,00");
    r.Insere("Entidade: CAMARA MUNICIPAL");
    r.Insere("Entidade(s): A e B");

    ASSERT_EQ(r.logArquivos().size(), 8u);
    EXPECT_EQ(r.linhaAtual(), 7);
    EXPECT_EQ(r.progressoTotal(), 8);
    QStringList log;
    for (const auto& l : r.logArquivos())
        log << l.nome + "|" + l.registros + "|" + l.descricao + "|" + QString::number(l.estado);
    EXPECT_EQ(log.mid(0, 4),
              (QStringList{"Dados de Balanço|0|Descritor|2", "Dados de Balanço|0|Entidade: FUNDO MUNICIPAL DE SAUDE|2",
                           "Dados de Balanço|4|BALANÇO ORÇAMENTÁRIO|2",
                           // the total stays until the step sets another
                           "Dados de Balanço|4|      Receita Prevista Atualizada........: 1.000,00|2"}));

    // Ordered by entity; "Descritor" is in the file log only; an entity line has no text of its own.
    EXPECT_EQ(
        linhas(r.CdsImp()),
        (QStringList{"Entidade: CAMARA MUNICIPAL|", "Entidade: CAMARA MUNICIPAL|Entidade(s): A e B",
                     "Entidade: FUNDO MUNICIPAL DE SAUDE|", "Entidade: FUNDO MUNICIPAL DE SAUDE|BALANÇO ORÇAMENTÁRIO",
                     "Entidade: FUNDO MUNICIPAL DE SAUDE|      Receita Prevista Atualizada........: 1.000,00",
                     "Entidade: FUNDO MUNICIPAL DE SAUDE ANIMAL|",
                     "Entidade: FUNDO MUNICIPAL DE SAUDE ANIMAL|      Total da  Receita Arrecadada......: -1.500,00"}));
    const report::Report rel = r.Relatorio();
    ASSERT_EQ(rel.groups.size(), 1);
    EXPECT_EQ(rel.groups.front().field, "Entidade");
    EXPECT_EQ(rel.table.rowCount(), 7);
}

TEST(AnnualRunLog, AFailedQueryIsLoggedAndShownAndGoesNoFurther) {
    Anual a;
    AnnualRun r(a.m.cn(), a.config());
    r.setArquivoAtual("Dados de Balanço");
    const auto rows = r.SQL("Entidades", "SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA >= ?", {1});
    EXPECT_EQ(rows.size(), 2u);
    ASSERT_EQ(r.logArquivos().size(), 1u);
    EXPECT_EQ(r.logArquivos().back().registros, "2");
    EXPECT_EQ(r.logArquivos().back().estado, xml::Preenchendo);

    EXPECT_TRUE(r.SQL("Falha", "SELECT * FROM NAO_EXISTE").empty());
    EXPECT_EQ(r.logArquivos().size(), 1u);
    EXPECT_EQ(r.logArquivos().back().estado, xml::DadosIncorretos);
    ASSERT_EQ(r.logErros().size(), 1);
    EXPECT_TRUE(r.logErros().front().startsWith("ERRO: "));
    ASSERT_EQ(a.rec.messages().size(), 1u);
    EXPECT_EQ(a.rec.messages().front().caption, "Atenção");
    EXPECT_EQ(a.rec.messages().front().icon, msg::Icon::Warning);
    EXPECT_TRUE(r.logErros().front().endsWith(a.rec.messages().front().text));
}

TEST(AnnualRunServices, LookUps) {
    // Entity 3 has a court code but no budget, bank or plan-action rows.
    Anual a(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'FUNDO', '3', 303, 'N');"
        "INSERT INTO PPA_ACOES (ID, EMPRESA) VALUES (1, 2);");
    AnnualRun r(a.m.cn(), a.config());
    const std::pair<QString, int> entidades[] = {{"", 0},  {"0", 0}, {" 1 ", 101},   {"2", 202},
                                                 {"3", 0}, {"9", 0}, {"1 OR 1=1", 0}};
    for (const auto& [e, codigo] : entidades) EXPECT_EQ(r.RETORNA_ENTIDADE(e), codigo) << e.toStdString();

    // Whole bank codes only (as the monthly run checks them).
    const std::pair<QString, bool> bancos[] = {{"", true},    {"001", true},  {"237", true},
                                               {"757", true}, {"999", false}, {"04", false}};
    for (const auto& [b, valido] : bancos) EXPECT_EQ(AnnualRun::VALIDA_BANCO(b), valido) << b.toStdString();

    const std::pair<int, QString> meses[] = {{0, ""},          {1, "JANEIRO"},       {3, "MARCO"},
                                             {12, "DEZEMBRO"}, {13, "ENCERRAMENTO"}, {14, ""}};
    for (const auto& [mes, nome] : meses) EXPECT_EQ(AnnualRun::RETORNA_NOME_MES(mes), nome) << mes;

    EXPECT_EQ(r.CAMINHO("12.345.678/0001-90", "DIR2015"), a.m.pastaXml());
    EXPECT_EQ(r.CAMINHO("outra", "DIR2015"), "");
}

TEST(AnnualRunChoices, TypeEntityAndItems) {
    Anual a;
    AnnualRun r(a.m.cn(), a.config());
    EXPECT_EQ(r.entidadesRelatorio().size(), 2u);
    const auto proprio = r.escolheTipo(0);
    ASSERT_TRUE(proprio);
    EXPECT_EQ(proprio->second, "PREFEITURA MUNICIPAL");
    EXPECT_EQ(r.estado().ENTIDADE, "1");
    EXPECT_TRUE(r.escolheEntidade("2"));
    EXPECT_EQ(r.estado().ENTIDADE, "2");
    EXPECT_FALSE(r.escolheEntidade("9"));
    EXPECT_EQ(r.estado().ENTIDADE, "");
    r.escolheEntidade("2");
    EXPECT_FALSE(r.escolheTipo(1));
    EXPECT_EQ(r.estado().ENTIDADE, "");

    // The site's items are never kept marked; "BALANÇOS" keeps its state.
    EXPECT_FALSE(r.marcaItem(0, true));
    EXPECT_TRUE(a.rec.messages().empty());
    EXPECT_TRUE(r.marcaItem(2, true));
    EXPECT_EQ(r.marcados, (std::array<bool, 4>{true, false, false, false}));
    ASSERT_EQ(a.rec.messages().size(), 1u);
    EXPECT_EQ(a.rec.messages().front().caption, "Zovran (Layout 2015)");
    EXPECT_EQ(a.rec.messages().front().icon, msg::Icon::Info);
    EXPECT_EQ(a.rec.messages().front().text,
              "Esta opção deve ser efetuada via Interação Direta efetuando Login no site do Zovran!");

    // Court-code mode from the client record.
    EXPECT_FALSE(r.estado().GERA_CODIGO_ZOVRAN);
    db::exec(a.m.cn(), "UPDATE CADCLI SET QVL_TIPOBALANC = 'G'");
    r.abre();
    EXPECT_TRUE(r.estado().GERA_CODIGO_ZOVRAN);
}
