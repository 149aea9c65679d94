// The register pick lists offscreen on an embedded database: the commitment search (order number
// completed, totals matching the grid, row colours, sort marker), the supplier option kept between
// uses, the contract search's default button, the closed-account question, the widest balances of
// an account shown whole, and the agreement type.
#include "ui/monthly_forms/ConsultaCadastros.h"
#include "ui/monthly_forms/LocalizaConta.h"
#include "ui/monthly_forms/LocalizaEmpenho.h"
#include "ui/monthly_forms/PesqFornecedor.h"
#include "ui/monthly_forms/uPesqContratos.h"

#include "core/data/UPath.h"
#include "db/reenvio/Registros.h"
#include "platform/messages/MessageSink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zovran;

namespace {

// Reads one field from the top row to the bottom, in the grid's present order, so comparing the
// result checks the sort as well as the rows found. Values are trimmed so that padding does not
// matter. An empty grid gives an empty list.
QStringList coluna(const ui::GradeRegistros* g, const QString& campo) {
    QStringList r;
    for (int i = 0; i < g->linhas(); ++i) r << g->valor(i, campo).toTrimmed();
    return r;
}

// Takes the text colour from the row's first cell. A row without a colour of its own gives an
// invalid QColor, so plain rows are tested through the role's isValid instead.
QColor fonte(const ui::GradeRegistros* g, int linha) {
    return g->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>();
}

}  // namespace

