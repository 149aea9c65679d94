// The run services the planning generators use: the code checks and look-ups, the section query,
// the log rows and the writer.
#include "Exercicio.h"
#include "core/xml/GravaXml.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace zovran;
using planning::PlanningRun;
using test::Exercicio;

namespace {

// A run with one log row (the current row of the checks).
std::unique_ptr<PlanningRun> runComLinha(Exercicio& e) {
    // The checks report through the state of the current log row, so one has to exist before they
    // are called. Insere leaves a new row in ProblemaRecuperar, the same state a refused function
    // sets, so the row is moved to Gerado here; otherwise a refusal could not be told from an
    // untouched row.
    auto r = std::make_unique<PlanningRun>(e.cn(), e.config());
    r->setArquivoAtual("ARQ.XML");
    r->Insere("Secao");
    r->setEstado(xml::Gerado);
    return r;
}

// The tail shared by the memo lines about functions: 1 to 28 and 99. It begins with a blank of its
// own, so after the blank-function text, which ends in a blank, the whole line has two blanks
// before the parenthesis.
const QString kValidas =
    " (VÁLIDAS: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, "
    "23, 24, 25, 26, 27, 28, 99)!";

}  // namespace

// Each look-up gives the code as a number, or 0 when it has none to give. The memo text is
// compared whole, so punctuation and blanks count: the message for UO has a colon after the name,
// the one for UE has none.
TEST(PlanningChecks, LookUps) {
    struct Caso {
        const char* nome;
        char qual;  // E entity, O budget unit, U executing unit
        QString codigo;
        int esperado;
        QString linha;  // empty: none
    };
    // Entities and units treat blanks differently. The entity " 1" is searched as given and its
    // message keeps the blank, hence two after "ENTIDADE:". Unit codes lose their outer blanks
    // both for the search and in the message: " 0909" is reported as "UO: 0909". An empty unit
    // leaves a single blank before "NÃO".
    const std::vector<Caso> casos{
        {"entity", 'E', "1", 101, ""},
        {"chamber", 'E', "2", 202, ""},
        {"empty entity", 'E', "", 0, "MODULO CONTAS: SEM ESPECIFICAÇÃO DA ENTIDADE CONTÁBIL"},
        {"entity not trimmed", 'E', " 1", 0, "MODULO CONTAS:-> ENTIDADE:  1 NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS"},
        {"entity without budget rows", 'E', "4", 0,
         "MODULO CONTAS:-> ENTIDADE: 4 NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS"},
        {"entity with a null court code", 'E', "3", 0, ""},
        {"budget unit", 'O', "0201", 21, ""},
        {"budget unit trimmed", 'O', " 0101 ", 11, ""},
        {"budget unit missing", 'O', " 0909", 0, "MODULO CONTAS:-> UO: 0909 NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS"},
        {"budget unit empty", 'O', "", 0, "MODULO CONTAS:-> UO: NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS"},
        {"executing unit", 'U', "020101", 211, ""},
        {"executing unit trimmed", 'U', "010101  ", 111, ""},
        {"executing unit missing", 'U', "0109", 0,
         "MODULO CONTAS:-> UE 0109 NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS"},
    };
    // Two half-configured companies. Company 3 has a row in PPA_ACOES but no CODZOVRAN: it is
    // found, gives 0 and writes no memo line. Company 4 has the code 404 but no such row, so it is
    // reported as not found and its 404 does not come back.
    Exercicio e(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'AUTARQUIA');"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (4, 'FUNDO', 404);"
        "INSERT INTO PPA_ACOES (ID, EMPRESA) VALUES (1, 3);");
    for (const auto& c : casos) {
        // The cases share one database but get a run each, so the memo and the log row of one case
        // cannot leak into the next.
        SCOPED_TRACE(c.nome);
        auto r = runComLinha(e);
        const QString modulo = "MODULO CONTAS:";
        const int v = c.qual == 'E'   ? r->RETORNA_ENTIDADE(c.codigo, modulo)
                      : c.qual == 'O' ? r->RETORNA_UO(c.codigo, modulo)
                                      : r->RETORNA_UE(c.codigo, modulo);
        EXPECT_EQ(v, c.esperado);
        EXPECT_EQ(r->logErros(), c.linha.isEmpty() ? QStringList{} : QStringList{c.linha});
        // The look-ups mark no row.
        EXPECT_EQ(r->logArquivos()[0].estado, xml::Gerado);
    }
}

