/*
 * Takes the user's annual choices through the checks of a run to a saved balances file. gera lets
 * verifica fill estado_ from the client record, the INI settings and the entity tables, copies
 * those values into EntradaBalancos and calls the replaceable balances step with the log, a wait
 * callback and a cancel poll. Rows logged on the way come back through the hook set in the
 * constructor, which moves the total bar and files the line in cdsImp_ for Relatorio. The choices
 * must be made before gera, because verifica refuses a run that lacks them.
 */
#include "core/reports/ContasAnuais.h"

#include "core/comum/TextoDaFalha.h"
#include "core/comum/TituloAplicacao.h"
#include "core/monthly/Prerequisitos.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"

#include <QDir>

namespace zovran::reports {

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}  // namespace

QString textoTipoAnual(int tipo) {
    if (tipo == 0) return QStringLiteral("ISOLADO");
    if (tipo == 1) return QStringLiteral("CONJUNTO");
    return {};
}

// The position of a text is the index of its mark in marcados, so the order matters: gera runs the
// balances step for index 0, and marcaItem treats 1 to 3 as done on the site.
const QStringList& itensAnuais() {
    static const QStringList itens{QStringLiteral("BALANÇOS"),
                                   QStringLiteral("CONTRATOS DE CONCESSÃO (INTERAÇÃO DIRETA NO SITE DO ZOVRAN)"),
                                   QStringLiteral("MAPA DE PRECATORIOS (INTERAÇÃO DIRETA NO SITE DO ZOVRAN)"),
                                   QStringLiteral("RELATÓRIO DE ATIVIDADES (INTERAÇÃO DIRETA NO SITE DO ZOVRAN)")};
    return itens;
}

QString tituloAplicacao() { return comum::TITULO_APLICACAO; }

AnnualRun::AnnualRun(db::Connection& cn, ConfigAnual config, ObservadorAnual* observer)
    : cn_(cn), config_(std::move(config)), obs_(observer), log_(observer) {
    // The hook holds this, so it is tied to the address of this object; a copied run would have
    // its log calling back into the first one.
    log_.aoInserir = [this](const QString& descricao) {
        avancaTotal();
        arquivaImpressao(descricao);
    };
}

// ---- choices ----

std::optional<monthly::EntidadeNome> AnnualRun::escolheTipo(int tipo) {
    tipoPacote = tipo;
    // Emptied before the look-up, so neither a joint package nor a client without an entity of its
    // own keeps the entity of an earlier choice.
    estado_.ENTIDADE.clear();
    if (tipo != 0) return std::nullopt;
    const auto proprio = monthly::entidadeCliente(cn_);
    if (proprio) estado_.ENTIDADE = proprio->first;
    return proprio;
}

std::optional<monthly::EntidadeNome> AnnualRun::escolheEntidade(const QString& codigo) {
    const auto e = monthly::entidadeRelatorio(cn_, codigo);
    estado_.ENTIDADE = e ? e->first : QString();
    return e;
}

bool AnnualRun::marcaItem(int item, bool marcado) {
    if (item < 0 || item >= kItensAnuais) return false;
    marcados[size_t(item)] = marcado;
    if (item == 0 || !marcado) return false;
    // The loop starts at 1 so that a tick on the balances survives; it also takes back the mark
    // set just above for the item itself.
    for (int k = 1; k < kItensAnuais; ++k) marcados[size_t(k)] = false;
    msg::sink().show(tituloAplicacao(), msg::Icon::Info,
                     QStringLiteral("Esta opção deve ser efetuada via Interação Direta efetuando Login no site do "
                                    "Zovran!"));
    return true;
}

void AnnualRun::abre() {
    const auto cli = db::query(cn_, "SELECT FIRST 1 QVL_TIPOBALANC FROM CADCLI");
    // Without a client record the mode is simply off here; verifica reads it again at each run and
    // treats the missing record as an error.
    estado_.GERA_CODIGO_ZOVRAN = !cli.empty() && cli.front()["QVL_TIPOBALANC"].toTrimmed() == QLatin1String("G");
}

// The request only: the step stops at its next cancel point. The statement under way is not
// interrupted (the engine would keep an interruption asked while nothing runs for the next
// statement of this connection, a later run's or the window's).
void AnnualRun::cancela() { cancelFlag_ = 1; }

