/*
 * Turns Enter and the vertical arrow keys in line edits into focus moves. A single event filter,
 * owned by the root widget, serves all the boxes and calls moveFoco to walk the focus chain.
 */
#include "ui/common/NavegacaoTeclas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace zovran::ui {
namespace {

// The next (or previous) control that Tab (or Shift+Tab) would reach from w.
void moveFoco(QWidget* w, bool proximo) {
    QWidget* n = w;
    // The chain is circular, so the walk comes back to w when no other control qualifies, and the
    // focus stays there.
    do {
        n = proximo ? n->nextInFocusChain() : n->previousInFocusChain();
    } while (n != w &&
             !(n->window() == w->window() && n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus)));
    if (n != w) n->setFocus(proximo ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

class NavegacaoTeclas : public QObject {
public:
    explicit NavegacaoTeclas(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(alvo);
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift is not tested, so Shift+Enter also moves forward.
        if (!w || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                // The editing-finished handlers of the box run as on leaving it with Tab.
                moveFoco(w, true);
                // The key is consumed: the box emits no returnPressed, and Enter does not reach a
                // dialog's default button.
                return true;
            case Qt::Key_Up:
                moveFoco(w, false);
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void instalaNavegacaoTeclas(QWidget* raiz) {
    auto* filtro = new NavegacaoTeclas(raiz);
    for (QLineEdit* e : raiz->findChildren<QLineEdit*>()) e->installEventFilter(filtro);
}

}  // namespace zovran::ui
