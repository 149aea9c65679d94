// The data module in this process against generated installations: connections and their
// before-connect steps, the gate without messages, the dataset events, and the database-error
// translator's checks that read the exercise database.
#include <QFile>
#include <gtest/gtest.h>

#include "Instalacao.h"
#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/Platform.h"
#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/shell/Inicio.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

using namespace zovran;
using namespace zovran::data;
using zovran::testing::InstalacaoTeste;

namespace {

// The data module over an installation, with the boxes recorded.
struct Modulo {
    // Members are destroyed in reverse order, so the data module goes first, then the sink's
    // guard, the sink and last the installation whose files the module has open. Keep this order
    // when adding a member.
    InstalacaoTeste inst;
    msg::RecordingSink sink;
    msg::ScopedSink guard{sink};
    std::unique_ptr<TDM> dm;
    // The installation and the sink are in place before the body runs, so a box shown while TDM is
    // being built is recorded too. The termination request and the executable folder are
    // process-wide: both are set afresh before TDM is created, because its constructor already
    // reads settings.
    explicit Modulo(datagen::OpcoesInstalacao o = {}, datagen::Opcoes op = {}) : inst(o, op) {
        limpaTermino();
        setPastaExecutavel(inst.raiz());
        dm = std::make_unique<TDM>();
    }
    // Opens the exercise file directly, bypassing the data module. A test that reads through it
    // sees what the module has committed, not what its datasets still hold in memory.
    db::Connection conexao() {
        db::Connection cn;
        db::ConnectParams p;
        p.database = inst.inst().exercicio;
        cn.open(p);
        return cn;
    }
    db::Value valor(const QString& sql, const db::Params& p = {}) {
        auto cn = conexao();
        return db::scalar(cn, sql, p);
    }
    void exec(const QString& sql, const db::Params& p = {}) {
        auto cn = conexao();
        db::exec(cn, sql, p);
    }
};

// Another process attached to a database file (isql-fb) for as long as the object lives: the
// embedded engine in its default mode lets one process at a time open the file.
class OutroProcesso {
public:
    // Starting the process does not mean it has attached yet. The constructor sends a query and
    // blocks until the marker comes back, which proves that the file is held before the test tries
    // to open it.
    explicit OutroProcesso(const QString& arquivo) {
        p_.start("isql-fb", {"-q", "-user", "SYSDBA", arquivo});
        p_.write("SELECT 'ANEXADO' FROM RDB$DATABASE;\n");
        // Output may arrive in pieces, so it is gathered until the whole marker is there. The loop
        // gives up after 20 seconds without new output, and the expectation below then fails with
        // isql's own error text.
        QByteArray out;
        while (!out.contains("ANEXADO") && p_.waitForReadyRead(20000)) out += p_.readAllStandardOutput();
        EXPECT_TRUE(out.contains("ANEXADO")) << p_.readAllStandardError().toStdString();
    }
    // Waits for the process to end, by force after 10 seconds, so that the database file is
    // released before the installation declared ahead of this object is destroyed.
    ~OutroProcesso() {
        p_.closeWriteChannel();  // isql ends at the end of its input
        if (!p_.waitForFinished(10000)) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }

private:
    QProcess p_;
};

}  // namespace

TEST(DataModule, CreationSetsTheAccountMaskFigures) {
    Modulo m;
    EXPECT_EQ(DIGITOS_CONTA, 9);
    EXPECT_EQ(NIVEIS_CONTA, 6);
    EXPECT_EQ(DM, m.dm.get());
    EXPECT_TRUE(tratamentoInstalado());
    EXPECT_FALSE(m.dm->Conexao.connected());  // nothing opens before the first use
}

TEST(DataModule, GateWithoutMessages) {
    {
        // An installation at version 229 is refused. With the argument false the refusal gives no
        // box, and it leaves the exercise connection open but the journal-events one closed.
        Modulo m({.nroVersao = 229});
        EXPECT_FALSE(shell::VERIFICA_VERSAO_BANCO(false));
        EXPECT_TRUE(m.sink.messages().empty());
        EXPECT_TRUE(m.dm->Conexao.connected());
        EXPECT_FALSE(m.dm->ConexaoPCASP.connected());
        EXPECT_FALSE(m.dm->CdsAux.Active());
    }
    {
        // An unreadable journal-events database: message C is shown whatever the argument.
        Modulo m({.pcasp = false});
        EXPECT_FALSE(shell::VERIFICA_VERSAO_BANCO(false));
        // ASSERT rather than EXPECT, because the next line indexes the second box and must not run
        // with fewer.
        ASSERT_EQ(m.sink.messages().size(), 2u);
        EXPECT_TRUE(m.sink.messages()[1].text.startsWith("Para utilizar essa versão do contas!"));
        EXPECT_FALSE(m.dm->ConexaoPCASP.connected());
    }
    {
        Modulo m;
        EXPECT_TRUE(shell::VERIFICA_VERSAO_BANCO(true));
        EXPECT_TRUE(m.sink.messages().empty());
        // The gate leaves the journal-events connection closed after a success as well, so later
        // code has to open it for itself.
        EXPECT_FALSE(m.dm->ConexaoPCASP.connected());
    }
}

