// zovran-cli reenvio marcar|remover|listar --month 1..12 --tipo 0..7 [--status inclusao|alteracao]
//                   [--todos | --chave K[,K2]] [--database FDB]
//   The city hall's registers marked for re-sending, as the re-send window marks them:
//   marcar   --status and either --todos (the type's question is asked: a MSG line answered from
//            --answers) or --chave (the row's key: supplier code, contract, agreement, group and
//            code, account, commitment key, contract or agreement and amendment date YYYY-MM-DD);
//            prints "OK marcados <n>";
//   remover  --todos clears the type's marks of every month, --chave the row's; neither changes
//            nothing; prints "OK removidos <n>";
//   listar   one LOG line per row marked for the month (the list's columns), then "OK " and the
//            window's status-bar text.
//   Exit 0 done; 2 refused (bad option, unknown key, question answered No); 1 failed.
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/cadastros/Reenvio.h"
#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

namespace {

using namespace zovran;

const char* const kUso =
    "uso: reenvio marcar|remover|listar --month 1..12 --tipo 0..7 [--status inclusao|alteracao] "
    "[--todos | --chave K[,K2]]";

int statusIndice(const QString& s) {
    if (s.compare(QLatin1String("inclusao"), Qt::CaseInsensitive) == 0) return 0;
    if (s.compare(QLatin1String("alteracao"), Qt::CaseInsensitive) == 0) return 1;
    return -1;
}

int lista(db::Connection& cn, int tipo, int mes) {
    const auto consulta = cadastros::listaReenvio(tipo, mes);
    const auto linhas = db::query(cn, consulta.sql, consulta.params);
    for (const db::Row& r : linhas) {
        QStringList colunas;
        for (int i = 0; i < r.size(); ++i) colunas << r[i].toTrimmed();
        cli::printLog(colunas);
    }
    cli::printLine(QStringLiteral("OK ") + cadastros::textoContagemReenvio(int(linhas.size())));
    return 0;
}

int reenvioCmd(cli::Context& ctx) {
    const QString acao = ctx.args.value(0);
    bool okMes = false, okTipo = false;
    const int mes = ctx.option("--month").toInt(&okMes);
    const int tipo = ctx.option("--tipo").toInt(&okTipo);
    const int status = statusIndice(ctx.option("--status"));
    const bool todos = ctx.has("--todos");
    const bool comChave = ctx.has("--chave");
    const bool acaoValida =
        acao == QLatin1String("marcar") || acao == QLatin1String("remover") || acao == QLatin1String("listar");
    if (!acaoValida || !okMes || mes < 1 || mes > 12 || !okTipo || !cadastros::tipoValido(tipo) ||
        (todos && comChave) || (acao == QLatin1String("marcar") && (status < 0 || (!todos && !comChave)))) {
        cli::printErr(QString::fromUtf8(kUso));
        return 2;
    }
    db::Params chave;
    if (comChave && !cadastros::chaveReenvio(tipo, ctx.option("--chave").split(u','), chave)) {
        cli::printErr(QStringLiteral("chave inválida para o tipo ") + QString::number(tipo) + QStringLiteral(": ") +
                      ctx.option("--chave"));
        return 2;
    }

    data::setPastaExecutavel(ctx.configDir);
    try {
        cli::BaseExercicio base(ctx);
        db::Connection& cn = base.cn();
        if (acao == QLatin1String("listar")) return lista(cn, tipo, mes);

        std::int64_t n = 0;
        if (acao == QLatin1String("marcar")) {
            const QString palavra = cadastros::statusReenvio(status);
            if (todos) {
                if (!msg::ask(cadastros::tiposReenvio()[size_t(tipo)].pergunta + cadastros::textoStatusReenvio(status) +
                              u'?'))
                    return 2;
                n = cadastros::marcaTodos(cn, tipo, mes, palavra);
            } else {
                n = cadastros::marcaRegistro(cn, tipo, mes, palavra, chave);
            }
            cli::printLine(QStringLiteral("OK marcados ") + QString::number(n));
            return 0;
        }
        if (todos)
            n = cadastros::removeTodos(cn, tipo);
        else if (comChave)
            n = cadastros::removeRegistro(cn, tipo, chave);
        cli::printLine(QStringLiteral("OK removidos ") + QString::number(n));
        return 0;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"reenvio",
                    "marcar|remover|listar",
                    1,
                    1,
                    {{"--month", "1..12", true},
                     {"--tipo", "0..7", true},
                     {"--status", "inclusao|alteracao"},
                     {"--todos"},
                     {"--chave", "K[,K2]"},
                     {"--database", "FDB"}},
                    reenvioCmd});
