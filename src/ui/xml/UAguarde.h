#pragma once
// The wait window shown while the user-interface thread is busy: borderless, on top, centred,
// 238 by 51 pixels, slightly transparent, "Aguarde..." at its top right and the message centred.
#include <QLabel>
#include <QWidget>
#include <functional>

namespace zovran::ui {

class TFrmAguarde : public QWidget {
public:
    explicit TFrmAguarde(QWidget* owner = nullptr);
    QLabel* Label1;         // the message ("Calculando...")
    QLabel* LARQ;           // a file name, for the users that show one
    QLabel* label_detalhe;  // a detail line
    // Sets the message, shows the window and paints it at once.
    void mostra(const QString& texto);
};

// The global wait window of the program (FrmAguarde); nullptr when none is shown.
extern TFrmAguarde* FrmAguarde;

// A callback for the core's long operations: a text shows (or updates) the wait window owned
// by owner, an empty text closes and frees it.
std::function<void(const QString&)> aguardeDe(QWidget* owner);

}  // namespace zovran::ui