// TESTA_CONEXAO answers with a bool and must not throw: a missing file under a known code
// (NADA.FDB, B) and a known file under an unknown code (TULK2015.FDB, XYZ) both give false.
// TULK2014.FDB opens under DA because the installation is generated with the previous year.
TEST(DataModule, TrialConnection) {
    Modulo m({.anterior = true});
    struct Caso {
        const char* arquivo;
        const char* codigo;
        bool abre;
    } casos[] = {{"TULK2015.FDB", "D", true},   {"TULK2015.FDB", "B", true},   {"TULK2014.FDB", "DA", true},
                 {"TCE_PCASP.FDB", "TD", true}, {"TCE.FDB", "TB", true},       {"TULK2013.FDB", "DA2", false},
                 {"NADA.FDB", "B", false},      {"TULK2015.FDB", "XYZ", false}};
    for (const auto& c : casos) EXPECT_EQ(TESTA_CONEXAO(c.arquivo, c.codigo), c.abre) << c.arquivo << " " << c.codigo;
}

TEST(DataModule, MissingDatabaseIsNotADatabaseInUse) {
    struct Caso {
        const char* nome;
        // Pointers to members let one loop body serve both databases: this one picks the file path
        // in the installation, the next the matching connection in the data module.
        QString datagen::Instalacao::*arquivo;
        TConexao TDM::*conexao;
        QString inexistente;  // the step's message for a missing file
        bool termina;         // and the program is asked to end
    } casos[] = {
        {"exercise", &datagen::Instalacao::exercicio, &TDM::Conexao,
         "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.", true},
        {"journal events", &datagen::Instalacao::pcasp, &TDM::ConexaoPCASP,
         "Base de Dados com o plano de contas ZOVRAN não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            Modulo m;
            // The file can be removed after the module is built because creating the module does
            // not open it; the check for a missing file runs at open().
            ASSERT_TRUE(QFile::remove(m.inst.inst().*c.arquivo));
            EXPECT_ANY_THROW(((*m.dm).*c.conexao).open());
            ASSERT_EQ(m.sink.messages().size(), 1u);
            EXPECT_EQ(m.sink.messages()[0].caption, "Erro na Base de Dados");
            EXPECT_EQ(m.sink.messages()[0].icon, msg::Icon::Error);
            EXPECT_EQ(m.sink.messages()[0].text, c.inexistente);
            // Both texts announce the end of the program, but only the exercise database sets the
            // termination request. The table's flag decides here, not the wording.
            EXPECT_EQ(terminoPedido(), c.termina);
        }
        {
            // Held by another process: the engine's error goes to the translator; the program goes on.
            Modulo m;
            // Declared after the module so that it is destroyed first, and started before open()
            // so that the other process holds the file when the module tries.
            OutroProcesso outro(m.inst.inst().*c.arquivo);
            EXPECT_THROW(((*m.dm).*c.conexao).open(), db::DbError);
            ASSERT_EQ(m.sink.messages().size(), 1u);
            const auto& box = m.sink.messages()[0];
            EXPECT_EQ(box.caption, "Erro");
            EXPECT_TRUE(box.text.startsWith("Ocorreram Problemas...\r")) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains("already opened")) << box.text.toStdString();
            EXPECT_FALSE(terminoPedido());
        }
    }
}

