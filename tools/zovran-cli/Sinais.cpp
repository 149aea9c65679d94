#include "Sinais.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "core/data/SinaisTermino.h"

namespace zovran::cli {
namespace {

std::mutex mutex_;
std::function<void()> funcao_;
std::atomic<bool> pedido_{false};

void leitor() {
    const sigset_t s = data::sinaisTermino();
    for (;;) {
        int sinal = 0;
        if (sigwait(&s, &sinal) != 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!funcao_) _exit(128 + sinal);
        pedido_ = true;
        funcao_();
    }
}

// Runs while the program is loaded, before main and before any thread of the engine.
const bool instalado = [] {
    const sigset_t s = data::sinaisTermino();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
    std::thread(leitor).detach();
    return true;
}();

}  // namespace

AoTerminar::AoTerminar(std::function<void()> fn) {
    (void)instalado;
    std::lock_guard<std::mutex> lock(mutex_);
    anterior_ = std::exchange(funcao_, std::move(fn));
}

AoTerminar::~AoTerminar() {
    // Waits for a call in progress: what the function reaches may go right after.
    std::lock_guard<std::mutex> lock(mutex_);
    funcao_ = std::move(anterior_);
}

bool terminoPedido() { return pedido_; }

}  // namespace zovran::cli