// ---- logs and progress ----

report::Report AnnualRun::Relatorio() const {
    report::Report r;
    r.name = QStringLiteral("Relatorio");
    r.columns << report::Column{QStringLiteral("Descr"), QString(), 1.0, report::Align::Left, false};
    report::Group g;
    g.field = QStringLiteral("Entidade");
    r.groups << g;
    r.table = cdsImp_;
    return r;
}

// ---- run services ----

void AnnualRun::arquivaImpressao(const QString& Descricao) {
    // These lines leave before the entity test, so they neither open a group nor print, though the
    // hook has already counted them on the total bar.
    if (Descricao.contains(QLatin1String("Descritor"))) return;

    // An entity line opens its group of the printout; the value lines after it are filed under it.
    // The whole line tells the groups apart (two entities' names may share their beginning).
    const bool linhaEntidade = Descricao.contains(QLatin1String("Entidade:"));
    if (linhaEntidade && Descricao != estado_.ENTXML) estado_.ENTXML = Descricao;
    const int row = cdsImp_.appendRow();
    // Example: "Entidade: A" followed by "X" gives the rows ("Entidade: A", empty) and ("Entidade:
    // A", "X"). Lines that come before the first entity line are filed under the empty text gera
    // leaves in ENTXML.
    cdsImp_.setText(row, QStringLiteral("Entidade"), estado_.ENTXML);
    if (!linhaEntidade) cdsImp_.setText(row, QStringLiteral("Descr"), Descricao);
    // Sorting comes after the fields are set because row may point to another line once the table
    // is reordered. It brings the lines of an entity that turns up again next to its earlier ones,
    // as the group in Relatorio needs.
    cdsImp_.sortBy({QStringLiteral("Entidade")});
}

std::vector<db::Row> AnnualRun::SQL(const QString& label, const QString& query, const db::Params& params) {
    return log_.sql(cn_, label, query, params);
}

int AnnualRun::RETORNA_ENTIDADE(const QString& E) {
    const QString c = E.trimmed();
    // Empty, "0" and non-numeric codes are answered with 0 before the query, the same answer as
    // for an entity that is not found or has a null court code; callers cannot tell these cases
    // apart.
    if (c.isEmpty() || c == QLatin1String("0")) return 0;
    bool ok = false;
    const int empresa = c.toInt(&ok);
    if (!ok) return 0;
    // Among the entities with budget, bank-account or plan-action rows only.
    const auto rows = db::query(cn_,
                                "SELECT T.CODZOVRAN FROM TABEMPRESA T WHERE T.EMPRESA = ? AND ("
                                " EXISTS (SELECT 1 FROM DESORC D WHERE D.EMPRESA = T.EMPRESA) OR"
                                " EXISTS (SELECT 1 FROM DESDIS D WHERE D.EMPRESA = T.EMPRESA) OR"
                                " EXISTS (SELECT 1 FROM DESCON D WHERE D.EMPRESA = T.EMPRESA) OR"
                                " EXISTS (SELECT 1 FROM PPA_ACOES D WHERE D.EMPRESA = T.EMPRESA))",
                                {empresa});
    if (rows.empty() || rows.front()["CODZOVRAN"].isNull()) return 0;
    return rows.front()["CODZOVRAN"].toInt();
}

QString AnnualRun::CAMINHO(const QString& secao, const QString& chave) const {
    return config_.ini ? config_.ini(secao, chave) : QString();
}

QString AnnualRun::RETORNA_NOME_MES(int mes) {
    static const char* nomes[] = {"JANEIRO", "FEVEREIRO", "MARCO",   "ABRIL",    "MAIO",     "JUNHO",       "JULHO",
                                  "AGOSTO",  "SETEMBRO",  "OUTUBRO", "NOVEMBRO", "DEZEMBRO", "ENCERRAMENTO"};
    // Month 1 is index 0, and 13 is the closing period after December; 0 or 14 gives an empty text
    // instead of reading outside the array.
    return mes >= 1 && mes <= 13 ? QString::fromLatin1(nomes[mes - 1]) : QString();
}

