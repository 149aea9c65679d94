// zovran-cli reenvio-entidade gerar --month 1..13 --entity E [--database FDB] [--date YYYY-MM-DD]
//   Writes the re-send file of another entity's registers as the re-send window's "Gerar arquivos"
//   does, for the entity code typed in E (accepted only among the entities whose registers are
//   re-sent; no pick list opens here). Every box is a MSG line, every file-log row a LOG line
//   "<nome>|<regs>|<descrição>|<estado>", the file written a FILE line, then "OK gerado|recusado|falha".
//   Exit 0 written, 2 refused (nothing written), 1 failed.
// zovran-cli reenvio-entidade marcar|remover|listar --month 1..13 --tipo 0..8 [--codigo N]
//   The selection window's Adicionar (the row CODIGO N of the type's staging table marked for the
//   month), Remover (the mark of that row, which must be in the month's list, cleared) and its list:
//   one line "LOG <CODIGO>|<ENTIDADE_TULK>|<EXERC>|<MES>|<REENVIO>" per marked row. --tipo is the
//   type item: 0 suppliers, 1 generic inscriptions, 2 contracts, 3 agreements, 4 application codes,
//   5 bank domiciles, 6 commitment histories, 7 contract amendments, 8 agreement amendments.
//   Exit 0 done, 2 nothing changed, 1 failed.
//   --database  the exercise database (default: the settings' one)
//   --date      the file's creation date (default: today)
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/incorporation/RelacionaReenvio.h"
#include "core/incorporation/ReenvioEntidade.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <QDate>

#include <memory>
#include <stdexcept>

namespace {

using namespace zovran;

int gerar(cli::Context& ctx, cli::BaseExercicio& b, int mes) {
    const QString dataTxt = ctx.option("--date");
    const QDate hoje = QDate::fromString(dataTxt, Qt::ISODate);
    if (!dataTxt.isEmpty() && !hoje.isValid()) {
        cli::printErr("data inválida: " + dataTxt);
        return cli::kStatusUso;
    }
    incorporation::ConfiguracaoReenvio cfg;
    cfg.ini = data::leitorZovranIni();
    if (!b.arquivoProprio()) cfg.esquema = data::LAYOUT_CADASTROSCONTABEIS;
    cfg.hoje = hoje;

    incorporation::ReenvioEntidade run(b.cn(), cfg);
    run.RzMes = mes - 1;
    run.editempresa = ctx.option("--entity");
    incorporation::ReenvioEntidade::Resultado r = incorporation::ReenvioEntidade::Resultado::Falha;
    try {
        if (!run.confereEmpresa())
            cli::printErr("Entidade " + run.editempresa + " não encontrada entre as entidades de reenvio.");
        r = run.gera();
    } catch (const std::exception& e) {
        msg::error(comum::textoDaFalha(e));
        return 1;
    }
    for (const auto& l : run.logArquivos())
        cli::printLog({l.nome, l.registros, l.descricao, QString::number(l.estado)});
    switch (r) {
        case incorporation::ReenvioEntidade::Resultado::Gerado:
            cli::printFile(run.arquivoGravado);
            cli::printLine("OK gerado");
            return 0;
        case incorporation::ReenvioEntidade::Resultado::Recusado:
            cli::printLine("OK recusado");
            return 2;
        case incorporation::ReenvioEntidade::Resultado::Falha:
            break;
    }
    cli::printLine("OK falha");
    return 1;
}

int selecao(cli::Context& ctx, cli::BaseExercicio& b, const QString& acao, const QString& mm) {
    bool ok = false;
    const int tipo = ctx.option("--tipo").toInt(&ok);
    const QString tabela = ok ? incorporation::tabelaTipoReenvio(tipo) : QString();
    if (tabela.isEmpty()) {
        cli::printErr("tipo de cadastro inválido: " + ctx.option("--tipo") + " (0 a 8)");
        return cli::kStatusUso;
    }
    try {
        if (acao == "listar") {
            for (const db::Row& r : incorporation::registrosMarcados(b.cn(), tabela, mm))
                cli::printLog({r["CODIGO"].toString(), r["ENTIDADE_TULK"].toString(), r["EXERC"].toString(),
                               r["MES"].toString(), r["REENVIO"].toString()});
            cli::printLine("OK listado");
            return 0;
        }
        const int codigo = ctx.option("--codigo").toInt(&ok);
        if (!ok) {
            cli::printErr("informe o registro: --codigo N");
            return cli::kStatusUso;
        }
        if (acao == "remover") {
            // Remover acts on a row of the month's list.
            bool listado = false;
            for (const db::Row& r : incorporation::registrosMarcados(b.cn(), tabela, mm))
                listado = listado || r["CODIGO"].toInt() == codigo;
            if (!listado || !incorporation::marcaReenvio(b.cn(), tabela, codigo, QString())) {
                cli::printErr(QStringLiteral("registro %1 não está marcado para o mês %2").arg(codigo).arg(mm));
                cli::printLine("OK nada");
                return 2;
            }
            cli::printLine("OK removido");
            return 0;
        }
        if (!incorporation::marcaReenvio(b.cn(), tabela, codigo, mm)) {
            cli::printErr(QStringLiteral("nenhum registro único de código %1 em %2").arg(codigo).arg(tabela));
            cli::printLine("OK nada");
            return 2;
        }
        cli::printLine("OK marcado");
        return 0;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

int reenvioEntidade(cli::Context& ctx) {
    static const QStringList acoes{"gerar", "marcar", "remover", "listar"};
    const QString acao = ctx.args.value(0).toLower();
    bool ok = false;
    const int mes = ctx.option("--month").toInt(&ok);
    if (!acoes.contains(acao) || !ok || mes < 1 || mes > 13 || (acao == "gerar" && !ctx.has("--entity"))) {
        cli::printErr(
            "uso: gerar --month 1 a 13 --entity E | marcar|remover|listar --month 1 a 13 --tipo 0 a 8 [--codigo N]");
        return cli::kStatusUso;
    }
    std::unique_ptr<cli::BaseExercicio> b;
    try {
        b = std::make_unique<cli::BaseExercicio>(ctx);
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
    if (acao == "gerar") return gerar(ctx, *b, mes);
    return selecao(ctx, *b, acao, incorporation::codigoMesReenvio(mes - 1));
}

}  // namespace

ZOVRAN_CLI_COMMAND({"reenvio-entidade",
                    "gerar|marcar|remover|listar",
                    1,
                    1,
                    {{"--month", "1..13", true},
                     {"--entity", "E"},
                     {"--tipo", "0..8"},
                     {"--codigo", "N"},
                     {"--database", "FDB"},
                     {"--date", "YYYY-MM-DD"}},
                    reenvioEntidade});
