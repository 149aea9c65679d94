#include "ui/common/TitulosGrade.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <vector>

namespace zovran::ui {

namespace {

QFontMetrics medidaNegrito(const QTableView* grade) {
    QFont f = grade->font();
    f.setBold(true);
    return QFontMetrics(f);
}

// The delegate's text margins on both sides, the grid line, and a little room.
int margemCelula(const QTableView* grade) {
    const int foco = grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade);
    return 2 * (foco + 1) + 8;
}

bool alinhadoADireita(const QVariant& v) {
    if (!v.isValid()) return false;
    const Qt::Alignment a =
        v.metaType() == QMetaType::fromType<Qt::Alignment>() ? v.value<Qt::Alignment>() : Qt::Alignment(v.toInt());
    return a & Qt::AlignRight;
}

bool colunaDeValor(const QAbstractItemModel& m, int coluna) {
    return alinhadoADireita(m.headerData(coluna, Qt::Horizontal, Qt::TextAlignmentRole)) ||
           (m.rowCount() > 0 && alinhadoADireita(m.index(0, coluna).data(Qt::TextAlignmentRole)));
}

}  // namespace

void titulosInteiros(QTableView* grade) {
    QHeaderView* cab = grade->horizontalHeader();
    for (int i = 0; i < cab->count(); ++i)
        if (!cab->isSectionHidden(i)) cab->resizeSection(i, qMax(cab->sectionSize(i), cab->sectionSizeHint(i)));
}

void colunasPeloConteudo(QTableView* grade, Ajuste ajuste, int maxTexto) {
    const QAbstractItemModel* m = grade->model();
    colunasPeloConteudo(
        grade, m->rowCount(), [m](int linha, int coluna) { return m->index(linha, coluna).data().toString(); }, ajuste,
        maxTexto);
}

void colunasPeloConteudo(QTableView* grade, int linhas, const TextoCelula& texto, Ajuste ajuste, int maxTexto) {
    const QAbstractItemModel* m = grade->model();
    QHeaderView* cab = grade->horizontalHeader();
    const QFontMetrics fm = medidaNegrito(grade);
    const int colunas = m->columnCount();
    // One line per row: a text too long for its column is elided with a mark, never wrapped out of sight.
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideRight);

    // Only the texts about as long as the longest seen so far are measured: an amount's digits are
    // all of one width, so one two characters shorter is never the wider. Short texts (codes, the
    // one-letter columns) repeat and are measured once each.
    std::vector<bool> medir(size_t(colunas), false);
    for (int c = 0; c < colunas; ++c) medir[size_t(c)] = !cab->isSectionHidden(c);
    std::vector<int> maiorTamanho(size_t(colunas), 0), maiorLargura(size_t(colunas), 0);
    std::vector<QHash<QString, int>> curtos(static_cast<size_t>(colunas));
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < colunas; ++c) {
            if (!medir[size_t(c)]) continue;
            const QString t = texto(r, c);
            const int n = int(t.size());
            if (n + 2 < maiorTamanho[size_t(c)]) continue;
            int largura;
            if (n <= 4) {
                auto it = curtos[size_t(c)].constFind(t);
                if (it == curtos[size_t(c)].constEnd()) it = curtos[size_t(c)].insert(t, fm.horizontalAdvance(t));
                largura = *it;
            } else {
                largura = fm.horizontalAdvance(t);
            }
            maiorTamanho[size_t(c)] = std::max(maiorTamanho[size_t(c)], n);
            maiorLargura[size_t(c)] = std::max(maiorLargura[size_t(c)], largura);
        }
    }
    const int margem = margemCelula(grade);
    for (int c = 0; c < colunas; ++c) {
        if (cab->isSectionHidden(c)) continue;
        const int titulo = cab->sectionSizeHint(c);
        int largura = maiorLargura[size_t(c)] > 0 ? maiorLargura[size_t(c)] + margem : 0;
        if (!colunaDeValor(*m, c)) largura = std::min(largura, maxTexto);
        largura = std::max(titulo, largura);
        if (ajuste == Ajuste::SoAlarga) largura = std::max(largura, cab->sectionSize(c));
        cab->resizeSection(c, largura);
    }
}

}  // namespace zovran::ui
