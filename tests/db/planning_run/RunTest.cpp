// The planning run end to end on a real database and real files: the refusals before any item
// runs, the dispatch order and arguments, the items' own checks, the closing step's outcomes, the
// cancel, and the entity code line that survives the clearing of the logs.
#include "Exercicio.h"
#include "platform/db/Errors.h"

#include <gtest/gtest.h>

using namespace zovran;
using planning::Item;
using planning::PlanningRun;
using test::Chamada;
using test::Exercicio;
using Resultado = PlanningRun::Resultado;

namespace {

const QString kCancelada = "Operação Cancelada pelo Usuário!";
const QString kSucesso = "Arquivos gerados com sucesso!";
const QString kComErros = "Arquivos gerados, verifique os erros encontrados na aba \"Log Erros\"!";

// Marks the log and the memo of an earlier run, which a refusal must leave as they were.
void logAnterior(PlanningRun& r) {
    // EntityCodeZeroNeverEndsInSuccess uses the same marks the other way round: there the run gets
    // past the refusals, and this memo line must be gone when it ends.
    r.setArquivoAtual("ANTERIOR.XML");
    r.Insere("Anterior");
    r.erro("linha anterior");
}

}  // namespace

// Each case spoils one precondition of a fixture that would otherwise run, through the run's
// settings, through SQL or through the ini map, and expects one box, no generator call and the
// earlier logs intact.
TEST(PlanningRun, RefusedBeforeAnyItemRuns) {
    struct Caso {
        const char* nome;
        // Goes to the exercise's constructor and runs after the fixture's own rows, so an UPDATE
        // here finds the rows it changes.
        const char* sql;
        // Positions as the window would give them: type 0 is initial and 1 is updated, the
        // quadrimestre counts from 0, and -1 means nothing chosen.
        int tipo, quad;
        bool semItens;
        std::function<void(Exercicio&)> ajuste;
        // "<missing>" stands for a text that contains the temporary folder's path, which is known
        // once the exercise exists; the loop builds it then.
        QString mensagem;
    };
    // The code cases blank rows of the chamber (entity 2, PODER '02') while the client's entity is
    // 1, so the checks must look at more than the client's own rows. The SIAFI case leaves 28 + 1
    // = 29 characters; the fixture's entry has 29 + 4 = 33 and its last four, "6291", are the
    // municipality's code, so here nothing is left to read as a code.
    const std::vector<Caso> casos{
        {"no item ticked",
         "",
         0,
         -1,
         true,
         {},
         "Marque abaixo da palavra \"PLANEJAMENTO\" os arquivos que deseja criar!"},
        {"no type", "", -1, -1, false, {}, "Especifique primeiramente o tipo de pacote!"},
        {"no type, a quadrimestre", "", -1, 1, false, {}, "Especifique primeiramente o tipo de pacote!"},
        {"updated without quadrimestre", "", 1, -1, false, {}, "Informe o Quadrimestre de referência!"},
        {"entity without court code",
         "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;",
         0,
         -1,
         false,
         {},
         "Existem empresas sem especificação do codigo Zovran fornecido pelo TCE. Entre na opção \"Configurações "
         "Iniciais\" e informe o codigo Zovran de cada uma das entidades existentes!"},
        {"organ without court code",
         "UPDATE TABORGAO SET CODZOVRAN = NULL WHERE PODER = '02';",
         0,
         -1,
         false,
         {},
         "Existem Unidades Orçamentárias sem especificação do codigo zovran fornecido pelo TCE. Entre na opção "
         "\"Configurações Iniciais\" e informe o codigo Zovran de cada uma das Unidades Orçamentárias existentes!"},
        {"unit without court code",
         "UPDATE TABUNIDADE SET CODZOVRAN = NULL WHERE PODER = '02';",
         0,
         -1,
         false,
         {},
         "Existem Unidades Executoras sem especificação do codigo zovran fornecido pelo TCE. Entre na opção "
         "\"Configurações Iniciais\" e informe o codigo Zovran de cada uma das Unidades Executoras existentes!"},
        {"no accounting entity",
         "UPDATE CADCLI SET EMPRESA = NULL;",
         0,
         -1,
         false,
         {},
         "A entidade contábil não foi definida! Entre no módulo Orçamento ou Contas no menu \"Parametros\" "
         "\"Informações da Entidade\" e especifique a Entidade Contábil referente a este controle contábil!"},
        {"SIAFI entry too short", "", 0, -1, false,
         [](Exercicio& e) { e.ini["SIAFI_CODIGO"] = QString(28, u'X') + "6"; },
         "O código SIAFI do municipio não foi informado! Entre em \"Configurações Iniciais\" e informe!"},
        {"no output folder", "", 0, -1, false, [](Exercicio& e) { e.ini.remove("DIR2016"); },
         "O diretório onde serão salvos os arquivos XML não foi especificado! Entre em \"configurações Iniciais\" e "
         "especifique!"},
        {"missing output folder", "", 0, -1, false,
         [](Exercicio& e) { e.ini["DIR2016"] = e.pasta.path() + "/nao-existe"; }, "<missing>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e(QString::fromUtf8(c.sql));
        if (c.ajuste) c.ajuste(e);
        // The sink is declared before its guard: locals are destroyed in reverse order, so the
        // guard goes while the sink still exists.
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // The type and quadrimestre cases tick two items, so that the message about nothing ticked
        // cannot be what stops them.
        auto r = c.semItens ? e.run(c.tipo, c.quad, {}) : e.run(c.tipo, c.quad, {Item::Cadastro, Item::Reenvio});
        logAnterior(*r);
        EXPECT_EQ(r->gera(), Resultado::Recusado);
        // The refusal is the only box: no closing message follows it.
        ASSERT_EQ(rec.messages().size(), 1u);
        const QString esperada =
            c.mensagem == "<missing>"
                ? "O diretório " + e.pasta.path() + "/nao-existe onde serão salvos os arquivos XML não existe!"
                : c.mensagem;
        EXPECT_EQ(rec.messages().front().text, esperada);
        EXPECT_EQ(rec.messages().front().caption, "Atenção");
        // The empty call list is the stronger of these two checks: arquivos() lists the default
        // xml folder, even in the case that points DIR2016 elsewhere.
        EXPECT_TRUE(e.chamadas.empty());
        EXPECT_TRUE(e.arquivos().isEmpty());
        // Looks at the first memo line and not the whole memo, while the log below must still hold
        // exactly its one earlier section.
        EXPECT_EQ(r->logErros().first(), "linha anterior");
        ASSERT_EQ(r->logArquivos().size(), 1u);
        EXPECT_EQ(r->logArquivos()[0].descricao, "Anterior");
    }
}

// The test generator records each call in e.chamadas, so the order of that vector is the order in
// which the run dispatched the items.
TEST(PlanningRun, DispatchOrderAndArguments) {
    struct Caso {
        const char* nome;
        int tipo, quad;
        // Also decides what is ticked: five expected calls mean all five items, otherwise the
        // register alone.
        std::vector<Chamada> esperadas;
        // In name order, as arquivos() lists them, not in the order of writing: PPA_I.XML comes
        // last although the PPA runs before the LDO. Compared only when all items are ticked.
        QStringList arquivos;
    };
    // The month is the last of the quadrimestre, (quad + 1) * 4 in two digits: 0 gives "04", 1
    // gives "08", 2 gives "12". The initial type passes an empty month. The re-send gets "R" under
    // both types, which also keeps its file apart from the register's, since both names start with
    // "CAD".
    const std::vector<Caso> casos{
        {"initial",
         0,
         -1,
         {{Item::Cadastro, "I", ""},
          {Item::Reenvio, "R", ""},
          {Item::PPA, "I", ""},
          {Item::LDO, "I", ""},
          {Item::LOA, "I", ""}},
         {"CAD_I.XML", "CAD_R.XML", "LDO_I.XML", "LOA_I.XML", "PPA_I.XML"}},
        // The quadrimestre chosen while the initial type is on does not reach the generators.
        {"initial with a quadrimestre",
         0,
         2,
         {{Item::Cadastro, "I", ""},
          {Item::Reenvio, "R", ""},
          {Item::PPA, "I", ""},
          {Item::LDO, "I", ""},
          {Item::LOA, "I", ""}},
         {"CAD_I.XML", "CAD_R.XML", "LDO_I.XML", "LOA_I.XML", "PPA_I.XML"}},
        {"second quadrimestre",
         1,
         1,
         {{Item::Cadastro, "A", "08"},
          {Item::Reenvio, "R", "08"},
          {Item::PPA, "A", "08"},
          {Item::LDO, "A", "08"},
          {Item::LOA, "A", "08"}},
         {"CAD_A.XML", "CAD_R.XML", "LDO_A.XML", "LOA_A.XML", "PPA_A.XML"}},
        {"first and third", 1, 0, {{Item::Cadastro, "A", "04"}}, {}},
        {"third", 1, 2, {{Item::Cadastro, "A", "12"}}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e;
        // The module file and the revenue row below satisfy the LDO and initial PPA checks that
        // ItemChecks exercises; without them the run would be refused halfway through the items.
        e.criaModuloPpaLdo();
        e.db.runScript("INSERT INTO PPA_RECEITA (ID) VALUES (1);");
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        const bool todos = c.esperadas.size() == 5;
        // The order of this list does not reach the run: Exercicio::run sets one flag per item, so
        // the expected order has to come from PlanningRun itself.
        auto r = todos ? e.run(c.tipo, c.quad, {Item::LOA, Item::LDO, Item::PPA, Item::Reenvio, Item::Cadastro})
                       : e.run(c.tipo, c.quad, {Item::Cadastro});
        EXPECT_EQ(r->gera(), Resultado::Sucesso);
        // Chamada's defaulted equality covers item, type and month, so this one comparison checks
        // the number of calls, their order and their arguments.
        EXPECT_EQ(e.chamadas, c.esperadas);
        if (todos) EXPECT_EQ(e.arquivos(), c.arquivos);
        // The state holds the folder with a trailing slash, although DIR2016 is given without one.
        EXPECT_EQ(r->estado().PASTA_XML_PLANEJAMENTO, e.pastaXml() + "/");
        EXPECT_EQ(r->estado().CODIGO_MUNICIPIO_PLANEJAMENTO, "6291");
        EXPECT_EQ(r->estado().CODIGO_ENTIDADE_PLANEJAMENTO, "101");
        EXPECT_EQ(r->estado().Ano, "2016");
        ASSERT_FALSE(rec.messages().empty());
        // Takes the last box and not the single one, because an initial run with the LDO shows a
        // reminder before the closing message.
        EXPECT_EQ(rec.messages().back().text, kSucesso);
        EXPECT_EQ(rec.messages().back().caption, "OK");
        EXPECT_EQ(rec.messages().back().icon, msg::Icon::Info);
    }
}

// The checks of the PPA and LDO items: each refuses and ends the run; the items before it keep
// their files.
TEST(PlanningRun, ItemChecks) {
    struct Caso {
        const char* nome;
        int tipo;
        Item item;
        // Creates the companion module's file under its default name, whatever name the case
        // configures.
        bool modulo;
        // The [PATH] entry MODULO_PPA_LDO; when empty the entry is not set at all, which leaves
        // the default name in force.
        QString moduloConfigurado;
        const char* sql;
        QString mensagem;
    };
    // In the third case the file exists under the default name while OUTRO.EXE is configured: the
    // configured name replaces the default, it is not a second place to look. In the last one the
    // module is present, and a single PPAPROG row is enough to refuse.
    const std::vector<Caso> casos{
        {"initial PPA without revenue", 0, Item::PPA, true, "", "",
         "Digitação/Evolução da Receita não Encontrada!!!\r\rEntre  no Módulo PPA/LDO, clique  no  menu PPA > 04 - "
         "Receita Digitada e \r05 - Evolução da Receita e efetue a inclusão/alteração das informações!!!"},
        {"LDO without the companion module", 1, Item::LDO, false, "", "",
         "Geração do Arquivo XML não Permitida!!!\rEfetue a Atualização do Módulo PPA/LDO!!!"},
        {"LDO with another module name configured", 1, Item::LDO, true, "OUTRO.EXE", "",
         "Geração do Arquivo XML não Permitida!!!\rEfetue a Atualização do Módulo PPA/LDO!!!"},
        {"LDO with unconverted programs", 1, Item::LDO, true, "", "INSERT INTO PPAPROG (PROGRAMA) VALUES ('0001');",
         "Geração do Arquivo XML não Permitida!!!\rEntre no Módulo PPA\\LDO e efetue a Conversão dos Dados!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e;
        // Tests the first character, so an empty string runs no script.
        if (*c.sql) e.db.runScript(QString::fromUtf8(c.sql));
        if (c.modulo) e.criaModuloPpaLdo();
        if (!c.moduloConfigurado.isEmpty()) e.caminhos["MODULO_PPA_LDO"] = c.moduloConfigurado;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // An updated run needs a quadrimestre, or it would be refused before the register. The LOA
        // is ticked behind the checked item to show that the refusal ends the run instead of
        // skipping one item.
        auto r = e.run(c.tipo, c.tipo == 1 ? 0 : -1, {Item::Cadastro, c.item, Item::LOA});
        // The same result as a refusal before any item, so Recusado alone does not tell a caller
        // that the output folder is empty.
        EXPECT_EQ(r->gera(), Resultado::Recusado);
        // The register ran and its file stays; the refused item and the LOA after it did not run.
        ASSERT_EQ(e.chamadas.size(), 1u);
        EXPECT_EQ(e.chamadas[0].item, Item::Cadastro);
        EXPECT_EQ(e.arquivos(), QStringList{c.tipo == 0 ? "CAD_I.XML" : "CAD_A.XML"});
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.messages()[0].text, c.mensagem);
    }
    // The module under its configured name lets the LDO item run.
    Exercicio e;
    // The config's reader captures the exercise and looks the map up at each call. No file with
    // the default name exists here, so success depends on the configured one.
    e.caminhos["MODULO_PPA_LDO"] = "OUTRO.EXE";
    e.criaModuloPpaLdo("OUTRO.EXE");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = e.run(0, -1, {Item::LDO});
    EXPECT_EQ(r->gera(), Resultado::Sucesso);
    // The initial LDO is preceded by the reminder to check the fiscal goals.
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_TRUE(rec.messages()[0].text.startsWith("Efetue a conferencia das Metas Fiscais"));
    EXPECT_EQ(rec.messages()[0].icon, msg::Icon::Info);
}

TEST(PlanningRun, ClosingStepOutcomes) {
    struct Caso {
        const char* nome;
        // Called inside GeradorTeste::gera before its cancel check and before the file is written,
        // so an exception thrown here leaves no file for that item.
        std::function<void(planning::ServicosPlanejamento&, Item)> durante;
        // When false the generator returns an empty path without a memo line, and the run has to
        // supply the reason itself.
        bool escreve;
        Resultado resultado;
        QStringList mensagens;  // texts of the boxes, in order
        QStringList arquivos;
        QStringList memo;
    };
    // One memo line is enough to turn success into ComErros, yet both files stay. In the last case
    // the memo already has a line when the exception comes, so the closing message with errors
    // appears first and the exception's text second; with an empty memo the error box stands
    // alone.
    const std::vector<Caso> casos{
        {"clean", {}, true, Resultado::Sucesso, {kSucesso}, {"CAD_A.XML", "CAD_R.XML"}, {}},
        {"a data problem",
         [](planning::ServicosPlanejamento& r, Item i) {
             if (i == Item::Cadastro) r.erro("PROBLEMA");
         },
         true,
         Resultado::ComErros,
         {kComErros},
         {"CAD_A.XML", "CAD_R.XML"},
         {"PROBLEMA"}},
        {"no file and no reason",
         {},
         false,
         Resultado::ComErros,
         {kComErros},
         {},
         {"O arquivo CADASTROS PLANEJAMENTO não foi gerado.", "O arquivo CADASTROS (REENVIO) não foi gerado."}},
        // A database error of the register ends the run: the later item does not run, the closing
        // step says nothing of success, then the error's own box.
        {"a failure in the register",
         [](planning::ServicosPlanejamento& r, Item) { db::query(r.conexao(), "SELECT NAO_EXISTE FROM CADCLI"); },
         true,
         Resultado::Falha,
         {"<error>"},
         {},
         {}},
        {"a failure after a data problem",
         [](planning::ServicosPlanejamento& r, Item) {
             r.erro("PROBLEMA");
             throw std::runtime_error("quebrou");
         },
         true,
         Resultado::Falha,
         {kComErros, "quebrou"},
         {},
         {"PROBLEMA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = e.run(1, 1, {Item::Cadastro, Item::Reenvio});
        // Must follow e.run, which creates the generator; before that call e.gerador is a null
        // pointer.
        e.gerador->durante = c.durante;
        e.gerador->escreve = c.escreve;
        EXPECT_EQ(r->gera(), c.resultado);
        EXPECT_EQ(e.arquivos(), c.arquivos);
        EXPECT_EQ(r->logErros(), c.memo);
        // Stops the test on a different count, because the loop below indexes the boxes by the
        // expected list.
        ASSERT_EQ(rec.messages().size(), size_t(c.mensagens.size())) << rec.texts().join("\n").toStdString();
        for (int k = 0; k < c.mensagens.size(); ++k) {
            // The wording belongs to the database engine, so the check is limited to the error
            // icon and the name of the column that does not exist.
            if (c.mensagens[k] == "<error>") {
                EXPECT_EQ(rec.messages()[size_t(k)].icon, msg::Icon::Error);
                EXPECT_TRUE(rec.messages()[size_t(k)].text.contains("NAO_EXISTE"));
            } else {
                EXPECT_EQ(rec.messages()[size_t(k)].text, c.mensagens[k]);
            }
        }
        // The failing hooks throw for whichever item runs, so a single call means the re-send was
        // never started.
        if (c.resultado == Resultado::Falha) EXPECT_EQ(e.chamadas.size(), 1u);
    }
}

// A cancel is asked for in two ways: from the generator's hook, ahead of its check point, or from
// an observer told that a file was written, which is past it.
TEST(PlanningRun, Cancel) {
    struct Caso {
        const char* nome;
        Item cancelaEm;
        bool antesDaVerificacao;  // asked before the generator's check point, else after its last one
        Resultado resultado;
        std::vector<Item> chamados;
        QStringList arquivos;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        // Seen by the register's check point: its file is not written, the re-send does not run.
        {"at the register's check point", Item::Cadastro, true, Resultado::Cancelado, {Item::Cadastro}, {}, kCancelada},
        // Seen by the re-send's check point: the register's file stays.
        {"at the re-send's check point",
         Item::Reenvio,
         true,
         Resultado::Cancelado,
         {Item::Cadastro, Item::Reenvio},
         {"CAD_A.XML"},
         kCancelada},
        // Asked after the register's last check point: the run's own check before the next item
        // sees it.
        {"between two items", Item::Cadastro, false, Resultado::Cancelado, {Item::Cadastro}, {"CAD_A.XML"}, kCancelada},
        // Asked after the last check point of the last item: nobody saw it, the run ends as it was.
        {"after the last check point",
         Item::Reenvio,
         false,
         Resultado::Sucesso,
         {Item::Cadastro, Item::Reenvio},
         {"CAD_A.XML", "CAD_R.XML"},
         kSucesso},
    };
    // GeradorTeste::gera checks for a cancel and then writes, so a request made from this callback
    // is too late for the file just written; whatever checks next has to notice it.
    struct Depois : xml::RunObserver {
        PlanningRun* run = nullptr;
        Item alvo{};
        std::vector<Chamada>* chamadas = nullptr;
        void arquivoGravado(const QString&) override {
            // The generator records its call before writing, so the last entry is the item whose
            // file this is. The emptiness test protects back().
            if (!chamadas->empty() && chamadas->back().item == alvo) run->cancela();
        }
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // Declared before the run, so it outlives it; the run is given a plain pointer to it.
        Depois depois;
        auto r = e.run(1, 0, {Item::Cadastro, Item::Reenvio});
        PlanningRun* run = r.get();
        const Item alvo = c.cancelaEm;
        if (c.antesDaVerificacao) {
            e.gerador->durante = [run, alvo](planning::ServicosPlanejamento& s, Item i) {
                if (i != alvo) return;
                run->cancela();
                // Puts a line in the memo after the request, to show that a cancelled run does not
                // also report errors in a closing message.
                s.erro("linha do item");
            };
        } else {
            depois.run = run;
            depois.alvo = alvo;
            depois.chamadas = &e.chamadas;
            run->setObserver(&depois);
        }
        EXPECT_EQ(run->gera(), c.resultado);
        run->setObserver(nullptr);
        std::vector<Item> chamados;
        for (const auto& ch : e.chamadas) chamados.push_back(ch.item);
        EXPECT_EQ(chamados, c.chamados);
        EXPECT_EQ(e.arquivos(), c.arquivos);
        // The cancellation message only, whatever the memo holds.
        ASSERT_EQ(rec.messages().size(), 1u) << rec.texts().join("\n").toStdString();
        EXPECT_EQ(rec.messages()[0].text, c.mensagem);
        // Holds in the last case too, where no check point saw the request: the run clears it on
        // ending.
        EXPECT_EQ(run->cancelFlag, 0);
    }
    // A request left from before the run is forgotten when it starts.
    Exercicio e;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = e.run(0, -1, {Item::Cadastro});
    // Asked before gera() and therefore dropped; had it been kept, the register's check point
    // would have ended the run as cancelled.
    r->cancela();
    EXPECT_EQ(r->gera(), Resultado::Sucesso);
}

// The client's entity without a court code: the file carries 0, and the look-up's line stays in
// the memo past the clearing of the logs, so the run does not end in success.
TEST(PlanningRun, EntityCodeZeroNeverEndsInSuccess) {
    struct Caso {
        const char* nome;
        const char* sql;
        QString linha;
    };
    // Entity 3 has no DESORC row, unlike entity 2, whose missing code refuses the run in
    // RefusedBeforeAnyItemRuns. In the first case it has code 303 and is still not found; in the
    // second the PPA_ACOES row makes it known, and the line is then about its empty code.
    const std::vector<Caso> casos{
        {"entity not among the budget entities",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (3, 'AUTARQUIA', 303); UPDATE CADCLI SET EMPRESA = "
         "3;",
         "MODULO CONTAS:-> ENTIDADE: 3 NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS"},
        {"entity with a plan action and no court code",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'AUTARQUIA'); "
         "INSERT INTO PPA_ACOES (ID, EMPRESA) VALUES (1, 3); UPDATE CADCLI SET EMPRESA = 3;",
         "MODULO CONTAS:-> ENTIDADE: 3 SEM CÓDIGO ZOVRAN NAS CONFIGURAÇÕES INICIAIS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e(QString::fromUtf8(c.sql));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = e.run(0, -1, {Item::Cadastro});
        logAnterior(*r);
        EXPECT_EQ(r->gera(), Resultado::ComErros);
        EXPECT_EQ(r->estado().CODIGO_ENTIDADE_PLANEJAMENTO, "0");
        // Compares the whole memo: the earlier run's line was cleared and the look-up's line was
        // not.
        EXPECT_EQ(r->logErros(), QStringList{c.linha});
        EXPECT_EQ(e.arquivos(), QStringList{"CAD_I.XML"});
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.messages()[0].text, kComErros);
    }
}

TEST(PlanningRun, ItemWithoutGenerator) {
    Exercicio e;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // Built directly, because Exercicio::run installs a generator that serves every item.
    planning::PlanningRun r(e.cn(), e.config());
    std::vector<Chamada> chamadas;
    r.instala(std::make_shared<test::GeradorTeste>(std::vector<Item>{Item::Cadastro, Item::Reenvio}, &chamadas));
    EXPECT_TRUE(r.itemDisponivel(Item::Cadastro));
    EXPECT_TRUE(r.itemDisponivel(Item::Reenvio));
    EXPECT_FALSE(r.itemDisponivel(Item::PPA));
    EXPECT_FALSE(r.itemDisponivel(Item::LDO));
    EXPECT_FALSE(r.itemDisponivel(Item::LOA));
    // Type and quadrimestre are both needed to get past the refusals and reach the items.
    r.tipoPacote = 1;
    r.quadrimestre = 2;
    r.marcados[size_t(Item::Cadastro)] = r.marcados[size_t(Item::LOA)] = true;
    // A ticked item without a generator does not refuse the run: the register still writes its
    // file, and the LOA leaves a memo line that rules out success.
    EXPECT_EQ(r.gera(), PlanningRun::Resultado::ComErros);
    EXPECT_EQ(r.logErros(), QStringList{"O arquivo LOA não está disponível nesta versão."});
    EXPECT_EQ(e.arquivos(), QStringList{"CAD_A.XML"});
}
