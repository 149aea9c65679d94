// The ledger dialog offscreen: its caption and entry-type items, the scope's panels, the account
// field's mask and its title-account refusal, the selection it hands to the print, the signature
// dialog when the user asks for it, and the report of the print.
#include "db/razao/Razao.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UimprimeRazao.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zovran;

class TstRazao : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Municipio> base;
    std::unique_ptr<ui::TFrmRazao> w;

private slots:
    void init() {
        base = test::municipioRazao();
        w = std::make_unique<ui::TFrmRazao>(base->cn());
        w->show();
    }
    void cleanup() {
        w.reset();
        base.reset();
    }

    void captionAndItems() {
        QVERIFY(w->windowTitle().startsWith("Diário Razão ("));
        QStringList itens;
        for (int i = 0; i < w->CheckListBox1->count(); ++i) {
            itens << w->CheckListBox1->item(i)->text();
            QCOMPARE(w->CheckListBox1->item(i)->checkState(), Qt::Unchecked);
        }
        itens.sort();
        QCOMPARE(itens, (QStringList{"1 - Saldos Iniciais", "32 - Independente/no 13", "33 - Encerramento Parcial(13)",
                                     "34 - Encerramento Final(14)", "4 - Movimentação"}));
        QVERIFY(!w->PAINELEMPRESA->isVisible());
        w->REntidade->button(1)->click();
        QVERIFY(w->PAINELEMPRESA->isVisible());
        QVERIFY(!w->PAINELGRUPO->isVisible());
        w->REntidade->button(2)->click();
        QVERIFY(!w->PAINELEMPRESA->isVisible());
        QVERIFY(w->PAINELGRUPO->isVisible());
    }

    void theSelectionOfTheFields() {
        w->dbbalco->setFocus();
        QTest::keyClicks(w->dbbalco, "11111x0102");  // a letter is dropped
        w->de->setText("01032015");
        w->ate->setText("31032015");
        w->EdPag->setText("5");
        for (int i = 0; i < w->CheckListBox1->count(); ++i)
            if (w->CheckListBox1->item(i)->text().startsWith("4 "))
                w->CheckListBox1->item(i)->setCheckState(Qt::Checked);
        const reports::SelecaoRazao s = w->selecao();
        QCOMPARE(s.dbbalco, QString("111110102"));
        QCOMPARE(s.de, QString("01/03/2015"));
        QCOMPARE(s.ate, QString("31/03/2015"));
        QCOMPARE(s.tipos, QList<int>{4});
        QCOMPARE(s.EdPag, QString("5"));
        QCOMPARE(s.REntidade, 0);
        // An empty date edit is the empty mask, no date.
        w->de->clear();
        QVERIFY(!reports::dataRazao(w->selecao().de));
    }

    void aTitleAccountOpensTheSearch() {
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        int pesquisas = 0;
        w->pesquisaConta = [&] {
            ++pesquisas;
            return QString("111110101");
        };
        w->dbbalco->setText("111110100");
        w->dbbalcoExit();
        QCOMPARE(sink.texts(), QStringList{"Selecione uma conta, esse código é de um titulo!"});
        QCOMPARE(pesquisas, 1);
        QCOMPARE(w->Titco->text(), QString("CAIXA"));
        QCOMPARE(w->selecao().dbbalco, QString("111110101"));
    }

    void theDrillDownFillsAndPrints() {
        msg::RecordingSink sink({true});  // "Definir Assinaturas?": Yes, the dialog opens
        msg::ScopedSink guarda(sink);
        QStringList dialogos;
        w->defineAssinatura = [&](const QString& entidade) { dialogos << entidade; };
        QList<int> linhas;
        QStringList contas;
        w->imprime = [&](const report::Report& r) {
            linhas << r.table.rowCount();
            for (int i = 0; i < r.table.rowCount(); ++i) contas << r.table.text(i, "BALCO");
        };
        reports::SelecaoRazao s;
        s.editempresa = "1";
        s.REntidade = reports::SelecaoRazao::Entidade;
        s.dbbalco = "1";
        s.tipos = {1, 4};
        s.de = "01/03/2015";
        s.ate = "31/03/2015";
        w->aplica(s);
        QCOMPARE(w->selecao().tipos.size(), 2);
        w->btnokClick();
        QCOMPARE(dialogos, QStringList{"1"});  // on the entity the question named
        // Entity 1 only: its two March entries, and the cash account that has a balance and no
        // March entry, on a page of its own.
        QCOMPARE(linhas, QList<int>{3});
        QCOMPARE(contas, (QStringList{"111110101", "111110102", "111110102"}));
    }
};

QTEST_MAIN(TstRazao)
#include "tst_razao.moc"
