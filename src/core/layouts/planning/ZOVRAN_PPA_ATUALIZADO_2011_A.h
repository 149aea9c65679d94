#pragma once
// Node model of the updated PPA: root "PPAAtualizado" with the header of the
// quadrimestre, the negative declaration and content of the initial PPA's shape.
// The classes are generated from ZOVRAN_PPA_ATUALIZADO_2011_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_PPA_ATUALIZADO_2011_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_PPA_ATUALIZADO_2011_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "PPAAtualizado";

// A new document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_PPA_ATUALIZADO.
inline TXMLPPAAtualizado_t newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLPPAAtualizado_t>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_PPA_ATUALIZADO_2011_A
