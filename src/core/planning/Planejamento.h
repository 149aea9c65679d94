#pragma once
// The planning run without its window: the user's choices (package type, quadrimestre, ticked
// documents), the run variables every planning generator reads (EstadoPlanejamento), the run
// services of ServicosPlanejamento (file log, error list, section query, progress, cancel poll,
// the code checks, the writer), the run's checks and the dispatch of the ticked documents in their fixed
// order: register, re-send register, PPA, LDO, LOA.
//
// The window (Tfrminicial) owns one PlanningRun, forwards its controls' choices to it and shows
// what the run reports through the RunObserver; zovran-cli drives the same object headless. Every
// box goes through the MessageSink. The run goes on on the caller's thread: the observer's
// processaEventos lets the window answer its cancel button between records.
#include "core/planning/Servicos.h"
#include "core/run/LogExecucao.h"
#include "core/xml/LogArquivos.h"

#include <QHash>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace zovran::planning {

// Settings that come from outside the database.
struct ConfigPlanejamento {
    // ZOVRAN.INI: value of key in section (the CAMINHO service). Empty function: no file.
    std::function<QString(const QString& secao, const QString& chave)> ini;
    QDate hoje;             // the files' creation date; invalid: today
    QString pastaPrograma;  // the program's own folder (companion module); empty: data::pastaExecutavel()
    QString pastaDados;     // the exercise's data folder (LDO data files); empty: CAMINHO_POR_CODIGO("D")
};

// ZOVRAN.INI [PATH] key naming the companion PPA/LDO module's executable, and its default.
inline constexpr const char* kChaveModuloPpaLdo = "MODULO_PPA_LDO";
inline constexpr const char* kModuloPpaLdoPadrao = "PPALDO.EXE";

// The check-list texts of the items, "CADASTROS PLANEJAMENTO" .. "CADASTROS (REENVIO)".
QString textoItem(Item item);
// "INICIAL", "ATUALIZADO" (type 0, 1) and "01 - QUADRIMESTRE" .. "03 - QUADRIMESTRE" (0..2).
const QStringList& itensTipo();
const QStringList& itensQuadrimestre();
// The quadrimestre's last month: "04", "08", "12" (index 0..2); empty for any other index.
QString mesDoQuadrimestre(int indice);

class PlanningRun : public ServicosPlanejamento {
public:
    PlanningRun(db::Connection& cn, ConfigPlanejamento config, xml::RunObserver* observer = nullptr);
    ~PlanningRun() override;
    PlanningRun(const PlanningRun&) = delete;
    PlanningRun& operator=(const PlanningRun&) = delete;

    const ConfigPlanejamento& config() const { return config_; }
    void setObserver(xml::RunObserver* o) {
        obs_ = o;
        log_.setObserver(o);
    }

    // ---- generators ----
    // Plugs a generator in for every item it answers.
    void instala(std::shared_ptr<GeradorPlanejamento> g);
    GeradorPlanejamento* gerador(Item item) const { return geradores_[size_t(item)].get(); }
    bool itemDisponivel(Item item) const { return gerador(item) != nullptr; }
    // Whether the window offers the item for the package type (0 initial, 1 updated, -1 none):
    // its generator is installed, and the PPA only for the updated type.
    bool itemHabilitado(Item item, int tipo) const;

    // ---- the user's choices ----
    int tipoPacote = -1;    // package type: 0 initial, 1 updated; -1 none chosen
    int quadrimestre = -1;  // 0..2; -1 none chosen
    std::array<bool, kItens> marcados{};
    bool marcado(Item item) const { return marcados[size_t(item)]; }
    QString mesQuadrimestre() const { return mesDoQuadrimestre(quadrimestre); }

    // ---- run state ----
    int cancelFlag = 0;  // 1 once the user asked to cancel the run
    // The user's cancel request; the generators see it at their next check point.
    void cancela() { cancelFlag = 1; }

