#include "platform/db/StatementCounter.h"

#include <atomic>

namespace zovran::db {
namespace {
std::atomic<std::int64_t> prepared{0};
std::atomic<std::int64_t> executed{0};
}  // namespace

StatementCounts statementCounts() { return {prepared.load(), executed.load()}; }

void resetStatementCounts() {
    prepared = 0;
    executed = 0;
}

namespace detail {
void countPrepared() { prepared.fetch_add(1, std::memory_order_relaxed); }
void countExecuted() { executed.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

}  // namespace zovran::db
