#pragma once
// Shared routines of the report windows: printing, publishing a report's PDF into the
// transparency-portal table, the report header's texts, the entity-group filter, the query of
// contas-correntes sums, account completion and the client-state predicates.
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/report/Report.h"

#include <QString>
#include <optional>

namespace zovran::reports {

// IMPRIME_RELATORIO: the preview (continuous pages), from which the user prints or saves.
void IMPRIME_RELATORIO(const report::Report& r);
// IMPRIME_ARQUIVO: straight into a file; device "PDF" or "XLS"/"XLSX". Returns false on failure.
bool IMPRIME_ARQUIVO(const report::Report& r, const QString& device, const QString& fileName, QString* error = nullptr);

// COMPLETA_CONTA: padded on the right with "0" to `digits` characters; longer codes unchanged.
QString COMPLETA_CONTA(const QString& conta, int digits = 9);
inline bool RETORNA_FALSO() { return false; }

// The client record's state code (CADCLI.EST, trimmed).
QString estadoCliente(db::Connection& cn);
bool ESTADO_RR(db::Connection& cn);
bool ESTADO_TO(db::Connection& cn);
bool ESTADO_PA(db::Connection& cn);
bool ESTADO_MT(db::Connection& cn);
bool ESTADO_AM(db::Connection& cn);
bool ESTADO_PE(db::Connection& cn);
bool ESTADO_PI(db::Connection& cn);
bool ESTADO_PB(db::Connection& cn);
bool ESTADO_SP(db::Connection& cn);
bool ESTADO_BA(db::Connection& cn);

// PODE_PUBLICAR_WEB: the client publishes (CADCLI.TRANSP_WEB = "S") and the user signed in through
// the hand-off has the 20th right flag "S" in SENHA. The user's code and the rights are stored
// enciphered with the suite's string cipher under rightsKey. Never throws: any error is false.
struct UsuarioPublicacao {
    QString codigo;           // the signed-in user's code (from the hand-off)
    bool modoDesign = false;  // started with "design": no hand-off, every right
};
bool PODE_PUBLICAR_WEB(db::Connection& cn, const UsuarioPublicacao& usuario, const QString& rightsKey);

// PUBLICA_TRANSPARENCIA: stores the PDF (the given file, or the report printed to a private
// temporary file) in TAB_TRANSP_WEB, replacing the row of the same exercise, entity, group,
// subgroup and report code whose period is the given one or empty. Returns false, after showing
// why, when there is no PDF or the update is refused.
struct Publicacao {
    int exercicio = 0;
    std::optional<int> entidade;
    QString grupo;
    QString subgrupo;
    QString codigoRel;
    QString titulo;
    QString periodo;  // empty: not set
    std::optional<int> item;
    QString arquivoPdf;  // empty: print `relatorio`
    const report::Report* relatorio = nullptr;
};
bool PUBLICA_TRANSPARENCIA(db::Connection& cn, const Publicacao& p);

// SALVA_WEB_TCE / SALVA_WEB: when publishing is allowed, ask "PUBLICAR WEB ?" and publish under
// group "PRESTACAO".
bool SALVA_WEB_TCE(db::Connection& cn, const UsuarioPublicacao& u, const QString& rightsKey, const QString& rreoRgf,
                   const QString& sigla, const QString& titulo, const QString& periodo, const QString& arquivo);
bool SALVA_WEB(db::Connection& cn, const UsuarioPublicacao& u, const QString& rightsKey, std::optional<int> entidade,
               const QString& sigla, const QString& subgrupo, const QString& titulo, const QString& periodo,
               const report::Report& relatorio);

// DADOS_CABECALHO: what = "NOME", "ENDERECO", "CNPJ" or "ENTI"; kind 0 consolidated, 1 entity, 2 group.
QString DADOS_CABECALHO(db::Connection& cn, const QString& oQue, int codigo, int tipo, const QString& atual = {});

// FILTRO_GRUPO_EMPRESA: the group's description and "(COL=1 OR COL=2)"; both empty without members.
struct FiltroGrupo {
    QString descricao;
    QString filtro;
    QList<int> empresas;  // the group's entities, in order
};
FiltroGrupo FILTRO_GRUPO_EMPRESA(db::Connection& cn, const QString& coluna, int grupo);

// FILTRO_CONTA_CORRENTE: the query of debit and credit sums of one contas-correntes detail kind,
// with its values as bound parameters. Empty sql for a client outside "SP" or before 2010.
struct ConsultaConta {
    QString sql;
    db::Params params;
};
struct FiltroContaCorrente {
    QString tipo;                    // "(1)" .. "(35)"
    QString conta;                   // one account, or empty
    bool somenteNaoZero = false;     // HAVING debits - credits <> 0
    QString condicaoExtra;           // a condition of the caller's own (program text, never user input)
    db::Params condicaoExtraParams;  // the values of its "?" placeholders
    bool saldoZero = false;          // only the accounts of that kind whose balance is zero
    std::optional<int> unidade;      // the managing unit
    QList<int> unidadesMesmoCodigo;  // the entities sharing the client entity's court code
};
ConsultaConta FILTRO_CONTA_CORRENTE(db::Connection& cn, const FiltroContaCorrente& f);
// The column list of a kind (empty for an unknown kind).
QString colunasContaCorrente(const QString& tipo);

}  // namespace zovran::reports