// Each test opens its dialogs with show() and not exec(), so control returns at once and the test
// can drive the fields and read result() itself.
class TstPesquisasRegistros : public QObject {
    Q_OBJECT

private slots:
    // One dialog is used throughout and its filters persist between searches. Each step must
    // therefore undo its own filter, or the rows expected by the next one change.
    void empenhos() {
        auto b = test::baseRegistros();
        ui::TfrmlocalizaEmpenho d(b->connection());
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Localizar..."));
        QCOMPARE(d.LISTAEMP->count(), 2);
        QCOMPARE(d.gridpesquisa->linhas(), 0);  // nothing until a search

        // The order number 12 typed alone is searched as 00012/15.
        QTest::keyClicks(d.EDPEDIDO, "12");
        // Return both completes the number and searches: 12 is padded to five digits and given the
        // year, 00012/15.
        QTest::keyClick(d.EDPEDIDO, Qt::Key_Return);
        QCOMPARE(d.EDPEDIDO->text(), QStringLiteral("00012/15"));
        QCOMPARE(coluna(d.gridpesquisa, "PKEMP"), (QStringList{"1", "3"}));
        QCOMPARE(d.lblQuant->text(), QStringLiteral("2"));
        QCOMPARE(d.lblVadem->text(), QStringLiteral("2,000.00"));
        QCOMPARE(d.lblVapag->text(), QStringLiteral("1,600.00"));
        // The query's current record follows the grid, so after a search it stands on the first
        // row found.
        QCOMPARE(d.QUERY1["PKEMP"].toInt(), 1);

        // Ticked types narrow the rows and the totals alike; every filter cleared but the order.
        d.EDPEDIDO->clear();
        d.LISTAEMP->item(0)->setCheckState(Qt::Checked);  // DJ
        // Ticking a type does not search by itself in this test's flow; the button applies it. The
        // check box further down needs no button.
        d.btnprocura->click();
        QCOMPARE(coluna(d.gridpesquisa, "PKEMP"), QStringList{"2"});
        QCOMPARE(d.lblQuant->text(), QStringLiteral("1"));
        QCOMPARE(d.lblVadem->text(), QStringLiteral("800.00"));
        // Unticked without a new search. The next search, started by the check box, would
        // otherwise still be limited to this type.
        d.LISTAEMP->item(0)->setCheckState(Qt::Unchecked);

        // A check box searches at once; the colours of the kinds.
        d.ChecKEXTRA->setChecked(true);
        QCOMPARE(coluna(d.gridpesquisa, "PKEMP"), QStringList{"4"});
        QCOMPARE(fonte(d.gridpesquisa, 0), QColor(0, 0, 128));
        d.ChecKEXTRA->setChecked(false);
        // Clearing the box searches again, now with no filter left, so all seven rows return.
        QCOMPARE(d.gridpesquisa->linhas(), 7);
        QCOMPARE(fonte(d.gridpesquisa, 2), QColor(Qt::red));      // carried-over payable
        QCOMPARE(fonte(d.gridpesquisa, 4), QColor(128, 0, 128));  // reduction
        QCOMPARE(fonte(d.gridpesquisa, 6), QColor(0, 128, 0));    // accounted advance
        QVERIFY(d.gridpesquisa->model()->index(6, 0).data(Qt::FontRole).value<QFont>().bold());
        // A plain row returns no colour at all for the role, which leaves the view to use its
        // palette.
        QVERIFY(!d.gridpesquisa->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
        QCOMPARE(d.lblQuant->text(), QStringLiteral("7"));
        // Rows 1 and 3 came to 2,000.00 and row 2 to 800.00, so the other four make up 550.00 net.
        QCOMPARE(d.lblVadem->text(), QStringLiteral("3,350.00"));

        // A title click sorts ascending by that column and carries the marker.
        d.gridpesquisa->horizontalHeader()->sectionClicked(8);  // VALOR EMP
        // sectionClicked is the header's signal, emitted directly, so the test does not depend on
        // where the title is on screen.
        QCOMPARE(d.gridpesquisa->campoOrdem(), QStringLiteral("VADEM"));
        QCOMPARE(d.gridpesquisa->horizontalHeader()->sortIndicatorSection(), 8);
        QCOMPARE(coluna(d.gridpesquisa, "PKEMP").first(), QStringLiteral("6"));
        d.gridpesquisa->horizontalHeader()->sectionClicked(8);
        QCOMPARE(coluna(d.gridpesquisa, "PKEMP").first(), QStringLiteral("6"));  // still ascending
        // Sorting also moves the current record to the new first row, 6, so a choice made now
        // takes that one.
        QCOMPARE(d.QUERY1["PKEMP"].toInt(), 6);

        // The supplier code is searched again on activation.
        d.edcodif->setText("11");
        // Called directly in place of a real window activation. Setting the code's text alone is
        // not what the test relies on to search.
        d.FormActivate();
        QCOMPARE(coluna(d.gridpesquisa, "PKEMP"), (QStringList{"2", "7"}));
    }

    void fornecedores() {
        QTemporaryDir pasta;
        // Set before the first dialog opens, so the remembered option starts from an empty
        // temporary folder and not from what an earlier run left. The folder is declared first and
        // so outlives both dialogs.
        data::setPastaExecutavel(pasta.path());
        auto b = test::baseRegistros();
        {
            // The inner block destroys this dialog before the second one is built, so the option
            // can reach the second only through what was stored.
            ui::TFrmPesqFornecedor d(b->connection());
            d.show();
            QCOMPARE(d.opcao(), 0);
            QVERIFY(!d.GrFiltro->isEnabled());
            QCOMPARE(d.gridpesquisa->linhas(), 0);
            d.Opcoes->button(1)->click();
            // The filter group is disabled under option 0 and becomes usable with option 1, so the
            // option has to be chosen before the filter.
            QVERIFY(d.GrFiltro->isEnabled());
            d.RbContem->setChecked(true);
            QTest::keyClicks(d.MaskEdit1, "silva");
            QTest::keyClick(d.MaskEdit1, Qt::Key_Return);
            QCOMPARE(coluna(d.gridpesquisa, "CODIGO"), QStringList{"11"});
            QCOMPARE(d.StatusBar1->text(), QStringLiteral(" Registro 1 de 1"));
            QCOMPARE(d.Query1["Codigo"].toString(), QStringLiteral("11"));
            // The same key does different work by focus: in the text field it searches, in the
            // grid it accepts the current row.
            QTest::keyClick(d.gridpesquisa, Qt::Key_Return);  // Enter in the grid confirms
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        // The option chosen last time is preselected.
        ui::TFrmPesqFornecedor d(b->connection());
        d.show();
        QCOMPARE(d.opcao(), 1);
        QVERIFY(d.GrFiltro->isEnabled());
    }

    void contratos() {
        auto b = test::baseRegistros();
        ui::TfrmPesqContratos d(b->connection());
        d.show();
        QCOMPARE(d.lblCount->text(), QStringLiteral("Registros Encontratos: 0"));
        QTest::keyClicks(d.edtObjeto, "NADA");
        d.btnProcurar->click();
        QCOMPARE(d.lblCount->text(), QStringLiteral("Registros Encontrados: 0"));
        // A search that finds nothing leaves the search button as the default, so the user can
        // correct the text and press Return again.
        QVERIFY(d.btnProcurar->isDefault());
        d.edtObjeto->setText("; LOTE 2");
        QTest::keyClick(d.edtObjeto, Qt::Key_Return);
        QCOMPARE(d.lblCount->text(), QStringLiteral("Registros Encontrados: 1"));
        // Once a row is found the default moves to BtnOk, so the next Return would confirm the
        // choice.
        QVERIFY(d.BtnOk->isDefault());
        QVERIFY(!d.btnProcurar->isDefault());
        QCOMPARE(d.cdsContratos["CODIGO"].toString(), QStringLiteral("0002/15"));
        QCOMPARE(d.gridpesquisa->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("DTPUBL"));
        // Offscreen, setFocus may not deliver a FocusIn event, for example when the window is not
        // active or the field already has focus. The event is therefore also sent by hand.
        d.edtObjeto->setFocus();
        QFocusEvent entrada(QEvent::FocusIn);  // sendEvent does not take the event over
        QApplication::sendEvent(d.edtObjeto, &entrada);
        // Entering the field again makes searching the default once more, so Return after editing
        // does not confirm the old row.
        QVERIFY(d.btnProcurar->isDefault());
        QVERIFY(!d.BtnOk->isDefault());
    }

    // A closed account asks before it is chosen: No keeps the dialog open on that row.
    void contaEncerrada() {
        auto b = test::baseRegistros();
        // The answers are used in order: the first click on btnOk gets No, the second gets Yes.
        msg::RecordingSink rec({false, true});
        msg::ScopedSink guarda(rec);
        ui::TFrmpesqconta d(b->connection());
        d.show();
        // This list is already filled when it opens, unlike the commitment search, which stays
        // empty until asked.
        QCOMPARE(d.gridpesquisa->linhas(), 3);
        QCOMPARE(d.ENS->count(), 3);
        d.btnprocura->click();
        QCOMPARE(coluna(d.gridpesquisa, "CONTA"), (QStringList{"98765-X", "55555-5", "12345-6"}));
        QCOMPARE(d.gridpesquisa->campoOrdem(), QStringLiteral("RECUR"));
        const QModelIndex encerrada = d.gridpesquisa->model()->index(0, 0);
        // A closed account is marked by its background, and open accounts have no background value
        // at all.
        QCOMPARE(encerrada.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!d.gridpesquisa->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
        d.gridpesquisa->defineLinhaAtual(0);
        d.btnOk->click();
        QCOMPARE(rec.texts(), QStringList{"Conta Encerrada na data de 28/02/2015!!!\rDeseja continuar assim mesmo?"});
        QVERIFY(d.isVisible());
        // A fresh QDialog also has result 0, the same value as Rejected. Only the visibility check
        // before this one shows that the dialog was not closed.
        QCOMPARE(d.result(), 0);
        d.btnOk->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.cdsLocDescon["CONTA"].toString(), QStringLiteral("98765-X"));

        // An open account is chosen without a question.
        ui::TFrmpesqconta d2(b->connection());
        d2.show();
        // This option leaves the closed account out, so the row numbers shift: row 1 is now
        // 12345-6.
        d2.GrSituacao->button(1)->click();
        d2.btnprocura->click();
        QCOMPARE(coluna(d2.gridpesquisa, "CONTA"), (QStringList{"55555-5", "12345-6"}));
        d2.gridpesquisa->defineLinhaAtual(1);
        d2.btnOk->click();
        QCOMPARE(d2.result(), int(QDialog::Accepted));
        // Both messages come from the first dialog's two clicks, so the open account added none.
        // The size_t matches the type of size(), as QCOMPARE wants equal types.
        QCOMPARE(rec.messages().size(), size_t(2));
        QCOMPARE(d2.cdsLocDescon["CONTA"].toString(), QStringLiteral("12345-6"));
    }

    // An account's movements and balance at the court's widest amount: whole and right-aligned.
    void contaComValoresLargos() {
        // Twelve integer digits with separators, plus a minus sign on SALDO, make
        // -999,999,999,999.99 the longest text the columns must hold.
        auto b = test::baseRegistros(
            "UPDATE DESCON SET DEBIT = 999999999999.99, CREDI = 999999999999.99, "
            "SALDO = -999999999999.99 WHERE ID = 1;");
        ui::TFrmpesqconta d(b->connection());
        d.show();
        const ui::GradeRegistros* g = d.gridpesquisa;
        QCOMPARE(g->linhas(), 3);
        QStringList vistos, cortados;
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString campo = g->model()->headerData(c, Qt::Horizontal).toString();
            // Columns are picked by their title and not by position, so moving them does not break
            // the check.
            if (campo != "DEBIT" && campo != "CREDI" && campo != "SALDO") continue;
            for (int r = 0; r < g->linhas(); ++r) {
                const QString t = g->texto(r, c);
                // The accounts that were not updated show nothing in these columns, so only three
                // texts are collected.
                if (t.isEmpty()) continue;
                vistos << t;
                // The column must be at least 6 pixels wider than the text drawn in the grid's own
                // font; anything narrower is recorded as cut.
                if (g->columnWidth(c) < g->fontMetrics().horizontalAdvance(t) + 6) cortados << t;
                if (!(g->model()->index(r, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight))
                    cortados << "alinhamento de " + t;
            }
        }
        // Proves that the loop really met the three amounts. Without it, renamed columns would
        // leave cortados empty and the next check would pass without testing anything.
        QCOMPARE(vistos, QStringList({"999,999,999,999.99", "999,999,999,999.99", "-999,999,999,999.99"}));
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(", ")));
    }

