/*
 * Two account lists stand side by side, and index 0 (left) or 1 (right) picks a list's entry in
 * lidas_, filtros_, ordem_ and vistas_. Rows go from the database into lidas_, then through filter
 * and sort into vistas_, which fills the grid. Typing in a filter or clicking a title only
 * rebuilds the view from the rows in memory. The move buttons write to the database and then read
 * both lists again, so the screen follows what was stored. FormShow has to run before the lists
 * mean anything, because it reads the kinds the left list is selected by.
 */
#include "ui/reports/UBALANCETEDetalha.h"

#include "core/data/BaseDados.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/TitulosGrade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zovran::ui {

using reports::ContaDetalha;
using reports::FiltroDetalha;

namespace {

QTableWidget* novaGrade(QWidget* dono, const QString& nome) {
    auto* g = new QTableWidget(0, 3, dono);
    g->setObjectName(nome);
    // The titles of the account search's grid for the same columns.
    g->setHorizontalHeaderLabels(
        {QStringLiteral("CONTA"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("CONTA CORRENTE")});
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionsClickable(true);
    // Records 1, 3, ... (the odd record numbers) on F7 F7 EF in black, the others keep the grid's
    // colours; the selected or focused cell on F7 DE 9C in black.
    QPalette p = g->palette();
    // With alternating colours on, Qt paints the first row with Base and the second with
    // AlternateBase, so the tint goes into Base. The grid's own Base is read from g->palette(),
    // which stays unchanged until setPalette below.
    for (QPalette::ColorGroup cg : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(cg, QPalette::Base, QColor(247, 247, 239));
        p.setColor(cg, QPalette::AlternateBase, g->palette().color(cg, QPalette::Base));
        p.setColor(cg, QPalette::Text, Qt::black);
        p.setColor(cg, QPalette::Highlight, QColor(247, 222, 156));
        p.setColor(cg, QPalette::HighlightedText, Qt::black);
    }
    g->setPalette(p);
    g->setAlternatingRowColors(true);
    return g;
}

// Row r of the grid is entry r of the vector, and atual depends on that match. Painting is held
// back until the rows, widths and current cell are all in place. The grid owns the items given to
// it, and clearContents deletes the earlier ones.
void preenche(QTableWidget* g, const std::vector<ContaDetalha>& contas) {
    g->setUpdatesEnabled(false);
    g->clearContents();
    g->setRowCount(int(contas.size()));
    for (int r = 0; r < int(contas.size()); ++r) {
        g->setItem(r, 0, new QTableWidgetItem(contas[size_t(r)].balco));
        g->setItem(r, 1, new QTableWidgetItem(contas[size_t(r)].titco));
        g->setItem(r, 2, new QTableWidgetItem(contas[size_t(r)].especific));
    }
    colunasPeloConteudo(g, Ajuste::SoAlarga);
    // The first row becomes current so that a move button has an account to act on at once. An
    // empty list has no current row, and atual then returns null.
    if (!contas.empty()) g->setCurrentCell(0, 0);
    g->setUpdatesEnabled(true);
}

}  // namespace

TFrmBalanceteDetalha::TFrmBalanceteDetalha(db::Connection& cn, QWidget* owner) : QDialog(owner), cn_(cn) {
    setObjectName(QStringLiteral("FrmBalanceteDetalha"));
    setWindowTitle(QStringLiteral("Detalhar Conta no balancete"));
    auto* l = new QVBoxLayout(this);
    auto* corpo = new QHBoxLayout;

    // Addresses of the member pointers let one loop build both sides and still fill the separately
    // named fields.
    QLineEdit** contas[] = {&EdConta1, &EdConta2};
    QLineEdit** nomes[] = {&EdNome1, &EdNome2};
    QComboBox** combos[] = {&ComboBox1, &ComboBox2};
    QTableWidget** grades[] = {&DBGrid1, &DBGrid2};
    const char* const cabecalhos[] = {"CONTAS DISPONÍVEIS", "CONTAS QUE MOSTRARÃO DETALHAMENTO  NO BALANCETE"};
    QVBoxLayout* lados[2];
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* lado = new QVBoxLayout;
        lado->addWidget(new QLabel(QString::fromUtf8(cabecalhos[i]), this));
        auto* filtros = new QGridLayout;
        auto* conta = new QLineEdit(this);
        conta->setObjectName(QStringLiteral("EdConta") + n);
        auto* nome = new QLineEdit(this);
        nome->setObjectName(QStringLiteral("EdNome") + n);
        // textEdited comes only from the user's typing, so the setText here does not call this
        // handler again. The comparison leaves text that is already upper case alone, since
        // setText would send the cursor to the end.
        connect(nome, &QLineEdit::textEdited, nome, [nome](const QString& t) {
            if (t != t.toUpper()) nome->setText(t.toUpper());
        });
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("ComboBox") + n);
        filtros->addWidget(new QLabel(QStringLiteral("Filtrar conta"), this), 0, 0);
        filtros->addWidget(conta, 1, 0);
        filtros->addWidget(new QLabel(QStringLiteral("Filtrar nome"), this), 0, 1);
        filtros->addWidget(nome, 1, 1);
        filtros->addWidget(new QLabel(QStringLiteral("Filtrar TAGs (Disponíveis)"), this), 0, 2);
        filtros->addWidget(combo, 1, 2);
        lado->addLayout(filtros);
        auto* grade = novaGrade(this, QStringLiteral("DBGrid") + n);
        lado->addWidget(grade, 1);
        *contas[i] = conta;
        *nomes[i] = nome;
        *combos[i] = combo;
        *grades[i] = grade;
        lados[i] = lado;