// ---- the run ----

bool AnnualRun::verifica() {
    const auto clientes = db::query(cn_, "SELECT FIRST 1 * FROM CADCLI");
    // Thrown rather than returned as a refusal: the handler in gera shows the text and answers
    // Falha, while a false from here becomes Recusado.
    if (clientes.empty()) throw db::DbError(QStringLiteral("CADCLI: o registro do cliente não existe."));
    const db::Row& cli = clientes.front();
    estado_.ANO = cli["MEXER"].toTrimmed();
    // With MEXER "2023" the bounds are "01.01.2023" and "31.12.2023".
    estado_.DATAINI = QStringLiteral("01.01.") + estado_.ANO;
    estado_.DATAFIM = QStringLiteral("31.12.") + estado_.ANO;

    if (tipoPacote != 0 && tipoPacote != 1) {
        msg::warning(QStringLiteral("Selecione o tipo de pacote a ser gerado!!!"), kAtencao);
        return false;
    }
    if (tipoPacote == 0 && estado_.ENTIDADE.trimmed().isEmpty()) {
        msg::warning(QStringLiteral("Selecione a Entidade para Gerar o Movimento Isolado!!!"), kAtencao);
        return false;
    }

    estado_.GERA_CODIGO_ZOVRAN = cli["QVL_TIPOBALANC"].toTrimmed() == QLatin1String("G");
    if (estado_.GERA_CODIGO_ZOVRAN && !estado_.ENTIDADE.trimmed().isEmpty()) {
        bool ok = false;
        const int empresa = estado_.ENTIDADE.trimmed().toInt(&ok);
        // A code that is not a number skips the query and leaves the court code empty, like an
        // entity without a row or with a null code. Unlike RETORNA_ENTIDADE, this look-up does not
        // ask for budget, bank or plan rows.
        const auto rows = ok ? db::query(cn_, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {empresa})
                             : std::vector<db::Row>{};
        estado_.CODZOVRAN =
            rows.empty() || rows.front()["CODZOVRAN"].isNull() ? QString() : rows.front()["CODZOVRAN"].toTrimmed();
    }

    if (!monthly::verificaCodigosZovranEntidades(cn_)) return false;

    estado_.CNPJ_CLIENTE = monthly::cnpjCliente(cli);
    // Stored with "\" separators; from here on the folder is one the file system takes.
    estado_.DIRETORIO_ANUAL = text::caminhoSistema(CAMINHO(estado_.CNPJ_CLIENTE, QStringLiteral("DIR") + estado_.ANO));
    // The code is cut from a longer setting: characters 30 to 33 of it, counted from 1. A setting
    // of 29 characters or fewer gives an empty code, which is then handed to verificaSiafi.
    estado_.SIAFI = CAMINHO(estado_.CNPJ_CLIENTE, QStringLiteral("SIAFI_CODIGO")).mid(29, 4);
    if (!monthly::verificaSiafi(estado_.SIAFI)) return false;
    if (!monthly::verificaEntidadeContabil(cli["EMPRESA"].isNull() ? QString() : cli["EMPRESA"].toTrimmed()))
        return false;

    estado_.TCE = QString::number(RETORNA_ENTIDADE(estado_.ENTIDADE));

    if (!monthly::verificaPastaXml(estado_.DIRETORIO_ANUAL)) return false;
    // Added after the folder check, which thus sees the path as configured. Either kind of
    // separator at the end is accepted, so none is doubled.
    if (!estado_.DIRETORIO_ANUAL.endsWith(QLatin1Char('/')) && !estado_.DIRETORIO_ANUAL.endsWith(QLatin1Char('\\')))
        estado_.DIRETORIO_ANUAL += QDir::separator();

    limpaLogs();
    log_.setProgressoTotal(0, 1);
    if (std::none_of(marcados.begin(), marcados.end(), [](bool m) { return m; })) {
        msg::warning(QStringLiteral("Nenhuma opção foi selecionada para Geração do XML!!!"), kAtencao);
        return false;
    }
    return true;
}

