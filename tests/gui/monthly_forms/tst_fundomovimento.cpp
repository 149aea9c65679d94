// The fund movement form on an embedded database, offscreen: insert, edit, checks, save and
// delete of a month's movement, the kinds without value at risk, and a save the database refuses.
#include "ui/monthly_forms/URIRPP.h"
#include "ui/monthly_forms/uLocFundoInvest.h"

#include "db/conciliacao/Banco.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zovran;
using zovran::test::Banco;
using zovran::ui::TFrmRIRPP;

namespace {

// Types a value into each named box. The names must be those of text boxes, as the result of
// edit() is used without a check. The map goes through them in key order, not in the order they
// are written, so nothing may depend on which box is filled first.
void preenche(TFrmRIRPP& f, const QMap<QString, QString>& valores) {
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) f.edit(it.key())->setText(it.value());
}

// A movement complete but for the fund, the month and the value at risk, which each test sets as
// it needs. The quota count has six decimals on purpose, to show that they survive storage.
const QMap<QString, QString> kCompleto{
    {"PERCINVESTIDO", "10"},         {"RESGATE", "1"},         {"REINVESTIMENTO", "2"},
    {"RENDIMENTOPERIODO", "3"},      {"RENDIMENTOTOTAL", "4"}, {"SALDO", "1234.56"},
    {"NUMERODOCUMENTOAPR", "APR 9"}, {"PROVISIONAMENTO", "0"}, {"QTDCOTAS", "12.345678"},
    {"VALORUNITCOTA", "1.5"},        {"QTDCOTISTAS", "7"},     {"PATRIMONIOLIQUIDO", "999.99"}};

QString ultima(const msg::RecordingSink& rec) {
    return rec.messages().empty() ? QString() : rec.messages().back().text;
}

}  // namespace

