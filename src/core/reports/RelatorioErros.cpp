/*
 * Builds the printable error report, with the client's details from CADCLI as its header, the
 * notes under the title and one table row for each line of text.
 */
#include "core/reports/RelatorioErros.h"

#include "platform/db/Statement.h"

namespace zovran::reports {

report::Report relatorio_erros(db::Connection& cn, const QStringList& linhas, const QStringList& notas) {
    report::Report r;
    r.name = QStringLiteral("relatorio_erros");
    r.title = QStringLiteral("RELATÓRIOS DE ERROS BÁSICOS PARA GERAÇÃO DOS ARQUIVOS ZOVRAN");
    const auto cli = db::query(cn, "SELECT FIRST 1 CLNT1, CGC, ENDERE FROM CADCLI");
    // Without a client row the report is still built, just with no header lines.
    if (!cli.empty())
        r.headerLines << cli.front()["CLNT1"].toTrimmed() << cli.front()["CGC"].toTrimmed()
                      << cli.front()["ENDERE"].toTrimmed();
    r.titleNotes = notas;
    r.columns << report::Column{QStringLiteral("LINHA"), QString(), 1.0, report::Align::Left, false};
    r.table = report::Table({QStringLiteral("LINHA")});
    // The name LINHA ties this cell to the column and table defined above.
    for (const QString& l : linhas) r.table.setText(r.table.appendRow(), QStringLiteral("LINHA"), l);
    return r;
}

}  // namespace zovran::reports
