/*
 * Shows two modal pick lists, entities in a grid and links in a grouped tree, each backed by its
 * own dataset. The widgets hold only text: moving the current row or item also moves the dataset's
 * current record, and that record is what the opener reads after OK. The entity list opens its
 * dataset when shown, unless the opener already has, and then fills the grid. The link list
 * rebuilds its tree on each show and activation, with its selection handler silenced meanwhile.
 */
#include "ui/shell/LocalizaEmpresa.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/lookups/LocalizaEmpresa.h"
#include "platform/messages/MessageSink.h"

namespace zovran::ui {
namespace {

// Colours as the design gives them ($BBGGRR).
const QColor kLinhaImpar(0xEF, 0xEF, 0xE6);   // $E6EFEF
const QColor kLinhaPar(0xF7, 0xF7, 0xEF);     // $EFF7F7
const QColor kSelecionada(0xF7, 0xDE, 0x9C);  // $9CDEF7
// The digits run blue, green, red, so the bytes swap ends for QColor: $736233 is blue 73, green
// 62, red 33.
const QColor kGrupo(0x33, 0x62, 0x73);        // $736233

data::TConexao* conexao() {
    // Both dialogs call this from their initialiser lists, so without the data module the
    // constructor throws before any widget is built.
    if (!data::DM) throw std::runtime_error("the data module does not exist");
    return &data::DM->Conexao;
}

void centraliza(QWidget* w) {
    // Puts the middle of the widget on the middle of the free screen area. With an area of 1920 x
    // 1040 at the origin and a 420 x 420 dialog, (959, 519) minus (209, 209) moves it to (750,
    // 310).
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}

QString corCss(const QColor& c) { return c.name(); }

}  // namespace

// ---- Entities ----

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget* owner)
    : QDialog(owner), cdsLocEmpresa(QStringLiteral("cdsLocEmpresa"), conexao(), lookups::SQL_LOC_EMPRESA) {
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Entidades"));
    auto* l = new QVBoxLayout(this);
    Titulo = new QLabel(QStringLiteral("   PESQUISA ENTIDADES"), this);
    Titulo->setObjectName(QStringLiteral("Titulo"));
    QFont f = Titulo->font();
    f.setBold(true);
    Titulo->setFont(f);
    l->addWidget(Titulo);

    Grade = new QTableWidget(0, 2, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Entidade"), QStringLiteral("Descrição")});
    Grade->setColumnWidth(0, 68);
    Grade->setColumnWidth(1, 301);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    Grade->setStyleSheet(
        QStringLiteral("QTableWidget::item:selected, QTableWidget::item:focus { background: %1; color: black; }")
            .arg(corCss(kSelecionada)));
    l->addWidget(Grade, 1);

    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);
    resize(420, 420);

    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    // The grid's current row is the dataset's current row.
    connect(Grade, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Grid rows count from 0 and records from 1, so row 4 is record 5. The checks cover the -1
        // sent when there is no current cell, and a dataset that is closed or shorter than the
        // grid.
        if (row >= 0 && cdsLocEmpresa.isOpen() && row < cdsLocEmpresa.recordCount()) cdsLocEmpresa.setRecNo(row + 1);
    });
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() { cdsLocEmpresa.Close(); }

void TFrmPesquisaEmpresa::showEvent(QShowEvent* e) {
    // A dataset the opener has already opened with its own CommandText is kept as it is. Opening
    // must come before preencheGrade(), which walks the records.
    if (!cdsLocEmpresa.isOpen()) cdsLocEmpresa.Open();
    if (data::DM) setWindowTitle(data::DM->CaptionForm());
    preencheGrade();
    QDialog::showEvent(e);
    centraliza(this);
}

void TFrmPesquisaEmpresa::preencheGrade() {
    Grade->clearContents();
    Grade->setRowCount(cdsLocEmpresa.recordCount());
    int linha = 0;
    for (cdsLocEmpresa.first(); !cdsLocEmpresa.eof(); cdsLocEmpresa.next(), ++linha) {
        // The stripes count from 1: row 0 is the first line and takes kLinhaImpar, row 1 takes
        // kLinhaPar.
        const QColor fundo = (linha + 1) % 2 == 1 ? kLinhaImpar : kLinhaPar;
        const QString valores[2] = {cdsLocEmpresa.field("EMPRESA").toString(), cdsLocEmpresa.field("NOME").toString()};
        for (int c = 0; c < 2; ++c) {
            auto* it = new QTableWidgetItem(valores[c]);
            it->setBackground(fundo);
            it->setForeground(Qt::black);
            Grade->setItem(linha, c, it);
        }
    }
    if (!cdsLocEmpresa.isEmpty()) {
        // The loop leaves the dataset at its end. It is moved back explicitly because
        // setCurrentCell() signals only when the current cell changes, which it does not if the
        // grid was already on its first cell.
        cdsLocEmpresa.first();
        Grade->setCurrentCell(0, 0);
    }
}

