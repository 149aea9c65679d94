#pragma once
// TFrmPesqFornecedor ("Pesquisa Fornecedor"): the supplier pick list. The user searches by code,
// company name, trade name or document, the names and the document from their start or anywhere;
// the option chosen is kept in Compras.ini for the next use. On OK the opener reads `Codigo` of
// Query1 (the supplier's CODIF).
#include "ui/monthly_forms/UPesquisaRegistros.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zovran::ui {

class TFrmPesqFornecedor : public TFrmPesquisaRegistros {
    Q_OBJECT
public:
    explicit TFrmPesqFornecedor(db::Connection& cn, QWidget* parent = nullptr);
    ~TFrmPesqFornecedor() override;

    db::RowSet& Query1 = CdsLista;
    QLineEdit* MaskEdit1;
    QGroupBox* GrOpcoes;  // "Opções de Pesquisa"
    QButtonGroup* Opcoes;
    QGroupBox* GrFiltro;  // "Filtro"
    QRadioButton* RbComeca;
    QRadioButton* RbContem;
    QLabel* StatusBar1;    // " Registro n de N"
    QPushButton* BitBtn3;  // "&Pesquisar"

    int opcao() const;
    void defineOpcao(int opcao);

public slots:
    void FormShow() override;
    void BtnProcuraClick() override;

private:
    void opcaoMudou();
};

}  // namespace zovran::ui
