#pragma once
// TFrmParametrosZovran: the module's seven parameters of the client record, in a browse mode and
// an editing mode ("&Alterar", "&Confirmar", "Fecha&r"/"Cancela&r"); TFrmAjudaParametros: the help
// window that explains them. Opened modally by the configuration window.
#include <QDialog>
#include <memory>
#include <vector>

#include "core/config/ParametrosZovran.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmParametrosZovran : public QDialog {
    Q_OBJECT
public:
    explicit TFrmParametrosZovran(QWidget* parent = nullptr);
    ~TFrmParametrosZovran() override;

    zovran::config::ParametrosZovran& parametros() { return *parametros_; }

    QLineEdit* edtPrefeitura;
    // The six radio groups in the order of parametrosOpcoes(); button ids are the option positions.
    std::vector<QGroupBox*> grupos;
    std::vector<QButtonGroup*> opcoes;
    QPushButton* btnAlterar;
    QPushButton* btnConfirmar;
    QPushButton* btnFechar;  // "Fecha&r" in browse mode, "Cancela&r" in editing mode
    QToolButton* btnAjuda;

    // The controls from the dataset's row.
    void carregaControles();
    // Enables or disables the controls for the mode.
    void aplicaModo();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void alterar();
    void confirmar();
    void fecharOuCancelar();
    void ajuda();

    std::unique_ptr<zovran::config::ParametrosZovran> parametros_;
    bool fechado_ = false;
};

class TFrmAjudaParametros : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAjudaParametros(QWidget* parent = nullptr);
};