    void convenios() {
        auto b = test::baseRegistros();
        ui::TFrmlocalizaConvenio d(b->connection());
        d.show();
        QCOMPARE(d.gridpesquisa->linhas(), 3);
        QCOMPARE(d.gridpesquisa->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("TIPO CONVENIO"));
        QCOMPARE(d.gridpesquisa->texto(0, 3), QStringLiteral("CONCEDIDO"));
        QCOMPARE(d.gridpesquisa->texto(1, 3), QStringLiteral("RECEBIDO"));
        // An agreement with no type shows an empty cell, while the other two show a word for
        // theirs.
        QCOMPARE(d.gridpesquisa->texto(2, 3), QString());
        QCOMPARE(d.gridpesquisa->texto(0, 7), QStringLiteral("PAPELARIA D'OESTE LTDA"));
        d.gridpesquisa->horizontalHeader()->sectionClicked(5);  // VALOR
        QCOMPARE(coluna(d.gridpesquisa, "CONVENIO"), (QStringList{"CONV03", "CONV02", "CONV01"}));
        QCOMPARE(d.gridpesquisa->horizontalHeader()->sortIndicatorSection(), 5);
        d.BtnUltimo->click();
        // The ascending sort by value put CONV01 at the bottom, so going to the last row must
        // bring the query to it.
        QCOMPARE(d.query1["convenio"].toString(), QStringLiteral("CONV01"));

        ui::TFrmLocalizaContratoAditamento a(b->connection());
        a.show();
        QCOMPARE(a.gridpesquisa->linhas(), 2);
        a.gridpesquisa->horizontalHeader()->sectionClicked(2);              // TERMO
        QCOMPARE(a.gridpesquisa->texto(0, 4), QStringLiteral("1,500.00"));  // the program's number format
        // The grid shows formatted text, while the query still gives typed values, so the date is
        // compared as a QDate.
        QCOMPARE(a.query1["DTLAN"].toDate(), QDate(2015, 3, 20));
    }
};

// Creates the QApplication and runs the private slots above in the order they are declared.
QTEST_MAIN(TstPesquisasRegistros)
#include "tst_pesquisas_registros.moc"
