#pragma once
// The wait window of a long step of the reports: shown with its text while the guard lives and
// closed when the guard ends, also when the step fails. An empty function shows nothing.
#include <QString>
#include <functional>

namespace zovran::reports {

class Aguarde {
public:
    Aguarde(const std::function<void(const QString&)>& janela, const QString& texto) : janela_(janela) {
        if (janela_) janela_(texto);
    }
    ~Aguarde() {
        if (janela_) janela_(QString());
    }
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;

private:
    const std::function<void(const QString&)>& janela_;
};

}  // namespace zovran::reports
