#pragma once
// Column widths of the forms' grids are those of the original screens, measured in a smaller
// font than the one the program draws with; a title wider than its column would be cut.
class QTableView;

namespace zovran::ui {

// Widens every column of the grid whose title needs more room than the column has; narrower
// titles keep their column's width. Called once the titles and widths are set.
void titulosInteiros(QTableView* grade);

}  // namespace zovran::ui
