// Kinds 32 and 33: rows not filled in yet.
#include "core/contascorrentes/Tipos.h"

namespace zovran::contascorrentes {

const Tipo& tipo32() {
    static const Tipo t{};
    return t;
}

const Tipo& tipo33() {
    static const Tipo t{};
    return t;
}

}  // namespace zovran::contascorrentes
