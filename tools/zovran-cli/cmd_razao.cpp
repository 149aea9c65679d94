// zovran-cli razao [--account P] [--scope consolidado|entidade|grupo] [--entity E] [--group G]
//                  [--from DD/MM/YYYY] [--to DD/MM/YYYY] [--types 1,4] [--tag 13|14|15] [--vingrupo X]
//                  [--vincodigo Y] [--conta C] [--first-page N] [--layout NAME] [--pdf OUT] [--xlsx OUT]
//                  [--dump] [--database FDB]
//   The ledger report as its dialog prints it: the selection's fields are filled from the options
//   (the vínculo names are looked up as the fields' exits do), then the print action runs.
//   --dump prints, per account:
//     CONTA BALCO|TITCO|SALDO_ANTERIOR|D_C_ANTERIOR
//     ROW DATAE|UG|DEBIT|CREDI|SALDO|D_C          one per entry
//     RODAPE SOMADEBIT|SOMACREDI|net|D/C          the movement of the period
//   A written file gives a FILE line. Exit 0; 1 on failure; 2 for a period whose start is after its
//   end; 64 on a usage error (a date, page number or entity that is not one among them).
#include "RazaoCli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/UPath.h"
#include "core/reports/GerenciadorRelatorios.h"
#include "core/lookups/PesquisaConta.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <QFileInfo>

#include <optional>
#include <tuple>

namespace zovran::cli {

bool imprimeRazao(const Context& ctx, BaseExercicio& exercicio, const reports::SelecaoRazao& s) {
    reports::OpcoesRazao o;
    o.pastaD = exercicio.arquivoProprio() ? QFileInfo(ctx.option("--database")).absolutePath() + QStringLiteral("/")
                                          : data::CAMINHO_POR_CODIGO(QStringLiteral("D"));
    reports::Razao r = reports::preparaRazao(exercicio.cn(), s, o);
    if (ctx.has("--dump"))
        for (const QString& l : reports::dumpRazao(r)) printLine(escapeControl(l));
    report::Report rep = reports::relatorioRazao(std::move(r));
    // The stored default layout (--layout NAME picks one of several) and the footer stamp.
    reports::TdmRelatorios gerenciador(exercicio.cn());
    if (ctx.has("--layout")) gerenciador.escolhe = reports::escolhePorNome(ctx.option("--layout"));
    reports::preparaImpressaoRazao(exercicio.cn(), rep, gerenciador);
    QString erro;
    if (ctx.has("--pdf")) {
        if (!report::writePdf(rep, ctx.option("--pdf"), &erro)) {
            printErr(erro);
            return false;
        }
        printLine("FILE " + ctx.option("--pdf"));
    }
    if (ctx.has("--xlsx")) {
        if (!report::writeXlsx(rep, ctx.option("--xlsx"), &erro)) {
            printErr(erro);
            return false;
        }
        printLine("FILE " + ctx.option("--xlsx"));
    }
    return true;
}

}  // namespace zovran::cli

namespace {

using namespace zovran;

int razaoCmd(cli::Context& ctx) {
    reports::SelecaoRazao s;
    s.dbbalco = ctx.option("--account");
    const QString escopo = ctx.option("--scope", QStringLiteral("consolidado"));
    const QStringList escopos{QStringLiteral("consolidado"), QStringLiteral("entidade"), QStringLiteral("grupo")};
    s.REntidade = int(escopos.indexOf(escopo));
    if (s.REntidade < 0) {
        cli::printErr("uso: --scope consolidado|entidade|grupo");
        return cli::kStatusUso;
    }
    s.editempresa = ctx.option("--entity");
    s.edgrupo = ctx.option("--group");
    s.de = ctx.option("--from");
    s.ate = ctx.option("--to");
    if (ctx.has("--types")) {
        for (const QString& t : ctx.option("--types").split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int v = t.trimmed().toInt(&ok);
            if (!ok) {
                cli::printErr("uso: --types 1,4");
                return cli::kStatusUso;
            }
            s.tipos << v;
        }
    }
    if (ctx.has("--tag")) {
        bool ok = false;
        s.Tag = ctx.option("--tag").toInt(&ok);
        if (!ok || s.Tag < 13 || s.Tag > 15) {
            cli::printErr("uso: --tag 13|14|15");
            return cli::kStatusUso;
        }
    }
    s.edVingrupo = ctx.option("--vingrupo");
    s.edVinCodigo = ctx.option("--vincodigo");
    s.EDCONTA = ctx.option("--conta");
    s.EdPag = ctx.option("--first-page", QStringLiteral("1"));

    // What the dialog's fields would not take is refused here, in Portuguese, before the database.
    std::optional<QDate> de, ate;
    for (auto [opcao, texto, data] : {std::tuple{"--from", s.de, &de}, std::tuple{"--to", s.ate, &ate}}) {
        try {
            *data = reports::dataRazao(texto);
        } catch (const std::exception&) {
            cli::printErr(QStringLiteral("data inválida em %1: %2 (dd/mm/aaaa)").arg(QLatin1String(opcao), texto));
            return cli::kStatusUso;
        }
    }
    if (de && ate && *de > *ate) {
        cli::printErr(
            QStringLiteral("Período inválido: a data inicial %1 é posterior à data final %2.").arg(s.de, s.ate));
        return 2;
    }
    // The numbers as the ledger reads them (an entity or group left blank is none).
    const struct {
        const char* opcao;
        QString texto;
        bool obrigatorio;
    } numeros[] = {{"--first-page", s.EdPag, true}, {"--entity", s.editempresa, false}, {"--group", s.edgrupo, false}};
    for (const auto& n : numeros) {
        bool ok = false;
        n.texto.trimmed().toInt(&ok);
        if (!ok && (n.obrigatorio || !n.texto.trimmed().isEmpty())) {
            cli::printErr(QStringLiteral("número inválido em %1: %2").arg(QLatin1String(n.opcao), n.texto));
            return cli::kStatusUso;
        }
    }

    try {
        cli::BaseExercicio exercicio(ctx);
        // The vínculo fields' exits fill the names the vínculo line prints.
        if (!s.edVingrupo.trimmed().isEmpty())
            s.LGRUPO = lookups::nomeGrupoVinculo(exercicio.cn(), s.edVingrupo).value_or(QString());
        if (!s.edVinCodigo.trimmed().isEmpty())
            s.LCODIGO = lookups::nomeVinculo(exercicio.cn(), s.edVingrupo, s.edVinCodigo).value_or(QString());
        return cli::imprimeRazao(ctx, exercicio, s) ? 0 : 1;
    } catch (const reports::ErroLayout& e) {
        cli::printErr(e.mensagem);
        return 1;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"razao",
                    "",
                    0,
                    0,
                    {{"--account", "P"},
                     {"--scope", "consolidado|entidade|grupo"},
                     {"--entity", "E"},
                     {"--group", "G"},
                     {"--from", "D"},
                     {"--to", "D"},
                     {"--types", "1,4"},
                     {"--tag", "13|14|15"},
                     {"--vingrupo", "X"},
                     {"--vincodigo", "Y"},
                     {"--conta", "C"},
                     {"--first-page", "N"},
                     {"--layout", "NAME"},
                     {"--pdf", "OUT"},
                     {"--xlsx", "OUT"},
                     {"--dump"},
                     {"--database", "FDB"}},
                    razaoCmd});
