/*
 * Drives one monthly generation from choice to bookkeeping. gera opens the run's transaction,
 * preparacao checks the choices and fills estado_, executaPacote runs the ticked packages, and
 * encerra updates DESCRITOR and the journal locks. The steps share the error log, and an empty one
 * at the end is what makes a run clean. A cancel arrives in cancelado_ and is copied by
 * sincronizaCancel to cancelFlag, which gera reads between steps. Month, type, entity, ticks and
 * package objects must be set before gera is called.
 */
#include "core/monthly/Mensal.h"
#include "core/comum/Meses.h"
#include "core/comum/Procedimentos.h"
#include "core/comum/TextoDaFalha.h"
#include "core/comum/TipoEntidade.h"

#include "core/monthly/Prerequisitos.h"
#include "core/run/CodigosUnidades.h"
#include "core/tiposcc/TiposContasCorrentes.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Cancel.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace zovran::monthly {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QChar kAspas = QLatin1Char('"');

// The entity's journal lock was moved (an invalid date: nothing to tell).
void avisaTrava(const QDate& d) {
    if (!d.isValid()) return;
    msg::warning(QStringLiteral("Trava de segurança contra alterações no DIÁRIO-ZOVRAN foi alterada até ") + kAspas +
                     d.toString(QStringLiteral("dd/MM/yyyy")) + kAspas + QLatin1Char('!'),
                 QStringLiteral("SEGURANÇA ZOVRAN"));
}

const QString kEmAndamento =
    QStringLiteral("Já existe uma geração de arquivos em andamento nesta base de dados. Aguarde o seu término.");

}  // namespace

// ---- names and tables ----

const QStringList& itensMes() {
    // textoMes reads item mes - 1, so the month names must come to exactly twelve: 13 takes index
    // 12, the partial closing, and 14 takes index 13. Any other number gives an empty text there.
    static const QStringList itens = comum::nomesDosMeses() + QStringList{QStringLiteral("13º Encerramento Parcial"),
                                                                          QStringLiteral("14º Encerramento Final")};
    return itens;
}

QString textoMes(int mes) { return (mes >= 1 && mes <= 14) ? itensMes().at(mes - 1) : QString(); }

QString textoTipoPacote(int tipo) {
    if (tipo == 0) return QStringLiteral("BALANCETE-ISOLADO");
    if (tipo == 1) return QStringLiteral("BALANCETE-CONJUNTO");
    return {};
}

QString textoPacote(Pacote p) {
    switch (p) {
        case Pacote::Cadastros:
            return QStringLiteral("CADASTROS-CONTABEIS");
        case Pacote::Contabil:
            return QStringLiteral("CONTA-CONTABIL");
        case Pacote::Correntes:
            return QStringLiteral("CONTA-CORRENTE (Detalhamento das Contas Contabeis)");
        case Pacote::Conciliacao:
            return QStringLiteral("CONCILIAÇÃO BANCÁRIA");
        case Pacote::Fundos:
            return QStringLiteral("FUNDO DE INVESTIMENTO");
    }
    return {};
}

QString tipoDescritor(Pacote p) {
    // The position is the numeric value of Pacote, so a new or moved enumerator needs the same
    // change here and in pesoPacote.
    static const char* tipos[] = {"CADASTRO", "CONTABIL", "CORRENTE", "CONCILIA", "FUNDOINV"};
    return QString::fromLatin1(tipos[int(p)]);
}

int pesoPacote(Pacote p) {
    // Shares of the total progress bar. preparacao adds up the weights of the ticked packages: all
    // five give 9 + 2 + 34 + 1 + 1 = 47, of which the third alone is 34.
    static const int pesos[] = {9, 2, 34, 1, 1};
    return pesos[int(p)];
}

void gravaComAvisoColetor(const std::function<void()>& grava) {
    try {
        grava();
    } catch (const xml::FileCreateError& e) {
        // The hint is for a file in use only; the exception goes on to the caller in either case,
        // so the package still fails.
        if (e.emUso())
            msg::warning(
                QStringLiteral("Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!"));
        throw;
    }
}

const QStringList& tabelasContasCorrentes() {
    static const QStringList t = [] {
        QStringList r;
        // The list is built once, at the first call, in the order of ORDEM_TABELAS_MENSAL. Each
        // number there must be one tipoContaCorrente knows, since its result is dereferenced
        // directly.
        for (int numero : tiposcc::ORDEM_TABELAS_MENSAL)
            r << QString::fromLatin1(tiposcc::tipoContaCorrente(numero)->tabela);
        return r;
    }();
    return t;
}

// ---- the run object ----

MonthlyRun::MonthlyRun(db::Connection& cn, RunConfig config, RunObserver* observer)
    : cn_(cn), config_(std::move(config)), obs_(observer), log_(observer) {
    // These callbacks capture this, so the run object must stay at the same address for as long as
    // log_ can call them. The first one is how a cancel requested during long work reaches
    // cancelFlag whenever the log processes events.
    log_.aoProcessarEventos = [this] { sincronizaCancel(); };
    log_.aoInserir = [this](const QString&) { log_.avancaTotal(log_.progressoTotalMax()); };
    // An interrupted statement is the cancel, not a problem of the section: the run stops.
    log_.interrompido = [this] { return cancelado_.load(); };
}

MonthlyRun::~MonthlyRun() = default;

void MonthlyRun::setPacote(std::unique_ptr<PacoteMensal> p) {
    // The run takes ownership, and a second package of the same kind replaces the first. A ticked
    // kind whose slot stays empty ends as an error line in executaPacote.
    const auto k = size_t(p->pacote());
    pacotes_[k] = std::move(p);
}

