// zovran-cli planning --type inicial|atualizado [--quad 1|2|3] --items cadastro,ppa,ldo,loa,reenvio
//                     [--database FDB] [--date YYYY-MM-DD] [--cancel-at DESCRIÇÃO]
//   Runs the planning documents as the planning window would: the type, the quadrimestre and the
//   ticked items, then "&Gerar Arquivos". Every box is a MSG line, every memo line an ERR line,
//   every log row a LOG line (nome|regs|descrição|estado), every written file a FILE line, then
//   the outcome: "OK gerado" (exit 0), "OK com erros" / "OK falha" (1), "OK cancelado" /
//   "OK recusado" (2). An item the window does not offer for the type (the PPA of the initial
//   type, an item whose generator this build lacks) is refused before the run (exit 2).
//   --cancel-at asks for the cancel when a log row of that description is added. The exercise
//   database is the one of the settings (TULK.INI of --config) unless --database names a file;
//   --config is also the program's folder where the companion PPA/LDO module is looked for.
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/planning/Geradores.h"
#include "core/planning/Planejamento.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <memory>

namespace {

using namespace zovran;
using planning::Item;
using planning::PlanningRun;

// The memo lines as they come; the cancel request at the log row named by --cancel-at.
class Saida : public xml::RunObserver {
public:
    PlanningRun* run = nullptr;
    QString cancelaEm;
    void linhaErro(const QString& linha) override { cli::printErr(linha); }
    void linhaArquivoAdicionada(int, const xml::LinhaArquivo& linha) override {
        if (run && !cancelaEm.isEmpty() && linha.descricao == cancelaEm) run->cancela();
    }
};

int planningCmd(cli::Context& ctx) {
    const QString tipoTxt = ctx.option("--type").toLower();
    const int tipo = tipoTxt == "inicial" ? 0 : tipoTxt == "atualizado" ? 1 : -1;
    if (tipo < 0) {
        cli::printErr("tipo de pacote desconhecido: " + tipoTxt);
        return 2;
    }
    int quadrimestre = -1;
    if (ctx.has("--quad")) {
        bool ok = false;
        const int q = ctx.option("--quad").toInt(&ok);
        if (!ok || q < 1 || q > 3) {
            cli::printErr("quadrimestre inválido: " + ctx.option("--quad") + " (1, 2 ou 3)");
            return 2;
        }
        quadrimestre = q - 1;
    }
    static const QStringList nomes{"cadastro", "ppa", "ldo", "loa", "reenvio"};
    std::array<bool, planning::kItens> marcados{};
    for (const QString& p : ctx.option("--items").split(',', Qt::SkipEmptyParts)) {
        const int k = int(nomes.indexOf(p.trimmed().toLower()));
        if (k < 0) {
            cli::printErr("item desconhecido: " + p);
            return 2;
        }
        marcados[size_t(k)] = true;
    }
    const QString dataTxt = ctx.option("--date");
    const QDate data = QDate::fromString(dataTxt, Qt::ISODate);
    if (!dataTxt.isEmpty() && !data.isValid()) {
        cli::printErr("data inválida: " + dataTxt);
        return 2;
    }

    data::setPastaExecutavel(ctx.configDir);
    std::unique_ptr<cli::BaseExercicio> base;
    try {
        base = std::make_unique<cli::BaseExercicio>(ctx);
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }

    planning::ConfigPlanejamento cfg;
    cfg.ini = data::leitorZovranIni();
    // The files' creation date: today, or the one given (to reproduce a delivered file).
    if (data.isValid()) cfg.hoje = data;
    Saida saida;
    saida.cancelaEm = ctx.option("--cancel-at");
    PlanningRun run(base->cn(), cfg, &saida);
    saida.run = &run;
    planning::instalaGeradores(run);
    for (int k = 0; k < planning::kItens; ++k) {
        if (marcados[size_t(k)] && !run.itemHabilitado(Item(k), tipo)) {
            // An item this build has but the window disables for the type names the type.
            const QString pacote =
                run.itemDisponivel(Item(k)) ? " para o pacote " + planning::itensTipo()[tipo] : QString();
            cli::printErr("O item " + planning::textoItem(Item(k)) + " não está disponível" + pacote + ".");
            return 2;
        }
    }

    // The window's handlers: the type (which unticks every item), the quadrimestre, the ticks.
    run.tipoPacote = tipo;
    run.quadrimestre = quadrimestre;
    run.marcados = marcados;
    const auto r = run.gera();
    for (const auto& l : run.logArquivos())
        cli::printLog({l.nome, l.registros, l.descricao, QString::number(l.estado)});
    for (const QString& f : run.arquivosGerados()) cli::printFile(f);
    switch (r) {
        case PlanningRun::Resultado::Sucesso:
            cli::printLine("OK gerado");
            return 0;
        case PlanningRun::Resultado::ComErros:
            cli::printLine("OK com erros");
            return 1;
        case PlanningRun::Resultado::Falha:
            cli::printLine("OK falha");
            return 1;
        case PlanningRun::Resultado::Cancelado:
            cli::printLine("OK cancelado");
            return 2;
        case PlanningRun::Resultado::Recusado:
            cli::printLine("OK recusado");
            return 2;
    }
    return 1;
}

}  // namespace

// --quad is left to the run's own check (a missing quadrimestre is told as the window tells it).
ZOVRAN_CLI_COMMAND({"planning",
                    "",
                    0,
                    0,
                    {{"--type", "inicial|atualizado", true},
                     {"--items", "cadastro,ppa,ldo,loa,reenvio", true},
                     {"--quad", "1|2|3"},
                     {"--database", "FDB"},
                     {"--date", "YYYY-MM-DD"},
                     {"--cancel-at", "DESCRIÇÃO"}},
                    planningCmd});
