// The chart-of-accounts import with the expense classification, the account correlation, the
// entities under the client's court code and the generation log, against real databases.
#include "Bases.h"
#include "core/datafiles/DadosReferencia.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/messages/MessageSink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::datafiles;

namespace {

// Drives the import, the correlation, the entity grouping and the log on small seeded databases
// and checks what they return and store. For the import, cliente() sets the state and exercise
// year it decides by, pastaComPlano() supplies the file, and linhas() reads the tables back as
// text. The import runs only on an empty chart, so each import case needs its own database. The
// correlation tests instead share one CacheCorrelacao between calls and count its reads to show
// when it goes back to the table.
QString cliente(const char* est, int mexer, int empresa = 1) {
    return QString("INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('%1', %2, %3);").arg(est).arg(mexer).arg(empresa);
}

// The folder of path code "TD" holding the court's file of the fixtures.
QString pastaComPlano(QTemporaryDir& dir) {
    // QFile::copy does not replace an existing file, so dir must not hold one of that name yet.
    // The caller has to keep dir alive while the path is in use, because QTemporaryDir removes the
    // folder when it is destroyed.
    QFile::copy(test::fixturePath("datafiles/PLANO_ZOVRAN.XML"), dir.filePath("PLANO_ZOVRAN.XML"));
    // The import joins the file name straight onto this path, so the slash has to be part of it.
    return dir.path() + "/";
}

// Turns each row into text so that it compares with one QStringList. A null gets a marker of its
// own, since toString() would give the same empty text for a null and an empty value. Row order is
// that of the query, so callers that index the result need ORDER BY.
QList<QStringList> linhas(db::Connection& cn, const QString& sql) {
    QList<QStringList> out;
    for (const auto& r : db::query(cn, sql)) {
        QStringList l;
        for (int i = 0; i < r.size(); ++i) l << (r.value(i).isNull() ? QString("<null>") : r.value(i).toString());
        out << l;
    }
    return out;
}

}  // namespace

