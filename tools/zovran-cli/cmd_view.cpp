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

int view(cli::Context& ctx)
{
    const QString pdf = cli::takeOption(ctx.args, "--pdf");
    const QString xlsx = cli::takeOption(ctx.args, "--xlsx");
    const QString group = cli::takeOption(ctx.args, "--group", "conta").toLower();
    xmledit::VisaoPedido p;
    p.cliente.nome = cli::takeOption(ctx.args, "--cliente");
    p.cliente.cnpj = cli::takeOption(ctx.args, "--cnpj");
    p.cliente.endereco = cli::takeOption(ctx.args, "--endereco");
    if (ctx.args.size() != 1 || pdf.isEmpty() || (group != "conta" && group != "tag")) {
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
    if (!r)
        return 1;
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

} // namespace

ZOVRAN_CLI_COMMAND("view", "view FILE --pdf OUT [--xlsx OUT] [--group conta|tag]", view);
