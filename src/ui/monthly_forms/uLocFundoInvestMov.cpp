#include "ui/monthly_forms/uLocFundoInvestMov.h"

#include "core/data/BaseDados.h"
#include "platform/db/Statement.h"
#include "ui/common/CoresGrade.h"
#include "ui/common/NavegacaoTeclas.h"
#include "ui/monthly_forms/MesesEnvio.h"
#include "ui/shell/LocalizaEmpresa.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {
const QString kSelect = QStringLiteral(
    "SELECT A.CODMOV, A.MES, B.EMPRESA, B.CODFI, B.NOMEFUNDO FROM TABFUNDOINVESTMOV A INNER JOIN TABFUNDOINVEST B "
    "ON B.CODFI = A.CODFI");
const QString kOrdem = QStringLiteral(" ORDER BY B.NOMEFUNDO, A.MES DESC");
}  // namespace

TFrmLocFundoInvestMov::TFrmLocFundoInvestMov(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    auto* v = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("   PESQUISA MOVIMENTO DOS FUNDOS DE INVESTIMENTO"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setStyleSheet(QStringLiteral("color: white; font: bold 15px Tahoma; background: qlineargradient(x1:0, "
                                           "y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7);"));
    v->addWidget(PnTitulo);

    auto* barra = new QHBoxLayout;
    EdEmpresa = new QLineEdit(this);
    EdEmpresa->setObjectName(QStringLiteral("EdEmpresa"));
    btnEntidade = new QToolButton(this);
    btnEntidade->setText(QStringLiteral("..."));
    btnEntidade->setToolTip(QStringLiteral("Consulta Tabela de Entidades"));
    EdNomeFundo = new QLineEdit(this);
    EdNomeFundo->setObjectName(QStringLiteral("EdNomeFundo"));
    EdMes = new QComboBox(this);
    EdMes->setObjectName(QStringLiteral("EdMes"));
    EdMes->addItem(QString(), QString());
    for (int m = 0; m < 12; ++m)
        EdMes->addItem(QString::fromUtf8(kMesesEnvio[m]), QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')));
    barra->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    barra->addWidget(EdEmpresa);
    barra->addWidget(btnEntidade);
    barra->addWidget(new QLabel(QStringLiteral("Nome do Fundo"), this));
    barra->addWidget(EdNomeFundo);
    barra->addWidget(new QLabel(QStringLiteral("Mês de Envio"), this));
    barra->addWidget(EdMes);
    BtnProcura = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnProcura->setAutoDefault(false);
    barra->addWidget(BtnProcura);
    v->addLayout(barra);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(4);
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Cód.Mov."), QStringLiteral("Mês Ref."), QStringLiteral("Entidade"), QStringLiteral("Fundo")});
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

    connect(BtnProcura, &QPushButton::clicked, this, &TFrmLocFundoInvestMov::BtnProcuraClick);
    connect(btnEntidade, &QToolButton::clicked, this, &TFrmLocFundoInvestMov::btnEntidadeClick);
    connect(EdEmpresa, &QLineEdit::editingFinished, this, &TFrmLocFundoInvestMov::EdEmpresaExit);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BtnOk->click(); });
    instalaNavegacaoTeclas(this);
    resize(760, 480);
}

void TFrmLocFundoInvestMov::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmLocFundoInvestMov::FormShow() {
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
        p.push_back(ok ? e : -1);  // a text that is no entity code finds nothing
    }
    if (!EdMes->currentData().toString().isEmpty()) {
        cond << QStringLiteral("A.MES = ?");
        p.push_back(EdMes->currentData().toString());
    }
    abre(cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND ")), p);
}

void TFrmLocFundoInvestMov::EdEmpresaExit() {
    const QString t = EdEmpresa->text().trimmed();
    if (t.isEmpty()) return;
    bool ok = false;
    const int e = t.toInt(&ok);
    if (!ok || db::query(cn_, "SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?", {e}).empty())
        btnEntidadeClick();
}

void TFrmLocFundoInvestMov::btnEntidadeClick() {
    QString escolhida;
    if (pesquisaEmpresa) {
        escolhida = pesquisaEmpresa(this);
    } else if (data::DM) {
        TFrmPesquisaEmpresa dlg(this);
        if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
            escolhida = dlg.cdsLocEmpresa.field("EMPRESA").toString();
    }
    if (!escolhida.isEmpty()) EdEmpresa->setText(escolhida);
    if (EdEmpresa->isEnabled()) EdEmpresa->setFocus();
}

void TFrmLocFundoInvestMov::abre(const QString& filtro, const db::Params& p) {
    CdsLista.close();
    CdsLista.open(cn_, kSelect + filtro + kOrdem, p);
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(CdsLista.recordCount());
    int r = 0;
    for (CdsLista.first(); !CdsLista.eof(); CdsLista.next(), ++r) {
        DBGrid1->setItem(r, 0, new QTableWidgetItem(CdsLista["CODMOV"].toString()));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(CdsLista["MES"].toString()));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(CdsLista["EMPRESA"].toString()));
        DBGrid1->setItem(r, 3, new QTableWidgetItem(CdsLista["NOMEFUNDO"].toString()));
    }
    if (r > 0) DBGrid1->setCurrentCell(0, 0);
}

int TFrmLocFundoInvestMov::codmov() const {
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= DBGrid1->rowCount()) return 0;
    return DBGrid1->item(r, 0)->text().toInt();
}

}  // namespace zovran::ui
