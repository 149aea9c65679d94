#pragma once
// What a planning generator sees of the planning run: the run variables set at the start of each
// run, the file log, the error list, the progress, the cancel request, the code checks and the
// writer. PlanningRun implements it; the window and zovran-cli
// show what it reports.
//
// Every generator is one GeradorPlanejamento, plugged into the run for its item; an item without
// its generator is disabled in the window.
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zovran::layouts {
class Document;
}
namespace zovran::xml {
class ArquivoXml;
}

namespace zovran::planning {

// Items of the window's check list, in the run's fixed order but for the re-send register, which
// runs right after the register.
enum class Item { Cadastro = 0, PPA = 1, LDO = 2, LOA = 3, Reenvio = 4 };
inline constexpr int kItens = 5;

// A cancel request seen by a generator at one of its check points: the run abandons the item
// without saving its file, runs no later item and reports the cancellation.
struct Cancelado {};

// The run variables of a planning run: set by the run's checks at the start of each run (the
// goals' period by every change of the package type), read by every generator.
struct EstadoPlanejamento {
    QString Ano;                     // exercise year
    QString PASTA_XML_PLANEJAMENTO;  // output folder, with a trailing separator
    QString CODIGO_MUNICIPIO_PLANEJAMENTO;
    QString CODIGO_ENTIDADE_PLANEJAMENTO;  // "0" when the client's entity has no court code
    bool SOMA_META = true;
    // The goals as of the quadrimestre's end (CARREGA_METAS's POR_PERIODO).
    bool METAS_POR_PERIODO = true;
    QString CNPJ_CLIENTE;
    QString EMPRESA_CLIENTE;  // CADCLI.EMPRESA
};

class ServicosPlanejamento {
public:
    virtual ~ServicosPlanejamento() = default;

    // ---- run state ----
    const EstadoPlanejamento& estado() const { return estado_; }
    // For the run's checks and for tests that set a run up without them.
    EstadoPlanejamento& estadoEditavel() { return estado_; }
    // The files' creation date (a configured day in tests and zovran-cli, else today).
    virtual QDate dataCriacao() const = 0;
    virtual db::Connection& conexao() = 0;
    // The exercise's data folder (path code "D"), with a trailing separator, as the file system
    // takes it: where the PPA/LDO module keeps its data files.
    virtual QString pastaDados();

    // ---- file log and error list ----
    // The file being written; the "Nome" of every row added after it.
    virtual void setArquivoAtual(const QString& nome) = 0;
    // Adds a log row (state 3, "Regs." the progress total), makes it the current row i.
    virtual void Insere(const QString& descricao) = 0;
    // Runs a section's query (parameters bound), sets the progress total to its row count and
    // adds its log row in state 2. A failure marks the previous row 0, writes "ERRO: " + message,
    // shows the box and returns no rows with ok = false.
    virtual std::vector<db::Row> sql(const QString& node, const QString& query, const db::Params& params = {},
                                     bool* ok = nullptr) = 0;
    virtual int linhaAtual() const = 0;  // i
    virtual void setEstado(int indice, int estado) = 0;
    void setEstado(int estado) { setEstado(linhaAtual(), estado); }
    virtual void erro(const QString& linha) = 0;  // one line of the run's error list
    virtual void setProgresso(int posicao, int total = -1) = 0;

    // ---- cancel ----
    // Lets pending window messages through; true when the user asked to cancel.
    virtual bool cancelamentoPedido() = 0;
    // The same at a check point that abandons the item: throws Cancelado.
    void verificaCancelamento() {
        if (cancelamentoPedido()) throw Cancelado{};
    }

    // ---- code checks ----
    virtual int RETORNA_ENTIDADE(const QString& e, const QString& modulo) = 0;
    virtual int RETORNA_UO(const QString& e, const QString& modulo) = 0;
    virtual int RETORNA_UE(const QString& e, const QString& modulo) = 0;
    virtual QString VALIDA_ACAO(const QString& modulo, const QString& acao) = 0;
    virtual QString VALIDA_FUNCAO(const QString& modulo, const QString& funcao) = 0;
    virtual bool VERIFICA_CODIGO_APLICACAO(const QString& x, const QString& onde) = 0;

    // ---- writing ----
    // The path of a file of the run: PASTA_XML_PLANEJAMENTO + nome.
    QString caminhoArquivo(const QString& nome) const;
    // Writes the document's lines to PASTA_XML_PLANEJAMENTO + nome through GRAVA_XML with an empty
    // suffix; returns the path written. The previous file of that name stays until the new one is
    // complete.
    virtual QString grava(const QString& nome, const QStringList& linhas) = 0;
    // Delivers a document streamed (Document::streamTo) into arquivo, a file of caminhoArquivo()
    // opened with an empty suffix: what is left of the document goes into it and the file is put
    // in place; returns the path written. A file that cannot be written throws
    // xml::FileCreateError and leaves the previous file of that name as it was.
    virtual QString grava(layouts::Document& doc, xml::ArquivoXml& arquivo) = 0;

protected:
    EstadoPlanejamento estado_;
};

// The problem flag of one section of a planning file: every problem found in the section is a
// line of the error list, and the section's log row ends in state 0 when there was one, else 1.
class Problemas {
public:
    explicit Problemas(ServicosPlanejamento& run) : run_(run) {}
    void operator()(const QString& linha) {
        run_.erro(linha);
        levantado_ = true;
    }
    bool levantado() const { return levantado_; }
    // The current row's state at the end of its section; the flag starts again.
    void fecha() {
        run_.setEstado(levantado_ ? 0 : 1);
        levantado_ = false;
    }

private:
    ServicosPlanejamento& run_;
    bool levantado_ = false;
};

// An amount of a planning file: "0.00" in the program's number format ("1234.50"); empty is 0.00.
QString valor(const Decimal& v);
QString valor(const std::optional<Decimal>& v);

// The schema name of a planning file: the one set when the exercise database connects
// (definido); a run on a database opened by itself (zovran-cli --database) names the layout of its
// exercise year, 2014 for the years up to 2014: prefixo + year + "_A".
QString nomeLayout(const QString& definido, const QString& prefixo, const QString& ano);

// The digits '0'..'9' of a text, in their order.
QString SOMENTE_DIGITOS_INICIAL(const QString& texto);

class GeradorPlanejamento {
public:
    virtual ~GeradorPlanejamento() = default;
    // The items this generator answers (the register answers Cadastro and Reenvio).
    virtual bool atende(Item item) const = 0;
    // Builds and writes the item's file. tipo: "I" (initial), "A" (updated) or "R" (re-send, the
    // register only); mes: the quadrimestre's last month "04", "08", "12", empty for an initial
    // file. Returns the path written; empty when no file was written. A cancel request at a check
    // point throws Cancelado; the register lets its errors go to the run, the other generators
    // handle theirs as the log protocol says.
    virtual QString gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) = 0;
};

}  // namespace zovran::planning
