/*
 * Queries once per check and turns the rows into a yes/no answer, with the display left to a
 * replaceable hook.
 */
#include "ui/reports/UCHECKTITULO.h"

#include "core/reports/BalanceteZovran.h"

namespace zovran::ui {

TFRMCHECKTITULO::TFRMCHECKTITULO(db::Connection& cn, QWidget* parent) : QWidget(parent), cn_(cn) {
    setObjectName(QStringLiteral("FRMCHECKTITULO"));
    // Captures this as the preview's parent, so a copy of the hook must not outlive the widget.
    mostraRelatorio = [this](const report::Report& r) { report::preview(r, this); };
}

bool TFRMCHECKTITULO::VERIFICA_LANCAMENTOS_TITULO() {
    const auto QERRO = reports::LANCAMENTOS_TITULO(cn_);
    if (QERRO.empty()) return true;
    // An emptied hook only skips the preview; the answer stays false.
    if (mostraRelatorio) mostraRelatorio(reports::RELATORIO_LANCAMENTOS_TITULO(QERRO));
    return false;
}

}  // namespace zovran::ui
