#pragma once
// The file log of the generation windows (lstArqs): the list of the sections written, one row per
// section with its state picture (xml::EstadoArquivo, kept in the row's Qt::UserRole), and the
// legend of the state pictures. The windows forward their run observer's rows and state changes
// here.
#include "core/xml/LogArquivos.h"

#include <span>

class QHBoxLayout;
class QTreeWidget;
class QWidget;

namespace zovran::ui {

// A list with the columns "Nome", "Regs." and "Descrição": whole rows selected, nothing edited,
// no tree decoration. Column widths are the window's.
QTreeWidget* criaListaArquivos(QWidget* pai = nullptr);
// Whole file names: the name and count columns take the width of their longest text (the list
// scrolls sideways when it is narrower).
void colunasPeloTexto(QTreeWidget* lista);

// A row for the section, scrolled into view.
void adicionaLinhaArquivo(QTreeWidget* lista, const xml::LinhaArquivo& linha);
// The row's new state; no row at the index: nothing.
void mudaEstadoArquivo(QTreeWidget* lista, int indice, int estado);

// One picture of the legend and its caption (UTF-8).
struct ItemLegenda {
    int estado;
    const char* texto;
};
// The legend, in the order of the items; espaco: the gap after each caption (0: none).
QHBoxLayout* criaLegendaEstados(std::span<const ItemLegenda> itens, int espaco = 0);

}  // namespace zovran::ui
