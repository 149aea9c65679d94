#pragma once
// Where the rows of a load go: one row per record, filled column by column by the value mapping
// and handed to a sink. The database sink prepares one INSERT per table and column list, turns
// each value into its column's type and runs the insert at once, inside the load's transaction;
// the memory sink keeps the rows (tests, fuzzing).
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zovran::incorporation {

// A value the column cannot take as its type (a non-numeric amount, a malformed number, a column
// the table lacks): it ends the load, which is rolled back.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// One row being assembled: values by column name (upper case), in the order first assigned.
class Linha {
public:
    Linha() = default;
    Linha(QString tabela, int linhaXml) : tabela_(std::move(tabela)), linhaXml_(linhaXml) {}

    const QString& tabela() const { return tabela_; }
    int linhaXml() const { return linhaXml_; }  // line of the record's start in the file

    // Assigns a column; an empty text leaves the column empty (null).
    void set(const QString& coluna, const db::Value& valor);
    const db::Value& get(const QString& coluna) const;  // null when never assigned
    QString texto(const QString& coluna) const { return get(coluna).toString(); }
    bool tem(const QString& coluna) const;
    const std::vector<std::pair<QString, db::Value>>& valores() const { return valores_; }

private:
    QString tabela_;
    int linhaXml_ = 0;
    std::vector<std::pair<QString, db::Value>> valores_;
};

class Destino {
public:
    virtual ~Destino() = default;
    // Raises ErroConversao when the table lacks the column (checked as the mapping assigns it).
    virtual void exigeColuna(const QString& tabela, const QString& coluna) = 0;
    // Takes the row to write; raises ErroConversao for a value its column cannot take. The row may
    // be written later, in the order taken, by escreve() at the latest: a row the database refuses
    // then goes to recusada with the database's text (the load goes on and counts it).
    virtual void grava(const Linha& linha) = 0;
    // Writes the rows taken and not written yet.
    virtual void escreve() {}

    // A row the database refused: its table, the line of its record and the database's text.
    std::function<void(const QString& tabela, int linhaXml, const QString& texto)> recusada;
};

// Inserts into the exercise database inside the given transaction. Text goes to number columns
// read as a "."-decimal exactly (never through a double or the decimal comma), to integer columns
// as a whole number (leading zeros allowed), to text columns as it is. The values are converted as
// a row is taken; the rows are inserted a few hundred at a time, each through its prepared INSERT
// (the engine works faster on a run of inserts than between the reads of the file). Rows taken and
// not written when it goes are never written (the load is rolled back).
class DestinoBanco : public Destino {
public:
    explicit DestinoBanco(db::Transaction& tx);
    ~DestinoBanco() override;
    void exigeColuna(const QString& tabela, const QString& coluna) override;
    void grava(const Linha& linha) override;
    void escreve() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Keeps the rows in memory. Columns are not checked (every table has every column).
class DestinoMemoria : public Destino {
public:
    void exigeColuna(const QString&, const QString&) override {}
    void grava(const Linha& linha) override;
    const std::vector<Linha>& linhas() const { return linhas_; }

private:
    std::vector<Linha> linhas_;
};

}  // namespace zovran::incorporation
