// The reconciliation package on an embedded database: balancing, the marks and locks of a clean
// run, what an error leaves, the staging rules, and the limits of the look-up that marks accounts.
#include "core/conciliacao/Documentos.h"
#include "db/conciliacao/Banco.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

using namespace zovran;
using monthly::MonthlyRun;
using monthly::Pacote;
using zovran::test::Banco;

namespace {

// Gives the state of an account in one month: 'S' while it is selected for sending, 'E' once it
// was sent. A missing row gives an empty string, which matches neither. The value is trimmed so
// that padding from the column cannot spoil the comparison.
QString situacao(Banco& b, const QString& conta, const QString& mes) {
    const auto v = db::scalar(b.cn(), "SELECT SIT FROM DESCON_CONCILIA WHERE CONTA = ? AND MES = ?", {conta, mes});
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Gives the date up to which the account is locked. No lock comes back as an invalid date, so the
// tests ask isValid() to see that an account is still open.
QDate trava(Banco& b, const QString& conta) {
    const auto v = db::scalar(b.cn(), "SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = ?", {conta});
    return v.isNull() ? QDate() : v.toDate();
}

// Validates a generated file against the schema for monthly reconciliations. If the schema cannot
// be loaded the result is also false, but erro stays untouched, so a failure with an empty message
// points at the fixture folder and not at the file.
bool valida(const QByteArray& bytes, QString* erro = nullptr) {
    const QString pasta = test::fixturePath("xsd");
    auto schema = xmlsafe::Schema::load(pasta + "/conciliacoes/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2015_A.XSD", pasta);
    if (!schema) return false;
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    if (erro) *erro = v.firstMessage();
    return v.ok();
}

}  // namespace

// The first number is the value without its point and the second its count of decimals:
// Decimal(125000, 4) is 12.5000 and must read "12.5". Only zeros after the point are dropped, so
// -10.00 becomes "-10" and keeps the zero of the ten.
TEST(Conciliacao, DifferenceText) {
    const struct {
        Decimal v;
        const char* texto;
    } casos[] = {{Decimal(400000, 4), "40"},
                 {Decimal(125000, 4), "12.5"},
                 {Decimal(-125, 4), "-0.0125"},
                 {Decimal(0, 4), "0"},
                 {Decimal(-1000, 2), "-10"}};
    for (const auto& c : casos) EXPECT_EQ(conciliacao::textoDiferenca(c.v), QString::fromUtf8(c.texto));
}

// A clean run marks every reconciled account of the run as sent and locks it at the month's last
// day; accounts of another entity with the same bank identification, and rows of other months,
// are not touched.
TEST(Conciliacao, CleanRunMarksOnlyTheRunsAccounts) {
    // Account 9999-6 belongs to entity 2 but has the same bank, agency and account number as
    // 12345-6, and a staged row for March as well. A look-up by bank identification alone would
    // mark it too. The February rows of 12345-6 do the same for a look-up that forgets the month.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + R"SQL(
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, CONTA_XML, DV_CONTA_XML, AGENCIA_XML, DVAGENCIA_XML) VALUES (6, 2, '111110102', '9999-6', '001', '1234', '12345', '6', '01234', '0');
INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('9999-6', '03', 'S');
INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('12345-6', '02', 'S');
INSERT INTO QVL_CONCILIA (CONTA_TULK, EXERC, MES, BANCO, CONTA_XML, DV_CONTA_XML, AGENCIA_XML, DV_AGENCIA_XML, SALDO_BANCO, SALDO_CONTABIL) VALUES ('9999-6', '2015', '03', '001', '12345', '6', '01234', '0', 0, 0);
INSERT INTO QVL_CONCILIA (CONTA_TULK, EXERC, MES, BANCO, CONTA_XML, DV_CONTA_XML, AGENCIA_XML, DV_AGENCIA_XML, SALDO_BANCO, SALDO_CONTABIL) VALUES ('12345-6', '2015', '02', '001', '12345', '6', '01234', '0', 0, 0);
)SQL");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();

    // All three accounts open in March must be marked and locked, each under its own code in
    // DESCON.
    for (const char* conta : {"12345-6", "7788-X", "7788-Y"}) {
        SCOPED_TRACE(conta);
        EXPECT_EQ(situacao(b, conta, "03"), "E");
        EXPECT_EQ(trava(b, conta), QDate(2015, 3, 31));
    }
    EXPECT_EQ(situacao(b, "9999-6", "03"), "S");
    EXPECT_FALSE(trava(b, "9999-6").isValid());
    EXPECT_EQ(situacao(b, "12345-6", "02"), "S");
    EXPECT_EQ(situacao(b, "5555-5", "03"), "S");  // the chamber's own account
    EXPECT_EQ(situacao(b, "3111-0", "03"), "S");  // never reconciled
    // A clean run also registers the delivery once in DESCRITOR; the runs with errors below leave
    // that table empty.
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CONCILIA' AND MES = '03'").toInt(), 1);
}

