/*
 * Lists the investment funds and narrows the list by the filters the user fills in. The
 * constructor puts three filter fields on the base window's bar, FormShow lists the whole table,
 * and BtnProcuraClick turns the filled fields into a WHERE clause with bound values. Both go
 * through abre, which builds the final SQL and hands it to the base's preencheLista.
 */
#include "ui/monthly_forms/uLocFundoInvest.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zovran::ui {

namespace {
const QString kSelect = QStringLiteral("SELECT CODFI, EMPRESA, CNPJ, NOMEFUNDO FROM TABFUNDOINVEST");
}

TFrmLocFundoInvest::TFrmLocFundoInvest(db::Connection& cn, QWidget* parent)
    : TFrmPesquisaBase(cn, QStringLiteral("   PESQUISA DE FUNDOS DE INVESTIMENTOS"),
                       {QStringLiteral("Código"), QStringLiteral("Ent."), QStringLiteral("CNPJ/SELIC/IMÓVEL"),
                        QStringLiteral("Nome Fundo")},
                       parent) {
    EdCNPJ = new QLineEdit(this);
    EdNomeFundo = new QLineEdit(this);
    EdEmpresa = new QLineEdit(this);
    barraFiltros()->addWidget(new QLabel(QStringLiteral("CNPJ/SELIC/IMÓVEL"), this));
    barraFiltros()->addWidget(EdCNPJ);
    barraFiltros()->addWidget(new QLabel(QStringLiteral("Nome do Fundo"), this));
    barraFiltros()->addWidget(EdNomeFundo);
    barraFiltros()->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    barraFiltros()->addWidget(EdEmpresa);
}

void TFrmLocFundoInvest::FormShow() { abre(QString(), {}); }

void TFrmLocFundoInvest::BtnProcuraClick() {
    QStringList cond;
    db::Params p;
    const QString cnpj = EdCNPJ->text();
    // A text holding just the punctuation of a blank CNPJ counts as no filter; anything else is
    // compared with the whole column, as typed.
    if (!cnpj.trimmed().isEmpty() && cnpj.trimmed() != QLatin1String(".   .   /    -")) {
        cond << QStringLiteral("CNPJ = ?");
        p.push_back(cnpj);
    }
    if (!EdNomeFundo->text().trimmed().isEmpty()) {
        cond << QStringLiteral("NOMEFUNDO CONTAINING ?");
        p.push_back(EdNomeFundo->text());
    }
    if (!EdEmpresa->text().trimmed().isEmpty()) {
        bool ok = false;
        const int e = EdEmpresa->text().trimmed().toInt(&ok);
        cond << QStringLiteral("EMPRESA = ?");
        p.emplace_back(ok ? e : -1);  // a text that is no entity code finds nothing
    }
    // Conditions and values are pushed in step, so the values meet their ? marks in order: name
    // "renda" and entity "3" give " WHERE NOMEFUNDO CONTAINING ? AND EMPRESA = ?" with "renda" and
    // 3.
    abre(cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND ")), p);
}

// filtro is empty or starts with a space, because it is glued right after the table name.
void TFrmLocFundoInvest::abre(const QString& filtro, const db::Params& p) {
    preencheLista(
        kSelect + filtro + QStringLiteral(" ORDER BY NOMEFUNDO"), p,
        {QStringLiteral("CODFI"), QStringLiteral("EMPRESA"), QStringLiteral("CNPJ"), QStringLiteral("NOMEFUNDO")});
}

}  // namespace zovran::ui
