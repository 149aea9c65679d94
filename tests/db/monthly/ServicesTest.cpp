// The run services the generators share: validations, look-ups, the cancel poll, the section query
// and the month-13 detail check.
#include "support/Municipio.h"
#include "core/xml/GravaXml.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zovran;
using zovran::test::Municipio;

// Calls the services of a monthly run directly, on a small database that the Municipio fixture
// fills and, where a test needs it, extends with its own SQL. The number given to run() is the
// month, which decides whether the month-13 check applies. Messages to the user go to a
// RecordingSink that a ScopedSink installs for the scope, and its scripted answers stand in for
// the user. Error lines pile up in the run's logErros(), so the order of the calls matters where a
// test compares the whole list or its last line. The last test needs no database, since it passes
// a failing save straight to gravaComAvisoColetor.
TEST(RunServices, ApplicationCodesStatesAndBanks) {
    Municipio m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    struct Grupo {
        const char* grupo;
        bool valido;
    };
    for (const Grupo& g :
         {Grupo{"262", true}, Grupo{"1", true}, Grupo{"620", true}, Grupo{"150", false}, Grupo{"613", false}}) {
        SCOPED_TRACE(g.grupo);
        EXPECT_EQ(r->VERIFICA_CODIGO_APLICACAO(g.grupo, "P: "), g.valido);
    }
    // Only the two refused groups add a line, in the order of the loop and with the caller's
    // prefix in front. This whole-list check must come before the calls below that log more.
    EXPECT_EQ(r->logErros(), (QStringList{"P: GRUPO DO VINCULO 150INVÁLIDO PARA O ZOVRAN",
                                          "P: GRUPO DO VINCULO 613INVÁLIDO PARA O ZOVRAN"}));
    // A group that is not a number throws instead of returning false.
    EXPECT_THROW(r->VERIFICA_CODIGO_APLICACAO("1A", ""), std::exception);

    struct Desdobro {
        const char* grupo;
        const char* desdobro;
        bool valido;
    };
    for (const Desdobro& d : {Desdobro{"001", "001", true}, Desdobro{"131", "002", false}, Desdobro{"264", "007", true},
                              Desdobro{"110", "00", true}}) {
        SCOPED_TRACE(d.grupo);
        EXPECT_EQ(r->VERIFICA_DESDOBRO_CODIGO_APLICACAO(d.grupo, d.desdobro, ""), d.valido);
    }
    // The log still holds the lines of the group check above, so only its last line is compared.
    EXPECT_EQ(
        r->logErros().last(),
        QStringLiteral("VINCULO 131 002 NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é permitido desdobro p/ os "
                       "códigos(100,130,131,200,210,220,230,240,300,400,500,600)."));

    // VALIDA_UF and VALIDA_BANCO may rewrite the text they are given; saida is what the variable
    // holds after the call.
    struct Texto {
        QString entrada;
        bool valido;
        QString saida;
    };
    for (const Texto& t :
         {Texto{"sp", true, "SP"}, Texto{"", true, "SP"}, Texto{"X", false, "X"}, Texto{"ZZ", false, "ZZ"}}) {
        QString uf = t.entrada;
        EXPECT_EQ(monthly::MonthlyRun::VALIDA_UF(uf), t.valido) << t.entrada.toStdString();
        EXPECT_EQ(uf, t.saida);
    }
    // An empty code becomes the default "001", but a short one is not padded: "01" is refused and
    // left as it was.
    for (const Texto& t : {Texto{"", true, "001"}, Texto{"999", false, "999"}, Texto{"341", true, "341"},
                           Texto{"01", false, "01"}, Texto{"1 - 0", false, "1 - 0"}, Texto{"757", true, "757"}}) {
        QString b = t.entrada;
        EXPECT_EQ(monthly::MonthlyRun::VALIDA_BANCO(b), t.valido) << t.entrada.toStdString();
        EXPECT_EQ(b, t.saida);
    }
}

// RETORNA_ENTIDADE goes from an entity to its court code and RETORNA_ENTIDADE_TULK goes back. Both
// answer 0 when they find nothing.
TEST(RunServices, EntityLookups) {
    // Entity 0 shares the city hall's court code and has a lower code, but type 1 wins.
    Municipio m(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (0, 'FUNDO', '3', 101);\n"
        "INSERT INTO DESORC (ID, EMPRESA, VALOR) VALUES (3, 0, 1);\n");
    auto r = m.run(3);
    EXPECT_EQ(r->RETORNA_ENTIDADE("1"), 101);
    EXPECT_EQ(r->RETORNA_ENTIDADE("2"), 202);
    // Entity 0 does exist here, with court code 101, yet "0" gets the same answer as an empty or
    // unknown entity.
    EXPECT_EQ(r->RETORNA_ENTIDADE("0"), 0);
    EXPECT_EQ(r->RETORNA_ENTIDADE(""), 0);
    EXPECT_EQ(r->RETORNA_ENTIDADE("77"), 0);
    EXPECT_EQ(r->RETORNA_ENTIDADE_TULK("101"), 1);  // the city hall, though entity 0 is lower
    EXPECT_EQ(r->RETORNA_ENTIDADE_TULK("202"), 2);
    EXPECT_EQ(r->RETORNA_ENTIDADE_TULK("999"), 0);
    EXPECT_EQ(r->RETORNA_ENTIDADE_TULK("0"), 0);
}

