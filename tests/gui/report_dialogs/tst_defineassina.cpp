// The signature dialog offscreen: first use stores an empty file, the entity list and its codes
// (123 is not 12), a role filling a block, the empty role restoring it, confirming twice.
#include "db/report_dialogs/Dialogos.h"
#include "core/datafiles/ArquivosBanco.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UDefineAssina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zovran;

// Each test gets a new database from init, while the folder and the dataset cds last for the whole
// run. The dialog is declared last, so it is destroyed before the things it was given.
class TstDefineAssina : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Municipio> base;
    QTemporaryDir pasta;
    datapacket::Table cds;
    std::unique_ptr<ui::TFDefineAssina> w;

    // The dialog works on the test's own dataset through the pointer, so the test can look at it
    // even after the dialog is gone. The folder is passed with its closing slash.
    void abre() {
        w = std::make_unique<ui::TFDefineAssina>(base->cn(), pasta.path() + "/", nullptr, &cds);
        w->show();
    }
    // Loads the stored file into a fresh table, so the count reflects what was saved in the
    // database and not what the dialog holds in cds.
    int registros() {
        datapacket::Table t;
        datafiles::LOAD_XML_DB(base->cn(), t, datafiles::ARQUIVO_ASSINATURA);
        return t.rowCount();
    }