// Two digits, zero filled: 3 gives "03" and 13 gives "13". DESCRITOR is deleted and written by
// this text, so both sides must go on using it.
QString MonthlyRun::MM() const { return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')); }
QString MonthlyRun::textoMesEscolhido() const { return textoMes(mes); }
QString MonthlyRun::COMBOTIPO() const { return textoTipoPacote(tipoPacote); }

QString MonthlyRun::anoLayout() const {
    // A configured layout wins over the year. Otherwise years up to 2014 share one layout: 2012
    // gives "2014", while 2015 gives "2015". A year that is no number is returned as it stands.
    if (!config_.anoLayout.isEmpty()) return config_.anoLayout;
    bool ok = false;
    const int ano = estado_.Ano.toInt(&ok);
    if (ok && ano <= 2014) return QStringLiteral("2014");
    return estado_.Ano;
}

QStringList MonthlyRun::entidadesDoEscopo() {
    // Outside group mode the scope is the chosen entity alone. In group mode it is every entity
    // with the same CODZOVRAN, and the chosen one is the fallback when none is found, so the list
    // has at least one element and the DESCRITOR loops run at least once.
    if (!estado_.GERA_CODIGO_ZOVRAN) return {estado_.ENTIDADE_SELECIONADA.trimmed()};
    QStringList r;
    for (const auto& row : db::query(cn_, "SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ? ORDER BY EMPRESA",
                                     {estado_.CODZOVRAN.toInt()}))
        r << row["EMPRESA"].toString();
    if (r.isEmpty()) r << estado_.ENTIDADE_SELECIONADA.trimmed();
    return r;
}

// ---- logs and progress ----

void MonthlyRun::setArquivoAtual(const QString& nome) {
    log_.setArquivoAtual(nome);
    processaEventos();
}

bool MonthlyRun::logErrosVazio() const { return log_.erros().isEmpty(); }

void MonthlyRun::mostraAbaErros() {
    if (obs_) obs_->mostraLogErros();
}

bool MonthlyRun::logErrosEmBranco() const {
    const QStringList& erros = log_.erros();
    // Looser than logErrosVazio: a log holding only blank lines passes here but not there. An
    // empty log passes both. encerra uses the strict test.
    return std::all_of(erros.begin(), erros.end(), [](const QString& l) { return l.trimmed().isEmpty(); });
}

void MonthlyRun::cancela() {
    std::lock_guard<std::mutex> trava(cancelMutex_);
    // The flag is set before the running statement is interrupted, so whoever catches the
    // resulting exception already finds cancelado_ true and reports a cancel, not a failure. The
    // mutex is the one gera takes when it starts and ends, so the connection is interrupted only
    // while a run is in course.
    cancelado_ = true;
    if (emCurso_) db::cancelaOperacao(cn_);
}

void MonthlyRun::sincronizaCancel() {
    if (cancelado_) cancelFlag = 1;
}

// ---- run services ----

std::vector<db::Row> MonthlyRun::sql(const QString& descricao, const QString& query, const db::Params& params,
                                     bool* ok) {
    return log_.sql(cn_, descricao, query, params, {}, ok);
}

std::vector<db::Row> MonthlyRun::sql(const QString& descricao, const QString& query, const db::Params& params,
                                     const Selecao& seleciona, bool* ok) {
    return log_.sql(cn_, descricao, query, params, seleciona, ok);
}

bool MonthlyRun::CONTINUA() {
    // A cancel made through cancela ends the work without a question. A cancelFlag raised by other
    // means is confirmed first, and a "no" lowers it again so that the work goes on.
    sincronizaCancel();
    if (cancelado_) return false;
    if (cancelFlag != 1) return true;
    if (msg::sink().ask(kAtencao, QStringLiteral("Cancelar?"), false)) return false;
    cancelFlag = 0;
    return true;
}

int MonthlyRun::RETORNA_ENTIDADE(const QString& codigo) {
    const QString c = codigo.trimmed();
    // Zero stands for every case without a code: empty text, "0", text that is no number, an
    // entity not found or a null CODZOVRAN. Callers can't tell these apart.
    if (c.isEmpty() || c == QLatin1String("0")) return 0;
    bool ok = false;
    const int empresa = c.toInt(&ok);
    if (!ok) return 0;
    const db::Value v = db::scalar(cn_, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
    return v.isNull() ? 0 : v.toInt();
}

int MonthlyRun::RETORNA_ENTIDADE_TULK(const QString& codzovran) {
    const QString c = codzovran.trimmed();
    // The way back from RETORNA_ENTIDADE, with the same zero for no result. Several entities may
    // share a code, hence the ordering: if 2 and 5 both qualify and only 5 is of type 1, the
    // answer is 5.
    if (c.isEmpty() || c == QLatin1String("0")) return 0;
    bool ok = false;
    const int cod = c.toInt(&ok);
    if (!ok) return 0;
    // Among the reporting entities (those with budget, bank accounts or plan actions), the city
    // hall (type 1) first, then the lowest code.
    const db::Value v = db::scalar(cn_,
                                   "SELECT FIRST 1 T.EMPRESA FROM TABEMPRESA T WHERE T.CODZOVRAN = ? AND ("
                                   " EXISTS (SELECT 1 FROM DESORC D WHERE D.EMPRESA = T.EMPRESA) OR"
                                   " EXISTS (SELECT 1 FROM DESDIS D WHERE D.EMPRESA = T.EMPRESA) OR"
                                   " EXISTS (SELECT 1 FROM DESCON D WHERE D.EMPRESA = T.EMPRESA) OR"
                                   " EXISTS (SELECT 1 FROM PPA_ACOES D WHERE D.EMPRESA = T.EMPRESA))"
                                   " ORDER BY CASE WHEN " +
                                       comum::sqlEntidadeDoTipo(QStringLiteral("T.TIPO"), comum::kTipoPrefeitura) +
                                       " THEN 0 ELSE 1 END, T.EMPRESA",
                                   {cod});
    return v.isNull() ? 0 : v.toInt();
}

namespace {
int grupoInteiro(const QString& grupo) {
    bool ok = false;
    const int g = grupo.trimmed().toInt(&ok);
    // Text that is no number, the empty one included, is thrown and not logged as an invalid
    // group, so neither check below returns for it.
    if (!ok) throw db::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(grupo));
    return g;
}
}  // namespace

bool MonthlyRun::VERIFICA_CODIGO_APLICACAO(const QString& grupo, const QString& prefixo) {
    static const QSet<int> validos{1,   100, 110, 111, 120, 121, 130, 131, 140, 141, 200, 210, 211,
                                   220, 221, 230, 231, 240, 241, 250, 251, 252, 253, 260, 261, 262,
                                   263, 264, 265, 300, 310, 311, 320, 330, 340, 400, 410, 411, 420,
                                   430, 440, 450, 460, 470, 500, 510, 511, 600, 610, 611, 612, 620};
    if (validos.contains(grupoInteiro(grupo))) return true;
    // A refusal both marks the state and writes to the error log; the log line is what keeps
    // encerra from recording the run as delivered.
    setEstado(DadosIncorretos);
    erro(prefixo + QStringLiteral("GRUPO DO VINCULO ") + grupo + QStringLiteral("INVÁLIDO PARA O ZOVRAN"));
    return false;
}

bool MonthlyRun::VERIFICA_DESDOBRO_CODIGO_APLICACAO(const QString& grupo, const QString& desdobro,
                                                    const QString& prefixo) {
    static const QSet<int> livres{100, 130, 200, 210, 220, 230, 240, 260, 264, 265, 300, 400, 500, 600};
    int g = grupoInteiro(grupo);
    QString d = desdobro;
    // Group 1 is judged as 110, with its subdivision "001" read as "000". So 1 with "001" passes,
    // while 1 with "002" becomes 110 with "002" and is refused, because 110 is not among the
    // groups that may be subdivided. The message still shows the group as it came in.
    if (g == 1) {
        g = 110;
        if (d == QLatin1String("001")) d = QStringLiteral("000");
    }
    if (livres.contains(g) || d == QLatin1String("000") || d == QLatin1String("00")) return true;
    setEstado(DadosIncorretos);
    erro(prefixo + QStringLiteral("VINCULO ") + grupo + QLatin1Char(' ') + d +
         QStringLiteral(" NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é permitido desdobro p/ os "
                        "códigos(100,130,131,200,210,220,230,240,300,400,500,600)."));
    return false;
}

bool MonthlyRun::VALIDA_UF(QString& uf) {
    // The caller's variable is changed too: it comes back in capitals, and an empty one comes back
    // as "SP".
    uf = uf.toUpper();
    if (uf.isEmpty()) uf = QStringLiteral("SP");
    // The search below is for a piece of text, which a lone "S" would satisfy, so one letter is
    // refused beforehand.
    if (uf.size() == 1) return false;
    static const QString ufs = QStringLiteral(
        "AC - AL - AM - AP - BA - CE - DF - ES - GO - MA - MG - MS - MT - PA - PB - PE - PI - PR - RJ - RN - RO - "
        "RR - RS - SC - SE - SP - TO");
    return ufs.contains(uf);
}

bool MonthlyRun::VALIDA_BANCO(QString& banco) {
    // The default is written to the caller's variable, so an empty bank counts as valid and goes
    // on as "001".
    if (banco.isEmpty()) banco = QStringLiteral("001");
    // Whole codes only: a fragment such as "01" or "1 - 0" is no bank.
    static const QSet<QString> bancos = [] {
        QSet<QString> s;
        const QString lista = QStringLiteral(
            "001 - 003 - 004 - 008 - 021 - 024 - 025 - 027 - 029 - 031 - 033 - 035 - 036 - 037 - 038 - 039 - 040 - "
            "041 - 044 - 045 - 047 - 048 - 062 - 063 - 064 - 065 - 066 - 069 - 070 - 072 - 073 - 074 - 075 - 096 - "
            "104 - 107 - 116 - 148 - 151 - 175 - 204 - 208 - 210 - 212 - 213 - 214 - 215 - 217 - 218 - 222 - 224 - "
            "225 - 229 - 230 - 233 - 237 - 241 - 243 - 246 - 247 - 248 - 249 - 250 - 252 - 254 - 263 - 265 - 266 - "
            "300 - 318 - 320 - 341 - 347 - 351 - 353 - 356 - 366 - 370 - 376 - 389 - 392 - 394 - 399 - 409 - 412 - "
            "422 - 453 - 456 - 464 - 477 - 479 - 487 - 488 - 492 - 494 - 495 - 505 - 600 - 604 - 610 - 611 - 612 - "
            "613 - 623 - 626 - 630 - 633 - 634 - 637 - 638 - 641 - 643 - 650 - 652 - 653 - 654 - 655 - 707 - 719 - "
            "721 - 724 - 734 - 735 - 738 - 739 - 740 - 741 - 743 - 744 - 745 - 746 - 747 - 748 - 749 - 751 - 752 - "
            "753 - 755 - 756 - 757");
        for (const QString& c : lista.split(QStringLiteral(" - "))) s.insert(c.trimmed());
        return s;
    }();
    return bancos.contains(banco);
}

QString MonthlyRun::CAMINHO(const QString& secao, const QString& chave) const {
    return config_.ini ? config_.ini(secao, chave) : QString();
}

void MonthlyRun::reparaDiario(const std::function<void(TransacaoExecucao&)>& reparo) {
    // Inside a run the repair has to use the run's own transaction. Outside one, a transaction is
    // opened just for it; if the repair throws, the commit is not reached.
    if (execucao_) {
        execucao_->comDiarioLiberado(reparo);
        return;
    }
    TransacaoExecucao propria(cn_, antesDoComando);
    propria.comDiarioLiberado(reparo);
    propria.commit();
}

// ---- preparation and checks ----

bool MonthlyRun::preparacao() {
    // The steps build on one another: the checks of the choices come before the first change to
    // the database, and later steps read fields of estado_ filled by earlier ones. A refusal
    // further down can still follow the clean-up of closing entries, which is committed by then.
    const auto clientes = db::query(cn_, "SELECT * FROM CADCLI");
    if (clientes.empty()) throw db::DbError(QStringLiteral("CADCLI: o registro do cliente não existe."));
    const db::Row& cli = clientes.front();
    const QString mexer = cli["MEXER"].toTrimmed();
    estado_.EMPRESA_CLIENTE = cli["EMPRESA"].isNull() ? QString() : cli["EMPRESA"].toString();
    estado_.CNPJ_CLIENTE = cnpjCliente(cli);

    // Entity chosen.
    if (estado_.ENTIDADE_SELECIONADA.trimmed().isEmpty()) {
        msg::warning(QStringLiteral("Selecione a Entidade para Gerar o Movimento Isolado!!!"));
        return false;
    }
    // A run without a month would record bookkeeping of month "00": refused before anything is done.
    if (mes < 1 || mes > 14) {
        msg::warning(QStringLiteral("Informe o mês de referência!"));
        return false;
    }
    // Nor is a run with no package ticked started (it would write nothing and say it succeeded).
    if (std::none_of(marcados.begin(), marcados.end(), [](bool m) { return m; })) {
        msg::warning(QStringLiteral("Marque pelo menos um pacote a ser gerado!"));
        return false;
    }

    // Group mode: the entities that share the chosen entity's court code go together.
    estado_.CAMPO_ENTIDADE_ZOVRAN = QStringLiteral(" CONDIA_TCE.UG ");
    // Both the clean-up below and entidadesDoEscopo depend on this flag, so it and CODZOVRAN must
    // be set before either is used.
    estado_.GERA_CODIGO_ZOVRAN = cli["QVL_TIPOBALANC"].toTrimmed() == QLatin1String("G");
    estado_.CODZOVRAN.clear();
    if (estado_.GERA_CODIGO_ZOVRAN) {
        estado_.CAMPO_ENTIDADE_ZOVRAN = QStringLiteral(" TABEMPRESA.CODZOVRAN ");
        const db::Value c = db::scalar(cn_, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?",
                                       {estado_.ENTIDADE_SELECIONADA.trimmed().toInt()});
        estado_.CODZOVRAN = c.isNull() ? QString() : c.toString();
    }

    // Stray closing entries (types 33 and 34 not dated 31 December) go, with the client-level lock
    // lifted meanwhile; the deletion and the lock's two moves are committed together.
    reparaDiario([&](TransacaoExecucao& t) {
        // With MEXER "2015" the date kept is 31/12/2015. Rows of types 33 and 34 carrying another
        // date go, whatever their year, while a row with a null DATAE stays because the comparison
        // is then unknown in SQL.
        const QDate fimAno(mexer.toInt(), 12, 31);
        if (estado_.GERA_CODIGO_ZOVRAN) {
            t.exec(
                "DELETE FROM CONDIA_TCE WHERE IE IN (33,34) AND DATAE <> ? AND EXISTS "
                "(SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = CONDIA_TCE.UG "
                "AND TABEMPRESA.CODZOVRAN = ?)",
                {fimAno, estado_.CODZOVRAN.toInt()});
        } else {
            t.exec("DELETE FROM CONDIA_TCE WHERE IE IN (33,34) AND DATAE <> ? AND UG = ?",
                   {fimAno, estado_.ENTIDADE_SELECIONADA.trimmed().toInt()});
        }
    });

    // The column may be absent from CADCLI, and that counts as the option being off; ANULAREPNUM
    // is read the same way further down.
    estado_.USA_CARREGA_XML = cli.has("CARREGA_XML") && cli["CARREGA_XML"].toTrimmed() == QLatin1String("S");

    int pesoTotal = 0;
    for (int k = 0; k < kPacotes; ++k)
        if (marcados[size_t(k)]) pesoTotal += pesoPacote(Pacote(k));
    log_.setProgressoTotal(0, pesoTotal);
    if (obs_) obs_->mostraLogArquivos();
    processaEventos();

    estado_.Ano = mexer.left(4);

    if (!verificaCodigosZovranEntidades(cn_)) return false;
    if (const QString recusa = run::unidadesSemCodigoZovran(cn_); !recusa.isEmpty()) {
        msg::warning(recusa);
        return false;
    }

    // Stored with "\" separators; from here on the folder is one the file system takes.
    estado_.PASTA_XML = text::caminhoSistema(CAMINHO(estado_.CNPJ_CLIENTE, QStringLiteral("DIR") + estado_.Ano));
    // Takes the four characters from the thirtieth on. A shorter setting gives a shorter or empty
    // code, which verificaSiafi then has to judge.
    estado_.CODIGO_MUNICIPIO = CAMINHO(estado_.CNPJ_CLIENTE, QStringLiteral("SIAFI_CODIGO")).mid(29, 4);
    if (!verificaSiafi(estado_.CODIGO_MUNICIPIO)) return false;

    estado_.ANULA_REPETE_NUMERO = cli.has("ANULAREPNUM") && cli["ANULAREPNUM"].toTrimmed() == QLatin1String("S");
    if (!verificaEntidadeContabil(estado_.EMPRESA_CLIENTE)) return false;

    // An entity without a code is stored as "0", not as empty text, because RETORNA_ENTIDADE
    // answers zero for it.
    estado_.CODIGO_ENTIDADE_ZOVRAN = QString::number(RETORNA_ENTIDADE(estado_.ENTIDADE_SELECIONADA));

    if (!verificaPastaXml(estado_.PASTA_XML)) return false;
    // From here on PASTA_XML ends in a separator. Either kind is accepted as already present, so
    // none is doubled.
    if (!estado_.PASTA_XML.endsWith(QLatin1Char('/')) && !estado_.PASTA_XML.endsWith(QLatin1Char('\\')))
        estado_.PASTA_XML += QDir::separator();

    // encerra takes an empty error log as a clean run, so lines from an earlier run must be gone
    // before the first package starts.
    limpaLogs();
    estado_.LBLREF = textoMesEscolhido() + QLatin1Char('/') + mexer;

    if (tipoPacote < 0 || tipoPacote > 1) {
        msg::warning(QStringLiteral("Informe o tipo de pacote a ser gerado!"));
        return false;
    }

    // December needs at least one closing row, type 33 or 34, dated 31 December of the current
    // year. The query has no entity filter, so a row of any entity is enough.
    if (mes == 12 && db::query(cn_, "SELECT FIRST 1 ID FROM CONDIA_TCE WHERE IE IN (33,34) AND DATAE = ?",
                               {QDate(mexer.toInt(), 12, 31)})
                         .empty()) {
        msg::warning(QStringLiteral("Efetue a Finalização do Diário antes de efetuar o envio do mês de dezembro!"));
        return false;
    }

    estado_.FILTRO_DETALHAMENTO.clear();
    estado_.VERIFICA_DETALHAMENTO = mes > 12;

    // Only January with accounting packages depends on the opening entries. For each of the two
    // kinds, initial balances and budget, the newest log row by SEQ must exist and carry recent
    // enough versions; the first one that doesn't ends the run.
    if (mes == 1 && (marcado(Pacote::Contabil) || marcado(Pacote::Correntes))) {
        const QString titulo = QStringLiteral("Zovran (Layout ") + anoLayout() + QLatin1Char(')');
        const char* consultas[] = {
            "SELECT FIRST 1 * FROM PCASP_LOG WHERE REF = '00' AND TIPO_LANC LIKE '%INICIAL%' ORDER BY SEQ DESC",
            "SELECT FIRST 1 * FROM PCASP_LOG WHERE REF = '00' AND TIPO_LANC LIKE 'ORCAMENTO' ORDER BY SEQ DESC"};
        for (const char* consulta : consultas) {
            const auto rows = db::query(cn_, QString::fromLatin1(consulta));
            if (rows.empty()) {
                msg::sink().show(
                    titulo, msg::Icon::Info,
                    QStringLiteral("Devido a mudanças de Estrutura e Acertos de Eventos Contábeis efetue a "
                                   "atualização do ") +
                        kAspas + QStringLiteral("Diário PCASP") + kAspas + QStringLiteral(" e dos ") + kAspas +
                        QStringLiteral("Eventos Contábeis") + kAspas +
                        QStringLiteral(" e efetue novamente o lançamento de abertura do Zovran!!!"));
                return false;
            }
            const db::Row& r = rows.front();
            if (r["VRS_EVENTO"].toInt() < 55) {
                msg::sink().show(
                    titulo, msg::Icon::Info,
                    QStringLiteral("A Abertura do Zovran foi efetuada com uma Versão dos Eventos Contábeis "
                                   "inferior ao recomendado!!!\\rEfetue a atualização dos Eventos "
                                   "Contábeis para a Vrs. 8.21.16.55 ou superior e efetue a abertura "
                                   "novamente!!!"));
                return false;
            }
            bool ok = false;
            const qlonglong exe = r["VRS_EXE"].toTrimmed().remove(QLatin1Char('.')).toLongLong(&ok);
            if (!ok || exe < 8211647) {
                msg::sink().show(titulo, msg::Icon::Info,
                                 QStringLiteral("A Abertura do Zovran foi efetuada com uma Versão do Diário PCASP "
                                                "inferior ao recomendado!!!\\rEfetue a atualização dos Diário PCASP "
                                                "para a Vrs. 8.21.16.47 ou superior e efetue a abertura novamente!!!"));
                return false;
            }
        }
    }
    return true;
}

// ---- the driver ----

void MonthlyRun::executaPacote(Pacote p) {
    PacoteMensal* pk = pacote(p);
    // Counted beforehand so that the end of the method can tell whether this package logged a
    // reason of its own, whatever earlier packages wrote.
    const int errosAntes = int(log_.erros().size());
    QStringList arquivos;
    if (!pk) {
        erro(QStringLiteral("O pacote ") + textoPacote(p) + QStringLiteral(" não está disponível nesta versão."));
        return;
    }
    if (pk->verifica(*this)) {
        // Its earlier rows of the month go with the run's bookkeeping.
        iniciados_[size_t(p)] = true;
        // The mark above is set before generating, so a package that throws halfway still loses
        // its earlier DESCRITOR rows. One refused by verifica is not marked and keeps them.
        arquivos = pk->gera(*this);
    }
    sincronizaCancel();
    gerados_ << arquivos;
    // A package that wrote no file must not be recorded as delivered: when it gave no reason, the
    // error log says so (a cancel speaks for itself).
    if (arquivos.isEmpty() && cancelFlag == 0 && int(log_.erros().size()) == errosAntes)
        erro(QStringLiteral("O arquivo do pacote ") + textoPacote(p) + QStringLiteral(" não foi gerado."));
}

// The run holds its own transaction from the first step (the run lock on the client record) to
// the last: the journal repair of the preparation commits in it on its own, and what the run
// records about itself (the deletion of the earlier DESCRITOR rows of the packages that ran, the
// new rows and the journal locks of a clean run) commits in it at the end, all together. A
// cancelled run, a failure of the bookkeeping or the process ending commit none of it.
MonthlyRun::Resultado MonthlyRun::gera() {
    gerados_.clear();
    iniciados_ = {};
    {
        std::lock_guard<std::mutex> trava(cancelMutex_);
        emCurso_ = true;
    }
    // Declared before the transaction, so it is destroyed after it. The cancel mark thus lasts
    // while the transaction closes, and the trivial statement runs only once that is over. The
    // lock makes cancela wait until the run's state is reset.
    struct Fim {
        MonthlyRun& run;
        ~Fim() {
            std::lock_guard<std::mutex> trava(run.cancelMutex_);
            run.emCurso_ = false;
            run.execucao_ = nullptr;
            // An interruption that reached the engine while it was busy with a call that does not
            // look for one (a commit, a rollback, the last fetch) stays pending and would fail the
            // next statement on the connection, outside the run: one trivial statement takes it.
            if (run.cancelado_) {
                try {
                    db::scalar(run.cn_, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                } catch (const std::exception&) {}
            }
            run.cancelado_ = false;
        }
    } fim{*this};
    auto cancelado = [] {
        msg::warning(QStringLiteral("Operação cancelada pelo usuário!"));
        return Resultado::Cancelado;
    };

    std::unique_ptr<TransacaoExecucao> execucao;
    try {
        // A cancel requested before this point ends the run without opening a transaction.
        if (cancelado_) return cancelado();
        execucao = std::make_unique<TransacaoExecucao>(cn_, antesDoComando);
        // Must be set before preparacao, whose reparaDiario looks for the run's transaction
        // through this pointer.
        execucao_ = execucao.get();
        if (!preparacao()) return Resultado::Recusado;
    } catch (const ExecucaoEmAndamento&) {
        msg::warning(kEmAndamento);
        return Resultado::Recusado;
    } catch (const std::exception& e) {
        // An interrupted statement surfaces as an ordinary exception, so the cancel is tested
        // before anything is reported as a failure.
        if (cancelado_) return cancelado();
        // A database failure of the checks ends the click like the global handler would.
        msg::error(comum::textoDaFalha(e));
        return Resultado::Falha;
    }

    if (obs_) obs_->inicioExecucao();
    // Pairs inicioExecucao with fimExecucao on every way out from here on, exceptions included.
    // The returns above it have not announced a start and so announce no end.
    struct Limpeza {
        MonthlyRun& run;
        ~Limpeza() {
            run.cancelFlag = 0;
            if (run.obs_) run.obs_->fimExecucao();
        }
    } limpeza{*this};

    try {
        if (cancelFlag == 0 && marcado(Pacote::Cadastros)) executaPacote(Pacote::Cadastros);

        const int ano = estado_.Ano.toInt();
        // Months 13 and 14 are closings, not calendar months, and both take 31 December: 13 in
        // 2015 gives 31/12/2015.
        estado_.DATA_FIM_MES =
            mes >= 13 ? QDate(ano, 12, 31) : QDate(ano, mes, comum::ultimoDiaDoMesSemFalha(mes, ano));

        // The accounts package normally goes before the current accounts; for the final closing,
        // month 14, the two change places.
        const Pacote ordem[2] = {mes == 14 ? Pacote::Correntes : Pacote::Contabil,
                                 mes == 14 ? Pacote::Contabil : Pacote::Correntes};
        for (Pacote p : ordem)
            if (cancelFlag == 0 && marcado(p)) executaPacote(p);
        if (marcado(Pacote::Conciliacao)) executaPacote(Pacote::Conciliacao);
        if (marcado(Pacote::Fundos)) executaPacote(Pacote::Fundos);
        // Has to come before encerra: what it writes to the error log must count when the run is
        // judged clean or not.
        if (marcado(Pacote::Contabil) || marcado(Pacote::Correntes)) VERIFICA_DETALHAMENTO_13();
        if (obs_) obs_->trabalhoConcluido();
        sincronizaCancel();
        // Last look at the flag before the bookkeeping. Returning here leaves the transaction
        // uncommitted, so the earlier DESCRITOR rows stay.
        if (cancelFlag == 1) return cancelado();
        return encerra(*execucao);
    } catch (const std::exception& e) {
        if (obs_) obs_->trabalhoConcluido();
        // cancelado_ alone is enough, but with only cancelFlag raised the exception must itself be
        // a cancellation, so that a real failure is still shown.
        if (cancelado_ || (cancelFlag == 1 && db::foiCancelada(e))) return cancelado();
        // The packages that ran still lose their earlier rows; nothing is recorded.
        try {
            // A second failure here is swallowed on purpose, so that the message below is about
            // the first one, which explains the run.
            for (int k = 0; k < kPacotes; ++k)
                if (iniciados_[size_t(k)]) apagaDescritor(*execucao, tipoDescritor(Pacote(k)));
            execucao->commit();
        } catch (const std::exception&) {}
        msg::error(comum::textoDaFalha(e));
        return Resultado::Falha;
    } catch (...) {
        if (obs_) obs_->trabalhoConcluido();
        // A generator's silent abort: it shows nothing.
        if (cancelado_ || cancelFlag == 1) return cancelado();
        return Resultado::Falha;
    }
}

MonthlyRun::Resultado MonthlyRun::encerra(TransacaoExecucao& t) {
    // Taken once, before the bookkeeping, so that the rows, the locks and the final message all
    // follow the same verdict.
    const bool limpa = logErrosVazio();
    QDate aviso;
    try {
        // The old rows go even when there were errors. A package that ran and failed is thus no
        // longer listed as delivered until a clean run writes it again.
        for (int k = 0; k < kPacotes; ++k)
            if (iniciados_[size_t(k)]) apagaDescritor(t, tipoDescritor(Pacote(k)));
        if (limpa) gravaDescritor(t);
    } catch (const std::exception& e) {
        // Passed on to gera, which turns it into the cancelled result; the rollback and message
        // below are for real failures.
        if (cancelado_) throw;
        t.rollback();
        msg::error(limpa ? QStringLiteral("Erro ao Gravar a Tabela Descritor!") : comum::textoDaFalha(e),
                   QStringLiteral("Erro"));
        return Resultado::Falha;
    }
    try {
        // The journal is locked only after a clean run with an accounting package ticked. The date
        // is kept aside because nothing is in force until the commit.
        if (limpa && (marcado(Pacote::Contabil) || marcado(Pacote::Correntes)))
            aviso = TRAVA_DIARIO_ENTIDADE(t, estado_.ENTIDADE_SELECIONADA);
        t.commit();
    } catch (const std::exception& e) {
        if (cancelado_) throw;
        t.rollback();
        msg::error(comum::textoDaFalha(e));
        return Resultado::Falha;
    }

    if (!limpa) {
        // "Arquivos gerados" only when some file was: a run that refused every package wrote none.
        msg::warning((gerados_.isEmpty()
                          ? QStringLiteral("Nenhum arquivo foi gerado, verifique os erros encontrados na aba ")
                          : QStringLiteral("Arquivos gerados, verifique os erros encontrados na aba ")) +
                     kAspas + QStringLiteral("Log Erros") + kAspas + QLatin1Char('!'));
        // Brings the error tab forward, since the files may exist while the run is not recorded as
        // delivered.
        if (obs_) obs_->mostraLogErros();
        return Resultado::ComErros;
    }
    msg::warning(QStringLiteral("Arquivos gerados com sucesso!"));
    // The date is invalid when no lock was announced, and avisaTrava then shows nothing.
    avisaTrava(aviso);
    return Resultado::Sucesso;
}

// ---- DESCRITOR and the journal lock ----

namespace {
const char* const kApagaDescritor =
    "DELETE FROM DESCRITOR WHERE MES = ? AND EXERC = ? AND TIPO = ? AND ENTIDADE_TULK = ?";
}  // namespace

void MonthlyRun::apagaDescritor(TransacaoExecucao& t, const QString& tipo) {
    // One statement for each entity of the scope. With month 3 it matches MES "03"; the month text
    // and year must be those the rows were stored with.
    for (const QString& e : entidadesDoEscopo()) t.exec(kApagaDescritor, {MM(), estado_.Ano, tipo, e});
}

void MonthlyRun::apagaDescritor(db::Transaction& tx, const QString& tipo) {
    // The same deletion inside a transaction the caller holds; committing is left to the caller in
    // both forms.
    for (const QString& e : entidadesDoEscopo()) db::exec(tx, kApagaDescritor, {MM(), estado_.Ano, tipo, e});
}

void MonthlyRun::gravaDescritor(TransacaoExecucao& t) {
    const QString exerc = db::scalar(cn_, "SELECT FIRST 1 MEXER FROM CADCLI").toString();
    const QStringList entidades = entidadesDoEscopo();
    for (int k = 0; k < kPacotes; ++k) {
        // Goes by the ticks and not by iniciados_. The two agree here, because a ticked package
        // that wrote no file has logged an error and the run would not be clean.
        if (!marcados[size_t(k)]) continue;
        // Matching on all four columns makes a repeat harmless: the same month generated twice
        // leaves one row for each entity and type.
        for (const QString& e : entidades)
            t.exec(
                "UPDATE OR INSERT INTO DESCRITOR (EXERC, MES, ENTIDADE_TULK, TIPO) VALUES (?, ?, ?, ?) "
                "MATCHING (EXERC, MES, ENTIDADE_TULK, TIPO)",
                {exerc, MM(), e, tipoDescritor(Pacote(k))});
    }
}

QDate MonthlyRun::TRAVA_DIARIO_ENTIDADE(TransacaoExecucao& t, const QString& entidade) {
    const int ano = db::scalar(cn_, "SELECT FIRST 1 MEXER FROM CADCLI").toInt();
    const int empresa = entidade.trimmed().toInt();
    const db::Value atual = db::scalar(cn_, "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
    // This date alone decides whether the lock moves, even in joint mode, where the update then
    // reaches other entities too. The returned date is the one to announce, and is invalid when
    // there is nothing to tell.
    const QDate trava = atual.isNull() ? QDate() : atual.toDate();

    auto poeTrava = [&](const QDate& d) {
        if (estado_.TIPO_CONJUNTO) {
            // Every entity that generates its own files and the client's own one; another entity's
            // later lock is never moved back.
            t.exec(
                "UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE (GERA_ZOVRAN = 'S' OR EMPRESA = "
                "(SELECT CADCLI.EMPRESA FROM CADCLI)) AND (TRAVADIARIO IS NULL OR TRAVADIARIO < ?)",
                {d, d});
        } else {
            t.exec("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?", {d, empresa});
        }
    };

    QDate aviso;
    if (mes >= 1 && mes <= 12) {
        const QDate d(ano, mes, comum::ultimoDiaDoMesSemFalha(mes, ano));
        // A first lock is placed without announcing it. With a lock at 31/03, a run of May moves
        // it to 31/05 and announces that, while a run of February leaves it alone.
        if (!trava.isValid()) {
            poeTrava(d);
        } else if (mes >= trava.month()) {
            poeTrava(d);
            aviso = d;
        }
    } else if (mes == 13) {
        // The partial closing extends an existing lock to 31 December but places no first one.
        // Month 14 takes neither branch and moves no entity lock.
        if (trava.isValid()) {
            const QDate d(ano, 12, 31);
            poeTrava(d);
            aviso = d;
        }
    }
    // Outside the branches: the client-level lock is cleared for every month, also when no entity
    // lock was moved.
    t.exec(" UPDATE CADCLI SET TRAVA = NULL, TRAVADIARIO = NULL ");
    return aviso;
}

void MonthlyRun::TRAVA_DIARIO_ENTIDADE(const QString& entidade) {
    QDate aviso;
    // Joins the run's transaction when there is one and leaves its commit to the run; otherwise it
    // opens and commits its own. encerra uses the other form, which lets it hold the message back
    // until its own commit.
    if (execucao_) {
        aviso = TRAVA_DIARIO_ENTIDADE(*execucao_, entidade);
    } else {
        TransacaoExecucao t(cn_, antesDoComando);
        aviso = TRAVA_DIARIO_ENTIDADE(t, entidade);
        t.commit();
    }
    avisaTrava(aviso);
}

bool MonthlyRun::VERIFICA_DETALHAMENTO_13() {
    // Looks for accounts whose year nets to zero but whose detail in a current-account table still
    // has a balance. Debits and credits of 500.00 with a SALDOFINAL of 120.00 get a line. The
    // result is true when something was logged, and false for any other month.
    if (mes != 13) return false;
    const int ano = db::scalar(cn_, "SELECT FIRST 1 MEXER FROM CADCLI").toInt();
    const QString ent = estado_.ENTIDADE_SELECIONADA.trimmed();
    db::Params pz{QDate(ano, 1, 1), QDate(ano, 12, 31)};
    QString filtro;
    if (!ent.isEmpty()) {
        filtro = QStringLiteral(" AND A.UG = ?");
        pz.push_back(ent.toInt());
    }
    // Both sums are cast to two decimals before the subtraction, so that fractions below a cent
    // can't hide a zero, and null amounts count as zero. Without a chosen entity all entities are
    // examined.
    const auto zeros =
        db::query(cn_,
                  "SELECT A.BALCO, A.UG FROM CONDIA_TCE A WHERE A.IE < 34 AND A.DATAE BETWEEN ? AND ?" + filtro +
                      " GROUP BY A.BALCO, A.UG HAVING CAST(SUM(COALESCE(A.DEBIT, 0)) AS NUMERIC(14,2)) - "
                      "CAST(SUM(COALESCE(A.CREDI, 0)) AS NUMERIC(14,2)) = 0 ORDER BY A.BALCO, A.UG",
                  pz);
    bool escreveu = false;
    const QString regua(126, QLatin1Char('='));
    for (const QString& tabela : tabelasContasCorrentes()) {
        // MES and EXERC are text columns ("13", "2015").
        db::Params p{QString::number(ano)};
        QString f;
        if (!ent.isEmpty()) {
            f = QStringLiteral(" AND ENTIDADE_TULK = ?");
            p.push_back(ent.toInt());
        }
        // The keys join account and entity with a bar, so that "12" with "3" and "1" with "23"
        // stay apart. Both parts are trimmed, and the lookup below must build its key the same
        // way.
        QSet<QString> comSaldo;
        for (const auto& r : db::query(cn_,
                                       "SELECT DISTINCT CONTACONTABIL, ENTIDADE_TULK FROM " + tabela +
                                           " WHERE MES = '13' AND EXERC = ?" + f + " AND SALDOFINAL <> 0",
                                       p))
            comSaldo.insert(r["CONTACONTABIL"].toTrimmed() + QLatin1Char('|') + r["ENTIDADE_TULK"].toTrimmed());
        if (comSaldo.isEmpty()) continue;
        for (const auto& z : zeros) {
            const QString conta = z["BALCO"].toTrimmed();
            if (!comSaldo.contains(conta + QLatin1Char('|') + z["UG"].toTrimmed())) continue;
            // The ruler is written with the first finding and again after the last, so a check
            // without findings adds nothing to the error log and can't spoil a clean run. An
            // account found in two tables gets two lines.
            if (!escreveu) erro(regua);
            escreveu = true;
            erro(QStringLiteral("CONTA CONTÁBIL ") + conta +
                 QStringLiteral(" COM SALDO 0.00 POSSUI DETALHAMENTO COM SALDO QUE DEVE SER ZERADA ANTES DE ENVIAR O "
                                "ENCERRAMENTO 13. "));
        }
    }
    if (escreveu) erro(regua);
    return escreveu;
}

}  // namespace zovran::monthly
