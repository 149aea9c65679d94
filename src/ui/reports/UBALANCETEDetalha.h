#pragma once
// "Detalhar Conta no balancete": the accounts whose contas correntes the trial-balance printout
// details. On the left the accounts that may be detailed (their kind is one the client's state
// details), on the right those that will be; ">" and "<" move the current account, ">>" and "<<"
// every account of the list as filtered (after a question). Each list has its own filter (code
// prefix, words of the title, kind), applied to the rows already read. Every change is one bound
// statement on the exercise database (core/reports/BalanceteDetalha).
#include "core/reports/BalanceteDetalha.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace zovran::ui {

class TFrmBalanceteDetalha : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBalanceteDetalha(db::Connection& cn, QWidget* owner = nullptr);
    ~TFrmBalanceteDetalha() override;

    QTableWidget* DBGrid1 = nullptr;  // "CONTAS DISPONÍVEIS"
    QTableWidget* DBGrid2 = nullptr;  // "CONTAS QUE MOSTRARÃO DETALHAMENTO  NO BALANCETE"
    QLineEdit *EdConta1 = nullptr, *EdConta2 = nullptr, *EdNome1 = nullptr, *EdNome2 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
    QPushButton* btncancel = nullptr;

    const QList<int>& tipos() const { return tipos_; }

    // Handlers.
    void FormShow();
    void SpeedButton1Click();  // ">>"
    void SpeedButton2Click();  // "<<"
    void SpeedButton3Click();  // "<"
    void SpeedButton4Click();  // ">"
    void DBGrid1TitleClick(int coluna);
    void DBGrid2TitleClick(int coluna);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void leListas();
    void aplica(int lista);
    void filtroTexto(int lista, reports::FiltroDetalha::Campo campo, const QString& texto);
    void ordena(int lista, int coluna);
    const reports::ContaDetalha* atual(int lista) const;

    db::Connection& cn_;
    QList<int> tipos_;
    std::vector<reports::ContaDetalha> lidas_[2];
    std::vector<reports::ContaDetalha> vistas_[2];
    reports::FiltroDetalha filtros_[2];
    int ordem_[2] = {-1, -1};
};

// The form over the data module's exercise connection; null without the data module.
TFrmBalanceteDetalha* criaBalanceteDetalha(QWidget* owner);

}  // namespace zovran::ui
