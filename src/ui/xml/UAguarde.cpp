/*
 * Keeps one wait window for long work on the user-interface thread, held in the global FrmAguarde.
 * The callback from aguardeDe creates it at the first non-empty text, changes its message at later
 * ones and destroys it at an empty one, so callbacks made for different owners drive the same
 * window.
 */
#include "ui/xml/UAguarde.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace zovran::ui {

TFrmAguarde* FrmAguarde = nullptr;

TFrmAguarde::TFrmAguarde(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmAguarde"));
    setFixedSize(238, 51);
    setWindowOpacity(220.0 / 255.0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF6));
    setPalette(pal);
    auto* fixed = new QLabel(QStringLiteral("Aguarde..."), this);
    fixed->setGeometry(150, 2, 84, 14);
    fixed->setAlignment(Qt::AlignRight);
    Label1 = new QLabel(QStringLiteral("Calculando..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 18, 238, 16);
    Label1->setAlignment(Qt::AlignHCenter);
    LARQ = new QLabel(this);
    LARQ->setGeometry(4, 34, 230, 14);
    label_detalhe = new QLabel(this);
    label_detalhe->setGeometry(4, 2, 140, 14);
    // On a 1920 by 1040 area at the origin the centres are (959, 519) and (118, 25), which puts
    // the corner at (841, 494).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void TFrmAguarde::mostra(const QString& texto) {
    Label1->setText(texto);
    show();
    raise();
    repaint();
    // Lets the window system's pending events through, while clicks and keys wait, so that the
    // user cannot start anything in the middle of the caller's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::function<void(const QString&)> aguardeDe(QWidget* owner) {
    // The callback may outlive the owner; the guarded pointer then reads null and the window is
    // created without a parent.
    QPointer<QWidget> o(owner);
    return [o](const QString& texto) {
        if (texto.isEmpty()) {
            delete FrmAguarde;
            FrmAguarde = nullptr;
            return;
        }
        if (!FrmAguarde) FrmAguarde = new TFrmAguarde(o.data());
        FrmAguarde->mostra(texto);
    };
}

}  // namespace zovran::ui