// What a run with an error line leaves: the file, the staged rows, and no mark or lock.
TEST(Conciliacao, ErrorsLeaveTheAccountsOpen) {
    // The amounts follow from account 12345-6, whose bank balance is 1000.00 and ledger balance
    // 980.00, with one outstanding debit of 20: 1000 - 20 = 980. Turning that debit into a credit
    // of group 1 gives 1000 + 20 - 980 = 40. Raising the ledger balance, group 5, to 992.50 gives
    // 980 - 992.50 = -12.5. The item of group 7 has no kind to be converted to, and 5 January 2016
    // lies after the exercise of 2015.
    const struct {
        const char* caso;
        const char* sql;
        const char* linha;
    } casos[] = {
        {"unbalanced",
         "UPDATE CONCILIA_ITEM SET GRUPO = 1, CREDI = 20, DEBIT = 0 WHERE CONTA = '12345-6' AND GRUPO = 2;",
         "Erro: Existe uma diferença de 40 na Conciliação Bancária da Conta: 12345-6."},
        {"half unbalanced", "UPDATE CONCILIA_SALDO SET SALDO = 992.50 WHERE CONTA = '12345-6' AND GRUPO = 5;",
         "Erro: Existe uma diferença de -12.5 na Conciliação Bancária da Conta: 12345-6."},
        {"bank refused", "UPDATE DESCON SET BANCO = '998' WHERE CONTA = '12345-6';",
         "ERRO: MÓDULO CONTAS - CONTA CORRENTE - 12345-6 BANCO INVÁLIDO->998"},
        {"item after the exercise",
         "UPDATE CONCILIA_ITEM SET DTLAN = '2016-01-05' WHERE CONTA = '7788-Y' AND GRUPO = 3;",
         "Erro: A data de lançamento não pode ser superior ao exercício (Conta: "},
        {"item of no kind",
         "INSERT INTO CONCILIA_ITEM (DATA, CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, ORDPG, DEBIT, CREDI) VALUES "
         "('2015-03-31', '12345-6', 7, '2015-03-30', 0, '9', 'ESTRANHO', 0, 1, 0);",
         "Erro: Movimento sem tipo na Conciliação Bancária da Conta Bancária: 12345 6 (DOC N.º 9 - ESTRANHO)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The change is appended to the fixture script, so it acts on the finished data, and each
        // case starts from a new database.
        Banco b(QString::fromUtf8(test::kConciliacaoSql) + QString::fromUtf8(c.sql) + u'\n');
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = b.run(3, {Pacote::Conciliacao});
        EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
        // The date line names the ledger account last looked up, which is not settled: its start is checked.
        const QString linha = QString::fromUtf8(c.linha);
        // The expected line may stand anywhere in the log. Only the date case ends in a blank and
        // is compared as a prefix; the others must equal a whole line.
        EXPECT_TRUE(std::any_of(r->logErros().begin(), r->logErros().end(), [&](const QString& l) {
            return linha.endsWith(u' ') ? l.startsWith(linha) : l == linha;
        })) << r->logErros().join("\n").toStdString();
        ASSERT_EQ(r->arquivosGerados().size(), 1);
        QString erro;
        // Even the refused bank must leave a file that satisfies the schema.
        EXPECT_TRUE(valida(test::leArquivo(r->arquivosGerados()[0]), &erro)) << erro.toStdString();
        // One bad account holds back all three: the marks and locks are given to the run as a
        // whole, not account by account.
        for (const char* conta : {"12345-6", "7788-X", "7788-Y"}) {
            EXPECT_EQ(situacao(b, conta, "03"), "S") << conta;
            EXPECT_FALSE(trava(b, conta).isValid()) << conta;
        }
        // The staged rows stay, one for each account, so the figures behind the error can still be
        // looked up.
        EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM QVL_CONCILIA WHERE EXERC = '2015' AND MES = '03'").toInt(),
                  3);
        EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 0);
    }
}

