#pragma once
// TfrmlocalizaEmpenho ("Localizar..."): the commitment pick list. Its filters (numbers, order,
// dates, masked codes, supplier name pieces, LC101 types, payment and budget kinds) narrow the
// commitments of the exercise; the totals under the grid count and sum exactly the rows listed.
// Rows are coloured by kind (carried-over payables red, other extra-budgetary navy, accounted
// advances green, reductions purple, reinforcements bold). On OK the opener reads `PKEMP` of QUERY1.
#include "ui/monthly_forms/UPesquisaRegistros.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace zovran::ui {

class TfrmlocalizaEmpenho : public TFrmPesquisaRegistros {
    Q_OBJECT
public:
    explicit TfrmlocalizaEmpenho(db::Connection& cn, QWidget* parent = nullptr);

    db::RowSet& QUERY1 = CdsLista;
    db::RowSet Query2{QStringLiteral("Query2")};

    QLineEdit *edemp, *editprocesso, *EDPEDIDO, *edData, *edFicha, *edlocal, *EdFuncional, *EdCategoria, *edcodif,
        *EdNome, *edTPEM, *edempresa, *editvincpre, *editvinccod, *edbalco, *edreserva, *edprodu;
    QListWidget* LISTAEMP;
    QToolButton *btnconsultaEmpresa, *btnconsultaPre;
    QCheckBox *CheckORC, *ChecKEXTRA, *CHECKRESTOS, *chpago, *chApagar;
    QPushButton *btnprocura, *btnprocuraHistorico, *btnok, *btncancel;
    QPlainTextEdit* MemoHistorico;
    QLabel *lblQuant, *lblVadem, *lblVapag;

public slots:
    void FormShow() override {}
    void BtnProcuraClick() override { btnprocuraClick(); }
    void btnprocuraClick();
    // On every activation: a search when the commitment number or the supplier code is filled.
    void FormActivate();
    void btnconsultaEmpresaClick();
    void btnconsultaPreClick();

protected:
    bool event(QEvent* e) override;

private:
    void edempresaExit();
    void editvincpreExit();
    void editvinccodExit();
};

}  // namespace zovran::ui
