// The fund register form on an embedded database, offscreen: insert with its checks in order,
// the CNPJ and CPF checks, the real-estate defaults, edit, delete.
#include "ui/monthly_forms/UCadFundoInv.h"

#include "db/conciliacao/Banco.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zovran;
using zovran::test::Banco;
using zovran::ui::TFrmCadFundoInv;

namespace {

// Gives the text of the latest recorded message. An empty sink yields an empty string instead of
// calling back() on an empty container, so a missing message shows up as a failed comparison.
QString ultima(const msg::RecordingSink& rec) {
    return rec.messages().empty() ? QString() : rec.messages().back().text;
}

// Sets one field by its "TABLE.COLUMN" name. edit() gives null for a field that has no text box,
// and the value then goes to the combo of that name. The combo is searched by item data, the
// stored code such as "I", not by its visible label. A code that is not in the list makes findData
// return -1, which leaves the combo without a selection.
void poe(TFrmCadFundoInv& f, const QString& tc, const QString& v) {
    if (auto* e = f.edit(tc))
        e->setText(v);
    else
        f.combo(tc)->setCurrentIndex(f.combo(tc)->findData(v));
}

// Everything a new CNPJ fund needs, in the order of the checks.
const std::pair<const char*, const char*> kFundo[] = {
    {"TABFUNDOINVEST.RENDAFIXA", "4"},
    {"TABFUNDOINVEST.CNPJ", "60.701.190/0001-04"},
    {"TABFUNDOINVEST.NOMEFUNDO", "FUNDO NOVO"},
    {"TABFUNDOINVEST.LIMITEPERCCMN", "40"},
    {"TABFUNDOINVEST.PERCINVESTIDO", "10.5"},
    {"TABFUNDOINVEST.PERCAUTORIZADO", "20"},
    {"TABFUNDOINVEST.PATRIMONIOLIQUIDO", "1000"},
    {"TABFUNDOINVEST.PRAZORESGATE", "2"},
    {"TABFUNDOINVEST.DTAPLICINICIAL", "05/03/2015"},
    {"TABFUNDOINVEST.VLRAPLICINICIAL", "500"},
    {"TABFUNDOINVEST.QTDCOTISTAS", "10"},
    {"TABFUNDOINVEST.QTDINICIALCOTAS", "1.25"},
    {"TABFUNDOINVEST.VLRINICIALUNITCOTA", "2.5"},
    {"TABFUNDOINVEST.EMPRESA", "1"},
    {"TABFUNDOINVEST.MESANOENVIO", "11/2015"},
    {"TABFUNDOINVEST.TIPOENVIO", "I"},
};

}  // namespace

