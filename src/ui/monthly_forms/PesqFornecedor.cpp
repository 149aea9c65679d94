/*
 * Lets the user search suppliers by one of four keys and lists the matches. The choice is restored
 * by FormShow, drives the query in BtnProcuraClick and is saved when the window is destroyed.
 * Query1 is the base window's CdsLista, so the status line counts the rows the grid shows.
 */
#include "ui/monthly_forms/PesqFornecedor.h"

#include "core/lookups/PesquisaCadastros.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zovran::ui {

TFrmPesqFornecedor::TFrmPesqFornecedor(db::Connection& cn, QWidget* parent)
    : TFrmPesquisaRegistros(cn, QStringLiteral("Pesquisa Fornecedor"), parent) {
    GrOpcoes = new QGroupBox(QStringLiteral("Opções de Pesquisa"), this);
    Opcoes = new QButtonGroup(this);
    auto* lo = new QHBoxLayout(GrOpcoes);
    const QString textos[] = {QStringLiteral("&1- Código"), QStringLiteral("&2- Razão Social"),
                              QStringLiteral("&3- Nome Fantasia"), QStringLiteral("&4- CNPJ/CPF")};
    // The button ids 0 to 3 are the option numbers passed to the lookups layer and stored for the
    // next use, so the order of the texts must match its constants.
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(textos[i], GrOpcoes);
        Opcoes->addButton(rb, i);
        lo->addWidget(rb);
    }
    GrFiltro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* lf = new QHBoxLayout(GrFiltro);
    RbComeca = new QRadioButton(QStringLiteral("&4- Começa"), GrFiltro);
    RbContem = new QRadioButton(QStringLiteral("&5- Contém"), GrFiltro);
    RbComeca->setChecked(true);
    lf->addWidget(RbComeca);
    lf->addWidget(RbContem);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    barraFiltros()->addWidget(GrOpcoes);
    barraFiltros()->addWidget(GrFiltro);
    barraFiltros()->addWidget(MaskEdit1, 1);
    BitBtn3 = BtnProcura;

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    barraBotoes()->insertWidget(0, StatusBar1, 1);
    adicionaNavegacao();

    gridpesquisa->defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOME"), QStringLiteral("Razão Social")},
                                 {QStringLiteral("NOME_FANTASIA"), QStringLiteral("Nome Fantasia")},
                                 {QStringLiteral("INSMF"), QStringLiteral("Documento")},
                                 {QStringLiteral("CIDADE"), QStringLiteral("Cidade")}});
    connect(gridpesquisa, &GradeRegistros::enter, BtnOk, &QPushButton::click);
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        StatusBar1->setText(QStringLiteral(" Registro ") + QString::number(Query1.recNo()) + QStringLiteral(" de ") +
                            QString::number(Query1.recordCount()));
    });
    // idClicked comes from the user's clicks and not from setChecked, which is why defineOpcao
    // calls opcaoMudou itself.
    connect(Opcoes, &QButtonGroup::idClicked, this, [this] { opcaoMudou(); });
    pesquisaComEnter({MaskEdit1});
    defineOpcao(lookups::FORN_CODIGO);
}

// The radio group is a child object, deleted by the QObject base after this body has run, so the
// choice can still be read here.
TFrmPesqFornecedor::~TFrmPesqFornecedor() { lookups::gravaOpcaoFornecedor(opcao()); }

int TFrmPesqFornecedor::opcao() const { return Opcoes->checkedId(); }

void TFrmPesqFornecedor::defineOpcao(int o) {
    // A stored number without a button leaves the current choice in place.
    if (QAbstractButton* b = Opcoes->button(o)) b->setChecked(true);
    opcaoMudou();
}

// The start or anywhere filter does not apply to a search by code.
void TFrmPesqFornecedor::opcaoMudou() { GrFiltro->setEnabled(opcao() != lookups::FORN_CODIGO); }

void TFrmPesqFornecedor::FormShow() {
    defineOpcao(lookups::leOpcaoFornecedor());
    MaskEdit1->setFocus();
}

void TFrmPesqFornecedor::BtnProcuraClick() {
    const lookups::Consulta c = lookups::consultaFornecedores(opcao(), RbContem->isChecked(), MaskEdit1->text());
    Query1.close();
    Query1.open(cn_, c.sql, c.params);
    gridpesquisa->carrega(Query1);
    // Enter then accepts the current row instead of searching again.
    gridpesquisa->setFocus();
}

}  // namespace zovran::ui
