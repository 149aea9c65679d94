/*
 * Shows a shared dataset as a sortable three-column table and writes an edited code back to it.
 * The model keeps no copy of the rows: a read of a cell first moves the dataset's own cursor to
 * the record through posiciona, then takes the field. Whatever reopens or reloads the dataset has
 * to run inside redefine, so that the views drop their old rows and indexes. The grid works on
 * rows of the sort proxy, and linhaModelo turns such a row into a model row, which is the record
 * number less one.
 */
#include "ui/config/GradeCodigos.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>

#include "core/data/AppException.h"
#include "ui/common/TitulosGrade.h"

namespace zovran::ui::config {

using zovran::config::Lista;

namespace {
// From a colour written as blue, green and red bytes ($BBGGRR).
QColor deBgr(unsigned bgr) { return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)); }
}  // namespace

// The selection colour wins over the stripes. The constants carry blue in the high byte: 0x66CCFF
// becomes red FF, green CC, blue 66.
QColor corLinha(int recNo, bool selecionada) {
    if (selecionada) return deBgr(0x66CCFF);
    return recNo % 2 == 1 ? deBgr(0xE6EFEF) : deBgr(0xEFF7F7);
}

// ---- ModeloCodigos ----

ModeloCodigos::ModeloCodigos(Lista lista, QObject* parent) : QAbstractTableModel(parent), lista_(lista) {}

// The name of the key field differs in each list, while NOME and CODZOVRAN are read under the same
// name in all of them.
QString ModeloCodigos::colunaChave() const {
    switch (lista_) {
        case Lista::Entidade:
            return QStringLiteral("EMPRESA");
        case Lista::Orgao:
            return QStringLiteral("UO");
        case Lista::Unidade:
            return QStringLiteral("CODLO");
    }
    return {};
}

void ModeloCodigos::reabre() {
    redefine([this] { zovran::config::reabre(lista_); });
}

void ModeloCodigos::redefine(const std::function<void()>& passo) {
    beginResetModel();
    try {
        passo();
    } catch (...) {
        // A reset that was begun must also be ended when the step throws, or the attached views
        // would stay in the middle of it. The exception then goes on to the caller.
        endResetModel();
        throw;
    }
    endResetModel();
}

// Although const, this moves the cursor of the shared dataset, so other users of that dataset see
// the current record change. Rows count from 0 and records from 1: row 0 is record 1.
bool ModeloCodigos::posiciona(int row) const {
    data::TDataSet& ds = zovran::config::datasetDe(lista_);
    if (!ds.isOpen() || row < 0 || row >= ds.recordCount()) return false;
    // The cursor stays where it is unless the dataset is browsing; until then data() gives empty
    // cells and setData() refuses.
    if (ds.state() != db::RowSetState::Browse) return false;
    if (ds.recNo() != row + 1) ds.setRecNo(row + 1);
    return true;
}

int ModeloCodigos::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const data::TDataSet& ds = zovran::config::datasetDe(lista_);
    return ds.isOpen() ? ds.recordCount() : 0;
}

int ModeloCodigos::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ModeloCodigos::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (!posiciona(index.row())) return {};
    const data::TDataSet& ds = zovran::config::datasetDe(lista_);
    const QString coluna = index.column() == 0   ? colunaChave()
                           : index.column() == 1 ? QStringLiteral("NOME")
                                                 : QStringLiteral("CODZOVRAN");
    const db::Field f = ds.field(coluna);
    if (f.isNull()) return QString();
    // As text "10" would come before "9"; as numbers 9 comes first. A value that does not parse
    // stays text, and so do the keys of the other two lists, which keep any leading zeros.
    if (index.column() == COLUNA_CODIGO || (index.column() == 0 && lista_ == Lista::Entidade)) {
        // Numbers sort as numbers.
        bool ok = false;
        const qlonglong n = f.toTrimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return f.toTrimmed();
}

QVariant ModeloCodigos::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case 0:
            return QStringLiteral("COD.TULK");
        case 1:
            return QStringLiteral("NOME");
        case 2:
            return QStringLiteral("COD.ZOVRAN");
    }
    return {};
}

Qt::ItemFlags ModeloCodigos::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == COLUNA_CODIGO) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloCodigos::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != COLUNA_CODIGO || role != Qt::EditRole) return false;
    if (!posiciona(index.row())) return false;
    try {
        // The code goes to the record that is current in the dataset, which is why posiciona has
        // to succeed first.
        zovran::config::gravaCodigo(lista_, value.toString());
    } catch (const std::exception& e) {
        data::AppException(e);
        return false;
    }
    // The whole row is announced, so the views read it again and the proxy can move it to its
    // sorted place.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
    return true;
}

// ---- DelegateCodigos ----

void DelegateCodigos::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // The row is the one on the screen, not the record: the stripes go on alternating after a
    // sort.
    const QColor fundo = corLinha(index.row() + 1, selecionada);
    painter->fillRect(o.rect, fundo);
    o.backgroundBrush = fundo;
    // Without these flags the style draws no highlight or focus frame of its own over the colour
    // filled in above.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.palette.setColor(QPalette::Text, Qt::black);
    o.palette.setColor(QPalette::HighlightedText, Qt::black);
    QStyledItemDelegate::paint(painter, o, index);
}

QWidget* DelegateCodigos::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    // The validator has no bounds set, so it takes whole numbers in the range of an int. It
    // belongs to the editor and is deleted with it.
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->setValidator(new QIntValidator(le));
    return w;
}

// ---- GradeCodigos ----

GradeCodigos::GradeCodigos(Lista lista, QWidget* parent)
    : QTableView(parent), modelo_(new ModeloCodigos(lista, this)), proxy_(new QSortFilterProxyModel(this)) {
    proxy_->setSourceModel(modelo_);
    setModel(proxy_);
    setItemDelegate(new DelegateCodigos(this));
    // Opens in ascending order of the code (the header's own default is descending).
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // This sorts at once by the indicator in place, so the indicator has to be set before it.
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(true);
    setColumnWidth(0, 68);
    setColumnWidth(1, 461);
    setColumnWidth(2, 74);
    // Comes after the fixed widths, which it only enlarges where a title needs more room.
    titulosInteiros(this);
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

int GradeCodigos::linhaModelo(int linhaGrade) const { return proxy_->mapToSource(proxy_->index(linhaGrade, 0)).row(); }

}  // namespace zovran::ui::config
