#pragma once
// TFrmLocFundoInvestMov: the search of stored fund movements (TABFUNDOINVESTMOV joined with its
// fund) by entity, fund name and month. The opener shows it modally and, on OK, reads codmov() of
// the current row (0 when the list is empty).
#include "ui/common/UPesquisaBase.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace zovran::ui {

class TFrmLocFundoInvestMov : public TFrmPesquisaBase {
    Q_OBJECT
public:
    explicit TFrmLocFundoInvestMov(db::Connection& cn, QWidget* parent = nullptr);

    QLineEdit* EdEmpresa;
    QToolButton* btnEntidade;
    QLineEdit* EdNomeFundo;
    QComboBox* EdMes;  // a blank item, then "JANEIRO".."DEZEMBRO" for "01".."12"

    // The entity pick list; returns the chosen code, empty when closed without a choice.
    // Unset: the shared entity search dialog.
    std::function<QString(QWidget*)> pesquisaEmpresa;

    // CODMOV of the list's current row; 0 when there is none.
    int codmov() const { return codigoAtual(); }

public slots:
    void FormShow() override;
    void BtnProcuraClick() override;
    void EdEmpresaExit();
    void btnEntidadeClick();

private:
    void abre(const QString& filtro, const db::Params& p);
};

}  // namespace zovran::ui
