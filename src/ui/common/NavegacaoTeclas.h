#pragma once
// Keyboard navigation of the register forms' edit boxes: Enter or the down arrow moves the focus
// to the next control, the up arrow to the previous one (as the suite's forms behave).
class QWidget;

namespace zovran::ui {

// Installs the navigation on every line edit below raiz that exists now.
void instalaNavegacaoTeclas(QWidget* raiz);

}  // namespace zovran::ui
