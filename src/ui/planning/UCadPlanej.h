#pragma once
// TFrmCadPlanej ("Acerto do Cadastro de Planejamento"): marks records of the planning registers
// (programs, actions, acts, goals) for re-sending and takes the marks off. The type combo loads
// the list of the marked records of its register; "Adicionar" marks the record picked in the
// register's pick list (or, with CkAdiciona ticked and the question answered Yes, every record)
// with the status of cbTipo; "Remover" takes the mark off the list's current record or off every
// record. The planning window opens it through abreCadPlanej.
#include "core/planning/Marcas.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFrmCadPlanej : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadPlanej(db::Connection& cn, QWidget* parent = nullptr);

    QComboBox* COMBOTIPO;
    QLabel* lblStatus;  // "Status do Envio"
    QComboBox* cbTipo;
    QCheckBox* CkAdiciona;
    QPushButton* RzBitBtn3;  // Adicionar
    QPushButton* RzBitBtn1;  // Remover
    QPushButton* BitBtn2;    // Fechar
    QTableWidget* DBGrid1;   // the list (cdsQuery)
    QLabel* StatusBar;       // the status bar's one panel

    // The rows the list shows (cdsQuery).
    const std::vector<db::Row>& cdsQuery() const { return linhas_; }

public slots:
    void COMBOTIPOChange();
    void RzBitBtn3Click();
    void RzBitBtn1Click();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void carregaLista();
    planning::TipoCadastro tipo() const;
    // The key picked in the register's pick list; empty when the user chose nothing.
    db::Params escolhe();

    db::Connection& cn_;
    std::vector<db::Row> linhas_;
};

// Opens the re-send selection modally over parent, on the data module's exercise connection.
void abreCadPlanej(QWidget* parent);

}  // namespace zovran::ui
