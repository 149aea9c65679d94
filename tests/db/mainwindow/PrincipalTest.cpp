// The main window's steps without widgets: creation, the first show (hand-off, script check,
// CNPJ, PPA cycle), the collector program and the court's pages; against real embedded
// databases, real settings files and the real stand-in main module.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "Ambiente.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "platform/messages/MessageSink.h"

using namespace zovran;
using namespace zovran::mainwindow;

namespace {

const QString kRefazer = "Devido a mudança de PPA efetue novamente a Classificação Orçamentária!!!";
const QString kErroClassificacao = "Erro ao analisar a Classificação Orçamentária";

// Two entities with budget data and one without, two organs and units with budget data and one
// without; every one has a court code.
QString dadosBase(const QString& mexer, const QString& ciclo, int script = 8577) {
    // The values for %1 and %2 are pasted without quotes, so "NULL" becomes an SQL NULL and "2018"
    // a plain number. The first arg call fills %1 and %2 together and the second fills the
    // remaining %3. DESORC has rows for the first two entities, organs and units; the third of
    // each has none, which decides whose codes 103, 203 and 303 survive a change of cycle.
    return QString(R"(
INSERT INTO VERSAO (NROSCRIPT) VALUES (%3);
INSERT INTO CADCLI (CGC, MEXER, CLNT1, EMPRESA, CICLO_PPA) VALUES ('12.345.678/0001-90', %1, 'PREFEITURA MUNICIPAL DE TESTE', 1, %2);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (1, 'PREFEITURA', 101);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (2, 'CAMARA', 102);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (3, 'SEM ORCAMENTO', 103);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('01', '01', 'GABINETE', 201);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('02', '01', 'EDUCACAO', 202);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('03', '01', 'SEM ORCAMENTO', 203);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('01', '01', '01', '010101', 'UNIDADE A', 301);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('02', '01', '01', '020101', 'UNIDADE B', 302);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('03', '01', '01', '030101', 'SEM ORCAMENTO', 303);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (1, 1, '01', '01', '01', '010101', 10);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, VALOR) VALUES (2, 2, '02', '01', '01', '020101', 10);
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('111110000', 'CAIXA');
)")
        .arg(mexer, ciclo)
        .arg(script);
}

// What a change of cycle may touch, taken as one snapshot so that a case can compare the stored
// cycle and the nine codes together.
struct Estado {
    int ciclo;  // -1 for NULL
    QStringList codigos;
};

// Reads through the caller's connection. The codes come as entities, then organs, then units, each
// sorted by key, which is the order of kTodos and kLimpos. A null code becomes the text "NULL", so
// it differs from an empty one.
Estado estado(db::Connection& cn) {
    Estado e;
    const db::Value c = db::scalar(cn, "SELECT CICLO_PPA FROM CADCLI");
    e.ciclo = c.isNull() ? -1 : c.toInt();
    for (const char* sql :
         {"SELECT CODZOVRAN FROM TABEMPRESA ORDER BY EMPRESA", "SELECT CODZOVRAN FROM TABORGAO ORDER BY PODER, ORGAO",
          "SELECT CODZOVRAN FROM TABUNIDADE ORDER BY PODER, ORGAO, UNIDADE"})
        for (const auto& r : db::query(cn, sql)) e.codigos << (r.field(0).isNull() ? "NULL" : r.field(0).toString());
    return e;
}

const QStringList kTodos = {"101", "102", "103", "201", "202", "203", "301", "302", "303"};
// The third code of each group stays because its entity, organ or unit has no DESORC row.
const QStringList kLimpos = {"NULL", "NULL", "103", "NULL", "NULL", "203", "NULL", "NULL", "303"};

}  // namespace