    // ---- ServicosPlanejamento ----
    QDate dataCriacao() const override { return config_.hoje.isValid() ? config_.hoje : QDate::currentDate(); }
    db::Connection& conexao() override { return cn_; }
    QString pastaDados() override;
    void setArquivoAtual(const QString& nome) override;
    void Insere(const QString& descricao) override { log_.Insere(descricao); }
    std::vector<db::Row> sql(const QString& node, const QString& query, const db::Params& params = {},
                             bool* ok = nullptr) override;
    int linhaAtual() const override { return log_.linhaAtual(); }
    using ServicosPlanejamento::setEstado;
    void setEstado(int indice, int estado) override { log_.setEstado(indice, estado); }
    void erro(const QString& linha) override { log_.erro(linha); }
    void setProgresso(int posicao, int total = -1) override { log_.setProgresso(posicao, total); }
    bool cancelamentoPedido() override;
    int RETORNA_ENTIDADE(const QString& e, const QString& modulo) override;
    int RETORNA_UO(const QString& e, const QString& modulo) override;
    int RETORNA_UE(const QString& e, const QString& modulo) override;
    QString VALIDA_ACAO(const QString& modulo, const QString& acao) override;
    QString VALIDA_FUNCAO(const QString& modulo, const QString& funcao) override;
    bool VERIFICA_CODIGO_APLICACAO(const QString& x, const QString& onde) override;
    QString grava(const QString& nome, const QStringList& linhas) override;
    QString grava(layouts::Document& doc, xml::ArquivoXml& arquivo) override;

    // ZOVRAN.INI: the value of key in section; empty when there is no file or no such key.
    QString CAMINHO(const QString& secao, const QString& chave) const;

    // ---- logs and progress ----
    const QStringList& logErros() const { return log_.erros(); }
    const std::vector<xml::LinhaArquivo>& logArquivos() const { return log_.arquivos(); }
    const QString& arquivoAtual() const { return log_.arquivoAtual(); }  // the file being written
    int progresso() const { return log_.progresso(); }
    int progressoMax() const { return log_.progressoMax(); }
    void limpaLogs() { log_.limpaLogs(); }
    void processaEventos() { log_.processaEventos(); }

    // ---- the run ----
    enum class Resultado { Recusado, Cancelado, ComErros, Sucesso, Falha };
    // "&Gerar Arquivos": the checks, the ticked items in their order, the closing message.
    Resultado gera();
    // The checks and the run globals, up to and with the clearing of the logs; false: refused
    // (the message was shown, the logs keep the last run's content).
    bool preparacao();
    // Files written by the last run.
    const QStringList& arquivosGerados() const { return gerados_; }

private:
    enum class Passo { Segue, Recusa };
    // One item: its own checks, then its generator with the type and month the dispatch gives.
    Passo executaItem(Item item);
    // The look-up sets of the code checks, read once per run on first use.
    const QHash<QString, db::Value>& entidades();
    const QHash<QString, db::Value>& unidadesOrcamentarias();
    const QHash<QString, db::Value>& unidadesExecutoras();
    // The court code of the key; a miss gives 0 and, in linha, the error line that begins with
    // falta (not written yet).
    int procuraCodigo(const QHash<QString, db::Value>& codigos, const QString& chave, const QString& falta,
                      QString& linha);
    // RETORNA_ENTIDADE without writing: the look-up's error line, if any, in linha.
    int codigoEntidade(const QString& e, const QString& modulo, QString& linha);
    bool moduloPpaLdoPresente() const;
    // A file of the run is in place: the list of written files and the observer hear of it.
    QString entregue(const QString& caminho);
    void recusa(const QString& mensagem);

    db::Connection& cn_;
    ConfigPlanejamento config_;
    xml::RunObserver* obs_;
    std::array<std::shared_ptr<GeradorPlanejamento>, kItens> geradores_;
    bool sucesso_ = true;
    bool cancelamentoVisto_ = false;
    bool emExecucao_ = false;  // the first generator call has hidden the run button
    std::optional<QHash<QString, db::Value>> entidades_, uo_, ue_;
    run::LogExecucao log_;
    QStringList gerados_;
};

}  // namespace zovran::planning
