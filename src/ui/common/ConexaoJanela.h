#pragma once
// A window's handler connected to a signal of one of its own controls, run only while the window
// is whole. Destroying a window runs ~QDialog and ~QWidget after the window's own destructor: they
// hide it, and the field that had the focus ends its editing (QLineEdit::editingFinished). A plain
// connection with the window as context would then run the window's handler on an object that is
// no longer of its class (its members already destroyed). Here the handler runs only while the
// window is still of its own class.
#include <QObject>

namespace zovran::ui {

// As QObject::connect(emissor, sinal, janela, handler), for a handler without arguments, except
// that nothing runs once the window's destruction has begun.
template <class Emissor, class Sinal, class Janela, class Handler>
QMetaObject::Connection conectaNaJanela(Emissor* emissor, Sinal sinal, Janela* janela, Handler handler) {
    // The window as a QObject, taken while it is whole: during its destruction its class is
    // asked of the QObject it still is, never through a pointer to the class it no longer is.
    const QObject* const objeto = janela;
    return QObject::connect(emissor, sinal, janela, [objeto, handler] {
        if (qobject_cast<const Janela*>(objeto)) handler();
    });
}

}  // namespace zovran::ui