// Each slot has its own database, so the movements one of them adds or deletes do not change the
// counts of another.
class TstFundoMovimento : public QObject {
    Q_OBJECT

private slots:
    // The database has no fund at all. Including a movement then only tells the user, opens the
    // fund register through the replaceable callback and stays out of edit mode.
    void insertWithoutFundsOpensTheRegister() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b;
        TFrmRIRPP f(b.cn());
        bool aberto = false;
        f.abreCadastroFundos = [&](QWidget*) { aberto = true; };
        f.show();
        f.BtnIncluir->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Efetue o Cadastro de pelo menos um Fundo de Investimento!!!"));
        QVERIFY(aberto);
        QVERIFY(!f.emEdicao());
    }

    // A savings fund: value at risk and volatility zero and locked; the checks in their order;
    // one movement per fund and month; then the row is stored.
    void insertChecksAndSaves() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmRIRPP f(b.cn());
        f.show();
        QCOMPARE(f.DBGrid1->rowCount(), 4);
        f.BtnIncluir->click();
        QVERIFY(f.emEdicao());
        // Money boxes start at "0.00", so leaving them alone still gives a number. The count of
        // quota holders starts empty, so it has to be filled in.
        QCOMPARE(f.edit("RESGATE")->text(), QString("0.00"));
        QVERIFY(f.edit("QTDCOTISTAS")->text().isEmpty());
        f.EdCodFI->setText("13");
        // setText() moves no focus, so the handler that looks up the fund and locks or frees the
        // value at risk is called by hand.
        f.EdCodFIExit();
        QVERIFY(!f.EdVlrRisco->isEnabled());
        QCOMPARE(f.EdVlrRisco->text(), QString("0.00"));

        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Número APR\" deve ser informado!!!"));
        preenche(f, kCompleto);
        // One box is emptied again after filling them all, so that the next refusal can only come
        // from it or from the month, which is checked later.
        f.edit("QTDCOTISTAS")->clear();
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Qtd. Cotistas\" deve ser informado!!!"));
        f.edit("QTDCOTISTAS")->setText("7");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Mês de Envio\" deve ser informado!!!"));
        f.EdMes->setCurrentIndex(2);  // March: fund 13 already has its movement
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Já existem informações para este fundo no mês de MARÇO!!!"));
        // The list starts at 0 with January, so index 5 is June, stored as month '06'. Unlike
        // March, June has no movement of fund 13 yet.
        f.EdMes->setCurrentIndex(5);
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Salvo com Sucesso!!!"));
        QVERIFY(!f.emEdicao());
        const auto r = db::query(b.cn(), "SELECT * FROM TABFUNDOINVESTMOV WHERE CODFI = 13 AND MES = '06'");
        QCOMPARE(int(r.size()), 1);
        QVERIFY(r[0]["CODMOV"].toInt() > 0);
        // 12345600 with 4 decimals is 1234.56, the balance typed.
        QCOMPARE(r[0]["SALDO"].toDecimal(), Decimal(12345600, 4));
        QCOMPARE(r[0]["QTDCOTAS"].toDouble(), 12.345678);
        // The locked value at risk is stored as zero, not left null.
        QVERIFY(r[0]["VALUEATRISK"].toDecimal().isZero());
        QCOMPARE(f.DBGrid1->rowCount(), 5);
    }

    void valueAtRiskAndMonthRules() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmRIRPP f(b.cn());
        f.show();
        f.BtnIncluir->click();
        f.EdCodFI->setText("10");
        f.EdCodFIExit();
        // Fund 10 is not of a kind without value at risk, so the box is open and its range can be
        // tested.
        QVERIFY(f.EdVlrRisco->isEnabled());
        const struct {
            // Both limits belong to the range: 0 and 100 are accepted, while a hundredth beyond
            // either is refused.
            const char* v;
            bool aceito;
        } casos[] = {{"100", true}, {"0", true}, {"100.01", false}, {"-0.01", false}};
        for (const auto& c : casos) {
            const auto antes = rec.messages().size();
            f.EdVlrRisco->setText(c.v);
            f.EdVlrRiscoExit();
            // Acceptance is silent, so an unchanged message count stands for an accepted value.
            QCOMPARE(rec.messages().size() == antes, c.aceito);
        }
        QCOMPARE(ultima(rec), QString::fromUtf8("O valor a ser informado deve ser de 0.00 à 100.00!!!"));
        // Index 8 is September, the month just before the first one allowed in 2015.
        f.EdMes->setCurrentIndex(8);
        f.EdMesExit();
        QCOMPARE(ultima(rec),
                 QString::fromUtf8("Mês de envio deve ser a partir de OUTUBRO para o Exercício de 2015!!!"));
        // A comma typed in a number box becomes a point.
        f.edit("SALDO")->clear();
        // Typed key by key, since the comma is replaced as it is entered; setText() would not go
        // through the keyboard.
        QTest::keyClicks(f.edit("SALDO"), "12,5");
        QCOMPARE(f.edit("SALDO")->text(), QString("12.5"));
    }

    void editSavesTheChange() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmRIRPP f(b.cn());
        f.show();
        // The list runs from the newest movement to the oldest, so the last of its four rows is
        // the first one stored.
        f.DBGrid1->setCurrentCell(3, 0);  // the oldest: CODMOV 1
        QCOMPARE(f.edit("SALDO")->text(), QString("11250.50"));
        f.BtnAlterar->click();
        f.edit("SALDO")->setText("100.25");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Salvo com Sucesso!!!"));
        // Read from the table, not from the form, so that a change shown but never written would
        // be caught: 1002500 with 4 decimals is 100.25.
        QCOMPARE(db::scalar(b.cn(), "SELECT SALDO FROM TABFUNDOINVESTMOV WHERE CODMOV = 1").toDecimal(),
                 Decimal(1002500, 4));
    }

    // A row the database refuses: rolled back, the form stays in edit mode with what was typed;
    // corrected, it is stored by the next Confirmar.
    void refusedSaveKeepsTheEdits() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // A trigger refuses a row whose note is 'RECUSA', on insert and on update alike. The
        // terminator is switched to ^ around it, because the semicolons inside the trigger body
        // would otherwise end the statement early.
        Banco b(QString::fromUtf8(test::kFundosSql) + R"SQL(
CREATE EXCEPTION E_RECUSA 'movimento recusado';
SET TERM ^ ;
CREATE TRIGGER TABFUNDOINVESTMOV_RECUSA FOR TABFUNDOINVESTMOV BEFORE INSERT OR UPDATE POSITION 5 AS
BEGIN
  IF (NEW.OBSERVACAO = 'RECUSA') THEN EXCEPTION E_RECUSA;
END^
SET TERM ; ^
)SQL");
        TFrmRIRPP f(b.cn());
        f.show();
        f.BtnIncluir->click();
        f.EdCodFI->setText("10");
        f.EdCodFIExit();
        preenche(f, kCompleto);
        f.edit("OBSERVACAO")->setText("RECUSA");
        // Index 10 is November, the month '11' counted below.
        f.EdMes->setCurrentIndex(10);
        f.BtnOk->click();
        QVERIFY(ultima(rec).contains("movimento recusado"));
        // Told through the database-error translator: its generic box for an unknown refusal.
        QVERIFY(ultima(rec).startsWith(QString::fromUtf8("Ocorreram Problemas...\r")));
        QVERIFY(f.emEdicao());
        QCOMPARE(f.edit("SALDO")->text(), QString("1234.56"));
        // Nothing of the refused movement stays in the table, while the form still holds its
        // values.
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVESTMOV WHERE MES = '11'").toInt(), 0);
        // Only the note changes. The save that follows works on the values kept in the form, and
        // the final count of one shows that the refused attempt left no second row.
        f.edit("OBSERVACAO")->setText("ACEITA");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Salvo com Sucesso!!!"));
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVESTMOV WHERE MES = '11'").toInt(), 1);
    }

    void deleteAsksFirst() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmRIRPP f(b.cn());
        f.show();
        // Answers are used up one per question, so each click has its own queued just before it.
        // The refusal has to leave all four movements in place.
        rec.queueAnswer(false);
        f.BtnExcluir->click();
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVESTMOV").toInt(), 4);
        rec.queueAnswer(true);
        f.BtnExcluir->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Excluído com Sucesso!!!"));
        // No row was chosen, so the delete took the one current when the form opened: the newest
        // movement, 4.
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVESTMOV WHERE CODMOV = 4").toInt(), 0);
        QCOMPARE(f.DBGrid1->rowCount(), 3);
    }

    void fundSearch() {
        Banco b(QString::fromUtf8(test::kFundosSql));
        ui::TFrmLocFundoInvest d(b.cn());
        d.show();
        QCOMPARE(d.DBGrid1->rowCount(), 5);
        // Both filters have to hold at once, which leaves one fund, and codfi() then gives the key
        // of that row.
        d.EdNomeFundo->setText("FUNDO");
        d.EdEmpresa->setText("1");
        d.BtnProcuraClick();
        QCOMPARE(d.DBGrid1->rowCount(), 1);
        QCOMPARE(d.codfi(), 10);
        d.EdNomeFundo->clear();
        d.EdEmpresa->clear();
        // This is what an untouched CNPJ mask looks like. Punctuation and blanks without a digit
        // count as no filter, so all five funds come back.
        d.EdCNPJ->setText(".   .   /    -");
        d.BtnProcuraClick();
        QCOMPARE(d.DBGrid1->rowCount(), 5);
    }
};

QTEST_MAIN(TstFundoMovimento)
#include "tst_fundomovimento.moc"
