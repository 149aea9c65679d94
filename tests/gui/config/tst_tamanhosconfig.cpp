// The configuration windows fit a 1366×768 screen with their grid titles whole (offscreen, over a
// real installation).
#include "db/config/Instalacao.h"
#include "gui/common/CabeNaTela.h"
#include "ui/config/UExportaEntidade.h"
#include "ui/config/UParametrosZovran.h"
#include "ui/config/UPath.h"

#include <QTest>

using namespace zovran;

// Builds each configuration window over one installation and fails if any of them does not fit.
// The installation is created first, and the windows are passed as factories, so none is
// constructed before it exists.
class TstTamanhosConfig : public QObject {
    Q_OBJECT

private slots:
    void everyWindowFitsTheScreen() {
        test::Instalacao inst;
        const QStringList falhas = test::naoCabem({
            {"Tfrmpath", [] { return std::make_unique<Tfrmpath>(); }},
            {"TFrmParametrosZovran", [] { return std::make_unique<TFrmParametrosZovran>(); }},
            {"TFrmAjudaParametros", [] { return std::make_unique<TFrmAjudaParametros>(); }},
            {"TFrmExportaEntidade", [] { return std::make_unique<TFrmExportaEntidade>(); }},
        });
        // The failures are joined one per line, so a single run reports every window that does not
        // fit.
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }
};

QTEST_MAIN(TstTamanhosConfig)
#include "tst_tamanhosconfig.moc"
