/*
 * Runs work on a new thread while the calling thread keeps handling events, and carries calls,
 * message boxes and exceptions between the two. For the duration SinkDaJanela replaces the
 * installed sink and forwards each box through naJanela to the previous one. An exception is
 * stored on the thread where it occurs and thrown again on the one that waits.
 */
#include "ui/common/ForaDaJanela.h"

#include "platform/messages/MessageSink.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

namespace zovran::ui {

void naJanela(QObject* contexto, std::function<void()> fn, bool espera) {
    // A blocking queued call to the current thread would deadlock, so fn is called directly here,
    // whatever espera says.
    if (QThread::currentThread() == contexto->thread()) {
        fn();
        return;
    }
    if (!espera) {
        QMetaObject::invokeMethod(contexto, std::move(fn), Qt::QueuedConnection);
        return;
    }
    // erro and fn can be captured by reference because the blocking call returns only after the
    // lambda has run.
    std::exception_ptr erro;
    QMetaObject::invokeMethod(
        contexto,
        [&] {
            try {
                fn();
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro) std::rethrow_exception(erro);
}

namespace {

// The boxes of the work, shown by the window thread's sink; the work waits for the answer.
class SinkDaJanela : public msg::MessageSink {
public:
    SinkDaJanela(QObject* contexto, msg::MessageSink& destino) : contexto_(contexto), destino_(destino) {}
    void show(const QString& caption, msg::Icon icon, const QString& text) override {
        naJanela(
            contexto_, [&] { destino_.show(caption, icon, text); }, true);
    }
    bool ask(const QString& caption, const QString& text, bool defaultYes, msg::Icon icon) override {
        bool sim = defaultYes;
        naJanela(
            contexto_, [&] { sim = destino_.ask(caption, text, defaultYes, icon); }, true);
        return sim;
    }
    int choose(const QString& caption, msg::Icon icon, const QString& text, const QStringList& buttons,
               int defaultIndex) override {
        int escolha = defaultIndex;
        naJanela(
            contexto_, [&] { escolha = destino_.choose(caption, icon, text, buttons, defaultIndex); }, true);
        return escolha;
    }

private:
    QObject* contexto_;
    msg::MessageSink& destino_;
};

}  // namespace

void executaForaDaJanela(QObject* contexto, const std::function<void()>& trabalho,
                         const std::function<void()>& aCadaVolta) {
    // The current sink has to be taken before the guard installs the new one, or the boxes would
    // be forwarded to SinkDaJanela itself.
    SinkDaJanela sink(contexto, msg::sink());
    msg::ScopedSink guard(sink);
    std::exception_ptr erro;
    std::atomic<bool> pronto{false};
    std::unique_ptr<QThread> t(QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    // Queued after everything the work posted before it ended.
    QObject::connect(
        t.get(), &QThread::finished, contexto, [&] { pronto = true; }, Qt::QueuedConnection);
    t->start();
    while (!pronto) {
        // Sleeps until an event arrives. The queued finished call is such an event and ends the
        // loop, provided that contexto lives on this thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (aCadaVolta) aCadaVolta();
    }
    // finished is emitted while the thread is still ending; wait lets it end before erro is read
    // and the QThread is deleted.
    t->wait();
    if (erro) std::rethrow_exception(erro);
}

}  // namespace zovran::ui
