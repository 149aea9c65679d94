// The trial-balance window offscreen: the choices through its controls, Recalcular with the grid
// painted (an inverted balance red on white), the month list painting the locked months, the
// opening choice answered by pressing the box's own buttons, the widest amounts shown whole at
// 1366x768, and the page the user chose kept through filters, searches and previews.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "Municipio.h"
#include "gui/common/CabeNaTela.h"
#include "platform/messages/MessageSink.h"
#include "ui/app/ZovranApplication.h"
#include "ui/reports/UBalanceteZOVRAN.h"

using namespace zovran;
using zovran::ui::TfrmBalanceteZOVRAN;

namespace {

// How many pixels of the rectangle are (nearly) the colour.
int pixels(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (qAbs(p.red() - c.red()) < 40 && qAbs(p.green() - c.green()) < 40 && qAbs(p.blue() - c.blue()) < 40) ++n;
        }
    return n;
}

int linhaDaConta(TfrmBalanceteZOVRAN& w, const QString& balco) {
    for (int r = 0; r < w.modelo->rowCount(); ++r)
        if (w.modelo->linha(r).BALCO == balco) return r;
    return -1;
}

// Plain boxes and questions recorded; choice boxes shown as the program shows them.
class EscolhasNaTela : public msg::RecordingSink {
public:
    int choose(const QString& caption, msg::Icon icon, const QString& text, const QStringList& buttons,
               int defaultIndex) override {
        return tela_.choose(caption, icon, text, buttons, defaultIndex);
    }

private:
    ui::QMessageBoxSink tela_;
};

}  // namespace

class TstBalanceteZovran : public QObject {
    Q_OBJECT
private slots:
    void recalcularPaintsTheInvertedRow();
    void lockedMonthsPaintRed();
    void openingChoiceByItsButtons();
    void typeChangeShowsThePanels();
    void theWidestAmountsShowWhole();
    void theChosenPageStays();
};

