// The planning register generator inside the planning run, on the fixture plan: the log rows,
// memo lines and files of each mode, the initial register's edge cases, the action checks, the
// goals' court codes and the cancel request at every section.
#include "db/planning_data/Execucao.h"

#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;
using zovran::test::ExecucaoPlanejamento;
using R = PlanningRun::Resultado;

namespace {

// Runs the planning register through ExecucaoPlanejamento, which holds a database with the fixture
// plan, and compares what each run leaves behind: result, files, log rows and memo lines. A call
// to gera() takes the mode, the period and the items to generate; afterwards e.run holds the logs
// of that latest run only. Extra SQL given to the constructor, or executed on conexao(), changes
// the plan before a run. Two things outlive a fixture and need care in the tests that use them:
// the global layout name and the statement counters.
const QString kInicial = QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_INICIAL_2015.XML");
const QString kReenvio = QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_REENVIO.XML");
// The period in the name is the quad argument plus one: quad 0 gives 01QUAD and quad 1 gives
// 02QUAD.
const QString kQuad1 = QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_01QUAD.XML");
const QString kQuad2 = QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_02QUAD.XML");

// Builds the form that linhas() returns, "file|section|state", so that one comparison covers the
// file, the sections and their order. The state is 1 for a section without problems and 0 for one
// that reported some.
QStringList comNome(const QString& arquivo, const QStringList& linhas) {
    QStringList out;
    for (const QString& l : linhas) out << arquivo + u'|' + l;
    return out;
}

// Latin-1 maps each byte to one character, so no byte is lost. The texts searched for in the files
// are plain ASCII.
QString texto(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

}  // namespace

TEST(CadastroPlanejamento, ModesWriteTheirSectionsAndReportTheirProblems) {
    const QString projativ =
        QStringLiteral("Entre no módulo PPA/LDO no menu Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial");
    // tipo is 0 for the initial mode and 1 for the updated one; quad is -1 where no period
    // applies. The two updated cases use the same plan: the first period meets the faulty decree,
    // programs and project/activity, and the second meets none of them.
    struct Caso {
        int tipo, quad;
        std::initializer_list<Item> itens;
        R resultado;
        QStringList arquivos;
        QStringList linhas;
        QStringList memo;
    } casos[] = {
        {0, -1, {Item::Cadastro}, R::Sucesso, {kInicial}, comNome(kInicial, {"Descritor|1", "Leis/Decretos|1"}), {}},
        {1,
         0,
         {Item::Cadastro},
         R::ComErros,
         {kQuad1},
         comNome(kQuad1, {"Descritor|1", "Legislacao|0", "Programa|0", "Ações|0", "CadastroIndicadores|1"}),
         {"MÓDULO CONTAS: DATA DE PUBLICAÇÃO DO DECRETO DE SUPLEMENTAÇÃO 23/2015 INVÁLIDA!",
          "Classificação do Programa nº 0004 não informado!!!\rEntre no Módulo PPA/LDO clique no \"Menu Tabelas "
          "Auxiliares > 5 - Programas\" e efetue o acerto!!!",
          "MÓDULO PPA: NÃO EXISTE INDICADOR CADASTRADO PARA O PROGRAMA 0005",
          "ERRO: Indicador da Ação (ÁREA) deve possuir no mínimo 5 caracteres!" + projativ +
              " e informe outro indicador para o (Projativ 2003)",
          "ERRO: Unidade de Medida da Ação não pode ser vazio! " + projativ + " - (Projativ 2003)"}},
        {1,
         1,
         {Item::Cadastro},
         R::Sucesso,
         {kQuad2},
         comNome(kQuad2, {"Descritor|1", "Legislacao|1", "Programa|1", "Ações|1", "CadastroIndicadores|1"}),
         {}},
        // Both items: the initial register, then the re-send register.
        {0,
         -1,
         {Item::Reenvio, Item::Cadastro},
         R::Sucesso,
         {kInicial, kReenvio},
         comNome(kInicial, {"Descritor|1", "Leis/Decretos|1"}) +
             comNome(kReenvio, {"Descritor|1", "Legislacao|1", "Programa|1", "Ações|1", "CadastroIndicadores|1"}),
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivos.join(' ').toStdString());
        // A new fixture for each case, because a run leaves files in the folder and a re-send may
        // also write to the database.
        ExecucaoPlanejamento e;
        EXPECT_EQ(e.gera(c.tipo, c.quad, c.itens), c.resultado) << e.mensagens.texts().join('\n').toStdString();
        QStringList esperados;
        for (const QString& a : c.arquivos) esperados << e.caminho(a);
        // Full paths in the order of writing. The last case asks for the re-send first, yet the
        // initial register is still written first.
        EXPECT_EQ(e.run->arquivosGerados(), esperados);
        // A run that ends in ComErros has written its file too.
        for (const QString& a : esperados) EXPECT_TRUE(QFile::exists(a)) << a.toStdString();
        EXPECT_EQ(e.linhas(), c.linhas);
        EXPECT_EQ(e.run->logErros(), c.memo);
    }
}

// Each case changes one thing in the plan. A missing law or a bad date turns the laws row to 0 and
// adds a memo line, but the file is still written, with the value as it was read.
TEST(CadastroPlanejamento, InitialRegisterEdgeCases) {
    struct Caso {
        const char* sql;
        const char* linhaLeis;
        QStringList memo;
        // Texts that the written file must and must not contain.
        QStringList contem, naoContem;
    } casos[] = {
        {"DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO';",
         "Leis/Decretos|0",
         {"MÓDULO PPA/LDO: LEI DA LDO NÃO INFORMADA!"},
         {"<aux:Numero>400/2014</aux:Numero>"},
         {"Diretrizes"}},
        // A PPA that starts outside the known cycles: no cycle in the header.
        {"UPDATE PPA_CADASTRO SET ANOINI = 2022 WHERE MODULO = 'PPA';", "Leis/Decretos|1", {}, {}, {"CicloOrcamento"}},
        {"", "Leis/Decretos|1", {}, {"<gen:CicloOrcamento>3</gen:CicloOrcamento>"}, {}},
        // A missing date is the zero date, and the check reports it.
        {"UPDATE PARAMORC SET DTVIGENCIA = NULL;",
         "Leis/Decretos|0",
         {"MÓDULO ORÇAMENTO: DATA DE VIGÊNCIA DA LEI ORÇAMENTÁRIA INVÁLIDA!"},
         {"<aux:DataVigencia>1899-12-30</aux:DataVigencia>"},
         {}},
        {"UPDATE PPA_CADASTRO SET DTPUBL = '1999-12-31' WHERE MODULO = 'LDO';",
         "Leis/Decretos|0",
         {"MÓDULO PPA/LDO: DATA DE PUBLICAÇÃO DA LEI DE DIRETRIZES ORÇAMENTÁRIAS (LDO) INVÁLIDA!"},
         {"<aux:DataPublicacao>1999-12-31</aux:DataPublicacao>"},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        ExecucaoPlanejamento e(QString::fromUtf8(c.sql));
        e.gera(0, -1, {Item::Cadastro});
        // Row 1 follows the "Descritor" row. value() returns an empty string when the row is
        // missing, so the test fails there instead of reading past the end.
        EXPECT_EQ(e.linhas().value(1), kInicial + u'|' + QString::fromUtf8(c.linhaLeis));
        EXPECT_EQ(e.run->logErros(), c.memo);
        const QString xml = texto(test::leArquivo(e.caminho(kInicial)));
        // Stops here on a missing file, since every check that a text is absent would pass on an
        // empty one.
        ASSERT_FALSE(xml.isEmpty());
        for (const QString& s : c.contem) EXPECT_TRUE(xml.contains(s)) << s.toStdString();
        for (const QString& s : c.naoContem) EXPECT_FALSE(xml.contains(s)) << s.toStdString();
        // The initial register lists no programs, actions or indicators.
        EXPECT_FALSE(xml.contains(QStringLiteral("<Programa>")));
        EXPECT_FALSE(xml.contains(QStringLiteral("<Acao>")));
        EXPECT_FALSE(xml.contains(QStringLiteral("<CadastroIndicadores>")));
    }
}

TEST(CadastroPlanejamento, ActionGoalAndUnitChecks) {
    const QString menu =
        QStringLiteral("Entre no módulo PPA/LDO no menu Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial");
    // The minimum length counts characters, not bytes: "ÁGUA" has 4 letters and is refused, though
    // it takes 5 bytes in UTF-8, while "METAS" has exactly 5 and passes. Each faulty case expects
    // a single line, so one bad text is not reported twice.
    struct Caso {
        const char* indicador;
        const char* unidade;
        QStringList memo;
    } casos[] = {
        {"    ", "UNIDADE", {"ERRO: Indicador da Ação não pode ser vazio! " + menu + " - (Projativ 1003)"}},
        // Everything the accent removal drops: invalid rather than empty.
        {"?!*",
         "UNIDADE",
         {"ERRO: Indicador da Ação inválido(?!*)!" + menu + " e informe outro indicador para o (Projativ 1003)"}},
        {"ÁGUA",
         "UNIDADE",
         {"ERRO: Indicador da Ação (ÁGUA) deve possuir no mínimo 5 caracteres!" + menu +
          " e informe outro indicador para o (Projativ 1003)"}},
        {"METAS", "UNIDADE", {}},
        {"ESCOLA",
         "\"\"",
         {"ERRO: Unidade de Medida da Ação inválido(\"\")!" + menu +
          " e informe outra Unidade de Medida para o Projativ 1003"}},
    };
    // One fixture serves all the cases, which works because each update overwrites both columns
    // that the checks read.
    ExecucaoPlanejamento e;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indicador);
        db::exec(e.conexao(),
                 QStringLiteral("UPDATE TABPROJATIV SET INDICADOR = ?, UNIDADE = ? WHERE PROJATIV = '1003'"),
                 {QString::fromUtf8(c.indicador), QString::fromUtf8(c.unidade)});
        // The updated mode is needed here, since the initial register lists no actions.
        e.gera(1, 0, {Item::Cadastro});
        QStringList memo;
        // The plan has problems of its own in this period, such as those of Projativ 2003, so only
        // the lines about 1003 are kept.
        for (const QString& l : e.run->logErros())
            if (l.contains(QStringLiteral("Projativ 1003"))) memo << l;
        EXPECT_EQ(memo, c.memo);
    }
}

