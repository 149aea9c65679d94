/*
 * Refuses a window's close event during a run, ignoring the event before the message is shown.
 */
#include "ui/common/RecusaFechamento.h"

#include "platform/messages/MessageSink.h"

#include <QCloseEvent>

namespace zovran::ui {

bool recusaFechamento(QCloseEvent* e, bool emExecucao) {
    if (!emExecucao) return false;
    e->ignore();
    msg::warning(QStringLiteral("Aguarde o término da geração."));
    return true;
}

}  // namespace zovran::ui
