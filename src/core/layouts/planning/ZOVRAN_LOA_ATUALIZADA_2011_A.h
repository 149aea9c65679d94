#pragma once
// Node model of the updated budget law of a quadrimestre: root "LOAAtualizada" with the header
// (closing month included) and either the negative declaration or the content: the laws and
// decrees, the summary, the continued and the non-continued programs, and the annex-18 table of
// budget alterations. The classes are generated from ZOVRAN_LOA_ATUALIZADA_2011_A.table.h.
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::ZOVRAN_LOA_ATUALIZADA_2011_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/planning/ZOVRAN_LOA_ATUALIZADA_2011_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

// The action's interface names of this layout.
using IXMLAcaoDoProgramaLOAAtual_t = TXMLAcaoDoProgramaLOA_t;
using IXMLAcaoDoProgramaLOAAtual_tList = TXMLAcaoDoProgramaLOA_tList;

inline constexpr const char* kRootName = "LOAAtualizada";

// A new updated-LOA document set up as every planning document (LayoutPlanejamento.h); layoutName is
// LAYOUT_LOA_ATUALIZADA.
inline TXMLLOAAtualizada_t newDocument(Document& doc, const QString& layoutName) {
    return planejamento::newDocument<TXMLLOAAtualizada_t>(doc, kRootName, layoutName);
}

}  // namespace zovran::layouts::ZOVRAN_LOA_ATUALIZADA_2011_A
