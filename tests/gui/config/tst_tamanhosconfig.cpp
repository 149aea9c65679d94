// The configuration windows fit a 1366×768 screen with their grid titles whole (offscreen, over a
// real installation).
#include "db/config/Instalacao.h"
#include "gui/common/CabeNaTela.h"
#include "ui/config/UExportaEntidade.h"
#include "ui/config/UParametrosZovran.h"
#include "ui/config/UPath.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace zovran;

class TstTamanhosConfig : public QObject {
    Q_OBJECT

private slots:
    void everyWindowFitsTheScreen() {
        test::Instalacao inst;
        const struct {
            const char* nome;
            std::function<std::unique_ptr<QWidget>()> cria;
        } janelas[] = {
            {"Tfrmpath", [] { return std::make_unique<Tfrmpath>(); }},
            {"TFrmParametrosZovran", [] { return std::make_unique<TFrmParametrosZovran>(); }},
            {"TFrmAjudaParametros", [] { return std::make_unique<TFrmAjudaParametros>(); }},
            {"TFrmExportaEntidade", [] { return std::make_unique<TFrmExportaEntidade>(); }},
        };
        QStringList falhas;
        for (const auto& j : janelas) {
            auto w = j.cria();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            falhas << test::naoCabe(*w, QString::fromLatin1(j.nome));
            w->close();
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }
};

QTEST_MAIN(TstTamanhosConfig)
#include "tst_tamanhosconfig.moc"
