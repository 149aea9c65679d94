#pragma once
// The staging rows of a kind written a run at a time: one EXECUTE BLOCK of a fixed number of
// INSERTs, each with the columns and values the kind's single-row INSERT takes. The block's
// parameters take each column's own type (as the table declares it), so a value reaches its column
// converted as through the single-row INSERT; the rows are inserted in the order given, and the
// table's trigger numbers them as it numbers single rows.
//
// A block the database refuses leaves nothing of it in the table (the statement is undone whole):
// its rows are then to be written one by one, so that each refused row is told apart.
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::contascorrentes {

class LoteInsercoes {
public:
    // colunas: the INSERT's columns in its order; linhas: the rows of a run.
    LoteInsercoes(db::Transaction& tx, const QString& tabela, const QStringList& colunas, int linhas);

    int linhas() const { return linhas_; }
    // Inserts a run of exactly linhas() rows, each with a value per column; raises the database's
    // error when it refuses the block.
    void executa(const std::vector<const db::Params*>& valores);

private:
    int linhas_;
    size_t colunas_;
    db::Params todos_;
    db::Statement bloco_;
};

}  // namespace zovran::contascorrentes