// Staging: identification from the account and agency codes, a negative item changes side,
// an item of amount 0 keeps its kind, and a second run replaces the month's rows.
TEST(Conciliacao, Staging) {
    // The two reversals are debits of 5 in a group counted as credits minus debits, so each comes
    // to 0 - 5 = -5. The third item has no amount on either side, so no sign can decide its kind.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + R"SQL(
INSERT INTO CONCILIA_ITEM (DATA, CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, ORDPG, DEBIT, CREDI) VALUES ('2015-03-31', '12345-6', 4, '2015-03-29', 0, '1', 'ESTORNO', 0, 5, 0);
INSERT INTO CONCILIA_ITEM (DATA, CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, ORDPG, DEBIT, CREDI) VALUES ('2015-03-31', '12345-6', 4, '2015-03-30', 0, '2', 'ESTORNO', 0, 5, 0);
INSERT INTO CONCILIA_ITEM (DATA, CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, ORDPG, DEBIT, CREDI) VALUES ('2015-03-31', '12345-6', 1, '2015-03-30', 0, '3', 'ZERO', 0, 0, 0);
)SQL");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // The second pass shows the replacement: if rows were added instead, the queries below would
    // find two balances and eight items where one and four are expected.
    for (int vez = 0; vez < 2; ++vez) {
        // Every account goes back to selected, whatever the first pass left, so that both passes
        // stage the same accounts.
        b.sql("UPDATE DESCON_CONCILIA SET SIT = 'S';\n");
        auto r = b.run(3, {Pacote::Conciliacao});
        // The result is not examined; this test is about the staged rows, which stay whether or
        // not the run logs errors.
        r->gera();
    }
    const auto q = db::query(b.cn(),
                             "SELECT BANCO, CONTA_XML, DV_CONTA_XML, AGENCIA_XML, DV_AGENCIA_XML, SALDO_BANCO, "
                             "SALDO_CONTABIL FROM QVL_CONCILIA WHERE CONTA_TULK = '12345-6' AND MES = '03'");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["BANCO"].toString(), "001");
    // The code "12345-6" is split at the dash into number and check digit.
    EXPECT_EQ(q[0]["CONTA_XML"].toString(), "12345");
    EXPECT_EQ(q[0]["DV_CONTA_XML"].toString(), "6");
    EXPECT_EQ(q[0]["AGENCIA_XML"].toString(), "01234");
    EXPECT_EQ(q[0]["DV_AGENCIA_XML"].toString(), "0");
    // Decimal(100000, 2) is 1000.00, the balance of the bank; the 980.00 below it is that of the
    // ledger.
    EXPECT_EQ(q[0]["SALDO_BANCO"].toDecimal(), Decimal(100000, 2));
    EXPECT_EQ(q[0]["SALDO_CONTABIL"].toDecimal(), Decimal(98000, 2));

    // Group 4 is kind 3 with credits minus debits: -5 becomes kind 4 with 5.
    const auto m = db::query(b.cn(),
                             "SELECT TIPO_TAG, VALOR, HISTORICO FROM QVL_CONCILIAMOV WHERE CONTA_TULK = '12345-6' AND "
                             "MES = '03' ORDER BY DATA, HISTORICO");
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0]["TIPO_TAG"].toInt(), 2);
    EXPECT_EQ(m[1]["TIPO_TAG"].toInt(), 4);
    EXPECT_EQ(m[1]["VALOR"].toDecimal(), Decimal(500, 2));
    // The history text is put together from the document number and the name of the item.
    EXPECT_EQ(m[2]["HISTORICO"].toString(), QString::fromUtf8("DOC N.º 2 - ESTORNO"));
    EXPECT_EQ(m[2]["TIPO_TAG"].toInt(), 4);
    EXPECT_EQ(m[3]["TIPO_TAG"].toInt(), 1);
    EXPECT_TRUE(m[3]["VALOR"].toDecimal().isZero());
}

