/*
 * Finds an account by several filters and lets the user confirm one. FormShow lists the whole of
 * DESCON; btnprocuraClick gathers the boxes into a FiltroConta, reopens cdsLocDescon with it and
 * loads the grid again, which then keeps that dataset on the current row. Enter in the grid leads
 * to btnOkClick, which asks before accepting a closed account. Leaving the entity, group or code
 * box with an entry that is not found opens the matching pick list.
 */
#include "ui/monthly_forms/LocalizaConta.h"

#include "core/lookups/PesquisaConta.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/ConexaoJanela.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace zovran::ui {

namespace {

// The part after the semicolon formats negative amounts and supplies their minus sign.
const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");
const QColor kVermelho(Qt::red);

// An account counts as closed when its closing date leaves any text after trimming. The row is in
// the dataset's order, as the estilo callback receives it, so it must not be a grid row.
bool encerrada(const GradeRegistros& g, int linhaDados) {
    return !g.valorDados(linhaDados, QStringLiteral("DATA_ENCERRA")).toTrimmed().isEmpty();
}

}  // namespace

TFrmpesqconta::TFrmpesqconta(db::Connection& cn, QWidget* parent)
    : TFrmPesquisaRegistros(cn, QStringLiteral("Pesquisa de contas"), parent) {
    auto* painel = new QGridLayout;
    int coluna = 0;
    // Adds a label in row 0 with its box in row 1 and moves one column on, so the six calls fill
    // columns 0 to 5. A maximo of 0 sets no length limit.
    auto edit = [&](const QString& nome, const QString& rotulo, int maximo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        if (maximo > 0) e->setMaxLength(maximo);
        painel->addWidget(new QLabel(rotulo, this), 0, coluna);
        painel->addWidget(e, 1, coluna++);
        return e;
    };
    edempresa = edit(QStringLiteral("edempresa"), QStringLiteral("Entidade"), 0);
    EDITCONTA = edit(QStringLiteral("EDITCONTA"), QStringLiteral("N Conta"), 16);
    editcontac = edit(QStringLiteral("editcontac"), QStringLiteral("Conta Compl."), 16);
    editRECUR = edit(QStringLiteral("editRECUR"), QStringLiteral("Recurso"), 20);
    editbanco = edit(QStringLiteral("editbanco"), QStringLiteral("N Banco"), 3);
    edbalco = edit(QStringLiteral("edbalco"), QStringLiteral("Cod Patrim."), 6);
    btnconsultaEmpresa = new QToolButton(this);
    btnconsultaEmpresa->setText(QStringLiteral("..."));
    btnconsultaEmpresa->setToolTip(QStringLiteral("Consulta tabela de Entidades Contabeis"));
    painel->addWidget(btnconsultaEmpresa, 2, 0);

    ENS = new QListWidget(this);
    ENS->setObjectName(QStringLiteral("ENS"));
    ENS->setMaximumHeight(80);
    painel->addWidget(ENS, 0, coluna++, 3, 1);

    auto* vinculo = new QGroupBox(QStringLiteral("Vinc Receita/Despesa"), this);
    auto* lv = new QGridLayout(vinculo);
    edVingrupo = new QLineEdit(vinculo);
    edVinCodigo = new QLineEdit(vinculo);
    edVingrupo->setObjectName(QStringLiteral("edVingrupo"));
    edVinCodigo->setObjectName(QStringLiteral("edVinCodigo"));
    btnconsultaPre = new QToolButton(vinculo);
    btnconsultaPre->setText(QStringLiteral("..."));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    LGRUPO = new QLabel(vinculo);
    LCODIGO = new QLabel(vinculo);
    lv->addWidget(new QLabel(QStringLiteral("Grupo"), vinculo), 0, 0);
    lv->addWidget(edVingrupo, 0, 1);
    lv->addWidget(LGRUPO, 0, 2);
    lv->addWidget(new QLabel(QStringLiteral("Codigo"), vinculo), 1, 0);
    lv->addWidget(edVinCodigo, 1, 1);
    lv->addWidget(LCODIGO, 1, 2);
    lv->addWidget(btnconsultaPre, 0, 3);
    painel->addWidget(vinculo, 0, coluna++, 3, 1);

    auto* situacao = new QGroupBox(QStringLiteral("Situação"), this);
    auto* ls = new QVBoxLayout(situacao);
    GrSituacao = new QButtonGroup(this);
    // The button ids follow the order of the texts, 0 to 2, and btnprocuraClick passes the checked
    // id on as the filter's situacao. The order must therefore agree with the constants in
    // lookups.
    int id = 0;
    for (const QString& t : {QStringLiteral("Todas"), QStringLiteral("Abertas"), QStringLiteral("Encerradas")}) {
        auto* rb = new QRadioButton(t, situacao);
        GrSituacao->addButton(rb, id++);
        ls->addWidget(rb);
    }
    // button returns null for an id that was not added, so CONTAS_TODAS has to be one of the three
    // above.
    GrSituacao->button(lookups::CONTAS_TODAS)->setChecked(true);
    painel->addWidget(situacao, 0, coluna++, 3, 1);
    // Six boxes, the type list and the two groups have brought coluna to 9, so the hint spans the
    // full width.
    painel->addWidget(
        new QLabel(QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE NO "
                                  "BOTÃO <PROCURAR>"),
                   this),
        3, 0, 1, coluna);
    barraFiltros()->addLayout(painel, 1);

    // The inherited buttons under this window's own names; no second set is created.
    btnprocura = BtnProcura;
    btnprocura->setText(QStringLiteral("&Procurar"));
    btnOk = BtnOk;
    btnOk->setText(QStringLiteral("&Ok"));
    BtnCancel->setText(QStringLiteral("&Cancela"));
    auto* encerradas = new QLabel(QStringLiteral("Contas Encerradas"), this);
    encerradas->setStyleSheet(QStringLiteral("color: red"));
    auto* abertas = new QLabel(QStringLiteral("Contas em Aberto"), this);
    abertas->setStyleSheet(QStringLiteral("background: #EFEFE6"));
    barraBotoes()->insertWidget(0, encerradas);
    barraBotoes()->insertWidget(1, abertas);
    confirmaCom([this] { btnOkClick(); });

    // The order matters: btnprocuraClick sorts by column 4 counted from 0, which is RECUR here.
    // Moving a column means changing that number too.
    gridpesquisa->defineColunas({{QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")},
                                 {QStringLiteral("BANCO")},
                                 {QStringLiteral("CONTA")},
                                 {QStringLiteral("CONTAC"), QStringLiteral("CONTA COMPLETA")},
                                 {QStringLiteral("RECUR")},
                                 {QStringLiteral("DEBIT"), {}, kMoeda},
                                 {QStringLiteral("CREDI"), {}, kMoeda},
                                 {QStringLiteral("SALDO"), {}, kMoeda},
                                 {QStringLiteral("BALCO")},
                                 {QStringLiteral("TIPO")},
                                 {QStringLiteral("VINGRUPO")},
                                 {QStringLiteral("VINCODIGO")},
                                 {QStringLiteral("FONGRUPO")},
                                 {QStringLiteral("FONCODIGO")}});
    // A closed account on red, selected or not.
    gridpesquisa->estilo = [](const GradeRegistros& g, int linha) {
        EstiloLinha e;
        // DATA_ENCERRA is not among the columns; it can be read because the grid keeps all fields
        // of the dataset.
        if (encerrada(g, linha)) {
            e.fundo = kVermelho;
            e.fundoSelecionado = kVermelho;
            e.fonte = QColor(Qt::black);
        }
        return e;
    };
    connect(gridpesquisa->horizontalHeader(), &QHeaderView::sectionClicked, gridpesquisa,
            &GradeRegistros::ordenaAscendente);
    // With this receiver connected, the grid takes Enter as a confirmation and no longer passes it
    // to the dialog's default button.
    connect(gridpesquisa, &GradeRegistros::enter, this, [this] { btnOkClick(); });

    pesquisaComEnter({edempresa, EDITCONTA, editcontac, editRECUR, editbanco, edbalco, edVingrupo, edVinCodigo});
    // Ticking or unticking an account type searches at once, without the button.
    connect(ENS, &QListWidget::itemChanged, this, [this] { btnprocuraClick(); });
    // editingFinished comes on Enter as well as when the focus leaves, so these checks also run
    // when the user starts a search from the box.
    conectaNaJanela(edempresa, &QLineEdit::editingFinished, this, [this] { edEmpresaExit(); });
    conectaNaJanela(edVingrupo, &QLineEdit::editingFinished, this, [this] { edVingrupoExit(); });
    conectaNaJanela(edVinCodigo, &QLineEdit::editingFinished, this, [this] { edVinCodigoExit(); });
    connect(btnconsultaEmpresa, &QToolButton::clicked, this, [this] { btnconsultaEmpresaClick(); });
    connect(btnconsultaPre, &QToolButton::clicked, this, [this] { btnconsultaPreClick(); });

    // The account types of the register replace the designed ones, unticked.
    {
        // Setting flags and tick of an item emits itemChanged, which is already connected; without
        // the blocker each type would start a search while the window is being built.
        const QSignalBlocker bloqueio(ENS);
        for (const QString& t : lookups::tiposConta(cn_)) {
            auto* item = new QListWidgetItem(t, ENS);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    resize(1000, 560);
}

TFrmpesqconta::~TFrmpesqconta() { cdsLocDescon.close(); }

void TFrmpesqconta::FormShow() {
    cdsLocDescon.close();
    // The boxes are not consulted here: showing the window again lists all accounts even if
    // filters are still filled in.
    cdsLocDescon.open(cn_, QStringLiteral("select * from DESCON"));
    gridpesquisa->carrega(cdsLocDescon);
}

void TFrmpesqconta::btnprocuraClick() {
    lookups::FiltroConta f;
    f.empresa = edempresa->text();
    f.conta = EDITCONTA->text();
    f.contac = editcontac->text();
    f.recur = editRECUR->text();
    f.banco = editbanco->text();
    // Every type goes along with its tick, the unticked ones too, so abreContas sees the whole
    // list.
    for (int i = 0; i < ENS->count(); ++i)
        f.tipos.push_back({ENS->item(i)->text(), ENS->item(i)->checkState() == Qt::Checked});
    f.vingrupo = edVingrupo->text();
    f.vincodigo = edVinCodigo->text();
    f.balco = edbalco->text();
    f.situacao = GrSituacao->checkedId();
    lookups::abreContas(cdsLocDescon, cn_, f);
    // The reopened dataset has new record numbers, so the grid must copy it again before any row
    // is chosen.
    gridpesquisa->carrega(cdsLocDescon);
    // The list is ordered by the resource until a title is clicked.
    gridpesquisa->ordenaAscendente(4);
    // With the focus in the grid, the next Enter confirms the current row instead of searching
    // again.
    gridpesquisa->setFocus();
}

void TFrmpesqconta::btnOkClick() {
    // This is a grid row, so it is read with valor, which follows the sort, and not with
    // valorDados.
    const int r = gridpesquisa->linhaAtual();
    if (r >= 0) {
        const db::Value encerra = gridpesquisa->valor(r, QStringLiteral("DATA_ENCERRA"));
        // A No returns without closing, and the user can pick another account.
        if (!encerra.isNull() && !msg::ask(lookups::perguntaContaEncerrada(encerra.toDate()), false)) return;
    }
    // Also reached with an empty list, when r is -1, so acceptance alone does not tell that a row
    // was chosen.
    accept();
}

void TFrmpesqconta::edEmpresaExit() {
    if (edempresa->text().isEmpty()) return;
    // The name is used only as proof that the entity exists; it is not displayed.
    if (!lookups::nomeEmpresa(cn_, edempresa->text())) btnconsultaEmpresaClick();
}

void TFrmpesqconta::edVingrupoExit() {
    const QString g = edVingrupo->text();
    if (g.isEmpty()) return;
    // A found group shows its name beside the box. Otherwise the user is told first and then gets
    // the pick list.
    if (const auto nome = lookups::nomeGrupoVinculo(cn_, g)) {
        LGRUPO->setText(*nome);
        return;
    }
    msg::info(QStringLiteral("Não existem vinculos iniciando com ") + g);
    btnconsultaPreClick();
}

void TFrmpesqconta::edVinCodigoExit() {
    const QString c = edVinCodigo->text();
    if (c.isEmpty()) return;
    // The code is looked up together with the group typed in the other box, so the same code can
    // give another result under another group.
    if (const auto nome = lookups::nomeVinculo(cn_, edVingrupo->text(), c)) {
        LCODIGO->setText(*nome);
        return;
    }
    msg::info(QStringLiteral("Não existem vinculos iniciando com grupo \"") + edVingrupo->text() +
              QStringLiteral("\" and subgrupo iniciando com \"") + c + u'"');
    btnconsultaPreClick();
}

void TFrmpesqconta::btnconsultaEmpresaClick() { escolheEmpresa(edempresa); }

// Boxes and labels are handed over together, since a link is the pair of group and code.
void TFrmpesqconta::btnconsultaPreClick() { escolheVinculo(edVingrupo, edVinCodigo, LGRUPO, LCODIGO); }

}  // namespace zovran::ui
