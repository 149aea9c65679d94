// The reconciliation accounts form on an embedded database, offscreen: which accounts it lists,
// adding one or all under the previous-month rule, removing, and unlocking a sent account.
#include "ui/monthly_forms/UContaConciliacao.h"

#include "db/conciliacao/Banco.h"

#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QCheckBox>
#include <QTest>

using namespace zovran;
using zovran::test::Banco;
using zovran::ui::TFrmContaConciliacao;

namespace {

// April: three accounts of the city hall open in the month, one of them sent in March; one of
// the chamber; one closed in February; one "3111" account.
const char* kContas = R"SQL(
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN, SALDOINICIAL, SALDOBANCO) VALUES (1, 1, '111110102', '100-1', '001', '1234-5', 'MOVIMENTO', '2015-01-01', 10, 0);
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN, SALDOINICIAL, SALDOBANCO) VALUES (2, 1, '111110103', '200-2', '104', '0987', 'FUNDEB', '2015-01-01', 0, 0);
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN, SALDOINICIAL, SALDOBANCO) VALUES (3, 1, '111110104', '300-3', '237', '1111', 'SAUDE', '2015-01-01', 50, 0);
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN) VALUES (4, 2, '111110102', '400-4', '001', '2222', 'CAMARA', '2015-01-01');
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN, DATA_ENCERRA) VALUES (5, 1, '111110105', '500-5', '001', '3333', 'ENCERRADA', '2015-01-01', '2015-02-28');
INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN) VALUES (6, 1, '311110101', '600-6', '001', '3333', 'APLICACAO', '2015-01-01');
INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '100-1', '2015-02-10', 5, 0);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (2, '300-3', '2015-03-10', 5, 0);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (3, '400-4', '2015-03-10', 5, 0);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (4, '500-5', '2015-02-10', 5, 0);
INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (5, '600-6', '2015-02-10', 5, 0);
INSERT INTO ORDCAIBANCO (ID, CONTA, DTCONCILIA) VALUES (1, '200-2', '2015-04-05');
INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('100-1', '03', 'E');
INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('400-4', '04', 'S');
)SQL";

// Reads the account numbers, held in column 2, in display order. Hidden rows are skipped, so the
// result is what the user sees even when a filter only hides rows.
QStringList contas(QTableWidget* g) {
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i)
        if (!g->isRowHidden(i)) r << g->item(i, 2)->text();
    return r;
}

// Makes the row of the given account current, which the add, remove and unlock actions work on. If
// the account is not listed the current row stays as it was, so a wrong number would act on
// another account.
void escolhe(QTableWidget* g, const QString& conta) {
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->item(i, 2)->text() == conta) g->setCurrentCell(i, 0);
}

// Gives the state stored for an account in a month. An empty string means there is no row, which
// is how the tests see that an account was refused or removed.
QString sit(Banco& b, const char* conta, const char* mes) {
    const auto v = db::scalar(b.cn(), "SELECT SIT FROM DESCON_CONCILIA WHERE CONTA = ? AND MES = ?",
                              {QString::fromUtf8(conta), QString::fromUtf8(mes)});
    return v.isNull() ? QString() : v.toString().trimmed();
}

}  // namespace

// Every slot loads the same accounts into a new database, some with extra rows appended. The
// entity and the month are set before show(), because the lists are expected to be filled for them
// as soon as the window is shown.
class TstContaConciliacao : public QObject {
    Q_OBJECT

private slots:
    void listsTheEntitysOpenAccounts() {
        Banco b(QString::fromUtf8(kContas));
        TFrmContaConciliacao f(b.cn());
        f.ENTIDADE = "1";
        f.MES = "04";
        f.show();
        QCOMPARE(f.lblref->text(), QString::fromUtf8("Mês de Referência: ABRIL"));
        // The month "04" becomes the last day of April, kept as text with points.
        QCOMPARE(f.DTFIM, QString("30.04.2015"));
        // Three accounts are left out: 400-4 belongs to entity 2, 500-5 was closed on 28 February,
        // before the month began, and 600-6 has a BALCO starting with 3111.
        QCOMPARE(contas(f.gridpesquisa), (QStringList{"100-1", "200-2", "300-3"}));
        // The only April row in the script is that of 400-4, another entity's account. The row of
        // 100-1 is for March and does not count as a choice for April.
        QCOMPARE(contas(f.DBGrid1), QStringList{});
        f.EdConta->setText("2");
        QCOMPARE(contas(f.gridpesquisa), QStringList{"200-2"});
        // Emptied so that the name filter is tested alone; with "2" still in the box, 300-3 would
        // not be expected in the list.
        f.EdConta->clear();
        f.EdDescricao->setText("SAU");
        QCOMPARE(contas(f.gridpesquisa), QStringList{"300-3"});
    }

