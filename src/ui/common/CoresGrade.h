#pragma once
// The register forms' grid colours: black text, rows with an odd record number on EF EF E6, the
// others on F7 F7 EF, the selected or focused cell on F7 DE 9C.
class QAbstractItemView;

namespace zovran::ui {

void pintaGradeRegistros(QAbstractItemView* grade);

}  // namespace zovran::ui
