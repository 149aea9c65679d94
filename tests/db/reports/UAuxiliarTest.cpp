// Report support against a fresh embedded Firebird database of the suite's schema: publishing
// rights, storing PDFs in TAB_TRANSP_WEB, header texts, group filters and contas-correntes sums.
#include "core/reports/UAuxiliar.h"
#include "platform/cipher/StringCipher.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// addUser encrypts with this key and PODE_PUBLICAR_WEB receives it to check the rows, so both
// sides must use the same one.
const QString kKey = QStringLiteral("!@#$");

// The static pointer is set up on the first call only, so each test that renders a report can call
// this without caring whether another did so before.
void app() {
    static int argc = 1;
    static char arg0[] = "db_reports";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    Q_UNUSED(a);
}

// The defaults give a client in SP, in 2015, that publishes. Entity 1 exists only in this CADCLI
// row, and the header tests expect its name and address wherever the client stands in for an
// entity or group.
std::unique_ptr<test::TestDatabase> clientDb(const QString& est = "SP", int year = 2015, const QString& transp = "S") {
    auto db = test::TestDatabase::withSchema();
    db::exec(db->connection(),
             "INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, ENDERE, EMPRESA, TRANSP_WEB) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {"11.111.111/0001-11", year, est, "PREFEITURA MUNICIPAL DE TESTE", "RUA DA MATRIZ, 1", 1, transp});
    return db;
}

// Both the user code and the rights are stored as encrypted hex text, so a row written in plain
// text would not stand for a real user here.
void addUser(db::Connection& cn, const QString& code, const QString& rights) {
    const cipher::StringCipher c(kKey);
    db::exec(cn, "INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (?, ?)",
             {c.textToCriptoHex(code), c.textToCriptoHex(rights)});
}

// Puts the flag after 19 letters N, at index 19 of 22. The other positions are all N, so code that
// read a neighbouring position would find no right and fail the allowed case.
QString rightsWith20th(QChar flag) { return QString(19, u'N') + flag + QStringLiteral("NN"); }

}  // namespace

TEST(Relatorios, CompletaConta) {
    // Zeros are added on the right up to the wanted length: "1111" with 9 digits gains five. A
    // longer code is returned whole, never cut, as the ten-digit case shows.
    const struct {
        const char* in;
        int digits;
        const char* out;
    } cases[] = {
        {"1111", 9, "111100000"},
        {"111111111", 9, "111111111"},
        {"1111111112", 9, "1111111112"},
        {"", 3, "000"},
    };
    for (const auto& c : cases) EXPECT_EQ(COMPLETA_CONTA(c.in, c.digits), c.out) << c.in;
    EXPECT_FALSE(RETORNA_FALSO());
}