TEST(CadastroPlanejamento, GoalsWithoutCourtCodeTakeTheirOwnCode) {
    ExecucaoPlanejamento e("UPDATE PPA_METAS SET REENVIO = 'S' WHERE CODMETA = 3;");
    ASSERT_EQ(e.gera(0, -1, {Item::Reenvio}), R::Sucesso) << e.run->logErros().join('\n').toStdString();
    // The run also stores the code in the goal's row: CODTCE becomes 3, the goal's own CODMETA.
    EXPECT_EQ(db::scalar(e.conexao(), QStringLiteral("SELECT CODTCE FROM PPA_METAS WHERE CODMETA = 3")).toInt(), 3);
    const QString xml = texto(test::leArquivo(e.caminho(kReenvio)));
    // The text spans several lines to tie the indicator to program 0003, so it also depends on the
    // file's line ends and indentation.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<NumeroPrograma>0003</NumeroPrograma>\r\n    <Indicador>\r\n"
                                    "      <CodigoIndicador>3</CodigoIndicador>")))
        << xml.toStdString();
}

TEST(CadastroPlanejamento, CancelAtAnySectionWritesNoFile) {
    // These are the sections that an updated register logs, in their order.
    for (const char* secao : {"Descritor", "Legislacao", "Programa", "Ações", "CadastroIndicadores"}) {
        SCOPED_TRACE(secao);
        ExecucaoPlanejamento e;
        // The cancel is requested when the row of this section is added to the log.
        e.cancelaEm = QString::fromUtf8(secao);
        EXPECT_EQ(e.gera(1, 0, {Item::Cadastro}), R::Cancelado);
        EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
        EXPECT_FALSE(QFile::exists(e.caminho(kQuad1)));
        EXPECT_TRUE(e.mensagens.texts().contains(QStringLiteral("Operação Cancelada pelo Usuário!")))
            << e.mensagens.texts().join('\n').toStdString();
    }
    // The initial register is written before the re-send register is cancelled, and stays.
    ExecucaoPlanejamento e;
    // The initial register has no "Programa" section, so the request can only take effect in the
    // re-send register.
    e.cancelaEm = QStringLiteral("Programa");
    EXPECT_EQ(e.gera(0, -1, {Item::Cadastro, Item::Reenvio}), R::Cancelado);
    EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(kInicial)});
    EXPECT_TRUE(QFile::exists(e.caminho(kInicial)));
    EXPECT_FALSE(QFile::exists(e.caminho(kReenvio)));
}

