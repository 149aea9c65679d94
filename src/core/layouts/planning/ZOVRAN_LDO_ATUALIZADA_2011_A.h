#pragma once
// Node model of the updated LDO: root "LDOAtualizada" with the header of the
// quadrimestre, the negative declaration and content of the initial LDO's shape.
// The classes are generated from ZOVRAN_LDO_ATUALIZADA_2011_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_LDO_ATUALIZADA_2011_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_LDO_ATUALIZADA_2011_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "LDOAtualizada";

// A new document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_LDO_ATUALIZADA.
inline TXMLLDOAtualizada_t newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLLDOAtualizada_t>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_LDO_ATUALIZADA_2011_A