// A month with no account selected: the normal file with the negative declaration, clean.
TEST(Conciliacao, NoAccountGivesTheNegativeDeclaration) {
    // Emptying the table removes the selection only; the accounts and their balances are still
    // there.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + "DELETE FROM DESCON_CONCILIA;\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    ASSERT_EQ(r->arquivosGerados().size(), 1);
    EXPECT_TRUE(r->arquivosGerados()[0].endsWith("ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML"));
    const QByteArray bytes = test::leArquivo(r->arquivosGerados()[0]);
    // The declaration takes the place of the reconciliations, so the two elements must not appear
    // together.
    EXPECT_TRUE(bytes.contains("<DeclaracaoNegativa>Nenhum dado a declarar</DeclaracaoNegativa>"));
    EXPECT_FALSE(bytes.contains("<Conciliacao>"));
    EXPECT_TRUE(valida(bytes));
}

// Only sent accounts of the "3111" chart keep the normal name but take the complement type.
TEST(Conciliacao, SentOnly3111KeepsTheNormalName) {
    // The account changes from selected to already sent, which is what makes the run treat the
    // file as a complement. The other accounts stay selected.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) +
            "UPDATE DESCON_CONCILIA SET SIT = 'E' WHERE CONTA = '3111-0';\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    r->gera();
    ASSERT_EQ(r->arquivosGerados().size(), 1);
    EXPECT_TRUE(r->arquivosGerados()[0].endsWith("/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML"));
    EXPECT_TRUE(test::leArquivo(r->arquivosGerados()[0]).contains("<gen:TipoDocumento>Complemento de Concilia"));
}

// An earlier package's error skips the package: no file, nothing staged.
TEST(Conciliacao, EarlierErrorSkipsThePackage) {
    Banco b(QString::fromUtf8(test::kConciliacaoSql));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    // The error is added after the preparation, at the point where a package run earlier would
    // have left it. The package is then asked directly through verifica, without gera, and its
    // refusal is what makes the run skip it.
    r->preparacao();
    r->erro(QStringLiteral("erro anterior"));
    conciliacao::PacoteConciliacao p;
    EXPECT_FALSE(p.verifica(*r));
}

TEST(Documentos, CnpjAndCpf) {
    // Punctuation is optional, but the count of digits and the check digits must be right. For CPF
    // 123456789 the weights 10 to 2 give 210, remainder 1 by 11, so the first digit is 0; the
    // weights 11 to 2 then give 255, remainder 2, so the second is 11 - 2 = 9. Numbers of one
    // repeated digit pass this arithmetic, 111.111.111-11 for example, and have to be refused
    // separately. An input mask left blank counts as no document.
    const struct {
        const char* texto;
        bool cnpj;
        bool cpf;
    } casos[] = {
        {"11.222.333/0001-81", true, false},  {"11222333000181", true, false},
        {"11.222.333/0001-82", false, false}, {"00.000.000/0000-00", false, false},
        {"11.222.333/0001-8", false, false},  {"11.222.333/0001-8a", false, false},
        {"123.456.789-09", false, true},      {"123.456.789-08", false, false},
        {"111.111.111-11", false, false},     {"", false, false},
        {"  .   .   /    -  ", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(conciliacao::cnpjValido(QString::fromUtf8(c.texto)), c.cnpj) << c.texto;
        EXPECT_EQ(conciliacao::cpfValido(QString::fromUtf8(c.texto)), c.cpf) << c.texto;
    }
}

// A cancel while the accounts are staged: no file, nothing staged, nothing marked.
TEST(Conciliacao, CancelWritesNoFile) {
    // Cancels from inside the run. The observer arms itself when the current file is announced
    // with a name beginning "Concilia", and sets the flag the next time the run processes events,
    // so the cancel falls within this package and not before it.
    struct Cancela : monthly::RunObserver {
        MonthlyRun* run = nullptr;
        bool armado = false;
        void arquivoAtual(const QString& nome) override { armado = nome.startsWith(QStringLiteral("Concilia")); }
        void processaEventos() override {
            if (armado && run) run->cancelFlag = 1;
        }
    } obs;
    Banco b(QString::fromUtf8(test::kConciliacaoSql));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    // The observer is declared before the run, so it outlives the run that calls it; the pointer
    // back to the run can only be set here, once the run exists.
    obs.run = r.get();
    r->setObserver(&obs);
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::Cancelado);
    EXPECT_TRUE(r->arquivosGerados().isEmpty());
    // The folder is checked as well as the list, since a file could be on disk without being
    // listed.
    EXPECT_FALSE(QFile::exists(b.pastaXml() + "/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML"));
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM QVL_CONCILIA").toInt(), 0);
    EXPECT_EQ(situacao(b, "12345-6", "03"), "S");
}