    // Sent last month, or without balances and earlier movement: accepted; otherwise refused.
    void addingFollowsThePreviousMonthRule() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(kContas));
        TFrmContaConciliacao f(b.cn());
        f.ENTIDADE = "1";
        f.MES = "04";
        f.show();
        // 300-3 is the refused case: it has an opening balance of 50 and a movement on 10 March,
        // but no row saying March was sent.
        escolhe(f.gridpesquisa, "300-3");
        f.SpeedButton4Click();
        QCOMPARE(rec.messages().back().text,
                 QString::fromUtf8("Não foi enviada Conciliação da Conta 300-3 no mês anterior!!!"));
        // The refusal comes before anything is written, so no April row exists.
        QCOMPARE(sit(b, "300-3", "04"), QString());
        f.SpeedButton1Click();  // adds the others, refuses 300-3 again
        // 100-1 also has a balance and earlier movement, but its March row is "E", sent, and that
        // is enough. 200-2 was not sent in March; it passes because both balances are zero and it
        // has no movement in ORDCAI.
        QCOMPARE(sit(b, "100-1", "04"), QString("S"));
        QCOMPARE(sit(b, "200-2", "04"), QString("S"));
        // An account added moves from the left list to the right one, and the refused one stays
        // behind. One refusal does not stop the others from being added.
        QCOMPARE(contas(f.gridpesquisa), QStringList{"300-3"});
        QCOMPARE(contas(f.DBGrid1), (QStringList{"100-1", "200-2"}));
    }

    // "Remove all" removes the window's unsent rows only; a sent row cannot be removed.
    void removingKeepsOtherEntitiesAndSentRows() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // Two April rows are added to the common script: 100-1 already sent, "E", and 200-2 only
        // chosen, "S".
        Banco b(QString::fromUtf8(kContas) +
                QStringLiteral("INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('100-1', '04', 'E');\n"
                               "INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('200-2', '04', 'S');\n"));
        TFrmContaConciliacao f(b.cn());
        f.ENTIDADE = "1";
        f.MES = "04";
        f.show();
        QCOMPARE(contas(f.DBGrid1), (QStringList{"100-1", "200-2"}));
        escolhe(f.DBGrid1, "100-1");
        // Removing a single row acts on the current one, here the sent account, and is refused
        // with a message.
        f.SpeedButton5Click();
        QCOMPARE(rec.messages().back().text, QString::fromUtf8("Registro já enviado ao Zovran!!!"));
        f.SpeedButton6Click();
        // Removing deletes the row instead of changing its state, so the account has no April
        // state left.
        QCOMPARE(sit(b, "200-2", "04"), QString());
        QCOMPARE(sit(b, "100-1", "04"), QString("E"));
        QCOMPARE(sit(b, "400-4", "04"), QString("S"));  // the chamber's choice stays
        QCOMPARE(contas(f.DBGrid1), QStringList{"100-1"});
    }

    // Unlocking: refused while a later month was sent; otherwise the lock goes back a month.
    void unlocking() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // 200-2 is sent in both March and April, and its lock stands at the end of April. 300-3
        // has the same lock but no month sent.
        Banco b(QString::fromUtf8(kContas) +
                QStringLiteral("INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('200-2', '03', 'E');\n"
                               "INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES ('200-2', '04', 'E');\n"
                               "UPDATE DESCON SET TRAVA_CONCILIA = '2015-04-30' WHERE CONTA IN ('200-2', '300-3');\n"));
        TFrmContaConciliacao f(b.cn());
        f.ENTIDADE = "1";
        f.MES = "04";
        f.show();
        // April comes after March and is still "E", so March cannot be opened before it; months
        // are unlocked from the latest backwards.
        f.DESBLOQUEIA_CONTA("03", "200-2");
        QVERIFY(rec.messages().back().text.contains(QString::fromUtf8("não pode ser desbloqueada")));
        QCOMPARE(sit(b, "200-2", "03"), QString("E"));
        escolhe(f.DBGrid1, "200-2");
        f.DesbloquearConta1Click();
        // Unlocking keeps the row and turns it from sent back to chosen.
        QCOMPARE(sit(b, "200-2", "04"), QString("S"));
        // The lock moves from 30 April to 31 March, the last day of the month before the unlocked
        // one.
        QCOMPARE(db::scalar(b.cn(), "SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '200-2'").toDate(),
                 QDate(2015, 3, 31));
        // For January the month before lies in the previous year: the lock is cleared to null
        // instead of moving to 31 December. No sent month of 300-3 stands in the way.
        f.DESBLOQUEIA_CONTA("01", "300-3");
        QVERIFY(db::scalar(b.cn(), "SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '300-3'").isNull());
    }
};

QTEST_MAIN(TstContaConciliacao)
#include "tst_contaconciliacao.moc"
