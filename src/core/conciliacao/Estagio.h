#pragma once
// The data of the reconciliation package held in memory: the bank account rows (CdsDescon) with
// each account's selection of the month, the staged rows of the exercise and month
// (QVL_CONCILIA, QVL_CONCILIAMOV) as they stand once the run's accounts are staged, and what the
// file takes from them. Each is read once; where a query joined or grouped rows, the same rule is
// applied here as the engine applies it: account codes compare without trailing blanks, a code
// of several bank account rows counts once per row, texts order by their Windows-1252 codes.
#include "core/conciliacao/Comum.h"
#include "platform/db/Statement.h"
#include "platform/text/Decimal.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace zovran::conciliacao::detail {

// The engine's ascending order of two values of one column: a missing value first; texts by their
// Windows-1252 codes, the shorter one padded with blanks. Negative, 0 or positive.
int compara(const db::Value& a, const db::Value& b);
int comparaTexto(const QString& a, const QString& b);

// Every row of DESCON with its entity, its chart and its selection of the month.
class Descon {
public:
    Descon(db::Connection& cn, const Filtro& filtro, const QString& mm);

    // The methods take an account code without its trailing blanks.
    // The first row of the code (CdsDescon located on CONTA); null when there is none.
    const db::Row* primeira(const QString& conta) const;
    // Rows of the code that pass the entity filter, outside the "3111" chart, of an entity in
    // TABEMPRESA, when the code is selected for the month ('S'): how many times the code's
    // balances enter the account query.
    int contasDoMes(const QString& conta) const;
    // Rows of the code outside the "3111" chart (the items query's join).
    int foraDo3111(const QString& conta) const;
    // Rows of the code that pass the entity filter.
    int naEntidade(const QString& conta) const;
    // Whether the code is selected for the month.
    bool selecionada(const QString& conta) const;
    // The CONTA_XML of each row of the code.
    std::vector<db::Value> contasXml(const QString& conta) const;
    // Accounts of the month already sent: any (the complement document type); outside the "3111"
    // chart (the complement file).
    bool enviadas(bool tambem3111) const;

private:
    struct Linha {
        db::Row row;
        bool fora3111, naEntidade, temEmpresa;
        QString sit;
    };
    const std::vector<int>& daConta(const QString& conta) const;

    std::vector<Linha> linhas_;
    QHash<QString, std::vector<int>> porConta_;
};

// A staged bank account row and a staged item.
struct ContaEstagiada {
    QString conta;  // CONTA_TULK without trailing blanks
    db::Value banco, contaXml, dvConta, agencia, dvAgencia;
    std::optional<Decimal> saldoBanco, saldoContabil;
};
struct ItemEstagiado {
    QString conta;  // CONTA_TULK without trailing blanks
    db::Value tipo, historico, data;
    std::optional<Decimal> valor;
};

// The staged rows of an exercise and month.
struct Estagio {
    std::vector<ContaEstagiada> contas;
    std::vector<ItemEstagiado> itens;

    static Estagio le(db::Transaction& tx, const QString& exerc, const QString& mm);
    // The accounts with rows (their codes without trailing blanks).
    QSet<QString> codigos() const;
    // Leaves out the rows of the accounts.
    void semContas(const QSet<QString>& contas);
};

// A bank account of the file: the staged rows of one bank identification.
struct ContaBancaria {
    const ContaEstagiada* conta;  // the first row of the identification
    Decimal saldoBanco{0, 2}, saldoContabil{0, 2};
    std::vector<const ItemEstagiado*> itens;  // summed by kind, date and description, in their order
    std::vector<QString> membros;             // the ledger accounts, by code
};

// The bank accounts of the file in their order: the staged rows of ledger accounts of the run's
// entities selected for the month, merged and summed by bank identification; with them the items
// and ledger accounts of their identification (bank, agency, account and the two check digits, a
// blank one standing for a blank or missing one).
struct Conciliacoes {
    std::vector<ContaBancaria> bancos;
    std::vector<ItemEstagiado> somados;  // the summed items the bank accounts point to

    Conciliacoes(const Estagio& estagio, const Descon& descon);
};

}  // namespace zovran::conciliacao::detail
