#pragma once
// The ledger: account by account of the court's chart (CONPLA_TCE), the entries of the court's
// journal (CONDIA_TCE) in a period, each with the running balance after it, the account's balance
// before the period, its movement and its balance at the end. The balances before the period are
// read in one grouped query and found by account in memory; the entries come in one query, ordered
// by account, entity and date, and the running balance is computed as they arrive. Every value of
// the selection reaches the database bound.
#include "core/reports/Assinaturas.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/report/Report.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zovran::reports {

// The text of an entry type's item ("4 - Movimentação", any unknown type v: "v - Ajuste").
QString itemTipoRazao(int ie);
// The distinct entry types of the journal, in the order the database gives them.
QList<int> tiposRazao(db::Connection& cn);
// The entry type an item stands for: every digit before " - " (leading blanks ignored); nothing
// when the item starts with no digit.
std::optional<int> tipoDoItem(const QString& item);

// The ledger's selection, as its dialog holds it.
struct SelecaoRazao {
    enum Escopo { Consolidado = 0, Entidade = 1, Grupo = 2 };
    QString dbbalco;  // account code or prefix
    int REntidade = Consolidado;
    QString editempresa;              // entity code (scope Entidade)
    QString edgrupo;                  // entity-group code (scope Grupo)
    QString de, ate;                  // "DD/MM/YYYY"; empty or the empty mask: not given
    QString edVingrupo, edVinCodigo;  // LIKE patterns, as typed
    QString LGRUPO, LCODIGO;          // the names the vínculo fields found
    QString EDCONTA;                  // bank account
    QList<int> tipos;                 // the ticked entry types (none: every type)
    int Tag = 0;                      // 13 partial closing, 14 final closing, else normal
    QString EdPag = QStringLiteral("1");
};

// A "DD/MM/YYYY" date edit: nothing for an empty text or the empty mask, else the date; a text that
// is no valid date raises db::ConvertError.
std::optional<QDate> dataRazao(const QString& texto);

struct LinhaRazao {
    QString BALCO, TITCO, TIPO;
    QDate DATAE;
    QString DISCRI;
    std::optional<Decimal> DEBIT, CREDI;
    Decimal SALDO{0, 4};
    QString D_C;
    Decimal SALDO_ANTERIOR{0, 4};
    QString D_C_ANTERIOR;
    int UG = 0;
};

// One account of the ledger: its header, its rows (a range of the print's table) and its footer.
struct ContaRazao {
    QString BALCO, TITCO, TIPO;
    Decimal SALDO_ANTERIOR{0, 4};
    QString D_C_ANTERIOR;
    int primeira = 0, fim = 0;  // its rows: [primeira, fim) of Razao::tabela
    // No entry in the period: its one row of the table only opens its page (it prints no line),
    // under the balance before the period, a zero movement and that balance as the current one.
    bool semMovimento = false;
    Decimal SOMADEBIT{0, 2}, SOMACREDI{0, 2};
    Decimal SALDO{0, 4};  // the balance after its last row
    QString D_C;
    // The net movement: the debit or the credit excess, whichever is greater than zero; nothing when
    // debits equal credits.
    std::optional<Decimal> liquido() const;
    QString liquidoDC() const;  // "D", "C" or empty
};

// The conditions of one list: the balance before the period (A) or the movement (B), as SQL over
// CONDIA_TCE (alias D) joined to CONPLA_TCE (alias P) with bound values. *grupoVazio is set when the
// group has no entity (the caller warns once per print).
struct CondicoesRazao {
    QString sql;  // " AND ..." parts
    db::Params params;
};
CondicoesRazao condicoesRazao(db::Connection& cn, const SelecaoRazao& s, bool antes, bool* grupoVazio = nullptr);

// The balances before the period per account (debits minus credits of list A).
QHash<QString, Decimal> saldosAnterioresRazao(db::Connection& cn, const SelecaoRazao& s, bool* grupoVazio = nullptr);
// The rows of list B in account, entity and date order with the running balance, one call each.
void linhasRazao(db::Connection& cn, const SelecaoRazao& s, const QHash<QString, Decimal>& saldos,
                 const std::function<void(const LinhaRazao&)>& linha, bool* grupoVazio = nullptr);

// What one print of the ledger holds: the accounts, their rows, the header texts and the signatures.
// An account with a balance before the period and no entry in it is printed too (semMovimento).
// The rows are kept once, in the report's compact table (fields BALCO, DATAE, DISCRI, DEBIT, CREDI,
// SALDO, D_C, UG), which the report takes over.
struct Razao {
    std::vector<ContaRazao> contas;
    report::Table tabela;
    QString pEntidade, pEndereco, pCnpj, PPTIT, PPTIT1, exercicio;
    int tagRelatorio = 0;           // the first page's number minus 1
    std::array<bool, 3> regioes{};  // signature regions left, centre, right shown
    BlocosAssinatura assinaturas{};
    QString caption;
};

struct OpcoesRazao {
    QString pastaD;  // the stored signature file's folder
    // The signature dialog, on the entity the question named (its code as the signature file keeps
    // it), when VerificaAssinatura answers false (the print goes on without signatures).
    std::function<void(const QString& codigoEmpresa)> defineAssinatura;
};

// The print action's data: the queries, the header texts, the page offset and the signatures.
Razao preparaRazao(db::Connection& cn, const SelecaoRazao& s, const OpcoesRazao& o);
// The report of a prepared ledger (Letter paper, one account per page); it takes the rows over.
report::Report relatorioRazao(Razao&& r);
class TdmRelatorios;
// Before printing: the logo record and the layout manager (the stored default layout of the
// dialog's report, the footer stamp). An unreadable stored layout raises; nothing then prints.
void preparaImpressaoRazao(db::Connection& cn, report::Report& rep, TdmRelatorios& gerenciador);
// The lines of --dump: CONTA, ROW and RODAPE lines per account.
QStringList dumpRazao(const Razao& r);

// The amount texts of the ledger: movements with sign, balances without.
QString valorRazao(const Decimal& d);
QString saldoRazao(const Decimal& d);

// The chart's account of the ledger's account field: its code, kind ("S" a title) and title.
struct ContaPlanoRazao {
    QString BALCO, TIPO, TITCO;
};
std::optional<ContaPlanoRazao> contaDoPlano(db::Connection& cn, const QString& balco);

}  // namespace zovran::reports