TEST(RunServices, CancelPollAsksOnlyWhenAsked) {
    Municipio m;
    // One answer for each question, in order: No, then Yes.
    msg::RecordingSink rec({false, true});
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    EXPECT_TRUE(r->CONTINUA());
    // With the flag at 0 no question is asked, so neither scripted answer has been used up yet.
    EXPECT_TRUE(rec.messages().empty());
    r->cancelFlag = 1;
    EXPECT_TRUE(r->CONTINUA());  // No: the run goes on
    // A No clears the flag, which is why the test must set it again before the second question.
    EXPECT_EQ(r->cancelFlag, 0);
    r->cancelFlag = 1;
    EXPECT_FALSE(r->CONTINUA());  // asked again; Yes stops
    EXPECT_EQ(r->cancelFlag, 1);
    EXPECT_EQ(rec.texts(), (QStringList{"Cancelar?", "Cancelar?"}));
}

TEST(RunServices, SectionQueryFailureMarksThePreviousRow) {
    Municipio m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    // Set before the query, because the log row takes its file name from here.
    r->setArquivoAtual("ARQ.XML");
    const auto rows = r->sql("Entidades", "SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA > ?", {0});
    EXPECT_EQ(rows.size(), 2u);
    ASSERT_EQ(r->logArquivos().size(), 1u);
    EXPECT_EQ(r->logArquivos()[0].registros, "2");
    EXPECT_EQ(r->logArquivos()[0].nome, "ARQ.XML");
    bool ok = true;
    // The table has no column NADA, so the statement fails. The failure does not reach the caller
    // as an exception: it gets no rows and ok set to false.
    EXPECT_TRUE(r->sql("Falha", "SELECT NADA FROM TABEMPRESA", {}, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(r->logArquivos().size(), 1u);  // no row added
    // The row marked is that of "Entidades", whose own query succeeded.
    EXPECT_EQ(r->logArquivos()[0].estado, monthly::DadosIncorretos);
    ASSERT_EQ(r->logErros().size(), 1);
    EXPECT_TRUE(r->logErros()[0].startsWith("ERRO: "));
    EXPECT_EQ(rec.messages().size(), 1u);
}

// The account closes at 0.00 (debit 10, credit 10). Its 10.00 of detail in month 13 is the one to
// report; the 0 in the second detail table is no balance, and the 5 belongs to month 12.
TEST(RunServices, Month13DetailCheck) {
    Municipio m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (80, 1, '2015-06-01', "
        "'111110103', 5, 10, 10);\n"
        "INSERT INTO QVL_CCR_ANTECRECEITA (CODIGO, MES, EXERC, ENTIDADE_TULK, CONTACONTABIL, SALDOFINAL) "
        "VALUES (0, '13', '2015', 1, '111110103', 10.00);\n"
        "INSERT INTO QVL_CCR_BANCARIO (CODIGO, MES, EXERC, ENTIDADE_TULK, CONTACONTABIL, SALDOFINAL) "
        "VALUES (0, '13', '2015', 1, '111110103', 0);\n"
        "INSERT INTO QVL_CCR_BANCARIO (CODIGO, MES, EXERC, ENTIDADE_TULK, CONTACONTABIL, SALDOFINAL) "
        "VALUES (0, '12', '2015', 1, '111110103', 5);\n");
    auto r = m.run(13);
    // True means that a problem was found, not that the check passed.
    EXPECT_TRUE(r->VERIFICA_DETALHAMENTO_13());
    const QString regua(126, u'=');
    EXPECT_EQ(r->logErros(), (QStringList{regua,
                                          "CONTA CONTÁBIL 111110103 COM SALDO 0.00 POSSUI DETALHAMENTO COM SALDO QUE "
                                          "DEVE SER ZERADA ANTES DE ENVIAR O ENCERRAMENTO 13. ",
                                          regua}));
    // The same data in month 3: the check does not apply and logs nothing.
    auto r3 = m.run(3);
    EXPECT_FALSE(r3->VERIFICA_DETALHAMENTO_13());
    EXPECT_TRUE(r3->logErros().isEmpty());
}

// The collector's warning comes before a failed save only when the file is held by another program
// (which the collector may be); a full disk, a folder that does not allow writing or any other
// failure is told by its own reason alone. The failure goes on to the caller in every case.
TEST(RunServices, TheCollectorIsNamedOnlyForAFileHeldByAnotherProgram) {
    const QString coletor = "Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!";
    const struct {
        files::FailureKind kind;
        bool aviso;
    } casos[] = {
        {files::FailureKind::InUse, true},
        {files::FailureKind::DiskFull, false},
        {files::FailureKind::NotWritable, false},
        {files::FailureKind::Other, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.kind));
        // A new sink for each case, so that texts() holds the messages of that case alone.
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        EXPECT_THROW(monthly::gravaComAvisoColetor([&] { throw xml::FileCreateError("falhou", c.kind); }),
                     xml::FileCreateError);
        EXPECT_EQ(rec.texts(), c.aviso ? QStringList{coletor} : QStringList{});
    }
    // An exception of another type also passes through unchanged, without the warning.
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    EXPECT_THROW(monthly::gravaComAvisoColetor([] { throw std::runtime_error("outra falha"); }), std::runtime_error);
    EXPECT_TRUE(rec.texts().isEmpty());
}