namespace {

// Writes a small file for the tests; it is closed when f goes out of scope, before the caller goes
// on. The assertion ends only this helper, not the test that called it.
void grava(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// A file that cannot be written keeps the accounts selected and unlocked: the next run delivers
// them again in the normal file, not in an empty complement.
TEST(Conciliacao, FailedWriteLeavesTheAccountsOpen) {
    Banco b(QString::fromUtf8(test::kConciliacaoSql));
    // The good folder is kept because the setting is overwritten just below and restored for the
    // second run.
    const QString pasta = b.pastaXml();
    const QString arquivoComum = b.pasta.path() + "/nao-e-pasta";
    grava(arquivoComum, "texto");
    // The output folder now points at an ordinary file, so no folder can be created there and no
    // file written below it.
    b.ini[QStringLiteral("DIR2015")] = arquivoComum;
    {
        msg::RecordingSink rec({true});  // "Deseja criar?" the folder: yes, and creating it fails
        msg::ScopedSink guard(rec);
        auto r = b.run(3, {Pacote::Conciliacao});
        // A failed write gives Falha, not ComErros: the data had no error, the delivery did.
        EXPECT_EQ(r->gera(), MonthlyRun::Resultado::Falha);
        EXPECT_TRUE(r->arquivosGerados().isEmpty());
        // The system's reason; the collector is not named, the file is held by no program.
        EXPECT_FALSE(
            rec.texts().contains("Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!"));
        EXPECT_TRUE(rec.texts().contains("Não foi possível gravar o arquivo " + arquivoComum +
                                         "/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML. O caminho " + arquivoComum +
                                         " passa por um arquivo que não é uma pasta."))
            << rec.texts().join("\n").toStdString();
        for (const char* conta : {"12345-6", "7788-X", "7788-Y"}) {
            EXPECT_EQ(situacao(b, conta, "03"), "S") << conta;
            EXPECT_FALSE(trava(b, conta).isValid()) << conta;
        }
        EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 0);
    }

    // The same database is used again, so this run starts from exactly what the failed one left.
    // Had the accounts been marked as sent, there would be nothing left to deliver.
    b.ini[QStringLiteral("DIR2015")] = pasta;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    ASSERT_EQ(r->arquivosGerados().size(), 1);
    EXPECT_TRUE(r->arquivosGerados()[0].endsWith("/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML"));
    const QByteArray bytes = test::leArquivo(r->arquivosGerados()[0]);
    // The three open accounts give two reconciliation elements in the file.
    EXPECT_EQ(bytes.count("<Conciliacao>"), 2);
    EXPECT_FALSE(bytes.contains("DeclaracaoNegativa"));
    EXPECT_EQ(situacao(b, "12345-6", "03"), "E");
}

// The closing months reconcile the accounts of 31 December under their own month.
TEST(Conciliacao, ClosingMonthsReconcile31December) {
    // Months 13 and 14 have no calendar days of their own. Selection, file name and mark use the
    // month number, while balances, items and lock use 31 December.
    for (const char* mm : {"13", "14"}) {
        SCOPED_TRACE(mm);
        const QString m = QString::fromLatin1(mm);
        // The added figures balance, 700.00 in the bank less the charge of 10.00 being the 690.00
        // of the ledger, so the run is clean and goes on to mark the account.
        Banco b(QString::fromUtf8(test::kConciliacaoSql) +
                "INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('12345-6', '" + m + "', 'S');\n" + R"SQL(
INSERT INTO CONCILIA_SALDO (DATA, CONTA, GRUPO, SALDO) VALUES ('2015-12-31', '12345-6', 0, 700.00);
INSERT INTO CONCILIA_SALDO (DATA, CONTA, GRUPO, SALDO) VALUES ('2015-12-31', '12345-6', 5, 690.00);
INSERT INTO CONCILIA_ITEM (DATA, CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, ORDPG, DEBIT, CREDI) VALUES ('2015-12-31', '12345-6', 2, '2015-12-30', 0, '42', 'TARIFA DEZEMBRO', 0, 10.00, 0);
)SQL");
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = b.run(m.toInt(), {Pacote::Conciliacao});
        ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        ASSERT_EQ(r->arquivosGerados().size(), 1);
        EXPECT_TRUE(r->arquivosGerados()[0].endsWith("/ZOVRAN_CONCILIACAO_2015_" + m + "_ENT_1.XML"));
        const QByteArray bytes = test::leArquivo(r->arquivosGerados()[0]);
        EXPECT_TRUE(bytes.contains("<gen:MesExercicio>" + m.toLatin1() + "</gen:MesExercicio>"));
        // The bank balance comes from the December row of group 0, which shows that month 13 or 14
        // was translated to 31 December.
        EXPECT_TRUE(bytes.contains("<SaldoBanco>700.00</SaldoBanco>")) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("<Data>2015-12-30</Data>"));
        EXPECT_FALSE(bytes.contains("DeclaracaoNegativa"));
        QString erro;
        EXPECT_TRUE(valida(bytes, &erro)) << erro.toStdString();
        EXPECT_EQ(situacao(b, "12345-6", m), "E");
        EXPECT_EQ(trava(b, "12345-6"), QDate(2015, 12, 31));
        // The selection of March for the same account is left alone, because the mark goes by
        // month.
        EXPECT_EQ(situacao(b, "12345-6", "03"), "S");
    }
}