        // On every key release, and on choosing a kind (an empty choice removes the filter).
        // The edit's text as it stands (the name is turned to upper case while the change is signalled).
        connect(conta, &QLineEdit::textChanged, this,
                [this, i, conta] { filtroTexto(i, FiltroDetalha::Campo::Conta, conta->text()); });
        connect(nome, &QLineEdit::textChanged, this,
                [this, i, nome] { filtroTexto(i, FiltroDetalha::Campo::Nome, nome->text()); });
        connect(combo, &QComboBox::currentTextChanged, this,
                [this, i](const QString& t) { filtroTexto(i, FiltroDetalha::Campo::Especific, t); });
        // The grid is not sorted by Qt itself: the click only hands the column to ordena, so that
        // the grid and vistas_ stay in the same order.
        connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, i](int c) { ordena(i, c); });
    }

    auto* meio = new QVBoxLayout;
    meio->addStretch(1);
    auto botao = [&](QToolButton*& b, const QString& nome, const QString& texto) {
        b = new QToolButton(this);
        b->setObjectName(nome);
        b->setText(texto);
        meio->addWidget(b);
    };
    // The button numbers do not follow the order on screen: 4 is the single move to the right and
    // 3 the single move to the left.
    botao(SpeedButton1, QStringLiteral("SpeedButton1"), QStringLiteral(">>"));
    botao(SpeedButton2, QStringLiteral("SpeedButton2"), QStringLiteral("<<"));
    botao(SpeedButton4, QStringLiteral("SpeedButton4"), QStringLiteral(">"));
    botao(SpeedButton3, QStringLiteral("SpeedButton3"), QStringLiteral("<"));
    meio->addStretch(1);

    corpo->addLayout(lados[0], 1);
    corpo->addLayout(meio);
    corpo->addLayout(lados[1], 1);
    l->addLayout(corpo, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(
        new QLabel(QStringLiteral("Contas localizadas do lado direito serão detalhadas na impressão do balancete!"),
                   this),
        1);
    btncancel = new QPushButton(QStringLiteral("Fecha&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    rodape->addWidget(btncancel);
    l->addLayout(rodape);
    resize(980, 560);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::close);
}

TFrmBalanceteDetalha::~TFrmBalanceteDetalha() = default;

void TFrmBalanceteDetalha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not move the dialog or read the lists again.
    if (e->spontaneous()) return;
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    FormShow();
}

// The kinds come first because both the combo entries and the left list are read from tipos_.
void TFrmBalanceteDetalha::FormShow() {
    tipos_ = reports::tiposDetalhaveis(cn_);
    const QStringList especificos = reports::especificosDetalhaveis(cn_, tipos_);
    for (QComboBox* c : {ComboBox1, ComboBox2}) {
        // Without the blocker, clearing and refilling would emit currentTextChanged and run the
        // filter on lists that have not been read yet.
        const QSignalBlocker b(c);
        c->clear();
        c->addItem(QString());
        c->addItems(especificos);
    }
    leListas();
}

