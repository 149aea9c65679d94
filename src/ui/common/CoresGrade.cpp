/*
 * Gives a grid the colours of the register forms by changing five roles of its own palette and
 * turning on alternating rows.
 */
#include "ui/common/CoresGrade.h"

#include <QAbstractItemView>
#include <QPalette>

namespace zovran::ui {

void pintaGradeRegistros(QAbstractItemView* grade) {
    QPalette p = grade->palette();
    // The Disabled group keeps its colours. Inactive equals Active, so the grid looks the same
    // when its window loses the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, QColor(0xEF, 0xEF, 0xE6));           // record 1, 3, ...
        p.setColor(g, QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xEF));  // record 2, 4, ...
        p.setColor(g, QPalette::Text, Qt::black);
        p.setColor(g, QPalette::Highlight, QColor(0xF7, 0xDE, 0x9C));
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    grade->setPalette(p);
    grade->setAlternatingRowColors(true);
}

}  // namespace zovran::ui
