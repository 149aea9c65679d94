/*
 * Implements the pick lists of the planning registers as one dialog driven by a constant
 * description. Each ListaPlanejamento holds the captions, the SQL pieces, the grid's columns and
 * the key; the three small classes at the end only choose one and set an object name. FormShow
 * opens the full list, BtnProcuraClick builds a filter from the typed text, and both go through
 * abre, which joins the statement and fills the grid and CdsLista of the base class. The opener
 * then reads chave(), which relies on grid rows and records being in the same order.
 */
#include "ui/planning/UPesqPlanejamento.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zovran::ui {
namespace {

// DISTINCT is needed because the join gives one row for each PPA_PROGRAMA record of the same
// program. The select has no WHERE and the order text starts with a space, so abre can put a
// filter between them or none at all.
const ListaPlanejamento kProgramas{
    "Programas",
    "Pesquisa de Programas",
    "CheckPrograma",
    "Programa",
    "SELECT DISTINCT A.PROGRAMA, A.NOME FROM TABPROGRAMA A INNER JOIN PPA_PROGRAMA B ON B.PROGRAMA = A.PROGRAMA",
    "A.PROGRAMA",
    "A.NOME",
    " ORDER BY A.PROGRAMA ",
    {"PROGRAMA", "NOME"},
    {"PROGRAMA", "NOME"},
    "PROGRAMA",
    true};

// Built like the programs' list, with DISTINCT against an action that occurs more than once in
// PPA_ACOES. titulos and campos are paired by position, so both must change together.
const ListaPlanejamento kAcoes{
    "Ações",
    "Pesquisa de Ações",
    "CheckProjativ",
    "Projativ",
    "SELECT DISTINCT A.PROJATIV, A.NOME FROM TABPROJATIV A INNER JOIN PPA_ACOES B ON B.PROJATIV = A.PROJATIV",
    "A.PROJATIV",
    "A.NOME",
    " ORDER BY A.PROJATIV ",
    {"PROJATIV", "NOME"},
    {"PROJATIV", "NOME"},
    "PROJATIV",
    true};

// Goals of one program in goal order, so the list is the same at every opening.
const ListaPlanejamento kMetas{
    "Indicadores",
    "Pesquisa de Indicadores",
    "CheckProjativ",
    "Programa",
    "SELECT A.CODMETA, A.CODTCE AS CODZOVRAN, B.PROGRAMA, A.DESCRICAO, A.UNIDADE FROM PPA_METAS A  INNER JOIN "
    "PPA_PROGRAMA B ON B.CODPROG = A.CODPROG",
    "B.PROGRAMA",
    "A.DESCRICAO",
    " ORDER BY B.PROGRAMA, A.CODMETA ",
    {"PROGRAMA", "META", "DESCRICAO", "UNIDADE"},
    {"PROGRAMA", "CODZOVRAN", "DESCRICAO", "UNIDADE"},
    "CODMETA",
    false};

}  // namespace

// lista_ is a reference, so the description must outlive the dialog; the constants above do.
TFrmPesqPlanejamento::TFrmPesqPlanejamento(db::Connection& cn, const ListaPlanejamento& lista, QWidget* parent)
    : TFrmPesquisaBase(cn, QString::fromUtf8(lista.cabecalho), lista.titulos, parent), lista_(lista) {
    setWindowTitle(QString::fromUtf8(lista.caption));
    BtnProcura->setText(QStringLiteral("&Localizar"));
    BtnProcura->setObjectName(QStringLiteral("btnloc"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancelar"));
    DBGrid1->setObjectName(QStringLiteral("dBGrid1"));
    Radio1 = new QRadioButton(QString::fromUtf8(lista.radio1), this);
    Radio1->setObjectName(QLatin1String(lista.radio1Nome));
    Radio1->setChecked(true);
    CheckDescr = new QRadioButton(QStringLiteral("Descrição"), this);
    CheckDescr->setObjectName(QStringLiteral("CheckDescr"));
    EdtCampo = new QLineEdit(this);
    EdtCampo->setObjectName(QStringLiteral("EdtCampo"));
    // The edit keeps what is typed in upper case.
    connect(EdtCampo, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is put back and typing in the
        // middle of the text goes on there. setText does not emit textEdited, so the handler does
        // not call itself.
        const int pos = EdtCampo->cursorPosition();
        EdtCampo->setText(t.toUpper());
        EdtCampo->setCursorPosition(pos);
    });
    barraFiltros()->addWidget(Radio1);
    barraFiltros()->addWidget(CheckDescr);
    barraFiltros()->addWidget(EdtCampo);
    DBGrid1->installEventFilter(this);
}

// Returning true consumes the key, so the base class and the control do not handle Enter a second
// time. With enterPesquisa false, as for the goals, Enter in the edit is left to the base class.
bool TFrmPesqPlanejamento::eventFilter(QObject* alvo, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (alvo == DBGrid1) {
                BtnOk->click();
                return true;
            }
            if (alvo == EdtCampo && lista_.enterPesquisa) {
                BtnProcuraClick();
                DBGrid1->setFocus();
                return true;
            }
        }
    }
    return TFrmPesquisaBase::eventFilter(alvo, e);
}

