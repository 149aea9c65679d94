// The monthly driver end to end on a real database and real files: the refusals of the
// preparation, a clean run and its bookkeeping, runs whose error log is not empty, the closing
// months, a cancel, and the journal lock.
#include "support/Municipio.h"
#include "core/monthly/CalculaBalancete.h"
#include "core/monthly/ContaContabil.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace zovran;
using zovran::monthly::MonthlyRun;
using zovran::monthly::Pacote;
using zovran::test::Municipio;
using Resultado = MonthlyRun::Resultado;

namespace {

// Installs the account package and ticks its box, because gera() refuses a run with nothing
// ticked. The run is returned unstarted, so a test can still clear the entity, untick packages or
// attach an observer. The default tipo of 0 gives the isolated run of one entity; the joint tests
// pass 1.
std::unique_ptr<MonthlyRun> runContabil(Municipio& m, int mes, int tipo = 0) {
    auto r = m.run(mes, tipo);
    r->setPacote(std::make_unique<monthly::PacoteContaContabil>());
    r->marcados[size_t(Pacote::Contabil)] = true;
    return r;
}

// Flattens each delivery row to one string such as "2015|03|1|CONTABIL", so a test can compare the
// whole table with a list. The ORDER BY keeps that comparison independent of insertion order, and
// the trimming keeps column padding out of it. Note that the sort is by entity, month and type,
// while the string starts with the year.
QStringList descritor(Municipio& m) {
    QStringList r;
    for (const auto& row : db::query(m.cn(), "SELECT * FROM DESCRITOR ORDER BY ENTIDADE_TULK, MES, TIPO"))
        r << row["EXERC"].toTrimmed() + "|" + row["MES"].toTrimmed() + "|" + row["ENTIDADE_TULK"].toTrimmed() + "|" +
                 row["TIPO"].toTrimmed();
    return r;
}

// A NULL lock comes back as an invalid QDate, so the tests use isValid() to tell "never locked"
// from a lock on some date.
QDate trava(Municipio& m, int empresa) {
    const auto v = db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
    return v.isNull() ? QDate() : v.toDate();
}

// Loads the named schema from dadoscontabeis and passes the xsd folder above it as the second
// argument of the load. A schema that fails to load is reported with ADD_FAILURE, since the fatal
// ASSERT macros cannot be used in a function that returns a value; the caller then gets a default
// result and goes on.
xmlsafe::ValidationResult valida(const QString& arquivo, const QString& xsd) {
    const QString pasta = test::fixturePath("xsd");
    QString erro;
    auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/" + xsd, pasta, &erro);
    if (!schema) {
        ADD_FAILURE() << erro.toStdString();
        return {};
    }
    return xmlsafe::validateFile(arquivo, *schema);
}

// Opened without the Text flag, so "\r\n" stays as written and the tests can match line ends
// exactly. Latin-1 turns each byte into one character, which is enough for searching ASCII tags
// but not for accented text in a multi-byte encoding. A file that cannot be opened gives an empty
// string, which makes the searches for expected content fail.
QString texto(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

}  // namespace

TEST(MonthlyRun, PreparationRefusals) {
    struct Caso {
        const char* nome;
        const char* sql;
        int mes;
        // Handled after the run is built, because it changes the state of the run and cannot be
        // expressed as SQL.
        bool semEntidade;
        QString mensagem;
        std::deque<bool> respostas;
        // Last and defaulted, so only the row about unticked packages has to set it.
        bool semPacote = false;
    };
    const QString aspas = "\"";
    // The message texts are compared in full, so spacing and punctuation count. In the two January
    // texts "\\r" stands for a backslash followed by the letter r, unlike the real carriage return
    // expected in the error log of month 13.
    const std::vector<Caso> casos{
        {"no entity", "", 3, true, "Selecione a Entidade para Gerar o Movimento Isolado!!!", {}},
        {"no month", "", 0, false, "Informe o mês de referência!", {}},
        {"no package ticked", "", 3, false, "Marque pelo menos um pacote a ser gerado!", {}, true},
        {"entity without court code",
         "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;",
         3,
         false,
         "Existem empresas sem especificação do codigo zovran fornecido pelo TCE. Entre na opção " + aspas +
             "Configurações Iniciais" + aspas + " e informe o codigo Zovran de cada uma das entidades existentes!",
         {}},
        {"organ without court code",
         "UPDATE TABORGAO SET CODZOVRAN = NULL WHERE PODER = '02';",
         3,
         false,
         "Existem Unidades Orçamentárias sem especificação do codigo zovran fornecido pelo TCE. Entre na opção " +
             aspas + "Configurações Iniciais" + aspas +
             " e informe o codigo Zovran de cada uma das Unidades Orçamentárias existentes!",
         {}},
        {"unit without court code",
         "UPDATE TABUNIDADE SET CODZOVRAN = NULL WHERE PODER = '02';",
         3,
         false,
         "Existem Unidades Executoras sem especificação do codigo zovran fornecido pelo TCE. Entre na opção " + aspas +
             "Configurações Iniciais" + aspas +
             " e informe o codigo Zovran de cada uma das Unidades Executoras existentes!",
         {}},
        {"December without the closing",
         "",
         12,
         false,
         "Efetue a Finalização do Diário antes de efetuar o envio do mês de dezembro!",
         {}},
        {"January with an old events version",
         "UPDATE PCASP_LOG SET VRS_EVENTO = 54 WHERE SEQ = 1;",
         1,
         false,
         "A Abertura do Zovran foi efetuada com uma Versão dos Eventos Contábeis inferior ao recomendado!!!\\r"
         "Efetue a atualização dos Eventos Contábeis para a Vrs. 8.21.16.55 ou superior e efetue a abertura "
         "novamente!!!",
         {}},
        {"January with an old journal version",
         "UPDATE PCASP_LOG SET VRS_EXE = '8.21.16.46' WHERE SEQ = 2;",
         1,
         false,
         "A Abertura do Zovran foi efetuada com uma Versão do Diário PCASP inferior ao recomendado!!!\\rEfetue a "
         "atualização dos Diário PCASP para a Vrs. 8.21.16.47 ou superior e efetue a abertura novamente!!!",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case, so a code set to NULL in one row of the table cannot cause
        // the refusal expected in the next.
        Municipio m(QString::fromUtf8(c.sql));
        msg::RecordingSink rec(c.respostas);
        // Declared after rec and therefore destroyed before it, so the guard never outlives the
        // sink it refers to.
        msg::ScopedSink guard(rec);
        auto r = runContabil(m, c.mes);
        if (c.semEntidade) r->estadoEditavel().ENTIDADE_SELECIONADA.clear();
        // Undoes the tick made by runContabil while the package itself stays installed, so the
        // refusal comes from the tick alone.
        if (c.semPacote) r->marcados = {};
        EXPECT_EQ(r->gera(), Resultado::Recusado);
        // Must be fatal: back() on an empty container in the next check would be undefined
        // behaviour.
        ASSERT_FALSE(rec.messages().empty());
        // Only the last message is checked; a refusal may come after other messages.
        EXPECT_EQ(rec.messages().back().text, c.mensagem);
        // A refused run must leave no trace: neither a delivery row in the table nor a file in the
        // output folder.
        EXPECT_TRUE(descritor(m).isEmpty());
        EXPECT_TRUE(QDir(m.pastaXml()).entryList(QDir::Files).isEmpty());
    }
}

// Same idea as the preparation refusals, but the fault sits in the settings and not in the
// database. In the missing folder case one "no" is queued, which declines the creation of the
// folder and turns the question into a refusal.
TEST(MonthlyRun, SettingsRefusals) {
    struct Caso {
        const char* nome;
        QString chave, valor;
        std::deque<bool> respostas;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {"SIAFI code too short",
         "SIAFI_CODIGO",
         "1234567890",
         {},
         "O código SIAFI não foi definido! Entre nas configurações iniciais e informe o código SIAFI do município!"},
        {"no output folder",
         "DIR2015",
         "",
         {},
         "O diretório  onde serão salvos os arquivos XML não foi especificado! Entre na opção \"Configurações "
         "Iniciais\" e  especifique!"},
        {"missing folder not created",
         "DIR2015",
         "/nonexistent-zovran/xml",
         {false},
         "Operação cancelada, devido o diretório onde serão salvos os arquivos xml, não existir!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Municipio m;
        // Changed before runContabil builds the run, so the run sees the altered value from the
        // start.
        m.ini[c.chave] = c.valor;
        msg::RecordingSink rec(c.respostas);
        msg::ScopedSink guard(rec);
        EXPECT_EQ(runContabil(m, 3)->gera(), Resultado::Recusado);
        EXPECT_EQ(rec.messages().back().text, c.mensagem);
    }
}

TEST(MonthlyRun, StrayClosingEntriesGoAndTheClientLockComesBack) {
    // A type-33 entry of 30 December goes even though a later check refuses the run; the client
    // lock lifted meanwhile is put back.
    Municipio m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (50, 1, '2015-12-30', '111110101', "
        "33, 1, 0);\n"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (51, 2, '2015-12-30', '111110101', "
        "33, 1, 0);\n"
        "UPDATE CADCLI SET TRAVADIARIO = '2015-02-28';\n"
        "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;\n");
    // No answers are queued: the refusal comes from entity 2, whose court code was set to NULL,
    // although the run is for entity 1.
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    EXPECT_EQ(runContabil(m, 3)->gera(), Resultado::Recusado);
    // The two entries differ only in ID and UG, so exactly one going shows that the deletion is
    // limited by entity. A count of 0 would mean that the other entity lost its entry too.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT COUNT(*) FROM CONDIA_TCE WHERE ID IN (50, 51)").toInt(), 1);
    // The same date as in the setup: the lock has to be restored on the refusal path as well, not
    // just after a successful run.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM CADCLI").toDate(), QDate(2015, 2, 28));
}

TEST(MonthlyRun, CleanIsolatedRunRecordsAndLocks) {
    // The delivery row of March is there beforehand, so the run must end with one row and not two.
    // Only entity 1 has a lock, which lets the test watch it move from 31 January to 31 March
    // while the NULL lock of entity 2 stays NULL.
    Municipio m(
        "UPDATE TABEMPRESA SET TRAVADIARIO = '2015-01-31' WHERE EMPRESA = 1;\n"
        "INSERT INTO DESCRITOR VALUES ('2015', '03', '1', 'CONTABIL');\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = runContabil(m, 3);
    // Fatal, with the error log in the output: the checks below need the file that only a
    // successful run leaves.
    ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    EXPECT_TRUE(r->logErros().isEmpty());
    EXPECT_EQ(descritor(m), QStringList{"2015|03|1|CONTABIL"});
    EXPECT_EQ(trava(m, 1), QDate(2015, 3, 31));
    EXPECT_FALSE(trava(m, 2).isValid());
    EXPECT_TRUE(rec.texts().contains("Arquivos gerados com sucesso!"));
    EXPECT_TRUE(
        rec.texts().contains("Trava de segurança contra alterações no DIÁRIO-ZOVRAN foi alterada até "
                             "\"31/03/2015\"!"));

    ASSERT_EQ(r->arquivosGerados().size(), 1);
    const QString arquivo = r->arquivosGerados().first();
    EXPECT_EQ(QFileInfo(arquivo).fileName(), "BALANCETE-ISOLADO_2015_03_Março_CONTA-CONTABIL_A.XML");
    const auto v = valida(arquivo, "ZOVRAN_CONTASCONTABEIS_2015_A.XSD");
    EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
    // The account split into "F" and "P" gives two records; amounts without sign, natures apart.
    const QString t = texto(arquivo);
    EXPECT_EQ(t.count("<ContaContabil>111110101</ContaContabil>"), 2);
    // Also fixes the layout: CRLF line ends, six spaces of indentation, and the nature right after
    // its amount.
    EXPECT_TRUE(t.contains("<SaldoInicial>1000.00</SaldoInicial>\r\n      <NatInicial>C</NatInicial>"));
    // Exactly one log entry for the export, counted before the second run below.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT COUNT(*) FROM PCASP_LOG WHERE TIPO_LANC = 'XML_CONTABIL'").toInt(), 1);

    // The file log: the header row and the selection row, both finished.
    ASSERT_EQ(r->logArquivos().size(), 2u);
    EXPECT_EQ(r->logArquivos()[0].descricao, "Descritor");
    EXPECT_EQ(r->logArquivos()[1].descricao, "ContaContabil");
    EXPECT_EQ(r->logArquivos()[1].estado, monthly::Gerado);

    // A second run of the month (rows present: the recalculation is declined) adds no second row;
    // a lock of May is not moved back.
    m.sqlScript("UPDATE TABEMPRESA SET TRAVADIARIO = '2015-05-31' WHERE EMPRESA = 1;");
    // The first run left calculated rows for March, so the driver now asks whether to recalculate;
    // the "no" keeps those rows.
    rec.queueAnswer(false);
    ASSERT_EQ(runContabil(m, 3)->gera(), Resultado::Sucesso);
    EXPECT_EQ(descritor(m), QStringList{"2015|03|1|CONTABIL"});
    // The run would lock up to 31 March, but 31 May is later and wins.
    EXPECT_EQ(trava(m, 1), QDate(2015, 5, 31));
}

// Unlike the refusals, these runs get past the preparation and end as ComErros, with the reason in
// logErros() and not in a message. Both the lock and the delivery table must stay as they were.
TEST(MonthlyRun, RunsWithErrorsRecordNothing) {
    struct Caso {
        const char* nome;
        const char* sql;
        int mes;
        QString linha;  // an expected line of the error log
    };
    // The last case differs from the second by one type-34 entry: with it month 13 no longer
    // complains of a missing closing but of outdated events.
    const std::vector<Caso> casos{
        // unbalanced totals: also a line, so the file is not recorded as delivered
        {"unbalanced opening",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES "
         "(60, 1, '2015-01-01', '111110102', 1, 5, 0);",
         3,
         "O total do Saldo inicial do balancete está diferente de zero! Entre no diário zovran, anexos, e confira o "
         "balancete!"},
        // month 13 without a final-closing entry: no file, and it says why
        {"month 13 without closing", "", 13,
         "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
        {"outdated closing events",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, EVENTO) VALUES (70, 1, '2015-12-31', "
         "'111110101', 34, 0, 0, '4.0.0.2');",
         14, "         OS LANÇAMENTOS DE FINALIZAÇÃO DEVEM SER EFETUADOS NOVAMENTE"},
        {"month 13 events check",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, EVENTO) VALUES (70, 1, '2015-12-31', "
         "'351120401', 34, 0.60, 0, '1');",
         13,
         "Diário finalizado com os Eventos Contábeis desatualizado!!!\rPor favor efetue a atualização dos Eventos para "
         "a "
         "vrs. 8.21.0.672 ou superior e finalize o diário novamente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The month is padded to two digits, so 3 becomes '03' and 13 stays '13'. arg() applies to
        // the first literal only; the SQL of the case is appended afterwards and is not searched
        // for place markers.
        Municipio m(QStringLiteral("INSERT INTO DESCRITOR VALUES ('2015', '%1', '1', 'CADASTRO');\n")
                        .arg(c.mes, 2, 10, QLatin1Char('0')) +
                    QString::fromUtf8(c.sql));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = runContabil(m, c.mes);
        EXPECT_EQ(r->gera(), Resultado::ComErros);
        // QStringList::contains compares whole entries, so the leading spaces of the month 14 line
        // and the carriage return inside the month 13 line are part of the expectation.
        EXPECT_TRUE(r->logErros().contains(c.linha)) << r->logErros().join("\n").toStdString();
        EXPECT_FALSE(trava(m, 1).isValid());
        // Rows of other packages stay; nothing of this one is recorded.
        EXPECT_EQ(descritor(m).filter("CONTABIL"), QStringList{});
        EXPECT_EQ(descritor(m).size(), 1);
    }
}

TEST(MonthlyRun, ClosingMonthsCarryTheSuffixedRoot) {
    // Each month gets its own database, so the lock moved by month 13 cannot influence the result
    // of month 14.
    for (int mes : {13, 14}) {
        SCOPED_TRACE(mes);
        Municipio m(QString::fromUtf8(zovran::test::kEncerramentoSql) +
                    "UPDATE TABEMPRESA SET TRAVADIARIO = '2015-11-30' WHERE EMPRESA = 1;\n");
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = runContabil(m, mes);
        ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        // value(0) gives an empty string when the list is empty, so a missing file shows up as
        // failed checks and not as an invalid access.
        const QString arquivo = r->arquivosGerados().value(0);
        EXPECT_EQ(
            QFileInfo(arquivo).fileName(),
            QStringLiteral("BALANCETE-ISOLADO_2015_%1_%2_CONTA-CONTABIL_A.XML").arg(mes).arg(monthly::textoMes(mes)));
        const QString t = texto(arquivo);
        // The space after the name matters: it proves that the suffix ends there and that the root
        // element goes on with attributes. The closing tag must carry the same suffix.
        EXPECT_TRUE(t.contains(QStringLiteral("<BalanceteContabilGeral_%1 ").arg(mes)));
        EXPECT_TRUE(t.contains(QStringLiteral("</BalanceteContabilGeral_%1>").arg(mes)));
        EXPECT_TRUE(t.contains(QStringLiteral("BALANCETE-ISOLADO-ENCERRAMENTO-%1-CONTA-CONTABIL").arg(mes)));
        // Each closing month has its own schema, chosen by the same number as the root suffix.
        const auto v = valida(arquivo, QStringLiteral("ZOVRAN_CONTASCONTABEIS_%1_2015_A.XSD").arg(mes));
        EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
        // Month 13 moves an existing lock to 31 December; month 14 leaves it.
        EXPECT_EQ(trava(m, 1), mes == 13 ? QDate(2015, 12, 31) : QDate(2015, 11, 30));
        EXPECT_EQ(db::scalar(m.cn(), "SELECT COUNT(*) FROM CADCLI WHERE TRAVADIARIO IS NULL").toInt(), 1);
    }
}

namespace {
// Presses "Cancela&r" while the file's records are being written.
class CancelaNoRegistro : public monthly::RunObserver {
public:
    // Not owned, and null until the test sets it; the callback does nothing before that.
    MonthlyRun* run = nullptr;
    void progressoSecao(int posicao, int total) override {
        // Requires total > 1 so that a section of a single step cannot trigger it, and fires at
        // position 2, when the section is already under way. It only raises the flag; the driver
        // has to notice it and ask for confirmation.
        if (run && total > 1 && posicao == 2) run->cancelFlag = 1;
    }
};
}  // namespace

TEST(MonthlyRun, CancelDuringTheRecordsSavesNoFileAndRecordsNothing) {
    Municipio m;
    // A file of an earlier run is there: it must survive the cancelled run untouched.
    const QString anterior = m.pastaXml() + "/BALANCETE-ISOLADO_2015_03_Março_CONTA-CONTABIL_A.XML";
    {
        // The inner block closes the file before the run starts, so its content is flushed to disk
        // and no open handle gets in the way.
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    msg::RecordingSink rec({true});  // "Cancelar?" -> Yes
    msg::ScopedSink guard(rec);
    auto r = runContabil(m, 3);
    CancelaNoRegistro obs;
    obs.run = r.get();
    // Only the address is handed over, so obs must stay alive for the whole of gera().
    r->setObserver(&obs);
    EXPECT_EQ(r->gera(), Resultado::Cancelado);
    EXPECT_TRUE(rec.texts().contains("Cancelar?"));
    EXPECT_TRUE(rec.texts().contains("Operação cancelada pelo usuário!"));
    // Comparing the content, not just the existence, shows that the old file was neither replaced
    // nor truncated.
    EXPECT_EQ(texto(anterior), "anterior");
    EXPECT_TRUE(descritor(m).isEmpty());
    // The driver clears the flag itself; left at 1, it would still ask for a cancel in a later run
    // of the same object.
    EXPECT_EQ(r->cancelFlag, 0);
}

TEST(MonthlyRun, JointRunNeedsTheOtherEntities) {
    // Entity 3 does not generate its own files (GERA_ZOVRAN 'N') and so is reported as not loaded,
    // while entity 2 is reported as not generated. Entity 4 was extinguished on 1 February 2015,
    // before the month of reference, and must not be asked for.
    Municipio m(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'AUTARQUIA', '3', "
        "303, 'N');\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN, DATA_EXT) VALUES (4, 'EXTINTA', "
        "'3', 404, 'N', '2015-02-01');\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = runContabil(m, 3, 1);
    EXPECT_EQ(r->estado().ENTIDADE_SELECIONADA, "1");
    EXPECT_EQ(r->gera(), Resultado::ComErros);
    // The whole list is compared, so the order by entity counts, and an extra line for entity 1 or
    // 4 would fail.
    EXPECT_EQ(r->logErros(),
              (QStringList{"XML Conta-Contábil Isolado da Entidade 2-CAMARA MUNICIPAL não foi gerado para o Mês de "
                           "Referencia",
                           "XML Conta-Contábil Isolado da Entidade 3-AUTARQUIA não foi carregado para o Mês de "
                           "Referencia"}));
    EXPECT_TRUE(r->arquivosGerados().isEmpty());

    // With the others delivered, the joint file holds each entity's records and one total per account.
    m.sqlScript(
        "INSERT INTO DESCRITOR VALUES ('2015', '03', '2', 'CONTABIL');\n"
        "INSERT INTO DESCRITOR VALUES ('2015', '03', '3', 'CONTABIL');\n");
    // The delivery rows only say that the others are done. The amounts come from calculated month
    // rows, so those of the chamber are produced here before the joint run.
    monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2");
    rec.clear();
    rec.queueAnswer(true);  // rows of the month are there: recalculate the client's own entity
    auto r2 = runContabil(m, 3, 1);
    ASSERT_EQ(r2->gera(), Resultado::Sucesso) << r2->logErros().join("\n").toStdString();
    const QString t = texto(r2->arquivosGerados().value(0));
    EXPECT_EQ(t.count("<ContaContabil>451120101</ContaContabil>"), 3);  // total, city hall, chamber
    // Entity 0 marks the total over all entities, which is why the account appears three times for
    // two entities with movement.
    EXPECT_TRUE(t.contains("<ContaContabil>451120101</ContaContabil>\r\n      <EntidadeCtb>0</EntidadeCtb>"));
    EXPECT_TRUE(valida(r2->arquivosGerados().value(0), "ZOVRAN_CONTASCONTABEIS_2015_A.XSD").ok());
    // The joint lock: every entity that generates its own files and the client's own.
    EXPECT_EQ(trava(m, 1), QDate(2015, 3, 31));
    EXPECT_EQ(trava(m, 2), QDate(2015, 3, 31));
    // Entity 3 took part in the joint file, but with GERA_ZOVRAN 'N' its NULL lock is left alone.
    EXPECT_FALSE(trava(m, 3).isValid());
}

TEST(MonthlyRun, JointLockNeverMovesAnotherEntityBack) {
    Municipio m("UPDATE TABEMPRESA SET TRAVADIARIO = '2015-06-30' WHERE EMPRESA = 2;\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // No package and no gera(): the lock step is called directly. Entity 1 goes to the end of
    // March, while the later lock of entity 2, 30 June, has to hold.
    auto r = m.run(3, 1);
    r->TRAVA_DIARIO_ENTIDADE("1");
    EXPECT_EQ(trava(m, 1), QDate(2015, 3, 31));
    EXPECT_EQ(trava(m, 2), QDate(2015, 6, 30));
}

TEST(MonthlyRun, GroupModeCoversEveryMember) {
    // Group mode is switched on by 'G' and all entities get the same court code, 101, so their
    // amounts fall into one record. The delivery row of entity 2 is there already and must not be
    // doubled.
    Municipio m(
        "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';\nUPDATE TABEMPRESA SET CODZOVRAN = 101;\n"
        "INSERT INTO DESCRITOR VALUES ('2015', '03', '2', 'CONTABIL');\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = runContabil(m, 3);
    ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    EXPECT_EQ(descritor(m), (QStringList{"2015|03|1|CONTABIL", "2015|03|2|CONTABIL"}));
    // One record per account and court code: the two entities summed.
    const QString t = texto(r->arquivosGerados().value(0));
    EXPECT_EQ(t.count("<ContaContabil>451120101</ContaContabil>"), 1);
    EXPECT_TRUE(t.contains("<MovimentoCredito>800.00</MovimentoCredito>"));

    // A failed rerun leaves no stale row of the other member.
    m.sqlScript(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 2, '2015-01-01', "
        "'111110102', 1, 5, 0);");
    rec.queueAnswer(true);  // recalculate
    // The new opening debit of 5 belongs to entity 2 and has no counterpart, yet the row of entity
    // 1 goes too: the members share one file and are recorded or withdrawn together.
    EXPECT_EQ(runContabil(m, 3)->gera(), Resultado::ComErros);
    EXPECT_TRUE(descritor(m).isEmpty());
}

TEST(MonthlyRun, TotalsCheckReadsTheMonthJustCalculatedOrTheRowsKept) {
    // Stale rows of March that balance or not, the journal that balances or not, and the answer to
    // the recalculation question: the check judges the rows the file is made of.
    const QString staleBalanced = QStringLiteral(
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
        "(3, 1, '111110101', 'F', 0, 0, 0, 0);\n");
    // An opening balance of 7 with nothing against it, so the opening total is 7 and not zero for
    // as long as this row is kept.
    const QString staleUnbalanced = QStringLiteral(
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
        "(3, 1, '111110101', 'F', 7, 0, 0, 7);\n");
    // A credit of 3 within March and no debit: the opening still adds up to zero, but the movement
    // compares 3 with 0.
    const QString movimentoDesigual = QStringLiteral(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (61, 1, '2015-03-12', '111110102', 5, "
        "0, 3);\n");
    // Dated 1 January with type 1, so the debit of 5 goes into the opening balance and leaves the
    // movement of March equal.
    const QString aberturaDesigual = QStringLiteral(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 1, '2015-01-01', '111110102', 1, "
        "5, 0);\n");
    // Sums of synthetic accounts never count, a stray row of the chamber neither.
    const QString outras = QStringLiteral(
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
        "(3, 2, '111110101', 'F', 9, 0, 0, 9);\n");
    const QString abertura = QStringLiteral(
        "O total do Saldo inicial do balancete está diferente de zero! Entre no diário zovran, anexos, e confira o "
        "balancete!");
    const QString movimento = QStringLiteral(
        "O total do movimento de crédito não confere com o total de movimento de débito! Entre no diário zovran, "
        "anexos, e confira o balancete!");
    struct Caso {
        const char* nome;
        QString sql;
        // The answer to the recalculation question: true rebuilds the rows from the journal, false
        // keeps the stale ones. The last two cases share the same data and differ only here, yet
        // expect opposite results.
        bool recalcula;
        QString linha;  // empty: no totals line
    };
    const std::vector<Caso> casos{
        {"first calculation, balanced", outras, true, {}},
        {"first calculation, opening unbalanced", aberturaDesigual, true, abertura},
        {"first calculation, movement unbalanced", movimentoDesigual, true, movimento},
        {"stale unbalanced rows recalculated from a balanced journal", staleUnbalanced, true, {}},
        {"stale unbalanced rows kept", staleUnbalanced, false, abertura},
        {"stale balanced rows recalculated from an unbalanced journal", staleBalanced + movimentoDesigual, true,
         movimento},
        {"stale balanced rows kept over an unbalanced journal", staleBalanced + movimentoDesigual, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Municipio m(c.sql);
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        rec.queueAnswer(c.recalcula);
        auto r = runContabil(m, 3);
        // The result is ignored on purpose, since these cases are about the totals lines in the
        // log alone.
        r->gera();
        const QStringList erros = r->logErros();
        // Works in both directions: a balanced case must show neither line, an unbalanced one at
        // least one. The next check then makes sure that it is the right one.
        EXPECT_EQ(erros.contains(abertura) || erros.contains(movimento), !c.linha.isEmpty())
            << erros.join("\n").toStdString();
        if (!c.linha.isEmpty()) EXPECT_TRUE(erros.contains(c.linha)) << erros.join("\n").toStdString();
    }

    // A joint file covers the loaded rows of the other entities too, which the recalculation of the
    // client's own entity does not touch: an unbalanced chamber stays unbalanced.
    Municipio m(outras + "INSERT INTO DESCRITOR VALUES ('2015', '03', '2', 'CONTABIL');\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // Even with a "yes" only entity 1 is recalculated. The opening balance of 9 in the row of
    // entity 2 stays, so the joint opening total is still off.
    rec.queueAnswer(true);
    auto r = runContabil(m, 3, 1);
    r->gera();
    EXPECT_TRUE(r->logErros().contains(abertura)) << r->logErros().join("\n").toStdString();
}
