/*
 * Builds the commitment search window, turns its filter boxes and ticks into one filter record,
 * and shows the rows that come back with their totals. The constructor lays out the controls and
 * wires them, and the search actions meet in btnprocuraClick, which hands a FiltroEmpenho to the
 * lookups layer and runs the two statements it returns with one set of parameters. QUERY1 is
 * another name for the base window's CdsLista, so the grid and the base work on the same row set.
 * Leaving the entity or link boxes checks the code typed and opens a pick list when it is unknown.
 */
#include "ui/monthly_forms/LocalizaEmpenho.h"

#include "core/lookups/PesquisaConta.h"
#include "core/lookups/PesquisaEmpenho.h"
#include "platform/text/Format.h"
#include "ui/common/ConexaoJanela.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace zovran::ui {

namespace {

const QString kMoeda = QStringLiteral("#,#0.00");

// Typed text becomes upper case as it is typed.
void maiusculas(QLineEdit* e) {
    // textEdited fires for the user's typing but not for setText, so the handler does not call
    // itself. setText sends the cursor to the end, hence the position is saved before it and put
    // back after; without that, a letter inserted in the middle of a word would throw the cursor
    // to its end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// A sum over no rows is null in SQL, so an empty search shows a zero total instead of a blank
// label.
QString totalTexto(const db::Value& v) {
    return text::formatFloat(QStringLiteral("#,0.00; -#,0.00"), v.isNull() ? Decimal() : v.toDecimal());
}

// The tests run from the most general to the most specific and the last one that matches sets the
// colour: an extra-budgetary row of type RD is first coloured by its account and then ends purple.
// Bold is decided apart from the colour, so it can go with any of them.
EstiloLinha estiloEmpenho(const GradeRegistros& g, int linha) {
    EstiloLinha e;
    // EXTRA, PRESTOU_CONTA and REFORCO are not columns of the grid. They are read from the row's
    // data, so the list statement has to keep returning them even though no column shows them.
    const QString extra = g.valorDados(linha, QStringLiteral("EXTRA")).toTrimmed();
    const QString tpem = g.valorDados(linha, QStringLiteral("TPEM")).toTrimmed();
    if (extra == QLatin1String("S"))
        e.fonte = g.valorDados(linha, QStringLiteral("BALCO")).toTrimmed().startsWith(QLatin1String("3211"))
                      ? QColor(Qt::red)
                      : QColor(0, 0, 128);
    // The type alone is not enough here: an AD row whose PRESTOU_CONTA is null keeps the colour
    // chosen above.
    if (tpem == QLatin1String("AD") && !g.valorDados(linha, QStringLiteral("PRESTOU_CONTA")).isNull())
        e.fonte = QColor(0, 128, 0);
    if (tpem == QLatin1String("RD")) e.fonte = QColor(128, 0, 128);
    e.negrito = !g.valorDados(linha, QStringLiteral("REFORCO")).toTrimmed().isEmpty();
    return e;
}

}  // namespace

// Lays out filters, history row, totals and grid columns, then connects the signals. The base
// constructor runs first because gridpesquisa, the two bars and the standard buttons used here
// come from it.
TfrmlocalizaEmpenho::TfrmlocalizaEmpenho(db::Connection& cn, QWidget* parent)
    : TFrmPesquisaRegistros(cn, QStringLiteral("Localizar..."), parent) {
    auto* painel = new QGridLayout;
    int coluna = 0;
    // Adds a label with its box beneath it, nine pairs to a line. The running count gives the
    // cell: the eleventh box has coluna 10, so its label goes to row 2, column 1 and its edit to
    // row 3, column 1. The order of the calls below is therefore the order on screen.
    auto edit = [&](const QString& nome, const QString& rotulo, const QString& mascara = {}, int maximo = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        if (!mascara.isEmpty()) e->setInputMask(mascara);
        if (maximo > 0) e->setMaxLength(maximo);
        painel->addWidget(new QLabel(rotulo, this), (coluna / 9) * 2, coluna % 9);
        painel->addWidget(e, (coluna / 9) * 2 + 1, coluna % 9);
        ++coluna;
        return e;
    };
    edemp = edit(QStringLiteral("edemp"), QStringLiteral("N Emp"));
    // Digits and hyphens are accepted, so the box can hold more than one plain number. The pattern
    // also matches an empty text, which means no filter on the number.
    edemp->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), edemp));
    editprocesso = edit(QStringLiteral("editprocesso"), QStringLiteral("Processo"));
    // In these masks the part after the semicolon is the character shown for a blank position,
    // here a space. text() drops such blanks while displayText() keeps them in place, a difference
    // btnprocuraClick depends on.
    EDPEDIDO = edit(QStringLiteral("EDPEDIDO"), QStringLiteral("Pedido"), QStringLiteral("99999/99; "));
    edData = edit(QStringLiteral("edData"), QStringLiteral("Data Empenho"), QStringLiteral("99/99/9999; "));
    edFicha = edit(QStringLiteral("edFicha"), QStringLiteral("Ficha"), QStringLiteral("9999; "));
    edlocal = edit(QStringLiteral("edlocal"), QStringLiteral("Local"), QStringLiteral("999999; "));
    EdFuncional =
        edit(QStringLiteral("EdFuncional"), QStringLiteral("Funcional"), QStringLiteral("99.999.9999.9999.9999; "));
    EdCategoria =
        edit(QStringLiteral("EdCategoria"), QStringLiteral("Categoria Econ"), QStringLiteral("9.9.99.99.99; "));
    edcodif = edit(QStringLiteral("edcodif"), QStringLiteral("Cod. F"));
    EdNome = edit(QStringLiteral("EdNome"), QStringLiteral("Fornecedor (Nome)"));
    edTPEM = edit(QStringLiteral("edTPEM"), QStringLiteral("Tipo"));
    edempresa = edit(QStringLiteral("edempresa"), QStringLiteral("Entidade"));
    editvincpre = edit(QStringLiteral("editvincpre"), QStringLiteral("Cod. Aplic(Vinculo)"));
    editvinccod = edit(QStringLiteral("editvinccod"), QString());
    edbalco = edit(QStringLiteral("edbalco"), QStringLiteral("Plano Conta"), {}, 6);
    edreserva = edit(QStringLiteral("edreserva"), QStringLiteral("Reserva"), {}, 6);
    for (QLineEdit* e : {edcodif, EdNome, edTPEM}) maiusculas(e);

    btnconsultaEmpresa = new QToolButton(this);
    btnconsultaEmpresa->setText(QStringLiteral("..."));
    btnconsultaEmpresa->setToolTip(QStringLiteral("Consulta tabela da Receita"));
    btnconsultaPre = new QToolButton(this);
    btnconsultaPre->setText(QStringLiteral("..."));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    // The sixteen boxes fill grid rows 0 to 3, so row 4 is the first free one for the lookup
    // buttons. Another line of filters would need these fixed rows moved down.
    painel->addWidget(btnconsultaEmpresa, 4, 0);
    painel->addWidget(btnconsultaPre, 4, 1);

    LISTAEMP = new QListWidget(this);
    LISTAEMP->setObjectName(QStringLiteral("LISTAEMP"));
    LISTAEMP->setMaximumHeight(90);
    painel->addWidget(new QLabel(QStringLiteral("LC101"), this), 0, 9);
    painel->addWidget(LISTAEMP, 1, 9, 4, 1);

    auto* marcas = new QHBoxLayout;
    CheckORC = new QCheckBox(QStringLiteral("Orçamentária"), this);
    ChecKEXTRA = new QCheckBox(QStringLiteral("Extras"), this);
    CHECKRESTOS = new QCheckBox(QStringLiteral("Restos a Pagar"), this);
    chpago = new QCheckBox(QStringLiteral("Pagos"), this);
    chApagar = new QCheckBox(QStringLiteral("A Pagar"), this);
    for (QCheckBox* c : {CheckORC, ChecKEXTRA, CHECKRESTOS, chpago, chApagar}) {
        marcas->addWidget(c);
        // A tick searches at once, without the button. The boxes start unticked and nothing here
        // changes them, so building the window starts no search.
        connect(c, &QCheckBox::toggled, this, [this] { btnprocuraClick(); });
    }
    btnprocura = BtnProcura;
    btnprocura->setText(QStringLiteral("&Procurar"));
    marcas->addStretch();
    painel->addLayout(marcas, 5, 0, 1, 10);
    painel->addWidget(
        new QLabel(QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE NO "
                                  "BOTÃO <PROCURAR>"),
                   this),
        6, 0, 1, 10);
    barraFiltros()->addLayout(painel, 1);

    // The history panel: its own search text and button, and the current row's history.
    auto* historico = new QHBoxLayout;
    edprodu = new QLineEdit(this);
    edprodu->setObjectName(QStringLiteral("edprodu"));
    maiusculas(edprodu);
    btnprocuraHistorico = new QPushButton(QStringLiteral("&Procurar"), this);
    // In a dialog a push button is auto-default and may be pressed by Enter in an edit. Switching
    // that off leaves Enter to the handling set up by pesquisaComEnter.
    btnprocuraHistorico->setAutoDefault(false);
    MemoHistorico = new QPlainTextEdit(this);
    MemoHistorico->setReadOnly(true);
    MemoHistorico->setMaximumHeight(60);
    historico->addWidget(new QLabel(QStringLiteral("Histórico do Emp. Contendo"), this));
    historico->addWidget(edprodu);
    historico->addWidget(btnprocuraHistorico);
    historico->addWidget(MemoHistorico, 1);
    // Relies on the base window's top layout being a box layout that contains gridpesquisa: the
    // history row is placed by the grid's index plus one, directly under it.
    auto* v = qobject_cast<QBoxLayout*>(layout());
    v->insertLayout(v->indexOf(gridpesquisa) + 1, historico);
    connect(btnprocuraHistorico, &QPushButton::clicked, this, [this] { btnprocuraClick(); });

    // Totals and the buttons.
    lblQuant = new QLabel(this);
    lblVadem = new QLabel(this);
    lblVapag = new QLabel(this);
    lblQuant->setObjectName(QStringLiteral("lblQuant"));
    lblVadem->setObjectName(QStringLiteral("lblVadem"));
    lblVapag->setObjectName(QStringLiteral("lblVapag"));
    QBoxLayout* b = barraBotoes();
    int i = 0;
    // The index i grows with each insertion, so the captions and values take positions 0 to 5 in
    // reading order, ahead of what the button bar already holds.
    for (auto [rotulo, valor] :
         {std::pair{QStringLiteral("Encontrados"), lblQuant}, std::pair{QStringLiteral("Valor Empenhado:"), lblVadem},
          std::pair{QStringLiteral("Valor Pago:"), lblVapag}}) {
        b->insertWidget(i++, new QLabel(rotulo, this));
        b->insertWidget(i++, valor);
    }
    adicionaNavegacao();
    btnok = BtnOk;
    btncancel = BtnCancel;
    btnok->setText(QStringLiteral("&Seleciona"));
    btncancel->setText(QStringLiteral("&Cancela"));

    gridpesquisa->defineColunas({{QStringLiteral("NEMPG")},
                                 {QStringLiteral("TPEM")},
                                 {QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")},
                                 {QStringLiteral("PROC")},
                                 {QStringLiteral("NUMPED"), QStringLiteral("PEDIDO")},
                                 {QStringLiteral("FICHA")},
                                 {QStringLiteral("DATAE")},
                                 {QStringLiteral("NOME")},
                                 {QStringLiteral("VADEM"), QStringLiteral("VALOR EMP"), kMoeda},
                                 {QStringLiteral("VAPAG"), QStringLiteral("VALOR PAG"), kMoeda},
                                 {QStringLiteral("ANULA"), QStringLiteral("ANULADO"), kMoeda},
                                 {QStringLiteral("DTPAG")},
                                 {QStringLiteral("DESCO"), {}, kMoeda},
                                 {QStringLiteral("CODLO")},
                                 {QStringLiteral("CFPRO")},
                                 {QStringLiteral("CATEC")},
                                 {QStringLiteral("ORDCRE")},
                                 {QStringLiteral("PKEMP")},
                                 {QStringLiteral("CODIF")},
                                 {QStringLiteral("BALCO")},
                                 {QStringLiteral("HISTORICO")},
                                 {QStringLiteral("VINGRUPO")},
                                 {QStringLiteral("VINCODIGO")}});
    gridpesquisa->estilo = estiloEmpenho;
    connect(gridpesquisa->horizontalHeader(), &QHeaderView::sectionClicked, gridpesquisa,
            &GradeRegistros::ordenaAscendente);
    connect(gridpesquisa, &GradeRegistros::enter, btnok, &QPushButton::click);
    // Follows the current row, whether it moves by mouse, keys or a new search. With no current
    // row the memo is emptied, so it does not keep the history of a row that is gone.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int r = gridpesquisa->linhaAtual();
        MemoHistorico->setPlainText(r < 0 ? QString() : gridpesquisa->valor(r, QStringLiteral("HISTORICO")).toString());
    });

    pesquisaComEnter({edemp, editprocesso, EDPEDIDO, edData, edFicha, edlocal, EdFuncional, EdCategoria, edcodif,
                      EdNome, edTPEM, edempresa, editvincpre, editvinccod, edbalco, edreserva, edprodu});
    conectaNaJanela(edempresa, &QLineEdit::editingFinished, this, [this] { edempresaExit(); });
    conectaNaJanela(editvincpre, &QLineEdit::editingFinished, this, [this] { editvincpreExit(); });
    conectaNaJanela(editvinccod, &QLineEdit::editingFinished, this, [this] { editvinccodExit(); });
    connect(btnconsultaEmpresa, &QToolButton::clicked, this, [this] { btnconsultaEmpresaClick(); });
    connect(btnconsultaPre, &QToolButton::clicked, this, [this] { btnconsultaPreClick(); });

    // The LC101 types the exercise has, all unticked.
    for (const QString& t : lookups::tiposEmpenho(cn_)) {
        auto* item = new QListWidgetItem(t, LISTAEMP);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box once it has a check state, so the state is set explicitly
        // even though it is the unticked one.
        item->setCheckState(Qt::Unchecked);
    }
    resize(1100, 640);
}

