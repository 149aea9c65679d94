/*
 * Builds the list of written files and the legend of its states, and keeps the rows up to date.
 * List and legend both take their pictures from iconeEstadoArquivo, so the same state looks the
 * same in each.
 */
#include "ui/common/PainelLogArquivos.h"

#include "ui/common/IconesEstado.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace zovran::ui {

QTreeWidget* criaListaArquivos(QWidget* pai) {
    auto* lista = new QTreeWidget(pai);
    lista->setColumnCount(3);
    lista->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Regs."), QStringLiteral("Descrição")});
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lista;
}

void colunasPeloTexto(QTreeWidget* lista) {
    // In this mode the user cannot drag the column's width either.
    lista->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lista->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void adicionaLinhaArquivo(QTreeWidget* lista, const xml::LinhaArquivo& linha) {
    // The constructor appends the item to the list, which then owns it.
    auto* it = new QTreeWidgetItem(lista, {linha.nome, linha.registros, linha.descricao});
    it->setIcon(0, iconeEstadoArquivo(linha.estado));
    it->setData(0, Qt::UserRole, linha.estado);
    lista->scrollToItem(it);
}

void mudaEstadoArquivo(QTreeWidget* lista, int indice, int estado) {
    if (auto* it = lista->topLevelItem(indice)) {
        // Picture and stored number change together, so that a row does not show one state and
        // report another.
        it->setIcon(0, iconeEstadoArquivo(estado));
        it->setData(0, Qt::UserRole, estado);
    }
}

QHBoxLayout* criaLegendaEstados(std::span<const ItemLegenda> itens, int espaco) {
    // Layout and labels have no parent yet; they get one when the caller sets the layout on a
    // widget.
    auto* legenda = new QHBoxLayout;
    for (const auto& [estado, texto] : itens) {
        auto* figura = new QLabel;
        figura->setPixmap(iconeEstadoArquivo(estado).pixmap(16, 16));
        legenda->addWidget(figura);
        legenda->addWidget(new QLabel(QString::fromUtf8(texto)));
        if (espaco > 0) legenda->addSpacing(espaco);
    }
    // Takes up the spare width, so that the entries stay together at the left.
    legenda->addStretch(1);
    return legenda;
}

}  // namespace zovran::ui
