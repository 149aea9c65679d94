#pragma once
// Column widths of the grids. A column narrower than its title or its values cuts them: an amount
// right-aligned in a narrow column loses its first digits with no mark, so the grids that show
// amounts size their columns to what they hold.
#include <QString>
#include <functional>

class QTableView;

namespace zovran::ui {

// Widens every column of the grid whose title needs more room than the column has; narrower
// titles keep their column's width. Called once the titles and widths are set.
void titulosInteiros(QTableView* grade);

// The widest a column of text grows to; a longer text is elided with "…".
inline constexpr int kLarguraMaximaTexto = 300;

// The text of a cell by row and column, to measure rows the grid does not show now (the rows a
// filter hides: clearing the filter then moves no column).
using TextoCelula = std::function<QString(int linha, int coluna)>;

// Exato: each column takes the width its rows ask for. SoAlarga: a column only grows, so that a
// grid refilled while the user works in it (a search at each keystroke, the rows that follow a
// current record) does not move its columns back and forth.
enum class Ajuste { Exato, SoAlarga };

// Sizes every visible column to its title and its widest value, measured in the grid's font made
// bold (a bold row fits too). An amount column (its title or its first cell right-aligned) takes
// its widest value whole, however wide; any other column stops at maxTexto, and the grid elides
// its longer texts with a mark (one line per row, no word wrap). Measured over the model's rows,
// or over `linhas` rows of `texto`.
void colunasPeloConteudo(QTableView* grade, Ajuste ajuste = Ajuste::Exato, int maxTexto = kLarguraMaximaTexto);
void colunasPeloConteudo(QTableView* grade, int linhas, const TextoCelula& texto, Ajuste ajuste = Ajuste::Exato,
                         int maxTexto = kLarguraMaximaTexto);

}  // namespace zovran::ui
