// zovran-cli planning-marks --tipo programas|acoes|legislacao|indicadores [--status inclusao|alteracao]
//                           --add KEY|--add-all|--remove KEY|--remove-all|--list [--database FDB]
//   The re-send marks of the planning registers, as "Acerto do Cadastro de Planejamento" sets them:
//   --add marks the record of KEY with the status letter (default inclusao: "I"), --add-all asks
//   the window's question (answered from --answers) and marks every record, --remove and
//   --remove-all take the marks off. An act's KEY is "NUMERO|ANO|TIPO", a goal's its CODMETA.
//   Then the marked-records list: a "ROW col|col|..." line per record, "STATUS <status bar>", and
//   "OK marcas" (exit 0); answered No: "OK recusado" (exit 2).
// zovran-cli planning-legis --add "TIPO|NUMERO|ANO|DTPUBL|DTVIGE|DESCRIÇÃO"|--delete "NUMERO|ANO|TIPO"
//                           [--database FDB]
//   The register of municipal acts ("Acerto de Legislação"): the act is checked as the register
//   checks a post and saved at once, or deleted. Dates YYYY-MM-DD. A refused act: the check's MSG
//   line and "OK recusado" (exit 2), nothing committed; saved: "OK gravado" (exit 0); a failed
//   save: "OK falha" (exit 1).
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/planning/Legislacao.h"
#include "core/planning/Marcas.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <QDate>

namespace {

using namespace zovran;

int falha(const std::exception& e) {
    cli::printErr(comum::textoDaFalha(e));
    cli::printLine(QStringLiteral("OK falha"));
    return 1;
}

int marcas(cli::Context& ctx) {
    static const QStringList tipos = {QStringLiteral("programas"), QStringLiteral("acoes"),
                                      QStringLiteral("legislacao"), QStringLiteral("indicadores")};
    static const QStringList status = {QStringLiteral("inclusao"), QStringLiteral("alteracao")};
    const int t = tipos.indexOf(ctx.option("--tipo").toLower());
    const int s = status.indexOf(ctx.option("--status", QStringLiteral("inclusao")).toLower());
    const QStringList acoes = {QStringLiteral("--add"), QStringLiteral("--add-all"), QStringLiteral("--remove"),
                               QStringLiteral("--remove-all"), QStringLiteral("--list")};
    QString acao;
    int n = 0;
    for (const QString& a : acoes)
        if (ctx.has(a)) {
            acao = a;
            ++n;
        }
    if (t < 0 || s < 0 || n != 1) {
        cli::printErr(
            QStringLiteral("uso: --tipo programas|acoes|legislacao|indicadores, --status inclusao|alteracao, "
                           "uma de --add KEY, --add-all, --remove KEY, --remove-all, --list"));
        return cli::kStatusUso;
    }
    const auto tipo = planning::TipoCadastro(t);
    const QString letra = planning::letraStatus(s);
    try {
        cli::BaseExercicio base(ctx);
        db::Connection& cn = base.cn();
        if (acao == QLatin1String("--add")) {
            planning::marca(cn, tipo, planning::chave(tipo, ctx.option(acao).split(u'|')), letra);
        } else if (acao == QLatin1String("--remove")) {
            planning::desmarca(cn, tipo, planning::chave(tipo, ctx.option(acao).split(u'|')));
        } else if (acao == QLatin1String("--remove-all")) {
            planning::desmarcaTodos(cn, tipo);
        } else if (acao == QLatin1String("--add-all")) {
            if (!msg::ask(planning::perguntaMarcaTodos(tipo, planning::itensStatusReenvio().at(s)), false)) {
                cli::printLine(QStringLiteral("OK recusado"));
                return 2;
            }
            planning::marcaTodos(cn, tipo, letra);
        }
        const std::vector<db::Row> linhas = planning::marcados(cn, tipo);
        for (const db::Row& r : linhas) {
            QStringList colunas;
            for (int c = 0; c < r.size(); ++c) colunas << cli::escapeControl(r[c].toString());
            cli::printLine(QStringLiteral("ROW ") + colunas.join(u'|'));
        }
        cli::printLine(QStringLiteral("STATUS ") + planning::textoMarcados(int(linhas.size())));
    } catch (const std::exception& e) {
        return falha(e);
    }
    cli::printLine(QStringLiteral("OK marcas"));
    return 0;
}

int legislacao(cli::Context& ctx) {
    const bool incluir = ctx.has("--add");
    const QStringList campos = ctx.option(incluir ? "--add" : "--delete").split(u'|');
    if (incluir == ctx.has("--delete") || campos.size() != (incluir ? 6 : 3)) {
        cli::printErr(
            QStringLiteral("uso: --add \"TIPO|NUMERO|ANO|DTPUBL|DTVIGE|DESCRIÇÃO\" ou --delete \"NUMERO|ANO|TIPO\""));
        return cli::kStatusUso;
    }
    planning::Ato ato;
    if (incluir) {
        ato = {campos[0],
               campos[1],
               campos[2],
               QDate::fromString(campos[3], Qt::ISODate),
               QDate::fromString(campos[4], Qt::ISODate),
               campos[5]};
        // The register's type column is a pick list of its kinds; a date is typed whole or not at all.
        const bool tipoValido = campos[0].isEmpty() || planning::tiposLegislacao().contains(campos[0]);
        const bool datasValidas =
            (campos[3].isEmpty() || ato.dtpubl.isValid()) && (campos[4].isEmpty() || ato.dtvige.isValid());
        if (!tipoValido || !datasValidas) {
            cli::printErr(QStringLiteral("tipo (") + planning::tiposLegislacao().join(QStringLiteral(", ")) +
                          QStringLiteral(") ou data (YYYY-MM-DD) inválidos"));
            return cli::kStatusUso;
        }
    }
    try {
        cli::BaseExercicio base(ctx);
        planning::CadastroLegislacao cadastro(base.cn());
        cadastro.abre();
        bool gravou = true;
        if (incluir) {
            // A refused check shows its box and leaves the row in editing: nothing is saved.
            const bool recusado = !planning::verificaLegislacao(ato).isEmpty();
            gravou = cadastro.inclui(ato);
            if (recusado) {
                cli::printLine(QStringLiteral("OK recusado"));
                return 2;
            }
        } else {
            if (!cadastro.localiza(campos[0], campos[1], campos[2])) {
                cli::printErr(QStringLiteral("legislação não encontrada: ") + campos.join(u'|'));
                cli::printLine(QStringLiteral("OK recusado"));
                return 2;
            }
            gravou = cadastro.exclui();
        }
        if (!gravou) {
            cli::printLine(QStringLiteral("OK falha"));
            return 1;
        }
    } catch (const std::exception& e) {
        return falha(e);
    }
    cli::printLine(QStringLiteral("OK gravado"));
    return 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"planning-marks",
                    "",
                    0,
                    0,
                    {{"--tipo", "programas|acoes|legislacao|indicadores", true},
                     {"--status", "inclusao|alteracao"},
                     {"--add", "KEY"},
                     {"--add-all"},
                     {"--remove", "KEY"},
                     {"--remove-all"},
                     {"--list"},
                     {"--database", "FDB"}},
                    marcas});

ZOVRAN_CLI_COMMAND({"planning-legis",
                    "",
                    0,
                    0,
                    {{"--add", "\"TIPO|NUMERO|ANO|DTPUBL|DTVIGE|DESCRIÇÃO\""},
                     {"--delete", "\"NUMERO|ANO|TIPO\""},
                     {"--database", "FDB"}},
                    legislacao});