// The expected values follow the year minus 2002, divided by 4 and rounded down: 2018 gives 16 / 4
// = 4 and 2026 gives 6. The rounding is downwards and not towards zero, as 2001 shows with -1,
// where truncating would give 0. Blanks around the year are accepted; an empty text or one holding
// a letter, such as "20l8", gives no cycle instead of 0.
TEST(CicloPPA, FourYearCyclesInsideAndOutsideTheTable) {
    struct Case {
        const char* ano;
        std::optional<int> ciclo;
    } cases[] = {
        {"2006", 1},
        {"2009", 1},
        {"2010", 2},
        {"2013", 2},
        {"2014", 3},
        {"2017", 3},
        {"2018", 4},
        {"2021", 4},
        {"2022", 5},
        {"2026", 6},
        {"2005", 0},
        {"2002", 0},
        {"2001", -1},
        {" 2015 ", 3},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"20l8", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cicloPPA(c.ano), c.ciclo) << c.ano;
}

// The court codes given under the old cycle are cleared in the listed rows only, the new cycle is
// stored, and the message comes once; an unchanged cycle touches nothing.
TEST(RederivaCicloPPA, ClearsTheCourtCodesWhenTheCycleChanges) {
    // The year is the one in CADCLI.MEXER. The installation is created for 2018 in every case, so
    // the expected cycle cannot be coming from the folder or from TULK.INI. A stored NULL counts
    // as different from the computed cycle and therefore clears the codes as well.
    struct Case {
        const char* nome;
        const char* mexer;
        const char* ciclo;
        int cicloFinal;
        bool limpa;
    } cases[] = {
        {"2018 with cycle 3", "2018", "3", 4, true},       {"2017 with cycle 3", "2017", "3", 3, false},
        {"2021 with cycle 4", "2021", "4", 4, false},      {"2010 with no cycle stored", "2010", "NULL", 2, true},
        {"2023, outside the table", "2023", "4", 5, true}, {"2023 with cycle 5 stored", "2023", "5", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb(dadosBase(c.mexer, c.ciclo));
        msg::RecordingSink sink;
        // The result tells whether codes were cleared, not whether the step went well: an
        // unchanged cycle returns false without a message.
        EXPECT_EQ(rederivaCicloPPA(sink), c.limpa);
        const Estado e = estado(amb.base());
        EXPECT_EQ(e.ciclo, c.cicloFinal);
        EXPECT_EQ(e.codigos, c.limpa ? kLimpos : kTodos);
        if (c.limpa) {
            ASSERT_EQ(sink.messages().size(), 1u);
            EXPECT_EQ(sink.messages()[0].caption, "Atenção");
            EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Info);
            EXPECT_EQ(sink.messages()[0].text, kRefazer);
        } else {
            EXPECT_TRUE(sink.messages().empty());
        }
        // The client's CNPJ is loaded whether or not the cycle changed.
        EXPECT_EQ(CNPJ_CLIENTE, "12.345.678/0001-90");
        // The shared dataset must be handed back closed and with tag 0, because a post with tag 0
        // is applied at once and later users of the entity list depend on that.
        EXPECT_FALSE(amb.dm().CdsEntidade.isOpen());
        EXPECT_EQ(amb.dm().CdsEntidade.tag, 0);
        // A second start finds the cycle stored: nothing more happens.
        msg::RecordingSink again;
        // The first call stored the computed cycle, so the comparison now finds both equal. If the
        // cycle were not saved, each start would wipe codes the user had entered again.
        EXPECT_FALSE(rederivaCicloPPA(again));
        EXPECT_TRUE(again.messages().empty());
    }
}

