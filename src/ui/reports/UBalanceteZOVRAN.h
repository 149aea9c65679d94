#pragma once
// "Balancete das Contas": the trial-balance window over the core's BalanceteZovran. The month list
// paints the locked months red, the grid paints each cell by the core's rule (inverted balances red
// on white), and the filters act on the rows in memory. The main window opens it with Ctrl+B.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/reports/BalanceteZovran.h"
#include "core/reports/ImpressaoBalancete.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace zovran::ui {

// The grid's rows: the visible rows of the core, the columns of the design.
class ModeloBalancete : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloBalancete(const reports::BalanceteZovran& b, QObject* parent = nullptr);
    // The fields in column order: BALCO, UG, TIPO, TITCO, ISF, GRUPO, SALDO_INICIAL, DEBIT, CREDI,
    // SALDO_FINAL, D_C, CC.
    static const QStringList& campos();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    const reports::LinhaBalancete& linha(int row) const;
    void recarrega();

private:
    const reports::BalanceteZovran& b_;
};

// Paints a grid cell with the core's style of the cell.
class PinturaBalancete : public QStyledItemDelegate {
public:
    PinturaBalancete(const ModeloBalancete& m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ModeloBalancete& m_;
};

// The month list: owner-drawn, and it tells when it drops down.
class ListaMeses : public QComboBox {
    Q_OBJECT
public:
    explicit ListaMeses(QWidget* parent = nullptr);
    std::function<void()> aoAbrir;
    std::function<int()> mesTrava;
    void showPopup() override;
};

class TfrmBalanceteZOVRAN : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBalanceteZOVRAN(db::Connection& cn, QWidget* parent = nullptr);
    ~TfrmBalanceteZOVRAN() override;

    reports::BalanceteZovran& nucleo() { return *b_; }

    // Controls (the window's own names).
    QLabel* RzPanel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    ListaMeses* RzMes = nullptr;
    QComboBox* COMBOTIPO = nullptr;
    QGroupBox* Painelempresa = nullptr;
    QLineEdit* editempresa = nullptr;
    QToolButton* btnconsultapre = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QCheckBox* checkEntidade = nullptr;
    QGroupBox* PAINELGRUPO = nullptr;
    QLineEdit* edgrupo = nullptr;
    QToolButton* spgrupo = nullptr;
    QLabel* LBLGRUPO = nullptr;
    QPushButton* btnvisualizar = nullptr;
    QPushButton* btnrecalcular = nullptr;
    QPushButton* btnerros = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* btnlocconta = nullptr;
    QComboBox* combogrupo = nullptr;
    QLineEdit* edfiltraconta = nullptr;
    QTableView* DBGrid1 = nullptr;
    ModeloBalancete* modelo = nullptr;
    QWidget* panelTotal = nullptr;
    QLabel* totais[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* legenda = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* btncancel = nullptr;
    QLabel* PnTitulo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    // The dialogs (defaults: TFrmPesquisaEmpresa, TFLocalizaEmpGrupo, TFRMCHECKTITULO's preview).
    std::function<bool(QString& codigo, QString& nome)> pesquisaEmpresa;
    std::function<bool(QString& grupo, QString& descricao)> pesquisaGrupo;
    std::function<void(const report::Report&)> mostraRelatorio;
    // The printouts of the two pages ("&Imprimir"), with the signature and detail-accounts dialogs
    // as its hooks (empty: not shown).
    reports::ImpressaoBalancete& impressao() { return *impressao_; }
    void BitBtn3Click();
    void BitBtn1Click();

    // Handlers.
    void btnrecalcularClick();
    void btnvisualizarClick();
    void btnerrosClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    void paraNucleo();
    void doNucleo();
    void atualizaGrade();
    template <typename F> void executa(F&& f);

    db::Connection& cn_;
    std::unique_ptr<reports::BalanceteZovran> b_;
    std::unique_ptr<reports::ImpressaoBalancete> impressao_;
    bool sincronizando_ = false;
};

// The window over the data module's connection (null without the data module).
TfrmBalanceteZOVRAN* criaJanelaBalancete(QWidget* parent);

}  // namespace zovran::ui
