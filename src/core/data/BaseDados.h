#pragma once
// The shared data module: every database connection, the datasets that more than one window
// uses, and the module-level variables the whole program reads (exercise year, layout names,
// account mask figures, signed-in user).
//
// Connections open lazily on first use and run their before-connect step at every open: the
// year and, for Conexao, the layout names are read again from TULK.INI each time.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/UPath.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"

namespace zovran::data {

class TDM;

// ---- Module-level variables ----
extern TDM* DM;
extern const QString MASCARA_CONTA;  // "!9.9.9.99.99.99;0;_"
extern int DIGITOS_CONTA;            // 9 once the module exists
extern int NIVEIS_CONTA;             // 6 once the module exists
extern const QString NOME_SISTEMA;   // "ZOVRAN"
extern QString ANO_EXERCICIO;
extern QString ANO_LAYOUT;
extern QString LAYOUT_PPA_INICIAL, LAYOUT_LDO_INICIAL, LAYOUT_LOA_INICIAL, LAYOUT_PPA_ATUALIZADO, LAYOUT_LDO_ATUALIZADA,
    LAYOUT_LOA_ATUALIZADA, LAYOUT_CADASTRO_PLANEJAMENTO, LAYOUT_CADASTROSCONTABEIS, LAYOUT_CONTASCORRENTES,
    LAYOUT_CONTASCONTABEIS, LAYOUT_CONTASCONTABEIS_13, LAYOUT_CONTASCORRENTES_13, LAYOUT_CONTASCONTABEIS_14,
    LAYOUT_CONTASCORRENTES_14, LAYOUT_CONCILIACOESBANCARIASMENSAIS, LAYOUT_CONCILIACOESBANCARIAS, LAYOUT_BALANCOS,
    LAYOUT_CONTRATOSCONCESSAO, LAYOUT_PRECATORIOS, LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO, LAYOUT_FUNDOS_INVESTIMENTO;
extern int VERSAO_EVENTOS_PCASP;
extern QString LOGIN_USUARIO, SESSAO_CAMPO2, NOME_USUARIO, SESSAO_CAMPO4, SESSAO_CAMPO5;
extern bool SESSAO_INDICADOR, USUARIO_AUTENTICADO, RESPOSTA_MODULO_PRINCIPAL, PERMISSAO_MODULO;
extern int QTDE_ERROS;
extern bool SOMA_META;

// The 21 layout names of the exercise, in the order of their table: {variable name, value}.
std::vector<std::pair<QString, QString>> nomesLayout();
// Sets the layout names for an exercise year (as the exercise connection's step does); throws
// db::ConvertError when the year is not a whole number.
void calculaNomesLayout(const QString& anoExercicio);

// A connection of the data module. Its before-connect step runs at every open and fills in the
// database location, the character set and the credentials.
class TConexao {
public:
    TConexao(QString nome, std::function<void(TConexao&)> beforeConnect);
    const QString& nome() const { return nome_; }

    // The open connection (opening it first when needed).
    db::Connection& connection();
    db::Connection& operator*() { return connection(); }
    void open();
    void close();
    // Closed and opened again.
    void reconecta();
    bool connected() const { return cn_.isConnected(); }

    // Set by the before-connect step.
    QString database;
    QString charset = QStringLiteral("WIN1252");
    Credenciais credenciais;

private:
    QString nome_;
    std::function<void(TConexao&)> beforeConnect_;
    db::Connection cn_;
};

// How a dataset treats a row that its apply could not write.
enum class Reconcilia {
    Nenhum,        // the row set's own default (the row stays in the change log)
    Mensagem,      // "Atenção: O seguinte erro ocorreu: ..." and the row is skipped
    Tradutor,      // TRATA_ERRO_BANCO; a failed delete is cancelled, other rows stay for correction
    TradutorPula,  // TRATA_ERRO_BANCO; the row is skipped
};

// A client dataset over one of the data module's connections: the caller sets CommandText (and
// Params) and opens it; it reads through its own read-committed transaction.
class TDataSet : public db::RowSet {
public:
    TDataSet(QString nome, TConexao* conexao, QString commandText = {});
    QString CommandText;
    db::Params Params;
    void Open();
    void Close();
    bool Active() const { return isOpen(); }
    TConexao* conexao() const { return conexao_; }

