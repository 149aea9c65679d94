#pragma once
// The line of a generation window that names, once a run wrote its files, each file and the folder
// it was written to ("Arquivo gravado: <nome> na pasta <pasta>", one line per folder), so that the
// user knows where to take them from. A line too long for the window is elided in the middle with a
// mark; the whole paths are in its tool tip. It never widens the window.
#include <QLabel>
#include <QStringList>

namespace zovran::ui {

class RotuloArquivosGravados : public QLabel {
    Q_OBJECT
public:
    explicit RotuloArquivosGravados(QWidget* parent = nullptr);

    // The files written (full paths); empty: the line is cleared.
    void mostra(const QStringList& caminhos);
    const QStringList& caminhos() const { return caminhos_; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QStringList caminhos_;
};

}  // namespace zovran::ui
