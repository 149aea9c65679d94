/*
 * Finds contracts by number, dates and object and lets the user pick one from the grid.
 * BtnProcuraClick passes the four fields to lookups::consultaContratos, opens the resulting query
 * in cdsContratos and loads the grid from it; FormShow does nothing, so no query runs on opening.
 * The default button follows the work: the search while a filter has the focus, OK once rows were
 * found.
 */
#include "ui/monthly_forms/uPesqContratos.h"

#include "core/lookups/PesquisaCadastros.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zovran::ui {

namespace {

// Builds a labelled filter field on the bar. An empty mascara leaves it free text; in a mask, the
// character after ";" stands for positions not yet typed, here a space.
QLineEdit* campo(QWidget* dono, QBoxLayout* barra, const QString& nome, const QString& rotulo, const QString& mascara) {
    auto* e = new QLineEdit(dono);
    e->setObjectName(nome);
    if (!mascara.isEmpty()) e->setInputMask(mascara);
    barra->addWidget(new QLabel(rotulo, dono));
    barra->addWidget(e);
    return e;
}

}  // namespace

TfrmPesqContratos::TfrmPesqContratos(db::Connection& cn, QWidget* parent)
    : TFrmPesquisaRegistros(cn, QStringLiteral("Localizar Contratos"), parent) {
    edtCodigo = campo(this, barraFiltros(), QStringLiteral("edtCodigo"), QStringLiteral("Nº Contrato"),
                      QStringLiteral("9999/99; "));
    edtDtAss = campo(this, barraFiltros(), QStringLiteral("edtDtAss"), QStringLiteral("Dt. Assinatura"),
                     QStringLiteral("99/99/9999; "));
    edtDtPub = campo(this, barraFiltros(), QStringLiteral("edtDtPub"), QStringLiteral("Dt. Publicação"),
                     QStringLiteral("99/99/9999; "));
    edtObjeto = campo(this, barraFiltros(), QStringLiteral("edtObjeto"), QStringLiteral("Objeto"), {});
    // The same button as the base's BtnProcura under a second name, not a new one.
    btnProcurar = BtnProcura;
    btnProcurar->setText(QStringLiteral("&Procurar"));
    btnProcurar->setDefault(true);
    BtnOk->setText(QStringLiteral("&Ok"));
    BtnCancel->setText(QStringLiteral("&Cancela"));
    lblCount = new QLabel(QStringLiteral("Registros Encontratos: 0"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    barraBotoes()->insertWidget(0, lblCount, 1);
    for (QLineEdit* e : {edtCodigo, edtDtAss, edtDtPub, edtObjeto}) e->installEventFilter(this);
    // Enter in a filter presses the default button, "&Procurar".
    pesquisaComEnter({edtCodigo, edtDtAss, edtDtPub, edtObjeto});
}

void TfrmPesqContratos::BtnProcuraClick() {
    lookups::FiltroContratos f;
    // displayText() keeps the mask's blanks where text() would drop them: an untouched number
    // gives "    /  " instead of "/". The object has no mask, so text() is enough.
    f.codigo = edtCodigo->displayText();
    f.dtAss = edtDtAss->displayText();
    f.dtPub = edtDtPub->displayText();
    f.objeto = edtObjeto->text();
    const lookups::Consulta c = lookups::consultaContratos(f);
    cdsContratos.close();
    cdsContratos.open(cn_, c.sql, c.params);
    gridpesquisa->carrega(cdsContratos);
    // Every column of the query under its own name.
    std::vector<ColunaGrade> colunas;
    // Columns are taken from the open query, so a change in its SELECT changes the grid without an
    // edit here.
    for (const db::Column& col : cdsContratos.columns().all()) colunas.push_back({col.name});
    gridpesquisa->defineColunas(colunas);
    if (gridpesquisa->linhas() > 0) gridpesquisa->defineLinhaAtual(0);
    lblCount->setText(QStringLiteral("Registros Encontrados: ") + QString::number(cdsContratos.recordCount()));
    // With nothing found, the focus and the default button stay as they are, ready for another
    // search.
    if (cdsContratos.recordCount() > 0) {
        btnProcurar->setDefault(false);
        BtnOk->setDefault(true);
        gridpesquisa->setFocus();
    }
}

// Watches the filter fields for focus coming in. The event is passed on to the base, so the field
// still receives its focus normally.
bool TfrmPesqContratos::eventFilter(QObject* alvo, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        BtnOk->setDefault(false);
        btnProcurar->setDefault(true);
    }
    return TFrmPesquisaRegistros::eventFilter(alvo, e);
}

}  // namespace zovran::ui
