/*
 * A bold label that reports saved files, one line per folder, and shortens the lines that do not
 * fit. mostra groups the paths into the text and puts the full paths in the tooltip; paintEvent
 * then draws that text line by line in place of QLabel's own painting.
 */
#include "ui/common/RotuloArquivosGravados.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace zovran::ui {

RotuloArquivosGravados::RotuloArquivosGravados(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("lblArquivosGravados"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void RotuloArquivosGravados::mostra(const QStringList& caminhos) {
    caminhos_ = caminhos;
    // The files by folder, folders and files in the order they were written.
    QStringList pastas;
    // Runs parallel to pastas: nomes[i] holds the file names of pastas[i], so both must grow
    // together.
    QList<QStringList> nomes;
    for (const QString& c : caminhos) {
        const QFileInfo fi(c);
        const QString pasta = QDir::toNativeSeparators(fi.absolutePath());
        qsizetype i = pastas.indexOf(pasta);
        if (i < 0) {
            pastas << pasta;
            nomes << QStringList();
            i = pastas.size() - 1;
        }
        nomes[i] << fi.fileName();
    }
    // For /a/x, /b/y and /a/z the lines are "Arquivos gravados: x, z na pasta /a" and "Arquivo
    // gravado: y na pasta /b". An empty list clears text and tooltip.
    QStringList linhas;
    for (qsizetype i = 0; i < pastas.size(); ++i)
        linhas << (nomes[i].size() == 1 ? QStringLiteral("Arquivo gravado: ") : QStringLiteral("Arquivos gravados: ")) +
                      nomes[i].join(QStringLiteral(", ")) + QStringLiteral(" na pasta ") + pastas[i];
    setText(linhas.join(u'\n'));
    QStringList inteiros;
    for (const QString& c : caminhos) inteiros << QDir::toNativeSeparators(QFileInfo(c).absoluteFilePath());
    setToolTip(inteiros.join(u'\n'));
}

QSize RotuloArquivosGravados::minimumSizeHint() const {
    QSize s = QLabel::minimumSizeHint();
    // Without this limit a long path would keep the window from getting narrower than the text.
    s.setWidth(std::min(s.width(), fontMetrics().averageCharWidth() * 20));
    return s;
}

void RotuloArquivosGravados::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    const QStringList linhas = text().split(u'\n');
    const int h = fontMetrics().lineSpacing();
    // Centres the lines vertically: three lines of 16 pixels in a height of 60 start 6 pixels
    // down. Lines that need more than the height start at the top.
    int y = r.top() + std::max(0, (r.height() - h * int(linhas.size())) / 2);
    for (const QString& linha : linhas) {
        p.drawText(QRect(r.left(), y, r.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(linha, Qt::ElideMiddle, r.width()));
        y += h;
    }
}

}  // namespace zovran::ui