// Each slot builds its own database and form, so no slot depends on rows another one stored. The
// form is declared after the database whose connection it uses, so it is destroyed first. Where
// messages are checked, the recording sink and its guard come before both and outlive them.
class TstCadFundoInv : public QObject {
    Q_OBJECT

private slots:
    // Walks one new fund from blank to stored: each refused save names the next missing field,
    // then come the provider checks, the stored row and its provider rows, and last a second fund
    // with the same CNPJ.
    void insertChecksInOrderAndSaves() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmCadFundoInv f(b.cn());
        f.show();
        QCOMPARE(f.DBGrid1->rowCount(), 5);
        f.BtnIncluir->click();
        QVERIFY(f.emEdicao());
        // A new record starts as kind C with the redemption term in "ANO". Neither is set by
        // kFundo, yet both are expected in the stored row further down.
        QVERIFY(f.edfundotipoC->isChecked());
        QCOMPARE(f.combo("TABFUNDOINVEST.PRAZORESGATETIPO")->currentData().toString(), QString("ANO"));
        // Runs parallel to kFundo: entry k is the message expected while field k is still blank. A
        // new mandatory field needs an entry in both arrays, at the same position, and a higher
        // loop bound.
        const char* mensagens[] = {"Campo \"Renda Fixa\" deve ser informado!!!",
                                   "Campo \"CNPJ\" deve ser informado!!!",
                                   "Campo \"Nome do Fundo\" deve ser informado!!!",
                                   "Campo \"Limite % CMN\" deve ser informado!!!",
                                   "Campo \"% Investido\" deve ser informado!!!",
                                   "Campo \"% Autorizado\" deve ser informado!!!",
                                   "Campo \"Patrimônio Liquido\" deve ser informado!!!",
                                   "Campo \"Prazo Resgate\" deve ser informado!!!",
                                   "Campo \"Data Inicial Aplicação\" deve ser informado!!!",
                                   "Campo \"Valor Inicial da Aplicação\" deve ser informado!!!",
                                   "Campo \"Qtd. Cotistas\" deve ser informado!!!",
                                   "Campo \"Qtd. Inicial Cotas\" deve ser informado!!!",
                                   "Campo \"Vlr. Inicial Unit. Cota\" deve ser informado!!!",
                                   "Campo \"Entidade\" deve ser informado!!!",
                                   "Campo \"Mês/Ano Envio\" deve ser informado!!!",
                                   "Campo \"Enviar como:\" deve ser informado!!!"};
        // Each pass saves with only the first k fields filled, so the form must name field k, and
        // then fills it. At k = 1 the fixed-income code is already "4" and the CNPJ is the first
        // gap. The last pass fills the sending kind but does not save again, so the next click is
        // the first one with the fund's own fields complete.
        for (int k = 0; k < 16; ++k) {
            f.BtnOk->click();
            QCOMPARE(ultima(rec), QString::fromUtf8(mensagens[k]));
            poe(f, kFundo[k].first, kFundo[k].second);
        }
        // A provider with a document must have its name; a blank one is stored empty without a word.
        f.edit("TABFUNDOINVCUSTOD.CNPJ")->setText("60.701.190/0001-04");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Nome\" do Custodiante deve ser informado!!!"));
        // The refused save leaves the page of the provider at fault in front: page 0 for the
        // custodian here, page 4 for the manager below.
        QCOMPARE(f.rzpage->currentIndex(), 0);
        f.edit("TABFUNDOINVCUSTOD.NOMECUSTODIANTE")->setText("CUSTODIANTE");
        f.edit("TABFUNDOINVCUSTOD.TEMPOATUACAO")->setText("3");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Valor Patrimônio\" do Custodiante deve ser informado!!!"));
        // Completing the custodian lets the checks go on to the manager, which is refused in the
        // same way while its equity is blank.
        f.edit("TABFUNDOINVCUSTOD.TOTPATRIMCUSTODIANTE")->setText("99");
        f.edit("TABFUNDOINVGESTOR.NOMEGESTOR")->setText("GESTOR");
        f.edit("TABFUNDOINVGESTOR.CPFCNPJ")->setText("60.701.190/0001-04");
        f.edit("TABFUNDOINVGESTOR.TEMPOATUACAO")->setText("3");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Valor do Patrimônio\" do Gestor deve ser informado!!!"));
        QCOMPARE(f.rzpage->currentIndex(), 4);
        f.edit("TABFUNDOINVGESTOR.TOTPATRIMGESTOR")->setText("5");
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Salvo com Sucesso!!!"));
        QVERIFY(!f.emEdicao());

        const auto r = db::query(b.cn(), "SELECT * FROM TABFUNDOINVEST WHERE NOMEFUNDO = 'FUNDO NOVO'");
        QCOMPARE(int(r.size()), 1);
        const int codfi = r[0]["CODFI"].toInt();
        // The exact key is pinned, so a change in how new keys are given, or in the seeded funds
        // it may depend on, shows up here.
        QCOMPARE(codfi, 21);
        // Trimmed so that blank padding from a fixed-width column does not break the comparison.
        QCOMPARE(r[0]["FUNDOTIPO"].toTrimmed(), QString("C"));
        QCOMPARE(r[0]["PRAZORESGATETIPO"].toTrimmed(), QString("ANO"));
        // The typed text "05/03/2015" is read day first: 5 March, not 3 May.
        QCOMPARE(r[0]["DTAPLICINICIAL"].toDate(), QDate(2015, 3, 5));
        // Decimal takes the unscaled number and its count of decimals: 105000 with 4 decimals is
        // 10.5, as typed.
        QCOMPARE(r[0]["PERCINVESTIDO"].toDecimal(), Decimal(105000, 4));
        // A save writes one row in each of the six provider tables, even though only the custodian
        // and the manager were filled in. Deleting a fund relies on these rows, as editAndDelete
        // shows.
        for (const char* t : {"TABFUNDOINVCUSTOD", "TABFUNDOINVCORRET", "TABFUNDOINVCONSULT", "TABFUNDOINVADMIN",
                              "TABFUNDOINVGESTOR", "TABFUNDOINVDISTR"})
            QCOMPARE(
                db::scalar(b.cn(), QStringLiteral("SELECT COUNT(*) FROM ") + t + " WHERE CODFI = ?", {codfi}).toInt(),
                1);
        QCOMPARE(f.EdCodigo->text(), QString::number(codfi));

        // The same CNPJ cannot be registered twice.
        f.BtnIncluir->click();
        // The fund is filled completely before the only click, so none of the mandatory-field
        // messages can come ahead of the duplicate check.
        for (const auto& [c, v] : kFundo) poe(f, c, v);
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("CNPJ já Cadatradado para o Fundo FUNDO NOVO!!!"));
        f.BtnCancel->click();
        QVERIFY(!f.emEdicao());
    }

    // The exit handlers are called directly, since setText() moves no focus and so would not
    // trigger them.
    void documentChecks() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b;
        TFrmCadFundoInv f(b.cn());
        f.show();
        f.BtnIncluir->click();
        // Only the last check digit is wrong. For 11.222.333/0001-8x the second weighted sum is
        // 120, 120 mod 11 is 10 and 11 - 10 is 1, so the number has to end in 81.
        f.edit("TABFUNDOINVEST.CNPJ")->setText("11.222.333/0001-82");
        f.EdCNPJFundoExit();
        QCOMPARE(ultima(rec), QString::fromUtf8("CNPJ Inválido!!!"));
        f.edit("TABFUNDOINVCORRET.CNPJ")->setText("11.222.333/0001-81");
        // An accepted document gives no message, and the last text would still be the earlier
        // refusal. The count before and after is therefore what proves acceptance.
        const auto antes = rec.messages().size();
        f.documentoExit("TABFUNDOINVCORRET.CNPJ");
        QCOMPARE(rec.messages().size(), antes);
        // The kind is chosen before the number is typed, because it decides whether the box is
        // masked and checked as a CPF or as a CNPJ.
        f.combo("TABFUNDOINVGESTOR.CODTIP")->setCurrentIndex(1);  // CPF
        // The right ending is 09: the second weighted sum is 255, 255 mod 11 is 2 and 11 - 2 is 9.
        f.edit("TABFUNDOINVGESTOR.CPFCNPJ")->setText("123.456.789-08");
        f.documentoExit("TABFUNDOINVGESTOR.CPFCNPJ");
        QCOMPARE(ultima(rec), QString::fromUtf8("CPF Inválido!!!"));
        // September 2015 is the last month before the limit, so this pins the boundary itself.
        f.edit("TABFUNDOINVEST.MESANOENVIO")->setText("09/2015");
        f.EdMesEnvioExit();
        QCOMPARE(ultima(rec), QString::fromUtf8("Mês e Ano de envio deve ser a partir de OUTUBRO de 2015!!!"));
    }

    // An entity code that no entity has opens the entity search; its choice fills the box, and the
    // lookup button opens it too.
    void entityLookup() {
        Banco b;
        TFrmCadFundoInv f(b.cn());
        int aberturas = 0;
        // Stands in for the search dialog, which would otherwise wait for a user: it counts how
        // often it is opened and always chooses entity 2.
        f.pesquisaEmpresa = [&](QWidget*) {
            ++aberturas;
            return QStringLiteral("2");
        };
        f.show();
        f.BtnIncluir->click();
        f.edit("TABFUNDOINVEST.EMPRESA")->setText("77");
        f.EdEntidadeExit();
        QCOMPARE(aberturas, 1);
        QCOMPARE(f.edit("TABFUNDOINVEST.EMPRESA")->text(), QString("2"));
        f.EdEntidadeExit();  // entity 2 exists: no search
        QCOMPARE(aberturas, 1);
        f.btnEntidade->click();
        QCOMPARE(aberturas, 2);
    }

    // The boxes' edit masks: the fund's CNPJ only for the CNPJ kind, the manager's document by its
    // kind, the month and year of sending; typed digits take the punctuation, which is stored.
    void editMasks() {
        Banco b;
        TFrmCadFundoInv f(b.cn());
        f.show();
        f.BtnIncluir->click();
        QLineEdit* cnpj = f.edit("TABFUNDOINVEST.CNPJ");
        // Real key presses are needed here, as the point is that 14 typed digits come out as 18
        // characters with the punctuation in place.
        QTest::keyClicks(cnpj, "11222333000181");
        QCOMPARE(cnpj->text(), QString("11.222.333/0001-81"));
        // Kind S identifies the fund by a code that is not a CNPJ. The mask has to go, or
        // "760199-1" would be forced into the CNPJ layout.
        f.edfundotipoS->click();
        QVERIFY(cnpj->inputMask().isEmpty());
        cnpj->setText("760199-1");
        QCOMPARE(cnpj->text(), QString("760199-1"));
        QLineEdit* mes = f.edit("TABFUNDOINVEST.MESANOENVIO");
        // Emptied first so that the typed digits fill the mask from its first position.
        mes->clear();
        QTest::keyClicks(mes, "122015");
        QCOMPARE(mes->text(), QString("12/2015"));
        QLineEdit* doc = f.edit("TABFUNDOINVGESTOR.CPFCNPJ");
        f.combo("TABFUNDOINVGESTOR.CODTIP")->setCurrentIndex(1);  // CPF
        doc->clear();
        QTest::keyClicks(doc, "12345678909");
        QCOMPARE(doc->text(), QString("123.456.789-09"));
        // Going back to CNPJ has to replace the CPF mask at once, without leaving the box.
        f.combo("TABFUNDOINVGESTOR.CODTIP")->setCurrentIndex(0);  // CNPJ
        QCOMPARE(doc->inputMask(), QString("99.999.999/9999-99;_"));
    }

    void realEstateDefaults() {
        Banco b;
        TFrmCadFundoInv f(b.cn());
        f.show();
        f.BtnIncluir->click();
        // Choosing the kind and applying its defaults are separate steps here: the exit handler
        // called next is what the checks below rely on.
        f.setFundoTipo("I");
        f.edfundotipoExit();
        // The text is exactly "1", with no separators around it, so the CNPJ mask is off for a
        // property as well.
        QCOMPARE(f.edit("TABFUNDOINVEST.CNPJ")->text(), QString("1"));
        QCOMPARE(f.edit("TABFUNDOINVEST.QTDINICIALCOTAS")->text(), QString("1"));
        // The term unit moves from the "ANO" a new record starts with to "IND".
        QCOMPARE(f.combo("TABFUNDOINVEST.PRAZORESGATETIPO")->currentData().toString(), QString("IND"));
        QVERIFY(!f.edit("TABFUNDOINVEST.PERCINVESTIDO")->isEnabled());
        QCOMPARE(f.lblnomefundo->text(), QString::fromUtf8("Endereço do Imóvel"));
    }

    void editAndDelete() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmCadFundoInv f(b.cn());
        f.show();
        // The row is found by its key, so the test does not depend on the order of the grid.
        // Making it the current cell is what loads the fund into the boxes.
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            if (f.DBGrid1->item(r, 0)->text() == "11") f.DBGrid1->setCurrentCell(r, 0);
        QCOMPARE(f.edit("TABFUNDOINVEST.NOMEFUNDO")->text(), QString("TITULOS PUBLICOS"));
        // Fund 11 has neither a broker nor a distributor row: deleting it fails and deletes nothing.
        rec.queueAnswer(true);
        // The click asks for confirmation before it returns, so the answer has to be queued
        // beforehand.
        f.BtnExcluir->click();
        QVERIFY(ultima(rec).startsWith(QString::fromUtf8("Erro ao Excluir o Registro!!!\rErro: ")));
        // The fund and its custodian row are both still there: a delete that fails at one provider
        // table undoes what it had already removed from the others.
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVEST WHERE CODFI = 11").toInt(), 1);
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVCUSTOD WHERE CODFI = 11").toInt(), 1);
        // Editing it creates the missing provider rows.
        f.BtnAlterar->click();
        f.edit("TABFUNDOINVEST.NOMEFUNDO")->setText("TITULOS PUBLICOS FEDERAIS");
        f.edit("TABFUNDOINVEST.MESANOENVIO")->setText("12/2015");
        f.edit("TABFUNDOINVEST.PATRIMONIOLIQUIDO")->setText("10");
        // The custodian has a name and a stored document without a digit ("./-"): in the masked box
        // that is no document at all.
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"CNPJ\" do Custodiante deve ser informado!!!"));
        // With both document and name empty the custodian counts as not given, which is accepted,
        // and the checks move on to the manager.
        f.edit("TABFUNDOINVCUSTOD.CNPJ")->clear();
        f.edit("TABFUNDOINVCUSTOD.NOMECUSTODIANTE")->clear();
        f.BtnOk->click();  // the manager has a document and no kind of document
        QCOMPARE(ultima(rec), QString::fromUtf8("Campo \"Tipo de Doc.\" do Gestor deve ser informado!!!"));
        f.combo("TABFUNDOINVGESTOR.CODTIP")->setCurrentIndex(1);
        f.BtnOk->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Salvo com Sucesso!!!"));
        QCOMPARE(db::scalar(b.cn(), "SELECT NOMEFUNDO FROM TABFUNDOINVEST WHERE CODFI = 11").toString(),
                 QString("TITULOS PUBLICOS FEDERAIS"));
        // The distributor row that made the first delete fail now exists, written by the edit
        // although nothing was typed for it.
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVDISTR WHERE CODFI = 11").toInt(), 1);
        // Now complete: deleted with all its providers.
        rec.queueAnswer(true);
        f.BtnExcluir->click();
        QCOMPARE(ultima(rec), QString::fromUtf8("Registro Excluído com Sucesso!!!"));
        // The manager's row stands for the provider rows here: it has to go together with the
        // fund.
        QCOMPARE(db::scalar(b.cn(), "SELECT COUNT(*) FROM TABFUNDOINVGESTOR WHERE CODFI = 11").toInt(), 0);
    }
};

QTEST_MAIN(TstCadFundoInv)
#include "tst_cadfundoinv.moc"
