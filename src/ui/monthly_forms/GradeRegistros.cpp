/*
 * Shows a copy of a dataset's rows in a sortable table and keeps the dataset on the current row.
 * carrega copies the rows into Modelo, Proxy orders them by value, and Delegate paints the colours
 * that the estilo callback picks. Row numbers come in two orders: the proxy's, which the user
 * sees, and the model's, which is the dataset's own; mapToSource leads from the first to the
 * second. Model row i stands for record i + 1, so a dataset that is reopened or changed needs a
 * new carrega before the grid can position it again.
 */
#include "ui/monthly_forms/GradeRegistros.h"

#include "platform/text/Format.h"
#include "ui/common/CoresGrade.h"
#include "ui/common/EstadoCampos.h"
#include "ui/common/TitulosGrade.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QStyledItemDelegate>

namespace zovran::ui {

namespace {

// The raw value for sorting. The next role, Qt::UserRole + 42, carries a row's selected background
// from the model to Delegate, so new roles must avoid both numbers.
constexpr int kValorRole = Qt::UserRole + 41;

// Reduces a value to a QVariant that Proxy can compare. Null becomes an invalid QVariant, which
// lessThan puts first, and both integer widths become qlonglong so they compare alike.
QVariant comparavel(const db::Value& v) {
    switch (v.kind()) {
        case db::Value::Kind::Null:
            return {};
        case db::Value::Kind::Bool:
            return v.toBool();
        case db::Value::Kind::Int32:
        case db::Value::Kind::Int64:
            return qlonglong(v.toInt64());
        case db::Value::Kind::Decimal:
        case db::Value::Kind::Double:
            return v.toDouble();
        case db::Value::Kind::Date:
            return v.toDate();
        case db::Value::Kind::DateTime:
            return v.toDateTime();
        case db::Value::Kind::Time:
            return v.toTime();
        default:
            return v.toString();
    }
}

// Field names match without regard to case; the first match wins, and -1 means the rows lack the
// field.
int indiceCampo(const QStringList& campos, const QString& campo) {
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The mask acts on Decimal and Double values only; an integer in a masked column is shown plainly.
QString mostra(const db::Value& v, const QString& mascara) {
    switch (v.kind()) {
        case db::Value::Kind::Null:
            return {};
        case db::Value::Kind::Decimal:
            return mascara.isEmpty() ? v.toString() : text::formatFloat(mascara, v.toDecimal());
        case db::Value::Kind::Double:
            return mascara.isEmpty() ? v.toString() : text::formatFloat(mascara, v.toDouble());
        case db::Value::Kind::Date:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case db::Value::Kind::DateTime: {
            // Midnight counts as no time: 3 May 2024 00:00 shows as 03/05/2024, but 08:30 on that
            // day as 03/05/2024 08:30:00.
            const QDateTime d = v.toDateTime();
            return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd/MM/yyyy"))
                                           : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
        default: {
            // Trailing blanks, such as the padding of CHAR fields, are cut for display only; valor
            // still returns them.
            QString t = v.toString();
            while (t.endsWith(u' ')) t.chop(1);
            return t;
        }
    }
}

// The cell in the row's colours; a selected cell keeps the row's font colour and, for a row with
// a selected background of its own, that background.
class Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fonte = index.data(Qt::ForegroundRole);
        const QVariant fundoSel = index.data(Qt::UserRole + 42);
        // Both groups are set so that a selected row keeps its colours when the window is no
        // longer active.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            // The base class applies ForegroundRole to unselected text only, so the selected text
            // colour has to be set here, black when the row names none.
            option->palette.setColor(g, QPalette::HighlightedText,
                                     fonte.isValid() ? fonte.value<QColor>() : QColor(Qt::black));
            if (fundoSel.isValid()) option->palette.setColor(g, QPalette::Highlight, fundoSel.value<QColor>());
        }
    }
};

}  // namespace

class GradeRegistros::Modelo : public QAbstractTableModel {
public:
    explicit Modelo(GradeRegistros* grade) : QAbstractTableModel(grade), grade_(grade) {}

