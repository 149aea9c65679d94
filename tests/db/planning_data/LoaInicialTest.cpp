// The initial budget-law file on the fixture plan and budget (Fixture.h, FixtureLoa.h): its log
// rows and memo lines, the law that is missing, a program the register does not know, the
// exercise outside the plan years, the cancel while the programs load, and that the number of
// statements does not grow with the budget. The file's bytes are the golden test's.
#include "db/planning_data/Execucao.h"
#include "db/planning_data/FixtureLoa.h"

#include "core/planning/Loa.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

const QString kArquivo = QStringLiteral("ZOVRAN_LOA_INICIAL_2015_A.XML");

struct Loa {
    explicit Loa(const QString& sqlExtra = {}) : e(QString::fromUtf8(test::kLoaSql) + sqlExtra) {
        e.run->instala(std::make_shared<GeradorLoa>());
    }
    PlanningRun::Resultado gera() { return e.gera(0, -1, {Item::LOA}); }
    QString arquivo() const { return QString::fromLatin1(test::leArquivo(e.caminho(kArquivo))); }
    test::ExecucaoPlanejamento e;
};

const QString kFuncao29 = QStringLiteral(
    "ERRO: MÓDULO LOA - FUNÇÃO INVÁLIDA PARA ZOVRAN ->29 (VÁLIDAS: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "
    "16, "
    "17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 99)!");
const QString kVazio0003 = QStringLiteral(
    "ERRO: Indicador da meta não pode ser vazio! Entre no Módulo PPA/LDO > Menu PPA > 03 - Programas e "
    "informe!(Programa "
    "0003)");

}  // namespace

TEST(LoaInicial, LogRowsAndMemoLines) {
    Loa l;
    EXPECT_EQ(l.gera(), PlanningRun::Resultado::ComErros);
    EXPECT_EQ(l.e.linhas(), (QStringList{kArquivo + "|Descritor|1", kArquivo + "|Lei: 400/2014|1",
                                         kArquivo + "|SumarioLOA|1", kArquivo + "|ProgramaLOA|0"}));
    EXPECT_EQ(l.e.run->logErros(),
              (QStringList{
                  "LOA->PROGRAMA 0099 NÃO CADASTRADO NA LDO! ENTRE NO MÓDULO PPA/LDO E CADASTRE NOS PROGRAMAS DO PPA E "
                  "IMPORTE PARA A LDO!(PROGRAMA 0099)",
                  // Function 29 is refused by the check and written all the same.
                  kFuncao29,
                  // Program 0003 is not continued: its goal without a court code and its goal with code 0
                  // both get the empty indicator's line.
                  kVazio0003, kVazio0003,
                  "ERRO: Funcional da Ficha: 17 (Empresa: 1, CODLO: 010201, CFPRO: 29.999.0002.9999) não consta na LDO "
                  "do exercício!!! ",
                  "ERRO: Funcional da Ficha: 18 (Empresa: 9, CODLO: 010301, CFPRO: 12.361.0001.2001) não consta na LDO "
                  "do exercício!!! ",
                  "ERRO: Funcional da Ficha: 19 (Empresa: 1, CODLO: 010201, CFPRO: 12.361.0099.2001) não consta na LDO "
                  "do exercício!!! "}));
    EXPECT_TRUE(l.arquivo().contains("<FuncaoGoverno>29</FuncaoGoverno>"));
}

TEST(LoaInicial, WithoutTheBudgetLawTheFileHasNoLegislation) {
    Loa l("DELETE FROM PARAMORC;");
    l.gera();
    EXPECT_EQ(l.e.linhas().value(1), kArquivo + "|Leis/Decretos|0");
    EXPECT_EQ(l.e.run->logErros().value(0), QStringLiteral("ERRO: Lei da LOA não cadastrada!"));
    const QString xml = l.arquivo();
    EXPECT_FALSE(xml.contains("Legislacao"));
    EXPECT_TRUE(xml.contains("<LOAConteudo>\r\n    <SumarioLOA>"));
}