// A row that cannot be written rolls everything back, the old cycle stays (so the step runs again
// at the next start), and no cleared code is left waiting in a dataset for a later apply.
TEST(RederivaCicloPPA, AFailedRowRollsBackAndLeavesNothingPending) {
    // The trigger refuses the update of a single organ, PODER '02', while the other rows could be
    // written. That makes a partial result possible, which the rollback has to undo. SET TERM
    // changes the terminator because the trigger body contains semicolons of its own.
    test::Ambiente amb(dadosBase("2018", "3") + R"(
CREATE EXCEPTION E_RECUSA 'codigo protegido';
SET TERM ^ ;
CREATE TRIGGER T_RECUSA FOR TABORGAO BEFORE UPDATE AS
BEGIN
  IF (OLD.PODER = '02') THEN EXCEPTION E_RECUSA;
END^
SET TERM ; ^
)");
    msg::RecordingSink sink;
    EXPECT_FALSE(rederivaCicloPPA(sink));
    const Estado e = estado(amb.base());
    EXPECT_EQ(e.ciclo, 3);
    EXPECT_EQ(e.codigos, kTodos);
    ASSERT_FALSE(sink.messages().empty());
    // The last message is the one checked, since others may come before it. The request to redo
    // the classification must be absent, because the old codes are still in place.
    EXPECT_EQ(sink.messages().back().text, kErroClassificacao);
    EXPECT_EQ(sink.messages().back().icon, msg::Icon::Error);
    EXPECT_EQ(sink.texts().count(kRefazer), 0);

    // A later change of one code through the entity list must send only that change.
    auto& ent = amb.dm().CdsEntidade;
    ent.Open();
    ASSERT_TRUE(ent.locate({1}));
    ent.edit();
    ent.setValue("CODZOVRAN", 555);
    ent.post();  // tag 0: applied at once
    ent.Close();
    // Had the failed run left its cleared codes pending, this apply would have sent them too and
    // entity 2 would read NULL here instead of 102.
    EXPECT_EQ(estado(amb.base()).codigos, (QStringList{"555", "102", "103", "201", "202", "203", "301", "302", "303"}));
}

TEST(RederivaCicloPPA, AnErrorRollsBackAndIsReported) {
    // Here the refusal comes from CADCLI, where the new cycle is stored, and not from a row that
    // holds codes. The codes must come back even so, because clearing them and storing the cycle
    // belong to one transaction.
    test::Ambiente amb(dadosBase("2018", "3") + R"(
CREATE EXCEPTION E_CADCLI 'cadastro bloqueado';
SET TERM ^ ;
CREATE TRIGGER T_CADCLI FOR CADCLI BEFORE UPDATE AS
BEGIN
  EXCEPTION E_CADCLI;
END^
SET TERM ; ^
)");
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);  // the application's handler shows its box through the process sink
    EXPECT_FALSE(rederivaCicloPPA(sink));
    const Estado e = estado(amb.base());
    EXPECT_EQ(e.ciclo, 3);
    EXPECT_EQ(e.codigos, kTodos);
    ASSERT_FALSE(sink.messages().empty());
    // The first box carries the database's own text behind a fixed prefix, so the user sees which
    // rule refused the write.
    EXPECT_TRUE(sink.messages()[0].text.startsWith("Ocorreu o seguinte erro: "))
        << sink.messages()[0].text.toStdString();
    EXPECT_TRUE(sink.messages()[0].text.contains("cadastro bloqueado"));
    EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Error);
    EXPECT_FALSE(amb.dm().CdsEntidade.isOpen());
    // The transaction object may be null, so it is tested before being asked. One left active
    // would keep the failed work open.
    EXPECT_FALSE(amb.dm().TRANSACAO && amb.dm().TRANSACAO->isActive());
}

TEST(RederivaCicloPPA, AYearThatIsNotANumberTouchesNothing) {
    // MEXER is an SQL NULL here, so no cycle can be computed. That must not be taken as a change:
    // the stored 3 stays and nothing is shown.
    test::Ambiente amb(dadosBase("NULL", "3"));
    msg::RecordingSink sink;
    EXPECT_FALSE(rederivaCicloPPA(sink));
    EXPECT_EQ(estado(amb.base()).codigos, kTodos);
    EXPECT_EQ(estado(amb.base()).ciclo, 3);
    EXPECT_TRUE(sink.messages().empty());
}

// The lowest script number accepted is 6782, so 6781 and 6782 stand on either side of the limit.
// On refusal the step shows one warning, asks for the program to end and closes the database
// connection.
TEST(VerificaScript, BelowTheLevelTheProgramEnds) {
    struct Case {
        int script;
        bool passa;
    } cases[] = {{6781, false}, {6782, true}, {8577, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        test::Ambiente amb(dadosBase("2018", "4", c.script));
        msg::RecordingSink sink;
        EXPECT_EQ(verificaScript(sink), c.passa);
        // The request to end is global state. Ambiente clears it when it is built and when it
        // goes, so a refused case does not carry over into the next one.
        EXPECT_EQ(data::terminoPedido(), !c.passa);
        if (c.passa) {
            EXPECT_TRUE(sink.messages().empty());
        } else {
            ASSERT_EQ(sink.messages().size(), 1u);
            EXPECT_EQ(sink.messages()[0].caption, "ATENÇÃO");
            EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Warning);
            EXPECT_EQ(sink.messages()[0].text,
                      "Script desatualizado!!!\rEntre no Módulo Principal > Menu Atualização > Atualizar e efetue o "
                      "download da Tabela de Definições (NIVOLE)!!!\r\rO sistema será finalizado...");
            EXPECT_FALSE(amb.dm().Conexao.connected());
        }
    }
}

