#pragma once
// SIGINT and SIGTERM in zovran-cli. Both are blocked in every thread from the program's load on
// (before the database engine starts its threads, so that the engine never runs a handler for
// them) and read by a thread of their own. While an AoTerminar lives, a signal calls its function
// from that thread (a command stops its work there: a run cancels the statement it runs); an inner
// AoTerminar stands for the outer one until it goes. Without one the signal ends the process with
// status 128 + the signal.
#include <functional>

namespace zovran::cli {

class AoTerminar {
public:
    explicit AoTerminar(std::function<void()> fn);
    ~AoTerminar();
    AoTerminar(const AoTerminar&) = delete;
    AoTerminar& operator=(const AoTerminar&) = delete;

private:
    std::function<void()> anterior_;
};

// A signal arrived while an AoTerminar lived.
bool terminoPedido();

}  // namespace zovran::cli
