#pragma once
// The pick lists that show a whole register at once, sorted by a title click: agreements
// (TFrmlocalizaConvenio), agreement amendments (TFrmlocalizaConvenioAditamento) and contract
// amendments (TFrmLocalizaContratoAditamento). Each opens its register on show; on OK the opener
// reads the chosen row of query1 (`convenio`; `CONVENIO` and `DTLAN`; `CONTRATO` and `DTLAN`).
#include "ui/monthly_forms/UPesquisaRegistros.h"

namespace zovran::ui {

class TFrmConsultaCadastro : public TFrmPesquisaRegistros {
    Q_OBJECT
public:
    TFrmConsultaCadastro(db::Connection& cn, const QString& caption, QString sql,
                         const std::vector<ColunaGrade>& colunas, QWidget* parent = nullptr);
    ~TFrmConsultaCadastro() override;

    db::RowSet& query1 = CdsLista;

public slots:
    void FormShow() override;
    void BtnProcuraClick() override {}

private:
    QString sql_;
};

class TFrmlocalizaConvenio : public TFrmConsultaCadastro {
    Q_OBJECT
public:
    explicit TFrmlocalizaConvenio(db::Connection& cn, QWidget* parent = nullptr);
};

class TFrmlocalizaConvenioAditamento : public TFrmConsultaCadastro {
    Q_OBJECT
public:
    explicit TFrmlocalizaConvenioAditamento(db::Connection& cn, QWidget* parent = nullptr);
};

class TFrmLocalizaContratoAditamento : public TFrmConsultaCadastro {
    Q_OBJECT
public:
    explicit TFrmLocalizaContratoAditamento(db::Connection& cn, QWidget* parent = nullptr);
};

}  // namespace zovran::ui