TEST(VerificaScript, NoVersionRowReadsAsZero) {
    // With the table emptied there is no number to compare. The missing row counts as 0, which is
    // below 6782, so the program is refused and not let through.
    test::Ambiente amb(dadosBase("2018", "4") + "DELETE FROM VERSAO;");
    msg::RecordingSink sink;
    EXPECT_FALSE(verificaScript(sink));
}

// ---- The whole first show with the stand-in main module ----

namespace {
// Ambiente appends this text to the end of TULK.INI, so without a section header the keys fall
// under [TULK]. Each line ends in a line break, which lets a caller add another key after it.
QByteArray handOffIni(const QString& socket) {
    return ("CHAVE_MODULO_PRINCIPAL=#$%&\r\nAUTENTICACAO_MODULO_PRINCIPAL=ZOVRANTULKMODULO18\r\n"
            "SOCKET_MODULO_PRINCIPAL=" +
            socket + "\r\nESPERA_MODULO_PRINCIPAL=2000\r\n")
        .toUtf8();
}
// Both folder arguments are the installation's own, so the settings come from the TULK.INI just
// written. The second text is what the design cases fill in; it is empty otherwise.
signon::HandOffSettings handOff(const test::Ambiente& amb, const QString& second = {}) {
    return signon::readHandOffSettings(amb.pastaExe(), amb.pastaExe(), second, "ZOVRAN");
}
}  // namespace

TEST(AoExibir, RefusedHandOffEndsTheProgramBeforeAnyDatabaseStep) {
    QTemporaryDir sockets;
    const QString sock = sockets.filePath("mm.sock");
    test::Ambiente amb(dadosBase("2018", "3"), "2018", handOffIni(sock));
    test::ModuloPrincipal mm(amb.pastaExe(), {"--login-state", "F"});
    msg::RecordingSink sink;
    EXPECT_EQ(aoExibir(handOff(amb), sink), ResultadoExibicao::HandOffRecusado);
    EXPECT_TRUE(data::terminoPedido());
    EXPECT_EQ(sink.texts(), QStringList{"Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!"});
    // With year 2018 and cycle 3 stored, the rederivation would have written 4 and cleared codes.
    // Finding 3 and the full list proves that the show stopped at the hand-off.
    EXPECT_EQ(estado(amb.base()).ciclo, 3);
    EXPECT_EQ(estado(amb.base()).codigos, kTodos);
}

TEST(AoExibir, AcceptedHandOffSignsInAndRederivesTheCycle) {
    QTemporaryDir sockets;
    const QString sock = sockets.filePath("mm.sock");
    test::Ambiente amb(dadosBase("2018", "3"), "2018", handOffIni(sock));
    // The name has a blank and the fifth field is longer than what is kept, so both the parsing
    // and the cut of the answer are exercised.
    test::ModuloPrincipal mm(amb.pastaExe(), {"--login", "MARIA", "--name", "Maria Souza", "--field5", "12345"});
    msg::RecordingSink sink;
    EXPECT_EQ(aoExibir(handOff(amb), sink), ResultadoExibicao::Aberta);
    EXPECT_FALSE(data::terminoPedido());
    EXPECT_EQ(data::LOGIN_USUARIO, "MARIA");
    EXPECT_EQ(data::NOME_USUARIO, "Maria Souza");
    // The first three characters of the field are kept: "12345" becomes "123".
    EXPECT_EQ(data::SESSAO_CAMPO5, "123");
    EXPECT_TRUE(data::USUARIO_AUTENTICADO && data::PERMISSAO_MODULO && data::RESPOSTA_MODULO_PRINCIPAL);
    // This is the only message: script 8577 passes the level check silently, and the change from
    // cycle 3 to 4 produces the request to redo the classification.
    EXPECT_EQ(sink.texts(), QStringList{kRefazer});
    EXPECT_EQ(estado(amb.base()).ciclo, 4);
    EXPECT_EQ(estado(amb.base()).codigos, kLimpos);
}