// A failing account query is reported with its cause and writes no file: the file delivered
// earlier stays, and no negative declaration stands for accounts that could not be read.
TEST(Conciliacao, FailingAccountQueryWritesNoFile) {
    // The procedure that supplies the balances is replaced by one that always raises an exception,
    // with the same parameters and columns so that the query still prepares.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + R"SQL(
CREATE EXCEPTION E_SALDOS 'saldos indisponiveis';
SET TERM ^ ;
ALTER PROCEDURE CONCILIA (DATA VARCHAR(10))
RETURNS (CONTA VARCHAR(12), GRUPO INTEGER, SALDO NUMERIC(15,2))
AS
BEGIN
  EXCEPTION E_SALDOS;
  SUSPEND;
END^
SET TERM ; ^
)SQL");
    const QString anterior = b.pastaXml() + "/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML";
    // The earlier file has a text no run would write, so any overwriting or removal shows in the
    // comparison below.
    grava(anterior, "entregue antes");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
    EXPECT_TRUE(r->arquivosGerados().isEmpty());
    // The line must carry the text of the database exception, not just say that something failed.
    EXPECT_TRUE(std::any_of(r->logErros().begin(), r->logErros().end(), [](const QString& l) {
        return l.startsWith("ERRO: ") && l.contains("saldos indisponiveis");
    })) << r->logErros().join("\n").toStdString();
    EXPECT_EQ(test::leArquivo(anterior), "entregue antes");
    EXPECT_EQ(situacao(b, "12345-6", "03"), "S");
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM QVL_CONCILIA").toInt(), 0);
}

// The procedure of the outstanding items computes every account of the date at each call: one
// call serves the whole run, whatever the number of accounts.
TEST(Conciliacao, OneCallOfTheItemsProcedurePerRun) {
    // The replaced procedure returns the same items but advances a sequence at each call. Firebird
    // keeps sequences outside transactions, so the count stays right even if a transaction of the
    // run is rolled back.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + R"SQL(
CREATE SEQUENCE CHAMADAS_ITENS;
SET TERM ^ ;
ALTER PROCEDURE CONCILIA_ZOVRAN (DATA VARCHAR(10))
RETURNS (CONTA VARCHAR(12), GRUPO INTEGER, DTLAN DATE, NTRANSF INTEGER, CHEQN VARCHAR(20),
         NOME VARCHAR(100), NOMEGRUPO VARCHAR(100), ORDPG INTEGER, DEBIT NUMERIC(15,2),
         CREDI NUMERIC(15,2))
AS
DECLARE VARIABLE N BIGINT;
BEGIN
  N = GEN_ID(CHAMADAS_ITENS, 1);
  FOR SELECT CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, NOMEGRUPO, ORDPG, DEBIT, CREDI
      FROM CONCILIA_ITEM WHERE DATA = CAST(:DATA AS DATE)
      INTO :CONTA, :GRUPO, :DTLAN, :NTRANSF, :CHEQN, :NOME, :NOMEGRUPO, :ORDPG, :DEBIT, :CREDI DO
    SUSPEND;
END^
SET TERM ; ^
)SQL");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    // An increment of 0 reads the sequence without advancing it.
    EXPECT_EQ(db::scalar(b.cn(), "SELECT GEN_ID(CHAMADAS_ITENS, 0) FROM RDB$DATABASE").toInt(), 1);
    // The five items of the month are all staged, so the single call did serve every account.
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM QVL_CONCILIAMOV WHERE MES = '03'").toInt(), 5);
}

