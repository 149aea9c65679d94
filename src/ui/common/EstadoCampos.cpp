/*
 * Switches the widgets of a form between browse and edit state, and sorts a grid by a clicked
 * column. Both state functions go through aplicaTodos, which walks the form's descendants and
 * leaves out the inner parts of compound controls. For each widget papelDe derives a role from its
 * properties and Qt class, and aplica sets the enabled state, background and in some roles the
 * content by that role and the tag. ORDENA_GRID is independent of this and remembers the last
 * order in the proxy model's properties.
 */
#include "ui/common/EstadoCampos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace zovran::ui {

QColor corCinza() { return QColor(232, 232, 232); }

namespace {

// The role selects the treatment in aplica. RzDBNavigator and RzBitBtn come only from the "papel"
// property, as no Qt class maps to them.
enum class Papel {
    Nenhum,
    DBEdit,
    RzDBRadioGroup,
    RadioGroup,
    DBLookupComboBox,
    ComboBox,
    DateTimePicker,
    DBMemo,
    Memo,
    CheckBox,
    MaskEdit,
    Edit,
    EvDateEdit,
    SpeedButton,
    RzDBNavigator,
    DBGrid,
    BitBtn,
    RzBitBtn,
};

bool dataAware(const QWidget* w) { return !w->property("dataField").toString().isEmpty(); }

Papel papelDe(QWidget* w) {
    // The property is tested before the class, so a line edit marked "TEvDateEdit" is treated as a
    // date box even without a "dataField". An unrecognised text falls through to the class tests.
    const QString p = w->property("papel").toString();
    if (p == "TRzDBNavigator") return Papel::RzDBNavigator;
    if (p == "TRzBitBtn") return Papel::RzBitBtn;
    if (p == "TEvDateEdit") return Papel::EvDateEdit;
    if (p == "TMaskEdit") return Papel::MaskEdit;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (dataAware(w)) return Papel::DBEdit;
        return e->inputMask().isEmpty() ? Papel::Edit : Papel::MaskEdit;
    }
    if (qobject_cast<QGroupBox*>(w)) return dataAware(w) ? Papel::RzDBRadioGroup : Papel::RadioGroup;
    if (qobject_cast<QComboBox*>(w)) return dataAware(w) ? Papel::DBLookupComboBox : Papel::ComboBox;
    if (qobject_cast<QDateTimeEdit*>(w)) return dataAware(w) ? Papel::EvDateEdit : Papel::DateTimePicker;
    if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return dataAware(w) ? Papel::DBMemo : Papel::Memo;
    if (qobject_cast<QCheckBox*>(w)) return Papel::CheckBox;
    if (qobject_cast<QToolButton*>(w)) return Papel::SpeedButton;
    if (qobject_cast<QPushButton*>(w)) return Papel::BitBtn;
    if (qobject_cast<QAbstractItemView*>(w)) return Papel::DBGrid;
    return Papel::Nenhum;
}

// Both colours are read from the application palette at each call, so a changed theme shows at the
// next state change.
QColor corJanela() { return QApplication::palette().color(QPalette::Base); }
QColor corFace() { return QApplication::palette().color(QPalette::Button); }

void pinta(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    // Sets the role in all colour groups, so that the colour also shows while the control is
    // disabled.
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
}

void limpa(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

void somenteLeitura(QWidget* w, bool ro) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setReadOnly(ro);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setReadOnly(ro);
}

bool botaoDeConfirmacao(const QWidget* w) {
    // Upper case makes the comparison ignore the case of the object name.
    const QString n = w->objectName().toUpper();
    return n == "BTNOK" || n == "BTAUX" || n == "BTNCANCEL";
}

