#pragma once
// Node model of the bank-reconciliation file: root "ConciliacoesBancarias", the monthly header, an optional
// negative declaration and one "Conciliacao" per reconciled bank account.
//
// The default namespace is declared with a trailing blank inside the quotes, so that the "cb"
// prefix (the same URI without the blank) is not skipped as already declared; the XML file writer
// removes that blank when it saves the file.
// The classes are generated from ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/monthly/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "ConciliacoesBancarias";

// The document set-up every generator of this file performs: root "ConciliacoesBancarias" bound in no
// namespace, version "1.0", encoding "ISO-8859-1", the namespace declarations in the layout's order
// and "xsi:schemaLocation". layoutName is "ZOVRAN_CONCILIACOESBANCARIASMENSAIS_" + layout year + "_A".
TXMLConciliacoesBancarias_t newDocument(Document& doc, const QString& layoutName);
// The same declarations, for callers that set the document up themselves.
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A
