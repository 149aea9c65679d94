#pragma once
// Node model of the initial budget law: root "LOAInicial" with the header and the content (the law,
// the summary, the continued and the non-continued programs with their indicators and actions).
// The classes are generated from ZOVRAN_LOA_INICIAL_2011_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_LOA_INICIAL_2011_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_LOA_INICIAL_2011_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "LOAInicial";

// A new initial-LOA document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_LOA_INICIAL.
inline TXMLLOAInicial_t newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLLOAInicial_t>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_LOA_INICIAL_2011_A