TEST(DataModule, RefusedPasswordFileStopsTheOpenWithItsReason) {
    Modulo m;
    const QString senha = m.inst.raiz() + "/senha";
    {
        QFile f(senha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("segredo\n");
    }
    // Read permission for others is what gets the file refused. It is set explicitly, so the
    // result does not depend on the umask of whoever runs the test.
    ASSERT_TRUE(
        QFile::setPermissions(senha, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // The setting is written after the module was built, so this also shows that the password file
    // is looked up when the connection opens.
    m.inst.tulk("Arquivo_Senha_Banco", senha);
    try {
        m.dm->Conexao.open();
        FAIL() << "opened with a password file others may read";
    } catch (const ArquivoSenhaError& e) {
        EXPECT_TRUE(e.text().contains("pode ser lido por outros usuários")) << e.text().toStdString();
        // The error explains the refusal without ever quoting the file's content.
        EXPECT_FALSE(e.text().contains("segredo"));
    }
    EXPECT_TRUE(m.sink.messages().empty());  // no trial connection, no "not found" box
    EXPECT_FALSE(m.dm->Conexao.connected());

    // Same module and same setting, only the permission changes. The second open succeeds, so an
    // earlier refusal is not remembered.
    ASSERT_TRUE(QFile::setPermissions(senha, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    m.dm->Conexao.open();  // the embedded engine takes the password and ignores it
    EXPECT_TRUE(m.dm->Conexao.connected());
}

TEST(DataModule, ConnectionsAndTheirYears) {
    Modulo m({.anterior = true});
    EXPECT_EQ(db::scalar(m.dm->ConexaoAnt.connection(), "SELECT MEXER FROM CADCLI").toInt(), 2014);
    EXPECT_EQ(db::scalar(m.dm->Conexao.connection(), "SELECT MEXER FROM CADCLI").toInt(), 2015);
    // Opening a connection sets the shared ANO_EXERCICIO, and the layout name carries that year.
    EXPECT_EQ(ANO_EXERCICIO, "2015");
    EXPECT_EQ(LAYOUT_CONTASCORRENTES, "ZOVRAN_CONTASCORRENTES_2015_A");
    EXPECT_EQ(db::scalar(m.dm->ConexaoTCEFDB.connection(), "SELECT COUNT(*) FROM VERSAO").toInt(), 0);
    EXPECT_EQ(db::scalar(m.dm->plano.connection(), "SELECT NROVERSAO FROM VERSAO").toInt(), 230);
    EXPECT_TRUE(m.sink.messages().empty());

    // Without Ano the journal-events connection takes 2014, the chart and court tables 2007.
    m.dm->ConexaoPCASP.close();
    m.dm->plano.close();
    m.dm->ConexaoTCEFDB.close();
    m.inst.tulk("Ano", "");
    // Removes the key altogether, so the opens below meet an absent year and not merely a blank
    // one.
    ini::IniFile(m.inst.inst().tulkIni).deleteKey("TULK", "Ano");
    m.dm->ConexaoPCASP.open();
    // Each open may overwrite the shared year, so it is checked straight after the open concerned,
    // before the next one replaces it: 2014 here, 2007 after the chart.
    EXPECT_EQ(ANO_EXERCICIO, "2014");
    m.dm->plano.open();
    EXPECT_EQ(ANO_EXERCICIO, "2007");
    m.dm->ConexaoTCEFDB.open();
    EXPECT_EQ(ANO_EXERCICIO, "2007");
}

TEST(DataModule, EntityListTakesNoNewRowsAndAppliesEachPost) {
    Modulo m;
    auto& ent = m.dm->CdsEntidade;
    ent.Open();
    const int n = ent.recordCount();
    ASSERT_EQ(n, 3);
    ent.Append();
    // Append is undone at once: the count stays at 3 and the set is back in Browse, so no
    // half-made row is left pending.
    EXPECT_EQ(ent.recordCount(), n);
    EXPECT_EQ(ent.state(), db::RowSetState::Browse);

    ASSERT_TRUE(ent.locate({2}));
    ent.edit();
    ent.setValue("CODZOVRAN", 4242);
    ent.post();
    // No change is left pending after the post, and the separate connection already reads 4242:
    // with tag 0 each post goes straight to the table.
    EXPECT_EQ(ent.changeCount(), 0);
    EXPECT_EQ(m.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 4242);

    // Tag 1: the caller batches and applies once.
    ent.tag = 1;
    ent.edit();
    ent.setValue("CODZOVRAN", 17);
    ent.post();
    // The post stored 17 only in the dataset, so the table still holds 4242 until ApplyUpdates is
    // called.
    EXPECT_EQ(m.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 4242);
    EXPECT_EQ(ent.ApplyUpdates(0), 0);
    ent.tag = 0;
    EXPECT_EQ(m.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 17);
}

TEST(DataModule, OrganCourtCodeSetsItsMainUnit) {
    Modulo m;
    auto& uo = m.dm->CDS_UO;
    uo.Open();
    ASSERT_TRUE(uo.locate({QString("02"), QString("01")}));
    EXPECT_EQ(uo.field("UO").toString(), "0201");
    const QString unidade = "SELECT CODZOVRAN FROM TABUNIDADE WHERE PODER = '02' AND ORGAO = '01' AND UNIDADE = '00'";
    // Written behind the open dataset's back. The unit now holds 77, so the 0 expected below can
    // only come from posting the organ.
    m.exec("UPDATE TABUNIDADE SET CODZOVRAN = 77 WHERE PODER = '02' AND ORGAO = '01' AND UNIDADE = '00'");

    uo.edit();
    uo.setValue("CODZOVRAN", 55);
    uo.post();
    EXPECT_EQ(m.valor("SELECT CODZOVRAN FROM TABORGAO WHERE PODER = '02' AND ORGAO = '01'").toInt(), 55);
    // The organ gets 55 but its unit 00 gets 0, not a copy of the code. Clearing the organ's code
    // below turns the unit's to null instead.
    EXPECT_EQ(m.valor(unidade).toInt(), 0);

    uo.edit();
    uo.setValue("CODZOVRAN", db::Value());
    uo.post();
    EXPECT_TRUE(m.valor(unidade).isNull());
    EXPECT_TRUE(m.sink.messages().empty());
}

TEST(DataModule, RejectedUnitChangeIsToldAndSkipped) {
    Modulo m;
    m.exec("CREATE EXCEPTION E_UNIDADE 'codigo recusado'");
    // The trigger names the exception, so that has to exist first. It refuses only the code 999
    // and lets other updates of the table through.
    m.exec(
        "CREATE TRIGGER TABUNIDADE_BU FOR TABUNIDADE BEFORE UPDATE AS BEGIN "
        "IF (NEW.CODZOVRAN = 999) THEN EXCEPTION E_UNIDADE; END");
    auto& ue = m.dm->CDS_UE;
    ue.Open();
    ue.first();
    ue.edit();
    ue.setValue("CODZOVRAN", 999);
    // The server's refusal must not escape from post(): it is turned into one box, with the
    // server's text between a fixed opening and a fixed ending.
    ue.post();
    ASSERT_EQ(m.sink.messages().size(), 1u);
    const QString t = m.sink.messages()[0].text;
    EXPECT_TRUE(t.startsWith("Atenção: O seguinte erro ocorreu: \r\r")) << t.toStdString();
    EXPECT_TRUE(t.contains("codigo recusado"));
    EXPECT_TRUE(t.endsWith("\r\rOperação Cancelada !!!"));
}

TEST(TrataErroBancoDb, DiscountDetailKeyReadsTheSuiteParameters) {
    const QString e =
        "violation of UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" ... _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD";
    struct Caso {
        const char* receita;
        const char* desconto;
        bool caixaDetalhe;
    } casos[] = {{"N", "S", true}, {"S", "N", true}, {"S", "S", false}};
    // The detail box appears when either parameter is N; with both at S the general text is used.
    // Each case gets its own installation, so neither the inserted parameters nor the recorded
    // boxes carry over.
    for (const auto& c : casos) {
        Modulo m;
        // The value is stored with a trailing blank. In the third case "S " must still count as S,
        // or the detail box would appear there too.
        m.exec("INSERT INTO CONFIG_TULK (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RECEITA_DETALHE', ?)",
               {QString(c.receita) + " "});
        m.exec("INSERT INTO CONFIG_TULK (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CTA_PAG_DESCO', ?)",
               {QString(c.desconto)});
        TRATA_ERRO_BANCO(e);
        const auto& msgs = m.sink.messages();
        ASSERT_EQ(msgs.size(), 1u) << c.receita << c.desconto;
        if (c.caixaDetalhe) {
            EXPECT_EQ(msgs[0].caption, "Atenção");
            EXPECT_EQ(msgs[0].icon, msg::Icon::Warning);
            EXPECT_TRUE(msgs[0].text.startsWith("Violação de Chave Única de Detalhamento"));
            EXPECT_TRUE(msgs[0].text.endsWith("Descrição do problema: \r" + e));
        } else {
            EXPECT_EQ(msgs[0].text, "Ocorreram Problemas...\r" + e);
        }
    }
}

TEST(TrataErroBancoDb, BlockedDatabase) {
    const QString e = "Operação não permitida, banco de dados bloqueado!";
    {
        Modulo m;
        // The name and message put in CADCLI must come back inside the box, which shows that the
        // translator reads the table and does not rely on the error text alone.
        m.exec("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'MARIA', BLOQMSG = 'Fechamento do mês'");
        TRATA_ERRO_BANCO(e);
        ASSERT_EQ(m.sink.messages().size(), 1u);
        EXPECT_EQ(m.sink.messages()[0].caption, "Erro");
        EXPECT_EQ(m.sink.messages()[0].icon, msg::Icon::Error);
        EXPECT_EQ(
            m.sink.messages()[0].text,
            "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será "
            "cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\rMensagem do usuário: Fechamento do mês\r\rErro:" +
                e);
    }
    {
        // Same error, but no block recorded in CADCLI: the text is shown unchanged, without the
        // lines about who blocked the database.
        Modulo m;
        TRATA_ERRO_BANCO(e);
        ASSERT_EQ(m.sink.messages().size(), 1u);
        EXPECT_EQ(m.sink.messages()[0].caption, "Erro");
        EXPECT_EQ(m.sink.messages()[0].text, e);
    }
}

TEST(AppExceptionDb, LostConnectionReopensTheExerciseConnection) {
    Modulo m;
    m.dm->Conexao.open();
    // Started on the attachment that is about to be replaced, so its state afterwards tells a real
    // reconnection from a connection merely left open.
    db::Transaction tx(m.dm->Conexao.connection());
    AppException(db::DatasetError("Unable to complete network request to host \"srv\"."));
    EXPECT_FALSE(tx.isActive());  // the old attachment is gone
    EXPECT_TRUE(m.dm->Conexao.connected());
    // A query has to work as well, since connected() alone would not prove that the new attachment
    // is usable.
    EXPECT_EQ(db::scalar(m.dm->Conexao.connection(), "SELECT MEXER FROM CADCLI").toInt(), 2015);
    ASSERT_EQ(m.sink.messages().size(), 1u);
    EXPECT_TRUE(m.sink.messages()[0].text.startsWith("FALHA DE CONEXÃO. TENTE NOVAMENTE!!"));
}

TEST(DataModule, DeliveredFileEntersTheRecentFilesList) {
    Modulo m;
    EXPECT_EQ(m.dm->CaptionForm(), "Zovran (" + versaoPrograma() + ")");
    const QString pastaD = caminhoSistema(CAMINHO_POR_CODIGO("D"));
    const QString arquivo = m.inst.raiz() + "/SAIDA/CADASTROS.XML";
    // The test only writes the file; the entry in the recent-files list, kept in the folder of
    // code D, is a side effect of this call.
    xml::GRAVA_XML({"<?xml version=\"1.0\"?>", "<Raiz/>"}, arquivo, "");
    QFile lista(pastaD + "ARQZOVRANRECENTE.XML");
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly)) << lista.fileName().toStdString();
    EXPECT_TRUE(lista.readAll().contains(arquivo.toUtf8()));
}

TEST(DataModule, CourtAddressOfTheNamespacesComesFromTheSettings) {
    struct Caso {
        const char* nome;
        const char* valor;  // nullptr: the key is absent
        QString esperado;
    } casos[] = {
        {"absent", nullptr, "http://tribunal.example"},
        {"blank", "   ", "http://tribunal.example"},
        {"another host", "https://homologa.example.org", "https://homologa.example.org"},
        {"trailing slashes dropped", " https://homologa.example.org// ", "https://homologa.example.org"},
    };
    for (const auto& c : casos) {
        // The address is process-wide. Starting from a stale one proves that the absent and blank
        // cases actively restore the default and do not just keep what was there.
        layouts::setCourtAddress("http://stale.example");
        InstalacaoTeste inst;
        // Has to be written before TDM is created, since the constructor takes the address. Modulo
        // builds both in one go, so the steps are spelled out here.
        if (c.valor) ini::IniFile(inst.inst().zovranIni).writeString("PATH", "ENDERECO_TRIBUNAL", c.valor);
        limpaTermino();
        setPastaExecutavel(inst.raiz());
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        auto dm = std::make_unique<TDM>();
        EXPECT_EQ(layouts::courtAddress(), c.esperado) << c.nome;
        EXPECT_EQ(layouts::courtNamespace("generico"), c.esperado + "/zovran/xml/generico") << c.nome;
        // A changed setting is taken at the next open of the exercise connection.
        ini::IniFile(inst.inst().zovranIni).writeString("PATH", "ENDERECO_TRIBUNAL", "http://outro.example");
        dm->Conexao.open();
        EXPECT_EQ(layouts::courtAddress(), "http://outro.example") << c.nome;
    }
    // Puts the default back, because the last case leaves another address behind for the tests
    // that run later in the same process.
    layouts::setCourtAddress("http://tribunal.example");
}
