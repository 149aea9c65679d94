// The exception handler and the database-error translator: one case per row of their tables,
// each checked by the box that reaches the message sink.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestIni.h"
#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

using namespace zovran;
using namespace zovran::data;
using zovran::testing::PastaPrograma;

namespace {

// Q and W build both the expected texts and, for W, the settings file. They must stay above G1 and
// G2, since constants in one source file are initialised from top to bottom.
const QString Q = "\"";
const QString W = "https://downloads.example";

struct Caixa {
    QString caption;
    msg::Icon icon;
    QString text;
};

// Copies the recorded boxes in the order they were shown, keeping just the three parts the tests
// compare.
std::vector<Caixa> caixas(const msg::RecordingSink& s) {
    std::vector<Caixa> out;
    for (const auto& m : s.messages()) out.push_back({m.caption, m.icon, m.text});
    return out;
}

// A folder with the support settings in ZOVRAN.INI.
struct Ambiente {
    // The order of these members matters: guard is built from sink, so sink must exist first, and
    // as members are destroyed in reverse, guard goes before the sink it refers to.
    PastaPrograma pasta;
    msg::RecordingSink sink;
    msg::ScopedSink guard{sink};
    Ambiente() {
        // These three values come back in the expected texts: the contact and the e-mail in the
        // corruption message, the site in the messages about a missing or changed structure.
        zovran::testing::escreveIni(
            pasta.exe() + "ZOVRAN.INI", "SUPORTE",
            {{"CONTATO", "Central de Atendimento"}, {"EMAIL", "suporte@exemplo"}, {"SITE_DOWNLOAD", W}});
        // The request to terminate lives outside this object, so it is cleared for each
        // environment. Otherwise the deadlock case, which sets it, would make the cases after it
        // read true.
        limpaTermino();
    }
};

// Menu directions expected when a field or a table is missing: update the database.
const QString G1 = "Como: " + Q + "Módulo Principal" + Q + "- Menu " + Q + "Utilitarios" + Q + "-" + Q +
                   "Atualização da Base de Dados" + Q + " !!!";
// Menu directions expected when a field exists but has another type: correct the structure instead
// of updating it.
const QString G2 = "Entre no " + Q + "Módulo Principal" + Q + "- Menu " + Q + "Utilitarios" + Q + "-" + Q +
                   "Correção da Base de Dados" + Q + " - " + Q + "Correção da Estrutura" + Q + "!!!";

}  // namespace

