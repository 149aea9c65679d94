/*
 * Lets the user pick a stored layout in a modal list and hands its index back through a callable.
 * escolhaNaJanela() creates the dialog, fills it with carrega() before exec(), and reads
 * escolhido() once it has closed. A click on an item, the button and a rejection all end in
 * done(), which refuses to close while nothing is selected.
 */
#include "ui/reports/uRelatorioImp.h"

#include "platform/messages/MessageSink.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace zovran::ui {

TFRelatorioImp* FRelatorioImp = nullptr;

TFRelatorioImp::TFRelatorioImp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRelatorioImp"));
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    auto* lay = new QVBoxLayout(this);
    Panel1 = new QLabel(QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lay->addWidget(Panel1);
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRelatorios->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRelatorios->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    lvRelatorios->header()->resizeSection(0, 420);
    lvRelatorios->header()->resizeSection(1, 140);
    lay->addWidget(lvRelatorios);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    lay->addWidget(BtnOk, 0, Qt::AlignRight);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(lvRelatorios, &QTreeWidget::itemClicked, this, [this] { lvRelatoriosClick(); });
    resize(600, 320);
    setFixedSize(size());
    FRelatorioImp = this;
}

TFRelatorioImp::~TFRelatorioImp() {
    // A later picker may have taken the pointer over, so a picker clears it only when it still
    // names itself.
    if (FRelatorioImp == this) FRelatorioImp = nullptr;
}

void TFRelatorioImp::carrega(const QList<reports::LayoutGuardado>& layouts) {
    lvRelatorios->clear();
    const QIcon icone = style()->standardIcon(QStyle::SP_FileIcon);
    for (const reports::LayoutGuardado& l : layouts) {
        auto* item =
            new QTreeWidgetItem(lvRelatorios, {l.nome, l.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
        item->setIcon(0, icone);
    }
}

int TFRelatorioImp::escolhido() const {
    // Items are appended in list order and the tree is not sorted, so the position is also the
    // index in the list given to carrega(): the third layout gives 2.
    const QList<QTreeWidgetItem*> sel = lvRelatorios->selectedItems();
    return sel.isEmpty() ? -1 : lvRelatorios->indexOfTopLevelItem(sel.first());
}

bool TFRelatorioImp::FormCloseQuery() {
    if (escolhido() >= 0) return true;
    msg::info(QStringLiteral("Selecione um layout deseja usar para imprimir!"));
    return false;
}

void TFRelatorioImp::lvRelatoriosClick() {
    if (escolhido() >= 0) accept();
}

void TFRelatorioImp::done(int result) {
    // Returning without the base call leaves exec() running; reject() passes here too, so Esc is
    // held back as well.
    if (!FormCloseQuery()) return;
    QDialog::done(result);
}

reports::EscolheLayout escolhaNaJanela(QWidget* parent) {
    // The parent is captured as a plain pointer and must still exist at each call.
    return [parent](const QList<reports::LayoutGuardado>& layouts) {
        auto picker = std::make_unique<TFRelatorioImp>(parent);
        picker->carrega(layouts);
        picker->exec();
        return picker->escolhido();
    };
}

}  // namespace zovran::ui
