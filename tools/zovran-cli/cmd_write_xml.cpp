// zovran-cli write-xml LINES_FILE OUT_FILE [SUFFIX]: the lines of a document's text (UTF-8, one
// line per line) delivered as GRAVA_XML writes them.
#include "Cli.h"

#include "core/xml/GravaXml.h"

#include <QFile>

namespace {

int writeXml(zovran::cli::Context& ctx) {
    using namespace zovran;
    QFile in(ctx.args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        cli::printErr("Cannot open file \"" + ctx.args[0] + "\". " + in.errorString());
        return 1;
    }
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the final line break
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    try {
        xml::GRAVA_XML(lines, ctx.args[1], ctx.args.size() > 2 ? ctx.args[2] : QString());
    } catch (const std::exception& e) {
        cli::printErr(QString::fromUtf8(e.what()));
        return 1;
    }
    cli::printFile(ctx.args[1]);
    return 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"write-xml", "LINES_FILE OUT_FILE [SUFFIX]", 2, 3, {}, writeXml});
