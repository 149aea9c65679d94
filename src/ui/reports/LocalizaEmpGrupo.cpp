/*
 * Fills a two-column grid with the entity groups and keeps the chosen row where the opener can
 * read it once the dialog is closed. Showing the window reads the table again into cdsLocGrupo and
 * copies it to the grid in the same order, so a grid row number is also an index into linhas. The
 * grid's current-cell signal keeps atual in step with the user's movements. The buttons only
 * accept or reject the dialog; the records stay loaded until the next show or the destructor.
 */
#include "ui/reports/LocalizaEmpGrupo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"

namespace zovran::ui {
namespace {

// Odd record numbers on one shade, even on another; the selected or focused cell on the highlight.
class PinturaGrupos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the whole cell itself and never calls the base paint, so the style draws no selection
    // or focus frame of its own. Grid row 0 is record 1 and takes the odd shade, row 1 is record 2
    // and takes the even one.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // The option handed in by the view carries no cell text; this call takes it from the
        // model, and without it o.text would be empty.
        initStyleOption(&o, index);
        const bool destaque = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const int registro = index.row() + 1;
        const QColor fundo =
            destaque ? QColor(247, 222, 156) : (registro % 2 != 0 ? QColor(239, 239, 230) : QColor(247, 247, 239));
        p->fillRect(o.rect, fundo);
        p->setPen(Qt::black);
        p->drawText(o.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
    }
};

}  // namespace

// A name other than GRUPO, in whatever letter case, yields the description; an unknown name is not
// reported.
QString TFLocalizaEmpGrupo::CdsLocGrupo::field(const QString& nome) const {
    if (atual < 0 || atual >= int(linhas.size())) return {};
    const auto& l = linhas[size_t(atual)];
    return nome.compare(QLatin1String("GRUPO"), Qt::CaseInsensitive) == 0 ? l.first : l.second;
}

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(db::Connection& cn, QWidget* owner) : QDialog(owner), cn_(cn) {
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    Titulo = new QLabel(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this);
    Titulo->setObjectName(QStringLiteral("RzPanel1"));
    QFont f = Titulo->font();
    f.setBold(true);
    Titulo->setFont(f);
    l->addWidget(Titulo);

    gridpesquisa = new QTableWidget(0, 2, this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setHorizontalHeaderLabels({QStringLiteral("Grupo"), QStringLiteral("Descrição")});
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->verticalHeader()->hide();
    gridpesquisa->horizontalHeader()->setStretchLastSection(true);
    // setItemDelegate does not take ownership, so the grid is made the delegate's parent and frees
    // it.
    gridpesquisa->setItemDelegate(new PinturaGrupos(gridpesquisa));
    l->addWidget(gridpesquisa, 1);

    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    btnok = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    botoes->addWidget(btnok);
    botoes->addWidget(btncancel);
    l->addLayout(botoes);
    resize(460, 420);

    connect(btnok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    // Goes through the button, so a double click follows the same path as confirming.
    connect(gridpesquisa, &QTableWidget::cellDoubleClicked, btnok, &QPushButton::click);
    // The first argument is the new current row, -1 when the grid has no current cell, which
    // matches the "none" value of atual.
    connect(gridpesquisa, &QTableWidget::currentCellChanged, this,
            [this](int linha, int, int, int) { cdsLocGrupo.atual = linha; });
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo() { fecha(); }

void TFLocalizaEmpGrupo::fecha() {
    cdsLocGrupo.linhas.clear();
    cdsLocGrupo.atual = -1;
    cdsLocGrupo.aberto = false;
}

void TFLocalizaEmpGrupo::abre() {
    // Emptying first keeps a second show from appending the groups to those already loaded.
    fecha();
    for (const db::Row& r : db::query(cn_, "SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO ORDER BY GRUPO"))
        cdsLocGrupo.linhas.emplace_back(r.value(0).toTrimmed(), r.value(1).toTrimmed());
    cdsLocGrupo.aberto = true;
    // The rows must exist before setItem can place a cell in them.
    gridpesquisa->setRowCount(int(cdsLocGrupo.linhas.size()));
    for (int i = 0; i < int(cdsLocGrupo.linhas.size()); ++i) {
        gridpesquisa->setItem(i, 0, new QTableWidgetItem(cdsLocGrupo.linhas[size_t(i)].first));
        gridpesquisa->setItem(i, 1, new QTableWidgetItem(cdsLocGrupo.linhas[size_t(i)].second));
    }
    // Set by hand because setCurrentCell emits no signal when cell 0,0 is already current, as it
    // can be on a second show; atual would then keep the -1 left by fecha.
    cdsLocGrupo.atual = cdsLocGrupo.linhas.empty() ? -1 : 0;
    if (!cdsLocGrupo.linhas.empty()) gridpesquisa->setCurrentCell(0, 0);
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent* e) {
    setWindowTitle(QStringLiteral("Diário Razão (") + xml::VERSAO_PROGRAMA() + u')');
    abre();
    // move places the top-left corner, so half the dialog's size is taken off the screen's centre.
    // On a 1920x1040 area starting at 0,0, a 460x420 dialog goes to 959-229=730, 519-209=310.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

}  // namespace zovran::ui
