// zovran-cli incorporar --tipo cadastros|contabil|correntes --month M --entity E [--anterior]
//                       [--database FDB] [--pcasp FDB] [--tce FDB] [--xsd DIR] [--pick XSD] FILE
// zovran-cli incorporar --excluir --tipo ... --month M --entity E [--anterior] [--database FDB]
//   Loads another entity's monthly file into the exercise database as the incorporation window
//   does, or deletes an earlier load. Every box is a MSG line (questions answered from --answers),
//   every row the database refused an ERR line "<table>|<line of the record>|<engine text>", then a
//   LOG line per table "<table>|<rows written>|<records dropped>" and the outcome
//   "OK gravado|excluido|recusado|falha". Exit 0 committed; 2 refused, or answered No; 1 failed and
//   rolled back.
// zovran-cli incorporar --meses --tipo ... --month M --entity E [--anterior] [--database FDB]
//   What the window shows for a typed entity: the entity check's boxes (MSG lines; an entity the
//   mode does not offer is an ERR line, exit 2), then "LOG <heading of the months panel>|<months of
//   that kind already loaded for the entity, comma-separated>" and "OK meses".
//   --anterior  previous-year mode (the previous exercise's closing file)
//   --database  the exercise database (default: the settings' one); --pcasp the chart of accounts
//               (correlation, court chart), --tce the court tables (default: the settings' ones)
//   --xsd       the schema folder (default: ZOVRAN.INI, section PATH, key XSDOFICIAL)
//   --pick      the schema file the user would pick when the expected one is missing
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/incorporation/Incorporacao.h"
#include "core/incorporation/MesesCarregados.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"

#include <QDate>

#include <memory>
#include <stdexcept>

namespace {

using namespace zovran;

// A database of a file given on the command line, opened on first use.
struct BaseArquivo {
    QString arquivo;
    const char* opcao;
    db::Connection cn;

