/*
 * Reads back values of the row being staged by column name, and resolves a kind number to its
 * table row, with the staging table and item names looked up in the kind registry.
 */
#include "core/contascorrentes/Tipos.h"

#include "core/tiposcc/TiposContasCorrentes.h"

namespace zovran::contascorrentes {

db::Value Registro::valor(const QString& coluna) const {
    for (const auto& [c, v] : valores_)
        if (c == coluna) return v;
    // A name that was never defined gives the same null as a column left empty.
    return {};
}

const char* Tipo::tabela() const {
    const tiposcc::TipoContaCorrente* id = tiposcc::tipoContaCorrente(numero);
    return id ? id->tabela : nullptr;
}

const char* Tipo::elemento() const {
    const tiposcc::TipoContaCorrente* id = tiposcc::tipoContaCorrente(numero);
    return id ? id->elemento : nullptr;
}

const Tipo* tipoDoNumero(int numero) {
    using Linha = const Tipo& (*)();
    // The index is the kind number, so 0 and 13 hold null to keep the rest aligned. Functions are
    // stored rather than rows, so a row is only asked for when its kind is looked up.
    static const Linha tabela[] = {nullptr, &tipo01, &tipo02, &tipo03, &tipo04, &tipo05, &tipo06, &tipo07, &tipo08,
                                   &tipo09, &tipo10, &tipo11, &tipo12, nullptr, &tipo14, &tipo15, &tipo16, &tipo17,
                                   &tipo18, &tipo19, &tipo20, &tipo21, &tipo22, &tipo23, &tipo24, &tipo25, &tipo26,
                                   &tipo27, &tipo28, &tipo29, &tipo30, &tipo31, &tipo32, &tipo33, &tipo34, &tipo35};
    if (numero < 1 || numero >= int(std::size(tabela)) || !tabela[numero]) return nullptr;
    const Tipo& t = tabela[numero]();
    // A row not filled in yet (no staging table) is a kind not built.
    return t.tabela() ? &t : nullptr;
}

}  // namespace zovran::contascorrentes
