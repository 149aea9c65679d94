// The trial-balance window's two print buttons offscreen: before Visualizar the printout refuses
// with its box; after Recalcular the page's button hands the trial balance to the preview, and the
// page "VALIDAÇÕES" button hands over the list of inconsistencies.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "Municipio.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UBalanceteZOVRAN.h"

using namespace zovran;
using zovran::ui::TfrmBalanceteZOVRAN;

class TstImprimeBalancete : public QObject {
    Q_OBJECT
private slots:
    void printButtonsHandTheReportsToThePreview();
};

void TstImprimeBalancete::printButtonsHandTheReportsToThePreview() {
    auto db = test::municipioBalancete();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->connection());
    QList<report::Report> previas;
    w.mostraRelatorio = [&](const report::Report& r) { previas << r; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RzMes->setCurrentIndex(3);
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QVERIFY(sink.texts().contains("Antes de imprimir clique primeiramente no botão visualizar|!"));
    QVERIFY(previas.isEmpty());

    sink.queueAnswer(true);  // "Recalcular ...?"
    w.btnrecalcularClick();
    QVERIFY(w.nucleo().aberto());
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QCOMPARE(previas.size(), 1);
    QCOMPARE(previas[0].name, QString("RELATORIO"));
    QCOMPARE(previas[0].table.rowCount(), int(w.nucleo().visiveis().size()));
    QCOMPARE(previas[0].titleAside, QString("Março"));

    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(previas.size(), 2);
    QCOMPARE(previas[1].name, QString("pperros"));
}

QTEST_MAIN(TstImprimeBalancete)

#include "tst_imprimebalancete.moc"
