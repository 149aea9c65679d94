#pragma once
// The shared routines over a form's widgets: the sort of a grid by a clicked column title
// (ORDENA_GRID) and the browse and edit states of a register form (BLOQUEIA_CAMPOS,
// LIBERA_CAMPOS).
//
// Conventions the form's widgets follow (dynamic properties set when the form is built):
//   "tag"       integer, the design tag (2, 3, 55, 66, 98 and 99 change the treatment);
//   "dataField" the field a data-aware control is bound to: a QLineEdit, QComboBox, QGroupBox,
//               QDateTimeEdit or QPlainTextEdit/QTextEdit with it is the data-aware kind;
//   "papel"     overrides the role of a widget when its Qt class alone does not tell it:
//               "TRzDBNavigator", "TRzBitBtn", "TEvDateEdit", "TMaskEdit".
// Roles by class: QLineEdit (TEdit, or TMaskEdit with an input mask, TDBEdit when data-aware),
// QGroupBox (TRadioGroup / TRzDBRadioGroup), QComboBox (TComboBox / TDBLookupComboBox),
// QDateTimeEdit (TDateTimePicker / TEvDBDateEdit), QPlainTextEdit and QTextEdit (TMemo / TDBMemo),
// QCheckBox, QToolButton (TSpeedButton), QAbstractItemView (TDBGrid), QPushButton (TBitBtn).
#include <QColor>
#include <QString>

class QTableView;
class QWidget;

namespace zovran::ui {

// The colour of a control that cannot be typed into: RGB (232, 232, 232).
QColor corCinza();

// Browse state of every widget of the form, in creation order.
void BLOQUEIA_CAMPOS(QWidget* form);
// Edit state.
void LIBERA_CAMPOS(QWidget* form);

// The model role under which a column's header gives its field name (DisplayRole when empty).
inline constexpr int kFieldNameRole = 0x0100 + 77;

// Sorts the grid's rows by the clicked column: ascending on the first click on a column, then
// alternating; a grid already ordered by that field (the proxy's "indexFieldNames" property)
// starts descending. Needs the grid's model to be a QSortFilterProxyModel (over the dataset's
// model); otherwise nothing happens. Leaves the grid on its first row. The index in use is kept
// in the proxy's "indexName" property ("idx" + field + "Asc" or "Dec").
void ORDENA_GRID(QTableView* grid, int column);

}  // namespace zovran::ui
