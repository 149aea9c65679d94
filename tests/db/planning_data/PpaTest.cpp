// The PPA files inside the planning run, on the fixture plan with its revenue estimates: the log
// rows and memo lines of the updated file, the goals of a key with and without summing, the
// revenue written without its sign and the deduction outside the total, a law without a number,
// the initial file's own checks, an error caught without a file, and the cancel request.
#include "db/planning_data/ExecucaoPpa.h"

#include "core/planning/Loa.h"

#include <QDir>
#include <QFileInfo>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;
using zovran::test::ExecucaoPpa;
using R = PlanningRun::Resultado;

namespace {

const QString kQuad1 = QStringLiteral("ZOVRAN_PPA_ATUALIZADO_2015_01QUAD_A.XML");
const QString kInicial = QStringLiteral("ZOVRAN_PPA_INICIAL_2015_A.XML");

const QString kMsgLei = QStringLiteral(
    "ERRO: O Numero da Lei de PPA não foi informada! Entre no módulo PPA/LDO no menu PPA > 02 - Lei do PPA e informe!");

QStringList comNome(const QString& arquivo, const QStringList& linhas) {
    QStringList out;
    for (const QString& l : linhas) out << arquivo + u'|' + l;
    return out;
}

// The text of the first element of that name after the anchor.
QString depois(const QString& xml, const QString& ancora, const QString& elemento) {
    const int i = xml.indexOf(ancora);
    if (i < 0) return QStringLiteral("<no anchor>");
    const QRegularExpression re(u'<' + elemento + QStringLiteral("(?:/>|>([^<]*)</") + elemento + QStringLiteral(">)"));
    const auto m = re.match(xml, i);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

}  // namespace

TEST(Ppa, UpdatedFileRowsAndMemo) {
    const QString semUnidade0008 =
        QStringLiteral("MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0008-RESERVA DE CONTINGÊNCIA");
    const auto semIndicador = [](const char* p) {
        return QStringLiteral("ERRO: Não foi encontrado nenhum indicador para o Programa n.º ") + QLatin1String(p) +
               QStringLiteral("! Entre no módulo PPA/LDO no menu PPA > 03 - Programas e informe!");
    };
    struct Caso {
        const char* nome;
        QString extra;
        QStringList linhas;
        QStringList memo;
    } casos[] = {
        {"fixture",
         {},
         comNome(kQuad1, {"Descritor|1", "Legislacao|1", "Sumario|1", "ProgramaPPA|0", "EstimativaReceitaPPA|1"}),
         {semIndicador("0005"), semUnidade0008, semIndicador("0008")}},
        // A law without a number; an action whose unit has no court code: both the file's rows.
        {"law without number, action without unit",
         QStringLiteral("UPDATE PPA_CADASTRO SET LEI = NULL WHERE CODLEI = 4;\n"
                        "UPDATE TABUNIDADE SET CODZOVRAN = NULL WHERE CODLO = '010201';\n"),
         comNome(kQuad1, {"Descritor|1", "Legislacao|0", "Sumario|1", "ProgramaPPA|0", "EstimativaReceitaPPA|1"}),
         {kMsgLei, "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0001-EDUCAÇÃO DE QUALIDADE",
          "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0001 AÇÃO:2001",
          "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0004-INCLUSÃO DIGITAL",
          "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0004 AÇÃO:1003",
          "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0004 AÇÃO:2001",
          "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0005-ESPORTE E LAZER", semIndicador("0005"),
          "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0005 AÇÃO:2003", semUnidade0008,
          semIndicador("0008")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecucaoPpa e(c.extra);
        EXPECT_EQ(e.gera(1, 0, {Item::PPA}), R::ComErros);
        EXPECT_EQ(e.linhas(), c.linhas);
        EXPECT_EQ(e.run->logErros(), c.memo);
        EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(kQuad1)});
    }
    ExecucaoPpa e(
        QStringLiteral("UPDATE PPA_CADASTRO SET LEI = NULL WHERE CODLEI = 4;\n"
                       "UPDATE PPA_CADASTRO SET DTLEI = NULL WHERE CODLEI = 5;\n"));
    e.gera(1, 0, {Item::PPA});
    const QString xml = e.arquivo(kQuad1);
    // Law 4 without a number, law 5 without a date (the zero date's year); the acts by law code.
    EXPECT_TRUE(xml.contains(QStringLiteral("<aux:Numero>100/2013</aux:Numero>")));
    EXPECT_LT(xml.indexOf(QStringLiteral("305/2014")), xml.indexOf(QStringLiteral("<aux:Numero>0/2015</aux:Numero>")));
    EXPECT_LT(xml.indexOf(QStringLiteral("<aux:Numero>0/2015</aux:Numero>")), xml.indexOf(QStringLiteral("330/1899")));
    EXPECT_FALSE(xml.contains(QStringLiteral("340/2015")));  // in force from 1 May
    EXPECT_FALSE(xml.contains(QStringLiteral("DeclaracaoNegativa")));
    EXPECT_EQ(depois(xml, QStringLiteral("<Descritor>"), QStringLiteral("gen:MesExercicio")), QStringLiteral("04"));
}

TEST(Ppa, GoalsOfAKeyRepresentativeOrSummed) {
    // Program 0001's key 2001 gets a second action, 3 with goals 20, beside action 5, now with 10.
    const QString acao3 = QStringLiteral(
        "UPDATE PPA_ACOES SET META1 = 10, META2 = 10, META3 = 10, META4 = 10 WHERE CODACAO = 5;\n"
        "INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, META1, META2, META3, "
        "META4, ANO1, ANO2, ANO3, ANO4, TIPO_LANC, CODLEI) VALUES (30, 1, '01', '02', '01', 3, 1, '2001', 20, 20, 20, "
        "20, "
        "5.00, 5.00, 5.00, 5.00, 'NV', 1);\n");
    struct Caso {
        const char* somaMeta;
        const char* meta;
    } casos[] = {{"P", "20"}, {"N", "30"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.somaMeta);
        ExecucaoPpa e(acao3 +
                      QStringLiteral("UPDATE CADCLI SET QVL_SOMAMETA = '%1';\n").arg(QLatin1String(c.somaMeta)));
        e.gera(1, 0, {Item::PPA});
        const QString xml = e.arquivo(kQuad1);
        const QString acao = QStringLiteral("<CodigoAcao>2001</CodigoAcao>");
        EXPECT_EQ(depois(xml, acao, QStringLiteral("QuantidadeMetaFisica")), QString::fromLatin1(c.meta));
        // The money of both actions, with the alteration of 1 March.
        EXPECT_EQ(depois(xml, acao, QStringLiteral("ValorCustoFinanceiro")), QStringLiteral("1005.15"));
        EXPECT_EQ(xml.count(acao), 3);  // programs 0001, 0002 and 0004
    }
}

TEST(Ppa, RevenueWithoutSignAndTheDeductionOutsideTheTotal) {
    ExecucaoPpa e;
    e.gera(1, 0, {Item::PPA});
    const QString xml = e.arquivo(kQuad1);
    // 6600000.00 + 1260000.50 - 250.00 + 50000.00; the deduction's 860000.00 is not in it.
    EXPECT_EQ(depois(xml, QStringLiteral("<SumarioPPA>"), QStringLiteral("PrevisaoTotalReceitas")),
              QStringLiteral("7909750.50"));
    EXPECT_EQ(xml.count(QStringLiteral("<EstimativaReceitasPPA>")), 5);
    QString junto = xml;
    junto.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    EXPECT_TRUE(
        junto.contains(QStringLiteral("<Receita Tipo=\"DIRETA\"><Codigo>17000000</Codigo></Receita>"
                                      "<ReceitaDeducao>2</ReceitaDeducao><ValorAno1>200000.00</ValorAno1>")));
    EXPECT_TRUE(
        junto.contains(QStringLiteral("<Receita Tipo=\"INDIRETA\"><Codigo>72000000</Codigo></Receita>"
                                      "<ReceitaDeducao>1</ReceitaDeducao><ValorAno1>250.00</ValorAno1>")));
    EXPECT_TRUE(
        junto.contains(QStringLiteral("<Receita Tipo=\"DIRETA\"><Codigo>72000000</Codigo></Receita>"
                                      "<ReceitaDeducao>1</ReceitaDeducao><ValorAno1>50000.00</ValorAno1>"
                                      "<ValorAno2>0.00</ValorAno2>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("-250")));
}

TEST(Ppa, InitialFileChecksAndEmptyIndex) {
    ExecucaoPpa e(
        QStringLiteral("UPDATE TABPROGRAMA SET TIPO = 'A' WHERE PROGRAMA = '0002';\n"
                       "UPDATE TABPROGRAMA SET TIPO = ' ' WHERE PROGRAMA = '0007';\n"
                       "DELETE FROM PPA_METAS WHERE CODPROG = 2;\n"));
    EXPECT_EQ(e.inicial(), e.caminho(kInicial));
    EXPECT_EQ(e.linhas(), comNome(kInicial, {"Descritor|1", "Legislacao|1", "Sumario|1", "ProgramaPPA|0",
                                             "EstimativaReceitaPPA|1"}));
    EXPECT_EQ(e.run->logErros(),
              (QStringList{"O Programa n.º 0002 não é válido para o PPA, pois é do tipo Anual!!!",
                           "MÓDULO PPA: NÃO EXISTE INDICADOR CADASTRADO PARA O PROGRAMA 0002",
                           "Tipo do Programa n.º 0007 inválido!!!",
                           "MÓDULO PPA: NÃO EXISTE INDICADOR CADASTRADO PARA O PROGRAMA 0007",
                           "MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:0008-RESERVA DE CONTINGÊNCIA",
                           "MÓDULO PPA: NÃO EXISTE INDICADOR CADASTRADO PARA O PROGRAMA 0008"}));
    const QString xml = e.arquivo(kInicial);
    // A program without goals: an empty recent index in the initial file.
    const QString p2 = QStringLiteral("<CodigoPrograma>0002</CodigoPrograma>");
    EXPECT_EQ(depois(xml, p2, QStringLiteral("CodigoIndicador")), QString());
    EXPECT_EQ(depois(xml, p2, QStringLiteral("IndiceRecente")), QString());
    EXPECT_EQ(depois(xml, p2, QStringLiteral("IndiceFuturo")), QStringLiteral("0"));
    EXPECT_FALSE(xml.contains(QStringLiteral("gen:MesExercicio")));
    EXPECT_EQ(xml.count(QStringLiteral("<Legislacao ")), 1);
}

TEST(Ppa, AnErrorIsCaughtAndNoFileWritten) {
    ExecucaoPpa e(QStringLiteral("DROP TABLE PPA_CADREC;\n"));
    EXPECT_EQ(e.gera(1, 0, {Item::PPA}), R::ComErros);
    EXPECT_EQ(e.linhas(), comNome(kQuad1, {"Descritor|1", "Legislacao|0"}));
    ASSERT_EQ(e.run->logErros().size(), 1);
    EXPECT_TRUE(e.run->logErros()[0].startsWith(QStringLiteral("ERRO: "))) << e.run->logErros()[0].toStdString();
    EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
    EXPECT_FALSE(QFile::exists(e.caminho(kQuad1)));
    // The error's box, then the run's closing one.
    ASSERT_GE(e.mensagens.texts().size(), 2);
    EXPECT_EQ(QStringLiteral("ERRO: ") + e.mensagens.texts()[0], e.run->logErros()[0]);
}

// The file cannot be saved (a folder stands under its name): an error of the PPA file, caught as
// any other (the last row in state 0, the "ERRO: " line and its box), and the run goes on with
// the LOA.
TEST(Ppa, AFileThatCannotBeSavedIsAnErrorAndTheRunGoesOn) {
    ExecucaoPpa e;
    e.run->instala(std::make_shared<GeradorLoa>());
    ASSERT_TRUE(QDir().mkpath(e.caminho(kQuad1)));
    EXPECT_EQ(e.gera(1, 0, {Item::PPA, Item::LOA}), R::ComErros);
    const QString loa = QStringLiteral("ZOVRAN_LOA_ATUALIZADO_2015_01QUAD_A.XML");
    EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(loa)});
    EXPECT_TRUE(QFileInfo(e.caminho(kQuad1)).isDir());
    const QStringList ppa = e.linhas().filter(kQuad1 + u'|');
    ASSERT_FALSE(ppa.isEmpty());
    EXPECT_EQ(ppa.last(), kQuad1 + QStringLiteral("|EstimativaReceitaPPA|0"));
    const QStringList linhas = e.run->logErros().filter(kQuad1);
    ASSERT_EQ(linhas.size(), 1) << e.run->logErros().join(u'\n').toStdString();
    const QString linha = linhas.front();
    // The writer's own reason, in Portuguese: a folder stands where the file goes.
    EXPECT_EQ(linha, QStringLiteral("ERRO: Não foi possível gravar o arquivo %1. Já existe uma pasta com o nome %1.")
                         .arg(e.caminho(kQuad1)));
    const auto m = e.mensagens.messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(QStringLiteral("ERRO: ") + m[0].text, linha);
    EXPECT_EQ(m.back().text, QStringLiteral("Arquivos gerados, verifique os erros encontrados na aba \"Log Erros\"!"));
}

TEST(Ppa, CancelAtASectionSavesNoFile) {
    for (const char* secao : {"Legislacao", "Sumario", "ProgramaPPA", "EstimativaReceitaPPA"}) {
        SCOPED_TRACE(secao);
        ExecucaoPpa e;
        e.cancelaEm = QString::fromLatin1(secao);
        EXPECT_EQ(e.gera(1, 0, {Item::PPA}), R::Cancelado);
        EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
        EXPECT_FALSE(QFile::exists(e.caminho(kQuad1)));
    }
}