// The base handles the event first and its result is returned unchanged; the search is an addition
// to activation, not a replacement for it.
bool TfrmlocalizaEmpenho::event(QEvent* e) {
    const bool r = TFrmPesquisaRegistros::event(e);
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return r;
}

// A search clears edemp but leaves edcodif, so a supplier code that stays in its box makes the
// window search again each time it regains the focus, for example after a pick list closes.
void TfrmlocalizaEmpenho::FormActivate() {
    if (!edemp->text().trimmed().isEmpty() || !edcodif->text().trimmed().isEmpty()) btnprocuraClick();
}

// Completes the order number, gathers the filters, runs the list and the totals, then clears part
// of the boxes. The filters must be read before the clearing at the end.
void TfrmlocalizaEmpenho::btnprocuraClick() {
    const QString exercicio = db::scalar(cn_, QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI")).toTrimmed();
    // The order number is completed with the exercise read from CADCLI, and the box is rewritten
    // so that the user sees what is searched. An empty result empties the box and drops that
    // filter.
    const QString pedido = lookups::completaPedido(EDPEDIDO->displayText(), exercicio);
    if (pedido.isEmpty())
        EDPEDIDO->clear();
    else
        EDPEDIDO->setText(pedido);

    lookups::FiltroEmpenho f;
    // Unticked types are sent along with the ticked ones, each with its state, so the lookup sees
    // the whole list.
    for (int i = 0; i < LISTAEMP->count(); ++i)
        f.tipos.push_back({LISTAEMP->item(i)->text(), LISTAEMP->item(i)->checkState() == Qt::Checked});
    f.emp = edemp->text();
    f.pedido = pedido;
    f.reserva = edreserva->text();
    f.produ = edprodu->text();
    f.balco = edbalco->text();
    f.processo = editprocesso->text();
    f.vinccod = editvinccod->text();
    f.vincpre = editvincpre->text();
    // The date, place, functional and category filters go as displayText, so unfilled positions
    // remain as spaces and each digit keeps its place in the code. The ficha uses text(), where
    // the blanks are already gone.
    f.data = edData->displayText();
    f.empresa = edempresa->text();
    f.ficha = edFicha->text();
    f.local = edlocal->displayText();
    f.funcional = EdFuncional->displayText();
    f.categoria = EdCategoria->displayText();
    f.nome = EdNome->text();
    f.codif = edcodif->text();
    f.tpem = edTPEM->text();
    f.pagos = chpago->isChecked();
    f.aPagar = chApagar->isChecked();
    f.orcamentaria = CheckORC->isChecked();
    f.restos = CHECKRESTOS->isChecked();
    f.extras = ChecKEXTRA->isChecked();
    const lookups::ConsultaEmpenho c = lookups::consultaEmpenhos(f);

    QUERY1.close();
    QUERY1.open(cn_, c.linhas, c.params);
    gridpesquisa->carrega(QUERY1);
    Query2.close();
    // Uses the same parameters as the list, so both statements must expect the same placeholders
    // in the same order.
    Query2.open(cn_, c.totais, c.params);
    lblQuant->setText(Query2["QUANT"].toString());
    lblVadem->setText(totalTexto(Query2["VADEM"].value()));
    lblVapag->setText(totalTexto(Query2["VAPAG"].value()));

    // These filters serve for one search. The order, supplier code, type, entity, link, account,
    // reserve and history boxes and the ticks stay, and go on narrowing the next search.
    for (QLineEdit* e : {edemp, editprocesso, edData, edFicha, EdFuncional, EdCategoria, EdNome, edlocal}) e->clear();
    // With the focus in the grid, Enter on a row presses the select button.
    gridpesquisa->setFocus();
}

void TfrmlocalizaEmpenho::edempresaExit() {
    if (edempresa->text().isEmpty()) return;
    // An unknown entity opens the pick list while the typed code is still in the box.
    if (!lookups::nomeEmpresa(cn_, edempresa->text())) btnconsultaEmpresaClick();
}

void TfrmlocalizaEmpenho::editvincpreExit() {
    if (editvincpre->text().isEmpty()) return;
    if (!lookups::nomeGrupoVinculo(cn_, editvincpre->text())) {
        // The unknown group is removed before the pick list opens, so cancelling the list leaves
        // no invalid group behind.
        editvincpre->clear();
        btnconsultaPreClick();
    }
}

void TfrmlocalizaEmpenho::editvinccodExit() {
    if (editvinccod->text().isEmpty()) return;
    bool ok = false;
    const int n = editvinccod->text().trimmed().toInt(&ok);
    // Codes are padded to three digits before the lookup: 7 becomes 007 and 45 becomes 045. Longer
    // numbers are unchanged, and a text that is not a number is looked up as typed.
    if (ok) editvinccod->setText(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    // A code is checked together with its group, since it is the pair that is looked up.
    if (!lookups::nomeVinculo(cn_, editvincpre->text(), editvinccod->text())) {
        editvinccod->clear();
        btnconsultaPreClick();
    }
}

void TfrmlocalizaEmpenho::btnconsultaEmpresaClick() { escolheEmpresa(edempresa); }

void TfrmlocalizaEmpenho::btnconsultaPreClick() { escolheVinculo(editvincpre, editvinccod); }

}  // namespace zovran::ui