void TstBalanceteZovran::recalcularPaintsTheInvertedRow() {
    auto db = test::municipioBalancete();
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    w.resize(1020, 650);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.windowTitle().startsWith("Diário Razão ("));
    // A month chosen first brings the isolated type and the client's entity.
    w.RzMes->setCurrentIndex(3);
    QCOMPARE(w.COMBOTIPO->currentIndex(), 0);
    QCOMPARE(w.editempresa->text(), QString("1"));
    QCOMPARE(w.LABELEMPRESA->text(), QString("PREFEITURA MUNICIPAL"));
    QTest::mouseClick(w.btnrecalcular, Qt::LeftButton);
    QVERIFY(sink.texts().contains("Calculo efetuado!"));
    QCOMPARE(w.modelo->rowCount(), 11);
    QVERIFY(!w.panelTotal->isHidden());
    QCOMPARE(w.totais[1]->text(), QString("1,700.25"));
    QCOMPARE(w.modelo->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Conta Contábil"));
    QCOMPARE(w.modelo->data(w.modelo->index(0, 0), Qt::DisplayRole).toString(), QString("1.0.0.00.00.00"));

    // The inverted row: red background, white text; a plain analytic row on the grid's shade.
    w.PageControl1->setCurrentIndex(0);  // the rules' findings may have brought their page to front
    const int invertida = linhaDaConta(w, "111110102"), comum = linhaDaConta(w, "111110101");
    QVERIFY(invertida >= 0 && comum >= 0);
    w.DBGrid1->clearSelection();
    w.DBGrid1->setCurrentIndex(w.modelo->index(0, 1));
    w.DBGrid1->scrollTo(w.modelo->index(invertida, 3));
    const QImage img = w.DBGrid1->viewport()->grab().toImage();
    const QRect ri = w.DBGrid1->visualRect(w.modelo->index(invertida, 3));
    const QRect rc = w.DBGrid1->visualRect(w.modelo->index(comum, 3));
    QVERIFY(pixels(img, ri, QColor(255, 0, 0)) > ri.width() * ri.height() / 2);
    QVERIFY(pixels(img, ri, QColor(255, 255, 255)) > 0);
    QCOMPARE(pixels(img, rc, QColor(255, 0, 0)), 0);
    // The debit column's own colour.
    const QRect rd = w.DBGrid1->visualRect(w.modelo->index(comum, 7));
    QVERIFY(pixels(img, rd, QColor(166, 202, 240)) > rd.width() * rd.height() / 2);

    // The prefix filter hides the totals panel; emptying it shows them again.
    w.edfiltraconta->setText("2");
    QCOMPARE(w.modelo->rowCount(), 2);
    QVERIFY(w.panelTotal->isHidden());
    w.edfiltraconta->clear();
    QCOMPARE(w.modelo->rowCount(), 11);
    QVERIFY(!w.panelTotal->isHidden());
    // Letters never reach the account search.
    QTest::keyClicks(w.Edit1, "4a5x1");
    QCOMPARE(w.Edit1->text(), QString("451"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    QCOMPARE(w.DBGrid1->currentIndex().row(), linhaDaConta(w, "451120101"));
}

void TstBalanceteZovran::lockedMonthsPaintRed() {
    auto db = test::municipioBalancete(
        "ALTER TABLE CADCLI DROP TRAVA;\nALTER TABLE CADCLI ADD TRAVA DATE;\n"
        "UPDATE CADCLI SET TRAVA = '2015-04-30';\n");
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RzMes->showPopup();
    QAbstractItemView* v = w.RzMes->view();
    QTRY_VERIFY(v->isVisible());
    QCOMPARE(w.nucleo().MESTRAVA, 3);
    v->setCurrentIndex(v->model()->index(10, 0));
    const QImage img = v->viewport()->grab().toImage();
    const QRect travado = v->visualRect(v->model()->index(2, 0));
    const QRect livre = v->visualRect(v->model()->index(5, 0));
    QVERIFY(pixels(img, travado, QColor(255, 0, 0)) > 0);
    QVERIFY(pixels(img, travado, QColor(255, 255, 255)) > travado.width() * travado.height() / 2);
    QCOMPARE(pixels(img, livre, QColor(255, 0, 0)), 0);
    w.RzMes->hidePopup();
}

void TstBalanceteZovran::openingChoiceByItsButtons() {
    auto db = test::municipioBalancete(
        "UPDATE CADCLI SET MEXER = 2009;"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (0, 1, "
        "'111110101', 'F', 0, 1, 0, 1);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, 1, "
        "'111110101', 'F', 0, 2, 0, 2);");
    EscolhasNaTela caixas;
    msg::ScopedSink guard(caixas);
    TfrmBalanceteZOVRAN w(db->cn());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RzMes->setCurrentIndex(0);
    QCOMPARE(w.editempresa->text(), QString("1"));
    const struct {
        const char* botao;
        const char* debito;  // the row's DEBIT after the box; empty: the grid as it was
    } casos[] = {{"&XML", "2.00"}, {"&Abertura", "1.00"}, {"&Cancelar", "1.00"}};
    for (const auto& c : casos) {
        QStringList rotulos;
        QList<int> larguras;
        bool maozinha = true;
        QString texto;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            texto = box->text();
            QPushButton* alvo = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                rotulos << b->text();
                larguras << b->width();
                maozinha = maozinha && b->cursor().shape() == Qt::PointingHandCursor;
                if (b->text() == QLatin1String(c.botao)) alvo = qobject_cast<QPushButton*>(b);
            }
            if (alvo)
                QTest::mouseClick(alvo, Qt::LeftButton);
            else
                box->done(0);  // not the box expected: the checks below fail
        });
        QTest::mouseClick(w.btnvisualizar, Qt::LeftButton);
        QCOMPARE(texto, QString("Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> "));
        QCOMPARE(rotulos.size(), 3);
        QVERIFY(rotulos.contains("&Abertura") && rotulos.contains("&XML") && rotulos.contains("&Cancelar"));
        for (int l : larguras) QVERIFY(l >= 80);
        QVERIFY(maozinha);
        QCOMPARE(w.modelo->rowCount(), 1);
        QCOMPARE(w.modelo->data(w.modelo->index(0, 7), Qt::DisplayRole).toString(), QString(c.debito));
        if (QLatin1String(c.botao) == QLatin1String("&Cancelar"))
            QCOMPARE(w.totais[1]->text(), QString());
        else
            QCOMPARE(w.totais[1]->text(), QString(c.debito));
    }
}

