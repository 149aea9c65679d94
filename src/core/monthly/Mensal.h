#pragma once
// The monthly run without its window: the user's choices, the run state that every generator
// reads, the run services (file log, error log, section query, cancel poll, look-ups,
// validations, the settings reader and the client-level journal lock), the preparation checks,
// the driver that runs the ticked packages in their fixed order, the clean-run bookkeeping in
// DESCRITOR and the entity's journal lock.
//
// The window (Tfrmmensais) owns one MonthlyRun, forwards its controls' choices to it and shows
// what the run reports through RunObserver (file-log rows, error lines, progress bars, the
// elapsed-time timer, the tab to bring to front). zovran-cli drives the same object headless.
// Every box goes through the MessageSink.
//
// Threads: the run may go on a thread of its own (the window does so, to keep painting and
// answering while a query runs). It then touches no widget: what it shows goes through the
// RunObserver and the MessageSink, which the window hands over to its own thread (boxes wait for
// their answer). cancela() is the one method meant for another thread: a confirmed cancel or a
// termination request, seen by the run at its next poll and interrupting the statement it runs.
#include "core/monthly/Pacote.h"
#include "core/monthly/TransacaoExecucao.h"
#include "core/run/LogExecucao.h"
#include "core/xml/LogArquivos.h"
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zovran::monthly {

// The código de aplicação written for the journal's group "001".
inline constexpr const char* CODIGO_APLICACAO_GRUPO_001 = "11000";

// "Janeiro" .. "Dezembro", "13º Encerramento Parcial", "14º Encerramento Final" (month 1..14).
QString textoMes(int mes);
const QStringList& itensMes();
// "BALANCETE-ISOLADO" (0), "BALANCETE-CONJUNTO" (1).
QString textoTipoPacote(int tipo);
// Check-list text, DESCRITOR type and progress weight of a package.
QString textoPacote(Pacote p);
QString tipoDescritor(Pacote p);
int pesoPacote(Pacote p);

// Writes a delivered file: when the file is held by another program, the warning that the court's
// collector may hold it comes first; every failure goes on to the caller (with the system's reason:
// a full disk or a folder that does not allow writing is told as such, without the warning).
void gravaComAvisoColetor(const std::function<void()>& grava);

// The 34 contas-correntes staging tables in the order the run clears and reads them.
const QStringList& tabelasContasCorrentes();

// The file log, the error log and the observer are those of every generation window.
using xml::DadosIncorretos;
using xml::EstadoArquivo;
using xml::Gerado;
using xml::LinhaArquivo;
using xml::Preenchendo;
using xml::ProblemaRecuperar;
using xml::RunObserver;

// Settings that come from outside the database.
struct RunConfig {
    // ZOVRAN.INI: value of key in section (the CAMINHO service). Empty function: no file.
    std::function<QString(const QString& secao, const QString& chave)> ini;
    QString anoLayout;       // empty: from the exercise year (2014 for any year up to 2014)
    QString versaoPrograma;  // for the generation log
    QString loginUsuario;
    int versaoEventos = 0;
    QDate hoje;  // the file's creation date; invalid: today
};

// The run variables of a monthly run: set by the preparation from the choices, the client record
// and the settings, read by every generator.
struct EstadoMensal {
    QString ENTIDADE_SELECIONADA;
    bool TIPO_CONJUNTO = false;
    bool CALCULA_DIARIO = false;
    bool PULA_TAGS_EXECUCAO = false;
    bool gravatabela = false;
    bool GERA_CODIGO_ZOVRAN = false;
    QString CODZOVRAN;
    QString CAMPO_ENTIDADE_ZOVRAN;
    bool VERIFICA_DETALHAMENTO = false;
    QString FILTRO_DETALHAMENTO;
    QString Ano;
    QString PASTA_XML;  // with a trailing separator when not empty
    QString CODIGO_MUNICIPIO;
    QString CODIGO_ENTIDADE_ZOVRAN;
    bool ANULA_REPETE_NUMERO = false;
    bool USA_CARREGA_XML = false;
    QString CNPJ_CLIENTE;
    QString EMPRESA_CLIENTE;  // CADCLI.EMPRESA
    QDate DATA_FIM_MES;       // month's last day; 31 December in months 13 and 14
    QString LBLREF;           // month text + "/" + exercise year
};

class MonthlyRun {
public:
    MonthlyRun(db::Connection& cn, RunConfig config, RunObserver* observer = nullptr);
    ~MonthlyRun();
    MonthlyRun(const MonthlyRun&) = delete;
    MonthlyRun& operator=(const MonthlyRun&) = delete;

    db::Connection& conexao() { return cn_; }
    const RunConfig& config() const { return config_; }
    void setObserver(RunObserver* o) {
        obs_ = o;
        log_.setObserver(o);
    }

    // ---- packages ----
    void setPacote(std::unique_ptr<PacoteMensal> p);
    bool pacoteDisponivel(Pacote p) const { return pacotes_[size_t(p)] != nullptr; }
    PacoteMensal* pacote(Pacote p) const { return pacotes_[size_t(p)].get(); }

    // ---- the user's choices ----
    int mes = 0;          // 1..14; 0: none chosen
    int tipoPacote = -1;  // 0 isolated, 1 joint; -1: none chosen
    std::array<bool, kPacotes> marcados{};
    bool marcado(Pacote p) const { return marcados[size_t(p)]; }
    // The contas-correntes parts "Parte 1" .. "Parte 7", all chosen by default: all seven make the
    // whole file, exactly one a part file.
    std::array<bool, 7> partesContasCorrentes{true, true, true, true, true, true, true};
    QString MM() const;                 // "01".."14"
    QString textoMesEscolhido() const;  // the chosen month's text; empty when none
    QString COMBOTIPO() const;          // the type's text; empty when none

    // The choices as the window's handlers make them: the package type sets the type flags and, for
    // the joint type or a database where only the client's entity reports, the client's entity;
    // an entity code is accepted only among the reporting entities (GERA_ZOVRAN = 'S' or the
    // client's own). Both answer false when the client record names no existing entity / the code
    // is not a reporting entity.
    bool escolheTipo(int tipo);
    bool escolheEntidade(const QString& codigo);
    // Reporting entities: {EMPRESA, NOME}.
    std::vector<std::pair<QString, QString>> entidadesRelatorio();

    // ---- run state ----
    // The run variables: set by the preparation, read by the generators.
    const EstadoMensal& estado() const { return estado_; }
    // For the preparation and for tests that set a run up without it.
    EstadoMensal& estadoEditavel() { return estado_; }
    int cancelFlag = 0;  // 1 = the user asked to cancel (the run's thread)
    // A cancel that needs no more question (the user confirmed "Cancelar?" in the window, or the
    // program is asked to end), from any thread: the next poll of the run stops, and the statement
    // the run is waiting for is interrupted. Nothing of the run's bookkeeping is committed. Also
    // before a run: the next run stops at once.
    void cancela();
    bool canceladoSemPergunta() const { return cancelado_; }
    QString anoLayout() const;
    // The files' creation date: the configured day (RunConfig::hoje) or today.
    QDate dataCriacao() const { return config_.hoje.isValid() ? config_.hoje : QDate::currentDate(); }
    // The entity codes the run covers: every member of the court-code group in group mode,
    // otherwise the chosen entity.
    QStringList entidadesDoEscopo();

    // ---- logs ----
    const QStringList& logErros() const { return log_.erros(); }
    const std::vector<LinhaArquivo>& logArquivos() const { return log_.arquivos(); }
    const QString& arquivoAtual() const { return log_.arquivoAtual(); }  // the file being written
    int linhaAtual() const { return log_.linhaAtual(); }                 // the row Insere added last
    void erro(const QString& linha) { log_.erro(linha); }
    void desviaErros(QStringList* destino) { log_.desviaErros(destino); }  // see LogExecucao
    void setEstado(int indice, int estado) { log_.setEstado(indice, estado); }
    void setEstado(int estado) { log_.setEstado(estado); }  // of the current row
    void setArquivoAtual(const QString& nome);
    void limpaLogs() { log_.limpaLogs(); }
    bool logErrosVazio() const;     // no text at all
    void mostraAbaErros();          // brings "Log Erros" to front
    bool logErrosEmBranco() const;  // only blanks

    // ---- progress ----
    int progresso() const { return log_.progresso(); }
    int progressoMax() const { return log_.progressoMax(); }
    void setProgressoMax(int total) { log_.setProgressoMax(total); }  // the next row's record count
    void setProgressoSecao(int posicao, int total = -1) { log_.setProgresso(posicao, total); }
    void processaEventos() { log_.processaEventos(); }

    // ---- run services ----
    void Insere(const QString& descricao) { log_.Insere(descricao); }
    // Runs the section's query (parameters bound) and adds its file-log row. A failure is
    // reported (state 0, "ERRO: " line, box) and an empty result is returned with ok = false.
    std::vector<db::Row> sql(const QString& descricao, const QString& query, const db::Params& params = {},
                             bool* ok = nullptr);
    // The same for a section whose rows are further selected in memory against data read once in
    // the same transaction: the file-log row counts the rows kept, and a failure of either read is
    // reported the same way.
    using Selecao = run::LogExecucao::Selecao;
    std::vector<db::Row> sql(const QString& descricao, const QString& query, const db::Params& params,
                             const Selecao& seleciona, bool* ok = nullptr);
    bool CONTINUA();
    int RETORNA_ENTIDADE(const QString& codigo);
    int RETORNA_ENTIDADE_TULK(const QString& codzovran);
    bool VERIFICA_CODIGO_APLICACAO(const QString& grupo, const QString& prefixo);
    bool VERIFICA_DESDOBRO_CODIGO_APLICACAO(const QString& grupo, const QString& desdobro, const QString& prefixo);
    static bool VALIDA_UF(QString& uf);
    static bool VALIDA_BANCO(QString& banco);
    QString CAMINHO(const QString& secao, const QString& chave) const;
    // Client-level journal lock: lifted (the saved date returned) and put back, in the run's
    // transaction.
    QDate TIRA_TRAVADIARIO(TransacaoExecucao& t) { return t.tiraTravaDiario(); }
    void POE_TRAVADIARIO(TransacaoExecucao& t, const QDate& salvo) { t.poeTravaDiario(salvo); }
    // A repair of the journal (CONDIA_TCE) with the client-level lock lifted: lift, repair and
    // restore are committed together in the run's transaction (outside a run, in one of its own).
    void reparaDiario(const std::function<void(TransacaoExecucao&)>& reparo);
    // The run's own transaction while a run goes on (null otherwise): statements a package adds
    // to it are committed with the run's bookkeeping and lost with a cancel.
    TransacaoExecucao* execucao() { return execucao_; }
    // Called before every statement of the run's transaction (tests: a failure between two
    // statements).
    std::function<void(const QString& sql)> antesDoComando;

    // ---- the run ----
    enum class Resultado { Recusado, Cancelado, ComErros, Sucesso, Falha };
    // "&Gerar Arquivos". Failures that escape a package end the run (Falha, after the message).
    Resultado gera();
    // The preparation and checks; false: refused (the message was shown).
    bool preparacao();
    // Deletes the month's DESCRITOR rows of a package type for every entity of the scope.
    void apagaDescritor(TransacaoExecucao& t, const QString& tipo);
    // The same in a package's own transaction: staged rows that another run reads (contas-correntes
    // staging, CONPLA_TCE_MES), committed before the run ends, take the month's delivery record with
    // them, so that a run stopped after them never leaves new rows under the earlier record.
    void apagaDescritor(db::Transaction& tx, const QString& tipo);
    // The clean-run recording: a row per ticked package and entity of the scope.
    void gravaDescritor(TransacaoExecucao& t);
    // The entity's journal lock moved to the month's end and the client-level locks removed, in
    // the run's transaction; returns the date to announce (invalid: no message).
    QDate TRAVA_DIARIO_ENTIDADE(TransacaoExecucao& t, const QString& entidade);
    // The same on its own: committed, then announced.
    void TRAVA_DIARIO_ENTIDADE(const QString& entidade);
    // Month 13 only: zero-balance accounts whose month-13 detail still has a balance.
    bool VERIFICA_DETALHAMENTO_13();
    // Files written by the last run.
    const QStringList& arquivosGerados() const { return gerados_; }

private:
    void executaPacote(Pacote p);
    // A cancel from another thread becomes the run's cancel flag at every poll.
    void sincronizaCancel();
    // The deletions of the packages that ran (and, on a clean run, the recording and the lock)
    // committed together; see gera().
    Resultado encerra(TransacaoExecucao& t);
    db::Connection& cn_;
    RunConfig config_;
    RunObserver* obs_;
    std::array<std::unique_ptr<PacoteMensal>, kPacotes> pacotes_;
    std::array<bool, kPacotes> iniciados_{};  // packages past their checks (their rows go)
    std::atomic<bool> cancelado_{false};
    // A run is going on (gera() between its start and its end): only then does cancela()
    // interrupt the connection's statement. Held with cancela() so that no interruption reaches
    // the engine after the run's end has consumed any that came too late.
    std::mutex cancelMutex_;
    bool emCurso_ = false;
    TransacaoExecucao* execucao_ = nullptr;
    EstadoMensal estado_;
    run::LogExecucao log_;
    QStringList gerados_;
};

// The header every monthly file opens with, in the layouts' element order: the exercise, the
// document type, the entity's court code, the municipality and the creation date. The caller adds
// the month where its layout has one.
template <class Descritor, class Ano>
void preencheDescritor(const Descritor& d, const MonthlyRun& run, const Ano& ano, const QString& tipoDocumento) {
    d.setAnoExercicio(ano);
    d.setTipoDocumento(tipoDocumento);
    d.setEntidade(run.estado().CODIGO_ENTIDADE_ZOVRAN.trimmed().toInt());
    d.setMunicipio(run.estado().CODIGO_MUNICIPIO);
    d.setDataCriacaoXML(run.dataCriacao().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace zovran::monthly
