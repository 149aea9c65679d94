#pragma once
// "Relaciona Registros para Reenvio": marks other entities' staged registers for re-sending in a
// month, lists the marked rows of a type and month (of every entity and exercise) and unmarks them.
// The row to mark is chosen in the row picker (TFrmQvlCad). Each mark is one statement, committed
// at once (core/incorporation/RelacionaReenvio.h). Every box goes through the message sink.
#include "platform/db/Connection.h"
#include "platform/db/Row.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFrmQvlCad;

class TFrmRelacionaReenvio : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelacionaReenvio(db::Connection& cn, QWidget* parent = nullptr);
    ~TFrmRelacionaReenvio() override;

    QString TABELA;  // the staging table of the chosen type

    QComboBox* RzMes = nullptr;        // "Mês de Referência"
    QComboBox* COMBOTIPO = nullptr;    // "Selecione o Tipo de Cadastro de Deseja Reenviar"
    QPushButton* RzBitBtn3 = nullptr;  // "Adicionar"
    QPushButton* RzBitBtn1 = nullptr;  // "Remover"
    QPushButton* BitBtn2 = nullptr;    // "Fechar"
    QTableWidget* wwDBGrid1 = nullptr;

    // The marked rows shown (every column).
    const std::vector<db::Row>& CdsAux() const { return linhas_; }

    // Shows the picker modally and returns its result; replaced by tests.
    std::function<int(TFrmQvlCad&)> mostraPicker;

    void COMBOTIPOChange();
    void RzBitBtn3Click();
    void RzBitBtn1Click();
    void BitBtn2Click();

private:
    QString mesCodigo() const;
    db::Connection& cn_;
    std::vector<db::Row> linhas_;
};

// The window shown modally (FrmRelacionaReenvio while it is shown).
extern TFrmRelacionaReenvio* FrmRelacionaReenvio;

}  // namespace zovran::ui
