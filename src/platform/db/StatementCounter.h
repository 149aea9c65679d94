#pragma once
// Counts of the statements the db layer prepares and runs in this process, for the benchmark's
// "statements per package" (a query per record shows as a count that grows with the rows).
#include <cstdint>

namespace zovran::db {

struct StatementCounts {
    std::int64_t prepared = 0;  // Statement objects prepared
    std::int64_t executed = 0;  // cursors opened and statements executed
};

StatementCounts statementCounts();
void resetStatementCounts();

namespace detail {
void countPrepared();
void countExecuted();
}  // namespace detail

}  // namespace zovran::db
