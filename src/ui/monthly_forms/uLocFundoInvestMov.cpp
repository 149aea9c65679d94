/*
 * Searches the stored fund movements by entity, fund name and month. FormShow lists them all;
 * BtnProcuraClick collects a condition and a bound value for each filled filter, and both end in
 * abre, which joins the SELECT, the filter and the fixed order. The entity field can be typed or
 * filled from a pick list, and both ways use the replaceable pesquisaEmpresa.
 */
#include "ui/monthly_forms/uLocFundoInvestMov.h"

#include "core/data/BaseDados.h"
#include "ui/monthly_forms/CaixaEntidade.h"
#include "ui/monthly_forms/MesesEnvio.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zovran::ui {

namespace {
// The inner join leaves out a movement whose fund is not registered. Entity and name come from the
// fund (B), code and month from the movement (A), so filters need the right prefix.
const QString kSelect = QStringLiteral(
    "SELECT A.CODMOV, A.MES, B.EMPRESA, B.CODFI, B.NOMEFUNDO FROM TABFUNDOINVESTMOV A INNER JOIN TABFUNDOINVEST B "
    "ON B.CODFI = A.CODFI");
const QString kOrdem = QStringLiteral(" ORDER BY B.NOMEFUNDO, A.MES DESC");
}  // namespace

TFrmLocFundoInvestMov::TFrmLocFundoInvestMov(db::Connection& cn, QWidget* parent)
    : TFrmPesquisaBase(
          cn, QStringLiteral("   PESQUISA MOVIMENTO DOS FUNDOS DE INVESTIMENTO"),
          {QStringLiteral("Cód.Mov."), QStringLiteral("Mês Ref."), QStringLiteral("Entidade"), QStringLiteral("Fundo")},
          parent) {
    EdEmpresa = new QLineEdit(this);
    EdEmpresa->setObjectName(QStringLiteral("EdEmpresa"));
    btnEntidade = new QToolButton(this);
    btnEntidade->setText(QStringLiteral("..."));
    btnEntidade->setToolTip(QStringLiteral("Consulta Tabela de Entidades"));
    EdNomeFundo = new QLineEdit(this);
    EdNomeFundo->setObjectName(QStringLiteral("EdNomeFundo"));
    EdMes = new QComboBox(this);
    EdMes->setObjectName(QStringLiteral("EdMes"));
    // The blank first item carries empty data, which the search reads as "any month". The others
    // carry the two-digit number: m = 2 gives "03", the form compared with A.MES.
    EdMes->addItem(QString(), QString());
    for (int m = 0; m < 12; ++m)
        EdMes->addItem(QString::fromUtf8(kMesesEnvio[m]), QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')));
    barraFiltros()->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    barraFiltros()->addWidget(EdEmpresa);
    barraFiltros()->addWidget(btnEntidade);
    barraFiltros()->addWidget(new QLabel(QStringLiteral("Nome do Fundo"), this));
    barraFiltros()->addWidget(EdNomeFundo);
    barraFiltros()->addWidget(new QLabel(QStringLiteral("Mês de Envio"), this));
    barraFiltros()->addWidget(EdMes);

    connect(btnEntidade, &QToolButton::clicked, this, &TFrmLocFundoInvestMov::btnEntidadeClick);
    // editingFinished comes on Enter as well as on leaving the field, so EdEmpresaExit runs in
    // both cases.
    connect(EdEmpresa, &QLineEdit::editingFinished, this, &TFrmLocFundoInvestMov::EdEmpresaExit);
    resize(760, 480);
}

void TFrmLocFundoInvestMov::FormShow() {
    // The caption comes from the global data module; without one the window keeps its present
    // title.
    if (data::DM) setWindowTitle(data::DM->CaptionForm());
    abre(QString(), {});
}

void TFrmLocFundoInvestMov::BtnProcuraClick() {
    QStringList cond;
    db::Params p;
    if (!EdNomeFundo->text().trimmed().isEmpty()) {
        cond << QStringLiteral("B.NOMEFUNDO CONTAINING ?");
        p.push_back(EdNomeFundo->text());
    }
    if (!EdEmpresa->text().trimmed().isEmpty()) {
        bool ok = false;
        const int e = EdEmpresa->text().trimmed().toInt(&ok);
        cond << QStringLiteral("B.EMPRESA = ?");
        p.emplace_back(ok ? e : -1);  // a text that is no entity code finds nothing
    }
    // The test is on the item's data, not on the month name shown.
    if (!EdMes->currentData().toString().isEmpty()) {
        cond << QStringLiteral("A.MES = ?");
        p.push_back(EdMes->currentData().toString());
    }
    abre(cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND ")), p);
}

// pesquisaEmpresa is read at the time of the call, so the opener may set it after building the
// window.
void TFrmLocFundoInvestMov::EdEmpresaExit() { saidaEntidade(cn_, EdEmpresa, this, pesquisaEmpresa); }

void TFrmLocFundoInvestMov::btnEntidadeClick() { escolheEntidade(EdEmpresa, this, pesquisaEmpresa); }

// filtro must bring its own leading space and WHERE; kOrdem follows it, so a filter cannot carry
// an ORDER BY.
void TFrmLocFundoInvestMov::abre(const QString& filtro, const db::Params& p) {
    preencheLista(
        kSelect + filtro + kOrdem, p,
        {QStringLiteral("CODMOV"), QStringLiteral("MES"), QStringLiteral("EMPRESA"), QStringLiteral("NOMEFUNDO")});
}

}  // namespace zovran::ui
