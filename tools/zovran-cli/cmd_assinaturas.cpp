// zovran-cli assinaturas --item "12 - NOME" [--esq ROLE] [--cen ROLE] [--dir ROLE] [--confirm] [--dump]
//                        [--database FDB]
//   Keeps the report signatures as the signature dialog does: the item chooses the entity (every
//   digit before " - " is its code), the stored record is shown, a role fills its block from the
//   entity's officers (an empty role, the consolidated item or an entity without a row restores the
//   stored block), --confirm saves the record. --dump prints the blocks as the dialog holds them
//   ("BLOCO ESQ|faz|nome|cargo|cpf|tipo") and every stored record ("ROW COD_EMPRESA=...|...").
//   The signature file's folder is the data folder (path code "D"), or the folder of the database
//   file given with --database. An item that is not one of the list (its code names no entity) is
//   refused: an ERR line, exit 2.
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/Procedimentos.h"
#include "core/comum/TextoDaFalha.h"
#include "core/data/UPath.h"
#include "core/datafiles/ArquivosBanco.h"
#include "core/reports/Assinaturas.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using namespace zovran;
using reports::LadoAssinatura;

const char* const kSlots[] = {"ESQ", "CEN", "DIR"};

int assinaturasCmd(cli::Context& ctx) {
    const QString item = ctx.option("--item");
    for (const char* s : {"--esq", "--cen", "--dir"}) {
        const QString opt = QLatin1String(s);
        if (ctx.has(opt) && !reports::papeisAssinatura().contains(ctx.option(opt))) {
            cli::printErr("papel desconhecido: " + ctx.option(opt));
            return 2;
        }
    }
    try {
        cli::BaseExercicio exercicio(ctx);
        db::Connection& cn = exercicio.cn();
        const QString pastaD = exercicio.arquivoProprio()
                                   ? QFileInfo(ctx.option("--database")).absolutePath() + QStringLiteral("/")
                                   : data::CAMINHO_POR_CODIGO(QStringLiteral("D"));
        datapacket::Table cds;
        reports::CadastroAssinaturas cadastro(cn, pastaD, cds);
        const QString codigo = reports::codigoItemEmpresa(item);
        // The item is one of the dialog's list, named by its code ("0 - CONSOLIDADO", "12 - NOME").
        const QStringList itens = reports::itensEmpresa(cn);
        const bool conhecido = !comum::SOMENTE_DIGITOS(item.section(QStringLiteral(" - "), 0, 0)).isEmpty() &&
                               std::any_of(itens.cbegin(), itens.cend(),
                                           [&](const QString& i) { return reports::codigoItemEmpresa(i) == codigo; });
        if (!conhecido) {
            cli::printErr("item desconhecido: " + item +
                          " (\"0 - CONSOLIDADO\" ou o código da entidade, como \"12 - NOME\")");
            return 2;
        }
        cadastro.carrega();

        reports::BlocosAssinatura blocos;  // no record: ticked and empty, no role
        if (const auto r = cadastro.registro(codigo)) blocos = *r;
        const auto armazenado = blocos;
        for (LadoAssinatura lado : reports::kLadosAssinatura) {
            const QString opt = QStringLiteral("--") + QString::fromLatin1(kSlots[int(lado)]).toLower();
            if (!ctx.has(opt)) continue;
            auto& b = blocos[size_t(lado)];
            const QString papel = ctx.option(opt);
            const int tipo = int(reports::papeisAssinatura().indexOf(papel));
            if (const auto oficial = reports::oficialDoPapel(cn, codigo, papel)) {
                b.nome = oficial->nome;
                b.cargo = oficial->cargo;
                b.cpf = oficial->cpf;
            } else {
                b = armazenado[size_t(lado)];
            }
            b.tipo = tipo;  // the role list keeps what was chosen
        }
        cli::printLine("EMPRESA " + codigo);
        if (ctx.has("--confirm")) {
            cadastro.grava(codigo, blocos);
            msg::info(QStringLiteral("Salvo com Sucesso!"));
        }
        if (ctx.has("--dump")) {
            for (LadoAssinatura lado : reports::kLadosAssinatura) {
                const auto& b = blocos[size_t(lado)];
                cli::printLine(cli::escapeControl(QStringLiteral("BLOCO ") + QLatin1String(kSlots[int(lado)]) + u'|' +
                                                  (b.faz ? "S" : "N") + u'|' + b.nome + u'|' + b.cargo + u'|' + b.cpf +
                                                  u'|' + QString::number(b.tipo)));
            }
            const auto& t = cadastro.tabela();
            for (int r = 0; r < t.rowCount(); ++r) {
                QStringList campos;
                for (const auto& f : t.fields()) campos << f.name + u'=' + t.text(r, f.name);
                cli::printLine(cli::escapeControl("ROW " + campos.join(u'|')));
            }
        }
        return 0;
    } catch (const datapacket::PacketError& e) {
        cli::printErr(e.text());
        return 1;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"assinaturas",
                    "",
                    0,
                    0,
                    {{"--item", "\"12 - NOME\"", true},
                     {"--esq", "ROLE"},
                     {"--cen", "ROLE"},
                     {"--dir", "ROLE"},
                     {"--confirm"},
                     {"--dump"},
                     {"--database", "FDB"}},
                    assinaturasCmd});