// The two checks refuse in different ways. A bad function sets ProblemaRecuperar and still returns
// its text; a bad application code sets DadosIncorretos and returns false. An accepted value
// leaves the row in Gerado and the memo empty.
TEST(PlanningChecks, FunctionsAndApplicationCodes) {
    // The field aceito is compared for application codes alone. VALIDA_FUNCAO returns the text in
    // both outcomes, so for functions the refusal shows in estado and linha.
    struct Caso {
        const char* nome;
        char qual;  // F function, A application code
        QString valor;
        bool aceito;
        int estado;     // the row's state after the check
        QString linha;  // empty: none
    };
    // Values sit on both sides of each border: 0 and 29 around the range 1 to 28, 98 just below
    // 99, and code 253 accepted beside 254 refused. Leading zeros do not matter for a code, as
    // "001" is accepted.
    const std::vector<Caso> casos{
        {"function 1", 'F', "1", true, xml::Gerado, ""},
        {"function 28", 'F', "28", true, xml::Gerado, ""},
        {"function 99", 'F', "99", true, xml::Gerado, ""},
        {"function 0", 'F', "0", false, xml::ProblemaRecuperar,
         "ERRO: MÓDULO LOA - FUNÇÃO INVÁLIDA PARA ZOVRAN ->0" + kValidas},
        {"function 29", 'F', "29", false, xml::ProblemaRecuperar,
         "ERRO: MÓDULO LOA - FUNÇÃO INVÁLIDA PARA ZOVRAN ->29" + kValidas},
        {"function 98", 'F', "98", false, xml::ProblemaRecuperar,
         "ERRO: MÓDULO LOA - FUNÇÃO INVÁLIDA PARA ZOVRAN ->98" + kValidas},
        {"function -1", 'F', "-1", false, xml::ProblemaRecuperar,
         "ERRO: MÓDULO LOA - FUNÇÃO INVÁLIDA PARA ZOVRAN ->-1" + kValidas},
        {"function blank", 'F', "  ", false, xml::ProblemaRecuperar,
         "ERRO: MÓDULO LOA - FUNÇÃO NÃO FOI INFORMADA, ENTRE NO MÓDULO E INFORME UMA FUNÇÃO VÁLIDA " + kValidas},
        {"code 0", 'A', "0", true, xml::Gerado, ""},
        {"code 001", 'A', "001", true, xml::Gerado, ""},
        {"code 253", 'A', "253", true, xml::Gerado, ""},
        {"code 620", 'A', "620", true, xml::Gerado, ""},
        {"code 254", 'A', "254", false, xml::DadosIncorretos, "LOA: GRUPO DO CODIGO DE APLICAÇÃO = 254"},
        {"code 264", 'A', "264", false, xml::DadosIncorretos, "LOA: GRUPO DO CODIGO DE APLICAÇÃO = 264"},
        {"code 140", 'A', "140", false, xml::DadosIncorretos, "LOA: GRUPO DO CODIGO DE APLICAÇÃO = 140"},
        {"code 999", 'A', "999", false, xml::DadosIncorretos, "LOA: GRUPO DO CODIGO DE APLICAÇÃO = 999"},
    };
    Exercicio e;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto r = runComLinha(e);
        if (c.qual == 'F') {
            // The text comes back as it was given, accepted or not.
            EXPECT_EQ(r->VALIDA_FUNCAO("LOA", c.valor), c.valor);
        } else {
            EXPECT_EQ(r->VERIFICA_CODIGO_APLICACAO(c.valor, "LOA:"), c.aceito);
        }
        EXPECT_EQ(r->logArquivos()[0].estado, c.estado);
        EXPECT_EQ(r->logErros(), c.linha.isEmpty() ? QStringList{} : QStringList{c.linha});
    }
    // A text that is no whole number is a conversion error for the generator's caller.
    auto r = runComLinha(e);
    // An inner blank is not dropped, so "2 0" is no number. A function made of blanks is caught
    // earlier and gets a memo line, as in the table above, while an empty application code goes to
    // the conversion and throws.
    for (const QString& t : {QString("1a"), QString("2 0"), QString("x")})
        EXPECT_THROW(r->VALIDA_FUNCAO("LOA", t), text::ConvertError) << t.toStdString();
    for (const QString& t : {QString(""), QString("25a"), QString("1 1")})
        EXPECT_THROW(r->VERIFICA_CODIGO_APLICACAO(t, "LOA:"), text::ConvertError) << t.toStdString();
    // VALIDA_ACAO hands the text back with its outer blanks. The same run took the six failed
    // conversions above, so the empty memo that follows also shows that those wrote no line.
    EXPECT_EQ(r->VALIDA_ACAO("PPA", " 1.001 "), " 1.001 ");
    EXPECT_TRUE(r->logErros().isEmpty());
}

// An amount of a planning file is the number in the pattern "0.00" of the program's format.
TEST(PlanningServices, AmountsAsThePatternGivesThem) {
    // Both sides are computed, so this holds planning::valor to formatFloat and not to fixed
    // texts. The inputs are the awkward ones: exact halves such as 0.005 and 2.675, carries such
    // as 99.995, and -0.004, where the sign of a rounded zero matters.
    for (const char* texto : {"0", "1234.5", "-0.5", "-0.004", "0.005", "-0.005", "2.675", "1.005", "0.0049",
                              "-1234567890123.456", "99.995", "-99.995", "12", "0.1", "-7.0000", "123456.78901"}) {
        SCOPED_TRACE(texto);
        const Decimal d = Decimal::parse(QString::fromLatin1(texto));
        EXPECT_EQ(planning::valor(d), text::formatFloat(QStringLiteral("0.00"), d));
    }
    // Another decimal separator in the program's format.
    const text::FormatSettings antes = text::formatSettings();
    text::FormatSettings virgula = antes;
    virgula.decimalSeparator = u',';
    text::setFormatSettings(virgula);
    // A fixed text this time: comma as separator, the second decimal filled with a zero, no
    // thousands separator.
    EXPECT_EQ(planning::valor(Decimal::parse(QStringLiteral("-1234.5"))), QStringLiteral("-1234,50"));
    EXPECT_EQ(planning::valor(Decimal::parse(QStringLiteral("-1234.5"))),
              text::formatFloat(QStringLiteral("0.00"), Decimal::parse(QStringLiteral("-1234.5"))));
    text::setFormatSettings(antes);
}

