// zovran-cli balancete-janela [--month M] [--tipo 0|1|2] [--entity E] [--group G] [--filtro PREFIX]
//                             [--sistema O|F|P|C] [--sem-entidades] [--database FDB]
//                             [--dump] [--pdf OUT] [--xlsx OUT] ACTION...
//   The trial-balance window without its widgets: the choices are made as a user makes them (type,
//   month, entity, group), then the actions run in order on one window state:
//     recalcular | visualizar | inconsistencias | localizar TEXT | razao-conta BALCO
//   Output, besides MSG/ANS:
//     PAGE <caption>            a page came to front ("BALANCETE", "VALIDAÇÕES")
//     ROW BALCO|UG|TIPO|TITCO|ISF|GRUPO|SALDO_INICIAL|DEBIT|CREDI|SALDO_FINAL|D_C|CC|INVERTIDA
//                               per visible grid row after an action that opened the grid (the grid
//                               filters of --sem-entidades, --filtro and --sistema applied in that
//                               order); localizar prints the row found
//     TOTAL SI|DEBIT|CREDI|SF   the totals panel, when it shows
//     LEGENDA EMPRESA|NOME      the entities of a joint or consolidated view
//     MEMO <line>               each line of the findings memo
//     LISTA ORDEM|NERRO|LERRO|ERRO|TIPO  each error row the action added
//     RESULT True|False         the consistency check's result, when it ran
//     TITULO UG|SEQUENCIA|DATAE|BALCO|DISCRI|CREDI|DEBIT  each posting in a synthetic account
//   Printouts (--pdf OUT: the preview written as that PDF; --usuario CODE: the signed-in user, for
//   the publishing right, the rights key read from TULK.INI):
//     imprimir | erros          the trial balance with its exports / the list of inconsistencies
//     FILE <path>               each file written (the preview's PDF, the annex-16 PDF)
//     ANEXO35 ENTIDADE|LINHA_NUMERO|LINHA_CODIGO|LINHA_DESCRICAO|SAD|SAC|MD|MC|SFD|SFC
//                               each stored annex-35 row, after imprimir, when the file is stored
//     RAZAO DE|ATE|TIPOS|TAG|ENTIDADE|BALCO  razao-conta: the ledger the double click on the first
//                               visible row of that account prints (--dump lines, --pdf/--xlsx FILE)
//   Exit 0; 2 when an action was refused or cancelled (the later ones are skipped); 1 on failure (a
//   printout's --pdf that could not be written among them: an ERR line, the later actions skipped).
#include "BaseExercicio.h"
#include "Cli.h"
#include "RazaoCli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/UPath.h"
#include "core/reports/BalanceteZovran.h"
#include "core/datafiles/ArquivosBanco.h"
#include "core/reports/ImpressaoBalancete.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

namespace {

using namespace zovran;
using reports::BalanceteZovran;

QString valor(const Decimal& d) { return text::formatFloat(QStringLiteral("#,##0.00"), d); }

QString linha(const reports::LinhaBalancete& l) {
    return QStringList{l.BALCO,
                       QString::number(l.UG),
                       l.TIPO,
                       l.TITCO,
                       l.ISF,
                       l.GRUPO,
                       valor(l.SALDO_INICIAL),
                       valor(l.DEBIT),
                       valor(l.CREDI),
                       valor(l.SALDO_FINAL),
                       l.D_C,
                       l.CC,
                       reports::SALDO_INVERTIDO(l) ? QStringLiteral("INVERTIDA") : QString()}
        .join(u'|');
}

void imprimeGrade(const BalanceteZovran& w) {
    for (int i : w.visiveis()) cli::printLine("ROW " + cli::escapeControl(linha(w.linhas()[size_t(i)])));
    if (w.panelTotal) {
        const auto& t = w.cds_saldos();
        cli::printLine(
            "TOTAL " +
            (t ? QStringList{valor(t->SALDO_INICIAL), valor(t->DEBIT), valor(t->CREDI), valor(t->SALDO_FINAL)}.join(
                     u'|')
               : QStringLiteral("|||")));
    }
    for (const auto& l : w.cdsLegenda()) cli::printLine("LEGENDA " + l.EMPRESA + u'|' + cli::escapeControl(l.NOME));
}

// The stored annex-35 rows, one line each.
void imprimeAnexo35(db::Connection& cn) {
    const QString nome = data::CAMINHO_POR_CODIGO(QStringLiteral("D")) + reports::ARQUIVO_ANEXO35;
    if (!datafiles::XML_DB_EXISTE(cn, nome)) return;
    datapacket::Table t;
    datafiles::LOAD_XML_DB(cn, t, nome);
    const QStringList campos{"ENTIDADE",
                             "LINHA_NUMERO",
                             "LINHA_CODIGO",
                             "LINHA_DESCRICAO",
                             "LINHA_SALDO_ANTERIOR_DEVEDOR",
                             "LINHA_SALDO_ANTERIOR_CREDOR",
                             "LINHA_MOVIMENTO_DEVEDOR",
                             "LINHA_MOVIMENTO_CREDOR",
                             "LINHA_SALDO_FINAL_DEVEDOR",
                             "LINHA_SALDO_FINAL_CREDOR"};
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList v;
        for (const QString& c : campos) v << t.text(r, c);
        cli::printLine("ANEXO35 " + cli::escapeControl(v.join(u'|')));
    }
}

