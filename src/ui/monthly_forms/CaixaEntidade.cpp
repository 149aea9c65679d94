/*
 * Fills an entity code box from a pick list and, when the box is left, looks its code up in
 * TABEMPRESA, opening the same list if that fails.
 */
#include "ui/monthly_forms/CaixaEntidade.h"

#include "core/data/BaseDados.h"
#include "platform/db/Statement.h"
#include "ui/shell/LocalizaEmpresa.h"

#include <QLineEdit>

namespace zovran::ui {

void escolheEntidade(QLineEdit* caixa, QWidget* dono, const PesquisaEmpresa& pesquisa) {
    QString escolhida;
    if (pesquisa) {
        escolhida = pesquisa(dono);
    } else if (data::DM) {
        TFrmPesquisaEmpresa dlg(dono);
        if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
            escolhida = dlg.cdsLocEmpresa.field("EMPRESA").toString();
    }
    // Closing the list without a choice leaves the typed code in the box, even an unknown one.
    if (!escolhida.isEmpty()) caixa->setText(escolhida);
    if (caixa->isEnabled()) caixa->setFocus();
}

void saidaEntidade(db::Connection& cn, QLineEdit* caixa, QWidget* dono, const PesquisaEmpresa& pesquisa) {
    const QString t = caixa->text().trimmed();
    if (t.isEmpty()) return;
    bool ok = false;
    const int codigo = t.toInt(&ok);
    // A text such as 12a is no number, so the query is skipped.
    if (!ok || db::query(cn, "SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?", {codigo}).empty())
        escolheEntidade(caixa, dono, pesquisa);
}

}  // namespace zovran::ui
