#pragma once
// TFrmCadLegis ("Acerto de Legislação"): the register of the municipal acts the planning register
// cites. The grid edits cdslegis of CadastroLegislacao: leaving an edited row, the navigator's post
// and closing post it (checked, then saved at once in a transaction of the register's own); the
// navigator's delete saves the deletion at once. "&Confirmar" closes with 1; the opener reads
// atoAtual(). A row refused on closing is dropped and the window closes with 2.
#include "core/planning/Legislacao.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFrmCadLegis : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadLegis(db::Connection& cn, QWidget* parent = nullptr);

    planning::CadastroLegislacao cadastro;
    QTableWidget* grade;
    // Navigator: first, prior, next, last, insert, delete, post.
    QPushButton *btnPrimeiro, *btnAnterior, *btnProximo, *btnUltimo, *btnInsere, *btnExclui, *btnGrava;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // The act of the current row (empty when the register is empty).
    planning::Ato atoAtual() const { return cadastro.atoAtual(); }

public slots:
    void FormShow();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carrega();
    void vaiPara(int linha);
    bool postaLinha();
    void celulaAlterada(int linha, int coluna);
    void novaLinha();
    void excluiLinha();
    bool carregando_ = false;
    bool mostrado_ = false;
};

}  // namespace zovran::ui
