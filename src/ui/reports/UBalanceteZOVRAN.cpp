/*
 * The window is a set of widgets around a core object, b_, which holds the state and does the
 * trial balance's work. User actions run through executa, which copies the edits into the core,
 * runs one step and copies the core's state back to the widgets. While that copy goes on,
 * sincronizando_ is set, so the signals it raises do not start further steps. In the other
 * direction the core calls the functions installed by the constructor to move the focus, change
 * the page, refresh the grid or open a dialog. The grid holds no rows of its own: its model reads
 * them from the core and is reset when they change.
 */
#include "ui/reports/UBalanceteZOVRAN.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/AppException.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "ui/reports/UBALANCETEDetalha.h"
#include "ui/reports/UDefineAssina.h"
#include "platform/text/Format.h"
#include "ui/reports/LocalizaEmpGrupo.h"
#include "ui/reports/UCHECKTITULO.h"
#include "ui/reports/UimprimeRazao.h"
#include "ui/reports/Ulocalizabalco.h"
#include "ui/common/TitulosGrade.h"
#include "ui/shell/LocalizaEmpresa.h"
#include "ui/xml/UAguarde.h"

namespace zovran::ui {
namespace {

QColor cor(const reports::Rgb& c) { return QColor(c.r, c.g, c.b); }

// Grid cells, column measuring and the totals line all use this one format, so a width measured
// for an amount also fits it when drawn.
QString valor(const Decimal& d) { return text::formatFloat(QStringLiteral("#,##0.00"), d); }

// The account code under the edit mask "9.9.9.99.99.99" (codes of another length as they are).
QString mascara(const QString& balco) {
    // The pieces are 1, 1, 1, 2, 2 and 2 characters long, nine in all: "111110100" becomes
    // "1.1.1.11.01.00".
    if (balco.size() != 9) return balco;
    return balco.mid(0, 1) + u'.' + balco.mid(1, 1) + u'.' + balco.mid(2, 1) + u'.' + balco.mid(3, 2) + u'.' +
           balco.mid(5, 2) + u'.' + balco.mid(7, 2);
}

// The one test for an amount column, used for cell and title alignment, for painting and for
// measuring the totals. Its names must match those in campos().
bool valorMonetario(const QString& campo) {
    return campo == QLatin1String("SALDO_INICIAL") || campo == QLatin1String("DEBIT") ||
           campo == QLatin1String("CREDI") || campo == QLatin1String("SALDO_FINAL");
}

// Paints an item of the month list: size 10, 10 pixels from the left, centred vertically.
class PinturaMeses : public QStyledItemDelegate {
public:
    // The list is also the Qt parent, so the delegate is deleted with it and lista_ stays valid
    // while painting.
    PinturaMeses(ListaMeses* lista) : QStyledItemDelegate(lista), lista_(lista) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selecionado = option.state & QStyle::State_Selected;
        // The locked month is asked for at each paint and not stored, so a value read just before
        // the popup opens shows at once. Without a function the value is -1.
        const int trava = lista_->mesTrava ? lista_->mesTrava() : -1;
        QColor fundo = option.palette.color(QPalette::Base), fonte = option.palette.color(QPalette::Text);
        switch (reports::ESTILO_MES(index.row(), trava, selecionado)) {
            case reports::EstiloMes::Selecionado:
                fundo = option.palette.color(QPalette::Highlight);
                fonte = option.palette.color(QPalette::HighlightedText);
                break;
            case reports::EstiloMes::Travado:
                // These two colours are fixed and ignore the palette, while the other two styles
                // follow it.
                fundo = Qt::white;
                fonte = QColor(255, 0, 0);
                break;
            case reports::EstiloMes::Normal:
                break;
        }
        // The view uses the same painter for the following items, so the font and pen set here
        // have to be undone by restore.
        p->save();
        p->fillRect(option.rect, fundo);
        QFont f = option.font;
        f.setPointSize(10);
        f.setBold(false);
        p->setFont(f);
        p->setPen(fonte);
        p->drawText(option.rect.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        p->restore();
    }

private:
    ListaMeses* lista_;
};

QToolButton* lupa(const QString& nome, const QString& dica, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    return b;
}

}  // namespace

// ---- grid model and painting ----------------------------------------------------------------------

ModeloBalancete::ModeloBalancete(const reports::BalanceteZovran& b, QObject* parent)
    : QAbstractTableModel(parent), b_(b) {}

// This order is the grid's column order. The titles in headerData must follow it, and the four
// amounts must stay next to each other, because the totals line counts on from SALDO_INICIAL.
const QStringList& ModeloBalancete::campos() {
    static const QStringList c = {"BALCO",         "UG",    "TIPO",  "TITCO",       "ISF", "GRUPO",
                                  "SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL", "D_C", "CC"};
    return c;
}

// A table has no child rows, so a valid parent gives 0. Otherwise only the rows the filter lets
// through are counted.
int ModeloBalancete::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(b_.visiveis().size());
}
int ModeloBalancete::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(campos().size());
}

