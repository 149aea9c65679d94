#pragma once
// A generation window is not closed while its run goes on (the run is still on the stack of the
// click that started it): the close is refused, and the user is told why instead of seeing nothing
// happen.
class QCloseEvent;

namespace zovran::ui {

// True when the close was refused (emExecucao): the event is ignored and the box
// "Aguarde o término da geração." is shown.
bool recusaFechamento(QCloseEvent* e, bool emExecucao);

}  // namespace zovran::ui
