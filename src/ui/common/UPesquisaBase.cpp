/*
 * Builds a search dialog whose query is left to a derived class, and turns the rows of that query
 * into text cells. The first show runs FormShow and the search button runs BtnProcuraClick; either
 * can call preencheLista, which reopens CdsLista and copies it into DBGrid1. codigoAtual then
 * reads the code back from the grid's text, not from CdsLista, so the first field passed to
 * preencheLista has to be the code.
 */
#include "ui/common/UPesquisaBase.h"

#include "ui/common/CoresGrade.h"
#include "ui/common/NavegacaoTeclas.h"
#include "ui/common/TitulosGrade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zovran::ui {

TFrmPesquisaBase::TFrmPesquisaBase(db::Connection& cn, const QString& titulo, const QStringList& colunas,
                                   QWidget* parent)
    : QDialog(parent), cn_(cn) {
    auto* v = new QVBoxLayout(this);
    PnTitulo = new QLabel(titulo, this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setStyleSheet(
        QStringLiteral("color: white; font: bold 15px Tahoma; background: qlineargradient(x1:0, "
                       "y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7);"));
    v->addWidget(PnTitulo);
    auto* linha = new QHBoxLayout;
    barra_ = new QHBoxLayout;
    linha->addLayout(barra_);
    BtnProcura = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnProcura->setAutoDefault(false);
    linha->addWidget(BtnProcura);
    v->addLayout(linha);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(int(colunas.size()));
    DBGrid1->setHorizontalHeaderLabels(colunas);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(DBGrid1);
    // The labels must be set before this call, since the widths are taken from the titles.
    titulosInteiros(DBGrid1);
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

    connect(BtnProcura, &QPushButton::clicked, this, [this] { BtnProcuraClick(); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Goes through the button, so a double click does what a click on it does, and nothing while
    // the button is disabled.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BtnOk->click(); });
}

void TFrmPesquisaBase::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog that is hidden and shown again comes here once more; the flag keeps the steps below
    // to the first show.
    if (!shown_) {
        shown_ = true;
        // The filter boxes exist by now: Enter and the arrows move between them.
        instalaNavegacaoTeclas(this);
        FormShow();
    }
}

void TFrmPesquisaBase::preencheLista(const QString& sql, const db::Params& p, const QStringList& campos) {
    CdsLista.close();
    CdsLista.open(cn_, sql, p);
    // Emptying the grid first deletes the old items, so no text of the previous search stays in a
    // cell that gets no new one.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(CdsLista.recordCount());
    int r = 0;
    for (CdsLista.first(); !CdsLista.eof(); CdsLista.next(), ++r)
        for (int c = 0; c < campos.size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(CdsLista[campos[c]].toString()));
    if (r > 0) DBGrid1->setCurrentCell(0, 0);
}

// The cell's text goes through toInt, so a text that is not a number also gives 0.
int TFrmPesquisaBase::codigoAtual() const {
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= DBGrid1->rowCount()) return 0;
    return DBGrid1->item(r, 0)->text().toInt();
}

}  // namespace zovran::ui