// When the marks cannot be committed after the file was written, the file goes too: no file
// stands for accounts that are not marked as sent.
TEST(Conciliacao, RefusedCommitRemovesTheFile) {
    // Two triggers work together. The first notes in the context of the transaction that a row was
    // set to 'E'; the second refuses the commit of a transaction with that note. Other commits of
    // the run go through, so the failure comes at the marks, after the file was written.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + R"SQL(
CREATE EXCEPTION E_MARCAS 'marcas recusadas';
SET TERM ^ ;
CREATE TRIGGER DESCON_CONCILIA_ENVIO FOR DESCON_CONCILIA AFTER UPDATE AS
DECLARE VARIABLE X INTEGER;
BEGIN
  IF (NEW.SIT = 'E') THEN X = RDB$SET_CONTEXT('USER_TRANSACTION', 'MARCOU', '1');
END^
CREATE TRIGGER RECUSA_MARCAS ON TRANSACTION COMMIT AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'MARCOU') = '1') THEN EXCEPTION E_MARCAS;
END^
SET TERM ; ^
)SQL");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
    EXPECT_TRUE(rec.texts().contains("Erro ao Gerar o XML!!!!"));
    // The file is taken off the list as well as from the disk.
    EXPECT_TRUE(r->arquivosGerados().isEmpty());
    EXPECT_FALSE(QFile::exists(b.pastaXml() + "/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML"));
    // The marks and the locks fall with the refused commit, so the next run finds the accounts
    // still selected.
    for (const char* conta : {"12345-6", "7788-X", "7788-Y"}) {
        EXPECT_EQ(situacao(b, conta, "03"), "S") << conta;
        EXPECT_FALSE(trava(b, conta).isValid()) << conta;
    }
}

// Staged rows the engine refuses: the message, no file, nothing staged, and none of the lines the
// file's checks would have written (here an unbalanced account).
TEST(Conciliacao, RefusedStagingWritesNoFileAndNoLine) {
    // The first statement is the unbalanced case used earlier, which would log a difference of 40.
    // The trigger refuses the items of 7788-Y only, which shows that staging is all or nothing:
    // the rows of the other accounts must not remain either.
    Banco b(QString::fromUtf8(test::kConciliacaoSql) + R"SQL(
UPDATE CONCILIA_ITEM SET GRUPO = 1, CREDI = 20, DEBIT = 0 WHERE CONTA = '12345-6' AND GRUPO = 2;
CREATE EXCEPTION E_ESTAGIO 'estagio recusado';
SET TERM ^ ;
CREATE TRIGGER RECUSA_ITEM FOR QVL_CONCILIAMOV BEFORE INSERT AS
BEGIN
  IF (NEW.CONTA_TULK = '7788-Y') THEN EXCEPTION E_ESTAGIO;
END^
SET TERM ; ^
)SQL");
    const QString anterior = b.pastaXml() + "/ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML";
    grava(anterior, "entregue antes");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(3, {Pacote::Conciliacao});
    r->gera();
    EXPECT_TRUE(rec.texts().contains("Erro ao Gerar o XML!!!!"));
    EXPECT_TRUE(r->arquivosGerados().isEmpty());
    EXPECT_EQ(test::leArquivo(anterior), "entregue antes");
    // The missing line shows the order: rows are staged before the checks are reported, so a
    // refused staging leaves no remark about a file that was never written.
    EXPECT_FALSE(std::any_of(r->logErros().begin(), r->logErros().end(), [](const QString& l) {
        return l.contains(QString::fromUtf8("diferença"));
    })) << r->logErros().join("\n").toStdString();
    // Both tables are checked, since balances without their items would be half a staging.
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM QVL_CONCILIA").toInt(), 0);
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM QVL_CONCILIAMOV").toInt(), 0);
    EXPECT_EQ(situacao(b, "12345-6", "03"), "S");
}
