// Every form of the monthly packages fits a 1366×768 screen with its grid titles whole
// (offscreen, over the fund and reconciliation fixture).
#include "db/conciliacao/Banco.h"
#include "gui/common/CabeNaTela.h"
#include "ui/monthly_forms/UCadFundoInv.h"
#include "ui/monthly_forms/UContaConciliacao.h"
#include "ui/monthly_forms/URIRPP.h"
#include "ui/monthly_forms/uLocFundoInvest.h"
#include "ui/monthly_forms/uLocFundoInvestMov.h"

#include <QTest>

using namespace zovran;

// Each form gets a name and a factory, and naoCabem returns the complaints as strings, so one run
// can report several forms instead of stopping at the first.
class TstTamanhos : public QObject {
    Q_OBJECT

private slots:
    void everyFormFitsTheScreen() {
        // Both SQL scripts are joined to fill one database for the five forms. It is declared
        // before the factories, which capture it by reference and ask it for the connection.
        test::Banco b(QString::fromUtf8(test::kConciliacaoSql) + QString::fromUtf8(test::kFundosSql));
        const QStringList falhas = test::naoCabem({
            {"TFrmCadFundoInv", [&] { return std::make_unique<ui::TFrmCadFundoInv>(b.cn()); }},
            {"TFrmContaConciliacao", [&] { return std::make_unique<ui::TFrmContaConciliacao>(b.cn()); }},
            {"TFrmRIRPP", [&] { return std::make_unique<ui::TFrmRIRPP>(b.cn()); }},
            {"TFrmLocFundoInvest", [&] { return std::make_unique<ui::TFrmLocFundoInvest>(b.cn()); }},
            {"TFrmLocFundoInvestMov", [&] { return std::make_unique<ui::TFrmLocFundoInvestMov>(b.cn()); }},
        });
        // Joined with line breaks, so a failure prints every entry returned.
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }
};

QTEST_MAIN(TstTamanhos)
#include "tst_tamanhosformularios.moc"