void TstBalanceteZovran::typeChangeShowsThePanels() {
    auto db = test::municipioBalancete("UPDATE CADCLI SET EST = 'BA';");
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.COMBOTIPO->setCurrentIndex(2);
    QVERIFY(w.PAINELGRUPO->isVisibleTo(&w));
    QVERIFY(w.checkEntidade->isVisibleTo(&w));
    QVERIFY(!w.Painelempresa->isVisibleTo(&w));
    w.COMBOTIPO->setCurrentIndex(0);
    QVERIFY(!w.PAINELGRUPO->isVisibleTo(&w));
    QVERIFY(w.Painelempresa->isVisibleTo(&w));
    // A group code typed and left: its description.
    w.COMBOTIPO->setCurrentIndex(2);
    w.edgrupo->setFocus();
    QTRY_VERIFY(w.edgrupo->hasFocus());
    w.edgrupo->setText("7");
    w.Edit1->setFocus();
    QTRY_VERIFY(w.Edit1->hasFocus());
    QCOMPARE(w.LBLGRUPO->text(), QString("ADMINISTRACAO DIRETA"));
    // Missing choices: the messages, the window stays on its page.
    sink.clear();
    w.COMBOTIPO->setCurrentIndex(0);
    w.editempresa->clear();
    QTest::mouseClick(w.btnvisualizar, Qt::LeftButton);
    QCOMPARE(sink.texts(), QStringList{"Especifique o Mês de Referência!"});
    QCOMPARE(w.PageControl1->currentIndex(), 0);
}

// Every amount column of a row at the court's widest value, debit and credit balances, with a long
// account title: at 1366x768 each amount, its title and its total show whole, "Saldo Final" is on
// screen, the title is elided with a mark, and the totals line follows the sideways scroll.
void TstBalanceteZovran::theWidestAmountsShowWhole() {
    QString extra;
    const struct {
        const char* balco;
        const char* valor;
    } linhas[] = {{"111110101", "999999999999.99"}, {"111110102", "-999999999999.99"}};
    for (const auto& l : linhas)
        extra += QStringLiteral(
                     "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                     "SALDO_FINAL) VALUES (3, 1, '%1', 'F', %2, %2, %2, %2);\n")
                     .arg(QLatin1String(l.balco), QLatin1String(l.valor));
    extra +=
        "\nUPDATE CONPLA_TCE SET TITCO = 'CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CONSOLIDACAO - "
        "INTRA OFSS - DEMAIS' WHERE BALCO = '111110101';";
    auto db = test::municipioBalancete(extra);
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    w.resize(test::kAreaUtil);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RzMes->setCurrentIndex(3);
    QTest::mouseClick(w.btnvisualizar, Qt::LeftButton);
    w.PageControl1->setCurrentIndex(0);
    QCOMPARE(w.modelo->rowCount(), 2);
    QCoreApplication::processEvents();

    QFont negrito = w.DBGrid1->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    QHeaderView* cab = w.DBGrid1->horizontalHeader();
    QStringList cortados;
    for (int c : {0, 6, 7, 8, 9}) {
        if (cab->sectionSize(c) < test::larguraTitulo(*cab, c)) cortados << "título " + QString::number(c);
        for (int r = 0; r < w.modelo->rowCount(); ++r) {
            const QModelIndex i = w.modelo->index(r, c);
            const QString t = i.data().toString();
            // The painter draws 3 pixels in from each side of the cell.
            if (w.DBGrid1->visualRect(i).width() - 6 < fm.horizontalAdvance(t)) cortados << t;
        }
    }
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(", ")));
    const QStringList naoCabe = test::naoCabe(w, "TfrmBalanceteZOVRAN");
    QVERIFY2(naoCabe.isEmpty(), qPrintable(naoCabe.join("; ")));
    QCOMPARE(w.modelo->index(0, 7).data().toString(), QString("999,999,999,999.99"));
    QCOMPARE(w.modelo->index(1, 9).data().toString(), QString("-999,999,999,999.99"));
    // The totals (of the analytic accounts: the two rows) whole, each under its column.
    for (int i = 0; i < 4; ++i) {
        QLabel* t = w.totais[i];
        QCOMPARE(t->text(), QString("0.00"));
        QVERIFY(t->width() >= t->fontMetrics().horizontalAdvance(t->text()));
        const int x = t->mapTo(&w, QPoint(t->width(), 0)).x();
        const int direita = w.DBGrid1->viewport()
                                ->mapTo(&w, QPoint(cab->sectionViewportPosition(6 + i) + cab->sectionSize(6 + i), 0))
                                .x();
        QVERIFY(qAbs(x - direita) <= 4);
    }
    QVERIFY(w.rotuloTotais->isVisible());
    // Saldo Final on screen without scrolling; the one-letter columns narrow.
    QVERIFY(cab->sectionViewportPosition(9) + cab->sectionSize(9) <= w.DBGrid1->viewport()->width());
    for (int c : {1, 2, 4, 5}) QVERIFY2(cab->sectionSize(c) <= 60, qPrintable(QString::number(cab->sectionSize(c))));
    // The long title is cut with a mark.
    const QModelIndex titulo = w.modelo->index(0, 3);
    QVERIFY(fm.horizontalAdvance(titulo.data().toString()) > w.DBGrid1->visualRect(titulo).width());

    // A narrow window scrolls sideways; the totals go with their columns.
    w.resize(700, 600);
    QCoreApplication::processEvents();
    QScrollBar* barra = w.DBGrid1->horizontalScrollBar();
    QVERIFY(barra->maximum() > 0);
    const int antes = w.totais[3]->x();
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    QVERIFY(cab->offset() > 0);
    QCOMPARE(w.totais[3]->x(), antes - cab->offset());
}

