#include "ui/app/ZovranApplication.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>
#include <cstdio>

#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"

namespace zovran::ui {
namespace {

int g_pipeSinal[2] = {-1, -1};

void aoSinal(int sinal) {
    const unsigned char b = static_cast<unsigned char>(sinal);
    if (g_pipeSinal[1] >= 0) (void)!::write(g_pipeSinal[1], &b, 1);
}

QMessageBox::Icon icone(msg::Icon icon) {
    switch (icon) {
    case msg::Icon::Info: return QMessageBox::Information;
    case msg::Icon::Warning: return QMessageBox::Warning;
    case msg::Icon::Error: return QMessageBox::Critical;
    case msg::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

// The boxes carry "\r" line breaks as the suite writes them; Qt breaks lines on "\n".
QString linhas(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

ZovranApplication::ZovranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    data::setTerminoHandler([](int status) { QCoreApplication::exit(status); });
    data::setProcessaMensagensHandler([] { QCoreApplication::processEvents(); });
}

ZovranApplication::~ZovranApplication() {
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

void ZovranApplication::instalaSinaisTermino() {
    if (notificador_ || ::pipe(g_pipeSinal) != 0) return;
    notificador_ = new QSocketNotifier(g_pipeSinal[0], QSocketNotifier::Read, this);
    QObject::connect(notificador_, &QSocketNotifier::activated, this, [] {
        unsigned char b = 0;
        if (::read(g_pipeSinal[0], &b, 1) == 1) QCoreApplication::exit(128 + b);
    });
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool ZovranApplication::notify(QObject* receiver, QEvent* event) {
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
    QMessageBox box(icone(icon), caption, linhas(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QMessageBoxSink::ask(const QString& caption, const QString& text, bool defaultYes, msg::Icon icon) {
    QMessageBox box(icone(icon), caption, linhas(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace zovran::ui
