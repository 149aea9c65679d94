#pragma once
// TfrmReenvio ("..:: Acerta Cadastros para Reenvio ::.."): marks the city hall's own registers for
// re-sending in a month, with the status inclusion or alteration, lists the rows of a type marked
// for the month and removes marks. Adicionar marks the row chosen in the type's pick list, or the
// whole register when the box is ticked (after a question); Remover offers "Remover Todos" (every
// mark of the type, of every month), "Remover &Seleção" (the listed row) and "&Cancelar".
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zovran::ui {

class GradeRegistros;

class TfrmReenvio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReenvio(db::Connection& cn, QWidget* parent = nullptr);

    // The choices of the removal box.
    enum Remocao { REMOVER_CANCELAR, REMOVER_TODOS, REMOVER_SELECAO };

    QComboBox* RzMes;        // "Mês de Referência"
    QComboBox* COMBOTIPO;    // "Selecione o Tipo de Cadastro"
    QComboBox* cbTipo;       // "Status do Envio"
    QPushButton* RzBitBtn3;  // "Adicionar"
    QPushButton* RzBitBtn1;  // "Remover"
    QCheckBox* CkAdiciona;
    GradeRegistros* wwDBGrid1;
    QLabel* StatusBar1;
    QPushButton* BitBtn2;  // "Fechar"
    db::RowSet cdsQuery{QStringLiteral("cdsQuery")};

    // The month number of RzMes (1..12); 0 when none is chosen.
    int mes() const;

public slots:
    void COMBOTIPOChange();
    void RzBitBtn3Click();
    void RzBitBtn1Click();

protected:
    // The three-button box of Remover ("Zovran 2010").
    virtual Remocao escolheRemocao();

private:
    // Shows the type's pick list; on OK the key of the chosen row as texts (empty otherwise).
    QStringList escolheRegistro(int tipo);
    db::Connection& cn_;
};

}  // namespace zovran::ui