    db::Connection& abre() {
        if (arquivo.isEmpty())
            throw std::runtime_error(
                QStringLiteral("base não informada (%1 FDB)").arg(QString::fromLatin1(opcao)).toStdString());
        if (!cn.isConnected()) cli::abreArquivoBanco(cn, arquivo);
        return cn;
    }
};

// The entity and months-panel handlers of the window: the typed entity checked as the mode
// offers it, then the months of the kind loaded for it.
int mesesCarregados(db::Connection& cn, int tipo, const QString& entidade, bool anterior) {
    try {
        if (!incorporation::verificaEntidade(cn, entidade, anterior).encontrada) {
            cli::printErr(QStringLiteral("entidade não encontrada: ") + entidade.trimmed());
            cli::printLine(QStringLiteral("OK recusado"));
            return 2;
        }
        const auto t = incorporation::TipoArquivo(tipo);
        const QStringList meses =
            incorporation::mesesCarregados(cn, entidade.trimmed(), t, incorporation::exercicioDosMeses(cn, anterior));
        cli::printLog({incorporation::tituloMeses(t), meses.join(u',')});
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
    cli::printLine(QStringLiteral("OK meses"));
    return 0;
}

int incorporar(cli::Context& ctx) {
    static const QStringList tipos = {QStringLiteral("cadastros"), QStringLiteral("contabil"),
                                      QStringLiteral("correntes")};
    const int tipo = tipos.indexOf(ctx.option("--tipo").toLower());
    bool ok = false;
    const int mes = ctx.option("--month").toInt(&ok);
    const bool excluir = ctx.has("--excluir");
    const bool meses = ctx.has("--meses");
    if (tipo < 0 || !ok || mes < 1 || mes > 14 || (excluir && meses) || (excluir || meses) == !ctx.args.isEmpty()) {
        cli::printErr(
            QStringLiteral("uso: --tipo cadastros|contabil|correntes, --month 1 a 14, FILE sem --excluir ou --meses"));
        return cli::kStatusUso;
    }

    data::setPastaExecutavel(ctx.configDir);
    std::unique_ptr<data::TDM> dm;
    db::Connection proprio;
    BaseArquivo pcasp{ctx.option("--pcasp"), "--pcasp", {}};
    BaseArquivo tce{ctx.option("--tce"), "--tce", {}};
    incorporation::Bases bases;
    try {
        if (ctx.has("--database")) {
            cli::abreArquivoBanco(proprio, ctx.option("--database"));
            bases.exercicio = &proprio;
        } else {
            dm = std::make_unique<data::TDM>();
            bases.exercicio = &dm->Conexao.connection();
        }
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
    if (meses) return mesesCarregados(*bases.exercicio, tipo, ctx.option("--entity"), ctx.has("--anterior"));
    if (dm && pcasp.arquivo.isEmpty())
        bases.plano = []() -> db::Connection& { return data::DM->plano.connection(); };
    else
        bases.plano = [&pcasp]() -> db::Connection& { return pcasp.abre(); };
    if (dm && tce.arquivo.isEmpty())
        bases.tce = []() -> db::Connection& { return data::DM->ConexaoTCEFDB.connection(); };
    else
        bases.tce = [&tce]() -> db::Connection& { return tce.abre(); };
    bases.fechaPlanos = [&] {
        pcasp.cn.close();
        tce.cn.close();
        if (data::DM) {
            data::DM->plano.close();
            data::DM->ConexaoPCASP.close();
        }
    };

    incorporation::Configuracao cfg;
    const QString xsd = ctx.option("--xsd");
    cfg.pastaXsd = [xsd] { return xsd.isEmpty() ? incorporation::pastaXsdOficial({}) : xsd; };
    {
        // The exercise's layout names: the data module's, or those of the database's exercise.
        int mexer = 0;
        try {
            mexer = db::scalar(*bases.exercicio, QStringLiteral("SELECT MEXER FROM CADCLI")).toInt();
        } catch (const std::exception&) {
            // the run reports an unreadable client record itself
        }
        cfg.nomes = dm ? xmledit::layoutNames(data::nomesLayout()) : xmledit::standardLayoutNames(mexer);
    }
    const QString pick = ctx.option("--pick");
    cfg.localizaXsd = [pick] { return pick; };
    cfg.enderecoTribunal = data::enderecoTribunal();
    cfg.anoCorrente = QDate::currentDate().year();
    cfg.linhaRecusada = [](const QString& tabela, int linha, const QString& texto) {
        cli::printErr(tabela + u'|' + QString::number(linha) + u'|' + texto);
    };

    incorporation::CarregaXml carga(std::move(bases), std::move(cfg));
    carga.Tag = ctx.has("--anterior") ? 2 : 0;
    carga.OPERACAO = excluir ? QStringLiteral("E") : QStringLiteral("I");
    carga.ArqRef = tipo;
    carga.MesRef = mes - 1;
    carga.EdtEntidade = ctx.option("--entity");
    if (!excluir) carga.EdtLocal = ctx.args.first();
    const incorporation::Desfecho d = carga.executaOperacao();
    for (const auto& [tabela, c] : carga.estado.contagens)
        cli::printLog({tabela, QString::number(c.gravadas), QString::number(c.descartadas)});
    switch (d) {
        case incorporation::Desfecho::Gravado:
            cli::printLine(QStringLiteral("OK gravado"));
            return 0;
        case incorporation::Desfecho::Excluido:
            cli::printLine(QStringLiteral("OK excluido"));
            return 0;
        case incorporation::Desfecho::Falha:
            cli::printLine(QStringLiteral("OK falha"));
            return 1;
        case incorporation::Desfecho::Nada:
        case incorporation::Desfecho::Recusado:
            break;
    }
    cli::printLine(QStringLiteral("OK recusado"));
    return 2;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"incorporar",
                    "FILE",
                    0,
                    1,
                    {{"--tipo", "cadastros|contabil|correntes", true},
                     {"--month", "M", true},
                     {"--entity", "E", true},
                     {"--excluir"},
                     {"--meses"},
                     {"--anterior"},
                     {"--database", "FDB"},
                     {"--pcasp", "FDB"},
                     {"--tce", "FDB"},
                     {"--xsd", "DIR"},
                     {"--pick", "XSD"}},
                    incorporar});
