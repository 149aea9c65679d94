#pragma once
// The read-only data grid of the pick lists and of the re-send window: the rows of a dataset in
// the striped colours of the register grids (pintaGradeRegistros), whole rows selected, sortable
// in memory by a column title, with the dataset kept on the row the grid shows as current (the
// opener reads the chosen row from the dataset).
//
// Columns are given by field (the title where it differs, a display mask for money). A column whose
// field the rows lack shows blank. The sort compares the values (numbers as numbers, dates as
// dates); the sorted column carries the header's sort marker. Each load sizes the columns to their
// titles and values (ui/common/TitulosGrade): amounts right-aligned and whole, long texts elided.
#include "platform/db/RowSet.h"

#include <QColor>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

namespace zovran::ui {

// The value of a field in one row (null when the row lacks the field).
using ValorCampo = std::function<db::Value(const QString& campo)>;

struct ColunaGrade {
    using Calculo = std::function<db::Value(const ValorCampo&)>;
    ColunaGrade(QString c, QString t = {}, QString m = {}, Calculo calc = {})
        : campo(std::move(c)), titulo(std::move(t)), mascara(std::move(m)), calculo(std::move(calc)) {}

    QString campo;
    QString titulo;   // empty: the field's name
    QString mascara;  // FormatFloat pattern of a number column ("#,##0.00"); empty: plain
    Calculo calculo;  // a calculated column: its value from the row's fields (the field need not exist)
};

// What one row overrides of the grid's colours (the cell is selected or not).
struct EstiloLinha {
    std::optional<QColor> fonte;
    std::optional<QColor> fundo;  // unselected background
    std::optional<QColor> fundoSelecionado;
    bool negrito = false;
};

class GradeRegistros : public QTableView {
    Q_OBJECT
public:
    explicit GradeRegistros(QWidget* parent = nullptr);

    // The rows of the open dataset (which moves to its first row); an empty list for a closed one.
    // The sort is undone; the columns stay.
    void carrega(db::RowSet& dataset);
    // The columns to show; the rows keep their values.
    void defineColunas(const std::vector<ColunaGrade>& colunas);
    void limpa();

    // Sorts by the column's field ascending (the pick lists' title click).
    void ordenaAscendente(int coluna);
    // Sorts as ORDENA_GRID does (ascending, then alternating).
    void ordenaAlternando(int coluna);
    // The field of the active sort; empty when unsorted.
    QString campoOrdem() const;

    int linhas() const;
    // The text the grid shows in a cell (grid row, column).
    QString texto(int linha, int coluna) const;
    // The value of a field in the grid row (null when the row or field is missing).
    db::Value valor(int linha, const QString& campo) const;
    // The grid row on which the dataset stands; -1 when none.
    int linhaAtual() const;
    void defineLinhaAtual(int linha);

    // A row's colour overrides, by its values (in the dataset's own row order).
    std::function<EstiloLinha(const GradeRegistros&, int linhaDados)> estilo;
    // The value of a field in a row of the dataset's own order.
    db::Value valorDados(int linhaDados, const QString& campo) const;

signals:
    // Enter in the grid, when something is connected (the pick lists that confirm with it); without
    // a receiver Enter goes on to the dialog.
    void enter();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class Modelo;
    class Proxy;
    void sincroniza();
    Modelo* modelo_;
    Proxy* proxy_;
    db::RowSet* dataset_ = nullptr;
};

}  // namespace zovran::ui
