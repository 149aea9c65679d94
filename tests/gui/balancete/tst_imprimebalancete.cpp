// The trial-balance window's two print buttons offscreen: before Visualizar the printout refuses
// with its box; after Recalcular the page's button hands the trial balance to the preview, and the
// page "VALIDAÇÕES" button hands over the list of inconsistencies.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "Municipio.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UBalanceteZOVRAN.h"
#include "ui/reports/UDefineAssina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace zovran;
using zovran::ui::TfrmBalanceteZOVRAN;

class TstImprimeBalancete : public QObject {
    Q_OBJECT
private slots:
    void printButtonsHandTheReportsToThePreview();
    void answeringSimOpensTheSignaturesOfTheNamedEntityAndSavingEndsTheQuestion();
};

void TstImprimeBalancete::printButtonsHandTheReportsToThePreview() {
    auto db = test::municipioBalancete();
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    // Keeps each report handed over, in order, so the two buttons can be told apart by position.
    QList<report::Report> previas;
    w.mostraRelatorio = [&](const report::Report& r) { previas << r; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The index is the month number: 3 gives the "Março" checked in the report below.
    w.RzMes->setCurrentIndex(3);
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QVERIFY(sink.texts().contains("Antes de imprimir clique primeiramente no botão visualizar|!"));
    QVERIFY(previas.isEmpty());

    // Queued before the click handler runs, because the question is asked and answered inside that
    // call.
    sink.queueAnswer(true);  // "Recalcular ...?"
    w.btnrecalcularClick();
    QVERIFY(w.nucleo().aberto());
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QCOMPARE(previas.size(), 1);
    QCOMPARE(previas[0].name, QString("RELATORIO"));
    // The report has as many rows as the core has visible accounts, so it follows what the grid
    // shows.
    QCOMPARE(previas[0].table.rowCount(), int(w.nucleo().visiveis().size()));
    QCOMPARE(previas[0].titleAside, QString("Março"));

    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(previas.size(), 2);
    QCOMPARE(previas[1].name, QString("pperros"));
}

void TstImprimeBalancete::answeringSimOpensTheSignaturesOfTheNamedEntityAndSavingEndsTheQuestion() {
    auto db = test::municipioBalancete();
    QTemporaryDir pasta;
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    // Points the print's folder at the temporary directory, whose path comes without the final
    // slash. The directory is declared before the window and so outlives it.
    w.impressao().pastaD = pasta.path() + u'/';
    int previas = 0;
    w.mostraRelatorio = [&](const report::Report&) { ++previas; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RzMes->setCurrentIndex(3);
    QCOMPARE(w.editempresa->text(), QString("1"));
    sink.queueAnswer(true);  // "Recalcular ...?"
    w.btnrecalcularClick();
    QVERIFY(w.nucleo().aberto());

    // "Definir Assinaturas?" Sim: the dialog opens on entity 1, the user signs and confirms.
    const QString pergunta = "Relatório sem Assinatura definida para a Entidade: \"1\"";
    QString itemAberto, codigoAberto;
    // Scheduled before the print click because that click does not return while the dialog is
    // open; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ui::TFDefineAssina*>(QApplication::activeModalWidget());
        // Without the dialog the two strings stay empty, and the comparisons after the click fail.
        if (!d) return;
        itemAberto = d->cboEmp->currentText();
        codigoAberto = d->VarCodEMP;
        d->EdtNomeESQ->setText("ANA PREFEITA");
        // Only the left signature is kept; the last check relies on the centre one being off.
        d->CheckCEN->setChecked(false);
        d->CheckDIR->setChecked(false);
        QTest::mouseClick(d->BtnConfirma, Qt::LeftButton);
        // The dialog must be closed here, or the print click below would never return.
        QTest::mouseClick(d->RzBitBtn3, Qt::LeftButton);
    });
    // Drops the recalculation's messages, so the count below covers this print alone.
    sink.clear();
    sink.queueAnswer(true);
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QCOMPARE(sink.texts().filter(pergunta).size(), 1);
    QCOMPARE(itemAberto, QString("1 - PREFEITURA MUNICIPAL"));
    QCOMPARE(codigoAberto, QString("1"));
    QVERIFY(sink.texts().contains("Salvo com Sucesso!"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(previas, 1);
    QVERIFY(!w.impressao().assinaturaEsquerda);  // this print still goes without signatures

    // The next print finds the record: no question, the left block prints.
    sink.clear();
    // No answer is queued this time, since the saved signature should keep the question from being
    // asked.
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QVERIFY2(sink.texts().filter(pergunta).isEmpty(), qPrintable(sink.texts().join("\n")));
    QCOMPARE(previas, 2);
    QVERIFY(w.impressao().assinaturaEsquerda);
    QVERIFY(!w.impressao().assinaturaCentro);
}

// Creates the application and runs the private slots in their order of declaration. The class is
// declared in a .cpp file, so its generated moc code is included below.
QTEST_MAIN(TstImprimeBalancete)

#include "tst_imprimebalancete.moc"
