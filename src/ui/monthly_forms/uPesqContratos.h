#pragma once
// TfrmPesqContratos ("Localizar Contratos"): the contract pick list, searched by number, signing
// and publication dates and the exact object (a leading ";" asks for the objects ending with the
// text). After a search that found rows OK is the default button and the grid has the focus;
// entering a filter makes "&Procurar" the default again. On OK the opener reads `CODIGO` of
// cdsContratos as displayed.
#include "ui/monthly_forms/UPesquisaRegistros.h"

class QLabel;
class QLineEdit;

namespace zovran::ui {

class TfrmPesqContratos : public TFrmPesquisaRegistros {
    Q_OBJECT
public:
    explicit TfrmPesqContratos(db::Connection& cn, QWidget* parent = nullptr);

    db::RowSet& cdsContratos = CdsLista;
    QLineEdit* edtCodigo;  // "Nº Contrato", mask !9999/99
    QLineEdit* edtDtAss;   // "Dt. Assinatura"
    QLineEdit* edtDtPub;   // "Dt. Publicação"
    QLineEdit* edtObjeto;  // "Objeto"
    QPushButton* btnProcurar;
    QLabel* lblCount;

public slots:
    void FormShow() override {}
    void BtnProcuraClick() override;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
};

}  // namespace zovran::ui
