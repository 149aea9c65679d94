#pragma once
// TFrmExportaEntidade, "Exportar Entidades Contábeis para Planilha ZOVRAN": writes the names of the
// entities, budget organs and executing units to a new workbook (sheets ORG, UO, UE, column B from
// row 11) to be pasted into the court's entity-register spreadsheet, and says where it wrote it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmExportaEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmExportaEntidade(QWidget* parent = nullptr);

    QLineEdit* edtArquivo;
    QPushButton* btnExportar;
    QLabel* lblResultado;  // where the workbook was written
    QLabel* lblLink;       // the court's download address of its spreadsheet

    // "Exportar para Planilha".
    void exportar();

private:
    void escolheArquivo();
};
