/*
 * Shows a table's rows in a read-only grid and lets the user search them and pick one. Rows reach
 * the window through abreCdsPesquisa, either from the opener or from the search button, which
 * queries the table named in tabela. They are kept in linhas_ and drawn from there, so a grid row
 * number is also an index into linhas_, and registroAtual relies on that. The opener must
 * therefore set tabela before the user can search, and must read the chosen row while the picker
 * still exists.
 */
#include "ui/incorporation/UQvlCad.h"

#include "core/data/AppException.h"
#include "core/incorporation/RelacionaReenvio.h"
#include "ui/common/CoresGrade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zovran::ui {

TFrmQvlCad* FrmQvlCad = nullptr;

void preencheGradeLinhas(QTableWidget* grade, const std::vector<db::Row>& linhas) {
    grade->clear();
    grade->setRowCount(0);
    // QTableWidget::clear() drops cells and titles but keeps the dimensions, so an empty list has
    // to bring both rows and columns to zero.
    if (linhas.empty()) {
        grade->setColumnCount(0);
        return;
    }
    // The first row supplies the columns for the whole grid, so all rows must share its column
    // set.
    const db::ColumnSet& colunas = linhas.front().columns();
    grade->setColumnCount(colunas.size());
    QStringList titulos;
    for (const db::Column& c : colunas.all()) titulos << c.name;
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i)
        for (int j = 0; j < colunas.size(); ++j)
            grade->setItem(i, j, new QTableWidgetItem(linhas[size_t(i)][j].toString()));
    // Makes the first row current, so confirming without a click picks row 0.
    grade->setCurrentCell(0, 0);
}

TFrmQvlCad::TFrmQvlCad(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setObjectName(QStringLiteral("FrmQvlCad"));
    setWindowTitle(QStringLiteral("FrmQvlCad"));
    auto* v = new QVBoxLayout(this);
    auto* busca = new QGridLayout;
    busca->addWidget(new QLabel(QStringLiteral("Tag"), this), 0, 0);
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 1);
    RzCampo = new QComboBox(this);
    RzCampo->setObjectName(QStringLiteral("RzCampo"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    RzBitBtn3 = new QPushButton(QStringLiteral("Localizar"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    busca->addWidget(RzCampo, 1, 0);
    busca->addWidget(Edit1, 1, 1);
    busca->addWidget(RzBitBtn3, 1, 2);
    busca->setColumnStretch(1, 1);
    v->addLayout(busca);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(DBGrid1);
    v->addWidget(DBGrid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    RzBitBtn1 = new QPushButton(QStringLiteral("Confirmar"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addWidget(RzBitBtn1);
    botoes->addWidget(BitBtn2);
    v->addLayout(botoes);
    resize(760, 460);

    connect(RzBitBtn3, &QPushButton::clicked, this, &TFrmQvlCad::RzBitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmQvlCad::BitBtn2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    // A double click confirms like the button. Both close with 1 even when the grid is empty, so
    // the opener still has to test registroAtual for null.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { done(1); });
}

TFrmQvlCad::~TFrmQvlCad() {
    if (FrmQvlCad == this) FrmQvlCad = nullptr;
}

void TFrmQvlCad::abreCdsPesquisa(std::vector<db::Row> linhas) {
    linhas_ = std::move(linhas);
    preencheGradeLinhas(DBGrid1, linhas_);
}

// The pointer leads into linhas_ and stops being valid at the next abreCdsPesquisa or when the
// picker is destroyed.
const db::Row* TFrmQvlCad::registroAtual() const {
    const int i = DBGrid1->currentRow();
    return i >= 0 && i < int(linhas_.size()) ? &linhas_[size_t(i)] : nullptr;
}

void TFrmQvlCad::RzBitBtn3Click() {
    // The query runs before abreCdsPesquisa is entered, so a failed search leaves the previous
    // rows on screen.
    try {
        // The empty column item, or a blank text: every row of the table.
        abreCdsPesquisa(incorporation::localizaRegistros(cn_, tabela, RzCampo->currentText(), Edit1->text()));
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

void TFrmQvlCad::BitBtn2Click() { reject(); }

}  // namespace zovran::ui