void aplica(QWidget* w, bool edicao) {
    const int tag = w->property("tag").toInt();
    const Papel papel = papelDe(w);
    switch (papel) {
        case Papel::Nenhum:
            return;
        case Papel::DBEdit:
        case Papel::DBLookupComboBox:
        case Papel::DateTimePicker:
            w->setEnabled(edicao);
            pinta(w, edicao ? corJanela() : corCinza());
            return;
        case Papel::RzDBRadioGroup:
        case Papel::CheckBox:
            // Tag 99 leaves the control as it was, in both states.
            if (tag != 99) w->setEnabled(edicao);
            return;
        case Papel::RadioGroup:
            // Tag 98 works in reverse: off in edit state, on in browse state. In browse state tag
            // 99 stays on only if it is on already, and other tags go off.
            if (edicao)
                w->setEnabled(tag != 98);
            else
                w->setEnabled(tag == 98 || (tag == 99 && w->isEnabled()));
            return;
        case Papel::ComboBox:
            w->setEnabled(edicao);
            pinta(w, edicao ? corJanela() : corCinza());
            // Index -1 empties the selection on the way to browse state, except with tag 99. The
            // cast relies on papelDe giving this role only to a QComboBox.
            if (!edicao && tag != 99) static_cast<QComboBox*>(w)->setCurrentIndex(-1);
            return;
        case Papel::DBMemo:
            // The enabled state is not touched: a read-only memo can still be scrolled and its
            // text copied, which a disabled one would not allow.
            somenteLeitura(w, !edicao);
            pinta(w, edicao ? corJanela() : corCinza());
            return;
        case Papel::Memo:
            // Tag 99 keeps its text, colour and enabled state. Otherwise the memo is emptied in
            // both states.
            if (tag == 99) return;
            w->setEnabled(edicao);
            pinta(w, edicao ? corJanela() : corCinza());
            limpa(w);
            return;
        case Papel::MaskEdit:
        case Papel::Edit:
            // Boxes that are not data-aware lose their text on entering edit state as well as on
            // leaving it. A value that must survive has to be set after the state change.
            w->setEnabled(edicao);
            pinta(w, edicao ? corJanela() : corCinza());
            limpa(w);
            return;
        case Papel::EvDateEdit:
            if (tag == 99) return;
            w->setEnabled(edicao);
            pinta(w, edicao ? corJanela() : corCinza());
            return;
        case Papel::SpeedButton:
            // In browse state only tag 99 stays on. The button named "spHelpForm" is then left as
            // it is.
            if (edicao)
                w->setEnabled(true);
            else if (w->objectName() != "spHelpForm")
                w->setEnabled(tag == 99);
            return;
        case Papel::RzDBNavigator:
            // With tag 2 the navigator is on only in edit state, with other tags only in browse
            // state.
            w->setEnabled(edicao ? tag == 2 : tag != 2);
            return;
        case Papel::DBGrid:
            if (tag == 2) {
                w->setEnabled(edicao);
                pinta(w, edicao ? QColor(Qt::white) : corFace());
            } else {
                w->setEnabled(!edicao);
                // An ordinary grid is white in browse state and has the button colour in edit
                // state. Tag 55 swaps the two colours, but is enabled in the same way.
                pinta(w, (tag == 55) == !edicao ? corFace() : QColor(Qt::white));
            }
            return;
        case Papel::BitBtn:
        case Papel::RzBitBtn: {
            // In browse state the confirm, auxiliary and cancel buttons are off and the others on;
            // the reverse in edit state; tag 2 inverts the role.
            const bool confirma = botaoDeConfirmacao(w);
            // Tag 3 makes an ordinary button available in both states: browse already gives on,
            // and edit is forced on. Tag 66 with the RzBitBtn role follows the edit state whatever
            // the button's name.
            bool on = confirma == edicao;
            if (tag == 2) on = !on;
            if (edicao && tag == 3) on = true;
            if (papel == Papel::RzBitBtn && tag == 66) on = edicao;
            w->setEnabled(on);
            return;
        }
    }
}

// A part of a compound control (the list of a combo box, the editor of a date box, the viewport
// of a grid): the control itself is treated, not its parts.
bool parteInterna(const QWidget* w, const QWidget* form) {
    // Group boxes and plain containers are not in the list, so the controls inside them are still
    // treated. Date boxes are covered by QAbstractSpinBox, from which QDateTimeEdit derives.
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p))
            return true;
        if (p->isWindow()) return true;  // a popup of a control
    }
    return false;
}

void aplicaTodos(QWidget* form, bool edicao) {
    if (!form) return;
    // The search goes down through all levels, so controls on nested containers are included; the
    // form itself is not.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (!parteInterna(w, form)) aplica(w, edicao);
}

}  // namespace

void BLOQUEIA_CAMPOS(QWidget* form) { aplicaTodos(form, false); }
void LIBERA_CAMPOS(QWidget* form) { aplicaTodos(form, true); }

void ORDENA_GRID(QTableView* grid, int column) {
    if (!grid) return;
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(grid->model());
    if (!proxy || !proxy->sourceModel() || column < 0 || column >= proxy->columnCount()) return;
    QString field = proxy->headerData(column, Qt::Horizontal, kFieldNameRole).toString();
    if (field.isEmpty()) field = proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();

    // For a field "NOME" with neither property set, the first click leaves "idxNOMEAsc", the
    // second finds that name and leaves "idxNOMEDec", and the third does not match "Asc" and goes
    // back to ascending.
    Qt::SortOrder order = Qt::AscendingOrder;
    const QString current = proxy->property("indexName").toString();
    if (!current.isEmpty()) {
        // An index of ours is in use: the same field alternates, another field starts ascending.
        if (current == "idx" + field + "Asc") order = Qt::DescendingOrder;
    } else if (proxy->property("indexFieldNames").toString() == field && !field.isEmpty()) {
        // Already ordered by that field: the first click reverses it.
        order = Qt::DescendingOrder;
    }
    // Rows are compared by what the source model returns for display, so a number delivered as
    // text sorts as text.
    proxy->setSortRole(Qt::DisplayRole);
    proxy->sort(column, order);
    // Once this name is set, "indexFieldNames" no longer takes part in the choice of order.
    proxy->setProperty("indexName", "idx" + field + (order == Qt::AscendingOrder ? "Asc" : "Dec"));
    if (proxy->rowCount() > 0) grid->setCurrentIndex(proxy->index(0, column));
    grid->scrollToTop();
}

}  // namespace zovran::ui
