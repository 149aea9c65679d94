#pragma once
// The rows a kind has just staged, as its staging table holds them: an isolated run emits them
// without reading the table back.
//
// A row has every column of the table but CODIGO, which the table numbers: the rows are in the
// order they were stored, which is CODIGO's. A column the INSERT bound holds the bound value in
// the form the column stores it (db::storedForm); a column it left out is null. The table's
// trigger only numbers the rows, so that is what the table holds. Where it is not certain (a
// value whose stored form only the engine knows, a left-out column the table fills by itself), no
// row is kept and the table is to be read instead.
#include "platform/db/Row.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace zovran::contascorrentes {

class LinhasEncenadas {
public:
    // The table's columns as a read of it describes them (the statement is prepared, not run),
    // and those it fills by itself.
    LinhasEncenadas(db::Transaction& tx, const QString& tabela);

    // A row stored with these values, by column, in the INSERT's order after CODIGO (the same
    // columns for every row).
    void acrescenta(const std::vector<std::pair<QString, db::Value>>& valores);

    // False when what the table holds was not certain: linhas() then holds nothing.
    bool certas() const { return certas_; }
    const std::vector<db::Row>& linhas() const { return linhas_; }

private:
    db::ColumnSet tabela_;
    QStringList preenchidas_;                       // the columns the table fills by itself
    std::shared_ptr<const db::ColumnSet> colunas_;  // the rows' columns: the table's but CODIGO
    std::vector<int> origem_;                       // per column of the rows: its value's place, -1 none
    std::vector<db::Row> linhas_;
    bool certas_ = true;
};

}  // namespace zovran::contascorrentes
