// The annual run on a real database and real files: the checks of a run, the balances step's
// outcomes (written, stopped at its journal check, cancelled, failed) and the boxes each shows,
// and the court code a run starts from.
#include "Anual.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <deque>
#include <functional>

using namespace zovran;
using zovran::reports::AnnualRun;
using zovran::test::Anual;
using Resultado = AnnualRun::Resultado;

namespace {

const QString kSucesso = QStringLiteral("Arquivos gerados com sucesso!");
const QString kCancelada = QStringLiteral("Operação Cancelada!!!");

// texts().contains compares whole strings, so texto must be the complete text of a box, not a part
// of it.
bool mostrou(const msg::RecordingSink& rec, const QString& texto) { return rec.texts().contains(texto); }

}  // namespace

// sql prepares the database before the run is built, and ajuste changes the run or its settings
// afterwards. Some ajustes edit a.m.ini when the AnnualRun already exists, so these cases count on
// gera() reading the settings at that moment and not on values kept from construction. The step is
// replaced by a stub that only records whether it was reached.
TEST(AnnualRunChecks, EachRefusalEndsTheRunWithItsWarningBeforeTheStep) {
    struct Caso {
        const char* nome;
        QString sql;
        int tipo;
        std::function<void(Anual&, AnnualRun&)> ajuste;
        std::deque<bool> respostas;
        QString aviso;
    };
    // Several levels are missing, so a yes to the question has to create the whole chain of
    // folders, not just the last one.
    const QString semPasta = QStringLiteral("/falta/a/b");
    const Caso casos[] = {
        {"no package type", {}, -1, {}, {}, "Selecione o tipo de pacote a ser gerado!!!"},
        {"isolated without entity",
         {},
         0,
         [](Anual&, AnnualRun& r) { r.escolheEntidade("9"); },
         {},
         "Selecione a Entidade para Gerar o Movimento Isolado!!!"},
        {"entity with budget rows and no court code",
         "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;",
         1,
         {},
         {},
         "Existem empresas sem especificação do codigo zovran fornecido pelo TCE. Entre na opção \"Configurações "
         "Iniciais\" e informe o codigo Zovran de cada uma das entidades existentes!"},
        {"no municipality code",
         {},
         1,
         [](Anual& a, AnnualRun&) { a.m.ini["SIAFI_CODIGO"] = QString(29, u'X'); },
         {},
         "O código SIAFI não foi definido! Entre nas configurações iniciais e informe o código SIAFI do município!"},
        {"no accounting entity",
         "UPDATE CADCLI SET EMPRESA = NULL;",
         1,
         {},
         {},
         "A entidade contábil não foi definida! Entre no módulo Orçamento ou Contas no menu \"Parametros\" "
         "\"Informações da Entidade\" e especifique a Entidade Contábil referente a este controle contábil!"},
        {"no output folder",
         {},
         0,
         [](Anual& a, AnnualRun&) { a.m.ini["DIR2015"].clear(); },
         {},
         "O diretório  onde serão salvos os arquivos XML não foi especificado! Entre na opção \"Configurações "
         "Iniciais\" e  especifique!"},
        {"missing folder not created",
         {},
         0,
         [semPasta](Anual& a, AnnualRun&) { a.m.ini["DIR2015"] = a.m.pasta.path() + semPasta; },
         {false},
         "Operação cancelada, devido o diretório onde serão salvos os arquivos xml, não existir!"},
        {"missing folder created, nothing ticked",
         {},
         0,
         [semPasta](Anual& a, AnnualRun& r) {
             // Both conditions are present at once: the folder is asked about and created first,
             // and only then is the empty choice of items refused.
             a.m.ini["DIR2015"] = a.m.pasta.path() + semPasta;
             r.marcaItem(0, false);
         },
         {true},
         "Nenhuma opção foi selecionada para Geração do XML!!!"},
        {"only the site items ticked",
         {},
         1,
         [](Anual&, AnnualRun& r) {
             // Anual::run ticks item 0 by default, so it is unticked here to leave item 3 as the
             // only choice.
             r.marcaItem(0, false);
             r.marcaItem(3, true);
         },
         {},
         "Nenhuma opção foi selecionada para Geração do XML!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Anual a(c.sql);
        for (bool b : c.respostas) a.rec.queueAnswer(b);
        auto r = a.run(c.tipo);
        if (c.ajuste) c.ajuste(a, *r);
        bool passo = false;
        r->geraBalancos = [&](db::Connection&, reports::EntradaBalancos&, reports::AmbienteBalancos&) {
            passo = true;
            return reports::SaidaBalancos{};
        };
        EXPECT_EQ(r->gera(), Resultado::Recusado);
        EXPECT_FALSE(passo);
        ASSERT_FALSE(a.rec.messages().empty());
        const auto& ultima = a.rec.messages().back();
        EXPECT_EQ(ultima.text, c.aviso);
        EXPECT_EQ(ultima.caption, "Atenção");
        EXPECT_EQ(ultima.icon, msg::Icon::Warning);
        EXPECT_FALSE(mostrou(a.rec, kSucesso));
        EXPECT_TRUE(r->arquivoGerado().isEmpty());
        if (!c.respostas.empty()) {
            EXPECT_TRUE(a.rec.messages().front().isQuestion);
            EXPECT_EQ(QFileInfo(a.m.pasta.path() + semPasta).isDir(), c.respostas.front());
        }
    }
}

// Three step results are fed to the same kind of run: Gravado gives Gerado and the success box,
// Parado gives Recusado with neither box, and Cancelado gives Cancelado with the cancel box.
TEST(AnnualRunChecks, AStepThatStopsOrWritesNothingIsNoSuccess) {
    // What the step reports decides the end box alone.
    struct Caso {
        reports::ResultadoBalancos saida;
        Resultado esperado;
        bool sucesso;
        bool cancelada;
    };
    for (const Caso c : {Caso{reports::ResultadoBalancos::Gravado, Resultado::Gerado, true, false},
                         Caso{reports::ResultadoBalancos::Parado, Resultado::Recusado, false, false},
                         Caso{reports::ResultadoBalancos::Cancelado, Resultado::Cancelado, false, true}}) {
        SCOPED_TRACE(int(c.saida));
        Anual a;
        auto r = a.run(0);
        reports::EntradaBalancos visto;
        // e refers to the run's own data, so it is copied here and checked once gera() has
        // returned, outside the stub.
        r->geraBalancos = [&](db::Connection&, reports::EntradaBalancos& e, reports::AmbienteBalancos& amb) {
            visto = e;
            if (c.saida == reports::ResultadoBalancos::Cancelado) {
                // "Cancela&r" pressed; the step sees it at its poll.
                r->cancela();
                EXPECT_TRUE(amb.cancelado());
            }
            return reports::SaidaBalancos{c.saida, c.saida == reports::ResultadoBalancos::Gravado ? "x.XML" : ""};
        };
        EXPECT_EQ(r->gera(), c.esperado);
        EXPECT_EQ(mostrou(a.rec, kSucesso), c.sucesso);
        EXPECT_EQ(mostrou(a.rec, kCancelada), c.cancelada);
        // The flag is back at 0 even after the cancelled case; left set, it would make the next
        // run look cancelled from its first poll.
        EXPECT_EQ(r->cancelFlag(), 0);
        EXPECT_EQ(r->arquivoGerado(), c.sucesso ? QString("x.XML") : QString());
        // The run's state handed to the step.
        EXPECT_EQ(visto.textoTipo, "ISOLADO");
        EXPECT_EQ(visto.ENTIDADE, "1");
        EXPECT_EQ(visto.TCE, "101");
        EXPECT_EQ(visto.SIAFI, "6291");
        EXPECT_FALSE(visto.GERA_CODIGO_ZOVRAN);
        // cleanPath removes a trailing slash and so hides it from the comparison; the next check
        // asks for it separately, as a file name can then be appended directly.
        EXPECT_EQ(QDir::cleanPath(visto.DIRETORIO_ANUAL), QDir::cleanPath(a.m.pastaXml()));
        EXPECT_TRUE(visto.DIRETORIO_ANUAL.endsWith('/'));
        EXPECT_EQ(visto.hoje, QDate(2016, 1, 15));
        // hoje lies in January 2016, yet the period is all of 2015: the dates follow the exercise
        // and not the day of the run.
        EXPECT_EQ(r->estado().DATAINI, "01.01.2015");
        EXPECT_EQ(r->estado().DATAFIM, "31.12.2015");
    }
}

// The same AnnualRun is used twice. The first run sees the isolated entity's "101", and the stub
// then writes "202" through the reference, which stays in estado(). The joint run must see an
// empty code; a leftover "202" would show up as the second value in vistos.
TEST(AnnualRunChecks, EachRunStartsWithoutTheCourtCodeAnEarlierRunLeft) {
    Anual a("UPDATE CADCLI SET QVL_TIPOBALANC = 'G';");
    auto r = a.run(0);
    QStringList vistos;
    r->geraBalancos = [&](db::Connection&, reports::EntradaBalancos& e, reports::AmbienteBalancos&) {
        vistos << e.CODZOVRAN;
        e.CODZOVRAN = QStringLiteral("202");  // the step sets it per block
        return reports::SaidaBalancos{};
    };
    r->gera();
    EXPECT_EQ(r->estado().CODZOVRAN, "202");
    r->escolheTipo(1);
    r->marcaItem(0, true);
    r->gera();
    // The isolated run reads the chosen entity's code; the joint one has none to start from.
    EXPECT_EQ(vistos, (QStringList{"101", ""}));
}

// The query names a table that does not exist, so it throws and the return after it is never
// reached. gera() has to catch the exception, turn it into Falha and show an error box that still
// carries the database's message with the table name.
TEST(AnnualRunChecks, AnErrorOfTheStepEndsTheRunWithItsMessageAndNoSuccess) {
    Anual a;
    auto r = a.run(0);
    r->geraBalancos = [](db::Connection& cn, reports::EntradaBalancos&, reports::AmbienteBalancos&) {
        db::query(cn, "SELECT NADA FROM TABELA_QUE_NAO_EXISTE");
        return reports::SaidaBalancos{reports::ResultadoBalancos::Gravado, "x"};
    };
    EXPECT_EQ(r->gera(), Resultado::Falha);
    ASSERT_FALSE(a.rec.messages().empty());
    EXPECT_EQ(a.rec.messages().back().icon, msg::Icon::Error);
    EXPECT_TRUE(a.rec.messages().back().text.contains("TABELA_QUE_NAO_EXISTE"));
    EXPECT_FALSE(mostrou(a.rec, kSucesso));
    EXPECT_TRUE(r->arquivoGerado().isEmpty());
}

// ---- with the balances step ----

TEST(AnnualRunBalances, WithoutAClosingEntryTheJournalBoxAloneAndTheEarlierFileKeepsItsBytes) {
    // The database has no closing entry because kEncerramentoSql is not passed. With the real step
    // in place, exactly one box is expected, so the run must not add a warning of its own after
    // the step's journal box.
    Anual a;
    const QString arq = a.arquivo("ISOLADO");
    a.grava(arq, "anterior");
    auto r = a.run(0);
    EXPECT_EQ(r->gera(), Resultado::Recusado);
    ASSERT_EQ(a.rec.messages().size(), 1u) << a.rec.texts().join("\n").toStdString();
    EXPECT_EQ(a.rec.messages().front().caption, "Zovran (Layout 2015)");
    EXPECT_EQ(a.rec.messages().front().icon, msg::Icon::Info);
    EXPECT_EQ(a.rec.messages().front().text, "Diário não Finalizado em 31/12/2015!!!");
    EXPECT_EQ(a.bytes(arq), "anterior");
    EXPECT_TRUE(r->logArquivos().empty());
}

TEST(AnnualRunBalances, AWrittenFileIsToldAndItsValuesAreLoggedUnderTheirEntity) {
    Anual a(test::kEncerramentoSql);
    auto r = a.run(0);
    EXPECT_EQ(r->gera(), Resultado::Gerado) << a.rec.texts().join("\n").toStdString();
    EXPECT_EQ(r->arquivoGerado(), a.arquivo("ISOLADO"));
    EXPECT_TRUE(QFileInfo::exists(a.arquivo("ISOLADO")));
    ASSERT_FALSE(a.rec.messages().empty());
    EXPECT_EQ(a.rec.messages().back().text, kSucesso);
    EXPECT_EQ(a.rec.messages().back().icon, msg::Icon::Info);
    ASSERT_FALSE(r->logArquivos().empty());
    EXPECT_EQ(r->logArquivos().front().descricao, "Descritor");
    EXPECT_EQ(r->logArquivos().front().nome, "Dados de Balanço");
    EXPECT_EQ(r->logArquivos().front().estado, xml::Gerado);
}

TEST(AnnualRunBalances, ACancelKeepsTheEarlierFile) {
    Anual a(test::kEncerramentoSql);
    const QString arq = a.arquivo("ISOLADO");
    a.grava(arq, "anterior");
    auto r = a.run(0);
    r->geraBalancos = [&](db::Connection& cn, reports::EntradaBalancos& e, reports::AmbienteBalancos& amb) {
        // The original poll is copied before amb.cancelado is replaced. The new function asks for
        // the cancel at the first poll of the real step and then answers through the original, so
        // the step sees it at once. Capturing poll by value keeps it alive for as long as amb
        // holds the new function; a reference would end with this lambda.
        auto poll = amb.cancelado;
        amb.cancelado = [&, poll] {
            r->cancela();
            return poll();
        };
        return reports::GERA_BALANCOS(cn, e, amb);
    };
    EXPECT_EQ(r->gera(), Resultado::Cancelado);
    EXPECT_EQ(a.rec.texts(), QStringList{kCancelada});
    EXPECT_EQ(a.bytes(arq), "anterior");
}

TEST(AnnualRunBalances, AnIsolatedCourtCodeRunOfAnEntityWithoutItsCodeIsRefusedBeforeAnyQuery) {
    // The fund generates its own files but has no court code (nor budget rows, so the run's own
    // check lets it pass). With or without the closing entry the refusal is the court code's: the
    // step reads nothing before it.
    const QString fundo =
        "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, GERA_ZOVRAN) VALUES (3, 'FUNDO', '3', 'S');";
    // The open journal case is the telling one: if the step looked at the journal first, the box
    // would be "Diário não Finalizado em 31/12/2015!!!" and not the court code's warning.
    const struct {
        const char* nome;
        QString sql;
    } casos[] = {{"journal closed", QString::fromUtf8(test::kEncerramentoSql) + fundo}, {"journal open", fundo}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Anual a(c.sql);
        const QString arq = a.arquivo("ISOLADO");
        a.grava(arq, "anterior");
        auto r = a.run(0);
        ASSERT_TRUE(r->escolheEntidade("3"));
        // Drops any boxes raised while the type and entity were being chosen, so the count of one
        // covers gera() alone.
        a.rec.clear();
        EXPECT_EQ(r->gera(), Resultado::Recusado);
        ASSERT_EQ(a.rec.messages().size(), 1u) << a.rec.texts().join("\n").toStdString();
        EXPECT_EQ(a.rec.messages().front().caption, "Atenção");
        EXPECT_EQ(a.rec.messages().front().icon, msg::Icon::Warning);
        EXPECT_TRUE(a.rec.messages().front().text.startsWith(
            "Existem empresas sem especificação do codigo zovran fornecido pelo TCE."));
        EXPECT_FALSE(mostrou(a.rec, kSucesso));
        EXPECT_TRUE(r->arquivoGerado().isEmpty());
        EXPECT_TRUE(r->logArquivos().empty()) << "nothing was logged";
        EXPECT_EQ(a.bytes(arq), "anterior");
    }
}

namespace {

// The wait windows a run raises, each with whether the balances file was there at that moment.
struct ObservaAguarde : reports::ObservadorAnual {
    QString arquivo;
    QStringList vistos;
    // Called with a text when the window opens and with an empty one when it closes, so a closing
    // is recorded as just "|arquivo" or "|nada".
    void aguarde(const QString& texto) override {
        vistos << texto + (QFileInfo::exists(arquivo) ? QStringLiteral("|arquivo") : QStringLiteral("|nada"));
    }
};

}  // namespace

TEST(AnnualRunBalances, TheWaitWindowShowsWhileTheFileIsWritten) {
    Anual a(test::kEncerramentoSql);
    ObservaAguarde obs;
    obs.arquivo = a.arquivo("ISOLADO");
    auto r = a.run(0);
    r->setObserver(&obs);
    EXPECT_EQ(r->gera(), Resultado::Gerado) << a.rec.texts().join("\n").toStdString();
    EXPECT_EQ(obs.vistos, (QStringList{"Salvando Arquivo...|nada", "|arquivo"}));

    // A save that fails closes it before its box.
    QFile::remove(obs.arquivo);
    // A folder with something in it now occupies the file's own name, so the save cannot replace
    // it. QFileInfo::exists is also true for a folder, hence "|arquivo" at both moments although
    // nothing was saved.
    ASSERT_TRUE(QDir().mkpath(obs.arquivo + "/ocupado"));
    obs.vistos.clear();
    // The first run left its success box in the recorder; without this the last check would find
    // it.
    a.rec.clear();
    EXPECT_EQ(r->gera(), Resultado::Falha);
    EXPECT_EQ(obs.vistos, (QStringList{"Salvando Arquivo...|arquivo", "|arquivo"}));
    EXPECT_FALSE(mostrou(a.rec, kSucesso));
}