    // New rows through these; the entity, organ and unit lists cancel them at once.
    void Append();
    void Insert();
    bool aceitaInsercao = true;

    // Applies the change log in a transaction of its own and returns the number of failed rows;
    // the rows that were applied are committed, the failed ones stay in the log as their
    // reconcile rule says.
    int ApplyUpdates(int maxErrors = -1);

    void setReconcilia(Reconcilia r);

    // Run after Open and before Close (the chart import hangs on CdsConpla_Tce's afterOpen).
    std::function<void(TDataSet&)> afterOpen;
    std::function<void(TDataSet&)> beforeClose;

private:
    TConexao* conexao_;
};

// A statement that returns no rows (qrAtualiza, QrAtualiza2, qrXML, SQL).
class TComando {
public:
    TComando(QString nome, TConexao* conexao) : nome_(std::move(nome)), conexao_(conexao) {}
    QString CommandText;
    db::Params Params;
    // Runs in tx, or in a transaction of its own (committed) when tx is null.
    std::int64_t ExecSQL(db::Transaction* tx = nullptr);

private:
    QString nome_;
    TConexao* conexao_;
};

class TDM {
public:
    // Creation: installs the exception handler, sets the process-wide number format and the
    // account-mask figures; opens no connection. Sets the global DM.
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    TConexao Conexao;        // exercise database "TULK" + year + ".FDB"
    TConexao ConexaoAnt;     // previous exercise
    TConexao ConexaoPCASP;   // journal events and chart of the audit layouts, TCE_PCASP.FDB
    TConexao plano;          // the same file, for the account correlation
    TConexao ConexaoTCEFDB;  // court tables, TCE.FDB

    // Transactions on Conexao of the writers: begun only when none is active.
    std::unique_ptr<db::Transaction> TRANSACAO, TRANSACAO_AUX, TRANSACAO_CARGA;
    // The transaction held in h, started when none is active.
    db::Transaction& transacao(std::unique_ptr<db::Transaction>& h);

    // Datasets with a fixed command or a role of their own.
    TDataSet QrCliente, CdsCliente, cdsCabRel, CdsEntidade, CDS_UO, CDS_UE, CDSUG, CdsEnt, CdsConpla_Tce, QrBalcoRec,
        QrBalcoDes, CdsCatec, CdsElemento, CdsDescontos, CdsRecorc, cdsLogo, qrLogo, CdsLogPcasp, cdsXML_DB, DSTABWEB,
        CdsPCasp, CdsLocReceita, CdsLocDespesa, CdsTCEFDB, CdsCorrelacao, Qrb;
    // General-purpose datasets on Conexao.
    TDataSet QrGeral, QrAux, QRAUX2, qraux3, CdsAux, CdsAux2, CdsAux3, CdsProg, CdsLdo, CdsTabela, CdsTabAnt,
        CdsConjunto, CdsRetornaEnt;
    TComando qrAtualiza, QrAtualiza2, qrXML, SQL;

    // Files kept in the database, the recent-files list and the report signatures, over the
    // exercise connection and the folder of path code "D".
    void LOAD_XML_DB(datapacket::Table& target, const QString& fileName);
    void SAVE_XML_DB(const datapacket::Table& table, const QString& fileName);
    bool XML_DB_EXISTE(const QString& fileName);
    bool XML_DB_DELETE(const QString& fileName);
    void XML_RECENTES(const QString& fileName);
    bool VerificaAssinatura(const QString& codigoEmpresa, datapacket::Table& cdsAssinatura);
    // One row of the generation log, with the signed-in user and the program's version.
    bool GRAVA_LOG_PCASP(const QString& referencia, const QString& tipo);

    // "Zovran (" + the four numbers of the program version + ")": the caption a form receives.
    QString CaptionForm() const;
    // Without create: whether the folder exists; with create: made with its parents when missing.
    bool diretorio(const QString& path, bool create) const;

private:
    void ConexaoBeforeConnect(TConexao& c);
    void ConexaoAntBeforeConnect(TConexao& c);
    void ConexaoPCASPBeforeConnect(TConexao& c);
    void planoBeforeConnect(TConexao& c);
    void ConexaoTCEFDBBeforeConnect(TConexao& c);
    void CDS_UOAfterPost(db::RowSet& rs);
    void instalaEventos();
};

// The program's version: four numbers separated by points.
QString versaoPrograma();

}  // namespace zovran::data