// Qt asks the filter installed last first, which is why this waits until the form is shown.
// Installing it again at a later showing moves it to the front and does not double it.
void TFrmPesqPlanejamento::FormShow() {
    // Installed after the frame's key navigation, so Enter in the edit searches first.
    EdtCampo->installEventFilter(this);
    abre(QString(), {});
}

// Blank text brings back the full list. Trimming serves this test alone; the search uses the text
// with its spaces. By description, SAUDE is sent as %SAUDE%, and a % or _ typed by the user works
// as a LIKE wildcard.
void TFrmPesqPlanejamento::BtnProcuraClick() {
    const QString texto = EdtCampo->text();
    if (texto.trimmed().isEmpty()) {
        abre(QString(), {});
    } else if (Radio1->isChecked()) {
        // The typed text is wider than the code column: a text no code equals, not a truncation.
        abre(QStringLiteral(" WHERE ") + QLatin1String(lista_.coluna1) + QStringLiteral(" = CAST(? AS VARCHAR(1000))"),
             {texto});
    } else {
        abre(QStringLiteral(" WHERE ") + QLatin1String(lista_.colunaDescricao) +
                 QStringLiteral(" LIKE CAST(? AS VARCHAR(1000))"),
             {QStringLiteral("%") + texto + QStringLiteral("%")});
    }
}

// For a program code the statement ends in " WHERE A.PROGRAMA = CAST(? AS VARCHAR(1000)) ORDER BY
// A.PROGRAMA ". The filter must bring its own leading space, and p one value for each question
// mark.
void TFrmPesqPlanejamento::abre(const QString& filtro, const db::Params& p) {
    preencheLista(QString::fromUtf8(lista_.select) + filtro + QLatin1String(lista_.ordem), p, lista_.campos);
}

// The grid counts rows from 0 and the row set from 1, so row 0 reads record 1. The const_cast is
// there because reading a field means moving the set's cursor; the records stay unchanged. The key
// need not be a visible column: the goals return CODMETA, which their grid does not show.
QString TFrmPesqPlanejamento::chave() const {
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= CdsLista.recordCount()) return {};
    auto& lista = const_cast<db::RowSet&>(CdsLista);
    lista.setRecNo(r + 1);
    return lista[QString::fromUtf8(lista_.chave)].toString();
}

TFrmPesqPrograma::TFrmPesqPrograma(db::Connection& cn, QWidget* parent) : TFrmPesqPlanejamento(cn, kProgramas, parent) {
    setObjectName(QStringLiteral("FrmPesqPrograma"));
}

TFrmPesqProjativ::TFrmPesqProjativ(db::Connection& cn, QWidget* parent) : TFrmPesqPlanejamento(cn, kAcoes, parent) {
    setObjectName(QStringLiteral("FrmPesqProjativ"));
}

TFrmPesMetas::TFrmPesMetas(db::Connection& cn, QWidget* parent) : TFrmPesqPlanejamento(cn, kMetas, parent) {
    setObjectName(QStringLiteral("FrmPesMetas"));
}

}  // namespace zovran::ui
