/*
 * Searches the chart of accounts and lets the user pick one account. Each criterion becomes a
 * BuscaConta; lista() reads the matching accounts with the balances in saldos_, and mostra()
 * filters and draws them. lidas_ holds what was read and vistas_ what is shown, and grid row r
 * stands for vistas_[r], which is how atual() and BALCO() find the choice. ultima_ keeps the last
 * search, so that a change of entity can repeat it with new balances. The caller reads BALCO()
 * after the dialog is accepted and before destroying it.
 */
#include "ui/reports/Ulocalizabalco.h"

#include "core/comum/Procedimentos.h"
#include "core/data/BaseDados.h"
#include "core/lookups/PesquisaConta.h"
#include "ui/common/TitulosGrade.h"
#include "ui/shell/LocalizaEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zovran::ui {

using reports::BuscaConta;
using reports::ContaPlano;

namespace {

// Qt gives the main keyboard's key and the keypad's key different codes.
bool eEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Title accounts in red on D9 EC EC.
const QColor kTituloFundo(217, 236, 236);

}  // namespace

Tfrmlocalizabalco::Tfrmlocalizabalco(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setObjectName(QStringLiteral("frmlocalizabalco"));
    setWindowTitle(QStringLiteral("Pesquisar Conta do Plano"));
    auto* l = new QVBoxLayout(this);

    auto* topo = new QGroupBox(QStringLiteral("LOCALIZAR POR..."), this);
    auto* g = new QGridLayout(topo);
    editcodigo = new QLineEdit(topo);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    // The account mask: one digit, one, one, two, two, two; the points are not part of the code.
    editcodigo->setInputMask(QStringLiteral("9.9.9.99.99.99;_"));
    Editnome = new QLineEdit(topo);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    cbsistema = new QComboBox(topo);
    cbsistema->setObjectName(QStringLiteral("cbsistema"));
    g->addWidget(new QLabel(QStringLiteral("Codigo"), topo), 0, 0);
    g->addWidget(editcodigo, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("OU"), topo), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), topo), 0, 2);
    g->addWidget(Editnome, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Sistema"), topo), 0, 3);
    g->addWidget(cbsistema, 1, 3);

    auto* entidade = new QGroupBox(QStringLiteral("Entidade"), topo);
    auto* le = new QHBoxLayout(entidade);
    editempresa = new QLineEdit(entidade);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    SpeedButton2 = new QToolButton(entidade);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    LABELEMPRESA = new QLabel(QStringLiteral("???"), entidade);
    LABELEMPRESA->setObjectName(QStringLiteral("LABELEMPRESA"));
    LABELEMPRESA->setVisible(false);
    le->addWidget(editempresa);
    le->addWidget(SpeedButton2);
    le->addWidget(LABELEMPRESA, 1);
    g->addWidget(entidade, 2, 0, 1, 2);

    g->addWidget(new QLabel(QStringLiteral("Detalhamento (Conta  Corrente)"), topo), 2, 2);
    dbcorrente = new QComboBox(topo);
    dbcorrente->setObjectName(QStringLiteral("dbcorrente"));
    dbcorrente->setMaxVisibleItems(15);
    g->addWidget(dbcorrente, 3, 2);
    chusuario = new QCheckBox(QStringLiteral("Filtrar contas inseridas pelo usuário"), topo);
    chusuario->setObjectName(QStringLiteral("chusuario"));
    g->addWidget(chusuario, 3, 3);
    l->addWidget(topo);

    // The column order must match celulas in mostra(); column 6, the balance, is aligned to the
    // right in both places.
    gridpesquisa = new QTableWidget(0, 7, this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setHorizontalHeaderLabels(
        {QStringLiteral("CONTA"), QStringLiteral("TIPO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("D_C"),
         QStringLiteral("GRUPO"), QStringLiteral("CONTA CORRENTE"), QStringLiteral("SALDO")});
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->verticalHeader()->hide();
    gridpesquisa->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridpesquisa->horizontalHeaderItem(6)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridpesquisa->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    colunasPeloConteudo(gridpesquisa);
    // A selected or focused cell: white on 00 40 80.
    QPalette p = gridpesquisa->palette();
    // The inactive group is set too, so the chosen row keeps its colours while another window is
    // in front.
    for (QPalette::ColorGroup cg : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(cg, QPalette::Highlight, QColor(0, 64, 128));
        p.setColor(cg, QPalette::HighlightedText, Qt::white);
    }
    gridpesquisa->setPalette(p);
    l->addWidget(gridpesquisa, 1);

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(70);
    l->addWidget(DBMemo1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnok = new QPushButton(QStringLiteral("Ok"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btncancel = new QPushButton(QStringLiteral("Cancela"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    // Buttons in a dialog are auto-default, so Enter in a field could otherwise press Ok; here
    // Enter is handled in eventFilter.
    btnok->setAutoDefault(false);
    btncancel->setAutoDefault(false);
    botoes->addWidget(btnok);
    botoes->addWidget(btncancel);
    l->addLayout(botoes);
    resize(900, 560);

    for (QObject* o :
         {static_cast<QObject*>(editcodigo), static_cast<QObject*>(Editnome), static_cast<QObject*>(editempresa),
          static_cast<QObject*>(gridpesquisa), static_cast<QObject*>(dbcorrente)})
        o->installEventFilter(this);

    connect(cbsistema, &QComboBox::currentTextChanged, this, [this] { cbsistemaChange(); });
    connect(dbcorrente, &QComboBox::currentTextChanged, this, [this] { dbcorrenteChange(); });
    connect(chusuario, &QCheckBox::toggled, this, [this] { chusuarioClick(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // The memo follows the current row and is emptied when there is none.
    connect(gridpesquisa, &QTableWidget::currentCellChanged, this, [this] {
        const ContaPlano* c = atual();
        DBMemo1->setPlainText(c ? c->funcao : QString());
    });
    // Goes through the button, so double click, Enter in the grid and Ok share one path.
    connect(gridpesquisa, &QTableWidget::cellDoubleClicked, btnok, &QPushButton::click);
    connect(btnok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

    // Balances for an empty entity code, read before any list because listaContas needs them. The
    // first list comes with the window's activation.
    saldos_ = reports::saldosContas(cn_, {});
}

Tfrmlocalizabalco::~Tfrmlocalizabalco() = default;

bool Tfrmlocalizabalco::event(QEvent* e) {
    // Activation happens again when the user returns from a window opened over this one, and
    // FormActivate then lists afresh. The flag stops it from starting again inside itself if its
    // own work causes another activation.
    if (e->type() == QEvent::WindowActivate && !ativando_) {
        ativando_ = true;
        FormActivate();
        ativando_ = false;
    }
    return QDialog::event(e);
}

bool Tfrmlocalizabalco::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (o == gridpesquisa && eEnter(key)) {
            btnok->click();
            return true;
        }
        if (o == editcodigo || o == Editnome || o == editempresa) {
            // Down moves to the next field and Up to the previous one. Enter moves on from the
            // name and the entity, but from the code it goes straight to the grid.
            const bool proximo = key == Qt::Key_Down || (eEnter(key) && o != editcodigo);
            if (o == editcodigo && eEnter(key)) {
                gridpesquisa->setFocus();
                return true;
            }
            if (proximo || key == Qt::Key_Up) {
                focusNextPrevChild(proximo);
                return true;
            }
        }
    } else if (e->type() == QEvent::KeyRelease) {
        // The search runs on release because on key press this filter is called before the field
        // has taken the character.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (o == editcodigo) editcodigoKeyUp(key);
        if (o == Editnome) EditnomeKeyUp(key);
    } else if (e->type() == QEvent::FocusOut && o == editempresa) {
        // Leaving the field, not the window (a lookup it opens takes the window's focus).
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) editempresaExit();
    } else if (e->type() == QEvent::FocusIn && o == dbcorrente) {
        // The list is read as the combo box gains focus, so it is filled before the user opens it.
        dbcorrenteEnter();
    }
    return QDialog::eventFilter(o, e);
}

void Tfrmlocalizabalco::lista(const BuscaConta& busca) {
    // CALCULA_SALDOS passes ultima_ itself; the assignment then changes nothing and the same
    // search runs again.
    ultima_ = busca;
    lidas_ = reports::listaContas(cn_, busca, saldos_);
    mostra();
}

void Tfrmlocalizabalco::mostra() {
    // The user filter works on the accounts already read, so ticking the box needs no new query.
    vistas_ = chusuario->isChecked() ? reports::somenteUsuario(lidas_) : lidas_;
    // Painting is held back until the rows are complete, so the grid is drawn once.
    gridpesquisa->setUpdatesEnabled(false);
    gridpesquisa->clearContents();
    // vistas_ is already the new list when the row count changes. If that moves the current cell,
    // the memo's handler runs at once, and the bounds check in atual() covers a row that no longer
    // exists.
    gridpesquisa->setRowCount(int(vistas_.size()));
    for (int r = 0; r < int(vistas_.size()); ++r) {
        const ContaPlano& c = vistas_[size_t(r)];
        const QStringList celulas{c.balco, c.tipo, c.titco, c.d_c, c.grupo, c.especific, comum::FORMATA_VALOR(c.saldo)};
        // Type "S" marks a title account, which is coloured but can still be selected.
        const bool titulo = c.tipo.trimmed() == QLatin1String("S");
        for (int col = 0; col < celulas.size(); ++col) {
            auto* it = new QTableWidgetItem(celulas[col]);
            if (col == 6) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (titulo) {
                it->setForeground(Qt::red);
                it->setBackground(kTituloFundo);
            }
            // The grid takes ownership of the item.
            gridpesquisa->setItem(r, col, it);
        }
    }
    // Each search lists again: the columns take the widest code, title and balance listed so far.
    colunasPeloConteudo(gridpesquisa, Ajuste::SoAlarga);
    gridpesquisa->setUpdatesEnabled(true);
    // Selects the first row so that Ok has an account to return.
    if (!vistas_.empty()) gridpesquisa->setCurrentCell(0, 0);
    const ContaPlano* c = atual();
    // Set directly because setCurrentCell emits nothing when the first cell was already current,
    // although the account in it may have changed.
    DBMemo1->setPlainText(c ? c->funcao : QString());
}

const ContaPlano* Tfrmlocalizabalco::atual() const {
    const int r = gridpesquisa->currentRow();
    // The row is -1 when no cell is current. The pointer returned below lasts only until the next
    // mostra(), which replaces vistas_.
    if (r < 0 || r >= int(vistas_.size())) return nullptr;
    return &vistas_[size_t(r)];
}

QString Tfrmlocalizabalco::BALCO() const {
    const ContaPlano* c = atual();
    // Returns a copy, empty when no account is current.
    return c ? c->balco : QString();
}

QString Tfrmlocalizabalco::codigoDigitado() const {
    QString t = editcodigo->text();
    // The points of the mask are dropped: "1.1.1..." gives "111", and an untouched field gives an
    // empty code.
    t.remove(u'.');
    return t.trimmed();
}

void Tfrmlocalizabalco::FormActivate() {
    // An empty search replaces the current list and becomes ultima_.
    lista({});
    // addItems on an empty combo box selects its first item, which would start a search by system.
    // Index -1 then leaves the text empty, so buscaTitulo sees no system.
    const QSignalBlocker b(cbsistema);
    cbsistema->clear();
    cbsistema->addItems(reports::sistemasPlano(cn_));
    cbsistema->setCurrentIndex(-1);
}

void Tfrmlocalizabalco::editcodigoKeyUp(int key) {
    // Enter has already moved the focus to the grid, and an emptied field keeps the last list.
    if (eEnter(key)) return;
    const QString codigo = codigoDigitado();
    if (codigo.isEmpty()) return;
    {
        const QSignalBlocker b(Editnome);
        // Code and name are alternatives, so searching by one clears the other; buscaTitulo does
        // the same to the code.
        Editnome->clear();
    }
    BuscaConta busca;
    busca.modo = BuscaConta::Modo::Codigo;
    busca.codigo = codigo;
    lista(busca);
}

void Tfrmlocalizabalco::buscaTitulo(bool pesquisa) {
    const QString sistema = cbsistema->currentText();
    const QString especific = dbcorrente->currentText();
    // The name counts only when pesquisa is true, while a chosen system or detail is enough by
    // itself. With "CAIXA" typed and neither chosen, true searches by title and false lists with
    // an empty search. When a system is chosen, the name goes along in either case.
    if ((pesquisa && !Editnome->text().trimmed().isEmpty()) || !sistema.isEmpty() || !especific.isEmpty()) {
        {
            const QSignalBlocker b(editcodigo);
            editcodigo->clear();
        }
        BuscaConta busca;
        busca.modo = BuscaConta::Modo::Titulo;
        busca.titulo = Editnome->text();
        busca.sistema = sistema;
        busca.especific = especific;
        lista(busca);
    } else {
        lista({});
    }
}

// The release of Enter passes false, so it does not count the name as a criterion.
void Tfrmlocalizabalco::EditnomeKeyUp(int key) { buscaTitulo(!eEnter(key)); }

void Tfrmlocalizabalco::dbcorrenteChange() { buscaTitulo(true); }

void Tfrmlocalizabalco::cbsistemaChange() {
    const QString sistema = cbsistema->currentText().trimmed();
    // Index -1 gives an empty text, which starts no search. The search below uses the system
    // alone, without the name or the detail.
    if (sistema.isEmpty()) return;
    BuscaConta busca;
    busca.modo = BuscaConta::Modo::Sistema;
    busca.sistema = sistema;
    lista(busca);
}

void Tfrmlocalizabalco::chusuarioClick() { mostra(); }

void Tfrmlocalizabalco::editempresaExit() {
    if (!editempresa->text().isEmpty()) {
        if (const auto nome = lookups::nomeEmpresa(cn_, editempresa->text())) {
            LABELEMPRESA->setText(*nome);
        } else {
            LABELEMPRESA->clear();
            // The search may put another code in the field, which is why the balances below read
            // the text again.
            SpeedButton2Click();
        }
    } else {
        LABELEMPRESA->clear();
    }
    // Runs for an empty field as well, which brings back the balances the window started with.
    CALCULA_SALDOS(editempresa->text());
}

void Tfrmlocalizabalco::SpeedButton2Click() {
    std::pair<QString, QString> escolha;
    // A function set by the caller comes first. The built-in search needs the data module; with
    // neither, escolha stays empty.
    if (pesquisaEmpresa) {
        escolha = pesquisaEmpresa(this);
    } else if (data::DM) {
        TFrmPesquisaEmpresa dlg(this);
        if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
            escolha = {dlg.cdsLocEmpresa.field("EMPRESA").toString(), dlg.cdsLocEmpresa.field("NOME").toTrimmed()};
    }
    // A cancelled search keeps the typed code.
    if (!escolha.first.isEmpty()) {
        const QSignalBlocker b(editempresa);
        editempresa->setText(escolha.first);
        LABELEMPRESA->setText(escolha.second);
    }
    // The focus returns to the field, so leaving it runs editempresaExit and brings in the
    // balances of the entity just chosen.
    if (editempresa->isEnabled()) editempresa->setFocus();
}

void Tfrmlocalizabalco::dbcorrenteEnter() {
    const QString atual = dbcorrente->currentText();
    // Refilling changes the current text several times; unblocked, each change would run a search.
    const QSignalBlocker b(dbcorrente);
    dbcorrente->clear();
    // The empty first item lets the user drop this filter.
    dbcorrente->addItem(QString());
    dbcorrente->addItems(reports::especificosPlano(cn_));
    // findText gives -1 when the earlier value is no longer listed, and max turns that into 0, the
    // empty item.
    dbcorrente->setCurrentIndex(std::max(0, dbcorrente->findText(atual)));
}

void Tfrmlocalizabalco::CALCULA_SALDOS(const QString& entidade) {
    // Balances first: lista() reads saldos_ while it builds the accounts.
    saldos_ = reports::saldosContas(cn_, entidade);
    lista(ultima_);
}

Tfrmlocalizabalco* criaLocalizaBalco(QWidget* parent) {
    // Null tells the caller to make the window over a connection of its own, as the ledger dialog
    // does. Otherwise the caller may delete the window itself before its parent does.
    if (!data::DM) return nullptr;
    return new Tfrmlocalizabalco(data::DM->Conexao.connection(), parent);
}

}  // namespace zovran::ui
