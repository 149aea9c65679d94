#pragma once
// TFrmLocFundoInvest: the pick list of investment applications (TABFUNDOINVEST). The opener shows
// it modally and, on OK, reads codfi() of the current row (0 when the list is empty).
#include "ui/common/UPesquisaBase.h"

class QLineEdit;

namespace zovran::ui {

class TFrmLocFundoInvest : public TFrmPesquisaBase {
    Q_OBJECT
public:
    explicit TFrmLocFundoInvest(db::Connection& cn, QWidget* parent = nullptr);

    QLineEdit* EdCNPJ;
    QLineEdit* EdNomeFundo;
    QLineEdit* EdEmpresa;

    // CODFI of the list's current row; 0 when there is none.
    int codfi() const { return codigoAtual(); }

public slots:
    void FormShow() override;
    void BtnProcuraClick() override;

private:
    void abre(const QString& filtro, const db::Params& p);
};

}  // namespace zovran::ui