TEST(Relatorios, PublishingRightOfTheSignedInUser) {
    // Outside design mode two conditions must both hold: TRANSP_WEB is "S" and the 20th letter of
    // the user's rights is "S". Nineteen letters S give no right, since the position that counts
    // is absent. Design mode passes even with no user row and a client that does not publish.
    const struct {
        const char* name;
        const char* transp;
        QString rights;  // empty: the user has no row
        bool design;
        bool allowed;
    } cases[] = {
        {"client publishes, right S", "S", rightsWith20th('S'), false, true},
        {"client does not publish", "N", rightsWith20th('S'), false, false},
        {"right N", "S", rightsWith20th('N'), false, false},
        {"rights shorter than 20", "S", QString(19, u'S'), false, false},
        {"unknown user", "S", QString(), false, false},
        {"design mode", "N", QString(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = clientDb("SP", 2015, c.transp);
        if (!c.rights.isEmpty()) addUser(db->connection(), "JOAO'S", c.rights);  // an apostrophe is only data
        EXPECT_EQ(PODE_PUBLICAR_WEB(db->connection(), {"JOAO'S", c.design}, kKey), c.allowed);
    }
    // Another user's rights never count for the one signed in.
    auto db = clientDb();
    addUser(db->connection(), "MARIA", rightsWith20th('S'));
    EXPECT_FALSE(PODE_PUBLICAR_WEB(db->connection(), {"JOAO", false}, kKey));
    EXPECT_FALSE(PODE_PUBLICAR_WEB(db->connection(), {"MARIA", false}, "bad key")) << "errors mean no right";
}

TEST(Relatorios, PublishReplacesTheStoredPdf) {
    app();
    auto db = clientDb();
    auto& cn = db->connection();
    QTemporaryDir dir;
    // Each call overwrites the same file. The QFile is local to the lambda, so it is closed and
    // its bytes are flushed before the caller hands the path on for publishing.
    auto pdfFile = [&dir](const QByteArray& body) {
        const QString path = dir.filePath("r.pdf");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(body);
        return path;
    };
    Publicacao p;
    p.exercicio = 2015;
    p.entidade = 1;
    p.grupo = "PRESTACAO";
    p.subgrupo = "RREO";
    p.codigoRel = "RREO1";
    p.titulo = "Balanço Orçamentário";
    msg::RecordingSink sink;
    // The guard is declared after the sink and so is destroyed first; the sink therefore stays
    // alive for as long as messages are sent to it.
    msg::ScopedSink guard(sink);

    // a stored row without period is replaced by any period
    p.arquivoPdf = pdfFile("%PDF-primeiro");
    ASSERT_TRUE(PUBLICA_TRANSPARENCIA(cn, p)) << sink.texts().join("|").toStdString();
    p.periodo = "1B";
    p.arquivoPdf = pdfFile("%PDF-segundo");
    ASSERT_TRUE(PUBLICA_TRANSPARENCIA(cn, p));
    auto rows = db::query(cn, "SELECT PERIODO, PDF, RELATORIO FROM TAB_TRANSP_WEB");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["PERIODO"].toTrimmed(), "1B");
    EXPECT_EQ(rows[0]["PDF"].toBlob(), QByteArray("%PDF-segundo"));

    // another period is another row; the same period again replaces it
    p.periodo = "2B";
    p.arquivoPdf = pdfFile("%PDF-terceiro");
    ASSERT_TRUE(PUBLICA_TRANSPARENCIA(cn, p));
    p.arquivoPdf = pdfFile("%PDF-quarto");
    ASSERT_TRUE(PUBLICA_TRANSPARENCIA(cn, p));
    rows = db::query(cn, "SELECT PERIODO, PDF FROM TAB_TRANSP_WEB ORDER BY PERIODO");
    ASSERT_EQ(rows.size(), 2u);
    // Ordering by period puts "2B" second, so this reads the row that was published twice.
    EXPECT_EQ(rows[1]["PDF"].toBlob(), QByteArray("%PDF-quarto"));

    // the report printed here: a real PDF is stored
    report::Report r;
    r.title = "RELATÓRIO";
    r.table = report::Table({"A"});
    // With no file path, the PDF is made from the report that relatorio points to. That is a plain
    // pointer, so r has to outlive the call. The new codigoRel keeps this row apart from the two
    // above and lets the query find it alone.
    p.arquivoPdf.clear();
    p.relatorio = &r;
    p.codigoRel = "RGF1";
    ASSERT_TRUE(PUBLICA_TRANSPARENCIA(cn, p));
    const QByteArray stored = db::scalar(cn, "SELECT PDF FROM TAB_TRANSP_WEB WHERE CODIGOREL = ?", {"RGF1"}).toBlob();
    EXPECT_TRUE(stored.startsWith("%PDF-")) << stored.left(20).toStdString();
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join("|").toStdString();
}

TEST(Relatorios, PublishFailuresAreReported) {
    auto db = clientDb();
    auto& cn = db->connection();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    Publicacao p;
    p.exercicio = 2015;
    p.grupo = "1";
    p.subgrupo = "1";
    p.codigoRel = "X";
    // The path does not exist, so this failure comes from reading the file, while the next one
    // comes from the database. Both have to return false and leave one message each.
    p.arquivoPdf = "/nonexistent/x.pdf";
    EXPECT_FALSE(PUBLICA_TRANSPARENCIA(cn, p)) << "a missing PDF is not a success";
    // The database refuses the row (a trigger of the table raises an exception on every write).
    db::exec(cn, "CREATE EXCEPTION E_TRANSP_RECUSADA 'publicação recusada'");
    db::exec(cn,
             "CREATE TRIGGER TAB_TRANSP_WEB_RECUSA FOR TAB_TRANSP_WEB BEFORE INSERT OR UPDATE AS "
             "BEGIN EXCEPTION E_TRANSP_RECUSADA; END");
    QTemporaryDir dir;
    p.arquivoPdf = dir.filePath("a.pdf");
    QFile f(p.arquivoPdf);
    f.open(QIODevice::WriteOnly);
    f.write("%PDF");
    // The file object is still in scope when the publishing call runs, so it has to be closed here
    // for the content to be on disk.
    f.close();
    EXPECT_FALSE(PUBLICA_TRANSPARENCIA(cn, p));
    ASSERT_EQ(sink.texts().size(), 2);
    for (const QString& t : sink.texts()) EXPECT_TRUE(t.startsWith("O seguinte erro ocorreu:")) << t.toStdString();
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM TAB_TRANSP_WEB").toInt(), 0);
}

TEST(Relatorios, HeaderTextsAndGroupFilter) {
    auto db = clientDb();
    auto& cn = db->connection();
    db::exec(cn,
             "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC) VALUES (2, 'Câmara Municipal', 'T', 'Praça "
             "2', '22')");
    // Entity 3 differs from entity 2 in MNOME, and the cases below expect the two to be treated
    // differently: entity 2 heads the report under its own name with an empty ENTI text, while
    // entity 3 leaves the client's name on top and appears as "ENTIDADE: ...".
    db::exec(cn,
             "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC) VALUES (3, 'Fundo de saúde', 'F', 'Rua 3', "
             "'33')");
    db::exec(cn, "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (5, 'Administração direta')");
    db::exec(cn, "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (6, 'Vazio')");
    // The members are added as 3 and then 1, yet the filter is expected as "(COL=1 OR COL=3)", so
    // the result must be sorted and not follow insertion order.
    db::exec(cn, "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (5, 3)");
    db::exec(cn, "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (5, 1)");
    // The kind says how the code is read: 0 is the consolidated report, 1 an entity and 2 a group.
    // An unknown text name gives back the caller's own default, here "inalterado". ENTI texts are
    // put in upper case, accented letters included.
    const struct {
        const char* what;
        int code;
        int kind;
        QString expected;
    } cases[] = {
        {"ENTI", 0, 0, "CONSOLIDADO"},
        {"NOME", 0, 0, "PREFEITURA MUNICIPAL DE TESTE"},
        {"NOME", 2, 1, QStringLiteral("Câmara Municipal")},
        {"CNPJ", 2, 1, "22"},
        {"ENTI", 2, 1, ""},
        {"NOME", 3, 1, "PREFEITURA MUNICIPAL DE TESTE"},
        {"ENTI", 3, 1, QStringLiteral("ENTIDADE: FUNDO DE SAÚDE")},
        {"ENDERECO", 5, 2, "RUA DA MATRIZ, 1"},
        {"ENTI", 5, 2, QStringLiteral("GRUPO: ADMINISTRAÇÃO DIRETA")},
        {"OUTRO", 5, 2, "inalterado"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DADOS_CABECALHO(cn, c.what, c.code, c.kind, "inalterado"), c.expected) << c.what << c.code << c.kind;

    const FiltroGrupo g = FILTRO_GRUPO_EMPRESA(cn, "COL", 5);
    EXPECT_EQ(g.descricao, QStringLiteral("Administração direta"));
    EXPECT_EQ(g.filtro, "(COL=1 OR COL=3)");
    // Group 6 has a description but no members. Both fields come back empty, so a caller must test
    // the filter before joining it to a WHERE clause.
    const FiltroGrupo empty = FILTRO_GRUPO_EMPRESA(cn, "COL", 6);
    EXPECT_TRUE(empty.descricao.isEmpty() && empty.filtro.isEmpty());
    EXPECT_TRUE(ESTADO_SP(cn));
    EXPECT_FALSE(ESTADO_BA(cn));
}

TEST(Relatorios, ContaCorrenteQueryOnlyForSaoPauloFrom2010) {
    const struct {
        const char* est;
        int year;
        bool query;
    } cases[] = {{"SP", 2015, true}, {"SP", 2009, false}, {"BA", 2015, false}};
    for (const auto& c : cases) {
        auto db = clientDb(c.est, c.year);
        FiltroContaCorrente f;
        f.tipo = "(4)";
        // An empty sql is the sign that there is no query for this client; both the state and the
        // year have to fit.
        EXPECT_EQ(!FILTRO_CONTA_CORRENTE(db->connection(), f).sql.isEmpty(), c.query) << c.est << c.year;
    }
}

// 2 000 zero-balance accounts: far more than an IN list of literals may hold.
TEST(Relatorios, ZeroBalanceAccountsWithoutALiteralList) {
    auto db = clientDb();
    auto& cn = db->connection();
    {
        db::Transaction tx(cn);
        // One server-side block creates accounts 900000000 to 900001999. Each gets a debit of 10
        // under CODRE 'A' and a credit of 10 under 'B', so the account is zero as a whole though
        // neither group is. The IDs run from 0 to 3999, which leaves 99999 free for the row below.
        db::exec(tx,
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < 2000) DO BEGIN "
                 "  INSERT INTO CONPLA_TCE (BALCO, GRUPO, ESPECIFIC) VALUES ('9' || LPAD(:I, 8, '0'), 'P', '(4)'); "
                 "  INSERT INTO CONDIA_TCE (ID, UG, BALCO, IE, DEBIT, CREDI, CODRE) VALUES (2 * :I, 1, '9' || LPAD(:I, "
                 "8, '0'), '1', 10, 0, 'A'); "
                 "  INSERT INTO CONDIA_TCE (ID, UG, BALCO, IE, DEBIT, CREDI, CODRE) VALUES (2 * :I + 1, 1, '9' || "
                 "LPAD(:I, 8, '0'), '1', 0, 10, 'B'); "
                 "  I = I + 1; END END");
        db::exec(tx, "INSERT INTO CONPLA_TCE (BALCO, GRUPO, ESPECIFIC) VALUES ('800000000', 'P', '(4)')");
        db::exec(tx,
                 "INSERT INTO CONDIA_TCE (ID, UG, BALCO, IE, DEBIT, CREDI, CODRE) VALUES (99999, 1, '800000000', '1', "
                 "5, 0, 'A')");
        tx.commit();
    }
    FiltroContaCorrente f;
    f.tipo = "(4)";
    f.saldoZero = true;
    f.unidade = 1;
    // No movement belongs to units 2 or 3, so they must widen the unit condition without changing
    // the result.
    f.unidadesMesmoCodigo = {2, 3};
    const ConsultaConta q = FILTRO_CONTA_CORRENTE(cn, f);
    ASSERT_FALSE(q.sql.isEmpty());
    EXPECT_FALSE(q.sql.contains("'900000001'")) << "no value is pasted into the text";
    const auto rows = db::query(cn, q.sql, q.params);
    // The zero test is made per account but the rows come per CODRE: 2000 accounts with 2 groups
    // each give 4000 rows. Testing each group by itself would give none.
    EXPECT_EQ(rows.size(), 4000u) << "two CODRE groups per zero-balance account, none of 800000000";
    for (const auto& r : rows) EXPECT_NE(r["BALCO"].toTrimmed(), "800000000");

    // The same filter is reused, so saldoZero has to be switched off before somenteNaoZero asks
    // for the opposite.
    f.saldoZero = false;
    f.conta = "800000000";
    f.somenteNaoZero = true;
    const ConsultaConta one = FILTRO_CONTA_CORRENTE(cn, f);
    const auto r1 = db::query(cn, one.sql, one.params);
    ASSERT_EQ(r1.size(), 1u);
    // Decimal(500, 2) is 5.00: the account's only debit of 5 less no credit.
    EXPECT_EQ(r1[0]["SALDO"].toDecimal(), Decimal(500, 2));
}
