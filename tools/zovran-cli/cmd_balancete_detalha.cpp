// zovran-cli balancete-detalha list|add B|remove B|add-all|remove-all [--conta P | --nome T] [--database FDB]
//   Keeps the accounts the trial balance details as the detail-accounts form does. The filter
//   (--conta: the code begins with P; --nome: the title holds T) narrows the list an action works
//   on: "add B" takes B from the available accounts, "remove B" from the detailed ones, "add-all"
//   and "remove-all" ask first (answered from --answers) and move every account of the filtered
//   list. Then both lists are printed, filtered: "DISPONIVEL BALCO|TITCO|ESPECIFIC" per account
//   that may be detailed, "DETALHA BALCO|TITCO|ESPECIFIC" per detailed account.
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/reports/BalanceteDetalha.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <algorithm>

namespace {

using namespace zovran;
using reports::ContaDetalha;

void imprime(const char* rotulo, const std::vector<ContaDetalha>& contas) {
    for (const ContaDetalha& c : contas)
        cli::printLine(
            cli::escapeControl(QLatin1String(rotulo) + u' ' + c.balco + u'|' + c.titco + u'|' + c.especific));
}

bool contem(const std::vector<ContaDetalha>& contas, const QString& balco) {
    return std::any_of(contas.begin(), contas.end(), [&](const ContaDetalha& c) { return c.balco == balco; });
}

int balanceteDetalhaCmd(cli::Context& ctx) {
    const QString acao = ctx.args.value(0);
    const bool comConta = acao == QLatin1String("add") || acao == QLatin1String("remove");
    static const QStringList acoes{"list", "add", "remove", "add-all", "remove-all"};
    if (!acoes.contains(acao) || comConta != (ctx.args.size() == 2)) {
        cli::printErr("uso: balancete-detalha list|add B|remove B|add-all|remove-all [--conta P | --nome T]");
        return 2;
    }
    if (ctx.has("--conta") && ctx.has("--nome")) {
        cli::printErr("um filtro só: --conta ou --nome");
        return 2;
    }
    reports::FiltroDetalha filtro;
    if (ctx.has("--conta")) filtro = {reports::FiltroDetalha::Campo::Conta, ctx.option("--conta")};
    if (ctx.has("--nome")) filtro = {reports::FiltroDetalha::Campo::Nome, ctx.option("--nome").toUpper()};
    try {
        cli::BaseExercicio exercicio(ctx);
        db::Connection& cn = exercicio.cn();
        const QList<int> tipos = reports::tiposDetalhaveis(cn);
        const auto disponiveis = [&] { return reports::filtra(reports::contasDisponiveis(cn, tipos), filtro); };
        const auto detalhadas = [&] { return reports::filtra(reports::contasDetalhadas(cn), filtro); };

        int status = 0;
        if (acao == QLatin1String("add") || acao == QLatin1String("remove")) {
            const QString balco = ctx.args.at(1);
            const bool adiciona = acao == QLatin1String("add");
            if (!contem(adiciona ? disponiveis() : detalhadas(), balco)) {
                cli::printErr((adiciona ? "conta não disponível: " : "conta não detalhada: ") + balco);
                status = 1;
            } else if (adiciona) {
                reports::adicionaDetalha(cn, balco);
            } else {
                reports::retiraDetalha(cn, balco);
            }
        } else if (acao == QLatin1String("add-all")) {
            if (msg::ask(QStringLiteral("Adicionar todas as contas para detalhamento?"), false))
                reports::adicionaDetalha(cn, disponiveis());
        } else if (acao == QLatin1String("remove-all")) {
            if (msg::ask(QStringLiteral("Deseja retirar detalhamento de todas as contas?"), false))
                reports::retiraDetalha(cn, detalhadas());
        }
        imprime("DISPONIVEL", disponiveis());
        imprime("DETALHA", detalhadas());
        return status;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"balancete-detalha",
                    "list|add B|remove B|add-all|remove-all",
                    1,
                    2,
                    {{"--conta", "P"}, {"--nome", "T"}, {"--database", "FDB"}},
                    balanceteDetalhaCmd});
