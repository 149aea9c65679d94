// The entity and link pick lists: what they show, and the row the opener reads after OK.
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "Ambiente.h"
#include "ui/shell/LocalizaEmpresa.h"

using namespace zovran;
using zovran::ui::TFrmPesquisaEmpresa;
using zovran::ui::TFrmPesquisaVinculo;

namespace {

// The tests open each dialog over these rows, pick something by mouse, keyboard or code, and then
// read the dialog's result and the current record of its dataset. That record is what an opener
// gets, so the checks are about the selection on screen and the dataset position moving together.
// Entities are inserted in an order that is not alphabetical, and each link group has two links,
// so a wrong order or a wrong position shows up as a different value.
const char* kDados = R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'AUTARQUIA DE ÁGUA');
INSERT INTO VINGRUPO VALUES ('001', 'TESOURO');
INSERT INTO VINGRUPO VALUES ('002', 'EDUCAÇÃO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '100', 'PRÓPRIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '110', 'GERAL');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '210', 'MANUTENÇÃO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '220', 'FUNDEB');
)";

}  // namespace

class TstPesquisas : public QObject {
    Q_OBJECT
private slots:
    void entityListShowsAndConfirmsTheCurrentRow();
    void entityListCancelledAndOpenersOwnQuery();
    void linkTreeAndTheLocatedRow();
};

void TstPesquisas::entityListShowsAndConfirmsTheCurrentRow() {
    // Comes before the dialogs, which take no connection of their own and find their data through
    // the environment set up here.
    test::Ambiente amb(kDados);
    TFrmPesquisaEmpresa dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The caption is taken from the data module, not fixed in the dialog.
    QCOMPARE(dlg.windowTitle(), amb.dm().CaptionForm());
    QCOMPARE(dlg.Titulo->text(), QString("   PESQUISA ENTIDADES"));
    QCOMPARE(dlg.Grade->horizontalHeaderItem(0)->text(), QString("Entidade"));
    QCOMPARE(dlg.Grade->horizontalHeaderItem(1)->text(), QString::fromUtf8("Descrição"));
    QCOMPARE(dlg.Grade->columnWidth(0), 68);
    QCOMPARE(dlg.Grade->columnWidth(1), 301);
    QCOMPARE(dlg.Grade->rowCount(), 3);
    QCOMPARE(dlg.Grade->item(0, 1)->text(), QString::fromUtf8("AUTARQUIA DE ÁGUA"));  // ordered by name
    // The first two rows have different background shades, set on the items themselves.
    QCOMPARE(dlg.Grade->item(0, 0)->background().color(), QColor(0xEF, 0xEF, 0xE6));
    QCOMPARE(dlg.Grade->item(1, 0)->background().color(), QColor(0xF7, 0xF7, 0xEF));
    QCOMPARE(dlg.btnConfirmar->text(), QString("&Confirmar"));
    QCOMPARE(dlg.btnCancelar->text(), QString("Cancela&r"));

    // Row 1 by name is CÂMARA MUNICIPAL, entity 2; the order is AUTARQUIA (3), CÂMARA (2),
    // PREFEITURA (1).
    dlg.Grade->setCurrentCell(1, 1);
    QTest::mouseClick(dlg.btnConfirmar, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.cdsLocEmpresa.field("EMPRESA").toInt(), 2);
    // Field names are matched without regard to case: "nome" finds NOME.
    QCOMPARE(dlg.cdsLocEmpresa.field("nome").toString(), QString::fromUtf8("CÂMARA MUNICIPAL"));

    // A double click on a row confirms it.
    TFrmPesquisaEmpresa dlg2;
    dlg2.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg2));
    // Row 2, the last by name, is PREFEITURA, entity 1.
    const QRect r = dlg2.Grade->visualItemRect(dlg2.Grade->item(2, 1));
    // An item view accepts a double click only on the index it last saw pressed, so a press on the
    // same spot goes first.
    QTest::mousePress(dlg2.Grade->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(dlg2.Grade->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(dlg2.result(), int(QDialog::Accepted));
    QCOMPARE(dlg2.cdsLocEmpresa.field("EMPRESA").toInt(), 1);
}

void TstPesquisas::entityListCancelledAndOpenersOwnQuery() {
    test::Ambiente amb(kDados);
    {
        TFrmPesquisaEmpresa dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Sent to the dialog itself; Escape must reject it without any button being used.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    {
        TFrmPesquisaEmpresa dlg;
        // An opener may put in its own query: close, replace the text and open again, all before
        // show(). The dialog must then list that result, two rows starting at entity 2, and not go
        // back to its own query.
        dlg.cdsLocEmpresa.Close();
        dlg.cdsLocEmpresa.CommandText = "select EMPRESA, NOME from TABEMPRESA where EMPRESA <> 1 order by EMPRESA";
        dlg.cdsLocEmpresa.Open();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.Grade->rowCount(), 2);
        QCOMPARE(dlg.Grade->item(0, 0)->text(), QString("2"));
    }
    {
        TFrmPesquisaEmpresa dlg;
        // Here only the text is replaced and Open() is left to the dialog; the empty grid shows
        // that the new text was used.
        dlg.cdsLocEmpresa.CommandText = "select EMPRESA, NOME from TABEMPRESA where EMPRESA > 99";
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.Grade->rowCount(), 0);
        QTest::mouseClick(dlg.btnConfirmar, Qt::LeftButton);
        // Confirming an empty list is still accepted, so an opener has to check isEmpty() before
        // it reads a field.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.cdsLocEmpresa.isEmpty());  // nothing to read
    }
}

