// zovran-cli validate FILE [--xsd DIR] [--year YYYY] [--pick XSD]
// Validates a layout file as the editor's "Validar" does and prints the outcome as MSG lines.
// Exit 0 for a file valid against its layout's schema, 1 otherwise.
//   --xsd   the XSD folder (default: ZOVRAN.INI, section PATH, key XSDOFICIAL)
//   --year  the layout year of the exercise (default: the year in the file's schema location)
//   --pick  the schema file the user would pick when the chosen one is missing
#include "Cli.h"

#include "core/data/UPath.h"
#include "core/xmledit/ValidacaoXml.h"
#include "platform/ini/IniFile.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QRegularExpression>

namespace {

using namespace zovran;

int layoutYearOf(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("_(20\\d\\d)_A")).match(xmledit::schemaReferenceOfFile(file));
    return m.hasMatch() ? m.captured(1).toInt() : 2014;
}

int validate(cli::Context& ctx)
{
    QString xsd = ctx.option("--xsd");
    const QString year = ctx.option("--year");
    const QString pick = ctx.option("--pick");
    if (xsd.isEmpty()) {
        data::setPastaExecutavel(ctx.configDir);
        xsd = data::caminhoSistema(ini::IniFile(data::arquivoZovranIni()).readString("PATH", "XSDOFICIAL"));
    }
    xmledit::ValidacaoPedido p;
    p.arquivo = ctx.args.first();
    p.pastaXsd = xsd;
    p.nomes = xmledit::standardLayoutNames(year.isEmpty() ? layoutYearOf(p.arquivo) : year.toInt());
    p.localizaXsd = [pick] { return pick; };
    const xmledit::ValidacaoResultado r = xmledit::validaArquivo(p);
    return r.estado == xmledit::ValidacaoResultado::Valido ? 0 : 1;
}

} // namespace

ZOVRAN_CLI_COMMAND({"validate", "FILE", 1, 1, {{"--xsd", "DIR"}, {"--year", "YYYY"}, {"--pick", "XSD"}}, validate});
