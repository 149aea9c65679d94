#pragma once
// TFrmRIRPP: the monthly movements of the investment funds (TABFUNDOINVESTMOV), one row per fund
// and month, which the fund movements file reads. Built on the register-form frame.
//
//   TFrmRIRPP f(cn, parent);
//   f.exec();
//
// Saving runs in a transaction of its own: a refused row rolls it back and the typed values stay
// in the form (still in edit mode), so nothing is left open on the connection when the window closes.
#include "ui/monthly_forms/UFormBase.h"

#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QMap>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace zovran::ui {

class TFrmRIRPP : public TFormBase {
    Q_OBJECT
public:
    explicit TFrmRIRPP(db::Connection& cn, QWidget* parent = nullptr);

    // The edit bound to a column (CODFI, PERCINVESTIDO, ...); nullptr for MES (see EdMes).
    QLineEdit* edit(const QString& coluna) const { return edits_.value(coluna); }
    QLineEdit* EdCodFI;
    QLineEdit* EdVlrRisco;
    QLineEdit* EdVolatilidade;
    QComboBox* EdMes;  // "JANEIRO".."DEZEMBRO" for "01".."12"
    QTableWidget* DBGrid1;
    QPushButton* BtnFundo;
    db::RowSet CdsLista{QStringLiteral("CdsLista")};
    db::RowSet CdsMov{QStringLiteral("CdsMov")};

    bool emEdicao() const { return editando_; }
    // CODMOV of the list's current row (the shown movement); 0 when the list is empty.
    int codmovAtual() const;

    // Opens the fund register ("Cadastro de &Fundos"); set by the opener. Unset: nothing opens.
    std::function<void(QWidget*)> abreCadastroFundos;
    // The fund search; returns the chosen code or 0. Unset: the search dialog, shown modally.
    std::function<int(QWidget*)> pesquisaFundo;
    // The entity pick list of the movement search ("&Localizar"); unset: the shared entity search.
    std::function<QString(QWidget*)> pesquisaEmpresa;

public slots:
    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnExcluirClick();
    void BtnFundoClick();
    void BtnLocalizarClick();
    void btncadfundoClick();
    void EdCodFIExit();
    void EdVlrRiscoExit();
    void EdMesExit();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void abreLista(int posicionaCodmov = 0);
    void carrega(int codmov);
    void mostra();
    void modoConsulta();
    void modoEdicao();

    db::Connection& cn_;
    QMap<QString, QLineEdit*> edits_;
    bool editando_ = false;
    bool shown_ = false;
};

}  // namespace zovran::ui
