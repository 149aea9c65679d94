// The detail-accounts form offscreen: the lists of a BA client under their titles, the filters of
// each list, ">" and "<", ">>" with a name filter and its question, "No" changing nothing, sorting
// by a title.
#include "db/report_dialogs/Dialogos.h"
#include "gui/common/CabeNaTela.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UBALANCETEDetalha.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace zovran;

namespace {

// Codes in the order the grid shows them, deliberately unsorted, so the same helper can check both
// filters and sorting.
QStringList codigos(const QTableWidget* g) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, 0)->text();
    return out;
}

}  // namespace

class TstBalanceteDetalha : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Municipio> base;
    // Declared after base, so the window is also the first to go when the test object is
    // destroyed.
    std::unique_ptr<ui::TFrmBalanceteDetalha> w;

    // The state decides which accounts and kinds the form offers. The database is built first
    // because the window takes its connection, and w must be empty at this point, as cleanup
    // leaves it; otherwise an old window would lose its database.
    void abre(const char* estado) {
        base = test::baseDialogos(estado);
        w = std::make_unique<ui::TFrmBalanceteDetalha>(base->cn());
        w->show();
    }

private slots:
    // Qt Test calls this after each test, failed ones included. The window is released before the
    // database it uses.
    void cleanup() {
        w.reset();
        base.reset();
    }

    void listsAndFiltersOfABahiaClient() {
        abre("BA");
        QCOMPARE(w->windowTitle(), QString("Detalhar Conta no balancete"));
        QCOMPARE(codigos(w->DBGrid1), (QStringList{"111110100", "111110200", "111120000", "211110000", "821110000"}));
        QCOMPARE(w->DBGrid2->rowCount(), 0);
        QCOMPARE(w->ComboBox1->count(), 5);  // the empty choice and four kinds
        QCOMPARE(w->DBGrid1->item(0, 1)->text(), QString("CAIXA E EQUIVALENTES"));
        // Both lists under the titles of their columns, not the fields' names, whole.
        for (QTableWidget* g : {w->DBGrid1, w->DBGrid2}) {
            QStringList titulos;
            for (int c = 0; c < g->columnCount(); ++c) {
                titulos << g->horizontalHeaderItem(c)->text();
                // A title wider than its column would be cut off, so the width is measured against
                // the title's own needs.
                QVERIFY(g->columnWidth(c) >= test::larguraTitulo(*g->horizontalHeader(), c));
            }
            QCOMPARE(titulos, (QStringList{"CONTA", "DESCRIÇÃO", "CONTA CORRENTE"}));
        }
        QVERIFY(w->DBGrid1->columnWidth(1) >= w->DBGrid1->fontMetrics().horizontalAdvance("CAIXA E EQUIVALENTES"));

        // The code filter matches from the start: 211110000 also contains 1111, but not at the
        // beginning, and is left out.
        QTest::keyClicks(w->EdConta1, "1111");
        QCOMPARE(codigos(w->DBGrid1), (QStringList{"111110100", "111110200", "111120000"}));
        QTest::keyClicks(w->EdNome1, "camara");  // replaces the code filter; typed in upper case
        QCOMPARE(w->EdNome1->text(), QString("CAMARA"));
        QCOMPARE(codigos(w->DBGrid1), QStringList{"111110200"});
        w->ComboBox1->setCurrentText("FORNECEDOR");
        // This account wasn't in the CAMARA result, so the kind filter has replaced the name
        // filter instead of narrowing it.
        QCOMPARE(codigos(w->DBGrid1), QStringList{"211110000"});
        w->ComboBox1->setCurrentIndex(0);
        // The empty choice brings back all five accounts; the earlier code and name filters are
        // not applied again.
        QCOMPARE(w->DBGrid1->rowCount(), 5);

        // Column 2 is CONTA CORRENTE. Sorting by it puts 821110000 ahead of 211110000, an order
        // the codes alone would not give.
        w->DBGrid1TitleClick(2);
        QCOMPARE(codigos(w->DBGrid1), (QStringList{"111120000", "111110100", "111110200", "821110000", "211110000"}));
        QCOMPARE(w->DBGrid1->currentRow(), 0);
    }

    void movingOneAndAllOfTheFilteredList() {
        abre("BA");
        // One answer per question, in order: No to the first ">>", Yes to the second, Yes to "<<".
        // The single moves in between ask nothing, or they would use up the last answer.
        msg::RecordingSink sink({false, true, true});
        msg::ScopedSink guard(sink);

        QTest::keyClicks(w->EdNome1, "CAIXA");
        w->SpeedButton1->click();  // answered No
        QCOMPARE(w->DBGrid2->rowCount(), 0);
        QCOMPARE(sink.messages().back().text, QString("Adicionar todas as contas para detalhamento?"));
        QCOMPARE(sink.messages().back().caption, QString("Atenção"));
        w->SpeedButton1->click();  // Yes
        // ">>" moves just what the left list shows: the two accounts matching CAIXA, not all five.
        QCOMPARE(codigos(w->DBGrid2), (QStringList{"111110100", "111110200"}));
        QCOMPARE(w->DBGrid1->rowCount(), 0);  // the left list keeps its filter
        w->EdNome1->clear();
        // Five accounts less the two moved ones; an account is shown on one side at a time.
        QCOMPARE(codigos(w->DBGrid1), (QStringList{"111120000", "211110000", "821110000"}));

        // Row 1 of the three left is 211110000, the account that then appears on the right.
        w->DBGrid1->setCurrentCell(1, 0);
        w->SpeedButton4->click();  // ">"
        QCOMPARE(codigos(w->DBGrid2), (QStringList{"111110100", "111110200", "211110000"}));
        w->DBGrid2->setCurrentCell(0, 0);
        w->SpeedButton3->click();  // "<"
        QCOMPARE(codigos(w->DBGrid2), (QStringList{"111110200", "211110000"}));
        // Moves are written to the table as they happen, without a confirm step, so its count
        // equals the two rows on the right.
        QCOMPARE(db::scalar(base->cn(), "SELECT COUNT(*) FROM BALANCETE_DETALHA").toInt(), 2);

        w->SpeedButton2->click();  // "<<", Yes
        QCOMPARE(sink.messages().back().text, QString("Deseja retirar detalhamento de todas as contas?"));
        QCOMPARE(w->DBGrid2->rowCount(), 0);
        QCOMPARE(w->DBGrid1->rowCount(), 5);
    }

    void amazonasDetailsKinds11And13() {
        abre("AM");
        // This list depends on the state. The two accounts checked next are absent from the five
        // that the BA client lists.
        QCOMPARE(w->tipos(), (QList<int>{2, 3, 6, 11, 13, 22, 23, 25, 99}));
        QVERIFY(codigos(w->DBGrid1).contains("522110000"));
        QVERIFY(codigos(w->DBGrid1).contains("622130000"));
        // Clears the grid widget alone; the table is untouched. With nothing moved yet, the right
        // list is empty too, so "<" has no row to act on.
        w->DBGrid1->clearContents();
        w->DBGrid1->setRowCount(0);
        w->SpeedButton3->click();  // an empty right list: nothing happens
        QCOMPARE(db::scalar(base->cn(), "SELECT COUNT(*) FROM BALANCETE_DETALHA").toInt(), 0);
    }
};

QTEST_MAIN(TstBalanceteDetalha)
#include "tst_balancetedetalha.moc"
