// Kinds 28 and 29: rows not filled in yet.
#include "core/contascorrentes/Tipos.h"

namespace zovran::contascorrentes {

const Tipo& tipo28() {
    static const Tipo t{};
    return t;
}

const Tipo& tipo29() {
    static const Tipo t{};
    return t;
}

}  // namespace zovran::contascorrentes
