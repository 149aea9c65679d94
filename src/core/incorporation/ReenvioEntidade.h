#pragma once
// The re-send file of other entities' registers: for one entity other than the city hall and one
// month, the registers of the cadastros staging tables (QVL_CAD_...) marked for re-sending in that
// month, written in the older cadastros contábeis layout (layouts::UCadastrosContabeis).
//
// ReenvioEntidade holds what the re-send window (TFrmReenvioEntidade) knows of a run: the month,
// the typed and the accepted entity, the file log and the two progress displays, reported through
// a monthly::RunObserver as the monthly window's are. The window and zovran-cli drive the same
// object; every box goes through the message sink, captioned "Atenção". The run writes no database
// row; the file is written whole and then put in place of an older one of its name.
#include "core/monthly/Mensal.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zovran::incorporation {

// The re-send window's months: "Janeiro" .. "Dezembro", "13º Encerramento " (trailing blank).
const QStringList& itensMesReenvio();
// The month code of a month item: index + 1 in two digits ("01" .. "13"); empty for no item.
QString codigoMesReenvio(int indice);

// The entities whose registers may be re-sent: neither the city hall nor producing their own
// files, and every entity whose GERA_ZOVRAN is NULL.
QString sqlEntidadesReenvio();

struct EntidadeReenvio {
    bool encontrada = false;
    QString empresa;
    QString nome;
};
// The typed code looked up among those entities (the code bound; a code that is no number is not
// found).
EntidadeReenvio procuraEntidadeReenvio(db::Connection& cn, const QString& codigo);

// The court code of an entity (TABEMPRESA.CODZOVRAN); 0 for an empty code, "0", a code that is no
// number or an entity without one.
int RETORNA_CODIGO_ZOVRAN(db::Connection& cn, const QString& empresa);

struct ConfiguracaoReenvio {
    // ZOVRAN.INI: value of key in section (LE_ZOVRAN_INI); empty function: no file.
    std::function<QString(const QString& secao, const QString& chave)> ini;
    // The exercise's cadastros schema name (LAYOUT_CADASTROSCONTABEIS); empty: the one of the
    // exercise year (its layout year is 2014 for any year up to 2014).
    QString esquema;
    QDate hoje;  // the file's creation date; invalid: today
    // The wait window while saving: its caption, an empty text closes it. Empty: none.
    std::function<void(const QString&)> aguarde;
};

class ReenvioEntidade {
public:
    ReenvioEntidade(db::Connection& cn, ConfiguracaoReenvio cfg, monthly::RunObserver* obs = nullptr);

    db::Connection& conexao() { return cn_; }
    void setObserver(monthly::RunObserver* o) { obs_ = o; }

    // ---- the window's state ----
    int RzMes = -1;        // month item (0 .. 12), -1: none chosen
    QString editempresa;   // the entity code as typed
    QString Entidade;      // the accepted entity's code, blank until one is accepted
    QString labelempresa;  // code, a blank and the name of the accepted entity

    // The entity's choice: an accepted entity sets Entidade and labelempresa; leaving the typed
    // code empty, or with a code that is not found, clears them (false: not found, the window then
    // opens the pick list).
    void aceitaEntidade(const QString& empresa, const QString& nome);
    bool confereEmpresa();

    // ---- the run ----
    enum class Resultado { Recusado, Gerado, Falha };
    // "Gerar arquivos": the month, the accepted entity and its court code are checked (a refusal
    // writes nothing and leaves an older file as it was), then Cadastros runs.
    Resultado gera();
    // The run itself. Not re-entrant: a start while a run goes on (possible while pending window
    // messages are processed) is refused silently.
    Resultado Cadastros();
    bool emExecucao() const { return emExecucao_; }

    // The file of the last run: its name, and its full path once written.
    QString lblarqatu;
    QString arquivoGravado;
    // The file log and the progress figures.
    const std::vector<monthly::LinhaArquivo>& logArquivos() const { return arquivos_; }
    int progresso = 0, progressoMax = 0, progressoTotal = 0, progressoTotalMax = 0;

private:
    struct Secao;
    static const std::vector<Secao>& secoes();
    Resultado executa();
    void INSERE_LINHA_LOG(const QString& descricao);
    void estado(int estado);
    void setProgresso(int posicao);
    void setProgressoTotal(int posicao);
    void processaEventos();

    db::Connection& cn_;
    ConfiguracaoReenvio cfg_;
    monthly::RunObserver* obs_;
    std::vector<monthly::LinhaArquivo> arquivos_;
    int atual_ = -1;  // current log row
    bool emExecucao_ = false;
};

}  // namespace zovran::incorporation