// No main module is started for these cases, so the window can open only if design mode does
// without the hand-off. The cycle stored is already the right one for 2018, which keeps the
// rederivation out of the result.
TEST(AoExibir, DesignModeOnlyWhereTheSettingsAllowIt) {
    for (bool permite : {true, false}) {
        SCOPED_TRACE(permite);
        QTemporaryDir sockets;
        test::Ambiente amb(dadosBase("2018", "4"), "2018",
                           handOffIni(sockets.filePath("none.sock")) + (permite ? "PERMITE_DESIGN=S\r\n" : ""));
        msg::RecordingSink sink;
        const auto r = aoExibir(handOff(amb, "design"), sink);
        EXPECT_EQ(r, permite ? ResultadoExibicao::Aberta : ResultadoExibicao::HandOffRecusado);
        if (permite)
            EXPECT_EQ(data::LOGIN_USUARIO, "MASTER");
        else
            EXPECT_EQ(sink.texts(), QStringList{signon::text::kSoPeloModuloPrincipal});
    }
}

// ---- Creation ----

TEST(AoCriar, CaptionStatusPanesAndJournalEventsVersion) {
    test::Ambiente amb(dadosBase("2018", "4"));
    // The global is reset so that the 231 expected below has to come from the VERSAO row that
    // Ambiente puts in the journal-events database, and not from an earlier test. Its connection
    // must be closed again afterwards.
    data::VERSAO_EVENTOS_PCASP = 0;
    Criacao c = aoCriar(handOff(amb));
    EXPECT_EQ(c.caption, CAPTION_PRINCIPAL);
    // No executable lies in the folder yet, so the caption falls back to the fixed text.
    EXPECT_FALSE(c.captionDoArquivo);
    EXPECT_EQ(c.statusAno, "Exercício: 2018");
    EXPECT_EQ(c.statusCliente, "PREFEITURA MUNICIPAL DE TESTE");
    EXPECT_EQ(c.statusVersao, "Versão: " + data::versaoPrograma());
    EXPECT_EQ(data::VERSAO_EVENTOS_PCASP, 231);
    EXPECT_FALSE(amb.dm().ConexaoPCASP.connected());

    // With the installed executable beside it, the caption tells its date and the version.
    const QString exe = QDir(amb.pastaExe()).filePath("ZOVRAN8_2015.exe");
    // The content does not matter; the existence of the file and its modification time do.
    test::gravaTexto(exe, "MZ");
    const QDateTime quando(QDate(2024, 3, 5), QTime(14, 7, 9));
    QFile f(exe);
    // Qt sets a file time only on an open file. ReadWrite keeps the content, and no write follows
    // that would replace the time set here. The expected caption writes it with day first and two
    // digits each: 05/03/2024 14:07:09.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    f.close();
    c = aoCriar(handOff(amb));
    EXPECT_TRUE(c.captionDoArquivo);
    EXPECT_EQ(c.caption, "TULK 8.0 - MÓDULO ZOVRAN(2015) - Atualizado dia 05/03/2024 14:07:09 - Versão : " +
                             data::versaoPrograma());
}

// The word is recognised in whatever case it is written, but it counts only where the settings
// carry PERMITE_DESIGN=S. The refused word and the unknown word leave the login as it was.
TEST(AoCriar, UpperCaseDesignSignsInAsMasterAheadOfTheHandOff) {
    struct Case {
        const char* segundo;
        bool permite;
        const char* login;
    } cases[] = {{"DESIGN", true, "MASTER"},
                 {"Design", true, "MASTER"},
                 {"design", true, "MASTER"},
                 {"DESIGN", false, "ANTES"},
                 {"outro", true, "ANTES"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segundo);
        test::Ambiente amb(dadosBase("2018", "4"), "2018", c.permite ? "PERMITE_DESIGN=S\r\n" : "");
        // The login is global and would keep MASTER from the previous case, so a known value is
        // put back before each call.
        data::LOGIN_USUARIO = "ANTES";
        aoCriar(handOff(amb, c.segundo));
        EXPECT_EQ(data::LOGIN_USUARIO, c.login);
    }
}

