#pragma once
// TFrmLocFundoInvest: the pick list of investment applications (TABFUNDOINVEST). The opener shows
// it modally and, on OK, reads codfi() of the current row (0 when the list is empty).
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFrmLocFundoInvest : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLocFundoInvest(db::Connection& cn, QWidget* parent = nullptr);

    QLabel* PnTitulo;
    QLineEdit* EdCNPJ;
    QLineEdit* EdNomeFundo;
    QLineEdit* EdEmpresa;
    QPushButton* BtnProcura;
    QTableWidget* DBGrid1;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    db::RowSet CdsLista{QStringLiteral("CdsLista")};

    // CODFI of the list's current row; 0 when there is none.
    int codfi() const;

public slots:
    void FormShow();
    void BtnProcuraClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void abre(const QString& sql, const db::Params& p);
    db::Connection& cn_;
    bool shown_ = false;
};

}  // namespace zovran::ui