TEST(CadastroPlanejamento, CycleOfThePlan) {
    // The first and last year of each four-year cycle, plus the year on either side of the known
    // range. For example, 2009 still belongs to cycle 1 and 2010 opens cycle 2; 2005 and 2022 give
    // an empty text.
    const std::pair<int, const char*> casos[] = {{2005, ""},  {2006, "1"}, {2009, "1"}, {2010, "2"}, {2013, "2"},
                                                 {2014, "3"}, {2017, "3"}, {2018, "4"}, {2021, "4"}, {2022, ""}};
    for (const auto& [ano, ciclo] : casos)
        EXPECT_EQ(CadastroPlanejamento::cicloOrcamento(ano), QString::fromLatin1(ciclo)) << ano;
}

// A run on a database opened without the data module (no layout names computed at connection)
// names the layout of its exercise year.
TEST(CadastroPlanejamento, LayoutNameWithoutTheConnectionsNames) {
    ExecucaoPlanejamento e;
    // The name is a global that other tests share, so it is saved here and put back after the run.
    const QString antes = data::LAYOUT_CADASTRO_PLANEJAMENTO;
    data::LAYOUT_CADASTRO_PLANEJAMENTO.clear();
    e.gera(0, -1, {Item::Cadastro});
    data::LAYOUT_CADASTRO_PLANEJAMENTO = antes;
    EXPECT_TRUE(texto(test::leArquivo(e.caminho(kInicial)))
                    .contains(QStringLiteral("../pecasplanejamento/ZOVRAN_CADASTRO_PLANEJAMENTO_2015_A.XSD\">")));
}

