// The trial-balance window's double click offscreen: on an analytic row it prints the ledger of the
// row's account for the month through the ledger dialog, never shown; on a synthetic row it gives
// the message and prints nothing.
#include "db/razao/Razao.h"
#include "platform/messages/MessageSink.h"
#include "ui/reports/UBalanceteZOVRAN.h"
#include "ui/reports/UimprimeRazao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace zovran;
using zovran::ui::TfrmBalanceteZOVRAN;

namespace {

// Returns the first row of modelo whose BALCO equals balco, or -1 if there is none. Callers must
// test the result before passing it to modelo->linha or cliqueDuplo, as neither checks for -1.
int linhaDaConta(TfrmBalanceteZOVRAN& w, const QString& balco) {
    for (int r = 0; r < w.modelo->rowCount(); ++r)
        if (w.modelo->linha(r).BALCO == balco) return r;
    return -1;
}

// visualRect gives viewport coordinates, so the events are sent to viewport() and not to DBGrid1
// itself. The row must be laid out and in view, otherwise its centre lies outside the viewport and
// the click reaches no row. That is why the tests resize and expose the window first.
void cliqueDuplo(TfrmBalanceteZOVRAN& w, int linha) {
    const QRect r = w.DBGrid1->visualRect(w.modelo->index(linha, 0));
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// Both tests build their own database, sink and window, so they share no state and can run alone
// or in either order.
class TstDrillDown : public QObject {
    Q_OBJECT
private slots:
    void doubleClickPrintsTheLedgerOfTheRow() {
        // The seeded analytic row balances with debits positive: 100 + 500 - 1200.25 = -600.25.
        // The synthetic account needs both a plan row and a month row, because the test has to
        // find it in the grid.
        auto db = test::municipioRazao(
            "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1) VALUES ('450000000', 'TITULO', 'S', NULL, "
            "'P', '400000000');"
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
            "'111110102', 'F', 100, 500, 1200.25, -600.25);"
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
            "'450000000', '-', 0, 0, 0, 0);");
        // Locals are destroyed in reverse order, so the window goes first, then the guard, then
        // the sink it refers to. Keep the sink declared before the guard and the window.
        msg::RecordingSink sink({false, false});  // "Definir Assinaturas?": No
        msg::ScopedSink guard(sink);
        TfrmBalanceteZOVRAN w(db->cn());
        QList<int> linhas;
        QStringList primeiras;
        // Takes the report in place of a display. Each call adds one entry to linhas, so its
        // length counts the prints and its values are their row counts. The row check keeps
        // text(0, ...) off an empty table.
        w.mostraRelatorio = [&](const report::Report& r) {
            linhas << r.table.rowCount();
            if (r.table.rowCount() > 0) primeiras << r.table.text(0, "BALCO") + "|" + r.table.text(0, "DATAE");
        };
        w.resize(1020, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Index 3 picks the month of the rows seeded with MES 3. It has to be set before
        // btnvisualizarClick, and the rows are looked up only after that call.
        w.RzMes->setCurrentIndex(3);
        QCOMPARE(w.editempresa->text(), QString("1"));
        w.btnvisualizarClick();
        const int analitica = linhaDaConta(w, "111110102");
        const int sintetica = linhaDaConta(w, "450000000");
        QVERIFY(analitica >= 0 && sintetica >= 0);

        sink.clear();
        cliqueDuplo(w, analitica);
        // Comparing the whole list checks two things at once: exactly one report was printed, and
        // it had two rows.
        QCOMPARE(linhas, QList<int>{2});  // the city hall's two entries of March
        QCOMPARE(primeiras, QStringList{"111110102|10/03/2015"});
        QVERIFY(!QApplication::activeModalWidget());
        // Searches the window's child tree, where a dialog left behind with the window as its
        // parent would still be found.
        QVERIFY2(w.findChildren<ui::TFrmRazao*>().isEmpty(), "the dialog is freed");

        // Forgets the texts recorded so far, so the exact comparison below sees only what the
        // synthetic row's click produced.
        sink.clear();
        cliqueDuplo(w, sintetica);
        // The size is still 1 from the analytic row, which shows that this click printed nothing.
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(sink.texts(), QStringList{"PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA "
                                           "ANALITICA! ESSA CONTA É SINTÉTICA!"});
    }

    void aRedRowWithoutEntriesInTheMonthShowsItsBalanceAndASyntheticRowTheMessage() {
        // A credit-nature account left with a debit balance in February, untouched in March (a red
        // row), and the synthetic account of the assets with its March row.
        auto db = test::municipioRazao(
            "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1, IDENTIFICADOR_SUP_FINAN) VALUES ('218810101', "
            "'CONSIGNACOES', 'A', 'C', 'F', '200000000', 'F');"
            "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (80, 80, 1, "
            "'2015-02-12', '218810101', 4, 50, 0, 'RETENCAO ESTORNADA A MAIOR');"
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
            "'218810101', 'F', 50, 0, 0, 50);"
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
            "'100000000', '-', 1100, 500, 1200.25, 399.75);");
        msg::RecordingSink sink({false, false});  // "Definir Assinaturas?": No
        msg::ScopedSink guard(sink);
        TfrmBalanceteZOVRAN w(db->cn());
        // Whole reports are kept here, not just row counts, because the group and row-style
        // callbacks are called after the click has returned.
        QList<report::Report> relatorios;
        w.mostraRelatorio = [&](const report::Report& r) { relatorios << r; };
        w.resize(1020, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RzMes->setCurrentIndex(3);
        w.btnvisualizarClick();
        const int vermelha = linhaDaConta(w, "218810101");
        const int sintetica = linhaDaConta(w, "100000000");
        QVERIFY(vermelha >= 0 && sintetica >= 0);
        // Balances are signed with debits positive, so the +50 left on an account of nature C is
        // on the wrong side and counts as inverted.
        QVERIFY(reports::SALDO_INVERTIDO(w.modelo->linha(vermelha)));
        QCOMPARE(w.modelo->linha(sintetica).TIPO, QString("S"));

        sink.clear();
        cliqueDuplo(w, vermelha);
        QCOMPARE(relatorios.size(), 1);
        // This reference points into relatorios, and a further append could invalidate it. It is
        // therefore read only before the next click.
        const report::Report& r = relatorios.front();
        // An account without entries still yields one row. That row carries the account for the
        // group's header and footer, and its style hides it from the printed lines.
        QCOMPARE(r.table.rowCount(), 1);
        QCOMPARE(r.table.text(0, "BALCO"), QString("218810101"));
        QVERIFY(r.rowStyle && r.rowStyle(r.table, 0, 0).hidden);  // no empty entry line
        QCOMPARE(r.groups.size(), 1);
        QCOMPARE(r.groups[0].header(r.table, 0), QString("218810101  C  CONSIGNACOES"));
        const auto cabecalho = r.groups[0].headerLines(r.table, 0);
        QCOMPARE(cabecalho.size(), 1);
        // The header names the account's nature, C, while the balance line gives the side the
        // amount is really on: 50.00 D.
        QCOMPARE(cabecalho[0].cells.value("SALDO"), QString("50.00"));
        QCOMPARE(cabecalho[0].cells.value("D_C"), QString("D"));
        // The footer takes the list of the group's row indexes, here just row 0. Its first line
        // holds the month's movements and its second the closing balance: 50 + 0 - 0 = 50.00,
        // still D.
        const auto rodape = r.groups[0].footerLines(r.table, {0});
        QCOMPARE(rodape.size(), 2);
        QCOMPARE(rodape[0].cells.value("DEBIT"), QString("0.00"));
        QCOMPARE(rodape[0].cells.value("CREDI"), QString("0.00"));
        QCOMPARE(rodape[1].cells.value("SALDO"), QString("50.00"));
        QCOMPARE(rodape[1].cells.value("D_C"), QString("D"));

        sink.clear();
        cliqueDuplo(w, sintetica);
        QCOMPARE(relatorios.size(), 1);
        QCOMPARE(sink.texts(), QStringList{"PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA "
                                           "ANALITICA! ESSA CONTA É SINTÉTICA!"});
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstDrillDown)
#include "tst_drilldown.moc"
