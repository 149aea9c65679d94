/*
 * Process-wide atomic counters and one optional pointer to a list. Counting uses relaxed order, as
 * the counters publish no other data, and an opened SELECT is copied only while the pointer is
 * set.
 */
#include "platform/db/StatementCounter.h"

#include <atomic>

namespace zovran::db {
namespace {
std::atomic<std::int64_t> prepared{0};
std::atomic<std::int64_t> executed{0};
std::atomic<std::vector<OpenedSelect>*> recorder{nullptr};
}  // namespace

StatementCounts statementCounts() { return {prepared.load(), executed.load()}; }

void resetStatementCounts() {
    prepared = 0;
    executed = 0;
}

// The list stays the caller's: pass nullptr here before destroying it.
void recordOpenedSelects(std::vector<OpenedSelect>* into) { recorder = into; }

namespace detail {
void countPrepared() { prepared.fetch_add(1, std::memory_order_relaxed); }
void countExecuted() { executed.fetch_add(1, std::memory_order_relaxed); }
void noteOpenedSelect(const QString& sql, const std::vector<Value>& params) {
    if (auto* into = recorder.load(std::memory_order_relaxed)) into->push_back({sql, params});
}
}  // namespace detail

}  // namespace zovran::db
