#pragma once
// The annual accounts run without its window ("Contas Anuais"): the user's choices (package type,
// entity, the annual items), the checks of a run, the balances step (GERA_BALANCOS) over the
// run's log, and the run services: the file log (Insere), the error log (SQL), the printable log
// of the values written (CdsImp, grouped by entity), progress, the cancel request and the
// look-ups (RETORNA_ENTIDADE, CAMINHO, VALIDA_BANCO, RETORNA_NOME_MES).
//
// The window (TFrmAnual) owns one AnnualRun and shows what it reports through ObservadorAnual;
// zovran-cli drives the same object headless. Every box goes through the MessageSink.
//
// Threads: the run may go on a thread of its own (the window does so, to keep painting). It then
// touches no widget; cancela() is the one method meant for another thread.
#include "core/monthly/Prerequisitos.h"
#include "core/monthly/Mensal.h"
#include "core/xml/LogArquivos.h"
#include "core/reports/Balancos.h"
#include "core/run/LogExecucao.h"
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace zovran::reports {

// "ISOLADO" (0), "CONJUNTO" (1); empty otherwise.
QString textoTipoAnual(int tipo);
// The texts of the annual items (CkAnual), index 0 "BALANÇOS".
inline constexpr int kItensAnuais = 4;
const QStringList& itensAnuais();
// The application's title, the caption of the plain boxes of the annual window.
QString tituloAplicacao();

// What the window shows of an annual run: the generation windows' observer and the print button.
class ObservadorAnual : public xml::RunObserver {
public:
    // "&Imprimir Balanços": shown once a balances file was saved, hidden at each run's start.
    virtual void imprimirVisivel(bool visivel) { (void)visivel; }
    // The wait window ("Salvando Arquivo..."); an empty text closes it.
    virtual void aguarde(const QString& texto) { (void)texto; }
};

// Settings that come from outside the database.
struct ConfigAnual {
    // ZOVRAN.INI of the configuration folder: the value of key in section. Empty function: no file.
    std::function<QString(const QString& secao, const QString& chave)> ini;
    QDate hoje;  // the file's creation date; invalid: today
};

// The run variables of an annual run: set by the checks of a run and by the choices, handed to the
// balances step.
struct EstadoAnual {
    QString TCE = QStringLiteral("0");
    QString ANO;
    QString DATAINI, DATAFIM;
    QString SIAFI;
    QString ENTIDADE;
    QString CODZOVRAN;
    bool ERROGERAL = false;
    bool GERA_CODIGO_ZOVRAN = false;
    QString ENTXML;
    QString DIRETORIO_ANUAL;  // with a trailing separator when not empty
    QString CNPJ_CLIENTE;
};

class AnnualRun {
public:
    AnnualRun(db::Connection& cn, ConfigAnual config, ObservadorAnual* observer = nullptr);
    AnnualRun(const AnnualRun&) = delete;
    AnnualRun& operator=(const AnnualRun&) = delete;

    db::Connection& conexao() { return cn_; }
    void setObserver(ObservadorAnual* o) {
        obs_ = o;
        log_.setObserver(o);
    }

    // ---- the user's choices ----
    int tipoPacote = -1;  // package type: 0 "ISOLADO", 1 "CONJUNTO"; -1: none chosen
    std::array<bool, kItensAnuais> marcados{};
    QString COMBOTIPO() const { return textoTipoAnual(tipoPacote); }

    // A package type chosen: the isolated type proposes the client's own entity (ENTIDADE); any other
    // choice empties ENTIDADE. Answers the proposed entity, none when there is none.
    std::optional<monthly::EntidadeNome> escolheTipo(int tipo);
    // An entity code typed or picked: the code is taken only among the reporting entities; an
    // empty or unknown code empties ENTIDADE. Answers the entity taken.
    std::optional<monthly::EntidadeNome> escolheEntidade(const QString& codigo);
    // The entities that may generate (GERA_ZOVRAN = 'S' or the client's own).
    std::vector<monthly::EntidadeNome> entidadesRelatorio() { return monthly::entidadesRelatorio(cn_); }
    // An item ticked or unticked: marking item 1, 2 or 3 clears the marks of all three and tells the user that
    // they are done on the court's site. Answers whether the marks were cleared.
    bool marcaItem(int item, bool marcado);

    // ---- run state ----
    // The run variables: set by the preparation, read by GERA_BALANCOS.
    const EstadoAnual& estado() const { return estado_; }
    // For the preparation and for tests that set a run up without it.
    EstadoAnual& estadoEditavel() { return estado_; }
    int cancelFlag() const { return cancelFlag_.load(); }

    // Opens the run: reads the court-code mode from the client record.
    void abre();
    // "Cancela&r": the cancel request the running step polls (from any thread).
    void cancela();

    // ---- logs and progress ----
    const QStringList& logErros() const { return log_.erros(); }
    const std::vector<xml::LinhaArquivo>& logArquivos() const { return log_.arquivos(); }
    const QString& arquivoAtual() const { return log_.arquivoAtual(); }  // the file being written
    int linhaAtual() const { return log_.linhaAtual(); }                 // the row Insere added last
    int progresso() const { return log_.progresso(); }
    int progressoMax() const { return log_.progressoMax(); }
    int progressoTotal() const { return log_.progressoTotal(); }
    void setArquivoAtual(const QString& nome) { log_.setArquivoAtual(nome); }
    void setEstado(int indice, int estado) { log_.setEstado(indice, estado); }
    void setProgresso(int posicao, int total) { log_.setProgresso(posicao, total); }
    void erro(const QString& linha) { log_.erro(linha); }
    void limpaLogs() { log_.limpaLogs(); }

    // The printable log: the fields "Entidade" and "Descr", ordered by "Entidade".
    const report::Table& CdsImp() const { return cdsImp_; }
    // The printable log grouped by entity, as printed.
    report::Report Relatorio() const;

    // ---- run services ----
    // The row goes to the printable log too (see arquivaImpressao).
    void Insere(const QString& Descricao) { log_.Insere(Descricao); }
    // Runs the query (values bound), sets the step total to its row count and logs the label. A
    // failure is logged (row state 0, "ERRO: " line, warning box) and goes no further.
    std::vector<db::Row> SQL(const QString& label, const QString& query, const db::Params& params = {});
    // The court code of an entity with budget, bank or plan-action rows; 0 for any other.
    int RETORNA_ENTIDADE(const QString& E);
    QString CAMINHO(const QString& secao, const QString& chave) const;
    static bool VALIDA_BANCO(QString E) { return monthly::MonthlyRun::VALIDA_BANCO(E); }
    static QString RETORNA_NOME_MES(int mes);

    // ---- the run ----
    enum class Resultado {
        Gerado,     // the balances file was written
        Recusado,   // a check refused the run, or the step stopped at its own check
        Cancelado,  // the user's cancel request
        Falha,      // an error ended the run (shown)
    };
    // "&Gerar Arquivos".
    Resultado gera();
    // The file written by the last run (empty when none).
    const QString& arquivoGerado() const { return arquivo_; }
    // The balances step; tests may put another in its place.
    std::function<SaidaBalancos(db::Connection&, EntradaBalancos&, AmbienteBalancos&)> geraBalancos = GERA_BALANCOS;

private:
    // Steps 1 to 12 of a run; false: refused (the message was shown).
    bool verifica();
    void processaEventos() { log_.processaEventos(); }
    // One more step of the run's bar, the bar's end moving with it.
    void avancaTotal() { log_.avancaTotal(std::max(log_.progressoTotal() + 1, 1)); }
    // The printable log's part of Insere: entity lines open their group, value lines go under it.
    void arquivaImpressao(const QString& Descricao);

    db::Connection& cn_;
    ConfigAnual config_;
    ObservadorAnual* obs_;
    std::atomic<int> cancelFlag_{0};
    EstadoAnual estado_;
    run::LogExecucao log_;
    report::Table cdsImp_{{QStringLiteral("Entidade"), QStringLiteral("Descr")}};
    QString arquivo_;
};

}  // namespace zovran::reports
