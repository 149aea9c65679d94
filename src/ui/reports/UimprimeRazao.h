#pragma once
// "IMPRESSÃO RAZÃO PATRIMONIAL": the ledger dialog (core/reports/Razao). The user chooses an account
// or prefix, the scope (every entity, one entity or an entity group), the period, the vínculo, a
// bank account, the entry types and the first page's number; "&Imprimir" prints and keeps the
// dialog open. The trial-balance window's drill-down creates it, fills it (aplica), prints and
// frees it without showing it.
#include "core/reports/Razao.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace zovran::ui {

class TFrmRazao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRazao(db::Connection& cn, QWidget* parent = nullptr);
    ~TFrmRazao() override;

    QLineEdit* dbbalco = nullptr;
    QLabel* Titco = nullptr;
    QToolButton* btnconsulta = nullptr;
    QButtonGroup* REntidade = nullptr;  // 0 "Consolidado", 1 "Entidade", 2 "Grupo"
    QWidget* PAINELEMPRESA = nullptr;
    QLineEdit* editempresa = nullptr;
    QLabel* labelEmpresa = nullptr;
    QToolButton* spconsultaent = nullptr;
    QWidget* PAINELGRUPO = nullptr;
    QLineEdit* edgrupo = nullptr;
    QLabel* LBLGRUPO = nullptr;
    QToolButton* spGrupo = nullptr;
    QLineEdit *de = nullptr, *ate = nullptr;
    QLineEdit *edVingrupo = nullptr, *edVinCodigo = nullptr;
    QLabel *LGRUPO = nullptr, *LCODIGO = nullptr;
    QToolButton* btnconsultapre = nullptr;
    QLineEdit* EDCONTA = nullptr;
    QToolButton* btnconta = nullptr;
    QLineEdit* EdPag = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;

    // 13 partial closing, 14 final closing, anything else the normal mode.
    int Tag = 0;

    // The printing of the report (default: the preview, IMPRIME_RELATORIO).
    std::function<void(const report::Report&)> imprime;
    // The signature dialog on the entity the question named, when VerificaAssinatura answers false
    // (default: TFDefineAssina).
    std::function<void(const QString& codigoEmpresa)> defineAssinatura;
    // The account search (default: Tfrmlocalizabalco): the chosen account, empty when cancelled.
    std::function<QString()> pesquisaConta;

    // The selection the fields hold.
    reports::SelecaoRazao selecao() const;
    // Fills the fields from a selection (the types tick the items of those entry types).
    void aplica(const reports::SelecaoRazao& s);

    // Handlers.
    void FormCreate();
    void dbbalcoExit();
    void btnconsultaClick();
    void REntidadeClick();
    void editempresaExit();
    void SPCONSULTAENTClick();
    void edgrupoExit();
    void spGrupoClick();
    void edVingrupoExit();
    void edVinCodigoExit();
    void btnconsultaPreClick();
    void BTNCONTAClick();
    void btnokClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    db::Connection& cn_;
};

}  // namespace zovran::ui
