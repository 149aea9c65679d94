// zovran-cli path CODE: the folder or database location of a path code (TULK.INI of --config).
#include "Cli.h"

#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/UPath.h"

namespace {

int path(zovran::cli::Context& ctx) {
    using namespace zovran::data;
    setPastaExecutavel(ctx.configDir);
    try {
        zovran::cli::printLine(CAMINHO_POR_CODIGO(ctx.args.first()));
    } catch (const std::exception& e) {
        AppException(e);
        return 1;
    }
    return 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"path", "CODE", 1, 1, {}, path});
