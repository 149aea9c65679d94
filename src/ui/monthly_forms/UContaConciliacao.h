#pragma once
// TFrmContaConciliacao: the bank accounts of one entity that go into one month's reconciliation
// file (DESCON_CONCILIA rows, "S" selected, "E" sent), and the unlocking of a sent account so that
// it is sent again. Every action writes to the database at once.
//
//   TFrmContaConciliacao f(cn, parent);
//   f.ENTIDADE = "1"; f.MES = "03";
//   f.exec();
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolButton;

namespace zovran::ui {

class TFrmContaConciliacao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmContaConciliacao(db::Connection& cn, QWidget* parent = nullptr);

    QString ENTIDADE;  // the entity chosen in the monthly window
    QString MES;       // "01".."12"
    QString DTFIM;     // last day of the month, DD.MM.YYYY (set when shown)
    QString DTINICIO;  // first day of the month, DD.MM.YYYY

    // (Re)loads both lists.
    void abre_cds();
    // Unlocks one account for one month.
    void DESBLOQUEIA_CONTA(const QString& mes, const QString& conta);

    // Controls (named as in the window, for the tests and the opener).
    QLabel* lblref;
    QCheckBox* ckmovimento;
    QLineEdit* EdConta;
    QLineEdit* EdDescricao;
    QLineEdit* edcontasit;
    QLineEdit* eddescricaosit;
    QTableWidget* gridpesquisa;
    QTableWidget* DBGrid1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QMenu* PopupMenu1;
    QAction* DesbloquearConta1;
    QAction* DesbloquearTodos1;

    db::RowSet CdsConta{QStringLiteral("CdsConta")};
    db::RowSet CdsSit{QStringLiteral("CdsSit")};

public slots:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void DesbloquearConta1Click();
    void DesbloquearTodos1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preencheGrade(QTableWidget* grade, db::RowSet& rs, bool situacao);
    void filtra(QTableWidget* grade, QLineEdit* conta, QLineEdit* descricao);
    // The account of the grid's current visible row; empty when none.
    QString contaAtual(QTableWidget* grade) const;
    QStringList contasVisiveis(QTableWidget* grade) const;
    // Rules 1-4 of adding an account; shows the refusal.
    bool podeAdicionar(const QString& conta);
    void posiciona(QTableWidget* grade, const QString& conta);

    db::Connection& cn_;
    bool shown_ = false;
};

}  // namespace zovran::ui
