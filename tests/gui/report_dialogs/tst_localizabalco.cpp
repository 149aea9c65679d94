// The account search offscreen: the whole chart on activation, a typed code, a title search with a
// system, the system choice, the user's accounts, the entity's balances and its lookup, the kinds,
// and the widest balances shown whole.
#include "db/report_dialogs/Dialogos.h"
#include "ui/reports/Ulocalizabalco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

using namespace zovran;

namespace {

// Each test calls abre(), which builds its own database and window, then types into the window's
// public widgets or calls its handlers and reads the result back from the grid. coluna() turns one
// grid column into a list, so a search result is compared as a whole, order included; every cell
// of that column must hold an item. Column 0 carries the account code and column 6 the balance.
// The window works on the connection of base, so base has to outlive it.
QStringList coluna(const QTableWidget* g, int c) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, c)->text();
    return out;
}

}  // namespace

class TstLocalizaBalco : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Municipio> base;
    // Declared after base so that it is destroyed first, while the connection it was built on
    // still exists.
    std::unique_ptr<ui::Tfrmlocalizabalco> w;
    int pesquisas = 0;

    // Extra SQL is handed to baseDialogos() before the window is built, so its rows are there when
    // the chart is first listed.
    void abre(const QString& sql = {}) {
        base = test::baseDialogos(QStringLiteral("SP"), sql);
        w = std::make_unique<ui::Tfrmlocalizabalco>(base->cn());
        pesquisas = 0;
        // Stands in for the entity lookup: it opens nothing, counts its calls and answers entity
        // 12 each time.
        w->pesquisaEmpresa = [this](QWidget*) {
            ++pesquisas;
            return std::pair<QString, QString>{"12", "Camara Municipal"};
        };
        w->show();
        // Called directly because the tests read the grid right after abre(), without running the
        // event loop.
        w->FormActivate();
    }

