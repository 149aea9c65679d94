#pragma once
// Whether a window fits a 1366×768 screen and shows its grid headers whole. Shared by the size
// checks of the forms (offscreen; the check reads the sizes the layouts ask for, not a screen).
#include <QAbstractItemView>
#include <QHeaderView>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace zovran::test {

// The width a column's title needs, as the header measures it (text, margins, sort indicator).
inline int larguraTitulo(QHeaderView& cab, int secao) {
    QStyleOptionHeader opt;
    opt.initFrom(&cab);
    opt.section = secao;
    opt.orientation = Qt::Horizontal;
    opt.text = cab.model()->headerData(secao, Qt::Horizontal).toString();
    const QVariant fonte = cab.model()->headerData(secao, Qt::Horizontal, Qt::FontRole);
    opt.fontMetrics = QFontMetrics(fonte.isValid() ? fonte.value<QFont>() : cab.font());
    if (cab.isSortIndicatorShown()) opt.sortIndicator = QStyleOptionHeader::SortDown;
    return cab.style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), &cab).width();
}

// The screen, less the title bar and the frame the window manager adds and a taskbar.
inline const QSize kAreaUtil(1366 - 16, 768 - 40 - 32);

// What does not fit: the window's smallest and first size beyond the area, and every visible
// grid column whose title needs more room than the column has. Empty: all fits.
inline QStringList naoCabe(QWidget& janela, const QString& nome) {
    QStringList falhas;
    auto cabe = [](QSize s) { return s.width() <= kAreaUtil.width() && s.height() <= kAreaUtil.height(); };
    const QSize minimo = janela.minimumSizeHint().expandedTo(janela.minimumSize());
    if (!cabe(minimo))
        falhas << QStringLiteral("%1: tamanho mínimo %2x%3").arg(nome).arg(minimo.width()).arg(minimo.height());
    if (!cabe(janela.size()))
        falhas << QStringLiteral("%1: tamanho %2x%3").arg(nome).arg(janela.width()).arg(janela.height());
    for (QAbstractItemView* grade : janela.findChildren<QAbstractItemView*>()) {
        QHeaderView* cab = nullptr;
        for (QHeaderView* h : grade->findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
            if (h->orientation() == Qt::Horizontal && !h->isHidden()) cab = h;
        if (!cab || !cab->model()) continue;
        for (int i = 0; i < cab->count(); ++i) {
            if (cab->isSectionHidden(i) || cab->sectionSize(i) == 0) continue;
            const int precisa = larguraTitulo(*cab, i);
            if (cab->sectionSize(i) < precisa)
                falhas << QStringLiteral("%1: coluna \"%2\" com %3 px, o título pede %4")
                              .arg(nome, cab->model()->headerData(i, Qt::Horizontal).toString())
                              .arg(cab->sectionSize(i))
                              .arg(precisa);
        }
    }
    return falhas;
}

// A window of a size check: its name in the failures and how it is made.
struct JanelaMedida {
    const char* nome;
    std::function<std::unique_ptr<QWidget>()> cria;
};

// Makes, shows and measures each window in turn; what does not fit, of all of them.
inline QStringList naoCabem(const std::vector<JanelaMedida>& janelas) {
    QStringList falhas;
    for (const JanelaMedida& j : janelas) {
        std::unique_ptr<QWidget> w = j.cria();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) falhas << QStringLiteral("%1: não apareceu").arg(j.nome);
        falhas << naoCabe(*w, QString::fromLatin1(j.nome));
        w->close();
    }
    return falhas;
}

}  // namespace zovran::test