// Digits means the ASCII ones, 0 to 9. The two Arabic-Indic digits of the last case are dropped,
// although a Unicode digit test such as QChar::isDigit would keep them.
TEST(PlanningChecks, OnlyDigits) {
    const std::vector<std::pair<QString, QString>> casos{
        {"01.02.03-4a", "0102034"}, {"", ""}, {"abc", ""}, {" 1 2 ", "12"}, {QString::fromUtf8("١٢3"), "3"}};
    for (const auto& [entrada, saida] : casos) EXPECT_EQ(planning::SOMENTE_DIGITOS_INICIAL(entrada), saida);
}

TEST(PlanningServices, SectionQueryAndLogRows) {
    Exercicio e;
    // The sink collects the message boxes so that the test can read them. The guard is declared
    // after it and is therefore destroyed first, while the sink still exists.
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    PlanningRun r(e.cn(), e.config());
    r.setArquivoAtual("ARQ.XML");
    // The second number is what the next Insere copies into the row's registros, as text; the
    // first is what progresso() returns.
    r.setProgresso(0, 7);
    r.Insere("Descritor");
    ASSERT_EQ(r.logArquivos().size(), 1u);
    EXPECT_EQ(r.logArquivos()[0].nome, "ARQ.XML");
    EXPECT_EQ(r.logArquivos()[0].registros, "7");
    EXPECT_EQ(r.logArquivos()[0].estado, xml::ProblemaRecuperar);
    EXPECT_EQ(r.progresso(), 0);
    // linhaAtual is a zero-based index into logArquivos: 0 after the first row, 1 after the
    // second.
    EXPECT_EQ(r.linhaAtual(), 0);

    // A section's query: bound parameters, its row count in "Regs.", the row in state 2.
    bool ok = false;
    const auto rows = r.sql("Unidades", "SELECT CODLO FROM TABUNIDADE WHERE CODZOVRAN > ? ORDER BY CODLO", {100}, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(r.logArquivos().size(), 2u);
    EXPECT_EQ(r.logArquivos()[1].registros, "2");
    EXPECT_EQ(r.logArquivos()[1].descricao, "Unidades");
    EXPECT_EQ(r.logArquivos()[1].estado, xml::Preenchendo);
    EXPECT_EQ(r.linhaAtual(), 1);

    // A failing query marks the row added last, writes the memo line and the box, adds no row.
    const auto nada = r.sql("Quebrada", "SELECT NAO_EXISTE FROM TABUNIDADE", {}, &ok);
    // The flag is still true from the query before, so this also shows that sql writes it on
    // failure.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(nada.empty());
    ASSERT_EQ(r.logArquivos().size(), 2u);
    EXPECT_EQ(r.logArquivos()[1].estado, xml::DadosIncorretos);
    ASSERT_EQ(r.logErros().size(), 1);
    EXPECT_TRUE(r.logErros()[0].startsWith("ERRO: "));
    EXPECT_TRUE(r.logErros()[0].contains("NAO_EXISTE"));
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].caption, "Atenção");
    // The box and the memo carry the same text; the memo puts "ERRO: " in front.
    EXPECT_EQ("ERRO: " + rec.messages()[0].text, r.logErros()[0]);
}

TEST(PlanningServices, WriterJoinsFolderAndName) {
    Exercicio e;
    PlanningRun r(e.cn(), e.config());
    // A folder with and without its final slash has to lead to the same path, so the writer adds a
    // separator where one is missing and does not double it.
    for (const QString& pasta : {e.pastaXml(), e.pastaXml() + "/"}) {
        r.estadoEditavel().PASTA_XML_PLANEJAMENTO = pasta;
        const QString caminho = r.grava("A.XML", {"<?xml version=\"1.0\"?>", "<A/>"});
        EXPECT_EQ(caminho, e.pastaXml() + "/A.XML");
        EXPECT_TRUE(QFile::exists(e.pastaXml() + "/A.XML"));
        // This is the name that plain joining would give: a file beside the folder, with the
        // folder's name run into its own.
        EXPECT_FALSE(QFile::exists(e.pastaXml() + "A.XML"));
        // Removed so that the second pass proves its own write and does not find the file of the
        // first.
        QFile::remove(caminho);
    }
    // The list counts writes, not distinct files: the same path written twice stands in it twice.
    EXPECT_EQ(r.arquivosGerados().size(), 2);
}