// After a recalculation brings VALIDAÇÕES to front, the user goes back to BALANCETE: a filter
// keystroke, Enter in "Localizar Conta", its "..." and a preview closed leave the window there.
void TstBalanceteZovran::theChosenPageStays() {
    auto db = test::municipioBalancete();
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    TfrmBalanceteZOVRAN w(db->cn());
    int pesquisas = 0, previas = 0;
    w.pesquisaConta = [&] {
        ++pesquisas;
        return QString("237110101");
    };
    w.mostraRelatorio = [&](const report::Report&) { ++previas; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RzMes->setCurrentIndex(3);
    QTest::mouseClick(w.btnrecalcular, Qt::LeftButton);
    QVERIFY(sink.texts().contains("Algumas inconsistências precisam ser corrigidas!"));
    QCOMPARE(w.PageControl1->currentIndex(), 1);

    w.PageControl1->tabBar()->setCurrentIndex(0);  // the user's click on the tab
    QCOMPARE(w.nucleo().pagina, 0);
    QTest::keyClicks(w.edfiltraconta, "1");
    QCOMPARE(w.modelo->rowCount(), 5);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QTest::keyClick(w.edfiltraconta, Qt::Key_Backspace);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QTest::keyClicks(w.Edit1, "451");
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    QCOMPARE(pesquisas, 0);  // Enter locates, the search stays closed
    QCOMPARE(w.DBGrid1->currentIndex().row(), linhaDaConta(w, "451120101"));
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QTest::mouseClick(w.btnlocconta, Qt::LeftButton);
    QCOMPARE(pesquisas, 1);
    QCOMPARE(w.Edit1->text(), QString("237110101"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), linhaDaConta(w, "237110101"));
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    sink.queueAnswer(false);  // the signature question, if asked
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // Only a step of the window brings another page: "Inconsistências" with findings.
    QTest::mouseClick(w.btnerros, Qt::LeftButton);
    QCOMPARE(w.PageControl1->currentIndex(), 1);
}

QTEST_MAIN(TstBalanceteZovran)
#include "tst_balancetezovran.moc"
