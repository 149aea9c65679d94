#include "ui/common/TitulosGrade.h"

#include <QHeaderView>
#include <QTableView>

namespace zovran::ui {

void titulosInteiros(QTableView* grade) {
    QHeaderView* cab = grade->horizontalHeader();
    for (int i = 0; i < cab->count(); ++i)
        if (!cab->isSectionHidden(i)) cab->resizeSection(i, qMax(cab->sectionSize(i), cab->sectionSizeHint(i)));
}

}  // namespace zovran::ui
