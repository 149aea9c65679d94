// Kinds 33, 34, 35: rows not filled in yet.
#include "core/contascorrentes/Tipos.h"

namespace zovran::contascorrentes {

const Tipo& tipo33() {
    static const Tipo t{};
    return t;
}

const Tipo& tipo34() {
    static const Tipo t{};
    return t;
}

const Tipo& tipo35() {
    static const Tipo t{};
    return t;
}

}  // namespace zovran::contascorrentes