// ---- Collector program and pages ----

TEST(Coletor, BatchFileFromTheSettingsOrTheDefault) {
    test::Ambiente amb(dadosBase("2018", "4"));
    amb.dm().Conexao.open();  // sets ANO_EXERCICIO
    const QString ini = QDir(amb.pastaExe()).filePath("ZOVRAN.INI");
    const QString padraoTeste = "C:\\Zovran\\Coletor2009-VersaoTestes\\Coletor.bat";
    const QString padraoProducao = "C:\\Zovran\\ColetorIntegrado-PrestacaoOficialFase1\\Coletor.bat";
    // The key name ends in the exercise's year, so 2018 does not read the keys of 2017. A value
    // found gets "\Coletor.bat" added as it stands: a folder ending in a backslash yields two, as
    // in D:\COLT\\Coletor.bat. A missing or empty key gives the default path, for each environment
    // separately.
    struct Case {
        const char* nome;
        QByteArray conteudo;  // empty: no ZOVRAN.INI
        QString teste, producao;
    } cases[] = {
        {"no settings file", {}, padraoTeste, padraoProducao},
        {"keys of the exercise", "[PATH]\r\nFILETESTE2018=D:\\COLT\\\r\nFILEPRODUCAO2018=D:\\COLP\\\r\n",
         "D:\\COLT\\\\Coletor.bat", "D:\\COLP\\\\Coletor.bat"},
        {"empty production key", "[PATH]\r\nFILETESTE2018=D:\\COLT\r\nFILEPRODUCAO2018=\r\n", "D:\\COLT\\Coletor.bat",
         padraoProducao},
        {"keys of another exercise", "[PATH]\r\nFILEPRODUCAO2017=D:\\COLP\\\r\n", padraoTeste, padraoProducao},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        // The cases share one installation, so the previous case's file has to go before the one
        // without settings can mean anything.
        QFile::remove(ini);
        if (!c.conteudo.isEmpty()) test::gravaTexto(ini, c.conteudo);
        // The unqualified Ambiente is the program's choice between Teste and Producao, not the
        // installation class test::Ambiente.
        EXPECT_EQ(arquivoColetor(Ambiente::Teste), c.teste);
        EXPECT_EQ(arquivoColetor(Ambiente::Producao), c.producao);
    }
}

TEST(Coletor, StartsTheBatchFileFromItsFolderWithoutAShell) {
    test::Ambiente amb(dadosBase("2018", "4"));
    amb.dm().Conexao.open();
    QTemporaryDir coletor;
    const QString marca = coletor.filePath("iniciado.txt");
    // A name with a blank and a quote: it reaches no shell.
    QDir(coletor.path()).mkpath("Coletor 'oficial'");
    const QString pasta = coletor.filePath("Coletor 'oficial'");
    const QString bat = pasta + "/Coletor.bat";
    // The script writes its working folder into the marker file, which shows both that it ran and
    // where it was started. The marker lies outside the quoted folder, so its own path holds no
    // quote that would break the script.
    test::gravaTexto(bat, ("#!/bin/sh\npwd > '" + marca + "'\n").toUtf8());
    // The file is started directly, so it needs the execute permission.
    QFile::setPermissions(bat, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder goes in without a trailing separator. The path built from it ends in
    // "\Coletor.bat" while the file lies at "/Coletor.bat", so the separator has to be converted
    // before the file can be found.
    test::gravaTexto(QDir(amb.pastaExe()).filePath("ZOVRAN.INI"),
                     ("[PATH]\r\nFILEPRODUCAO2018=" + pasta + "\r\n").toUtf8());
    const QString antes = QDir::currentPath();
    msg::RecordingSink sink;
    EXPECT_TRUE(abreColetor(Ambiente::Producao, sink));
    EXPECT_TRUE(sink.messages().empty());
    // The launch does not wait for the batch file, so the marker is polled for up to 5000 ms.
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(marca) && t.elapsed() < 5000) QThread::msleep(20);
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), QFileInfo(pasta).canonicalFilePath());
    // The working folder is given to the new process; the program's own must stay where it was,
    // since relative paths depend on it.
    EXPECT_EQ(QDir::currentPath(), antes);
}

