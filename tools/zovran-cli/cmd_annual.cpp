// zovran-cli annual --type isolado|conjunto [--entity E] [--items 0,1,2,3] [--database FDB]
//                   [--date YYYY-MM-DD] [--cancel-at N] [--print-log OUT.pdf]
//   Runs the annual accounts as the "Contas Anuais" window would: the type (which for the isolated
//   type proposes the client's entity), the entity typed, then the items ticked in their order as
//   the check list takes them (ticking 1, 2 or 3 clears all three and tells why). Every box is a
//   MSG line (questions answered from --answers), every file-log row a LOG line
//   "<Nome>|<Regs.>|<Descrição>|<state>", every written file a FILE line, then the outcome
//   "OK gerado|recusado|cancelado|falha" (exit 0, 2, 2, 1).
//   --date       the file's creation date (to reproduce a delivered file)
//   --cancel-at  presses "Cancela&r" at the N-th cancel point of the balances step
//   --print-log  once the balances file was written, the log of the values written (grouped by
//                entity) as a PDF
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/reports/ContasAnuais.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/report/Report.h"

namespace {

using namespace zovran;

int annualCmd(cli::Context& ctx) {
    const QString tipoTxt = ctx.option("--type").toLower();
    const int tipo = tipoTxt == "isolado" ? 0 : tipoTxt == "conjunto" ? 1 : -1;
    if (tipo < 0) {
        cli::printErr("tipo de pacote desconhecido: " + tipoTxt);
        return 2;
    }
    QList<int> itens;
    for (const QString& t : ctx.option("--items").split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = t.trimmed().toInt(&ok);
        if (!ok || k < 0 || k >= reports::kItensAnuais) {
            cli::printErr("item inválido: " + t + " (lista de 0 a 3)");
            return 2;
        }
        itens << k;
    }
    const QString dataTxt = ctx.option("--date");
    const QDate data = QDate::fromString(dataTxt, Qt::ISODate);
    if (!dataTxt.isEmpty() && !data.isValid()) {
        cli::printErr("data inválida: " + dataTxt);
        return 2;
    }
    int cancelaEm = 0;
    if (ctx.has("--cancel-at")) {
        bool ok = false;
        cancelaEm = ctx.option("--cancel-at").toInt(&ok);
        if (!ok || cancelaEm < 1) {
            cli::printErr("--cancel-at N: N a partir de 1");
            return 2;
        }
    }
    const QString pdf = ctx.option("--print-log");

    data::setPastaExecutavel(ctx.configDir);
    try {
        cli::BaseExercicio base(ctx);
        db::Connection& cn = base.cn();
        // Without the data module nobody else names the exercise's layouts.
        if (base.arquivoProprio())
            data::calculaNomesLayout(db::scalar(cn, "SELECT FIRST 1 MEXER FROM CADCLI").toTrimmed());

        reports::ConfigAnual cfg;
        cfg.ini = data::leitorZovranIni();
        cfg.hoje = data;
        reports::AnnualRun run(cn, cfg);
        // The N-th poll of the step's cancel request finds "Cancela&r" pressed.
        run.geraBalancos = [&run, cancelaEm](db::Connection& c, reports::EntradaBalancos& e,
                                             reports::AmbienteBalancos& a) {
            if (cancelaEm > 0) {
                auto cancelado = a.cancelado;
                a.cancelado = [&run, cancelado, cancelaEm, n = 0]() mutable {
                    if (++n == cancelaEm) run.cancela();
                    return cancelado ? cancelado() : run.cancelFlag() == 1;
                };
            }
            return reports::GERA_BALANCOS(c, e, a);
        };

        run.abre();
        run.escolheTipo(tipo);
        const QString entidade = ctx.option("--entity");
        if (tipo == 0 && !entidade.isEmpty() && !run.escolheEntidade(entidade))
            cli::printErr("Entidade " + entidade + " não encontrada entre as entidades que geram arquivos.");
        for (int k : itens) run.marcaItem(k, true);

        const auto r = run.gera();
        for (const auto& l : run.logArquivos())
            cli::printLog({l.nome, l.registros, l.descricao, QString::number(l.estado)});
        if (!run.arquivoGerado().isEmpty()) cli::printFile(run.arquivoGerado());
        if (!pdf.isEmpty() && r == reports::AnnualRun::Resultado::Gerado) {
            QString erro;
            if (!report::writePdf(run.Relatorio(), pdf, &erro)) {
                cli::printErr(erro);
                cli::printLine("OK falha");
                return 1;
            }
            cli::printFile(pdf);
        }
        switch (r) {
            case reports::AnnualRun::Resultado::Gerado:
                cli::printLine("OK gerado");
                return 0;
            case reports::AnnualRun::Resultado::Recusado:
                cli::printLine("OK recusado");
                return 2;
            case reports::AnnualRun::Resultado::Cancelado:
                cli::printLine("OK cancelado");
                return 2;
            case reports::AnnualRun::Resultado::Falha:
                cli::printLine("OK falha");
                return 1;
        }
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
    return 1;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"annual",
                    "",
                    0,
                    0,
                    {{"--type", "isolado|conjunto", true},
                     {"--entity", "E"},
                     {"--items", "0,1,2,3"},
                     {"--database", "FDB"},
                     {"--date", "YYYY-MM-DD"},
                     {"--cancel-at", "N"},
                     {"--print-log", "OUT.pdf"}},
                    annualCmd});
