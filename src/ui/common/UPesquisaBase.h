#pragma once
// TFrmPesquisaBase: the frame of the fund forms' search dialogs: a title bar, a row of filter
// boxes ending in "&Pesquisar", the list, and "&Confirmar" / "Cancela&r". A double click on the
// list confirms. The derived dialog adds its filter boxes to barraFiltros() and fills the list
// from its query with preencheLista(); FormShow runs at the first show.
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFrmPesquisaBase : public QDialog {
    Q_OBJECT
public:
    TFrmPesquisaBase(db::Connection& cn, const QString& titulo, const QStringList& colunas, QWidget* parent = nullptr);

    QLabel* PnTitulo;
    QPushButton* BtnProcura;
    QTableWidget* DBGrid1;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    db::RowSet CdsLista{QStringLiteral("CdsLista")};

public slots:
    virtual void FormShow() = 0;
    virtual void BtnProcuraClick() = 0;

protected:
    void showEvent(QShowEvent* e) override;
    // Where the derived dialog puts its labelled filter boxes (before "&Pesquisar").
    QHBoxLayout* barraFiltros() const { return barra_; }
    // Reopens the list with the query and shows the given columns; the first row becomes current.
    void preencheLista(const QString& sql, const db::Params& p, const QStringList& campos);
    // The first column of the current row as a number; 0 when the list is empty.
    int codigoAtual() const;

    db::Connection& cn_;

private:
    QHBoxLayout* barra_;
    bool shown_ = false;
};

}  // namespace zovran::ui