// ---- Links ----

TFrmPesquisaVinculo::TFrmPesquisaVinculo(QWidget* owner)
    : QDialog(owner), cdsLocVinculo(QStringLiteral("cdsLocVinculo"), conexao()) {
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    auto* l = new QVBoxLayout(this);
    Arvore = new QTreeWidget(this);
    Arvore->setObjectName(QStringLiteral("Arvore"));
    Arvore->setHeaderHidden(true);
    Arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Arvore->setStyleSheet(
        QStringLiteral("QTreeWidget::item:selected, QTreeWidget::item:focus { background: %1; color: black; }")
            .arg(corCss(kSelecionada)));
    l->addWidget(Arvore, 1);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    l->addLayout(botoes);
    resize(480, 480);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(Arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) { noMudou(atual); });
    connect(Arvore, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // A click on a group selects its first link.
    connect(Arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        // The press has already made the group current, which noMudou() ignores. Setting the child
        // as current calls noMudou() again, this time with a link, and that call moves the
        // dataset.
        if (it && it->childCount() > 0) Arvore->setCurrentItem(it->child(0));
    });
}

TFrmPesquisaVinculo::~TFrmPesquisaVinculo() { cdsLocVinculo.Close(); }

void TFrmPesquisaVinculo::montaArvore() {
    // Clearing and filling the tree can change the current item, and a null one would make
    // noMudou() show its message. The flag must be up before clear() and down only after the last
    // item is in.
    montando_ = true;
    // The dataset is prepared first because the groups below are built from its records.
    lookups::abreVinculos(cdsLocVinculo, cdsLocVinculo.conexao()->connection());
    Arvore->clear();
    QFont negrito(QStringLiteral("Arial"));
    negrito.setBold(true);
    for (const lookups::GrupoVinculo& g : lookups::montaArvoreVinculos(cdsLocVinculo)) {
        auto* topo = new QTreeWidgetItem(Arvore, QStringList{g.rotulo});
        topo->setFont(0, negrito);
        topo->setForeground(0, Qt::white);
        topo->setBackground(0, kGrupo);
        for (const QString& v : g.vinculos) new QTreeWidgetItem(topo, QStringList{v});
    }
    Arvore->expandAll();
    montando_ = false;
}

bool TFrmPesquisaVinculo::event(QEvent* e) {
    // Coming back from another window also lands here, so the tree is built anew and the item that
    // was current is gone.
    if (e->type() == QEvent::WindowActivate) {
        montaArvore();
        Arvore->setFocus();
    }
    return QDialog::event(e);
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* e) {
    montaArvore();
    QDialog::showEvent(e);
    centraliza(this);
    Arvore->setFocus();
}

void TFrmPesquisaVinculo::keyPressEvent(QKeyEvent* e) {
    // Enter in the tree confirms directly; with the focus elsewhere QDialog's own key handling
    // applies.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Arvore->hasFocus()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Brings the dataset to the record of the link that became current. The tree items carry no key,
// so it is worked out from the link's text and the text of the row above it.
void TFrmPesquisaVinculo::noMudou(QTreeWidgetItem* atual) {
    if (montando_) return;
    if (!atual) {
        msg::sink().show(QStringLiteral("Atenção"), msg::Icon::Info,
                         QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"));
        Arvore->setFocus();
        return;
    }
    if (atual->childCount() > 0) return;  // a group node
    // The node shown just above: the group for its first link, else the previous link.
    QTreeWidgetItem* acima = Arvore->itemAbove(atual);
    // itemAbove() goes by the displayed rows, so it relies on the link's group being expanded, as
    // montaArvore() leaves it. With no row above, or no key from the two texts, the dataset stays
    // where it was.
    if (!acima) return;
    if (const auto chave = lookups::chaveVinculo(atual->text(0), acima->text(0)))
        lookups::localizaVinculo(cdsLocVinculo, cdsLocVinculo.conexao()->connection(), *chave);
}

}  // namespace zovran::ui