// A grid row is a position in visiveis(), whose entry is the position in linhas(). With visiveis()
// holding 0, 4 and 7, row 1 is linhas()[4]. The range is not tested here, so row must be below
// rowCount().
const reports::LinhaBalancete& ModeloBalancete::linha(int row) const {
    return b_.linhas()[size_t(b_.visiveis()[size_t(row)])];
}

// Nothing happens between the two calls because the core has already changed its rows. The reset
// makes the views drop their current cell and selection, which atualizaGrade then sets again.
void ModeloBalancete::recarrega() {
    beginResetModel();
    endResetModel();
}

// Works on a row passed in and not on a grid position, so dimensionaColunas can also measure rows
// the filter hides and a row made up of totals. A column matching none of the names tested is CC.
QString ModeloBalancete::texto(const reports::LinhaBalancete& l, int coluna) {
    const QString& campo = campos().at(coluna);
    if (campo == QLatin1String("BALCO")) return mascara(l.BALCO);
    if (campo == QLatin1String("UG")) return QString::number(l.UG);
    if (campo == QLatin1String("TIPO")) return l.TIPO;
    if (campo == QLatin1String("TITCO")) return l.TITCO;
    if (campo == QLatin1String("ISF")) return l.ISF;
    if (campo == QLatin1String("GRUPO")) return l.GRUPO;
    if (campo == QLatin1String("SALDO_INICIAL")) return valor(l.SALDO_INICIAL);
    if (campo == QLatin1String("DEBIT")) return valor(l.DEBIT);
    if (campo == QLatin1String("CREDI")) return valor(l.CREDI);
    if (campo == QLatin1String("SALDO_FINAL")) return valor(l.SALDO_FINAL);
    if (campo == QLatin1String("D_C")) return l.D_C;
    return l.CC;
}

QVariant ModeloBalancete::data(const QModelIndex& index, int role) const {
    // An index kept from before a filter change may point past the shorter list, and linha must
    // not be reached with it.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return valorMonetario(campos().at(index.column())) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return texto(linha(index.row()), index.column());
}

QVariant ModeloBalancete::headerData(int section, Qt::Orientation o, int role) const {
    // One title per entry of campos(), in the same order. value() returns an empty string for a
    // section outside the list.
    static const QStringList titulos = {
        QStringLiteral("Conta Contábil"),  QStringLiteral("Ent."),   QStringLiteral("Tp"),
        QStringLiteral("Título da Conta"), QStringLiteral("ISF"),    QStringLiteral("Gr."),
        QStringLiteral("Saldo Inicial"),   QStringLiteral("Débito"), QStringLiteral("Crédito"),
        QStringLiteral("Saldo Final"),     QStringLiteral("D/C"),    QStringLiteral("CC")};
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return titulos.value(section);
    // The amounts' titles stand over their right-aligned values.
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 && section < campos().size())
        return valorMonetario(campos().at(section)) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, o, role);
}

// The core chooses colours and weight from the row, the field and the selected and focused states.
// It receives the record number counted from 1, so grid row 0 is passed as 1.
void PinturaBalancete::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString& campo = ModeloBalancete::campos().at(index.column());
    const bool selecionada = option.state & QStyle::State_Selected;
    const bool focada = option.state & QStyle::State_HasFocus;
    const reports::EstiloCelula e =
        reports::ESTILO_CELULA(m_.linha(index.row()), index.row() + 1, campo, selecionada, focada);
    p->save();
    p->fillRect(option.rect, cor(e.fundo));
    QFont f = option.font;
    f.setBold(e.negrito);
    p->setFont(f);
    p->setPen(cor(e.fonte));
    // Amounts are drawn whole (their column is as wide as the widest); a text too long for its
    // column ends in "…".
    const QRect r = option.rect.adjusted(3, 0, -3, 0);
    // The text is measured with f, whose weight may differ from the view's font, and cut to r,
    // which is 3 pixels narrower on each side. posicionaTotais uses the same margins, so a total
    // lines up with its column.
    const QString t = index.data().toString();
    if (valorMonetario(campo))
        p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, t);
    else
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(t, Qt::ElideRight, r.width()));
    p->restore();
}

// ---- month list -----------------------------------------------------------------------------------

ListaMeses::ListaMeses(QWidget* parent) : QComboBox(parent) { setItemDelegate(new PinturaMeses(this)); }

// The callback has to run before the popup opens: it reads the locked month that the delegate asks
// for while painting the items.
void ListaMeses::showPopup() {
    if (aoAbrir) aoAbrir();
    QComboBox::showPopup();
}

// ---- the window -----------------------------------------------------------------------------------