TEST(Coletor, AMissingBatchFileIsTold) {
    test::Ambiente amb(dadosBase("2018", "4"));
    amb.dm().Conexao.open();
    // The production key is left out on purpose: one case is a configured folder that does not
    // exist, the other the default path.
    test::gravaTexto(QDir(amb.pastaExe()).filePath("ZOVRAN.INI"), "[PATH]\r\nFILETESTE2018=/nao/existe\r\n");
    bool lancou = false;
    // The launcher records a call and would report success. It must stay unused, because the check
    // for the file comes before the launch.
    const Lancador espia = [&](const QString&, const QStringList&, const QString&) { return lancou = true; };
    struct Case {
        Ambiente ambiente;
        QString texto;
    } cases[] = {
        {Ambiente::Teste,
         "O arquivo /nao/existe\\Coletor.bat não foi encontrado! Verifique se o Coletor Zovran "
         "(AMBIENTE DE TESTE) foi instalado corretamente ou se o caminho do arquivo esta definido "
         "corretamente nas configurações iniciais!"},
        {Ambiente::Producao,
         "O arquivo C:\\Zovran\\ColetorIntegrado-PrestacaoOficialFase1\\Coletor.bat não foi "
         "encontrado! Verifique se o Coletor Zovran (AMBIENTE DE PRODUÇÃO FASE 1) foi instalado "
         "corretamente ou se o caminho do arquivo esta definido corretamente nas configurações "
         "iniciais!"},
    };
    for (const auto& c : cases) {
        msg::RecordingSink sink;
        EXPECT_FALSE(abreColetor(c.ambiente, sink, espia));
        ASSERT_EQ(sink.messages().size(), 1u);
        EXPECT_EQ(sink.messages()[0].caption, "ATENÇÃO");
        EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Info);
        // The message shows the path as composed, with the backslash, so the user can compare it
        // with the setting.
        EXPECT_EQ(sink.messages()[0].text, c.texto);
    }
    EXPECT_FALSE(lancou);
}

TEST(Paginas, AddressesFromTheHostSettings) {
    test::Ambiente amb(dadosBase("2018", "4"));
    const QString ini = QDir(amb.pastaExe()).filePath("ZOVRAN.INI");
    test::gravaTexto(ini,
                     "[SITES]\r\nTESTE=https://teste.tce.example/\r\nPRODUCAO=https://prod.tce.example\r\n"
                     "DOCUMENTACAO=https://docs.tce.example\r\n");
    // The test address is used exactly as set, while the other two are hosts that get a fixed path
    // added.
    EXPECT_EQ(enderecoPagina(Pagina::SiteTeste).toString(), "https://teste.tce.example/");
    EXPECT_EQ(enderecoPagina(Pagina::SiteProducao).toString(), "https://prod.tce.example/sgu-web/inicioTelaLogin.do");
    // The accented page name goes out as percent-encoded UTF-8, so ç becomes %C3%A7 and õ becomes
    // %C3%B5.
    EXPECT_EQ(enderecoPagina(Pagina::Orientacoes).toString(QUrl::FullyEncoded),
              "https://docs.tce.example/vw_zovran_documentacao/Orienta%C3%A7%C3%B5es");
    QFile::remove(ini);
    EXPECT_TRUE(enderecoPagina(Pagina::SiteProducao).isValid());
    // Without ZOVRAN.INI a built-in host is used. Validity and path are checked, which leaves the
    // host free.
    EXPECT_EQ(enderecoPagina(Pagina::SiteProducao).path(), "/sgu-web/inicioTelaLogin.do");
}
