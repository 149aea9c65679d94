#pragma once
// "FrmQvlCad": the row picker of the selection window. It shows the rows of one staging table of
// other entities' registers with a simple search by one column, and closes with OK (1) on
// "Confirmar" or Cancel on "Fechar"; the opener then reads the current row of CdsPesquisa.
//
// Opening protocol: the opener creates the picker, fills RzCampo, opens CdsPesquisa on the table's
// rows, sets tabela, shows it modally and, on OK, reads the current row; then frees it.
#include "platform/db/Connection.h"
#include "platform/db/Row.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFrmQvlCad : public QDialog {
    Q_OBJECT
public:
    explicit TFrmQvlCad(db::Connection& cn, QWidget* parent = nullptr);
    ~TFrmQvlCad() override;

    QString tabela;  // the staging table shown

    QComboBox* RzCampo = nullptr;      // "Tag": the column to search, filled by the opener
    QLineEdit* Edit1 = nullptr;        // "Descrição": the text to search for
    QPushButton* RzBitBtn3 = nullptr;  // "Localizar"
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn2 = nullptr;    // "Fechar"
    QPushButton* RzBitBtn1 = nullptr;  // "Confirmar"

    // The rows shown (every column of the table); the grid's current row is the dataset's.
    void abreCdsPesquisa(std::vector<db::Row> linhas);
    const std::vector<db::Row>& CdsPesquisa() const { return linhas_; }
    // The current row; none when the list is empty.
    const db::Row* registroAtual() const;

    void RzBitBtn3Click();
    void BitBtn2Click();

private:
    db::Connection& cn_;
    std::vector<db::Row> linhas_;
};

// The window shown modally (FrmQvlCad while it is shown).
extern TFrmQvlCad* FrmQvlCad;

// Fills a read-only grid with every column of the rows (titles the column names), first row current.
void preencheGradeLinhas(QTableWidget* grade, const std::vector<db::Row>& linhas);

}  // namespace zovran::ui
