#pragma once
// "Gerênciador de Relatórios": the picker in which the user chooses which stored layout a report
// prints with, when its form has several defaults. It cannot be closed without a chosen item.
#include "core/reports/GerenciadorRelatorios.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zovran::ui {

class TFRelatorioImp : public QDialog {
    Q_OBJECT
public:
    explicit TFRelatorioImp(QWidget* parent = nullptr);
    ~TFRelatorioImp() override;

    // One item per layout, in the given order: its name and its change date "dd/MM/yyyy HH:mm".
    void carrega(const QList<reports::LayoutGuardado>& layouts);
    // The index of the selected item, -1 when none is selected.
    int escolhido() const;

    QLabel* Panel1 = nullptr;
    QTreeWidget* lvRelatorios = nullptr;
    QPushButton* BtnOk = nullptr;

    void done(int result) override;

private:
    // Without a selected item: the information box, and the picker stays open.
    bool FormCloseQuery();
    void lvRelatoriosClick();
};

// The picker while it exists (cleared when it is destroyed).
extern TFRelatorioImp* FRelatorioImp;

// The layout manager's chooser: the picker, shown modally over parent, destroyed afterwards.
reports::EscolheLayout escolhaNaJanela(QWidget* parent = nullptr);

}  // namespace zovran::ui
