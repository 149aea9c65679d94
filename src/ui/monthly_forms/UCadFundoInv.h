#pragma once
// TFrmCadFundoInv: the register of the investment applications (TABFUNDOINVEST) with their six
// service providers (custodian, broker, consultancy, administrator, manager, distributor), and the
// month and kind of their sending, which the fund register file reads. Built on the register-form
// frame.
//
//   TFrmCadFundoInv f(cn, parent);
//   f.exec();
//
// The typed values live in the boxes until they are stored: Confirmar writes the application and
// its providers in one transaction of its own; a refusal rolls it back and leaves the form in edit
// mode with everything typed, so no transaction stays open on the connection.
#include "ui/monthly_forms/UFormBase.h"

#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QMap>
#include <functional>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace zovran::ui {

class TFrmCadFundoInv : public TFormBase {
    Q_OBJECT
public:
    explicit TFrmCadFundoInv(db::Connection& cn, QWidget* parent = nullptr);

    // The box of a column: "TABFUNDOINVEST.CNPJ", "TABFUNDOINVGESTOR.CPFCNPJ", ...
    QWidget* campo(const QString& tabelaColuna) const { return campos_.value(tabelaColuna); }
    QLineEdit* edit(const QString& tabelaColuna) const;
    QComboBox* combo(const QString& tabelaColuna) const;

    QLineEdit* EdCodigo;
    QComboBox* EdRendaFixa;
    QRadioButton* edfundotipoC;
    QRadioButton* edfundotipoS;
    QRadioButton* edfundotipoI;
    QLabel* lblnomefundo;
    QTabWidget* rzpage;
    QTableWidget* DBGrid1;
    db::RowSet CdsLista{QStringLiteral("CdsLista")};

    bool emEdicao() const { return editando_; }
    QString fundoTipo() const;
    void setFundoTipo(const QString& t);

    // The fund search (Localizar); returns the chosen code or 0. Unset: the search dialog.
    std::function<int(QWidget*)> pesquisaFundo;
    // The entity pick list of the entity box; returns the chosen code, empty when closed without a
    // choice. Unset: the shared entity search dialog.
    std::function<QString(QWidget*)> pesquisaEmpresa;
    QToolButton* btnEntidade = nullptr;

public slots:
    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnExcluirClick();
    void BtnLocalizarClick();
    void edfundotipoExit();
    void EdTipoPrazoExit();
    void EdCNPJFundoExit();
    // A provider's CNPJ box (the manager's document box by its kind) was left.
    void documentoExit(const QString& tabelaColuna);
    void EdMesEnvioExit();
    void btnEntidadeClick();
    void EdEntidadeExit();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The edit masks of the identification, document and month boxes for the current kinds.
    void ajustaMascaras();
    struct Vinculo {
        QString tabela, coluna;
        enum Tipo { Texto, Inteiro, Decimal2, Real, Data, Lista } tipo;
        QWidget* w;
    };
    QWidget* adiciona(QWidget* pagina, QGridLayout* g, int& n, const QString& tabela, const QString& coluna,
                      const QString& rotulo, Vinculo::Tipo tipo, const QStringList& itens = {},
                      const QStringList& valores = {});
    void abreLista(int posicionaCodfi = 0);
    void carrega(int codfi);
    QString texto(const Vinculo& v) const;
    void setTexto(const Vinculo& v, const QString& t);
    const Vinculo* vinculo(const QString& tabelaColuna) const;
    bool falta(const QString& tabelaColuna) const;
    bool avisa(const QString& tabelaColuna, const QString& mensagem, int aba = -1);
    bool verificaPrestadores();
    int codfiAtual() const;
    void modoConsulta();
    void modoEdicao();

    db::Connection& cn_;
    std::vector<Vinculo> vinculos_;
    QMap<QString, QWidget*> campos_;
    QButtonGroup* tipoFundo_;
    bool editando_ = false;
    bool novo_ = false;
    bool shown_ = false;
};

}  // namespace zovran::ui
