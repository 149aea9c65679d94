#include "core/tiposcc/TiposContasCorrentes.h"

#include <span>

namespace zovran::tiposcc {

// Every list of kind numbers names each kind once.
constexpr bool cadaTipoUmaVez(std::span<const int> ordem) {
    if (ordem.size() != TIPOS.size()) return false;
    for (const TipoContaCorrente& t : TIPOS) {
        int vezes = 0;
        for (int n : ordem) vezes += n == t.numero;
        if (vezes != 1) return false;
    }
    return true;
}
static_assert(cadaTipoUmaVez(ORDEM_TABELAS_MENSAL));
static_assert(cadaTipoUmaVez(ORDEM_SECOES_INCORPORACAO));

}  // namespace zovran::tiposcc
