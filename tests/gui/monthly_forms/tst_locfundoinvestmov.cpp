// The search of stored fund movements, offscreen on an embedded database: its filters, the
// movement form's "Localizar" positioning the list on the chosen movement, and the keyboard
// navigation of the edit boxes (Enter or down arrow: next control; up arrow: previous).
#include "ui/monthly_forms/URIRPP.h"
#include "ui/monthly_forms/uLocFundoInvestMov.h"

#include "db/conciliacao/Banco.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zovran;
using zovran::test::Banco;
using zovran::ui::TFrmLocFundoInvestMov;

namespace {

QStringList codigos(const TFrmLocFundoInvestMov& d) {
    QStringList c;
    for (int r = 0; r < d.DBGrid1->rowCount(); ++r) c << d.DBGrid1->item(r, 0)->text();
    return c;
}

}  // namespace

class TstLocFundoInvestMov : public QObject {
    Q_OBJECT

private slots:
    // Every movement by fund name, then month descending; each filter narrows the list.
    void filters() {
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmLocFundoInvestMov d(b.cn());
        d.show();
        QCOMPARE(codigos(d), (QStringList{"3", "1", "4", "2"}));
        QCOMPARE(d.codmov(), 3);

        struct Caso {
            const char* nome;
            const char* empresa;
            int mes;  // item of the month list: 0 blank, 1 January ...
            QStringList esperado;
        };
        const Caso casos[] = {
            {"renda", "", 0, {"1", "4"}},  // the name contains the text, in any case
            {"renda", "", 2, {"4"}},       // and the month
            {"", "2", 0, {"3"}},           // the fund's entity
            {"", "1", 3, {"1", "2"}},      // entity and month
            {"", "x", 0, {}},              // a code that is no number finds nothing
            {"NAO EXISTE", "", 0, {}},
        };
        for (const Caso& c : casos) {
            d.EdNomeFundo->setText(QString::fromUtf8(c.nome));
            d.EdEmpresa->setText(QString::fromUtf8(c.empresa));
            d.EdMes->setCurrentIndex(c.mes);
            d.BtnProcura->click();
            QCOMPARE(codigos(d), c.esperado);
        }
        QCOMPARE(d.codmov(), 0);
    }

    // An entity code that no entity has opens the entity search; its choice fills the box.
    void unknownEntityOpensTheEntitySearch() {
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmLocFundoInvestMov d(b.cn());
        int aberturas = 0;
        d.pesquisaEmpresa = [&](QWidget*) {
            ++aberturas;
            return QStringLiteral("2");
        };
        d.show();
        d.EdEmpresa->setText("77");
        d.EdEmpresaExit();
        QCOMPARE(aberturas, 1);
        QCOMPARE(d.EdEmpresa->text(), QString("2"));
        d.EdEmpresaExit();  // an existing entity: no search
        QCOMPARE(aberturas, 1);
    }

    // "&Localizar" on the movement form: the movement chosen in the search becomes the current one.
    void localizarPositionsTheForm() {
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        Banco b(QString::fromUtf8(test::kFundosSql));
        ui::TFrmRIRPP f(b.cn());
        f.show();
        QCOMPARE(f.codmovAtual(), 4);  // the newest movement first
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TFrmLocFundoInvestMov*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->EdNomeFundo->setText("poup");
            d->BtnProcura->click();
            QCOMPARE(d->codmov(), 2);
            d->BtnOk->click();
        });
        f.BtnLocalizar->click();
        QCOMPARE(f.codmovAtual(), 2);
        QCOMPARE(f.EdMes->currentData().toString(), QString("03"));
        QCOMPARE(f.EdCodFI->text(), QString("13"));
    }

    void enterAndArrowsMoveBetweenBoxes() {
        Banco b(QString::fromUtf8(test::kFundosSql));
        TFrmLocFundoInvestMov d(b.cn());
        d.show();
        QApplication::setActiveWindow(&d);
        d.EdNomeFundo->setFocus();
        QCOMPARE(QApplication::focusWidget(), d.EdNomeFundo);
        QTest::keyClick(d.EdNomeFundo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.EdMes);
        d.EdNomeFundo->setFocus();
        QTest::keyClick(d.EdNomeFundo, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), d.EdMes);
        d.EdNomeFundo->setFocus();
        QTest::keyClick(d.EdNomeFundo, Qt::Key_Up);
        QVERIFY(QApplication::focusWidget() != d.EdNomeFundo);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco == static_cast<QWidget*>(d.btnEntidade) || foco == static_cast<QWidget*>(d.EdEmpresa));
    }
};

QTEST_MAIN(TstLocFundoInvestMov)
#include "tst_locfundoinvestmov.moc"
