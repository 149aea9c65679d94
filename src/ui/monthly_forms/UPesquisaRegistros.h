#pragma once
// TFrmPesquisaRegistros: the lookup frame of the register pick lists. It keeps the frame of the
// search dialogs (title, filter row, search button, OK and cancel) and shows the rows in a
// GradeRegistros, `gridpesquisa`, over a dataset of the dialog: striped, sortable by a title click,
// the chosen row being the dataset's current row when the dialog closes with OK (the dataset stays
// open until the dialog is freed). A double click on the grid clicks OK.
#include "ui/monthly_forms/GradeRegistros.h"
#include "ui/common/UPesquisaBase.h"

#include <QList>

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace zovran::ui {

class TFrmPesquisaRegistros : public TFrmPesquisaBase {
    Q_OBJECT
public:
    TFrmPesquisaRegistros(db::Connection& cn, const QString& caption, QWidget* parent = nullptr);

    GradeRegistros* gridpesquisa;
    // First, Prior, Next and Last (made by adicionaNavegacao).
    QPushButton* BtnPrimeiro = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnProximo = nullptr;
    QPushButton* BtnUltimo = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

    // The edits in which Enter runs the search (the arrows keep moving between controls).
    void pesquisaComEnter(const QList<QWidget*>& campos);
    // The four buttons that move the grid's dataset (only when it is open), before OK.
    void adicionaNavegacao();
    // The layout of the row of OK and cancel.
    QBoxLayout* barraBotoes() const;
    // OK runs this check instead of closing at once (the check closes with accept()).
    void confirmaCom(std::function<void()> verifica);
    // The entity pick list: on a choice its code goes into the field, which then has the focus.
    void escolheEmpresa(QLineEdit* campo);
    // The link pick list: on a choice group and code (and their names, where labels are given) go
    // into the fields; the group field then has the focus.
    void escolheVinculo(QLineEdit* grupo, QLineEdit* codigo, QLabel* nomeGrupo = nullptr, QLabel* nomeCodigo = nullptr);

private:
    QList<QWidget*> comEnter_;
    bool filtros_ = false;
};

}  // namespace zovran::ui