    void carrega(const db::RowSet* ds) {
        // A reset drops the view's current index, which is why the grid's own carrega selects a
        // row afterwards.
        beginResetModel();
        campos_.clear();
        linhas_.clear();
        // A null or closed dataset leaves the model without fields and rows, while the columns
        // stay.
        if (ds && ds->isOpen()) {
            for (const db::Column& c : ds->columns().all()) campos_ << c.name;
            // The rows are copied: the dataset's cursor stays free for the opener.
            auto& rs = const_cast<db::RowSet&>(*ds);
            for (rs.first(); !rs.eof(); rs.next()) {
                std::vector<db::Value> v;
                v.reserve(size_t(campos_.size()));
                for (int i = 0; i < campos_.size(); ++i) v.push_back(rs.field(i).value());
                linhas_.push_back(std::move(v));
            }
            rs.first();
        }
        // The column positions must fit the new fields before endResetModel, because the view may
        // ask for cells from then on.
        mapeia();
        endResetModel();
    }
    void colunas(const std::vector<ColunaGrade>& c) {
        beginResetModel();
        colunas_ = c;
        mapeia();
        endResetModel();
    }
    // Every field of the dataset is kept, so a field without a column can be read too. A row out
    // of range or an unknown field gives a null value.
    db::Value valor(int linha, const QString& campo) const {
        const int i = indiceCampo(campos_, campo);
        if (linha < 0 || linha >= int(linhas_.size()) || i < 0) return {};
        return linhas_[size_t(linha)][size_t(i)];
    }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(linhas_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(colunas_.size()); }
    QVariant data(const QModelIndex& ix, int role) const override {
        if (!ix.isValid()) return {};
        const int campo = indice_[size_t(ix.column())];
        const ColunaGrade& coluna = colunas_[size_t(ix.column())];
        // A calculation takes precedence over the column's own field, and reads the other fields
        // of the same row by name.
        const db::Value v = coluna.calculo ? coluna.calculo([&](const QString& c) { return valor(ix.row(), c); })
                            : campo < 0    ? db::Value()
                                           : linhas_[size_t(ix.row())][size_t(campo)];
        switch (role) {
            case Qt::DisplayRole:
                return mostra(v, coluna.mascara);
            case kValorRole:
                return comparavel(v);
            case Qt::TextAlignmentRole:
                return v.kind() == db::Value::Kind::Decimal || v.kind() == db::Value::Kind::Double
                           ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                           : QVariant();
            default:
                break;
        }
        if (!grade_->estilo) return {};
        // The callback gets the dataset's row number, not the grid's, and runs again for each role
        // a cell is asked for, so it should be cheap.
        const EstiloLinha e = grade_->estilo(*grade_, ix.row());
        if (role == Qt::ForegroundRole && e.fonte) return *e.fonte;
        if (role == Qt::BackgroundRole && e.fundo) return *e.fundo;
        if (role == Qt::UserRole + 42 && e.fundoSelecionado) return *e.fundoSelecionado;
        if (role == Qt::FontRole && e.negrito) {
            QFont f = grade_->font();
            f.setBold(true);
            return f;
        }
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || s < 0 || s >= int(colunas_.size()))
            return QAbstractTableModel::headerData(s, o, role);
        const ColunaGrade& c = colunas_[size_t(s)];
        if (role == Qt::DisplayRole) return c.titulo.isEmpty() ? c.campo : c.titulo;
        // The field name stays available under a different title; campoOrdem and the sort
        // properties depend on it.
        if (role == kFieldNameRole) return c.campo;
        // A money column's title over its right-aligned values.
        if (role == Qt::TextAlignmentRole)
            return c.mascara.isEmpty() ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

private:
    // Finds each column's place in the rows once, so that data needs no name search. With fields
    // CONTRATO and VALOR, columns VALOR and TERMO give 1 and -1. It has to run after a change of
    // either fields or columns.
    void mapeia() {
        indice_.clear();
        for (const ColunaGrade& c : colunas_) indice_.push_back(indiceCampo(campos_, c.campo));
    }
    GradeRegistros* grade_;
    QStringList campos_;
    std::vector<std::vector<db::Value>> linhas_;
    std::vector<ColunaGrade> colunas_;
    std::vector<int> indice_;
};

class GradeRegistros::Proxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Values, not their texts: numbers and dates in their own order; blanks first.
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        const QVariant va = a.data(kValorRole), vb = b.data(kValorRole);
        // Two blanks are equal, so the answer is false both ways round, as a sort's ordering
        // requires.
        if (!va.isValid() || !vb.isValid()) return !va.isValid() && vb.isValid();
        return QVariant::compare(va, vb) == QPartialOrdering::Less;
    }
};