// Each row throws one exception, hands it to AppException and compares the single box that
// results. The rows cover engine errors known by code, data-access errors known by their text,
// conversion errors, an access violation and plain exceptions. The texts are compared whole, so
// line breaks, double spaces and odd spellings are part of what is checked.
TEST(AppException, EveryRowOfTheHandler) {
    struct Caso {
        const char* nome;
        std::function<void()> lanca;
        QString caption;
        msg::Icon icon;
        QString texto;  // empty: no box at all
    };
    // The helpers return a closure instead of throwing at once, so that the exception is raised
    // later, inside the loop's try block. The text is captured by value because the parameter is
    // gone by then.
    auto db = [](QString m) { return [m] { throw db::DatasetError(m); }; };
    auto outro = [](QString m) { return [m] { throw std::runtime_error(m.toStdString()); }; };
    // An engine error carries a list of codes as well as its text; here the list holds one code.
    auto motor = [](long code, QString m) { return [code, m] { throw db::EngineError({code}, m); }; };
    const msg::Icon I = msg::Icon::Info;
    const QString A = "Atenção";

    // Close texts can lead to different boxes. "Key violation" alone gives a warning, while "Key
    // violation. Duplicate" gives an information box that repeats the original text. For a range
    // error, '150' on PercConsumo with limits 0 to 100 becomes <'150'%>, <Percentual de Consumo>,
    // <0> and <100%>: the value keeps its quotes, the lower limit gets no percent sign, and a
    // field such as PercDesconto appears under its own name. That name also contains "to", the
    // word between the limits, so it checks that the limits are still split at the right place.
    const std::vector<Caso> casos = {
        {"engine code in the table", motor(335544665, "violation of PRIMARY or UNIQUE KEY"), A, I,
         "Chave Primária já existente. Regitro não pode ser duplicado"},
        {"engine code + text", motor(335544472, "login failed"), A, I,
         "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administradorlogin failed"},
        {"engine code naming the support", motor(335544404, "corrupt"), A, I,
         "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Central de "
         "Atendimento\rou email suporte@exemplo"},
        {"field not found", db("QrCliente: Field 'MEXER' not found"), "ERRO DE ESTRUTURA", I,
         "O Campo " + Q + "MEXER" + Q +
             " não foi encontrado na tabela QrCliente!! \rAtualize a estrutura dos "
             "arquivos!!!\r" +
             G1 + "\r\rCaso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q +
             "-" + Q + "NIVOLE" + Q + " pelo " + Q + "ATUALIZADOR AUTOMÁTICO" + Q + " ou pela internet no site " + Q +
             W + Q + " - " + Q + "Downloads" + Q + "."},
        {"field of another type", db("CdsAux: Field 'DATA' is not of the expected type"), "ERRO DE ESTRUTURA", I,
         "O Tipo do Campo " + Q + "DATA" + Q + " foi modificado !!  \rAtualize a estrutura dos arquivos!!!\r" + G2 +
             "\r\rCaso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q +
             " pela internet no site " + Q + W + Q + " - " + Q + "Downloads" + Q + "."},
        {"exact key violation", db("Key violation"), A, msg::Icon::Warning,
         "Não foi possível inserir este Registro. Violação de Chave!!"},
        {"master has detail", db("Master has detail records. Cannot delete or modify."), A, I,
         "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
         "novamente..."},
        {"valid date", db("'31/02/2015' is not a valid date"), A, I, "Data inválida, favor redigitá-la."},
        {"must have a value", db("Field 'NOME' must have a value"), A, I, "O Campo 'NOME' deve ser preenchido!!"},
        {"record locked", db("Record locked by another user"), A, I,
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."},
        {"record deleted", db("Record/Key deleted"), A, I, "Este registro foi excluído por outro usuário!!"},
        {"field value required", db("Field value required. Field: CODZOVRAN"), A, I,
         "O Campo CODZOVRAN deve ser preenchido!!"},
        {"closed dataset", db("Cannot perform this operation on a closed dataset"), A, I,
         "Um Arquivo utilizado por esta janela não está Aberto!!"},
        {"no printer", db("There is no default printer currently selected"), A, I,
         "ATENÇÃO! Não existe impressora instala ou definida como padrão."},
        {"table does not exist", db("Table does not exist. File: TABX"), A, I, "O Arquivo não existe. -> TABX"},
        {"not editing", db("Dataset not in edit or insert mode"), A, I,
         "O Arquivo não está em modo edição ou inserção!!"},
        {"focus", db("Cannot focus a disabled or invisible window"), A, I,
         "Não é possível focar uma janela invisível ou inexistente!!"},
        {"empty dataset", db("Cannot perform this operation on an empty dataset"), A, I,
         "Operação inválida em uma tabela vazia!!"},
        {"circular", db("Circular datalinks are not allowed"), A, I, "Ocorreu um Circular Datalink!!"},
        {"floating point", db("'1,2,3' is not a valid floating point value"), A, I,
         "Número inválido favor redigitá-lo!"},
        {"contains key violation", db("Key violation. Duplicate"), A, I,
         "Violação de chave primária! Código já existe! Verifique! \rKey violation. Duplicate"},
        {"invalid input", db("Invalid input value. Use escape key to abandon changes"), A, I,
         "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"},
        {"range", db("'150' is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"), A, I,
         "O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  "
         "<0>  e  <100%>"},
        {"range, field holding 'to'",
         db("'-1' is not a valid value for field 'PercDesconto'. The allowed range is 0 to 99"), A, I,
         "O Valor Informado de: <'-1'%> é Inválido!!  O Valor do Campo  <PercDesconto>  deve estar entre  <0>  e  "
         "<99%>"},
        {"range, PercPerda", db("'7' is not a valid value for field 'PercPerda'. The allowed range is -32768 to 5"), A,
         I,
         "O Valor Informado de: <'7'%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  "
         "<-32768>  e  <5%>"},
        {"lost connection", db("Unable to complete network request to host \"srv\""), A, I,
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\""},
        {"any other data-access text", db("Something else"), A, I, "Something else"},
        {"empty data-access text", db(""), A, I, ""},
        {"conversion", [] { throw db::ConvertError::notInteger("abc"); }, A, I,
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
         "Ocorreu:'abc' is not a valid integer value"},
        {"conversion of a typed text", [] { throw text::ConvertError::notFloat("1,2,3"); }, A, I,
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
         "Ocorreu:'1,2,3' is not a valid floating point value"},
        {"access violation outside a debugger", [] { throw AccessViolationError("read of address 0"); }, A, I, ""},
        {"table unknown", outro("Dynamic SQL Error\nSQL error code = -204\ntable unknown\nTABXPTO\nAt line 1"),
         "ERRO DE ESTRUTURA", I,
         "A Tabela " + Q + "TABXPTO" + Q +
             " não foi encontrada no banco de dados !! \rAtualize a estrutura dos "
             "arquivos!!!\r" +
             G1 + "\r\rCaso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q +
             "-" + Q + "NIVOLE" + Q + " pelo atualizador automático ou pela internet no site " + Q + W + Q + " - " + Q +
             "Downloads" + Q + ". "},
        {"engine error outside the table: its text",
         motor(335544569, "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nX.CAMPO\nAt line 1"),
         "ERRO DE ESTRUTURA", I,
         "O Campo " + Q + "X.CAMPO" + Q + " não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\r" +
             G1 + "\r\rCaso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q +
             "-" + Q + "NIVOLE" + Q + " através do módulo " + Q + "atualizador automático via internet" + Q +
             " ou pelo site " + Q + W + Q + " - " + Q + "Downloads" + Q + "."},
        {"other error, lost connection", outro("UNABLE TO COMPLETE network request"), A, I,
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!UNABLE TO COMPLETE network request"},
        {"any other error", outro("disk full"), A, I, "O seguinte erro ocorreu...\rErro:disk full"},
    };

    for (const auto& c : casos) {
        // A new sink for each row keeps the boxes of earlier rows out of the count.
        Ambiente amb;
        try {
            c.lanca();
        } catch (const std::exception& e) {
            // Caught by reference, the exception keeps its dynamic type, so the handler can still
            // tell a DatasetError from an EngineError or a runtime_error.
            AppException(e);
        }
        const auto cx = caixas(amb.sink);
        // For the empty text and the access violation, caption and icon in the row are not
        // compared. The continue is needed because there is no first box to read.
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(cx.empty()) << c.nome;
            continue;
        }
        // A wrong count ends the whole test here, before cx[0] is read; the later comparisons only
        // record a failure and let the next rows run.
        ASSERT_EQ(cx.size(), 1u) << c.nome;
        EXPECT_EQ(cx[0].caption, c.caption) << c.nome;
        EXPECT_EQ(cx[0].icon, c.icon) << c.nome;
        EXPECT_EQ(cx[0].text, c.texto) << c.nome;
    }
}

// The return value tells whether the code was found. The first code is not in the table, so the
// call returns false and stays silent; in the handler test the same code still yields a box,
// chosen by its text. The second is found and its box joins a fixed prefix to the text: "Internal
// ERROR. " and "bug".
TEST(MensagemErroFirebird, CodeOutsideTheTableShowsNothing) {
    Ambiente amb;
    EXPECT_FALSE(MENSAGEM_ERRO_FIREBIRD(335544569, "Dynamic SQL Error"));
    // Must come before the second call, which adds a box to the same sink.
    EXPECT_TRUE(amb.sink.messages().empty());
    EXPECT_TRUE(MENSAGEM_ERRO_FIREBIRD(335544402, "bug"));
    EXPECT_EQ(amb.sink.texts(), QStringList{"Internal ERROR. bug"});
}

// The result is a line break followed by the text from the given position up to the next quote,
// that quote included. The opening quote before FK_ lies ahead of the start, so it is left out.
// With no quote to come, as in "abc FK_X" from position 4, the rest of the text is taken.
TEST(TrechoAteAspas, UpToAndIncludingTheNextQuote) {
    const QString e = "violation of FOREIGN KEY constraint \"FK_TABUNIDADE_ORGAO\" on table \"TABUNIDADE\"";
    EXPECT_EQ(TRECHO_ATE_ASPAS(e, e.indexOf("FK_")), "\nFK_TABUNIDADE_ORGAO\"");
    EXPECT_EQ(TRECHO_ATE_ASPAS("abc FK_X", 4), "\nFK_X");
}

// Accented letters keep their case, so "ção" turns into "çãO". A full Unicode conversion such as
// QString::toUpper would change them too and fail this check.
TEST(MaiusculasAscii, OnlyAtoZChange) {
    EXPECT_EQ(maiusculasAscii("Operação não permitida"), QString("OPERAçãO NãO PERMITIDA"));
}

// Each row gives an error text and the full list of boxes it must produce, since one text can
// match more than one rule. Some boxes quote the text as it came, others in capitals, and the
// foreign key and cancelled value boxes only the piece up to the next quote.
TEST(TrataErroBanco, ChecksWithoutDatabase) {
    struct Caso {
        const char* nome;
        QString e;
        std::vector<QString> textos;  // every box, in order
        // Whether the program must have been asked to terminate afterwards; true for the deadlock
        // only.
        bool termina;
    };
    const QString fk = "violation of FOREIGN KEY constraint \"FK_TABUNIDADE_ORGAO\" on table \"TABUNIDADE\"";
    // Holds both markers, so the foreign key rule does not stop the primary key rule from running.
    // The first box quotes FK_A" and ends at the quote; the second quotes the whole text in
    // capitals, "and" included.
    const QString fkpk = "FK_A\" and PK_B";
    const std::vector<Caso> casos = {
        {"deadlock",
         "deadlock\nupdate conflicts with concurrent update",
         {"Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
          "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: "
          "\rdeadlock\nupdate conflicts with concurrent update"},
         true},
        {"cancelled value",
         "exception 7\nVALOR_MENOR_ANULADO\" valor menor",
         {"Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
          "anulação! \rA Operação será cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO\""},
         false},
        {"foreign key",
         fk,
         {"Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA "
          "Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_TABUNIDADE_ORGAO\""},
         false},
        {"unique index",
         "attempt to store duplicate value (visible to active transactions) in unique index \"IX\"",
         {"Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\rATTEMPT TO "
          "STORE DUPLICATE VALUE (VISIBLE TO ACTIVE TRANSACTIONS) IN UNIQUE INDEX \"IX\""},
         false},
        {"FK_ and PK_ show two boxes",
         fkpk,
         {"Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA "
          "Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_A\"",
          "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\rFK_A\" AND "
          "PK_B"},
         false},
        {"must have a value",
         "Field 'NOME' must have a value",
         {"Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"},
         false},
        {"column unknown",
         "Column unknown\nCODX",
         {"Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
          "NIVOLE...\r\rPode "
          "ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:COLUMN UNKNOWN\nCODX"},
         false},
        {"nothing matched", "arithmetic exception", {"Ocorreram Problemas...\rarithmetic exception"}, false},
    };
    for (const auto& c : casos) {
        Ambiente amb;
        // The result is true for every row, even when no rule matched and the generic box was
        // shown, so it does not tell which rule applied.
        EXPECT_TRUE(TRATA_ERRO_BANCO(c.e));
        const auto cx = caixas(amb.sink);
        // Compared before the loop because the loop indexes c.textos by the number of boxes shown.
        ASSERT_EQ(cx.size(), c.textos.size()) << c.nome;
        for (size_t i = 0; i < cx.size(); ++i) {
            EXPECT_EQ(cx[i].text, c.textos[i]) << c.nome;
            // Caption and icon are not in the table: they follow from the row's name. Renaming the
            // "deadlock" row would make it expect the "Erro" caption and the error icon.
            const bool deadlock = QString(c.nome) == "deadlock";
            EXPECT_EQ(cx[i].caption, deadlock ? "Atenção" : "Erro") << c.nome;
            EXPECT_EQ(cx[i].icon, deadlock ? msg::Icon::Warning : msg::Icon::Error) << c.nome;
        }
        // Read while amb is still the current environment; the next row's Ambiente clears the
        // request.
        EXPECT_EQ(terminoPedido(), c.termina) << c.nome;
    }
}

// The text matches the foreign key rule and also names a catastrophic failure. Two boxes are
// expected: the foreign key one, then the generic one, which shows that the first match does not
// suppress the fallback.
TEST(TrataErroBanco, BlockedDatabaseCheckThatCannotConnectFallsBackToTheGenericBox) {
    Ambiente amb;
    // The database path points to a "nada" folder under the test's own root and has to be set
    // before the call, so that the connection attempt fails.
    amb.pasta.tulk({{"Ano", "2015"}, {"Caminho_Base_Dados", amb.pasta.raiz() + "/nada/"}});
    const QString e = "FK_X\" Falha catastrófica";
    TRATA_ERRO_BANCO(e);
    const auto cx = caixas(amb.sink);
    ASSERT_EQ(cx.size(), 2u);
    EXPECT_TRUE(cx[0].text.contains("Erro de chave estrangeira"));
    // The generic box quotes the whole text with its case unchanged, including the FK_X part the
    // first box has already reported.
    EXPECT_EQ(cx[1].text, "Ocorreram Problemas...\r" + e);
}
