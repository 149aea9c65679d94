#pragma once
// The program's application object: exceptions that escape an event handler end in the core's
// exception handler (AppException) instead of ending the process; termination requests of the
// core (a deadlock, a missing exercise database) end the message loop. The program speaks
// Portuguese whatever the system's locale: Qt's own Brazilian Portuguese translation is loaded
// (buttons of the boxes, file dialogs, print preview), and the application title is the one
// boxes without a caption of their own carry.
#include <QApplication>
#include <QSocketNotifier>
#include <QTranslator>

#include "platform/messages/MessageSink.h"

namespace zovran::ui {

class ZovranApplication : public QApplication {
public:
    ZovranApplication(int& argc, char** argv);
    ~ZovranApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the handler for an error that escaped (also from code outside the event loop).
    static void trataExcecao(const std::exception& e);

    // SIGINT and SIGTERM end the message loop (status 128 + the signal). bloqueiaSinaisTermino,
    // called first in main before any thread starts, blocks both in every thread: a handler run
    // while the embedded engine works (or the engine's own handler) leaves the engine spinning in
    // its detach at exit, holding the engine's process-wide lock. instalaSinaisTermino then reads
    // them from a signalfd in the message loop (and in the loops of message boxes) as a
    // termination request.
    static void bloqueiaSinaisTermino();
    void instalaSinaisTermino();

private:
    QSocketNotifier* notificador_ = nullptr;
    QTranslator traducaoQt_;
};

// Message boxes as QMessageBox, owned by the active window; a box without a caption carries the
// application title.
class QMessageBoxSink : public msg::MessageSink {
public:
    void show(const QString& caption, msg::Icon icon, const QString& text) override;
    bool ask(const QString& caption, const QString& text, bool defaultYes, msg::Icon icon) override;
    // The buttons in the order given, each at least 80 pixels wide with a hand cursor.
    int choose(const QString& caption, msg::Icon icon, const QString& text, const QStringList& buttons,
               int defaultIndex) override;
};

}  // namespace zovran::ui