void TstPesquisas::linkTreeAndTheLocatedRow() {
    test::Ambiente amb(kDados);
    TFrmPesquisaVinculo dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Pesquisa de Vínculos"));
    QCOMPARE(dlg.btnOk->text(), QString("Ok"));
    QVERIFY(dlg.btnOk->isDefault());
    QCOMPARE(dlg.btnCancela->text(), QString("Cancela"));
    QTreeWidget* t = dlg.Arvore;
    QCOMPARE(t->topLevelItemCount(), 2);
    QTreeWidgetItem* tesouro = t->topLevelItem(0);
    QTreeWidgetItem* educacao = t->topLevelItem(1);
    QCOMPARE(tesouro->text(0), QString("001   TESOURO"));
    QCOMPARE(educacao->text(0), QString::fromUtf8("002   EDUCAÇÃO"));
    // Groups must start expanded: the click further down uses the position of a group, and both
    // groups' links are on view.
    QVERIFY(tesouro->isExpanded() && educacao->isExpanded());
    QVERIFY(tesouro->font(0).bold());
    QCOMPARE(tesouro->foreground(0).color(), QColor(Qt::white));
    QCOMPARE(tesouro->background(0).color(), QColor(0x33, 0x62, 0x73));
    // A link's label carries its group code, its own code and its name, while a group's label has
    // only one code.
    QCOMPARE(educacao->child(1)->text(0), QString("002 220   FUNDEB"));

    // A click on a group selects its first link and positions the dataset on it.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(educacao).center());
    // The click lands on the group, but the current item becomes link 002 210, so that a dataset
    // record stands behind the selection.
    QCOMPARE(t->currentItem(), educacao->child(0));
    QCOMPARE(dlg.cdsLocVinculo.field("VINGRUPO").toString(), QString("002"));
    QCOMPARE(dlg.cdsLocVinculo.field("VINCODIGO").toString(), QString("210"));

    // A later link: the group code comes from the link above it.
    t->setCurrentItem(educacao->child(1));
    QCOMPARE(dlg.cdsLocVinculo.field("VINCODIGO").toString(), QString("220"));
    QCOMPARE(dlg.cdsLocVinculo.field("VINCODIGONOME").toString(), QString("FUNDEB"));
    // Jumps back to the other group, to link 001 110; group code and group name must change along
    // with the link.
    t->setCurrentItem(tesouro->child(1));
    QCOMPARE(dlg.cdsLocVinculo.field("vingrupo").toString(), QString("001"));
    QCOMPARE(dlg.cdsLocVinculo.field("VINGRUPONOME").toString(), QString("TESOURO"));

    // A group node changes nothing; Enter in the tree confirms.
    t->setCurrentItem(educacao);
    // Still 110 from the step before. Making a group current by code leaves the dataset alone,
    // unlike the mouse click above, which moves on to the first link.
    QCOMPARE(dlg.cdsLocVinculo.field("VINCODIGO").toString(), QString("110"));
    t->setFocus();
    // Back to a link, 001 100, so that Return confirms a record that differs from the last one
    // read.
    t->setCurrentItem(tesouro->child(0));
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.cdsLocVinculo.field("VINCODIGO").toString(), QString("100"));
}

QTEST_MAIN(TstPesquisas)
#include "tst_pesquisas_shell.moc"
