// The entity-group pick list and the check of postings in synthetic accounts, offscreen.
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "Municipio.h"
#include "ui/reports/LocalizaEmpGrupo.h"
#include "ui/reports/UCHECKTITULO.h"

using namespace zovran;

// Drives two report dialogs against the test database that municipioBalancete builds, whose
// optional argument holds extra SQL for the case. The pick-list cases run the dialog modally, so
// their clicks come from a timer started before exec, and what they saw is compared once exec
// returns. The posting check needs no clicks: its report callback is replaced, and the case reads
// the return value, the number of previews and the report handed over.
class TstLocalizaEmpGrupo : public QObject {
    Q_OBJECT
private slots:
    void groupsInOrderAndTheChosenRow();
    void noGroupLeavesEmptyValues();
    void checkOfPostingsInSyntheticAccounts();
};

void TstLocalizaEmpGrupo::groupsInOrderAndTheChosenRow() {
    auto db = test::municipioBalancete();
    ui::TFLocalizaEmpGrupo dlg(db->cn());
    int linhas = -1;
    QString titulo, primeira;
    // exec blocks until the dialog closes, so this callback runs inside its event loop. It only
    // records values; the comparisons wait until exec is back.
    QTimer::singleShot(50, &dlg, [&] {
        linhas = dlg.gridpesquisa->rowCount();
        titulo = dlg.gridpesquisa->horizontalHeaderItem(0)->text();
        primeira = linhas > 0 ? dlg.gridpesquisa->item(0, 1)->text() : QString();
        if (linhas > 1) {
            dlg.gridpesquisa->setCurrentCell(1, 0);
            // A double click confirms.
            const QRect r = dlg.gridpesquisa->visualItemRect(dlg.gridpesquisa->item(1, 1));
            QTest::mouseClick(dlg.gridpesquisa->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(dlg.gridpesquisa->viewport(), Qt::LeftButton, {}, r.center());
        }
        // Still visible means the double click did not confirm. Rejecting ends exec, so the test
        // fails on the Accepted comparison instead of hanging.
        if (dlg.isVisible()) dlg.reject();
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(linhas, 2);
    QCOMPARE(titulo, QString("Grupo"));
    QCOMPARE(primeira, QString("ADMINISTRACAO DIRETA"));
    QVERIFY(dlg.windowTitle().startsWith("Diário Razão ("));
    // Row 1 was double-clicked, so the dataset must stand on the second group, not on the first
    // one listed.
    QCOMPARE(dlg.cdsLocGrupo.field("GRUPO"), QString("8"));
    QCOMPARE(dlg.cdsLocGrupo.field("DESCRICAO"), QString("GRUPO VAZIO"));
}

void TstLocalizaEmpGrupo::noGroupLeavesEmptyValues() {
    auto db = test::municipioBalancete("DELETE FROM TABEMPREL; DELETE FROM TABEMPGRUPO;");
    ui::TFLocalizaEmpGrupo dlg(db->cn());
    // With no row to select, OK still accepts, and both fields read as empty strings.
    QTimer::singleShot(50, &dlg, [&] { dlg.btnok->click(); });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(dlg.gridpesquisa->rowCount(), 0);
    QCOMPARE(dlg.cdsLocGrupo.field("GRUPO"), QString());
    QCOMPARE(dlg.cdsLocGrupo.field("DESCRICAO"), QString());
}

void TstLocalizaEmpGrupo::checkOfPostingsInSyntheticAccounts() {
    auto limpa = test::municipioBalancete();
    ui::TFRMCHECKTITULO semTitulos(limpa->cn());
    int previas = 0;
    // Counts previews instead of opening them. The counter is shared by both halves: it stays 0
    // here and reaches 1 below.
    semTitulos.mostraRelatorio = [&](const report::Report&) { ++previas; };
    QVERIFY(semTitulos.VERIFICA_LANCAMENTOS_TITULO());
    QCOMPARE(previas, 0);

    auto db = test::municipioBalancete(
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (70, 31, 1, "
        "'2015-03-12', '111110100', 4, 1234.5, 0, 'LANCAMENTO NO TITULO');");
    ui::TFRMCHECKTITULO check(db->cn());
    report::Report visto;
    check.mostraRelatorio = [&](const report::Report& r) {
        ++previas;
        visto = r;
    };
    // One posting is enough to turn the result false and produce a single report with that row.
    QVERIFY(!check.VERIFICA_LANCAMENTOS_TITULO());
    QCOMPARE(previas, 1);
    QCOMPARE(visto.paper, report::PaperSize::Letter);
    QVERIFY(visto.previewMaximized);
    QCOMPARE(visto.table.rowCount(), 1);
    QCOMPARE(visto.table.text(0, "DISCRI"), QString("LANCAMENTO NO TITULO"));
}

QTEST_MAIN(TstLocalizaEmpGrupo)
#include "tst_localizaempgrupo.moc"
