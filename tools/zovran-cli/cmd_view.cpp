// zovran-cli view FILE --pdf OUT [--xlsx OUT] [--group conta|tag] [--cliente NOME] [--cnpj CNPJ] [--endereco TEXTO]
// The editor's "Visualizar dados": builds the data view's report of a layout file and writes it
// as PDF (and, when asked, as a spreadsheet). --group answers the contas-correntes question
// (default conta). Exit 0 when a report was written, 1 otherwise.
#include "Cli.h"

#include "core/data/AppException.h"
#include "core/xmledit/VisaoXml.h"
#include "platform/messages/MessageSink.h"

namespace {

using namespace zovran;

int view(cli::Context& ctx) {
    const QString pdf = ctx.option("--pdf");
    const QString xlsx = ctx.option("--xlsx");
    const QString group = ctx.option("--group", "conta").toLower();
    xmledit::VisaoPedido p;
    p.cliente.nome = ctx.option("--cliente");
    p.cliente.cnpj = ctx.option("--cnpj");
    p.cliente.endereco = ctx.option("--endereco");
    if (pdf.isEmpty() || (group != "conta" && group != "tag")) {
        cli::printErr("uso: view FILE --pdf OUT [--xlsx OUT] [--group conta|tag]");
        return 64;
    }
    p.arquivo = ctx.args.first();
    p.agrupamento = [group] { return group == "tag" ? 1 : 0; };
    std::optional<report::Report> r;
    try {
        r = xmledit::visualizaDados(p);
    } catch (const std::exception& e) {
        // A conversion error of an amount, or a file that cannot be read: told by the application's
        // handler, as the editor's window tells it.
        data::AppException(e);
        return 1;
    }
    if (!r) return 1;
    QString error;
    if (!report::writePdf(*r, pdf, &error)) {
        cli::printErr(error);
        return 1;
    }
    cli::printFile(pdf);
    if (!xlsx.isEmpty()) {
        if (!report::writeXlsx(*r, xlsx, &error)) {
            cli::printErr(error);
            return 1;
        }
        cli::printFile(xlsx);
    }
    return 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"view",
                    "FILE",
                    1,
                    1,
                    {{"--pdf", "OUT", true},
                     {"--xlsx", "OUT"},
                     {"--group", "conta|tag"},
                     {"--cliente", "NOME"},
                     {"--cnpj", "CNPJ"},
                     {"--endereco", "TEXTO"}},
                    view});