int balanceteJanelaCmd(cli::Context& ctx) {
    // The actions and their words.
    QStringList acoes = ctx.args;
    for (int i = 0; i < acoes.size(); ++i) {
        const QString& a = acoes[i];
        if (a == QLatin1String("localizar") || a == QLatin1String("razao-conta")) {
            if (i + 1 >= acoes.size()) {
                cli::printErr("localizar: falta o texto");
                return cli::kStatusUso;
            }
            ++i;
        } else if (a != QLatin1String("recalcular") && a != QLatin1String("visualizar") &&
                   a != QLatin1String("inconsistencias") && a != QLatin1String("imprimir") &&
                   a != QLatin1String("erros")) {
            cli::printErr("ação desconhecida: " + a);
            return cli::kStatusUso;
        }
    }
    const auto inteiro = [&](const char* opcao, int min, int max, int& out) {
        if (!ctx.has(opcao)) return true;
        bool ok = false;
        out = ctx.option(opcao).toInt(&ok);
        return ok && out >= min && out <= max;
    };
    int mes = -1, tipo = -1;
    if (!inteiro("--month", 0, 15, mes) || !inteiro("--tipo", 0, 2, tipo)) {
        cli::printErr("uso: --month 0..15, --tipo 0|1|2");
        return cli::kStatusUso;
    }
    int sistema = -1;
    if (ctx.has("--sistema")) {
        const QString s = ctx.option("--sistema").toUpper();
        for (int i = 1; i < reports::sistemasBalancete().size(); ++i)
            if (reports::sistemasBalancete().at(i).startsWith(s) && s.size() == 1) sistema = i;
        if (sistema < 0) {
            cli::printErr("uso: --sistema O|F|P|C");
            return cli::kStatusUso;
        }
    }

    data::setPastaExecutavel(ctx.configDir);
    try {
        cli::BaseExercicio exercicio(ctx);
        BalanceteZovran w(exercicio.cn());
        const QStringList paginas{QStringLiteral("BALANCETE"), QStringLiteral("VALIDAÇÕES")};
        w.aoMostrarPagina = [&](int p) { cli::printLine("PAGE " + paginas.value(p)); };
        w.verificaLancamentosTitulo = [&] {
            const auto lista = reports::LANCAMENTOS_TITULO(exercicio.cn());
            for (const auto& l : lista)
                cli::printLine("TITULO " +
                               cli::escapeControl(QStringList{QString::number(l.UG), QString::number(l.SEQUENCIA),
                                                              l.DATAE.toString("dd/MM/yyyy"), l.BALCO, l.DISCRI,
                                                              text::formatFloat("#,0.00;-#,0.00", l.CREDI),
                                                              text::formatFloat("#,0.00;-#,0.00", l.DEBIT)}
                                                      .join(u'|')));
            return lista.empty();
        };

        // The printouts: the preview as a PDF, the publishing right of the user named.
        reports::ImpressaoBalancete impressao(exercicio.cn(), w);
        impressao.usuario.codigo = ctx.option("--usuario");
        impressao.chaveDireitos = data::lerTulkIni(QStringLiteral("CHAVE_MODULO_PRINCIPAL"));
        bool pdfFalhou = false;
        impressao.visualiza = [&](const report::Report& r) {
            if (!ctx.has("--pdf")) return;
            QString erro;
            if (report::writePdf(r, ctx.option("--pdf"), &erro)) {
                cli::printFile(ctx.option("--pdf"));
            } else {
                cli::printErr(erro);
                pdfFalhou = true;
            }
        };
        impressao.arquivoGravado = [](const QString& f) { cli::printFile(f); };

        // The choices, as a user makes them.
        w.abre();
        if (tipo >= 0) w.mudaTipo(tipo);
        if (mes >= 0) w.mudaMes(mes);
        if (ctx.has("--entity")) {
            w.editempresa = ctx.option("--entity");
            w.confereEmpresa();
        }
        if (ctx.has("--group")) {
            w.edgrupo = ctx.option("--group");
            w.confereGrupo();
        }

        for (int i = 0; i < acoes.size(); ++i) {
            const QString a = acoes[i];
            const int linhasAntes = int(w.inconsistencias.CDSERROS.size());
            const bool abertoAntes = w.aberto();
            const int rodadasAntes = w.inconsistenciasRodadas();
            BalanceteZovran::Fim fim = BalanceteZovran::Fim::Concluido;
            bool abriuGrade = false;
            // The printouts of the two pages.
            if (a == QLatin1String("imprimir") || a == QLatin1String("erros")) {
                if (a == QLatin1String("erros"))
                    impressao.imprimeErros();
                else if (impressao.imprime() != reports::ImpressaoBalancete::Fim::Concluido)
                    return 2;
                if (pdfFalhou) return 1;  // the printout was not delivered: the later actions are skipped
                if (a == QLatin1String("imprimir")) imprimeAnexo35(exercicio.cn());
                continue;
            }
            if (a == QLatin1String("razao-conta")) {
                // The double click on the account's first visible row: the ledger is printed by the
                // drill-down's own hook, the dialog never shown.
                const QString balco = acoes[++i];
                bool falhou = false;
                w.imprimeRazao = [&](const reports::SelecaoRazao& s) {
                    QStringList tipos;
                    for (int t : s.tipos) tipos << QString::number(t);
                    cli::printLine("RAZAO " + QStringList{s.de, s.ate, tipos.join(u','), QString::number(s.Tag),
                                                          s.editempresa, s.dbbalco}
                                                  .join(u'|'));
                    falhou = !cli::imprimeRazao(ctx, exercicio, s);
                };
                for (int k = 0; k < int(w.visiveis().size()); ++k)
                    if (w.linhas()[size_t(w.visiveis()[size_t(k)])].BALCO == balco) {
                        w.setAtual(k);
                        w.imprimeRazaoDaLinha();
                        break;
                    }
                if (falhou) return 1;
                continue;
            }
            if (a == QLatin1String("localizar")) {
                w.Edit1 = acoes[++i];
                if (w.localizaConta() && w.atual() >= 0)
                    cli::printLine("ROW " +
                                   cli::escapeControl(linha(w.linhas()[size_t(w.visiveis()[size_t(w.atual())])])));
                continue;
            }
            if (a == QLatin1String("recalcular")) {
                fim = w.recalcula();
                abriuGrade = w.aberto() && fim == BalanceteZovran::Fim::Concluido;
            } else if (a == QLatin1String("visualizar")) {
                fim = w.visualiza();
                abriuGrade = w.aberto() && fim == BalanceteZovran::Fim::Concluido;
            } else {
                fim = w.confereInconsistencias();
                abriuGrade = !abertoAntes && w.aberto();
            }
            if (abriuGrade) {
                if (ctx.has("--sem-entidades")) w.mostraEntidades(false);
                if (ctx.has("--filtro")) w.setEdfiltraconta(ctx.option("--filtro"));
                if (sistema >= 0) w.filtraSistema(sistema);
                imprimeGrade(w);
            }
            for (const QString& l : w.Memo1) cli::printLine("MEMO " + cli::escapeControl(l));
            const auto& erros = w.inconsistencias.CDSERROS;
            for (size_t k = size_t(linhasAntes); k < erros.size(); ++k)
                cli::printLine("LISTA " +
                               cli::escapeControl(QStringList{QString::number(erros[k].ORDEM), erros[k].NERRO,
                                                              erros[k].LERRO, erros[k].ERRO, erros[k].TIPO}
                                                      .join(u'|')));
            if (w.inconsistenciasRodadas() != rodadasAntes && w.ultimoResultado())
                cli::printLine(QStringLiteral("RESULT ") + (*w.ultimoResultado() ? "True" : "False"));
            if (fim != BalanceteZovran::Fim::Concluido) return 2;
        }
        return 0;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"balancete-janela",
                    "ACTION...",
                    1,
                    -1,
                    {{"--month", "M"},
                     {"--tipo", "0|1|2"},
                     {"--entity", "E"},
                     {"--group", "G"},
                     {"--filtro", "PREFIX"},
                     {"--sistema", "O|F|P|C"},
                     {"--sem-entidades"},
                     {"--pdf", "OUT"},
                     {"--usuario", "CODE"},
                     {"--xlsx", "OUT"},
                     {"--dump"},
                     {"--database", "FDB"}},
                    balanceteJanelaCmd});
