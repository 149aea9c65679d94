#include "core/contascorrentes/Tipos.h"

namespace zovran::contascorrentes {

db::Value Registro::valor(const QString& coluna) const {
    for (const auto& [c, v] : valores_)
        if (c == coluna) return v;
    return {};
}

const Tipo* tipoDoNumero(int numero) {
    using Linha = const Tipo& (*)();
    static const Linha tabela[] = {nullptr, &tipo01, &tipo02, &tipo03, &tipo04, &tipo05, &tipo06, &tipo07, &tipo08, &tipo09};
    if (numero < 1 || numero >= int(std::size(tabela)) || !tabela[numero]) return nullptr;
    return &tabela[numero]();
}

}  // namespace zovran::contascorrentes