TEST(ChartImport, EmptyChartOfAnSpClientIsFilledWithTheExpenseClassification) {
    // An existing classification whose name is refreshed and an existing element.
    auto base =
        test::baseExercicio(cliente("SP", 2015) +
                            "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, NOME) "
                            "VALUES ('3', '3', '90', '30', '00', '3.3.90.30.00', 'ANTIGO');"
                            "INSERT INTO TABELEMENTO (ELEMENTO, NOME) VALUES ('30', 'MATERIAL');");
    auto& cn = base->connection();
    QTemporaryDir dir;
    msg::RecordingSink sink;
    // The guard has to stand before the import runs, so that any message lands in sink and the
    // test can see there was none.
    msg::ScopedSink guard(sink);
    int falhas = 0;
    const auto res = importaPlanoReferencia(cn, pastaComPlano(dir), [&](const db::DbError&) { ++falhas; });

    EXPECT_TRUE(sink.messages().empty());
    EXPECT_TRUE(res.executou);
    EXPECT_EQ(falhas, 0);
    // Every row of the file, values as they are (accents from the single-byte file, a memo with a
    // line break, an empty value that stays empty, an absent one that stays null).
    const auto contas =
        linhas(cn, "SELECT BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC, FUNCAO FROM CONPLA_TCE ORDER BY BALCO");
    ASSERT_EQ(contas.size(), 8);
    EXPECT_EQ(contas[0],
              (QStringList{"111110100", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CONSOLIDAÇÃO", "D", "A", "P",
                           "1", "Compreende o somatório dos valores em caixa & \"bancos\"\r\nsegunda linha"}));
    EXPECT_EQ(contas[1], (QStringList{"211110100", "PESSOAL A PAGAR", "C", "A", "P", "", ""}));
    EXPECT_EQ(contas[2], (QStringList{"331900000", "APLICAÇÕES DIRETAS - PESSOAL", "D", "S", "O", "<null>", "<null>"}));
    EXPECT_EQ(res.contasGravadas, 8);

    // 3.1.90.00.00 skipped (element and breakdown both 00); element 11 with breakdown 00 taken;
    // a description longer than the name holds is cut at 60; the existing 3.3.90.30.00 refreshed
    // by both accounts that map to it (the later wins), CATEC never written.
    const auto catec = linhas(cn,
                              "SELECT CATEGORIA || GRUPO || MODALIDADE || ELEMENTO || DESDOBRO, CATEC, NOME "
                              "FROM TABCATEC ORDER BY 1");
    ASSERT_EQ(catec.size(), 3);
    EXPECT_EQ(catec[0], (QStringList{"31901100", "<null>", " VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"}));
    // The leading blank counts towards the 60 characters, so only 59 of the description are left.
    EXPECT_EQ(
        catec[1],
        (QStringList{
            "31901101", "<null>",
            QString(" VENCIMENTOS E SALÁRIOS DOS SERVIDORES EFETIVOS DA ADMINISTRAÇÃO DIRETA E INDIRETA").left(60)}));
    EXPECT_EQ(catec[2], (QStringList{"33903000", "3.3.90.30.00", " MATERIAL DE CONSUMO - D'ÁGUA"}));
    // Counts classifications, not accounts: 31901100 and 31901101 are new, and 33903000 counts
    // once as renamed although two accounts map to it.
    EXPECT_EQ(res.classificacoesNovas, 2);
    EXPECT_EQ(res.classificacoesRenomeadas, 1);

    // New element without the leading blank; the existing one untouched.
    EXPECT_EQ(linhas(cn, "SELECT ELEMENTO, NOME FROM TABELEMENTO ORDER BY ELEMENTO"),
              (QList<QStringList>{{"11", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"}, {"30", "MATERIAL"}}));

    // Opened again with the chart filled: nothing more happens.
    const auto again = importaPlanoReferencia(cn, dir.path() + "/");
    // The file is still in the folder, so it is the filled chart that stops the second run.
    EXPECT_FALSE(again.executou);
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE").toInt(), 8);
}

// The import needs a client of SP, in either letter case, an empty chart and the file. The
// exercise year decides only about the classification: 2006 derives it, 2005 does not. Nothing is
// seeded in TABCATEC here, so the 3 expected rows are 31901100, 31901101 and 33903000. In the
// filled chart the expected 1 is the seeded account 999.
TEST(ChartImport, ClientStateYearAndFileDecideWhatHappens) {
    struct Case {
        const char* what;
        const char* est;
        int mexer;
        bool withFile;
        bool chartFilled;
        int expectedAccounts;
        int expectedCatec;
        bool warned;
    } cases[] = {
        {"client outside SP", "RJ", 2015, true, false, 0, 0, false},
        {"state in lower case", "sp", 2015, true, false, 8, 3, false},
        {"exercise 2005: chart without classification", "SP", 2005, true, false, 8, 0, false},
        {"exercise 2006: classification derived", "SP", 2006, true, false, 8, 3, false},
        {"chart already filled", "SP", 2015, true, true, 1, 0, false},
        {"file missing", "SP", 2015, false, false, 0, 0, true},
        {"file missing outside SP", "BA", 2015, false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto base = test::baseExercicio(cliente(c.est, c.mexer) +
                                        (c.chartFilled ? "INSERT INTO CONPLA_TCE (BALCO) VALUES ('999');" : ""));
        auto& cn = base->connection();
        QTemporaryDir dir;
        const QString pasta = c.withFile ? pastaComPlano(dir) : dir.path() + "/";
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        importaPlanoReferencia(cn, pasta);
        EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE").toInt(), c.expectedAccounts) << c.what;
        EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM TABCATEC").toInt(), c.expectedCatec) << c.what;
        // A missing file matters only where the import would have used it: the SP client gets one
        // warning, the BA client none.
        if (c.warned) {
            ASSERT_EQ(sink.messages().size(), 1u) << c.what;
            EXPECT_EQ(sink.messages()[0].caption, QString("Atenção"));
            EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Warning);
            EXPECT_EQ(sink.messages()[0].text,
                      "O arquivo PLANO_ZOVRAN.XML não foi encontrado no caminho " + pasta +
                          "PLANO_ZOVRAN.XML. Atualize a o arquivo NIVOLE (Definição de tabelas)!");
        } else {
            EXPECT_TRUE(sink.messages().empty()) << c.what;
        }
    }
}

// Of the four rows, 111/D and 113/C are written, while 112/DC and the second 111 are refused. Each
// refusal is counted and handed to the callback, and the import carries on: it neither undoes the
// first 111 nor skips 113.
TEST(ChartImport, RowsTheDatabaseRefusesAreReportedAndTheOthersWritten) {
    auto base = test::baseExercicio(cliente("SP", 2015));
    auto& cn = base->connection();
    QTemporaryDir dir;
    // All seven fields are declared although the rows fill only CONTA and NATUR: the import
    // demands that the fields exist, not that they hold values.
    datapacket::Table plano({{"CONTA", datapacket::FieldType::String, 18},
                             {"DESCR", datapacket::FieldType::String, 90},
                             {"NATUR", datapacket::FieldType::String, 1},
                             {"TIPO", datapacket::FieldType::String, 1},
                             {"SISTEMA", datapacket::FieldType::String, 1},
                             {"CONTACORRENTE", datapacket::FieldType::String, 50},
                             {"FUNCAO", datapacket::FieldType::Memo}});
    for (const auto& [conta, natur] : {std::pair{"111", "D"}, {"112", "DC"}, {"111", "C"}, {"113", "C"}}) {
        const int r = plano.append();
        plano.setValue(r, "CONTA", QString(conta));
        plano.setValue(r, "NATUR", QString(natur));
    }
    datapacket::saveToFile(plano, dir.filePath("PLANO_ZOVRAN.XML"));

    QStringList erros;
    const auto res = importaPlanoReferencia(cn, dir.path() + "/", [&](const db::DbError& e) { erros << e.message(); });
    EXPECT_EQ(res.falhas, 2);  // a nature too long for its column, a repeated account
    EXPECT_EQ(erros.size(), 2);
    EXPECT_EQ(linhas(cn, "SELECT BALCO, D_C FROM CONPLA_TCE ORDER BY BALCO"),
              (QList<QStringList>{{"111", "D"}, {"113", "C"}}));

    // A file that lacks one of the seven fields is an error, and nothing is written.
    auto outra = test::baseExercicio(cliente("SP", 2015));
    // With only CONTA present the whole file is rejected by an exception, not row by row through
    // the callback. The second database is needed because the first chart already holds accounts,
    // which would keep the import from running.
    datapacket::Table curto({{"CONTA", datapacket::FieldType::String, 18}});
    curto.setValue(curto.append(), "CONTA", QString("1"));
    datapacket::saveToFile(curto, dir.filePath("PLANO_ZOVRAN.XML"));
    EXPECT_THROW(importaPlanoReferencia(outra->connection(), dir.path() + "/"), datapacket::PacketError);
    EXPECT_EQ(db::scalar(outra->connection(), "SELECT COUNT(*) FROM CONPLA_TCE").toInt(), 0);
}

// CORRELACAO is filled by position: state, year, account, matching account and the S or N of the
// inversion. Account 111 has a different match for each state and year (999, 777, 555), so a cache
// that mixed up its keys would show.
TEST(Correlation, AccountsAndInvertedOriginsPerStateAndYear) {
    test::TestDatabase plano({test::fixturePath("schema-tce-pcasp.sql")},
                             "INSERT INTO CORRELACAO VALUES ('SP', '2013', '111', '999', 'S');"
                             "INSERT INTO CORRELACAO VALUES ('SP', '2013', '112', '998', 'N');"
                             "INSERT INTO CORRELACAO VALUES ('SP', '2014', '111', '777', 'N');"
                             "INSERT INTO CORRELACAO VALUES ('SP', '2014', '113 ', '776', 'S');"
                             "INSERT INTO CORRELACAO VALUES ('BA', '2014', '111', '555', 'S');");
    int aberturas = 0;
    // The cache takes a callable instead of a connection, so opening can wait until a look-up
    // needs the table. plano is captured by reference and has to outlive the cache.
    CacheCorrelacao cache([&]() -> db::Connection& {
        ++aberturas;
        return plano.connection();
    });

    struct Conta {
        const char* conta;
        const char* uf;
        const char* ano;
        const char* pula;
        const char* expected;
    } contas[] = {
        {"111", "SP", "2013", "N", "999"},
        {"111", "SP", "2014", "N", "777"},  // another year of the same state: its own rows
        {"111", "BA", "2014", "N", "555"},
        {"114", "SP", "2013", "N", "NAO_ECONTRADO"},
        {"114", "SP", "2014", "N", "114"},
        {"114", "SP", "2015", "N", "114"},  // a year without rows
        {"113", "SP", "2014", "N", "113"},  // the stored account has a trailing blank: exact match only
        {"113 ", "SP", "2014", "N", "776"},
        {"111", "SP", "2013", "S", "111"},
    };
    // An account without a row answers differently by year: 114 gives the marker NAO_ECONTRADO in
    // 2013 but comes back as 114 in 2014 and 2015. With pula S the account also comes back
    // unchanged, even where a match exists: 111 stays 111 instead of 999.
    for (const Conta& c : contas)
        EXPECT_EQ(CONTA_CORRELACAO(cache, c.conta, c.uf, c.ano, c.pula), QString(c.expected))
            << c.conta << " " << c.uf << " " << c.ano;

    struct Inverte {
        const char* conta;
        const char* uf;
        const char* ano;
        const char* pula;
        const char* before;
        const char* expected;
    } inverte[] = {
        {"111", "SP", "2013", "N", "?", "S"},
        {"112", "SP", "2013", "N", "?", "N"},
        {"111", "SP", "2014", "N", "?", "N"},
        {"111", "BA", "2014", "N", "?", "S"},
        {"114", "SP", "2013", "N", "?", "?"},  // no row: the answer is left as the caller set it
        {"114", "SP", "2013", "N", "S", "S"},
        {"111", "RJ", "2014", "N", "?", "N"},  // no rows at all for the state and year
        {"   ", "SP", "2013", "N", "?", "N"},
        {"111", "SP", "2013", "S", "?", "N"},
    };
    // This loop uses the cache the first one filled with four state and year pairs, so only
    // RJ/2014 adds a read.
    for (const Inverte& c : inverte) {
        // resposta is input as well as output. Starting from ? tells an answer of N from no
        // answer: 114 in SP/2013 leaves it as it was, because that state and year have rows but
        // none for the account, while RJ/2014 sets N.
        QString resposta = c.before;
        INVERTE_ORIGEM_CORRELACAO(cache, c.conta, c.uf, c.ano, c.pula, resposta);
        EXPECT_EQ(resposta, QString(c.expected)) << c.conta << " " << c.uf << " " << c.ano;
    }
    // One read per state and year asked, kept for later calls.
    EXPECT_EQ(cache.leituras(), 5);  // SP/2013, SP/2014, BA/2014, SP/2015, RJ/2014
}

TEST(Correlation, CacheIsKeptUntilClosedAndBlankAccountsReadNothing) {
    test::TestDatabase plano({test::fixturePath("schema-tce-pcasp.sql")},
                             "INSERT INTO CORRELACAO VALUES ('SP', '2014', '111', '777', 'N');");
    int aberturas = 0;
    CacheCorrelacao cache([&]() -> db::Connection& {
        ++aberturas;
        return plano.connection();
    });
    QString r = "?";
    // A blank account and pula S, the latter in both functions, are answered without the table, so
    // the callable must not have run by the time aberturas is checked.
    INVERTE_ORIGEM_CORRELACAO(cache, "  ", "SP", "2014", "N", r);
    INVERTE_ORIGEM_CORRELACAO(cache, "111", "SP", "2014", "S", r);
    EXPECT_EQ(CONTA_CORRELACAO(cache, "111", "SP", "2014", "S"), QString("111"));
    EXPECT_EQ(aberturas, 0);

    EXPECT_EQ(CONTA_CORRELACAO(cache, "112", "SP", "2014", "N"), QString("112"));
    // 112 has no row when SP/2014 is first read, so the cached answer 112 stands after this
    // insert, and 778 appears only once fechar() has dropped the rows. Code that changes
    // CORRELACAO while a cache is alive has to call fechar() to see the change.
    db::exec(plano.connection(), "INSERT INTO CORRELACAO VALUES ('SP', '2014', '112', '778', 'S')");
    EXPECT_EQ(CONTA_CORRELACAO(cache, "112", "SP", "2014", "N"), QString("112"));  // from the cache
    cache.fechar();
    EXPECT_EQ(CONTA_CORRELACAO(cache, "112", "SP", "2014", "N"), QString("778"));
    // One read before fechar() and one after it: closing drops the rows but does not reset the
    // counter.
    EXPECT_EQ(cache.leituras(), 2);
}

// The list holds the flagged entities with the client's code, plus the client itself if it is the
// city hall (TIPO 1), flagged or not. A client with no code, or not registered, matches entities
// whose code is null, so client 9 yields 2. Client 7 is not the city hall and is named only
// because nothing else qualifies; client 4 stays out because 8 does.
TEST(CourtCodeGroup, EntitiesUnderTheClientsCourtCode) {
    struct Case {
        const char* what;
        const char* entidades;  // EMPRESA, TIPO, CODZOVRAN, GERA_ZOVRAN rows
        int clienteEmpresa;
        const char* expected;
    } cases[] = {
        {"own city hall and flagged entities of the same code",
         "(1,'1',100,'N'),(2,'2',100,'S'),(3,'2',100,'N'),(4,'2',200,'S'),(5,'3',100,'S')", 1, "(1,2,5)"},
        {"client without court code, nobody flagged", "(1,'1',NULL,'N'),(2,'2',100,'N')", 1, "(1)"},
        {"client without court code, not the city hall", "(7,'2',NULL,'N'),(2,'2',100,'S')", 7, "(7)"},
        {"client entity missing from the register", "(2,'2',NULL,'S'),(3,'2',100,'S')", 9, "(2)"},
        {"client not the city hall but flagged ones share its code", "(4,'2',300,'N'),(8,'2',300,'S')", 4, "(8)"},
    };
    for (const Case& c : cases) {
        QString sql = QString("INSERT INTO CADCLI (EST, EMPRESA) VALUES ('SP', %1);").arg(c.clienteEmpresa);
        // Splitting at the text between two rows leaves a stray bracket on the first and last
        // pieces, such as (1,'1',100,'N' without its end, so both kinds are removed before each
        // piece is wrapped again. This works as long as no value contains a bracket.
        for (const QString& row : QString(c.entidades).split("),("))
            sql += "INSERT INTO TABEMPRESA (EMPRESA, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (" +
                   QString(row).remove('(').remove(')') + ");";
        auto base = test::baseExercicio(sql);
        EXPECT_EQ(UG_MESMO_COD_ZOVRAN(base->connection()), QString(c.expected)) << c.what;
    }
}

// SEQ, DATA and HORA are not arguments of the call. SEQ can be compared exactly because a new
// database counts from 1; date and time differ with each run, so they are only checked for not
// being null.
TEST(GenerationLog, RowsAreNumberedByTheDatabaseAndFailuresSwallowed) {
    auto base = test::baseExercicio();
    auto& cn = base->connection();
    EXPECT_TRUE(GRAVA_LOG_PCASP(cn, "03", "XML_CONTABIL", 245, "8.15.1.0", "MASTER"));
    // Forty characters go in and 30 are stored: a long user name is cut, not refused, so the row
    // is still written.
    EXPECT_TRUE(GRAVA_LOG_PCASP(cn, "14", "XML_CORRENTE", 245, "8.15.1.0", QString(40, 'u')));
    const auto rows =
        linhas(cn, "SELECT SEQ, REF, TIPO_LANC, VRS_EVENTO, VRS_EXE, USUARIO FROM PCASP_LOG ORDER BY SEQ");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"1", "03", "XML_CONTABIL", "245", "8.15.1.0", "MASTER"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "14", "XML_CORRENTE", "245", "8.15.1.0", QString(30, 'u')}));
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM PCASP_LOG WHERE DATA IS NOT NULL AND HORA IS NOT NULL").toInt(), 2);

    // There is no PCASP_LOG here, so the insert fails and the function answers false instead of
    // throwing. A caller learns that no row was written only from that result.
    auto semLog = test::TestDatabase::fromSql("CREATE TABLE OUTRA (X INTEGER);");
    EXPECT_FALSE(GRAVA_LOG_PCASP(semLog->connection(), "01", "XML_CONTABIL", 1, "1", "u"));
}
