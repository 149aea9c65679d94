#pragma once
// TFrmLocFundoInvestMov: the search of stored fund movements (TABFUNDOINVESTMOV joined with its
// fund) by entity, fund name and month. The opener shows it modally and, on OK, reads codmov() of
// the current row (0 when the list is empty).
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace zovran::ui {

class TFrmLocFundoInvestMov : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLocFundoInvestMov(db::Connection& cn, QWidget* parent = nullptr);

    QLabel* PnTitulo;
    QLineEdit* EdEmpresa;
    QToolButton* btnEntidade;
    QLineEdit* EdNomeFundo;
    QComboBox* EdMes;  // a blank item, then "JANEIRO".."DEZEMBRO" for "01".."12"
    QPushButton* BtnProcura;
    QTableWidget* DBGrid1;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    db::RowSet CdsLista{QStringLiteral("CdsLista")};

    // The entity pick list; returns the chosen code, empty when closed without a choice.
    // Unset: the shared entity search dialog.
    std::function<QString(QWidget*)> pesquisaEmpresa;

    // CODMOV of the list's current row; 0 when there is none.
    int codmov() const;

public slots:
    void FormShow();
    void BtnProcuraClick();
    void EdEmpresaExit();
    void btnEntidadeClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void abre(const QString& filtro, const db::Params& p);
    db::Connection& cn_;
    bool shown_ = false;
};

}  // namespace zovran::ui