// A continued program's indexes follow the plan year of the exercise; a non-continued one's are its
// goals' own indexes whatever the year; a continued indicator without a code gets the line that
// asks for another indicator.
TEST(LoaInicial, IndexesByPlanYearAndProgramKind) {
    struct Caso {
        const char* anoLdo;
        const char* continuado;     // program 0001's first indicator (goal 1: INDICER 85.5, ANO1..4 87 89 91 93)
        const char* naoContinuado;  // program 0003's second indicator (goal 9: INDICER 10, INDICEF 30)
    } casos[] = {
        {"2014", "<IndiceRecente>85.5</IndiceRecente>\r\n        <IndiceFuturo>87</IndiceFuturo>",
         "<IndiceRecente>10</IndiceRecente>\r\n        <IndiceFuturo>30</IndiceFuturo>"},
        {"2015", "<IndiceRecente>87</IndiceRecente>\r\n        <IndiceFuturo>89</IndiceFuturo>",
         "<IndiceRecente>10</IndiceRecente>\r\n        <IndiceFuturo>30</IndiceFuturo>"},
        {"2017", "<IndiceRecente>91</IndiceRecente>\r\n        <IndiceFuturo>93</IndiceFuturo>",
         "<IndiceRecente>10</IndiceRecente>\r\n        <IndiceFuturo>30</IndiceFuturo>"},
    };
    for (const Caso& c : casos) {
        Loa l(QStringLiteral("UPDATE PPA_CADASTRO SET ANOINI = %1 WHERE CODLEI = 2;"
                             "UPDATE PPA_METAS SET CODTCE = NULL WHERE CODMETA = 6;")
                  .arg(QString::fromLatin1(c.anoLdo)));
        l.gera();
        const QString xml = l.arquivo();
        EXPECT_TRUE(xml.contains(QStringLiteral("<CodigoIndicador>501</CodigoIndicador>\r\n        ") +
                                 QString::fromLatin1(c.continuado)))
            << c.anoLdo;
        EXPECT_TRUE(xml.contains(QStringLiteral("<CodigoIndicador>0</CodigoIndicador>\r\n        ") +
                                 QString::fromLatin1(c.naoContinuado)))
            << c.anoLdo;
        EXPECT_TRUE(l.e.run->logErros().contains(
            "ERRO: Indicador da meta não pode ser vazio! Entre no Módulo PPA/LDO > Menu PPA > 03 - Programas e informe "
            "outro indicador!(Programa 0001)"))
            << c.anoLdo;
    }
}

// Outside the plan years a continued program has no index columns: the file is abandoned, the
// error goes to the memo and its box, and the run goes on.
TEST(LoaInicial, ExerciseOutsideThePlanYearsAbandonsTheFile) {
    Loa l("UPDATE PPA_CADASTRO SET ANOINI = 2019 WHERE CODLEI = 2;");
    EXPECT_EQ(l.gera(), PlanningRun::Resultado::ComErros);
    EXPECT_TRUE(l.e.run->arquivosGerados().isEmpty());
    EXPECT_FALSE(QFile::exists(l.e.caminho(kArquivo)));
    EXPECT_EQ(l.e.linhas().value(3), kArquivo + "|ProgramaLOA|0");
    EXPECT_EQ(l.e.run->logErros().value(1), QStringLiteral("ERRO: CdsMetasPPA: Field '' not found"));
    EXPECT_EQ(l.e.mensagens.texts().value(0), QStringLiteral("CdsMetasPPA: Field '' not found"));
}

