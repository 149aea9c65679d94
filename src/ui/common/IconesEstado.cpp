/*
 * Translates a file's state number into one of the standard icons of the application's current
 * style.
 */
#include "ui/common/IconesEstado.h"

#include "core/xml/LogArquivos.h"

#include <QApplication>
#include <QStyle>

namespace zovran::ui {

QIcon iconeEstadoArquivo(int estado) {
    QStyle* s = QApplication::style();
    switch (estado) {
        case xml::DadosIncorretos:
            return s->standardIcon(QStyle::SP_MessageBoxWarning);
        case xml::Gerado:
            return s->standardIcon(QStyle::SP_DialogApplyButton);
        case xml::Preenchendo:
            return s->standardIcon(QStyle::SP_BrowserReload);
        // Any other number, also one outside the enumeration, gets the cancel picture.
        default:
            return s->standardIcon(QStyle::SP_DialogCancelButton);
    }
}

}  // namespace zovran::ui
