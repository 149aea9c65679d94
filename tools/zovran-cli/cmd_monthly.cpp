// zovran-cli monthly --type isolado|conjunto --packages LIST [--month M] [--entity E] [--partes 1,...,7]
//                    [--database FDB [--pcasp FDB]] [--date YYYY-MM-DD]
//   Runs the month as the monthly window would: every box is a MSG line (questions answered from
//   --answers), every error-log line an ERR line, every file-log row a LOG line, every written
//   file a FILE line, then the outcome. Exit 0 clean run, 1 run with errors (or a failure), 2
//   cancelled or refused. SIGTERM or SIGINT cancels the run at once (the running statement is
//   interrupted, nothing of the run's bookkeeping is committed) and the exit is 1. The exercise database is the one of
//   the settings (TULK.INI of --config) unless --database names a file; the journal-events database (the court's code
//   tables the contas-correntes file checks against) is --pcasp, or the settings' one without --database.
//   --partes are the ticked part boxes of the contas-correntes file (default: all seven).
//   For tests, ZOVRAN_CLI_PAUSA in the environment names a point of the run ("inicio": before it
//   begins; otherwise the file-log row of that description, when it is added): there the run writes
//   "PAUSA <point>" on stderr and waits, at most a minute, for SIGTERM or SIGINT, so that a test
//   signals it at a known point.
#include "BaseExercicio.h"
#include "Cli.h"
#include "Sinais.h"

#include "core/cadastros/Cadastros.h"
#include "core/comum/TextoDaFalha.h"
#include "core/conciliacao/Conciliacao.h"
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/monthly/ContaContabil.h"
#include "core/monthly/ContaCorrente.h"
#include "core/monthly/Mensal.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using namespace zovran;

struct Conexao {
    std::unique_ptr<data::TDM> dm;
    db::Connection proprio;
    db::Connection* cn = nullptr;
};

// The exercise database: --database, or the data module's main connection.
bool abreBase(cli::Context& ctx, const QString& arquivo, Conexao& c) {
    data::setPastaExecutavel(ctx.configDir);
    try {
        if (!arquivo.isEmpty()) {
            cli::abreArquivoBanco(c.proprio, arquivo);
            c.cn = &c.proprio;
            // Without the data module nobody else reads the court's address for the namespaces.
            layouts::setCourtAddress(data::enderecoTribunal());
        } else {
            c.dm = std::make_unique<data::TDM>();
            c.cn = &c.dm->Conexao.connection();
        }
        return true;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return false;
    }
}

// The journal-events database: the file of --pcasp, opened on the first look-up and closed after
// the load; otherwise the data module's connection. With --database and no --pcasp there is none:
// the look-up fails and the run reports it.
struct BasePcasp {
    QString arquivo;
    db::Connection proprio;

    contascorrentes::AcessoPcasp acesso() {
        if (arquivo.isEmpty() && data::DM)
            return {[]() -> db::Connection& { return data::DM->ConexaoPCASP.connection(); },
                    [] { data::DM->ConexaoPCASP.close(); }};
        return {[this]() -> db::Connection& {
                    if (arquivo.isEmpty())
                        throw std::runtime_error("base de eventos do PCASP não informada (--pcasp FDB)");
                    if (!proprio.isConnected()) cli::abreArquivoBanco(proprio, arquivo);
                    return proprio;
                },
                [this] { proprio.close(); }};
    }
};

// --partes: the ticked part boxes, a comma list of 1..7; empty when the list is not one.
std::optional<std::array<bool, 7>> partesMarcadas(const QString& texto) {
    std::array<bool, 7> partes{};
    const QStringList itens = texto.split(u',');
    for (const QString& item : itens) {
        bool ok = false;
        const int k = item.trimmed().toInt(&ok);
        if (!ok || k < 1 || k > 7) return std::nullopt;
        partes[size_t(k - 1)] = true;
    }
    return partes;
}

monthly::RunConfig configuracao() {
    monthly::RunConfig cfg;
    cfg.ini = data::leitorZovranIni();
    cfg.versaoPrograma = xml::VERSAO_PROGRAMA();
    // The data module's layout year when it is open; otherwise the run derives it from the exercise.
    if (data::DM) cfg.anoLayout = data::ANO_LAYOUT;
    return cfg;
}

