#pragma once
// Node model of the initial PPA: root "PPAInicial" with the PPA header and the content
// (the PPA law, the summary, the continued programs with their indicators and actions, the revenue
// estimates).
// The classes are generated from ZOVRAN_PPA_INICIAL_2014_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_PPA_INICIAL_2014_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_PPA_INICIAL_2014_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "PPAInicial";

// A new document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_PPA_INICIAL.
inline TXMLPPAInicial_t newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLPPAInicial_t>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_PPA_INICIAL_2014_A
