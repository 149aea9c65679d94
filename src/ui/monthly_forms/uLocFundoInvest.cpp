#include "ui/monthly_forms/uLocFundoInvest.h"

#include "platform/db/Statement.h"
#include "ui/common/CoresGrade.h"
#include "ui/common/NavegacaoTeclas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {
const QString kSelect = QStringLiteral("SELECT CODFI, EMPRESA, CNPJ, NOMEFUNDO FROM TABFUNDOINVEST");
}

TFrmLocFundoInvest::TFrmLocFundoInvest(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    auto* v = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("   PESQUISA DE FUNDOS DE INVESTIMENTOS"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setStyleSheet(QStringLiteral("color: white; font: bold 15px Tahoma; background: qlineargradient(x1:0, "
                                           "y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7);"));
    v->addWidget(PnTitulo);
    auto* barra = new QHBoxLayout;
    EdCNPJ = new QLineEdit(this);
    EdNomeFundo = new QLineEdit(this);
    EdEmpresa = new QLineEdit(this);
    barra->addWidget(new QLabel(QStringLiteral("CNPJ/SELIC/IMÓVEL"), this));
    barra->addWidget(EdCNPJ);
    barra->addWidget(new QLabel(QStringLiteral("Nome do Fundo"), this));
    barra->addWidget(EdNomeFundo);
    barra->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    barra->addWidget(EdEmpresa);
    BtnProcura = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnProcura->setAutoDefault(false);
    barra->addWidget(BtnProcura);
    v->addLayout(barra);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setColumnCount(4);
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Ent."), QStringLiteral("CNPJ/SELIC/IMÓVEL"), QStringLiteral("Nome Fundo")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(DBGrid1);
    v->addWidget(DBGrid1);
    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnOk->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    baixo->addWidget(BtnOk);
    baixo->addWidget(BtnCancel);
    v->addLayout(baixo);
    connect(BtnProcura, &QPushButton::clicked, this, &TFrmLocFundoInvest::BtnProcuraClick);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BtnOk->click(); });
    instalaNavegacaoTeclas(this);
}

void TFrmLocFundoInvest::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmLocFundoInvest::FormShow() { abre(kSelect + QStringLiteral(" ORDER BY NOMEFUNDO"), {}); }

void TFrmLocFundoInvest::BtnProcuraClick() {
    QStringList cond;
    db::Params p;
    const QString cnpj = EdCNPJ->text();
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
        p.push_back(ok ? e : -1);  // a text that is no entity code finds nothing
    }
    abre(kSelect + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "))) +
             QStringLiteral(" ORDER BY NOMEFUNDO"),
         p);
}

void TFrmLocFundoInvest::abre(const QString& sql, const db::Params& p) {
    CdsLista.close();
    CdsLista.open(cn_, sql, p);
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(CdsLista.recordCount());
    int r = 0;
    for (CdsLista.first(); !CdsLista.eof(); CdsLista.next(), ++r) {
        DBGrid1->setItem(r, 0, new QTableWidgetItem(CdsLista["CODFI"].toString()));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(CdsLista["EMPRESA"].toString()));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(CdsLista["CNPJ"].toString()));
        DBGrid1->setItem(r, 3, new QTableWidgetItem(CdsLista["NOMEFUNDO"].toString()));
    }
    if (r > 0) DBGrid1->setCurrentCell(0, 0);
}

int TFrmLocFundoInvest::codfi() const {
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= DBGrid1->rowCount()) return 0;
    return DBGrid1->item(r, 0)->text().toInt();
}

}  // namespace zovran::ui
