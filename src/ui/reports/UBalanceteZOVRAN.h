#pragma once
// "Balancete das Contas": the trial-balance window over the core's BalanceteZovran. The month list
// paints the locked months red, the grid paints each cell by the core's rule (inverted balances red
// on white), and the filters act on the rows in memory. The main window opens it with Ctrl+B.
//
// Each view sizes the grid's columns to the widest value of all its rows (the filters then move no
// column): an amount is never cut, a long title is elided with a mark. The totals line stands under
// the four amount columns and scrolls sideways with them. The window shows the page the user chose;
// only a step of the core brings another to front.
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
    // A row's text in a column, as the grid shows it.
    static QString texto(const reports::LinhaBalancete& l, int coluna);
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
    QLabel* rotuloTotais = nullptr;  // "Totais (contas analíticas):" before the four totals
    // Under "Saldo Inicial", "Débito", "Crédito" and "Saldo Final".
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
    // The "..." of "Localizar Conta" (default: Tfrmlocalizabalco): the chosen account, empty when
    // closed without a choice.
    std::function<QString()> pesquisaConta;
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
    // The columns sized to the rows just read and to their totals.
    void dimensionaColunas();
    // The totals under their columns, where the grid's horizontal scroll puts them.
    void posicionaTotais();
    template <typename F>
    void executa(F&& f);

    db::Connection& cn_;
    std::unique_ptr<reports::BalanceteZovran> b_;
    std::unique_ptr<reports::ImpressaoBalancete> impressao_;
    bool sincronizando_ = false;
    int leiturasDimensionadas_ = -1;
};

// The window over the data module's connection (null without the data module).
TfrmBalanceteZOVRAN* criaJanelaBalancete(QWidget* parent);

}  // namespace zovran::ui
