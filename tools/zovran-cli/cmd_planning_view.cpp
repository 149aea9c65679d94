// zovran-cli planning-view --tab ppa-atualizado|loa-inicial|loa-atualizada FILE
// The planning file viewer's "&Abrir Arquivo" on one of its tabs, with FILE as the text of the
// tab's path edit and the transformation files of the auxiliary-files folder of --config's
// TULK.INI. Every box is a MSG line (a refusal among them). When the file opened:
//
//   DOC <field>=<value>|...                      the document's record
//   REC <Set>[i]/<Set>[j]|<field>=<value>|...     each nested record, depth first, 0-based indexes
//
// values as the viewer's grids show them (display formats applied, null fields empty). Exit 0
// when the file opened, 1 when it was refused or could not be read.
#include "Cli.h"

#include "core/data/AppException.h"
#include "core/data/UPath.h"
#include "core/planning/VisualizaPlanejamento.h"

namespace {

using namespace zovran;
using namespace zovran::planning::visualiza;

int planningView(cli::Context& ctx) {
    const QString tab = ctx.option("--tab");
    Aba aba;
    if (tab == QLatin1String("ppa-atualizado"))
        aba = Aba::PpaAtualizado;
    else if (tab == QLatin1String("loa-inicial"))
        aba = Aba::LoaInicial;
    else if (tab == QLatin1String("loa-atualizada"))
        aba = Aba::LoaAtualizada;
    else {
        cli::printErr("aba desconhecida: " + tab + " (ppa-atualizado, loa-inicial ou loa-atualizada)");
        return cli::kStatusUso;
    }
    data::setPastaExecutavel(ctx.configDir);
    VisualizaPlanejamento viewer;
    try {
        if (!viewer.abre(aba, ctx.args.first())) return 1;
    } catch (const std::exception& e) {
        // The reader's failure reaches the application's error handler, as in the window.
        data::AppException(e);
        return 1;
    }
    for (const QString& linha : viewer.documento(aba)->linhas()) cli::printLine(cli::escapeControl(linha));
    return 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND(
    {"planning-view", "FILE", 1, 1, {{"--tab", "ppa-atualizado|loa-inicial|loa-atualizada", true}}, planningView});
