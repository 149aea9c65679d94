// The updated budget-law file inside the planning run, on the fixture plan and its budget
// (LoaAtualFixture.h): the log rows and memo lines, the rules of each part (laws, summary,
// programs and actions, physical goals, annex 18), the negative declaration, the failure of an
// exercise outside the plan's years, the cancel request at every section, and the fixed number of
// statements.
#include "db/planning_data/LoaAtualExecucao.h"

#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;
using zovran::test::ExecucaoLoaAtual;
using R = PlanningRun::Resultado;

namespace {

const QString kQuad1 = ExecucaoLoaAtual::arquivo(0);

QStringList comNome(const QString& arquivo, const QStringList& linhas) {
    QStringList out;
    for (const QString& l : linhas) out << arquivo + u'|' + l;
    return out;
}

// The text between the n-th (0-based) opening of tag and its closing.
QString elemento(const QString& xml, const QString& tag, int n = 0) {
    const QString abre = u'<' + tag + u'>', fecha = QStringLiteral("</") + tag + u'>';
    qsizetype pos = -1;
    for (int k = 0; k <= n; ++k) {
        pos = xml.indexOf(abre, pos + 1);
        if (pos < 0) return QStringLiteral("<missing>");
    }
    const qsizetype ini = pos + abre.size();
    return xml.mid(ini, xml.indexOf(fecha, ini) - ini);
}

const QString kSemCodigos =
    QStringLiteral("Classificação da Unidade Gestora e/ou Unidade Orçamentária não pode ser vazia");
const QString kSemIndicador = QStringLiteral("MODULO CONTAS:(PROGRAMA) 0005 NÃO POSSUI INDICADOR NA LDO.");

}  // namespace

TEST(LoaAtual, SectionsRowsAndMemoOfTheFirstQuadrimestre) {
    ExecucaoLoaAtual e;
    EXPECT_EQ(e.atual(0), R::ComErros);
    EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(kQuad1)});
    EXPECT_EQ(e.linhas(),
              comNome(kQuad1, {"Descritor|1", "Legislacao|1", "SumarioLOA|1", "ProgramaContinuadoLOA|1",
                               "ProgramaNaoContinuadoLOA|0", "Quadro18-ReceitaPrevista|1",
                               "Quadro18-PercentualAutorizadoSuplementacao|1", "Quadro18-DemonstrativoAltOrc|1"}));
    EXPECT_EQ(e.run->logErros(), (QStringList{kSemCodigos, kSemIndicador}));
    // "Regs." of each row: the records its section reads.
    QStringList regs;
    for (const auto& l : e.run->logArquivos()) regs << l.registros;
    EXPECT_EQ(regs, (QStringList{"1", "8", "3", "3", "2", "1", "1", "4"}));
}

