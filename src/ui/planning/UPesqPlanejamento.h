#pragma once
// The pick lists of the planning registers that the re-send selection opens to mark one record:
// TFrmPesqPrograma (programs the PPA uses), TFrmPesqProjativ (actions the PPA uses) and
// TFrmPesMetas (goals with their program). Each shows its full list, searches by its first radio
// button's column (equal to the typed text) or by the description (containing it), the text going
// to the query as a parameter; "&Confirmar" closes with 1 and the opener reads chave() of the
// current row. A double click or Enter on the list confirms.
#include "ui/common/UPesquisaBase.h"

class QLineEdit;
class QRadioButton;

namespace zovran::ui {

// What sets one pick list apart from the others.
struct ListaPlanejamento {
    const char* caption;
    const char* cabecalho;
    const char* radio1Nome;  // object name and caption of the first radio button
    const char* radio1;
    const char* select;           // columns, table and join, without WHERE and ORDER
    const char* coluna1;          // compared with the text when the first radio button is ticked
    const char* colunaDescricao;  // contains the text when the second one is
    const char* ordem;
    QStringList titulos;
    QStringList campos;  // the grid's columns
    const char* chave;   // the column the opener reads
    bool enterPesquisa;  // Enter in the edit runs the search and goes to the list
};

class TFrmPesqPlanejamento : public TFrmPesquisaBase {
    Q_OBJECT
public:
    TFrmPesqPlanejamento(db::Connection& cn, const ListaPlanejamento& lista, QWidget* parent = nullptr);

    QRadioButton* Radio1;
    QRadioButton* CheckDescr;
    QLineEdit* EdtCampo;

    // The key of the current row as text; empty when the list is empty.
    QString chave() const;

public slots:
    void FormShow() override;
    void BtnProcuraClick() override;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void abre(const QString& filtro, const db::Params& p);
    const ListaPlanejamento& lista_;
};

class TFrmPesqPrograma : public TFrmPesqPlanejamento {
    Q_OBJECT
public:
    explicit TFrmPesqPrograma(db::Connection& cn, QWidget* parent = nullptr);
};

class TFrmPesqProjativ : public TFrmPesqPlanejamento {
    Q_OBJECT
public:
    explicit TFrmPesqProjativ(db::Connection& cn, QWidget* parent = nullptr);
};

class TFrmPesMetas : public TFrmPesqPlanejamento {
    Q_OBJECT
public:
    explicit TFrmPesMetas(db::Connection& cn, QWidget* parent = nullptr);
};

}  // namespace zovran::ui