private slots:
    void init() { base = test::baseDialogos(); }
    void cleanup() {
        // The dialog goes first, while its connection is still valid.
        w.reset();
        base.reset();
    }

    void firstUseStoresAnEmptyFileAndShowsTheConsolidatedItem() {
        // Confirms the starting point: without it, the check after opening could pass on a file
        // that was already there.
        QVERIFY(!datafiles::XML_DB_EXISTE(base->cn(), datafiles::ARQUIVO_ASSINATURA));
        abre();
        QVERIFY(datafiles::XML_DB_EXISTE(base->cn(), datafiles::ARQUIVO_ASSINATURA));
        QCOMPARE(registros(), 0);
        QCOMPARE(w->windowTitle(), QString("Definições de Assinaturas para os Relatórios"));
        // The consolidated item and three entities. Tests pick them by index: 0 is code 0, 1 is
        // code 1, 2 is code 12 and 3 is code 123.
        QCOMPARE(w->cboEmp->count(), 4);
        QCOMPARE(w->cboEmp->currentText(), QString("0 - CONSOLIDADO"));
        QCOMPARE(w->VarCodEMP, QString("0"));
        QVERIFY(w->CheckESQ->isChecked() && w->CheckCEN->isChecked() && w->CheckDIR->isChecked());
        QVERIFY(w->EdtNomeESQ->text().isEmpty());
        QCOMPARE(w->ComboTipoDIR->currentIndex(), 0);
    }

    void opensOnTheEntityItIsGivenAndOnTheConsolidatedItemOtherwise() {
        const struct {
            const char* entidade;
            const char* item;
            const char* codigo;
        } casos[] = {{"0", "0 - CONSOLIDADO", "0"},
                     {"123", "123 - FUNDO MUNICIPAL", "123"},
                     {"12", "12 - CAMARA MUNICIPAL", "12"},
                     {"999", "0 - CONSOLIDADO", "0"}};
        for (const auto& c : casos) {
            w = std::make_unique<ui::TFDefineAssina>(base->cn(), pasta.path() + "/", nullptr, &cds);
            // The entity has to be set between building and showing the dialog, which is why abre
            // is not used here.
            w->entidadeInicial = QString::fromLatin1(c.entidade);
            w->show();
            QCOMPARE(w->cboEmp->currentText(), QString::fromLatin1(c.item));
            QCOMPARE(w->VarCodEMP, QString::fromLatin1(c.codigo));
        }
    }

    void theFundItemIsEntity123AndARoleFillsItsBlock() {
        abre();
        w->cboEmp->setCurrentIndex(3);
        QCOMPARE(w->VarCodEMP, QString("123"));
        // Choosing a role copies that person's name, post and CPF into the centre block alone; the
        // left block is checked to be still empty.
        w->ComboTipoCEN->setCurrentText("CONTADOR");
        QCOMPARE(w->EdtNomeCEN->text(), QString("GABI CONTADORA"));
        QCOMPARE(w->EdtCargoCEN->text(), QString("CONTADORA DO FUNDO"));
        QCOMPARE(w->EdtCpfCEN->text(), QString("777.777.777-77"));
        QVERIFY(w->EdtNomeESQ->text().isEmpty());

        // Changing entity reloads the blocks, so the role chosen for 123 but never confirmed
        // doesn't carry over to 12.
        w->cboEmp->setCurrentIndex(2);
        QCOMPARE(w->VarCodEMP, QString("12"));
        QVERIFY(w->EdtNomeCEN->text().isEmpty());  // entity 12 has no record yet
        QCOMPARE(w->ComboTipoCEN->currentIndex(), 0);
    }

    void theEmptyRoleRestoresTheStoredBlockAndConfirmKeepsOneRecord() {
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        abre();
        w->cboEmp->setCurrentIndex(1);
        QCOMPARE(w->VarCodEMP, QString("1"));
        // The role fills the left block with ANA PREFEITA, and the confirm below stores that as
        // the block to restore later.
        w->ComboTipoESQ->setCurrentText("AUTORIDADE");
        w->CheckDIR->setChecked(false);
        w->BtnConfirma->click();
        QCOMPARE(registros(), 1);
        QCOMPARE(sink.messages().size(), 1);
        QCOMPARE(sink.messages().front().text, QString("Salvo com Sucesso!"));

        // The key goes in at the end of the name, giving a text that differs from the stored one,
        // so the restore can be seen.
        QTest::keyClicks(w->EdtNomeESQ, "x");
        QCOMPARE(w->EdtNomeESQ->text(), QString("ANA PREFEITAX"));  // typed in upper case
        // The empty role reads the block back from the last confirmed record and drops the typed
        // X.
        w->ComboTipoESQ->setCurrentIndex(0);
        QCOMPARE(w->EdtNomeESQ->text(), QString("ANA PREFEITA"));

        w->EdtCpfESQ->setText("000");
        w->BtnConfirma->click();
        // A second confirm for the same entity replaces its record; adding one would give 2.
        QCOMPARE(registros(), 1);
        // Leaving the item and returning makes the dialog fill the blocks from the record again,
        // so the values below are not just text left in the boxes.
        w->cboEmp->setCurrentIndex(0);
        w->cboEmp->setCurrentIndex(1);
        QCOMPARE(w->EdtCpfESQ->text(), QString("000"));
        QCOMPARE(w->ComboTipoESQ->currentIndex(), 0);  // the role list as confirmed
        // Unchecked before the first confirm and untouched since, so the second confirm kept it.
        QVERIFY(!w->CheckDIR->isChecked());

        // The consolidated item has no entity row: a role restores the stored (empty) block.
        w->cboEmp->setCurrentIndex(0);
        w->ComboTipoESQ->setCurrentText("CONTADOR");
        QVERIFY(w->EdtNomeESQ->text().isEmpty());
    }

    void closingLeavesTheSharedDatasetEmpty() {
        abre();
        w->cboEmp->setCurrentIndex(1);
        w->BtnConfirma->click();
        // A record must be present before closing, or the empty dataset below would prove nothing.
        QCOMPARE(cds.rowCount(), 1);
        w.reset();
        QCOMPARE(cds.rowCount(), 0);
        // A filter left on would hide rows from the next user of the dataset, so closing must drop
        // it as well as the rows.
        QVERIFY(!cds.filtered());
    }
};

QTEST_MAIN(TstDefineAssina)
#include "tst_defineassina.moc"
