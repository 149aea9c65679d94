#pragma once
// Node model of the contas-correntes file: root "DetalheMovimentoMensal", the monthly header and one
// "ContasCorrentes" element with a list per detail kind (34 kinds, 1 to 35 without 13).
// The classes are generated from ZOVRAN_CONTASCORRENTES_2014_A.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::ZOVRAN_CONTASCORRENTES_2014_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "DetalheMovimentoMensal";

// The document set-up every generator of this file performs: root "DetalheMovimentoMensal" bound in no
// namespace, version "1.0", encoding "ISO-8859-1", the namespace declarations in the layout's order
// and "xsi:schemaLocation". layoutName is "ZOVRAN_CONTASCORRENTES_" + layout year + "_A" (months 1 to 12), or its
// "_13_" / "_14_" forms.
TXMLDetalheMovimentoMensal_t newDocument(Document& doc, const QString& layoutName);
// The same declarations, for callers that set the document up themselves.
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::ZOVRAN_CONTASCORRENTES_2014_A
