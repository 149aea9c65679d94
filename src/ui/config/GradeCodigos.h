#pragma once
// The three court-code grids of the configuration window: a table model over one of the shared
// datasets (key, name, court code; only the code is editable), sorted by the clicked title, and
// the row colours of the grids.
#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "core/config/CodigosZovran.h"

namespace zovran::ui::config {

// Background of a row by its record number (1-based): odd $E6EFEF, even $EFF7F7; a selected or
// focused cell $66CCFF (the colours are given as blue, green and red bytes).
QColor corLinha(int recNo, bool selecionada);

class ModeloCodigos : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloCodigos(zovran::config::Lista lista, QObject* parent = nullptr);

    zovran::config::Lista lista() const { return lista_; }
    // Reopens the dataset and resets the model.
    void reabre();
    // Runs a step that reopens or reloads the dataset, inside a reset of the model.
    void redefine(const std::function<void()>& passo);
    // The dataset positioned on a model row (false when out of range).
    bool posiciona(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static constexpr int COLUNA_CODIGO = 2;

private:
    QString colunaChave() const;
    zovran::config::Lista lista_;
};

// Paints the cells in the grid colours, text in black.
class DelegateCodigos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A grid with its model, sort proxy, delegate and designed column widths (68, 461, 74).
class GradeCodigos : public QTableView {
    Q_OBJECT
public:
    GradeCodigos(zovran::config::Lista lista, QWidget* parent = nullptr);
    ModeloCodigos* modelo() const { return modelo_; }
    QSortFilterProxyModel* proxy() const { return proxy_; }
    // The model row of a grid row.
    int linhaModelo(int linhaGrade) const;

private:
    ModeloCodigos* modelo_;
    QSortFilterProxyModel* proxy_;
};

}  // namespace zovran::ui::config