// ZOVRAN_CLI_PAUSA: at that point the run waits for the signal (see the top of this file).
void pausa(const monthly::MonthlyRun& run, const QString& ponto) {
    static const QString pedida = qEnvironmentVariable("ZOVRAN_CLI_PAUSA");
    if (pedida.isEmpty() || ponto != pedida) return;
    std::fprintf(stderr, "PAUSA %s\n", ponto.toUtf8().constData());
    std::fflush(stderr);
    for (int k = 0; k < 6000 && !run.canceladoSemPergunta(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class Saida : public monthly::RunObserver {
public:
    const monthly::MonthlyRun* run = nullptr;
    void linhaErro(const QString& linha) override { cli::printErr(linha); }
    void linhaArquivoAdicionada(int, const xml::LinhaArquivo& linha) override {
        if (run) pausa(*run, linha.descricao);
    }
};

int monthlyRun(cli::Context& ctx);

int monthlyCmd(cli::Context& ctx) {
    // A signal before the run starts: it does not start.
    cli::AoTerminar antes([] {});
    const int r = monthlyRun(ctx);
    return cli::terminoPedido() ? 1 : r;
}

int monthlyRun(cli::Context& ctx) {
    const QString mesTxt = ctx.option("--month");
    const QString tipoTxt = ctx.option("--type").toLower();
    const QString entidade = ctx.option("--entity");
    const QString pacotesTxt = ctx.option("--packages");
    const QString base = ctx.option("--database");
    BasePcasp pcasp{ctx.option("--pcasp"), {}};
    const QString dataTxt = ctx.option("--date");
    const QDate data = QDate::fromString(dataTxt, Qt::ISODate);
    if (!dataTxt.isEmpty() && !data.isValid()) {
        cli::printErr("data inválida: " + dataTxt);
        return 2;
    }

    const int tipo = tipoTxt == "isolado" ? 0 : tipoTxt == "conjunto" ? 1 : -1;
    if (tipo < 0) {
        cli::printErr("tipo de pacote desconhecido: " + tipoTxt);
        return 2;
    }
    static const QStringList nomes{"cadastros", "contabil", "correntes", "conciliacao", "fundos"};
    std::array<bool, monthly::kPacotes> marcados{};
    for (const QString& p : pacotesTxt.split(',', Qt::SkipEmptyParts)) {
        const int k = int(nomes.indexOf(p.trimmed().toLower()));
        if (k < 0) {
            cli::printErr("pacote desconhecido: " + p);
            return 2;
        }
        marcados[size_t(k)] = true;
    }

    std::array<bool, 7> partes{true, true, true, true, true, true, true};
    if (ctx.has("--partes")) {
        const auto p = partesMarcadas(ctx.option("--partes"));
        if (!p) {
            cli::printErr("parte inválida: " + ctx.option("--partes") + " (lista de 1 a 7)");
            return 2;
        }
        partes = *p;
    }

    Conexao c;
    if (!abreBase(ctx, base, c)) return 1;
    if (cli::terminoPedido()) return 1;

    Saida saida;
    monthly::RunConfig cfg = configuracao();
    // The files' creation date: today, or the one given (to reproduce a delivered file).
    if (data.isValid()) cfg.hoje = data;
    monthly::MonthlyRun run(*c.cn, cfg, &saida);
    saida.run = &run;
    run.setPacote(std::make_unique<cadastros::PacoteCadastros>());
    run.setPacote(std::make_unique<monthly::PacoteContaContabil>());
    // The previous exercise's closing file is loaded in the program's window, not here.
    run.setPacote(std::make_unique<monthly::PacoteContaCorrente>(
        std::make_unique<contascorrentes::DriverContasCorrentes>(pcasp.acesso()), std::function<void()>{}));
    run.setPacote(std::make_unique<conciliacao::PacoteConciliacao>());
    run.setPacote(std::make_unique<conciliacao::PacoteFundos>());
    // From the signal thread: the run's poll points stop, and the statement it runs is interrupted,
    // again every 50 ms until the run is over: the engine refuses an interruption while it runs
    // nothing, and the run may begin its next statement right after such a moment.
    std::atomic<bool> terminou{false};
    cli::AoTerminar durante([&run, &terminou] {
        while (!terminou) {
            run.cancela();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Destroyed before the handler above, whose destruction waits for a call in progress: on every
    // way out of here the call ends first.
    struct Termina {
        std::atomic<bool>& t;
        ~Termina() { t = true; }
    } termina{terminou};
    if (cli::terminoPedido()) run.cancela();
    for (int k = 0; k < monthly::kPacotes; ++k) {
        if (marcados[size_t(k)] && !run.pacoteDisponivel(monthly::Pacote(k))) {
            cli::printErr("O pacote " + monthly::textoPacote(monthly::Pacote(k)) + " não está disponível.");
            return 2;
        }
    }

    try {
        // The window's handlers: the type (which for the joint type chooses the client's entity),
        // the month, then the entity typed for the isolated type.
        if (tipo >= 0) run.escolheTipo(tipo);
        bool ok = false;
        const int mes = mesTxt.toInt(&ok);
        run.mes = ok && mes >= 1 && mes <= 14 ? mes : 0;
        if (tipo == 0 && !entidade.isEmpty() && !run.escolheEntidade(entidade))
            cli::printErr("Entidade " + entidade + " não encontrada entre as entidades que geram arquivos.");
        run.marcados = marcados;
        run.partesContasCorrentes = partes;

        pausa(run, QStringLiteral("inicio"));
        const auto r = run.gera();
        terminou = true;
        for (const auto& l : run.logArquivos())
            cli::printLog({l.nome, l.registros, l.descricao, QString::number(l.estado)});
        for (const QString& f : run.arquivosGerados()) cli::printFile(f);
        switch (r) {
            case monthly::MonthlyRun::Resultado::Sucesso:
                cli::printLine("OK gerado");
                return 0;
            case monthly::MonthlyRun::Resultado::ComErros:
                cli::printLine("OK com erros");
                return 1;
            case monthly::MonthlyRun::Resultado::Falha:
                cli::printLine("OK falha");
                return 1;
            case monthly::MonthlyRun::Resultado::Cancelado:
                cli::printLine("OK cancelado");
                return 2;
            case monthly::MonthlyRun::Resultado::Recusado:
                cli::printLine("OK recusado");
                return 2;
        }
    } catch (const std::exception& e) {
        msg::error(comum::textoDaFalha(e));
        return 1;
    }
    return 1;
}

}  // namespace

// --month, --entity and an empty --packages are left to the run's own checks (a missing month or
// no package is told as the window tells it); the type has no such check.
ZOVRAN_CLI_COMMAND({"monthly",
                    "",
                    0,
                    0,
                    {{"--type", "isolado|conjunto", true},
                     {"--packages", "cadastros,contabil,correntes,conciliacao,fundos", true},
                     {"--month", "M"},
                     {"--entity", "E"},
                     {"--partes", "1,...,7"},
                     {"--database", "FDB"},
                     {"--pcasp", "FDB"},
                     {"--date", "YYYY-MM-DD"}},
                    monthlyCmd});
