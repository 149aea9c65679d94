#pragma once
// Counts of the statements the db layer prepares and runs in this process, for the benchmark's
// "statements per package" (a query per record shows as a count that grows with the rows).
#include <cstdint>
#include <vector>

#include <QString>

#include "platform/db/Value.h"

namespace zovran::db {

struct StatementCounts {
    std::int64_t prepared = 0;  // Statement objects prepared
    std::int64_t executed = 0;  // cursors opened and statements executed
};

StatementCounts statementCounts();
void resetStatementCounts();

// A SELECT as it was opened: its text and the values bound to it.
struct OpenedSelect {
    QString sql;
    std::vector<Value> params;
};

// While a list is set, every SELECT cursor opened in this process is appended to it, so the
// benchmark can have a floor replay exactly the reads an operation made. nullptr stops it.
void recordOpenedSelects(std::vector<OpenedSelect>* into);

namespace detail {
void countPrepared();
void countExecuted();
void noteOpenedSelect(const QString& sql, const std::vector<Value>& params);
}  // namespace detail

}  // namespace zovran::db
