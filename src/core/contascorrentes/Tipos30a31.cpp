// Kinds 30 and 31: rows not filled in yet.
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

}  // namespace zovran::contascorrentes
