#pragma once
// Node model of the initial LDO: root "LDOInicial" with the plain header and the content
// (the LDO law, the summary, the fiscal targets, the programs given priority).
// The classes are generated from ZOVRAN_LDO_INICIAL_2011_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_LDO_INICIAL_2011_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_LDO_INICIAL_2011_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "LDOInicial";

// A new document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_LDO_INICIAL.
inline TXMLLDOInicial_t newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLLDOInicial_t>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_LDO_INICIAL_2011_A
