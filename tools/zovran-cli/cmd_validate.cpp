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

// The exercise's layout year whose layout names hold the schema the file names. Most layouts carry
// that year in their schema name; a few carry the next one (the balances layout of 2015 is
// ZOVRAN_BALANCOS_2016_A), so the year before is tried too.
int layoutYearOf(const QString& file) {
    const QString referencia = xmledit::schemaReferenceOfFile(file);
    const auto m = QRegularExpression(QStringLiteral("_(20\\d\\d)_A")).match(referencia);
    if (!m.hasMatch()) return 2014;
    const int ano = m.captured(1).toInt();
    for (int candidato : {ano, ano - 1}) {
        const auto nomes = xmledit::standardLayoutNames(candidato);
        for (auto it = nomes.cbegin(); it != nomes.cend(); ++it)
            if (!it.value().isEmpty() && referencia.contains(it.value(), Qt::CaseInsensitive)) return candidato;
    }
    return ano;
}

int validate(cli::Context& ctx) {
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

}  // namespace

ZOVRAN_CLI_COMMAND({"validate", "FILE", 1, 1, {{"--xsd", "DIR"}, {"--year", "YYYY"}, {"--pick", "XSD"}}, validate});
