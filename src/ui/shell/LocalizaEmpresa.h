#pragma once
// The modal pick lists of entities and of links (vínculos). Neither returns a value: when one
// closes with OK the opener reads the chosen row from the dialog's dataset, then frees the dialog
// (which closes the dataset).
//
//   TFrmPesquisaEmpresa dlg(this);
//   dlg.cdsLocEmpresa.Close(); dlg.cdsLocEmpresa.CommandText = "..."; dlg.cdsLocEmpresa.Open();  // optional
//   if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
//       use(dlg.cdsLocEmpresa.field("EMPRESA"), dlg.cdsLocEmpresa.field("NOME"));
#include <QDialog>

#include "core/data/BaseDados.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zovran::ui {

class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(QWidget* owner = nullptr);
    ~TFrmPesquisaEmpresa() override;

    // On the exercise connection; default query "select EMPRESA, NOME from TABEMPRESA order by NOME".
    data::TDataSet cdsLocEmpresa;

    QTableWidget* Grade = nullptr;
    QLabel* Titulo = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preencheGrade();
};

class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaVinculo(QWidget* owner = nullptr);
    ~TFrmPesquisaVinculo() override;

    // On the exercise connection; its query and index are set each time the dialog becomes active.
    data::TDataSet cdsLocVinculo;

    QTreeWidget* Arvore = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancela = nullptr;

    // Builds the tree from the dataset (on every activation).
    void montaArvore();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void noMudou(QTreeWidgetItem* atual);
    bool montando_ = false;
};

}  // namespace zovran::ui