// A program the register does not know (its number differs from the register's by a trailing
// blank, which the database's comparison ignores) is written as a continued program, with the
// register's line; its type in the register does not decide.
TEST(LoaInicial, ProgramMissingFromTheRegisterIsContinued) {
    Loa l(
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO, CLASSIF, OBJETIVO) VALUES ('07', 'OBRAS', 'A', '1', 'OBRAS');"
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, "
        "FICHA) "
        "VALUES (20, 1, '01', '02', '01', '010201', '15', '451', '07 ', '1001', 10.00, 20);");
    l.gera();
    EXPECT_TRUE(l.e.run->logErros().contains(QStringLiteral("Tipo do Programa n.º 07  não encontrado!!!")));
    EXPECT_TRUE(l.arquivo().contains("<ProgramaContinuadoAnual>\r\n      <CodigoPrograma>07 </CodigoPrograma>"));
    EXPECT_EQ(l.e.linhas().value(3), kArquivo + "|ProgramaLOA|0");
}

TEST(LoaInicial, EmptyRegisterTypeIsInvalidAndContinued) {
    Loa l("UPDATE TABPROGRAMA SET TIPO = ' ' WHERE PROGRAMA = '0003';");
    l.gera();
    EXPECT_TRUE(l.e.run->logErros().contains(QStringLiteral("Tipo do Programa n.º 0003 inválido!!!")));
    EXPECT_TRUE(l.arquivo().contains("<ProgramaContinuadoAnual>\r\n      <CodigoPrograma>0003</CodigoPrograma>"));
}

// A program without goals still gets one indicator, without code and with both indexes "0".
TEST(LoaInicial, ProgramWithoutGoalsGetsAnEmptyIndicator) {
    Loa l("DELETE FROM PPA_METAS WHERE CODPROG = 2;");
    l.gera();
    EXPECT_TRUE(l.e.run->logErros().contains(
        "ERRO: Indicador da meta não pode ser vazio! Entre no Módulo PPA/LDO > Menu PPA > 03 - Programas e informe!"
        "(Programa 0002)"));
    EXPECT_TRUE(
        l.arquivo().contains("<CustoAnualPrograma>301244.50</CustoAnualPrograma>\r\n      <IndicadorAnual>\r\n"
                             "        <CodigoIndicador/>\r\n        <IndiceRecente>0</IndiceRecente>\r\n"
                             "        <IndiceFuturo>0</IndiceFuturo>\r\n      </IndicadorAnual>\r\n"
                             "      <AcaoDoProgramaLOA>"));
}

// A cancel asked for while the programs load is a cancellation: no "ERRO:" line, no box of its
// own, no file; the run's closing step reports it.
TEST(LoaInicial, CancelWhileTheProgramsLoad) {
    Loa l;
    l.e.cancelaEm = QStringLiteral("Lei: 400/2014");
    EXPECT_EQ(l.gera(), PlanningRun::Resultado::Cancelado);
    EXPECT_TRUE(l.e.run->logErros().isEmpty()) << l.e.run->logErros().join('\n').toStdString();
    EXPECT_EQ(l.e.mensagens.texts(), QStringList{"Operação Cancelada pelo Usuário!"});
    EXPECT_TRUE(l.e.run->arquivosGerados().isEmpty());
    EXPECT_FALSE(QFile::exists(l.e.caminho(kArquivo)));
    EXPECT_EQ(l.e.linhas().size(), 2);
}

// The same number of statements on the fixture and on a budget with sixty more programs, each
// with its appropriation, plan action and goals.
TEST(LoaInicial, StatementsDoNotGrowWithTheBudget) {
    const auto conta = [](Loa& l) {
        db::resetStatementCounts();
        l.gera();
        EXPECT_EQ(l.e.run->arquivosGerados().size(), 1);
        return db::statementCounts().executed;
    };
    Loa pequeno;
    Loa grande(
        QString::fromUtf8(test::kMaisProgramasSql) +
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC) "
        "SELECT 100 + CODPROG, 1, '01', '02', '01', '010201', '12', '361', PROGRAMA, '1003', 10.00 FROM PPA_PROGRAMA "
        "WHERE CODPROG >= 100;");
    const auto n = conta(pequeno);
    EXPECT_EQ(conta(grande), n);
    EXPECT_TRUE(grande.arquivo().contains("<CodigoPrograma>0159</CodigoPrograma>"));
}