GradeRegistros::GradeRegistros(QWidget* parent)
    : QTableView(parent), modelo_(new Modelo(this)), proxy_(new Proxy(this)) {
    proxy_->setSourceModel(modelo_);
    setModel(proxy_);
    setItemDelegate(new Delegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pintaGradeRegistros(this);
    // This must follow setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { sincroniza(); });
}

void GradeRegistros::carrega(db::RowSet& dataset) {
    // Only a pointer is kept: the dataset must outlive its use here or be released with limpa.
    dataset_ = &dataset;
    // Column -1 returns the proxy to the dataset's own order, and the properties and the header
    // marker that describe the sort are cleared along with it.
    proxy_->sort(-1);
    proxy_->setProperty("indexName", QVariant());
    proxy_->setProperty("indexFieldNames", QVariant());
    horizontalHeader()->setSortIndicatorShown(false);
    modelo_->carrega(&dataset);
    colunasPeloConteudo(this);
    if (linhas() > 0) defineLinhaAtual(0);
}

void GradeRegistros::defineColunas(const std::vector<ColunaGrade>& colunas) {
    modelo_->colunas(colunas);
    colunasPeloConteudo(this);
}

void GradeRegistros::limpa() {
    // Forgotten before the reset, so that sincroniza no longer touches the dataset, which is
    // neither closed nor moved here.
    dataset_ = nullptr;
    modelo_->carrega(nullptr);
}

void GradeRegistros::ordenaAscendente(int coluna) {
    if (coluna < 0 || coluna >= proxy_->columnCount()) return;
    proxy_->sort(coluna, Qt::AscendingOrder);
    proxy_->setProperty("indexFieldNames", proxy_->headerData(coluna, Qt::Horizontal, kFieldNameRole));
    proxy_->setProperty("indexName", QVariant());
    horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    // The current row goes back to the top of the new order, and the dataset moves with it.
    if (linhas() > 0) defineLinhaAtual(0);
}

void GradeRegistros::ordenaAlternando(int coluna) {
    ORDENA_GRID(this, coluna);
    // If ORDENA_GRID left the sort on another column, the marker and the properties must not claim
    // this one.
    if (proxy_->sortColumn() != coluna) return;
    horizontalHeader()->setSortIndicator(coluna, proxy_->sortOrder());
    horizontalHeader()->setSortIndicatorShown(true);
    proxy_->setProperty("indexFieldNames", proxy_->headerData(coluna, Qt::Horizontal, kFieldNameRole));
    sincroniza();
}

QString GradeRegistros::campoOrdem() const {
    const int c = proxy_->sortColumn();
    return c < 0 ? QString() : proxy_->headerData(c, Qt::Horizontal, kFieldNameRole).toString();
}

int GradeRegistros::linhas() const { return proxy_->rowCount(); }

QString GradeRegistros::texto(int linha, int coluna) const { return proxy_->index(linha, coluna).data().toString(); }

// Takes a grid row, whereas valorDados takes a dataset row. If a sort brings the fifth record to
// the top, valor(0, f) equals valorDados(4, f).
db::Value GradeRegistros::valor(int linha, const QString& campo) const {
    const QModelIndex ix = proxy_->mapToSource(proxy_->index(linha, 0));
    return ix.isValid() ? modelo_->valor(ix.row(), campo) : db::Value();
}

db::Value GradeRegistros::valorDados(int linhaDados, const QString& campo) const {
    return modelo_->valor(linhaDados, campo);
}

int GradeRegistros::linhaAtual() const {
    const QModelIndex ix = currentIndex();
    return ix.isValid() ? ix.row() : -1;
}

void GradeRegistros::defineLinhaAtual(int linha) {
    if (linha < 0 || linha >= linhas()) return;
    setCurrentIndex(proxy_->index(linha, 0));
    // Called explicitly because currentRowChanged stays silent when the row was already current,
    // although the dataset may stand elsewhere.
    sincroniza();
}

void GradeRegistros::sincroniza() {
    if (!dataset_ || !dataset_->isOpen()) return;
    const QModelIndex ix = proxy_->mapToSource(currentIndex());
    // Model rows count from 0 and records from 1, so model row 4 is record 5. The count check
    // covers a dataset that now has fewer rows than the copy.
    if (ix.isValid() && ix.row() < dataset_->recordCount()) dataset_->setRecNo(ix.row() + 1);
}

void GradeRegistros::keyPressEvent(QKeyEvent* e) {
    // Enter confirms where the dialog asks for it; otherwise it reaches the dialog's default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        isSignalConnected(QMetaMethod::fromSignal(&GradeRegistros::enter))) {
        emit enter();
        // The key stops here; passed on, it would also press the dialog's default button.
        return;
    }
    QTableView::keyPressEvent(e);
}

}  // namespace zovran::ui
