// The contas-correntes driver through the monthly run (MonthlyRun + PacoteContaCorrente): the file
// and its parts, the stops without a file (part selection, journal not up to date, closing month
// without a finalisation entry, cancel, failures and the save failure), the journal repairs with the
// client-level lock, and what the bookkeeping records.
#include "MunicipioDriver.h"
#include "core/data/AppException.h"
#include "platform/db/Errors.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zovran;
using zovran::monthly::MonthlyRun;
using zovran::test::MunicipioDriver;
using Resultado = MonthlyRun::Resultado;

namespace {

const QString kMarco = "BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML";

// What the output folder holds (files and folders).
QStringList arquivosXml(MunicipioDriver& m) {
    return QDir(m.pastaXml()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

int descritores(MunicipioDriver& m) {
    return db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CORRENTE'").toInt();
}

int logsCorrente(MunicipioDriver& m) {
    return db::scalar(m.cn(), "SELECT COUNT(*) FROM PCASP_LOG WHERE TIPO_LANC = 'XML_CORRENTE'").toInt();
}

// "VINGRUPO/VINCODIGO" of a journal entry.
QString vinculo(MunicipioDriver& m, int id) {
    const auto r = db::query(m.cn(), "SELECT VINGRUPO, VINCODIGO FROM CONDIA_TCE WHERE ID = ?", {id});
    return r.empty() ? QString() : r.front()["VINGRUPO"].toTrimmed() + "/" + r.front()["VINCODIGO"].toTrimmed();
}

// FONGRUPO of the journal entries, by ID ("-" for null).
QString fontes(MunicipioDriver& m) {
    QStringList r;
    for (const auto& row : db::query(m.cn(),
                                     "SELECT FONGRUPO FROM CONDIA_TCE WHERE ID IN (1, 201, 202, 203, 204) "
                                     "ORDER BY ID"))
        r << (row["FONGRUPO"].isNull() ? QString("-") : row["FONGRUPO"].toTrimmed());
    return r.join(",");
}

QDate travaCliente(MunicipioDriver& m) {
    const auto v = db::scalar(m.cn(), "SELECT TRAVADIARIO FROM CADCLI");
    return v.isNull() ? QDate() : v.toDate();
}

QString texto(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

bool valido(const QString& arquivo, const QString& xsd) {
    const QString pasta = test::fixturePath("xsd");
    QString erro;
    auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/" + xsd, pasta, &erro);
    if (!schema) {
        ADD_FAILURE() << erro.toStdString();
        return false;
    }
    const auto r = xmlsafe::validateFile(arquivo, *schema);
    if (!r.ok()) ADD_FAILURE() << r.firstMessage().toStdString();
    return r.ok();
}

bool temMensagem(const msg::RecordingSink& rec, const QString& caption, msg::Icon icon, const QString& text) {
    for (const auto& m : rec.messages())
        if (m.caption == caption && m.icon == icon && m.text == text) return true;
    return false;
}

bool temLinhaArquivo(const MonthlyRun& r, const QString& descricao) {
    for (const auto& l : r.logArquivos())
        if (l.descricao == descricao) return true;
    return false;
}

}  // namespace

TEST(DriverContasCorrentes, PartThreeAloneWritesItsPartFile) {
    MunicipioDriver m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // The month's files of the two earlier naming schemes go; the whole file of this one stays.
    for (const QString& antigo : {QString("BALANCETE-ISOLADO_CONTASCORRENTES_2015_AMarço.XML"),
                                  QString("BALANCETE-ISOLADO_2015_Março_CONTAS-CORRENTES_A.XML"), kMarco}) {
        QFile f(m.pastaXml() + "/" + antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto r = m.corrente(3, test::soParte(3));
    ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();

    const QString arquivo = m.pastaXml() + "/" + kMarco + "_Parte3";
    EXPECT_EQ(arquivosXml(m), (QStringList{kMarco, kMarco + "_Parte3"}));
    EXPECT_EQ(r->arquivosGerados(), QStringList{arquivo});
    EXPECT_TRUE(valido(arquivo, "ZOVRAN_CONTASCORRENTES_2015_A.XSD"));
    const QString t = texto(arquivo);
    EXPECT_TRUE(t.contains("<gen:TipoDocumento>BALANCETE-ISOLADO-CONTA-CORRENTE</gen:TipoDocumento>"));
    EXPECT_TRUE(t.contains("<gen:Entidade>101</gen:Entidade>"));
    EXPECT_TRUE(t.contains("<gen:DataCriacaoXML>2015-04-02</gen:DataCriacaoXML>"));
    EXPECT_TRUE(t.contains("<gen:MesExercicio>3</gen:MesExercicio>"));
    EXPECT_TRUE(t.contains("../dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD"));
    EXPECT_LT(t.indexOf("</Descritor>"), t.indexOf("ContasCorrentes"));

    // Part 3 runs no kind of part 1 and not the revenue-code pass (its boxes).
    EXPECT_FALSE(temLinhaArquivo(*r, "(1)DisponibilidadeFinanceira"));
    EXPECT_FALSE(rec.texts().join("\n").contains("Código de receita"));
    ASSERT_FALSE(r->logArquivos().empty());
    EXPECT_EQ(r->logArquivos().front().descricao, "Descritor");
    EXPECT_EQ(r->logArquivos().front().nome, kMarco);
    EXPECT_EQ(r->logArquivos().front().registros, "1");
    EXPECT_EQ(r->logArquivos().front().estado, monthly::Gerado);
    EXPECT_EQ(descritores(m), 1);
    EXPECT_EQ(db::scalar(m.cn(), "SELECT REF FROM PCASP_LOG WHERE TIPO_LANC = 'XML_CORRENTE'").toString(), "03");
}

TEST(DriverContasCorrentes, WholeFileRunsTheRevenueCodePassAndFetchesTheCourtTableOnce) {
    const struct {
        const char* nome;
        const char* sql;
        int estado;  // of the header's file-log row
    } casos[] = {
        // "1112.04.31" is valid without its dots; "9999.99" is not looked at.
        {"valid codes", "", monthly::Gerado},
        // A code of the court's summary: the header's file-log row turns to the error state.
        {"summary code",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES "
         "(205, 1, '2015-03-02', '111110101', 5, 1, 0, '1112.00.00');",
         monthly::DadosIncorretos},
        // The pass walks the distinct codes in order; each case puts a code where a walk that
        // stepped wrongly would pass it by. Copies of a valid code, one with trailing spaces: one
        // code, valid.
        {"copies of a code",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES "
         "(205, 1, '2015-03-02', '111110101', 5, 1, 0, '1112.04.31');"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES "
         "(206, 1, '2015-03-03', '111110101', 5, 1, 0, '1112.04.31   ');",
         monthly::Gerado},
        // Led by a space: right after the blank codes, before "!" (an invalid code).
        {"code led by a space",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES "
         "(205, 1, '2015-03-02', '111110101', 5, 1, 0, ' 1112.04.31');",
         monthly::DadosIncorretos},
        // After the codes of 9, which are passed over.
        {"code after the codes of 9",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES "
         "(205, 1, '2015-03-02', '111110101', 5, 1, 0, '9999.99 1');"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES "
         "(206, 1, '2015-03-03', '111110101', 5, 1, 0, 'A1');",
         monthly::DadosIncorretos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDriver m(c.sql);
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(3);
        ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        EXPECT_EQ(arquivosXml(m), QStringList{kMarco});
        EXPECT_EQ(r->logArquivos().front().estado, c.estado);
        // One box per account whose opening entry has a blank revenue code.
        QStringList caixas;
        for (const auto& msg : rec.messages())
            if (msg.text.startsWith("O Código de receita")) caixas << msg.text;
        const QString fim =
            "! Entre no Diário-Zovran lançamento inicial manutenção e altere essa conta informando o "
            "código de receita!";
        EXPECT_EQ(caixas,
                  (QStringList{"O Código de receita na abertura não foi informado para a conta 111110101" + fim,
                               "O Código de receita na abertura não foi informado para a conta 451120101" + fim}));
        EXPECT_EQ(m.aberturas, 1);
        EXPECT_EQ(m.fechamentos, 1);
        // The revenue-code pass only checks the codes; the dotted one is rewritten afterwards by kind
        // 4's normalisation, which part 1 runs over every entity's entries up to the period's end.
        EXPECT_EQ(db::scalar(m.cn(), "SELECT CODRE FROM CONDIA_TCE WHERE ID = 201").toString(), "11120431");
    }
}

TEST(DriverContasCorrentes, WrongPartSelectionStopsAfterTheJournalRepairs) {
    const struct {
        const char* nome;
        std::array<bool, 7> partes;
    } casos[] = {{"parts 2 and 3", {false, true, true, false, false, false, false}},
                 {"none", {false, false, false, false, false, false, false}},
                 {"six of seven", {true, true, true, true, true, true, false}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDriver m;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(3, c.partes);
        EXPECT_EQ(r->gera(), Resultado::ComErros);
        EXPECT_TRUE(temMensagem(rec, "Atenção", msg::Icon::Warning, "Marcar apenas 1 parte por vez!"));
        EXPECT_TRUE(arquivosXml(m).isEmpty());
        EXPECT_TRUE(r->arquivosGerados().isEmpty());
        EXPECT_EQ(descritores(m), 0);
        EXPECT_EQ(logsCorrente(m), 0);
        // The repairs stay done, and the client-level lock is back.
        EXPECT_EQ(vinculo(m, 201), "110/000");
        EXPECT_EQ(vinculo(m, 203), "110/000");
        EXPECT_EQ(vinculo(m, 202), "001/002");
        EXPECT_EQ(travaCliente(m), QDate(2015, 2, 28));
    }
}

TEST(DriverContasCorrentes, JournalNotUpToDateStopsWithoutAFile) {
    const QStringList linhas{"--------LANÇAMENTOS DO DIÁRIO-ZOVRAN ESTÃO DESATUALIZADOS-------------",
                             "  QUANDO É MOSTRADO ALGUM ERRO NO LOG E FOR FEITA ALGUMA CORREÇÃO OU ",
                             "LANÇAMENTO NO CONTAS QUE POSSA INTERFERIR NOS LANÇAMENTOS DO DIÁRIO É ",
                             "NECESSÁRIO EFETUAR O LANÇAMENTO DE ROTINA NOVAMENTE!!!",
                             "  ENTRE NO MÓDULO DIÁRIO-ZOVRAN E EFETUE OS LANÇAMENTOS DE ROTINA NOVAMENTE",
                             "PELO MENOS ATÉ O DIA 31/03/2015",
                             QString(71, u'-')};
    const struct {
        const char* trava;
        bool gera;
    } casos[] = {{"'2015-03-30'", false}, {"NULL", false}, {"'2015-03-31'", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trava);
        MunicipioDriver m(QString("UPDATE TABEMPRESA SET TRAVA = %1 WHERE EMPRESA = 1;").arg(c.trava));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(3, test::soParte(2));
        const Resultado res = r->gera();
        if (c.gera) {
            EXPECT_EQ(res, Resultado::Sucesso) << r->logErros().join("\n").toStdString();
            EXPECT_EQ(arquivosXml(m), QStringList{kMarco + "_Parte2"});
            continue;
        }
        EXPECT_EQ(res, Resultado::ComErros);
        EXPECT_EQ(r->logErros(), linhas);
        EXPECT_TRUE(temMensagem(rec, "Atenção", msg::Icon::Warning,
                                "XML não pode ser Gerado! Efetue o lançamento de Rotina do diário pelo menos até o dia "
                                "31/03/2015!"));
        EXPECT_TRUE(arquivosXml(m).isEmpty());
        EXPECT_EQ(descritores(m), 0);
    }
}

TEST(DriverContasCorrentes, ClosingMonthsWithoutFinalisationEntryStopBeforeTheRepairs) {
    for (int mes : {13, 14}) {
        SCOPED_TRACE(mes);
        MunicipioDriver m;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(mes);
        EXPECT_EQ(r->gera(), Resultado::ComErros);
        EXPECT_TRUE(temMensagem(rec, "Atenção", msg::Icon::Warning,
                                "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível "
                                "calcular o balancete!"));
        EXPECT_TRUE(arquivosXml(m).isEmpty());
        EXPECT_EQ(descritores(m), 0);
        EXPECT_EQ(vinculo(m, 201), "001/001");  // no journal fix
    }
}

TEST(DriverContasCorrentes, ClosingMonthFileAndTheBalanceSwitchReset) {
    for (int mes : {13, 14}) {
        SCOPED_TRACE(mes);
        // The journal is not made final for December: months 13 and 14 do not compare.
        MunicipioDriver m(QString::fromUtf8(test::kEncerramentoSql) +
                          "UPDATE TABEMPRESA SET TRAVA = NULL; UPDATE CADCLI SET SEMXML = 'S';");
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(mes, test::soParte(4));
        ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        const QString n = QString::number(mes);
        const QString nome =
            "BALANCETE-ISOLADO_2015_" + n + "_" + monthly::textoMes(mes) + "_CONTAS-CORRENTES_A.XML_Parte4";
        ASSERT_EQ(arquivosXml(m), QStringList{nome});
        const QString arquivo = m.pastaXml() + "/" + nome;
        EXPECT_TRUE(valido(arquivo, "ZOVRAN_CONTASCORRENTES_" + n + "_2015_A.XSD"));
        const QString t = texto(arquivo);
        EXPECT_TRUE(t.contains("<DetalheMovimentoMensal_" + n));
        EXPECT_TRUE(t.contains("../dadoscontabeis/ZOVRAN_CONTASCORRENTES_" + n + "_2015_A.XSD"));
        EXPECT_TRUE(t.contains("<gen:TipoDocumento>BALANCETE-ISOLADO-ENCERRAMENTO-" + n +
                               "-CONTA-CORRENTE</gen:TipoDocumento>"));
        EXPECT_TRUE(t.contains("<gen:MesExercicio>" + n + "</gen:MesExercicio>"));
        EXPECT_TRUE(db::scalar(m.cn(), "SELECT SEMXML FROM CADCLI").isNull());
    }

    // Months before October keep it.
    MunicipioDriver m3("UPDATE CADCLI SET SEMXML = 'S';");
    auto r3 = m3.corrente(3, test::soParte(4));
    EXPECT_EQ(r3->gera(), Resultado::Sucesso);
    EXPECT_EQ(db::scalar(m3.cn(), "SELECT SEMXML FROM CADCLI").toTrimmed(), "S");
}

TEST(DriverContasCorrentes, SourceOfFundsRepairs) {
    const struct {
        const char* nome;
        const char* sql;
        QString fontes;  // entries 1, 201, 202, 203, 204
    } casos[] = {
        // Group "01" (number 1) fills the blank and unknown codes; "AB" is no number and no obstacle.
        {"group 1 present", "", "01,02,01,01,01"},
        // Unknown codes below the first group, between two groups and above the last.
        {"codes around the groups",
         "UPDATE CONDIA_TCE SET FONGRUPO = '00' WHERE ID = 1; "
         "UPDATE CONDIA_TCE SET FONGRUPO = '015' WHERE ID = 203; "
         "UPDATE CONDIA_TCE SET FONGRUPO = 'AA' WHERE ID = 204; "
         "UPDATE CONDIA_TCE SET FONGRUPO = 'AB' WHERE ID = 202;",
         "01,02,AB,01,01"},
        {"group 1 written 001",
         "DELETE FROM FONGRUPO WHERE FONGRUPO = '01'; "
         "INSERT INTO FONGRUPO (FONGRUPO) VALUES ('001');",
         "001,02,001,001,001"},
        // No group 1: nothing is blanked, the codes stay as they were.
        {"no group 1", "DELETE FROM FONGRUPO WHERE FONGRUPO = '01';", "-,02,ZZ,-,01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDriver m(c.sql);
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(3, test::soParte(2));
        EXPECT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        EXPECT_EQ(fontes(m), c.fontes);
        EXPECT_EQ(arquivosXml(m), QStringList{kMarco + "_Parte2"});
    }
}

TEST(DriverContasCorrentes, FailureInTheRepairsKeepsTheLockAndTheJournal) {
    const struct {
        const char* nome;
        std::function<void()> falha;
        QString linha;
        QString caption;
        QString caixa;
    } casos[] = {
        {"missing field", [] { throw db::DatasetError::fieldNotFound("CdsAux", "FONGRUPO"); },
         "ERRO: CdsAux: Field 'FONGRUPO' not found", "ERRO DE ESTRUTURA",
         "O Campo \"FONGRUPO\" não foi encontrado na tabela CdsAux!! \rAtualize a estrutura dos arquivos!!!\r"
         "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
         "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"NIVOLE\" pelo "
         "\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site \"" +
             data::suporte().site + "\" - \"Downloads\"."},
        {"other failure", [] { throw std::runtime_error("falha simulada"); }, "ERRO: falha simulada", "Atenção",
         "falha simulada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDriver m;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(3, test::soParte(2));
        // The last repair fails, after the first two ran.
        r->antesDoComando = [&](const QString& sql) {
            if (sql.contains("FONGRUPO > ?")) c.falha();
        };
        EXPECT_EQ(r->gera(), Resultado::ComErros);
        EXPECT_EQ(r->logErros(), QStringList{c.linha});
        EXPECT_TRUE(
            temMensagem(rec, c.caption, c.caption == "Atenção" ? msg::Icon::Warning : msg::Icon::Info, c.caixa));
        EXPECT_TRUE(arquivosXml(m).isEmpty());
        EXPECT_EQ(descritores(m), 0);
        // The repair is undone as a whole and the client-level lock is back.
        EXPECT_EQ(travaCliente(m), QDate(2015, 2, 28));
        EXPECT_EQ(vinculo(m, 201), "001/001");
        EXPECT_EQ(fontes(m), "-,02,ZZ,-,01");
    }
}

TEST(DriverContasCorrentes, MissingConversaoDiarioShowsTheFailureThenTheStructureError) {
    MunicipioDriver m("ALTER TABLE CADCLI DROP CONVERSAO_DIARIO;");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.corrente(3, test::soParte(2));
    EXPECT_EQ(r->gera(), Resultado::ComErros);
    const QString falha = "CADCLI: Field 'CONVERSAO_DIARIO' not found";
    // The failure's own box, then the run aborts through the handler: the structure error.
    QStringList caixas;
    for (const auto& msg : rec.messages()) caixas << msg.caption + "|" + msg.text.section(u'\r', 0, 0);
    const qsizetype k = caixas.indexOf("Atenção|" + falha);
    ASSERT_GE(k, 0) << caixas.join("\n").toStdString();
    EXPECT_EQ(rec.messages()[size_t(k)].icon, msg::Icon::Warning);
    ASSERT_LT(k + 1, caixas.size());
    EXPECT_EQ(caixas[k + 1], "ERRO DE ESTRUTURA|O Campo \"CONVERSAO_DIARIO\" não foi encontrado na tabela CADCLI!! ");
    EXPECT_EQ(r->logErros(), QStringList{"ERRO: " + falha});
    EXPECT_TRUE(arquivosXml(m).isEmpty());
    EXPECT_EQ(descritores(m), 0);
    // Read where the driver's steps put it: after the journal repairs and the file's header.
    EXPECT_EQ(vinculo(m, 201), "110/000");
    EXPECT_TRUE(temLinhaArquivo(*r, "Descritor"));
}

TEST(DriverContasCorrentes, InterruptedStatementIsTheCancelNotAFailure) {
    MunicipioDriver m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.corrente(3, test::soParte(2));
    // The program is asked to end while a repair runs: the statement comes back interrupted.
    r->antesDoComando = [&](const QString& sql) {
        if (!sql.contains("FONGRUPO > ?")) return;
        r->cancela();
        throw std::runtime_error("operation was cancelled");
    };
    EXPECT_EQ(r->gera(), Resultado::Cancelado);
    EXPECT_TRUE(r->logErros().isEmpty());
    EXPECT_FALSE(rec.texts().contains("operation was cancelled"));
    EXPECT_TRUE(arquivosXml(m).isEmpty());
    EXPECT_EQ(travaCliente(m), QDate(2015, 2, 28));
    EXPECT_EQ(vinculo(m, 201), "001/001");
}

TEST(DriverContasCorrentes, SaveFailureTellsTheSystemsReasonAndRecordsNothing) {
    MunicipioDriver m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // A folder in the way of the file: the reason is told; the collector, which holds no file here,
    // is not named.
    ASSERT_TRUE(QDir().mkpath(m.pastaXml() + "/" + kMarco + "_Parte2"));
    auto r = m.corrente(3, test::soParte(2));
    EXPECT_EQ(r->gera(), Resultado::ComErros);
    const QString coletor = "Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!";
    EXPECT_FALSE(rec.texts().contains(coletor));
    const QString arquivo = m.pastaXml() + "/" + kMarco + "_Parte2";
    const QString falha =
        "Não foi possível gravar o arquivo " + arquivo + ". Já existe uma pasta com o nome " + arquivo + ".";
    EXPECT_TRUE(rec.texts().contains(falha)) << rec.texts().join("\n").toStdString();
    EXPECT_EQ(r->logErros(), QStringList{"ERRO: " + falha});
    EXPECT_TRUE(r->arquivosGerados().isEmpty());
    EXPECT_EQ(arquivosXml(m), QStringList{kMarco + "_Parte2"});  // only the folder
    EXPECT_EQ(descritores(m), 0);
    EXPECT_EQ(logsCorrente(m), 0);
    EXPECT_EQ(r->arquivoAtual(), kMarco);  // the saving status is gone
}

TEST(DriverContasCorrentes, CancelAfterTheRevenueCodePassWritesNoFile) {
    // The user presses "Cancelar" while the first box of the pass is open.
    struct Cancela : msg::RecordingSink {
        MonthlyRun* run = nullptr;
        void show(const QString& caption, msg::Icon icon, const QString& text) override {
            RecordingSink::show(caption, icon, text);
            if (run && text.startsWith("O Código de receita")) run->cancelFlag = 1;
        }
    } rec;
    msg::ScopedSink guard(rec);
    MunicipioDriver m("INSERT INTO DESCRITOR VALUES ('2015', '03', '1', 'CORRENTE');");
    auto r = m.corrente(3, test::soParte(1));
    rec.run = r.get();
    EXPECT_EQ(r->gera(), Resultado::Cancelado);
    EXPECT_TRUE(rec.texts().contains("Operação cancelada pelo usuário!"));
    EXPECT_TRUE(arquivosXml(m).isEmpty());
    EXPECT_TRUE(r->logErros().isEmpty());
    EXPECT_EQ(logsCorrente(m), 0);
    EXPECT_EQ(descritores(m), 1);  // a cancelled run keeps the month's earlier row
    EXPECT_EQ(m.fechamentos, m.aberturas);
}

TEST(DriverContasCorrentes, NoMonthChosenIsRefusedByTheDriver) {
    MunicipioDriver m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    monthly::MonthlyRun& run = *r;
    run.mes = 0;
    contascorrentes::DriverContasCorrentes d(m.acesso());
    EXPECT_TRUE(d.contasCorrentes(run).isEmpty());
    EXPECT_TRUE(temMensagem(rec, "Atenção", msg::Icon::Warning, "Informe o mês de referência!"));
    EXPECT_EQ(vinculo(m, 201), "001/001");
}
