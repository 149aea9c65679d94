#pragma once
// TFrmpesqconta ("Pesquisa de contas"): the pick list of the bank and movement accounts (DESCON),
// narrowed by entity, account, full account, resource, bank, type, link and patrimonial code and
// by situation. Closed accounts are drawn on red; choosing one asks whether to go on. On OK the
// opener reads `CONTA` of cdsLocDescon. Used by the re-send window and by the ledger report.
#include "ui/monthly_forms/UPesquisaRegistros.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace zovran::ui {

class TFrmpesqconta : public TFrmPesquisaRegistros {
    Q_OBJECT
public:
    explicit TFrmpesqconta(db::Connection& cn, QWidget* parent = nullptr);
    ~TFrmpesqconta() override;

    db::RowSet& cdsLocDescon = CdsLista;
    QLineEdit *edempresa, *EDITCONTA, *editcontac, *editRECUR, *editbanco, *edbalco, *edVingrupo, *edVinCodigo;
    QListWidget* ENS;
    QButtonGroup* GrSituacao;  // 0 "Todas", 1 "Abertas", 2 "Encerradas"
    QLabel *LGRUPO, *LCODIGO;
    QToolButton *btnconsultaEmpresa, *btnconsultaPre;
    QPushButton *btnprocura, *btnOk;

public slots:
    void FormShow() override;
    void BtnProcuraClick() override { btnprocuraClick(); }
    void btnprocuraClick();
    // The choice: a closed account asks first; any answer but Yes keeps the dialog open.
    void btnOkClick();
    void btnconsultaEmpresaClick();
    void btnconsultaPreClick();

private:
    void edEmpresaExit();
    void edVingrupoExit();
    void edVinCodigoExit();
};

}  // namespace zovran::ui