TfrmBalanceteZOVRAN::TfrmBalanceteZOVRAN(db::Connection& cn, QWidget* parent)
    : QWidget(parent), cn_(cn), b_(std::make_unique<reports::BalanceteZovran>(cn)) {
    setObjectName(QStringLiteral("frmBalanceteZOVRAN"));
    setWindowTitle(QStringLiteral("Gera"));
    resize(1020, 650);
    // The widgets must exist before the functions and connections below refer to them. b_ is
    // already built in the initialiser list, because montaTela gives it to the grid's model.
    montaTela();

    reports::BalanceteZovran& b = *b_;
    b.aoMostrarPagina = [this](int p) { PageControl1->setCurrentIndex(p); };
    // Maps the core's control names to widgets, with editempresa for any value not tested. With
    // soSeFocado the call counts only if the widget already has the focus, and a disabled widget
    // is left alone. Opening the list of RzMes goes through its own showPopup, so the locked month
    // is read again.
    b.aoFocar = [this](reports::Controle c, bool abreLista, bool soSeFocado) {
        QWidget* w = c == reports::Controle::RzMes       ? static_cast<QWidget*>(RzMes)
                     : c == reports::Controle::COMBOTIPO ? static_cast<QWidget*>(COMBOTIPO)
                     : c == reports::Controle::edgrupo   ? static_cast<QWidget*>(edgrupo)
                                                         : static_cast<QWidget*>(editempresa);
        if (soSeFocado && !w->hasFocus()) return;
        if (!w->isEnabled()) return;
        w->setFocus();
        if (abreLista)
            if (auto* combo = qobject_cast<QComboBox*>(w)) combo->showPopup();
    };
    b.aoMudarGrade = [this] { atualizaGrade(); };
    b.aguarde = aguardeDe(this);
    // The member function is looked up at the moment of the call, so one assigned after
    // construction is used. An empty one counts as a search closed without a choice.
    b.pesquisaEmpresa = [this](QString& cod, QString& nome) { return pesquisaEmpresa && pesquisaEmpresa(cod, nome); };
    b.pesquisaGrupo = [this](QString& g, QString& d) { return pesquisaGrupo && pesquisaGrupo(g, d); };
    // The search returns only a text, so an empty one stands for a cancelled search and becomes
    // false for the core.
    b.pesquisaConta = [this](QString& conta) {
        conta = pesquisaConta ? pesquisaConta() : QString();
        return !conta.isEmpty();
    };
    b.verificaLancamentosTitulo = [this] {
        TFRMCHECKTITULO FRMCHECKTITULO(cn_, this);
        FRMCHECKTITULO.mostraRelatorio = mostraRelatorio;
        return FRMCHECKTITULO.VERIFICA_LANCAMENTOS_TITULO();
    };

    // The printouts: the preview through mostraRelatorio, the signed-in user's publishing right.
    impressao_ = std::make_unique<reports::ImpressaoBalancete>(cn_, b);
    // Looks up mostraRelatorio at each printout, so a preview set later takes effect. An empty one
    // shows nothing.
    impressao_->visualiza = [this](const report::Report& r) {
        if (mostraRelatorio) mostraRelatorio(r);
    };
    impressao_->aguarde = b.aguarde;
    // The user code is copied once, when the window is built.
    impressao_->usuario.codigo = data::LOGIN_USUARIO;
    impressao_->chaveDireitos = data::lerTulkIni(QStringLiteral("CHAVE_MODULO_PRINCIPAL"));
    // The signature dialog on the entity the question named, over the window's database and the
    // folder the printout read the signatures from.
    impressao_->defineAssina = [this](const QString& entidade) {
        TFDefineAssina FDefineAssina(cn_, impressao_->pastaDados(), this);
        FDefineAssina.entidadeInicial = entidade;
        FDefineAssina.exec();
    };
    impressao_->balanceteDetalha = [this] {
        // The factory returns null without the data module, hence the test. The unique_ptr frees
        // the dialog as soon as it closes and does not leave that to the window.
        std::unique_ptr<TFrmBalanceteDetalha> dlg(criaBalanceteDetalha(this));
        if (dlg) dlg->exec();
    };
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmBalanceteZOVRAN::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmBalanceteZOVRAN::BitBtn1Click);

    // The default search needs the data module. The code and name are written only after an
    // accepted dialog with a row in the result, so a cancelled search leaves the core's values as
    // they were.
    pesquisaEmpresa = [this](QString& cod, QString& nome) {
        if (!data::DM) return false;
        TFrmPesquisaEmpresa dlg(this);
        if (dlg.exec() != QDialog::Accepted || dlg.cdsLocEmpresa.isEmpty()) return false;
        cod = dlg.cdsLocEmpresa.field("EMPRESA").toTrimmed();
        nome = dlg.cdsLocEmpresa.field("NOME").toTrimmed();
        return true;
    };
    pesquisaGrupo = [this](QString& g, QString& d) {
        TFLocalizaEmpGrupo FLocalizaEmpGrupo(cn_, this);
        if (FLocalizaEmpGrupo.exec() != QDialog::Accepted) return false;
        g = FLocalizaEmpGrupo.cdsLocGrupo.field("GRUPO");
        d = FLocalizaEmpGrupo.cdsLocGrupo.field("DESCRICAO");
        return true;
    };
    pesquisaConta = [this]() -> QString {
        // The search over the data module is preferred. When the factory returns null, the same
        // dialog is built on the window's own connection.
        std::unique_ptr<Tfrmlocalizabalco> d(criaLocalizaBalco(this));
        if (!d) d = std::make_unique<Tfrmlocalizabalco>(cn_, this);
        return d->exec() == QDialog::Accepted ? d->BALCO() : QString();
    };
    mostraRelatorio = [this](const report::Report& r) { report::preview(r, this); };

    // Handlers.
    connect(RzMes, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!sincronizando_) executa([&] { b_->mudaMes(i); });
    });
    RzMes->aoAbrir = [this] { b_->leMesTravado(); };
    RzMes->mesTrava = [this] { return b_->MESTRAVA; };
    connect(COMBOTIPO, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!sincronizando_) executa([&] { b_->mudaTipo(i); });
    });
    connect(btnconsultapre, &QToolButton::clicked, this, [this] { executa([&] { b_->escolheEmpresa(); }); });
    connect(spgrupo, &QToolButton::clicked, this, [this] { executa([&] { b_->escolheGrupo(); }); });
    connect(btnvisualizar, &QPushButton::clicked, this, &TfrmBalanceteZOVRAN::btnvisualizarClick);
    connect(btnrecalcular, &QPushButton::clicked, this, &TfrmBalanceteZOVRAN::btnrecalcularClick);
    connect(btnerros, &QPushButton::clicked, this, &TfrmBalanceteZOVRAN::btnerrosClick);
    connect(edfiltraconta, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!sincronizando_) executa([&] { b_->setEdfiltraconta(t); });
    });
    // clicked comes only from the user, unlike toggled, so the setChecked in doNucleo does not
    // start this step and no flag is needed.
    connect(checkEntidade, &QCheckBox::clicked, this, [this](bool v) { executa([&] { b_->mostraEntidades(v); }); });
    // The combo is editable, so the text is looked up instead of using the index. A text equal to
    // no entry gives -1.
    connect(combogrupo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!sincronizando_) executa([&] { b_->filtraSistema(combogrupo->findText(t, Qt::MatchExactly)); });
    });
    connect(btnlocconta, &QToolButton::clicked, this, [this] { executa([&] { b_->localizaPelaPesquisa(); }); });
    // The page the user brings to front stays in front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!sincronizando_) b_->escolhePagina(i);
    });
    // The totals are not in a layout, so each change of a column's width or of the scroll position
    // has to place them again.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { posicionaTotais(); });
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posicionaTotais(); });
    // The drill-down: the ledger of the double-clicked row's account, printed by a ledger dialog that
    // is created, filled and freed without being shown.
    b_->imprimeRazao = [this](const reports::SelecaoRazao& s) {
        // An exception from the ledger ends up in data::AppException and does not pass through
        // Qt's signal call, which is not made to carry one.
        try {
            TFrmRazao razao(cn_, this);
            if (mostraRelatorio) razao.imprime = mostraRelatorio;
            // The selection has to be in the dialog before btnokClick, which prints from it.
            razao.aplica(s);
            razao.btnokClick();
        } catch (const std::exception& e) {
            data::AppException(e);
        }
    };
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The row is set first because imprimeRazaoDaLinha takes no argument and works on the
        // core's current row.
        b_->setAtual(i.row());
        executa([&] { b_->imprimeRazaoDaLinha(); });
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { executa([&] { b_->fechaValidacoes(); }); });
    connect(btncancel, &QPushButton::clicked, this, [this] {
        // The validations are closed in the core before the window itself, as a step of their own.
        executa([&] { b_->fechaValidacoes(); });
        close();
    });
    // One filter serves the four edits and the totals panel, and eventFilter tells them apart by
    // the object.
    for (QWidget* w : {static_cast<QWidget*>(editempresa), static_cast<QWidget*>(edgrupo), static_cast<QWidget*>(Edit1),
                       static_cast<QWidget*>(edfiltraconta), panelTotal})
        w->installEventFilter(this);
    // Gives the new widgets the core's initial state, replacing the provisional values from
    // montaTela.
    doNucleo();
}