// The register runs the same number of statements whatever the number of programs, actions and
// goals it writes.
TEST(CadastroPlanejamento, StatementsDoNotGrowWithThePlan) {
    ExecucaoPlanejamento e;
    // Runs three kinds of register and returns the number of statements of each. The counters are
    // set to zero before every run, so neither the fixture's set-up nor an earlier run is counted.
    const auto conta = [&e] {
        std::vector<std::int64_t> n;
        for (const auto& [tipo, quad, item] :
             {std::tuple{1, 0, Item::Cadastro}, std::tuple{0, -1, Item::Reenvio}, std::tuple{1, 0, Item::Reenvio}}) {
            db::resetStatementCounts();
            e.gera(tipo, quad, {item});
            n.push_back(db::statementCounts().executed);
        }
        return n;
    };
    const auto antes = conta();
    // The log belongs to the last run of conta(), the updated re-send. Its single "Programa" row
    // shows that this run did reach the programs before the plan grows.
    const int programas = int(std::count_if(e.run->logArquivos().begin(), e.run->logArquivos().end(),
                                            [](const xml::LinhaArquivo& l) { return l.descricao == "Programa"; }));
    ASSERT_EQ(programas, 1);
    db::executeScript(e.conexao(), QString::fromUtf8(test::kMaisProgramasSql));
    // The vectors are compared element by element, so a rise in one kind of run cannot be hidden
    // by a fall in another.
    EXPECT_EQ(conta(), antes);
    // The sixty programs are in the re-send register.
    EXPECT_EQ(e.run->logArquivos()[2].descricao, QStringLiteral("Programa"));
    // The 60 added programs and the one that the fixture plan already re-sends.
    EXPECT_EQ(e.run->logArquivos()[2].registros, QStringLiteral("61"));
}