// Both sides are read again because a moved account leaves one list and enters the other. The
// filters and orders live outside lidas_, so they survive the reread.
void TFrmBalanceteDetalha::leListas() {
    lidas_[0] = reports::contasDisponiveis(cn_, tipos_);
    lidas_[1] = reports::contasDetalhadas(cn_);
    aplica(0);
    aplica(1);
}

// Builds the visible rows from a filtered result and leaves lidas_ whole, so a wider filter can
// bring rows back without a query.
void TFrmBalanceteDetalha::aplica(int lista) {
    auto v = reports::filtra(lidas_[lista], filtros_[lista]);
    // A negative order, the initial -1, keeps the rows as they were read. Column 0 sorts by code,
    // 1 by title and any other by especific.
    if (const int c = ordem_[lista]; c >= 0) {
        const auto chave = [c](const ContaDetalha& x) -> const QString& {
            return c == 0 ? x.balco : c == 1 ? x.titco : x.especific;
        };
        // The stable sort keeps rows with equal keys in the order read, which matters for
        // especific, where many accounts can share a value. The comparison is by character code,
        // so a title starting with "Á" comes after one starting with "Z".
        std::stable_sort(v.begin(), v.end(),
                         [&](const ContaDetalha& a, const ContaDetalha& b) { return chave(a) < chave(b); });
    }
    vistas_[lista] = std::move(v);
    preenche(lista == 0 ? DBGrid1 : DBGrid2, vistas_[lista]);
}

// A list holds one field and one text at a time, and the new pair replaces the old one. After "1"
// in the code edit and then "CAIXA" in the name edit, only the name filters.
void TFrmBalanceteDetalha::filtroTexto(int lista, FiltroDetalha::Campo campo, const QString& texto) {
    filtros_[lista] = {campo, texto};
    aplica(lista);
}

// The order is ascending, and a second click on the same title gives the same result.
void TFrmBalanceteDetalha::ordena(int lista, int coluna) {
    ordem_[lista] = coluna;
    aplica(lista);
}

void TFrmBalanceteDetalha::DBGrid1TitleClick(int coluna) { ordena(0, coluna); }
void TFrmBalanceteDetalha::DBGrid2TitleClick(int coluna) { ordena(1, coluna); }

// The pointer leads into vistas_ and is valid only until the next aplica on that list. The range
// test covers an empty grid, whose current row is -1.
const ContaDetalha* TFrmBalanceteDetalha::atual(int lista) const {
    const QTableWidget* g = lista == 0 ? DBGrid1 : DBGrid2;
    const int r = g->currentRow();
    if (r < 0 || r >= int(vistas_[lista].size())) return nullptr;
    return &vistas_[lista][size_t(r)];
}

void TFrmBalanceteDetalha::SpeedButton4Click() {
    const ContaDetalha* c = atual(0);
    if (!c) return;
    // The code has to be used before leListas, which replaces the vector c points into.
    reports::adicionaDetalha(cn_, c->balco);
    leListas();
}

void TFrmBalanceteDetalha::SpeedButton3Click() {
    const ContaDetalha* c = atual(1);
    if (!c) return;
    reports::retiraDetalha(cn_, c->balco);
    leListas();
}

void TFrmBalanceteDetalha::SpeedButton1Click() {
    if (!msg::ask(QStringLiteral("Adicionar todas as contas para detalhamento?"), false)) return;
    // The whole view is handed over in one call, so what the filter hides stays on the left. A
    // refused question returns earlier and changes nothing.
    reports::adicionaDetalha(cn_, vistas_[0]);
    leListas();
}

void TFrmBalanceteDetalha::SpeedButton2Click() {
    if (!msg::ask(QStringLiteral("Deseja retirar detalhamento de todas as contas?"), false)) return;
    reports::retiraDetalha(cn_, vistas_[1]);
    leListas();
}

TFrmBalanceteDetalha* criaBalanceteDetalha(QWidget* owner) {
    // Callers must be ready for null. The dialog keeps a reference to the connection, so it must
    // not outlive the data module.
    if (!data::DM) return nullptr;
    return new TFrmBalanceteDetalha(data::DM->Conexao.connection(), owner);
}

}  // namespace zovran::ui