// The edits and the panel are deleted by the QWidget base after b_ is gone. With the filter taken
// off first, a focus or size event during that time cannot reach a core that no longer exists.
TfrmBalanceteZOVRAN::~TfrmBalanceteZOVRAN() {
    for (QWidget* w : {static_cast<QWidget*>(editempresa), static_cast<QWidget*>(edgrupo), static_cast<QWidget*>(Edit1),
                       static_cast<QWidget*>(edfiltraconta), panelTotal})
        w->removeEventFilter(this);
}

// Only creates and arranges the widgets. It runs before the signals are connected, so the
// selections made here do not reach the core.
void TfrmBalanceteZOVRAN::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    RzPanel1 = new QLabel(QStringLiteral("   Balancete das Contas"), this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    QFont ft = RzPanel1->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 4);
    RzPanel1->setFont(ft);
    raiz->addWidget(RzPanel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    // Page "BALANCETE".
    auto* TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* pg = new QVBoxLayout(TabSheet2);
    auto* topo = new QHBoxLayout();
    auto* painelMes = new QGroupBox(QStringLiteral("Mês de Referêcia"), TabSheet2);
    RzMes = new ListaMeses(painelMes);
    RzMes->setObjectName(QStringLiteral("RzMes"));
    RzMes->addItems(reports::mesesBalancete());
    // Adding entries to an empty combo selects the first one; -1 takes that back, so no month
    // counts as chosen. The type and system combos do the same.
    RzMes->setCurrentIndex(-1);
    (new QVBoxLayout(painelMes))->addWidget(RzMes);
    topo->addWidget(painelMes);

    auto* painelTipo = new QGroupBox(QStringLiteral("Tipo de Balancete Contábil"), TabSheet2);
    COMBOTIPO = new QComboBox(painelTipo);
    COMBOTIPO->setObjectName(QStringLiteral("COMBOTIPO"));
    COMBOTIPO->addItems(reports::tiposBalancete());
    COMBOTIPO->setCurrentIndex(-1);
    (new QVBoxLayout(painelTipo))->addWidget(COMBOTIPO);
    topo->addWidget(painelTipo);

    Painelempresa = new QGroupBox(QStringLiteral("Entidade"), TabSheet2);
    Painelempresa->setObjectName(QStringLiteral("Painelempresa"));
    auto* le = new QHBoxLayout(Painelempresa);
    editempresa = new QLineEdit(Painelempresa);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    editempresa->setMaximumWidth(60);
    btnconsultapre =
        lupa(QStringLiteral("btnconsultapre"), QStringLiteral("Consulta tabela de Entidades"), Painelempresa);
    LABELEMPRESA = new QLabel(QStringLiteral("???"), Painelempresa);
    LABELEMPRESA->setObjectName(QStringLiteral("LABELEMPRESA"));
    le->addWidget(editempresa);
    le->addWidget(btnconsultapre);
    le->addWidget(LABELEMPRESA, 1);
    topo->addWidget(Painelempresa, 1);

    PAINELGRUPO = new QGroupBox(QStringLiteral("Grupo de Entidade (Opcional)"), TabSheet2);
    PAINELGRUPO->setObjectName(QStringLiteral("PAINELGRUPO"));
    auto* lg = new QHBoxLayout(PAINELGRUPO);
    edgrupo = new QLineEdit(PAINELGRUPO);
    edgrupo->setObjectName(QStringLiteral("edgrupo"));
    edgrupo->setMaximumWidth(60);
    spgrupo = lupa(QStringLiteral("spgrupo"), QStringLiteral("Consulta tabela de Grupo de Entidades"), PAINELGRUPO);
    LBLGRUPO = new QLabel(QStringLiteral("???"), PAINELGRUPO);
    LBLGRUPO->setObjectName(QStringLiteral("LBLGRUPO"));
    lg->addWidget(edgrupo);
    lg->addWidget(spgrupo);
    lg->addWidget(LBLGRUPO, 1);
    PAINELGRUPO->hide();
    topo->addWidget(PAINELGRUPO, 1);
    pg->addLayout(topo);

    auto* meio = new QHBoxLayout();
    checkEntidade = new QCheckBox(QStringLiteral("Mostrar Valores por Entidade"), TabSheet2);
    checkEntidade->setObjectName(QStringLiteral("checkEntidade"));
    checkEntidade->setChecked(true);
    meio->addWidget(checkEntidade);
    btnvisualizar = new QPushButton(QStringLiteral("Visualizar"), TabSheet2);
    btnvisualizar->setObjectName(QStringLiteral("btnvisualizar"));
    btnrecalcular = new QPushButton(QStringLiteral("Recalcular"), TabSheet2);
    btnrecalcular->setObjectName(QStringLiteral("btnrecalcular"));
    btnerros = new QPushButton(QStringLiteral("Inconsistências"), TabSheet2);
    btnerros->setObjectName(QStringLiteral("btnerros"));
    meio->addWidget(btnvisualizar);
    meio->addWidget(btnrecalcular);
    meio->addWidget(btnerros);

    auto* painelLoc = new QGroupBox(QStringLiteral("Localizar Conta"), TabSheet2);
    auto* ll = new QHBoxLayout(painelLoc);
    Edit1 = new QLineEdit(painelLoc);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    btnlocconta = lupa(QStringLiteral("btnlocconta"), QStringLiteral("Localiza Conta Contábil"), painelLoc);
    ll->addWidget(Edit1);
    ll->addWidget(btnlocconta);
    meio->addWidget(painelLoc);

    auto* painelSistema = new QGroupBox(QStringLiteral("Filtrar Sistema"), TabSheet2);
    combogrupo = new QComboBox(painelSistema);
    combogrupo->setObjectName(QStringLiteral("combogrupo"));
    combogrupo->setEditable(true);
    combogrupo->addItems(reports::sistemasBalancete());
    combogrupo->setCurrentIndex(-1);
    (new QVBoxLayout(painelSistema))->addWidget(combogrupo);
    meio->addWidget(painelSistema);

    auto* painelFiltro = new QGroupBox(QStringLiteral("Filtrar Conta Iniciando"), TabSheet2);
    edfiltraconta = new QLineEdit(painelFiltro);
    edfiltraconta->setObjectName(QStringLiteral("edfiltraconta"));
    (new QVBoxLayout(painelFiltro))->addWidget(edfiltraconta);
    meio->addWidget(painelFiltro);
    pg->addLayout(meio);

    // The model keeps a reference to the core and copies no rows, so it shows whatever the core
    // holds at the next read.
    modelo = new ModeloBalancete(*b_, this);
    DBGrid1 = new QTableView(TabSheet2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo);
    DBGrid1->setItemDelegate(new PinturaBalancete(*modelo, DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setToolTip(QStringLiteral("Clique 2 vezes sobre a conta para visualizar os lançamentos do periodo !"));
    DBGrid1->verticalHeader()->hide();
    // Scrolling by pixels lets the totals line follow the columns smoothly, since each step of the
    // scroll bar places it again.
    DBGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    colunasPeloConteudo(DBGrid1);
    pg->addWidget(DBGrid1, 1);

    // The totals line: each total under its column, placed by posicionaTotais.
    panelTotal = new QWidget(TabSheet2);
    panelTotal->setObjectName(QStringLiteral("panelTotal"));
    rotuloTotais = new QLabel(QStringLiteral("Totais (contas analíticas):"), panelTotal);
    rotuloTotais->setObjectName(QStringLiteral("rotuloTotais"));
    rotuloTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = rotuloTotais->font();
    negrito.setBold(true);
    rotuloTotais->setFont(negrito);
    const char* const nomesTotais[4] = {"Saldo Inicial", "Débito", "Crédito", "Saldo Final"};
    // The order matches the amount columns and the array v in doNucleo; posicionaTotais puts label
    // i under the i-th amount column.
    for (int i = 0; i < 4; ++i) {
        totais[i] = new QLabel(panelTotal);
        totais[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totais[i]->setFont(negrito);
        totais[i]->setToolTip(QStringLiteral("Total de ") + QString::fromUtf8(nomesTotais[i]));
    }
    // The labels lie in no layout, so the panel cannot work out a height from them and gets a
    // fixed one from the font.
    panelTotal->setFixedHeight(rotuloTotais->sizeHint().height() + 6);
    pg->addWidget(panelTotal);

    auto* rodape = new QHBoxLayout();
    auto* quadrado = new QLabel(TabSheet2);
    quadrado->setFixedSize(16, 16);
    quadrado->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0);"));
    rodape->addWidget(quadrado);
    // The carriage returns become line feeds, at which the label breaks its lines.
    legenda = new QLabel(QStringLiteral("(Contas em vermelho)->Saldos finais invertidos em relação a sua natureza.\r"
                                        " Merecem uma análise mais detalhada. Pois podem conter erros na abertura ou "
                                        "nos lançamentos mensais.\r"
                                        "Clique 2 vezes na linha em vermelho para visualizar os lançamentos do "
                                        "periodo e analise-os!")
                             .replace(u'\r', u'\n'),
                         TabSheet2);
    rodape->addWidget(legenda, 1);
    BitBtn3 = new QPushButton(QStringLiteral("&Imprimir"), TabSheet2);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    btncancel = new QPushButton(QStringLiteral("Fecha&r"), TabSheet2);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    rodape->addWidget(BitBtn3);
    rodape->addWidget(btncancel);
    pg->addLayout(rodape);
    // This page has index 0 and the validations page, added last, index 1. Those indexes are what
    // aoMostrarPagina and escolhePagina exchange, so the order of the two addTab calls matters.
    PageControl1->addTab(TabSheet2, QStringLiteral("BALANCETE"));

    // Page "VALIDAÇÕES".
    auto* TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* pv = new QVBoxLayout(TabSheet1);
    PnTitulo = new QLabel(QStringLiteral("   Inconsistências entre as Contas"), TabSheet1);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    pv->addWidget(PnTitulo);
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pv->addWidget(Memo1, 1);
    auto* bv = new QHBoxLayout();
    bv->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), TabSheet1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Fecha&r"), TabSheet1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bv->addWidget(BitBtn1);
    bv->addWidget(BitBtn2);
    pv->addLayout(bv);
    PageControl1->addTab(TabSheet1, QStringLiteral("VALIDAÇÕES"));
}

// Prints inside executa so that the core sees the edits as typed and the widgets show whatever the
// printout changed.
void TfrmBalanceteZOVRAN::BitBtn3Click() {
    executa([&] { impressao_->imprime(); });
}
void TfrmBalanceteZOVRAN::BitBtn1Click() {
    executa([&] { impressao_->imprimeErros(); });
}

template <typename F>
void TfrmBalanceteZOVRAN::executa(F&& f) {
    // The order is fixed: a step reads the edits from the core, and doNucleo would overwrite newly
    // typed text if it had not been copied first. Steps can nest, because a focus change made by
    // the core within f may raise FocusOut on an edit and run another step before this one ends.
    paraNucleo();
    f();
    doNucleo();
}

// Copies only the fields that have no step of their own for each change. The combos and
// edfiltraconta tell the core directly when they change.
void TfrmBalanceteZOVRAN::paraNucleo() {
    reports::BalanceteZovran& b = *b_;
    b.editempresa = editempresa->text();
    b.edgrupo = edgrupo->text();
    b.Edit1 = Edit1->text();
    b.checkEntidade = checkEntidade->isChecked();
}

void TfrmBalanceteZOVRAN::doNucleo() {
    const reports::BalanceteZovran& b = *b_;
    // Set before the first widget is touched, since setting an index or a text below emits the
    // signals the constructor connected.
    sincronizando_ = true;
    if (!b.caption.isEmpty()) setWindowTitle(b.caption);
    RzMes->setCurrentIndex(b.RzMes);
    COMBOTIPO->setCurrentIndex(b.COMBOTIPO);
    // setText moves the cursor to the end, so it is called only when the text differs. Otherwise
    // each step would disturb the user's typing.
    if (editempresa->text() != b.editempresa) editempresa->setText(b.editempresa);
    LABELEMPRESA->setText(b.LABELEMPRESA);
    Painelempresa->setVisible(b.Painelempresa);
    checkEntidade->setVisible(b.checkEntidadeVisivel);
    checkEntidade->setChecked(b.checkEntidade);
    PAINELGRUPO->setVisible(b.PAINELGRUPO);
    if (edgrupo->text() != b.edgrupo) edgrupo->setText(b.edgrupo);
    LBLGRUPO->setText(b.LBLGRUPO);
    btnrecalcular->setEnabled(b.btnrecalcular);
    if (Edit1->text() != b.Edit1) Edit1->setText(b.Edit1);
    if (edfiltraconta->text() != b.edfiltraconta()) edfiltraconta->setText(b.edfiltraconta());
    if (b.combogrupo < 0)
        combogrupo->setCurrentIndex(-1);
    else if (combogrupo->currentIndex() != b.combogrupo)
        combogrupo->setCurrentIndex(b.combogrupo);
    panelTotal->setVisible(b.panelTotal);
    // There may be no totals yet; the pointers are then null and the four labels become empty
    // instead of showing a zero.
    const auto& t = b.cds_saldos();
    const Decimal* v[4] = {t ? &t->SALDO_INICIAL : nullptr, t ? &t->DEBIT : nullptr, t ? &t->CREDI : nullptr,
                           t ? &t->SALDO_FINAL : nullptr};
    for (int i = 0; i < 4; ++i) totais[i]->setText(v[i] ? valor(*v[i]) : QString());
    // Replacing the text would scroll the memo back to the top, so equal text is left alone.
    const QString memo = b.Memo1.join(u'\n');
    if (Memo1->toPlainText() != memo) Memo1->setPlainText(memo);
    // The page is not synchronised: the user's choice reaches the core (escolhePagina), and the
    // core's steps bring their page to front themselves (aoMostrarPagina).
    sincronizando_ = false;
    posicionaTotais();
}

void TfrmBalanceteZOVRAN::atualizaGrade() {
    modelo->recarrega();
    // Widths are worked out again only after a new read. A filter change keeps them, including
    // those the user set by dragging.
    if (b_->leituras() != leiturasDimensionadas_) dimensionaColunas();
    const int atual = b_->atual();
    // The reset dropped the grid's current cell. A negative value means that the core has no
    // current row.
    if (atual >= 0) DBGrid1->setCurrentIndex(modelo->index(atual, 0));
}

void TfrmBalanceteZOVRAN::dimensionaColunas() {
    // Recorded here so that atualizaGrade leaves the widths alone until the count of reads changes
    // again.
    leiturasDimensionadas_ = b_->leituras();
    // Every row read, whatever the filter shows, and one more: the totals, which stand under the
    // amount columns.
    const std::vector<reports::LinhaBalancete>& linhas = b_->linhas();
    reports::LinhaBalancete soma;
    if (const auto& t = b_->cds_saldos()) {
        soma.SALDO_INICIAL = t->SALDO_INICIAL;
        soma.DEBIT = t->DEBIT;
        soma.CREDI = t->CREDI;
        soma.SALDO_FINAL = t->SALDO_FINAL;
    }
    const int n = int(linhas.size());
    // Measures n rows and one more. With 120 rows read, r runs from 0 to 120, and row 120 returns
    // the sums in the amount columns and an empty text in the others, so a total longer than any
    // single amount still fits.
    colunasPeloConteudo(DBGrid1, n + 1, [&](int r, int c) {
        if (r < n) return ModeloBalancete::texto(linhas[size_t(r)], c);
        return valorMonetario(ModeloBalancete::campos().at(c)) ? ModeloBalancete::texto(soma, c) : QString();
    });
    posicionaTotais();
}

void TfrmBalanceteZOVRAN::posicionaTotais() {
    // Does nothing until both the panel and the grid exist.
    if (!panelTotal || !DBGrid1) return;
    const QHeaderView* cab = DBGrid1->horizontalHeader();
    // mapTo accepts only an ancestor as its target. The page holds both the grid and the panel, so
    // it serves as the common origin.
    QWidget* pai = panelTotal->parentWidget();
    // Viewport x of a section's left edge in the totals line's coordinates.
    auto x = [&](int secao) {
        // With the viewport 12 pixels from the page's edge, the section 300 inside it and the
        // panel at 10, the result is 12 + 300 - 10 = 302. A column scrolled off to the left gives
        // a negative value, which moves its label out of sight as well.
        return DBGrid1->viewport()->mapTo(pai, QPoint(cab->sectionViewportPosition(secao), 0)).x() - panelTotal->x();
    };
    const int h = panelTotal->height();
    // Found by name, so columns may be added before the amounts. With the present order it is 6,
    // and the totals stand under sections 6 to 9.
    const int primeira = int(ModeloBalancete::campos().indexOf(QStringLiteral("SALDO_INICIAL")));
    const int inicio = x(0);
    // The caption spans the columns before the first amount and ends 6 pixels short of it. The
    // lower limit of 0 keeps the width from going negative when those columns are very narrow.
    rotuloTotais->setGeometry(inicio, 0, std::max(0, x(primeira) - inicio - 6), h);
    // A column at 500 that is 100 wide gets a label at 503 that is 94 wide, which ends at 597,
    // where the delegate's right-aligned text ends too.
    for (int i = 0; i < 4; ++i)
        totais[i]->setGeometry(x(primeira + i) + 3, 0, std::max(0, cab->sectionSize(primeira + i) - 6), h);
}

void TfrmBalanceteZOVRAN::btnrecalcularClick() {
    executa([&] { b_->recalcula(); });
}
void TfrmBalanceteZOVRAN::btnvisualizarClick() {
    executa([&] { b_->visualiza(); });
}
void TfrmBalanceteZOVRAN::btnerrosClick() {
    executa([&] { b_->confereInconsistencias(); });
}

void TfrmBalanceteZOVRAN::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only a show made by the program opens the trial balance. Restoring a minimised window also
    // sends a show event, but a spontaneous one, and must not run abre again.
    if (e->spontaneous()) return;
    executa([&] { b_->abre(); });
}

