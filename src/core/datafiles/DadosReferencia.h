#pragma once
// Reference data of the audit layout: the import of the court's chart of accounts into an empty
// CONPLA_TCE with the expense classification derived from it, the account correlation between two
// exercises, the entities that report under the client's court code and the generation log.
//
// Every query binds its values; nothing is pasted into SQL text. What the data module holds (the
// folder of path code "TD", the connection of the correlation table, the events version, the
// program version, the signed-in user) comes in as parameters.
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>

namespace zovran::datafiles {

// "PLANO_ZOVRAN.XML".
extern const QString ARQUIVO_PLANO;

struct ResultadoImportacao {
    bool executou = false;             // the client is in SP and CONPLA_TCE was empty with the file present
    int contasGravadas = 0;            // CONPLA_TCE rows written
    int classificacoesNovas = 0;       // TABCATEC rows added
    int classificacoesRenomeadas = 0;  // TABCATEC rows whose NOME was refreshed
    int elementosNovos = 0;            // TABELEMENTO rows added
    int falhas = 0;                    // rows the database refused (each passed to the error handler)
};

// Chart of accounts on the open of CdsConpla_Tce. pastaTD: the folder of path code "TD" (the
// table-definition package), with its trailing separator. For a client of SP with an empty
// CONPLA_TCE it imports pastaTD + "PLANO_ZOVRAN.XML" (or warns when the file is missing) and, from
// the exercise 2006 on, derives TABCATEC and TABELEMENTO from the expense accounts. Rows the
// database refuses go to aoFalhar (the data module hands them to its database-error translator)
// and the others are written. An unreadable file raises datapacket::PacketError.
ResultadoImportacao importaPlanoReferencia(db::Connection& cn, const QString& pastaTD,
                                           const std::function<void(const db::DbError&)>& aoFalhar = {});

// The correlation rows of the chart-of-accounts database, read once per (state, year) and kept
// for later calls; fechar() forgets them. The connection is asked for only when rows are read.
class CacheCorrelacao {
public:
    explicit CacheCorrelacao(std::function<db::Connection&()> plano) : plano_(std::move(plano)) {}
    explicit CacheCorrelacao(db::Connection& plano) : plano_([&plano]() -> db::Connection& { return plano; }) {}

    struct Linha {
        QString contaAtual;
        bool inverteOrigem = false;
    };
    using Contas = QHash<QString, Linha>;

    // The rows of that state and year (read on first use). Database errors reach the caller.
    const Contas& contas(const QString& uf, const QString& ano);
    bool carregado(const QString& uf, const QString& ano) const { return cache_.count({uf, ano}) > 0; }
    int leituras() const { return leituras_; }
    void fechar() { cache_.clear(); }

private:
    std::function<db::Connection&()> plano_;
    std::map<std::pair<QString, QString>, Contas> cache_;
    int leituras_ = 0;
};

// Sets resposta to "S" when the correlation row of the previous exercise's account inverts its
// origin and to "N" when it does not; "N" at once for a blank account or pula = "S", and when the
// state and year have no rows; left as it was when the account has no row.
void INVERTE_ORIGEM_CORRELACAO(CacheCorrelacao& cache, const QString& conta, const QString& uf, const QString& ano,
                               const QString& pula, QString& resposta);
// The current exercise's account for a previous exercise's account: the account itself with
// pula = "S"; the correlated account when found; otherwise "NAO_ECONTRADO" before 2014 and the
// account itself from 2014 on.
QString CONTA_CORRELACAO(CacheCorrelacao& cache, const QString& conta, const QString& uf, const QString& ano,
                         const QString& pula);

// The entities that report under the client's court code, as "(" + codes joined by "," + ")".
QString UG_MESMO_COD_ZOVRAN(db::Connection& cn);

// Appends one PCASP_LOG row (the database numbers it). Never raises: answers false when the row
// could not be written.
bool GRAVA_LOG_PCASP(db::Connection& cn, const QString& referencia, const QString& tipo, int versaoEventos,
                     const QString& versaoPrograma, const QString& loginUsuario);

}  // namespace zovran::datafiles
