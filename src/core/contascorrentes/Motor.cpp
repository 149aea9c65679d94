#include "core/contascorrentes/Motor.h"

namespace zovran::contascorrentes {

bool tipoDisponivel(int tipo) {
    (void)tipo;
    return false;
}

void GERA_TAG(Contexto& ctx, int tipo) {
    (void)ctx;
    (void)tipo;
}

}  // namespace zovran::contascorrentes
