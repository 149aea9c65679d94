// zovran-cli layout-names: opens the exercise connection (its before-connect step computes the
// layout names) and prints one NAME=VALUE line per layout name of the exercise.
#include "Cli.h"

#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"

namespace {

int layoutNames(zovran::cli::Context& ctx) {
    using namespace zovran::data;
    limpaTermino();
    setPastaExecutavel(ctx.configDir);
    TDM dm;
    try {
        dm.Conexao.open();
    } catch (const std::exception& e) {
        AppException(e);
        return kStatusFinalizado;
    }
    for (const auto& [nome, valor] : nomesLayout()) zovran::cli::printLine(nome + "=" + valor);
    dm.Conexao.close();
    return terminoPedido() ? statusTermino() : 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"layout-names", "", 0, 0, {}, layoutNames});