TEST(LoaAtual, LawsSummaryProgramsAndActions) {
    ExecucaoLoaAtual e;
    e.atual(0);
    const QString xml = e.xml(0);
    ASSERT_FALSE(xml.isEmpty());
    // The laws of the period's decrees other than the budget law, the budget law, the decrees of
    // the period (not 40 of May); by year, then number as text.
    QStringList leis;
    for (int k = 0; k < 8; ++k) leis << elemento(xml, QStringLiteral("aux:Numero"), k);
    EXPECT_EQ(leis,
              (QStringList{"400/2014", "15/2015", "22/2015", "23/2015", "24/2015", "30/2015", "320/2015", "410/2015"}));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Legislacao Tipo=\"03\">\r\n      <aux:Numero>400/2014</aux:Numero>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Legislacao Tipo=\"06\">\r\n      <aux:Numero>24/2015</aux:Numero>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Legislacao Tipo=\"03\">\r\n      <aux:Numero>410/2015</aux:Numero>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("40/2015")));

    // Programs with a kept appropriation: 0001, 0002, 0003, 0004, 0005, 0008 and 0099 (outside the
    // register); the appropriations plus every alteration of the period, the extra-budgetary one
    // too.
    EXPECT_EQ(elemento(xml, QStringLiteral("QuantidadeProgramas")), QStringLiteral("7"));
    EXPECT_EQ(elemento(xml, QStringLiteral("DespesaTotalProgramas")), QStringLiteral("315250.75"));
    EXPECT_EQ(elemento(xml, QStringLiteral("DespesaTotalAcoes")), QStringLiteral("315250.75"));

    // Continued programs 0001, 0002, 0004, then the others 0003 and 0005; 0008 and 0099 nowhere.
    QStringList programas, custos;
    for (int k = 0; k < 5; ++k) {
        programas << elemento(xml, QStringLiteral("CodigoPrograma"), k);
        custos << elemento(xml, QStringLiteral("CustoAnualPrograma"), k);
    }
    EXPECT_EQ(programas, (QStringList{"0001", "0002", "0004", "0003", "0005"}));
    // 0001: 170000.50 kept plus 3400 of alterations; 0002: 83000 less 499.75; 0004: a special
    // credit of 5800 without initial amount; 0005 on empty codes gets no alterations.
    EXPECT_EQ(custos, (QStringList{"173400.50", "82500.25", "5800.00", "45000.00", "7000.00"}));
    EXPECT_EQ(elemento(xml, QStringLiteral("CodigoPrograma"), 5), QStringLiteral("<missing>"));
    EXPECT_EQ(xml.indexOf(QStringLiteral("<ProgramaNaoContinuado>")) >
                  xml.lastIndexOf(QStringLiteral("<ProgramaContinuadoAnual>")),
              true);

    // Actions by codes, function, subfunction, action: the kept appropriations of the
    // classification plus the period's alterations of all its appropriations.
    QStringList acoes, valores;
    for (int k = 0; k < 8; ++k) {
        acoes << elemento(xml, QStringLiteral("CodigoAcao"), k);
        valores << elemento(xml, QStringLiteral("ValorCustoFinanceiro"), k);
    }
    EXPECT_EQ(acoes, (QStringList{"2001", "1001", "2001", "2002", "1003", "1002", "2003", "<missing>"}));
    EXPECT_EQ(valores, (QStringList{"123500.50", "49900.00", "3300.25", "79200.00", "5800.00", "45000.00", "7000.00",
                                    "<missing>"}));
    // Empty court codes are written 0.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<gen:Orgao>101</gen:Orgao>\r\n          <gen:UO>0</gen:UO>\r\n"
                                    "          <gen:UE>0</gen:UE>")));
    // The program without goals: one empty indicator.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<CodigoIndicador></CodigoIndicador>\r\n        <IndiceRecente>0</IndiceRecente>"
                                    "\r\n        <IndiceFuturo>0</IndiceFuturo>")) ||
        xml.contains(QStringLiteral("<CodigoIndicador/>\r\n        <IndiceRecente>0</IndiceRecente>")));
}

