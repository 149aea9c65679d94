#pragma once
// Node model of the planning register: root "CadastroPlanejamento" with the header, the laws and
// decrees, the programs with their indicators, the actions and the indicator register per program.
// The classes are generated from ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "CadastroPlanejamento";

// A new register document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_CADASTRO_PLANEJAMENTO.
inline TXMLCadastroPlanejamento newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLCadastroPlanejamento>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A
