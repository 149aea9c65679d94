/*
 * Keeps the list of registers marked for re-sending in one month and of one kind. Choosing both
 * combos sets TABELA and fetches the marked rows into linhas_, from which the grid is drawn.
 * "Adicionar" opens the picker on the same table and marks the row chosen there; "Remover" acts on
 * the current row of the grid. Both write through marcaReenvio, identify the record by its CODIGO
 * and then fetch the list again, so the grid shows what the database holds and not a local edit.
 */
#include "ui/incorporation/URelacionaReenvio.h"

#include "core/data/AppException.h"
#include "core/incorporation/ReenvioEntidade.h"
#include "core/incorporation/RelacionaReenvio.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/CoresGrade.h"
#include "ui/incorporation/UQvlCad.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zovran::ui {

TFrmRelacionaReenvio* FrmRelacionaReenvio = nullptr;

TFrmRelacionaReenvio::TFrmRelacionaReenvio(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setObjectName(QStringLiteral("FrmRelacionaReenvio"));
    setWindowTitle(QStringLiteral("Relaciona Registros para Reenvio"));
    // The picker is shown through this function so that it can be replaced by one that answers
    // without a modal loop. A result of 1 counts as confirmed.
    mostraPicker = [](TFrmQvlCad& p) { return p.exec(); };

    auto* v = new QVBoxLayout(this);
    auto* escolhas = new QGridLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Mês de Referência"), this), 0, 0);
    escolhas->addWidget(new QLabel(QStringLiteral("Selecione o Tipo de Cadastro de Deseja Reenviar"), this), 0, 1);
    RzMes = new QComboBox(this);
    RzMes->setObjectName(QStringLiteral("RzMes"));
    RzMes->addItems(incorporation::itensMesSelecao());
    RzMes->setCurrentIndex(-1);
    COMBOTIPO = new QComboBox(this);
    COMBOTIPO->setObjectName(QStringLiteral("COMBOTIPO"));
    COMBOTIPO->addItems(incorporation::itensTipoReenvio());
    COMBOTIPO->setCurrentIndex(-1);
    escolhas->addWidget(RzMes, 1, 0);
    escolhas->addWidget(COMBOTIPO, 1, 1);
    escolhas->setColumnStretch(1, 1);
    v->addLayout(escolhas);

    wwDBGrid1 = new QTableWidget(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(wwDBGrid1);
    v->addWidget(wwDBGrid1, 1);

    auto* botoes = new QHBoxLayout;
    RzBitBtn3 = new QPushButton(QStringLiteral("Adicionar"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    RzBitBtn1 = new QPushButton(QStringLiteral("Remover"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addWidget(RzBitBtn3);
    botoes->addWidget(RzBitBtn1);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn2);
    v->addLayout(botoes);
    resize(860, 520);

    // Either combo refreshes the list through the same handler. The connections come after both
    // indexes were set to -1, so building the window runs no query.
    connect(RzMes, &QComboBox::currentIndexChanged, this, &TFrmRelacionaReenvio::COMBOTIPOChange);
    connect(COMBOTIPO, &QComboBox::currentIndexChanged, this, &TFrmRelacionaReenvio::COMBOTIPOChange);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TFrmRelacionaReenvio::RzBitBtn3Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmRelacionaReenvio::RzBitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmRelacionaReenvio::BitBtn2Click);
}

TFrmRelacionaReenvio::~TFrmRelacionaReenvio() {
    if (FrmRelacionaReenvio == this) FrmRelacionaReenvio = nullptr;
}

// Passes the combo index on unchecked; both callers make sure first that a month is chosen.
QString TFrmRelacionaReenvio::mesCodigo() const { return incorporation::codigoMesReenvio(RzMes->currentIndex()); }

void TFrmRelacionaReenvio::COMBOTIPOChange() {
    // Needs both choices. With just one made, the grid and TABELA stay as they are.
    if (COMBOTIPO->currentIndex() < 0 || RzMes->currentIndex() < 0) return;
    try {
        TABELA = incorporation::tabelaTipoReenvio(COMBOTIPO->currentIndex());
        // linhas_ and the grid are renewed together, keeping grid row i equal to linhas_[i], which
        // "Remover" depends on.
        linhas_ = incorporation::registrosMarcados(cn_, TABELA, mesCodigo());
        preencheGradeLinhas(wwDBGrid1, linhas_);
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

// Once both checks pass, COMBOTIPOChange has already run for the present choices, and TABELA is
// the table it derived from the kind.
void TFrmRelacionaReenvio::RzBitBtn3Click() {
    if (RzMes->currentIndex() < 0) {
        msg::warning(QStringLiteral("Selecione um Mês de Referência Antes de Adicionar um Registro!"));
        RzMes->setFocus();
        return;
    }
    if (COMBOTIPO->currentIndex() < 0) {
        msg::warning(QStringLiteral("Selecione um Tipo de Cadastro Antes de Adicionar um Registro!"));
        COMBOTIPO->setFocus();
        return;
    }
    const QString mes = mesCodigo();
    try {
        TFrmQvlCad picker(cn_, this);
        FrmQvlCad = &picker;
        picker.RzCampo->clear();
        // The blank first item stands for no column; searching with it brings back the whole
        // table.
        picker.RzCampo->addItem(QString());
        picker.RzCampo->addItems(incorporation::camposPesquisa(cn_, TABELA));
        picker.abreCdsPesquisa(incorporation::localizaRegistros(cn_, TABELA));
        // Has to be set before the picker is shown, as its own search button queries this table.
        picker.tabela = TABELA;
        if (mostraPicker(picker) == 1) {
            // Null when the picker was confirmed with no rows; nothing is marked then. The pointer
            // belongs to the picker, so it is used while the picker is still in scope.
            if (const db::Row* r = picker.registroAtual())
                incorporation::marcaReenvio(cn_, TABELA, (*r)["CODIGO"].toInt(), mes);
        }
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // The list is re-fetched however the picker closed.
    COMBOTIPOChange();
}

void TFrmRelacionaReenvio::RzBitBtn1Click() {
    const int i = wwDBGrid1->currentRow();
    // currentRow() is -1 when no row is current, for example in an empty grid, and the click is
    // then ignored.
    if (linhas_.empty() || i < 0 || i >= int(linhas_.size())) return;
    try {
        // Sends a null month through the same call that "Adicionar" makes with the month's code.
        // With grid row 2 current, the CODIGO comes from linhas_[2].
        incorporation::marcaReenvio(cn_, TABELA, linhas_[size_t(i)]["CODIGO"].toInt(), QString());
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // Runs after a failure too. Refilling the grid makes its first row current again, so a second
    // click on "Remover" acts on that row.
    COMBOTIPOChange();
}

void TFrmRelacionaReenvio::BitBtn2Click() { close(); }

}  // namespace zovran::ui
