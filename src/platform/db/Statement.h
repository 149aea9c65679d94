#pragma once
// Prepared statements with positional '?' parameters. No value is ever pasted into SQL text.
//
//   Statement st(tx, "SELECT ... WHERE UG = ? AND DATA <= ?");
//   st.bind(0, ug); st.bind(1, date);
//   st.open();
//   while (st.fetch()) { const Row& r = st.row(); ... }   // one row at a time, nothing held
//
// Parameters are sent with their own type (text in the connection's character set, Decimal as a
// scaled 64-bit integer, dates, ...) and the engine converts them to the column's; text bound to a
// BLOB parameter becomes a text blob. NUMERIC/DECIMAL columns come back as Decimal with the
// column's scale (whatever their storage: SMALLINT, INTEGER, BIGINT), BLOB SUB_TYPE TEXT as text,
// other blobs as QByteArray, CHAR with the engine's padding.
#include "platform/db/Connection.h"
#include "platform/db/Row.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace zovran::db {

using Params = std::vector<Value>;

namespace detail {
struct StatementImpl;
}

class Statement {
public:
    // Prepares; throws EngineError for a bad statement. datasetName is used in error texts
    // ("<name>: Field 'X' not found"); empty gives "Query".
    Statement(Transaction& tx, const QString& sql, const QString& datasetName = {});
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const;
    int paramCount() const;
    // The result columns (empty for a statement without output).
    const ColumnSet& columns() const;
    std::shared_ptr<const ColumnSet> sharedColumns() const;
    bool isSelect() const;

    // index is 0-based. Unbound parameters are null.
    void bind(int index, const Value& value);
    void bindAll(const Params& params);

    // Runs a statement; returns the rows it inserted, updated or deleted. A statement with an
    // output row (EXECUTE PROCEDURE, ... RETURNING) leaves it in row(). A SELECT is opened and
    // its first row (if any) is left in row(); the count is then 0.
    std::int64_t execute();
    // The same with new values for every parameter (a prepared statement run again).
    std::int64_t execute(const Params& params) {
        bindAll(params);
        return execute();
    }

    // Opens the cursor of a SELECT (closing an earlier one).
    void open();
    // Next row into row(); false at the end (the cursor is then closed).
    bool fetch();
    const Row& row() const;
    void close();

private:
    std::unique_ptr<detail::StatementImpl> d_;
};

// Every row of a SELECT, in memory.
std::vector<Row> query(Transaction& tx, const QString& sql, const Params& params = {});
// A statement that returns no rows; the rows affected.
std::int64_t exec(Transaction& tx, const QString& sql, const Params& params = {});
// The first column of the first row; null when there is no row.
Value scalar(Transaction& tx, const QString& sql, const Params& params = {});

// The same, each in a transaction of its own (read committed; committed when done).
std::vector<Row> query(Connection& cn, const QString& sql, const Params& params = {});
std::int64_t exec(Connection& cn, const QString& sql, const Params& params = {});
Value scalar(Connection& cn, const QString& sql, const Params& params = {});

// Streams the rows of a SELECT to fn(const Row&) one at a time; fn may return bool (false
// stops). Returns the number of rows passed to fn.
template <typename Fn>
std::int64_t forEachRow(Transaction& tx, const QString& sql, const Params& params, Fn&& fn) {
    Statement st(tx, sql);
    st.bindAll(params);
    st.open();
    std::int64_t n = 0;
    while (st.fetch()) {
        ++n;
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, const Row&>, bool>) {
            if (!fn(st.row())) {
                st.close();
                break;
            }
        } else {
            fn(st.row());
        }
    }
    return n;
}

// Runs a script of DDL/DML: statements end with ';' (or the terminator set by "SET TERM ^ ;"),
// quotes and comments are honoured, "COMMIT;" commits, DDL is committed as it goes; isql's own
// commands (SET SQL DIALECT, SET NAMES, SET AUTODDL, ..., CREATE DATABASE, CONNECT) are skipped. Everything left is
// committed at the end; on an error the open work is rolled back and the EngineError names the statement number.
// Returns the number of statements run.
int executeScript(Connection& cn, const QString& sqlText);
// Splits a script the same way (exposed for tests and tools).
QStringList splitScript(const QString& sqlText);

}  // namespace zovran::db