bool TfrmBalanceteZOVRAN::eventFilter(QObject* o, QEvent* e) {
    if (o == panelTotal) {
        // Returns false below, so the panel still handles the event itself. Show is included
        // because the core can hide the panel and bring it back after the columns have changed.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show) posicionaTotais();
        return false;
    }
    // Leaving the entity or group edit checks its code. The flag matters because doNucleo can hide
    // a panel whose edit has the focus, and the focus loss would start a step in the middle of the
    // copy.
    if (e->type() == QEvent::FocusOut && !sincronizando_) {
        if (o == editempresa)
            executa([&] { b_->confereEmpresa(); });
        else if (o == edgrupo)
            executa([&] { b_->confereGrupo(); });
        // The edit still needs its own focus handling, so the event is passed on.
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == editempresa || o == edgrupo) {
        // Enter or Down: the next control; Up: the previous one.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            focusNextChild();
            // True stops the key here; otherwise the edit would handle it as well after the focus
            // has moved.
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
        return false;
    }
    // Edit1 and edfiltraconta: Down/Up move the focus, Enter locates Edit1's text (the "..." opens the
    // account search instead); of the characters only backspace, Enter, Ctrl+V, the comma and the
    // digits pass.
    if (k->key() == Qt::Key_Down) {
        focusNextChild();
        return true;
    }
    if (k->key() == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        executa([&] { b_->localizaConta(); });
        return true;
    }
    // Has to come before the character test, because Ctrl+V can carry a control character that the
    // test would stop.
    if (k->matches(QKeySequence::Paste)) return false;
    const QString t = k->text();
    if (t.isEmpty()) return false;  // keys without a character (arrows, Delete)
    const QChar c = t.at(0);
    // False lets the edit receive the key and true swallows it: "7" is typed, "a" is dropped.
    if (c == u'\b' || c == u',' || (c >= u'0' && c <= u'9')) return false;
    return true;
}

// Returns null without the data module, so the caller has to test the result before showing the
// window.
TfrmBalanceteZOVRAN* criaJanelaBalancete(QWidget* parent) {
    if (!data::DM) return nullptr;
    return new TfrmBalanceteZOVRAN(data::DM->Conexao.connection(), parent);
}

}  // namespace zovran::ui
