// Kinds 30, 31, 32: rows not filled in yet.
#include "core/contascorrentes/Tipos.h"

namespace zovran::contascorrentes {

const Tipo& tipo30() {
    static const Tipo t{};
    return t;
}

const Tipo& tipo31() {
    static const Tipo t{};
    return t;
}

const Tipo& tipo32() {
    static const Tipo t{};
    return t;
}

}  // namespace zovran::contascorrentes