private slots:
    void cleanup() {
        // The window goes before the database whose connection it uses.
        w.reset();
        base.reset();
    }

    // A debit and a credit balance at the court's widest amount: whole in their right-aligned column,
    // also after a search lists the accounts again.
    void theWidestBalancesShowWhole() {
        abre(
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (9, 1, '2015-01-05', '111120000', "
            "4, "
            "999999999999.99, 0);\n"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (10, 1, '2015-01-05', '622130000', "
            "4, "
            "0, 999999999999.99);\n");
        QTableWidget* g = w->gridpesquisa;
        // Collects the texts of column 6 that need more than the column width less 6 pixels, and
        // those not right-aligned. It reads the grid afresh at each call, so the same check serves
        // before and after the search, and the failure message names the cells.
        auto cortados = [g] {
            QStringList out;
            for (int r = 0; r < g->rowCount(); ++r) {
                const QTableWidgetItem* it = g->item(r, 6);
                if (g->columnWidth(6) < g->fontMetrics().horizontalAdvance(it->text()) + 6) out << it->text();
                if (!(it->textAlignment() & Qt::AlignRight)) out << "alinhamento de " + it->text();
            }
            return out;
        };
        // The balance is debit less credit: 999999999999.99 - 0 is shown positive, 0 -
        // 999999999999.99 with a minus sign, which makes it the longer text.
        QVERIFY(coluna(g, 6).contains("999.999.999.999,99"));
        QVERIFY(coluna(g, 6).contains("-999.999.999.999,99"));
        QVERIFY2(cortados().isEmpty(), qPrintable(cortados().join(", ")));
        QTest::keyClicks(w->editcodigo, "6");
        QCOMPARE(coluna(g, 0), QStringList({"622130000"}));
        QVERIFY2(cortados().isEmpty(), qPrintable(cortados().join(", ")));
    }

    void wholeChartThenCodeAndTitleSearches() {
        abre();
        QCOMPARE(w->windowTitle(), QString("Pesquisar Conta do Plano"));
        QCOMPARE(w->gridpesquisa->rowCount(), 9);
        QCOMPARE(w->BALCO(), QString("100000000"));
        QCOMPARE(w->DBMemo1->toPlainText(), QString("Bens e direitos"));
        QCOMPARE(w->gridpesquisa->item(0, 0)->foreground().color(), QColor(Qt::red));  // a title account
        // The sum over the entities: 70,25 of entity 1 plus 10,00 of entity 12, the two figures
        // checked one by one in entityBalancesAndItsLookup().
        QCOMPARE(coluna(w->gridpesquisa, 6).value(1), QString("80,25"));
        QCOMPARE(w->cbsistema->count(), 5);

        // Leftover title text, put there so that the next key shows that typing a code empties the
        // title box.
        w->Editnome->setText("x");
        w->editcodigo->setFocus();
        QTest::keyClick(w->editcodigo, Qt::Key_1);
        QVERIFY(w->Editnome->text().isEmpty());
        QCOMPARE(coluna(w->gridpesquisa, 0), (QStringList{"100000000", "111110100", "111110200", "111120000"}));

        w->Editnome->setFocus();
        QTest::keyClicks(w->Editnome, "caixa;camara");
        // Dots and blanks are dropped first, so a box that holds nothing but separators counts as
        // empty.
        QVERIFY(w->editcodigo->text().remove('.').trimmed().isEmpty());
        QCOMPARE(coluna(w->gridpesquisa, 0), QStringList{"111110200"});

        // The system choice alone lets a null system through; with a title it does not.
        w->cbsistema->setCurrentText("F");
        // The test has not cleared "caixa;camara" from the title box, yet five accounts come back:
        // this choice searches by system alone.
        QCOMPARE(coluna(w->gridpesquisa, 0),
                 (QStringList{"100000000", "111110100", "111110200", "211110000", "900000000"}));
        w->Editnome->clear();
        QTest::keyClicks(w->Editnome, "c");
        // Of the five accounts listed for F, the letter typed in the title box leaves two.
        QCOMPARE(coluna(w->gridpesquisa, 0), (QStringList{"111110100", "111110200"}));

        w->chusuario->setChecked(true);
        QCOMPARE(coluna(w->gridpesquisa, 0), QStringList{"111110200"});
        w->chusuario->setChecked(false);
        QCOMPARE(coluna(w->gridpesquisa, 0), (QStringList{"111110100", "111110200"}));
    }

    void entityBalancesAndItsLookup() {
        abre();
        w->editempresa->setText("1");
        // The exit handler is called directly, with no focus change. Entity 1 exists, so its name
        // is filled in and the lookup stays unused.
        w->editempresaExit();
        QCOMPARE(w->LABELEMPRESA->text(), QString("Prefeitura Municipal"));
        QCOMPARE(coluna(w->gridpesquisa, 6).value(1), QString("70,25"));
        QCOMPARE(pesquisas, 0);

        w->editempresa->setText("77");
        w->editempresaExit();  // no such entity: the lookup gives 12
        QCOMPARE(pesquisas, 1);
        QCOMPARE(w->editempresa->text(), QString("12"));
        QCOMPARE(w->LABELEMPRESA->text(), QString("Camara Municipal"));
        QCOMPARE(coluna(w->gridpesquisa, 6).value(1), QString("10,00"));
        // Credit balances come out negative here too, for a single entity.
        QCOMPARE(coluna(w->gridpesquisa, 6).value(4), QString("-45,00"));

        w->editempresa->clear();
        w->editempresaExit();
        QVERIFY(w->LABELEMPRESA->text().isEmpty());
        // An empty entity box goes back to the sum of all entities, 70,25 + 10,00.
        QCOMPARE(coluna(w->gridpesquisa, 6).value(1), QString("80,25"));
    }

    void kindsFromTheCourtChartAndAKindSearch() {
        abre();
        // Has to run before a kind is picked, since the choices are checked as the result of this
        // handler.
        w->dbcorrenteEnter();
        QCOMPARE(w->dbcorrente->count(), 3);  // the empty choice, DISPONIBILIDADE, FORNECEDOR
        w->dbcorrente->setCurrentText("FORNECEDOR");
        QCOMPARE(coluna(w->gridpesquisa, 0), QStringList{"211110000"});
        QTest::keyClick(w->gridpesquisa, Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The chosen code can still be read after the dialog has been accepted, which is how an
        // opener gets it.
        QCOMPARE(w->BALCO(), QString("211110000"));
    }
};

QTEST_MAIN(TstLocalizaBalco)
#include "tst_localizabalco.moc"