TEST(LoaAtual, PhysicalGoalsOfTheClassifications) {
    // Goals in the order of the actions: 2001 and 1001 of 0001, 2001 and 2002 of 0002, 1003 of 0004,
    // 1002 of 0003, 2003 of 0005 (empty codes).
    struct Caso {
        const char* sql;
        int quad;
        QStringList metas;
    } casos[] = {
        // Summed: 2001 of 0001 sums 1000, 0 and 0 (action 4's goal is an alteration after the
        // period); 2002 of 0002 sums 5000, its alteration 250.125 cast to 250.13, and the
        // alteration 3 of the excluded action 25; no action in force for empty codes: "0".
        {"", 0, {"1000", "1", "10", "5253.13", "2", "100", "0"}},
        // At the end of August the alterations under the law of 1 May count too, and 1001 of 0001
        // in subfunction 366 (altered in June) has no plan action.
        {"", 1, {"1007", "1", "0", "10", "5353.13", "2", "100", "0"}},
        // The representative: the lowest code whose goal with all its alterations of any date is
        // not zero (action 4 for 2001 of 0001), with its alterations up to the end; none: "0.00".
        {"UPDATE CADCLI SET QVL_SOMAMETA = 'P';", 0, {"0", "1", "10", "5250.13", "2", "100", "0.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sql) + " quad " + std::to_string(c.quad));
        ExecucaoLoaAtual e(QString::fromUtf8(c.sql));
        e.atual(c.quad);
        const QString xml = e.xml(c.quad);
        ASSERT_FALSE(xml.isEmpty());
        QStringList metas;
        for (int k = 0; k < c.metas.size(); ++k) metas << elemento(xml, QStringLiteral("QuantidadeMetaFisica"), k);
        EXPECT_EQ(metas, c.metas);
    }
}

TEST(LoaAtual, Annex18StatementsAndTotals) {
    ExecucaoLoaAtual e;
    e.atual(0);
    const QString xml = e.xml(0);
    const QString quadro = elemento(xml, QStringLiteral("QuadroAnexo18"));
    EXPECT_EQ(elemento(quadro, QStringLiteral("ReceitaPrevista")), QStringLiteral("311200.50"));
    EXPECT_EQ(elemento(quadro, QStringLiteral("PercentualAutorizadoSuplementacao")), QStringLiteral("12.50"));
    // One statement per decree with alterations of the period (not 24: its only record is an
    // extraordinary credit), each with its alterations of any date (15: 1500 and 250 of May).
    struct Linha {
        const char* numero;
        const char* finalidade;
        QStringList seis;
    } linhas[] = {
        {"15/2015", "SUPLEMENTACAO DE DOTACOES", {"1750.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {"22/2015", "CREDITO ADICIONAL SUPLEMENTAR", {"0.00", "2050.00", "300.25", "0.00", "0.00", "0.00"}},
        {"23/2015", "CREDITO ADICIONAL SUPLEMENTAR", {"100.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {"30/2015", "ABERTURA DE CREDITO DO PPA", {"0.00", "0.00", "0.00", "800.00", "5000.00", "0.00"}},
    };
    static const char* kSeis[] = {"SuplementacaoAnulacao", "SuplementacaoExcesso", "SuplementacaoSuperavit",
                                  "EspecialAnulacao",      "EspecialExcesso",      "EspecialSuperavit"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(linhas[k].numero);
        const QString d = elemento(quadro, QStringLiteral("DemonstrativoAltOrcam"), k);
        EXPECT_TRUE(d.contains(QStringLiteral("<Legislacao Tipo=\"06\">"))) << d.toStdString();
        EXPECT_EQ(elemento(d, QStringLiteral("aux:Numero")), QString::fromUtf8(linhas[k].numero));
        EXPECT_EQ(elemento(d, QStringLiteral("Finalidade")), QString::fromUtf8(linhas[k].finalidade));
        QStringList seis;
        for (const char* t : kSeis) seis << elemento(d, QString::fromLatin1(t));
        EXPECT_EQ(seis, linhas[k].seis);
    }
    EXPECT_EQ(elemento(quadro, QStringLiteral("DemonstrativoAltOrcam"), 4), QStringLiteral("<missing>"));
    // The totals: every alteration of the period, whatever the decree.
    QStringList totais;
    for (const char* t : kSeis) totais << elemento(quadro, QStringLiteral("Total") + QString::fromLatin1(t));
    EXPECT_EQ(totais, (QStringList{"1600.00", "2050.00", "300.25", "800.00", "5000.00", "0.00"}));
}

TEST(LoaAtual, EdgeCasesOfTheData) {
    struct Caso {
        const char* nome;
        const char* sql;
        R resultado;
        QStringList linhas;  // descricao|estado
        QStringList memo;
        QStringList contem, naoContem;
    } casos[] = {
        {"no decree up to the end",
         "DELETE FROM CADDECRETO WHERE DTLAN <= '2015-04-30';",
         R::Sucesso,
         {"Descritor|1", "DeclaracaoNegativa|1"},
         {},
         {"</Descritor>\r\n  <DeclaracaoNegativa>Nenhum dado a declarar</DeclaracaoNegativa>\r\n</LOAAtualizada>",
          "<gen:MesExercicio>04</gen:MesExercicio>"},
         {"LOAConteudoAtualizado"}},
        {"no alteration of the period",
         "DELETE FROM DESALD;",
         R::ComErros,
         {"Descritor|1", "Legislacao|1", "SumarioLOA|1", "ProgramaContinuadoLOA|1", "ProgramaNaoContinuadoLOA|0"},
         {kSemCodigos, kSemIndicador},
         {"<ProgramaNaoContinuado>"},
         {"QuadroAnexo18"}},
        {"empty percentage",
         "UPDATE PARAMORC SET PERCE = NULL; UPDATE DESDIS SET ORGAO = '02' WHERE ID = 7;"
         "INSERT INTO PPA_METAS (CODMETA, CODTCE, CODPROG, DESCRICAO, UNIDADE, ANO1, ANO2, TIPO_LANC, CODLEI) "
         "VALUES (50, 550, 5, 'PRATICANTES', 'PESSOA', 2.5, 12.5, 'NV', 1);",
         R::ComErros,
         {"Descritor|1", "Legislacao|1", "SumarioLOA|1", "ProgramaContinuadoLOA|1", "ProgramaNaoContinuadoLOA|1",
          "Quadro18-ReceitaPrevista|1", "Quadro18-PercentualAutorizadoSuplementacao|0",
          "Quadro18-DemonstrativoAltOrc|1"},
         {"PERCENTUAL AUTORIZADO PARA SUPLEMENTAÇÃO NÃO INFORMADO, ENTRE NO MÓDULO ORÇAMENTO > PARAMETROS > "
          "ORÇAMENTARIO E EFETUE A CORREÇÃO."},
         {"<PercentualAutorizadoSuplementacao>0</PercentualAutorizadoSuplementacao>",
          "<IndiceRecente>2.5</IndiceRecente>", "<IndiceFuturo>12.5</IndiceFuturo>"},
         {}},
        // The exercise in the first year of the plan: the recent index is INDICER.
        {"first year of the plan",
         "UPDATE PPA_CADASTRO SET ANOINI = 2015 WHERE MODULO = 'PPA'; UPDATE PPA_METAS SET INDICER = 84 WHERE CODMETA "
         "= 2;",
         R::ComErros,
         {},
         {kSemCodigos, kSemIndicador},
         {"<CodigoIndicador>502</CodigoIndicador>\r\n        <IndiceRecente>84</IndiceRecente>\r\n"
          "        <IndiceFuturo>65</IndiceFuturo>"},
         {}},
        {"second year of the plan",
         "",
         R::ComErros,
         {},
         {kSemCodigos, kSemIndicador},
         {"<CodigoIndicador>502</CodigoIndicador>\r\n        <IndiceRecente>65</IndiceRecente>\r\n"
          "        <IndiceFuturo>70</IndiceFuturo>"},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecucaoLoaAtual e(QString::fromUtf8(c.sql));
        EXPECT_EQ(e.atual(0), c.resultado) << e.run->logErros().join('\n').toStdString();
        if (!c.linhas.isEmpty()) {
            QStringList linhas = e.linhas();
            linhas = linhas.mid(0, c.linhas.size());
            EXPECT_EQ(linhas, comNome(kQuad1, c.linhas));
        }
        EXPECT_EQ(e.run->logErros(), c.memo);
        const QString xml = e.xml(0);
        ASSERT_FALSE(xml.isEmpty());
        for (const QString& s : c.contem) EXPECT_TRUE(xml.contains(s)) << s.toStdString();
        for (const QString& s : c.naoContem) EXPECT_FALSE(xml.contains(s)) << s.toStdString();
    }
}

TEST(LoaAtual, TextsAndRecordsCompareAsTheDatabaseComparesThem) {
    // Each case adds appropriations and reads one field, in order, inside one part of the file.
    const char* kDotacao =
        "INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, BALCO, EXTRA, FICHA, FUNCAO, SUBFUNCAO, "
        "PROGRAMA, PROJATIV, DOTAC, CREDITO) VALUES ";
    struct Caso {
        const char* nome;
        QStringList valores;  // the appropriations' VALUES tuples
        const char* parte;    // the first element of that name
        const char* campo;
        QStringList esperado;
    } casos[] = {
        // Program 0003's actions by project/activity text, whatever the order they are read in.
        {"actions by their texts",
         {"(15, 1, '01', '03', '01', '010301', '344905100', 'N', 15, '17', '512', '0003', '0900', 10.00, 'OR')"},
         "ProgramaNaoContinuado",
         "CodigoAcao",
         {"0900", "1002", "<missing>"}},
        // A null function and an empty one are two classifications: the null one first.
        {"a null text is not an empty one",
         {"(15, 1, '01', '03', '01', '010301', '344905100', 'N', 15, NULL, '512', '0003', '1002', 100.00, 'OR')",
          "(16, 1, '01', '03', '01', '010301', '344905100', 'N', 16, '', '512', '0003', '1002', 200.00, 'OR')"},
         "ProgramaNaoContinuado",
         "ValorCustoFinanceiro",
         {"100.00", "200.00", "45000.00", "<missing>"}},
        // The summary counts a null program and an empty one apart (7 without them).
        {"a null program is not an empty one",
         {"(15, 1, '01', '02', '01', '010201', '333903000', 'N', 15, '04', '122', NULL, '2005', 10.00, 'OR')",
          "(16, 1, '01', '02', '01', '010201', '333903000', 'N', 16, '04', '122', '', '2005', 10.00, 'OR')",
          "(17, 1, '01', '02', '01', '010201', '333903000', 'N', 17, '04', '122', '', '2006', 10.00, 'OR')"},
         "SumarioLOA",
         "QuantidadeProgramas",
         {"9", "<missing>"}},
        // A second appropriation on record 2: decree 15's annulment of 1500 there counts for each
        // (1500 + 1500 + 250 of May; 1750 with one).
        {"an alteration once per appropriation of its record",
         {"(15, 1, '01', '02', '01', '010201', '331900000', 'N', 2, '12', '361', '0001', '2001', 10.00, 'OR')"},
         "QuadroAnexo18",
         "SuplementacaoAnulacao",
         {"3250.00", "0.00", "100.00", "0.00", "<missing>"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString sql;
        for (const QString& v : c.valores) sql += QString::fromUtf8(kDotacao) + v + u';';
        ExecucaoLoaAtual e(sql);
        EXPECT_EQ(e.atual(0), R::ComErros) << e.run->logErros().join('\n').toStdString();
        const QString parte = elemento(e.xml(0), QString::fromUtf8(c.parte));
        QStringList valores;
        for (int k = 0; k < c.esperado.size(); ++k) valores << elemento(parte, QString::fromUtf8(c.campo), k);
        EXPECT_EQ(valores, c.esperado);
    }
}

TEST(LoaAtual, AnExerciseOutsideThePlanAbandonsTheFileOnly) {
    // The exercise 2015 is no year of a plan that starts in 2010: the first indicator has no
    // index column; the register before it is written all the same.
    ExecucaoLoaAtual e(QStringLiteral("UPDATE PPA_CADASTRO SET ANOINI = 2010 WHERE MODULO = 'PPA';"));
    EXPECT_EQ(e.gera(1, 0, {Item::Cadastro, Item::LOA}), R::ComErros);
    EXPECT_EQ(e.run->arquivosGerados(),
              QStringList{e.caminho(QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_01QUAD.XML"))});
    EXPECT_FALSE(QFile::exists(e.caminho(kQuad1)));
    const QStringList linhas = e.linhas();
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), kQuad1 + QStringLiteral("|ProgramaContinuadoLOA|0"));
    ASSERT_FALSE(e.run->logErros().isEmpty());
    const QString ultima = e.run->logErros().last();
    EXPECT_TRUE(ultima.startsWith(QStringLiteral("ERRO: "))) << ultima.toStdString();
    EXPECT_TRUE(e.mensagens.texts().contains(ultima.mid(6))) << e.mensagens.texts().join('\n').toStdString();
}

TEST(LoaAtual, CancelAtAnySectionWritesNoFileAndIsNoError) {
    for (const char* secao :
         {"Descritor", "Legislacao", "SumarioLOA", "ProgramaContinuadoLOA", "ProgramaNaoContinuadoLOA",
          "Quadro18-ReceitaPrevista", "Quadro18-PercentualAutorizadoSuplementacao", "Quadro18-DemonstrativoAltOrc"}) {
        SCOPED_TRACE(secao);
        ExecucaoLoaAtual e;
        e.cancelaEm = QString::fromUtf8(secao);
        EXPECT_EQ(e.atual(0), R::Cancelado);
        EXPECT_FALSE(QFile::exists(e.caminho(kQuad1)));
        EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
        for (const QString& l : e.run->logErros())
            EXPECT_FALSE(l.startsWith(QStringLiteral("ERRO:"))) << l.toStdString();
        EXPECT_EQ(e.mensagens.texts(), QStringList{QStringLiteral("Operação Cancelada pelo Usuário!")});
    }
}

TEST(LoaAtual, StatementsDoNotGrowWithTheBudget) {
    // Sixty more programs, each with an appropriation, an alteration under a decree of its own and
    // plan actions of its classification: the same statements.
    const QString mais = QStringLiteral(R"SQL(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 60) DO BEGIN
    INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO) VALUES (LPAD(200 + :i, 4, '0'), 'PROGRAMA', IIF(MOD(:i, 2) = 0, 'P', 'A'));
    INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC, CODLEI) VALUES (200 + :i, LPAD(200 + :i, 4, '0'), 'NV', 1);
    INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, FUNCAO, SUBFUNCAO, META2, TIPO_LANC, CODLEI)
      VALUES (300 + :i, 1, '01', '02', '01', 300 + :i, 200 + :i, '1003', '12', '361', 3, 'NV', 1);
    INSERT INTO PPA_ACAOALT (ID, CODACAO, CODPROG, CODLEI, SITUACAO, META2) VALUES (300 + :i, 300 + :i, 200 + :i, 4, 'AL', 1);
    INSERT INTO PPA_METAS (CODMETA, CODTCE, CODPROG, DESCRICAO, ANO1, ANO2, TIPO_LANC, CODLEI)
      VALUES (300 + :i, 300 + :i, 200 + :i, 'META', 1, 2, 'NV', 1);
    INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, EXTRA, FICHA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO)
      VALUES (100 + :i, 1, '01', '02', '01', '010201', 'N', 100 + :i, '12', '361', LPAD(200 + :i, 4, '0'), '1003', 10, 'OR');
    INSERT INTO CADDECRETO (ID, LEI, DTLEI, DECRETO, DTLAN, HISTORICO) VALUES (100 + :i, '410', '2015-01-20', 100 + :i, '2015-04-01', 'DECRETO');
    INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR, DECRETO, IE, NLANC) VALUES (100 + :i, 100 + :i, '2015-04-01', 5, 100 + :i, 2, 100 + :i);
    i = i + 1;
  END
END^
SET TERM ; ^
)SQL");
    std::vector<std::int64_t> n;
    for (const QString& sql : {QString(), mais}) {
        for (const char* soma : {"N", "P"}) {
            ExecucaoLoaAtual e(sql + QStringLiteral("UPDATE CADCLI SET QVL_SOMAMETA = '%1';").arg(QLatin1String(soma)));
            db::resetStatementCounts();
            EXPECT_EQ(e.atual(0), R::ComErros);
            n.push_back(db::statementCounts().executed);
        }
    }
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0], n[2]);
    EXPECT_EQ(n[1], n[3]);
}

TEST(LoaAtual, SecondQuadrimestreTakesTheAlterationsUpToAugust) {
    ExecucaoLoaAtual e;
    EXPECT_EQ(e.atual(1), R::ComErros);
    const QString xml = e.xml(1);
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains(QStringLiteral("<gen:MesExercicio>08</gen:MesExercicio>")));
    // Decree 40 of May and its law 450 join the laws.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Legislacao Tipo=\"06\">\r\n      <aux:Numero>40/2015</aux:Numero>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Legislacao Tipo=\"03\">\r\n      <aux:Numero>450/2015</aux:Numero>")));
    const QString quadro = elemento(xml, QStringLiteral("QuadroAnexo18"));
    EXPECT_EQ(elemento(quadro, QStringLiteral("ReceitaPrevista")), QStringLiteral("311700.50"));
    // Decree 40: a surplus on a line without initial amount but an ordinary credit (a
    // supplementary record), and a supplement by annulment.
    const QString d40 = elemento(quadro, QStringLiteral("DemonstrativoAltOrcam"), 4);
    EXPECT_EQ(elemento(d40, QStringLiteral("aux:Numero")), QStringLiteral("40/2015"));
    EXPECT_EQ(elemento(d40, QStringLiteral("SuplementacaoAnulacao")), QStringLiteral("400.00"));
    EXPECT_EQ(elemento(d40, QStringLiteral("SuplementacaoSuperavit")), QStringLiteral("600.00"));
    EXPECT_EQ(elemento(quadro, QStringLiteral("TotalSuplementacaoAnulacao")), QStringLiteral("2250.00"));
    EXPECT_EQ(elemento(quadro, QStringLiteral("TotalSuplementacaoSuperavit")), QStringLiteral("900.25"));
    EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(ExecucaoLoaAtual::arquivo(1))});
}
