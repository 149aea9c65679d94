/*
 * Asks for the path of a workbook, has the configuration module write the entities to it, and
 * shows the path once that is done. The path gets into edtArquivo by typing or from
 * escolheArquivo, and exportar reads it from there alone. Errors in building the window or in
 * exporting are passed to data::AppException and leave the dialog open. The link at the bottom is
 * independent of the export.
 */
#include "ui/config/UExportaEntidade.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/config/ConfiguracaoZovran.h"
#include "core/config/ExportaEntidade.h"
#include "core/data/AppException.h"
#include "platform/launch/Launch.h"

using namespace zovran;

namespace {
// The texts mark their line breaks with '\r', while a label breaks a line at '\n': "a\rb" becomes
// "a\nb".
QString quebras(QString texto) { return texto.replace('\r', '\n'); }
}  // namespace

TFrmExportaEntidade::TFrmExportaEntidade(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmExportaEntidade"));
    setWindowTitle(QStringLiteral("Exportar Entidades Contábeis para Planilha ZOVRAN"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(
        QStringLiteral("Planilha ZOVRAN para cadastro da Entidades/Unidades Orçamentárias e Unidades Executoras"),
        this));
    auto* linhaArquivo = new QHBoxLayout;
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    auto* btnArquivo = new QToolButton(this);
    btnArquivo->setText(QStringLiteral("..."));
    linhaArquivo->addWidget(edtArquivo, 1);
    linhaArquivo->addWidget(btnArquivo);
    raiz->addLayout(linhaArquivo);
    raiz->addWidget(
        new QLabel(quebras(QStringLiteral("Clique em \"Exportar para Planilha\" para  exportar as entidades "
                                          "\rpara planilha do tribunal especificada acima.")),
                   this));
    raiz->addWidget(new QLabel(
        quebras(QStringLiteral(
            "Obs: Caso a Unidade Orçamentária seja também Unidade Executora a mesma não precisara ser informada "
            "\rnovamente como Unidade Executora bastando informa-la na Unidade Orçamentária. Portanto, caso a Unidade "
            "\rOrçamentária se repetir como Unidade Executora, a mesma não será exportada para a planilha, \rpois não "
            "é "
            "necessário. ")),
        this));
    btnExportar = new QPushButton(QStringLiteral("Exportar para Planilha"), this);
    // Enter in the path box then does not press this button and start an export.
    btnExportar->setAutoDefault(false);
    raiz->addWidget(btnExportar);
    lblResultado = new QLabel(this);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    // Lets the user select the path with the mouse and copy it.
    lblResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    raiz->addWidget(lblResultado);
    raiz->addWidget(
        new QLabel(QStringLiteral("Caso ainda não tenha a planilha, clique abaixo para efetuar o download:"), this));
    lblLink = new QLabel(this);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    QString url;
    // A failure to get the address must not keep the window from opening: url stays empty and the
    // rest is built as usual.
    try {
        url = config::urlPlanilhaEntidades();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // Both %1 marks take the same text. It is escaped because an address may hold characters such
    // as "&" that mean something in HTML.
    lblLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    raiz->addWidget(lblLink);

    connect(btnArquivo, &QToolButton::clicked, this, [this] { escolheArquivo(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { exportar(); });
    // The label is not set to open links by itself, so it emits linkActivated and the address is
    // opened here.
    connect(lblLink, &QLabel::linkActivated, this, [](const QString& u) { launch::openUrl(QUrl(u)); });
}

// Only chooses a name; nothing is written until exportar runs. A cancelled dialog returns an empty
// name, and the path already in the box is kept.
void TFrmExportaEntidade::escolheArquivo() {
    const QString arquivo =
        QFileDialog::getSaveFileName(this, QString(), edtArquivo->text(), QStringLiteral("Planilha Excel (*.xlsx)"));
    if (!arquivo.isEmpty()) edtArquivo->setText(arquivo);
}

void TFrmExportaEntidade::exportar() {
    try {
        const QString arquivo = edtArquivo->text().trimmed();
        // Any result other than Gravada leaves the label as it was, so a path from an earlier
        // export can still be showing.
        if (config::exportaEntidades(arquivo) == config::ResultadoExportacao::Gravada)
            lblResultado->setText(QStringLiteral("Planilha gravada em: ") + arquivo);
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}
