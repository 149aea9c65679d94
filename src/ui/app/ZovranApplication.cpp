/*
 * Connects Qt's event loop to the core. The constructor registers the handlers through which the
 * core ends the loop or lets waiting events run, and the destructor clears them. Exceptions that
 * leave an event handler are caught in notify and passed to trataExcecao. Termination signals are
 * blocked first and later read from a descriptor the loop watches, so they arrive as ordinary
 * events. QMessageBoxSink turns message requests into modal boxes, with caption and line breaks
 * prepared by the helpers at the top.
 */
#include "ui/app/ZovranApplication.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>
#include <cstdio>

#include "core/comum/TituloAplicacao.h"
#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/SinaisTermino.h"

namespace zovran::ui {
namespace {

QMessageBox::Icon icone(msg::Icon icon) {
    switch (icon) {
        case msg::Icon::Info:
            return QMessageBox::Information;
        case msg::Icon::Warning:
            return QMessageBox::Warning;
        case msg::Icon::Error:
            return QMessageBox::Critical;
        case msg::Icon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

QString titulo(const QString& caption) { return caption.isEmpty() ? QApplication::applicationDisplayName() : caption; }

// The boxes carry "\r" line breaks as the suite writes them; Qt breaks lines on "\n".
QString linhas(QString text) {
    // The pairs go first: replacing single "\r" first would turn each "\r\n" into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

ZovranApplication::ZovranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(comum::TITULO_APLICACAO);
    // Missing (qt6-translations-l10n not installed): Qt's English texts stay.
    if (traducaoQt_.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&traducaoQt_);
    // exit only tells the running loop to end; the code on the stack at that moment still
    // finishes.
    data::setTerminoHandler([](int status) { QCoreApplication::exit(status); });
    data::setProcessaMensagensHandler([] { QCoreApplication::processEvents(); });
}

ZovranApplication::~ZovranApplication() {
    // Cleared so that a later request from the core does not reach for an application object that
    // is gone.
    data::setTerminoHandler(nullptr);
    data::setProcessaMensagensHandler(nullptr);
}

void ZovranApplication::trataExcecao(const std::exception& e) {
    try {
        data::AppException(e);
    } catch (const std::exception& again) {
        // The handler's own failure (the reopening of a lost connection): told plainly.
        msg::sink().show(QStringLiteral("Erro"), msg::Icon::Error,
                         QStringLiteral("O seguinte erro ocorreu...\rErro:") + QString::fromUtf8(again.what()));
    }
}

void ZovranApplication::bloqueiaSinaisTermino() {
    // A new thread inherits the mask of the thread that creates it; one that is already running
    // keeps its own.
    const sigset_t s = data::sinaisTermino();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void ZovranApplication::instalaSinaisTermino() {
    if (notificador_) return;
    const sigset_t s = data::sinaisTermino();
    // signalfd receives only signals that are blocked, so bloqueiaSinaisTermino has to run before.
    // Without SFD_NONBLOCK, a read with nothing pending would stall the message loop.
    const int fd = ::signalfd(-1, &s, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return;
    notificador_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    QObject::connect(notificador_, &QSocketNotifier::activated, this, [fd] {
        // Each activation takes one record; another pending signal activates the notifier again.
        // SIGINT (2) gives status 130, SIGTERM (15) gives 143.
        signalfd_siginfo info{};
        // Recorded as a termination request, so that a start-up step that is still running (a
        // message box of the gates) ends the program instead of going on to the main window.
        if (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) data::pedeTermino(128 + int(info.ssi_signo));
    });
}

bool ZovranApplication::notify(QObject* receiver, QEvent* event) {
    // Qt's event loop does not support exceptions passing through it, so they have to stop here.
    // The event then counts as not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        trataExcecao(e);
    } catch (...) {
        msg::sink().show(QStringLiteral("Erro"), msg::Icon::Error, QStringLiteral("O seguinte erro ocorreu...\rErro:"));
    }
    return false;
}

void QMessageBoxSink::show(const QString& caption, msg::Icon icon, const QString& text) {
    QMessageBox box(icone(icon), titulo(caption), linhas(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QMessageBoxSink::ask(const QString& caption, const QString& text, bool defaultYes, msg::Icon icon) {
    QMessageBox box(icone(icon), titulo(caption), linhas(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Esc answers No, also when defaultYes is set.
    return box.exec() == QMessageBox::Yes;
}

int QMessageBoxSink::choose(const QString& caption, msg::Icon icon, const QString& text, const QStringList& buttons,
                            int defaultIndex) {
    QMessageBox box(icone(icon), titulo(caption), linhas(text), QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton*> botoes;
    for (const QString& rotulo : buttons) {
        QPushButton* b = box.addButton(rotulo, QMessageBox::ActionRole);
        b->setMinimumWidth(80);
        b->setCursor(Qt::PointingHandCursor);
        botoes << b;
    }
    // An index outside the list, such as -1, leaves the default button to Qt.
    if (defaultIndex >= 0 && defaultIndex < botoes.size()) box.setDefaultButton(botoes[defaultIndex]);
    // The last button also answers Esc.
    if (!botoes.isEmpty()) box.setEscapeButton(botoes.last());
    box.exec();
    // The answer is the clicked button's position in the list. A button that is not in it gives
    // the last index, and an empty list gives -1.
    const int i = int(botoes.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return i >= 0 ? i : int(botoes.size()) - 1;
}

}  // namespace zovran::ui
