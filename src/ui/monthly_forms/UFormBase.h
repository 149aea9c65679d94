#pragma once
// TFormBase: the frame of the register forms: a title bar, the row of action buttons (Inserir,
// Alterar, Excluir, Localizar, Imprimir), and the confirm bar (Confirmar, Cancelar, Sair). Its
// only behaviour: Sair closes the window with the cancel result. A derived form sets the title,
// shows pnlBtnSair, hides the buttons it does not offer and connects its own handlers. The
// button names (BtnOk, BtnCancel) are the ones the browse and edit states recognise.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace zovran::ui {

class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);

    QLabel* PnTitulo;
    QFrame* PnInc;
    QWidget* pnlBtnIncluir;
    QWidget* pnlBtnAlterar;
    QWidget* pnlBtnExcluir;
    QWidget* pnlBtnLocalizar;
    QWidget* pnlBtnImprimir;
    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLocalizar;
    QPushButton* BtnImprimir;
    QFrame* PnConf;
    QWidget* pnlBtnOk;
    QWidget* pnlBtnCancel;
    QWidget* pnlBtnSair;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnSair;

    // Where the derived form puts its own content (between the action row and the confirm bar).
    QVBoxLayout* corpo() const { return corpo_; }

public slots:
    void BtnSairClick();

protected:
    // Esc: Cancelar while it is enabled (edit mode), otherwise Sair while that is enabled.
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    QVBoxLayout* corpo_;
};

}  // namespace zovran::ui