AnnualRun::Resultado AnnualRun::gera() {
    arquivo_.clear();
    if (obs_) {
        obs_->imprimirVisivel(false);
        obs_->mostraLogArquivos();
    }
    limpaLogs();
    // Cleared before the checks, so a request left from before this run is dropped, while one made
    // during verifica still stands at the step's first poll.
    cancelFlag_ = 0;
    estado_.ERROGERAL = false;
    // A court code left by an earlier run (the step sets it per block) is not this run's.
    estado_.CODZOVRAN.clear();

    // The closing step, on every way out: the run button back, and a cancel told.
    struct Fecho {
        AnnualRun& run;
        // Set only after inicioExecucao has returned, so a run refused by verifica does not report
        // an end without a start.
        bool iniciada = false;
        ~Fecho() {
            if (iniciada && run.obs_) run.obs_->fimExecucao();
            // exchange reads and clears the request in one operation, so it is told once and does
            // not reach the next run. As fecho lives outside the try, this box comes after any box
            // shown there or in the handler.
            if (run.cancelFlag_.exchange(0) == 1) msg::warning(QStringLiteral("Operação Cancelada!!!"), kAtencao);
        }
    } fecho{*this};

    try {
        if (!verifica()) return Resultado::Recusado;
        if (obs_) obs_->inicioExecucao();
        fecho.iniciada = true;

        SaidaBalancos saida;
        if (marcados[0]) {
            // The printable log is emptied only once the checks have passed, so a refused run
            // leaves the lines of the previous one in place.
            cdsImp_.clear();
            estado_.ENTXML.clear();
            EntradaBalancos entrada;
            entrada.tipoPacote = tipoPacote;
            entrada.textoTipo = COMBOTIPO();
            entrada.ENTIDADE = estado_.ENTIDADE.trimmed();
            entrada.TCE = estado_.TCE;
            entrada.CODZOVRAN = estado_.CODZOVRAN;
            entrada.SIAFI = estado_.SIAFI;
            entrada.GERA_CODIGO_ZOVRAN = estado_.GERA_CODIGO_ZOVRAN;
            entrada.DIRETORIO_ANUAL = estado_.DIRETORIO_ANUAL;
            entrada.hoje = config_.hoje;
            AmbienteBalancos ambiente;
            ambiente.log = &log_;
            ambiente.aguarde = [this](const QString& t) {
                if (obs_) obs_->aguarde(t);
            };
            ambiente.cancelado = [this] {
                // Events are processed before the flag is read, so a cancel that one of them asks
                // for already counts at this poll.
                processaEventos();
                return cancelFlag_.load() == 1;
            };
            struct Volta {
                AnnualRun& run;
                EntradaBalancos& entrada;
                // Being a destructor, this copies the step's last court code back even when the
                // step throws. volta is declared after entrada and so is destroyed while entrada
                // still exists.
                ~Volta() { run.estadoEditavel().CODZOVRAN = entrada.CODZOVRAN; }
            } volta{*this, entrada};
            saida = geraBalancos(cn_, entrada, ambiente);
            avancaTotal();
        }
        // A file written is told as written, even when a cancel came after the step's last poll
        // (the closing step then tells the cancel too).
        if (saida.resultado == ResultadoBalancos::Cancelado) return Resultado::Cancelado;
        // Parado is also the initial value of saida, so a run in which the balances were not
        // ticked ends here as refused, with arquivo_ still empty.
        if (saida.resultado != ResultadoBalancos::Gravado) return Resultado::Recusado;

        arquivo_ = saida.arquivo;
        if (obs_) {
            obs_->arquivoGravado(arquivo_);
            obs_->imprimirVisivel(true);
        }
        if (estado_.ERROGERAL) {
            msg::error(QStringLiteral("Existem Arquivos Gerados com Erro!!!\rVerifique o Log de Erros!!!"), kAtencao);
            if (obs_) obs_->mostraLogErros();
            return Resultado::Falha;
        }
        msg::info(QStringLiteral("Arquivos gerados com sucesso!"), kAtencao);
        return Resultado::Gerado;
    } catch (const std::exception& e) {
        // Exceptions from the checks and from the step both end here, so the caller gets a
        // Resultado for them; arquivo_ stays empty if the step threw.
        msg::error(comum::textoDaFalha(e));
        return Resultado::Falha;
    }
}

}  // namespace zovran::reports
