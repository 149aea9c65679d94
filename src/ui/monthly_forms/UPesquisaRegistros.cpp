/*
 * Adapts the base search window to show a grid of records in place of the base's own list. On top
 * of that it offers optional helpers: navigation buttons, a check that replaces plain acceptance,
 * pickers that fill fields from another search window, and fields where Enter starts the search.
 * pesquisaComEnter has to be called before the first show, since that is when the key filters are
 * installed.
 */
#include "ui/monthly_forms/UPesquisaRegistros.h"

#include "ui/shell/LocalizaEmpresa.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zovran::ui {

TFrmPesquisaRegistros::TFrmPesquisaRegistros(db::Connection& cn, const QString& caption, QWidget* parent)
    : TFrmPesquisaBase(cn, caption, {}, parent) {
    setWindowTitle(caption);
    gridpesquisa = new GradeRegistros(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->horizontalHeader()->setSectionsClickable(true);
    // The frame's own list gives way to the dataset grid, in its place.
    auto* v = qobject_cast<QBoxLayout*>(layout());
    // The index is taken before the removal so that the new grid lands in the same place.
    const int onde = v->indexOf(DBGrid1);
    v->removeWidget(DBGrid1);
    DBGrid1->hide();
    v->insertWidget(onde, gridpesquisa, 1);
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, this, [this] { BtnOk->click(); });
    resize(900, 520);
}

// Finds the bar by looking for the layout that holds BtnOk, so it does not depend on how deep the
// base nests it.
QBoxLayout* TFrmPesquisaRegistros::barraBotoes() const {
    for (QBoxLayout* l : findChildren<QBoxLayout*>())
        if (l->indexOf(BtnOk) >= 0) return l;
    return nullptr;
}

void TFrmPesquisaRegistros::adicionaNavegacao() {
    QBoxLayout* b = barraBotoes();
    const int onde = b->indexOf(BtnOk);
    auto novo = [this](const QString& texto) {
        auto* btn = new QPushButton(texto, this);
        btn->setAutoDefault(false);
        return btn;
    };
    BtnPrimeiro = novo(QStringLiteral("|<"));
    BtnAnterior = novo(QStringLiteral("<"));
    BtnProximo = novo(QStringLiteral(">"));
    BtnUltimo = novo(QStringLiteral(">|"));
    int i = onde;
    for (QPushButton* btn : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo}) b->insertWidget(i++, btn);
    // Each moves the dataset only when it is open; the grid follows.
    auto move = [this](int passo) {
        const int n = gridpesquisa->linhas();
        if (!CdsLista.isOpen() || n == 0) return;
        int alvo = gridpesquisa->linhaAtual();
        // Steps of -2 and 2 mean first and last; -1 and 1 are clamped. With 10 rows and the last
        // one current (9), a step of 1 gives 10, which qBound brings back to 9.
        if (passo == -2)
            alvo = 0;
        else if (passo == 2)
            alvo = n - 1;
        else
            alvo = qBound(0, alvo + passo, n - 1);
        gridpesquisa->defineLinhaAtual(alvo);
    };
    connect(BtnPrimeiro, &QPushButton::clicked, this, [move] { move(-2); });
    connect(BtnAnterior, &QPushButton::clicked, this, [move] { move(-1); });
    connect(BtnProximo, &QPushButton::clicked, this, [move] { move(1); });
    connect(BtnUltimo, &QPushButton::clicked, this, [move] { move(2); });
}

// Removes the direct accept first, otherwise OK would close the window whatever verifica decides;
// verifica must call accept itself. Call this once: a second call would add another handler next
// to the first.
void TFrmPesquisaRegistros::confirmaCom(std::function<void()> verifica) {
    disconnect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnOk, &QPushButton::clicked, this, [verifica = std::move(verifica)] { verifica(); });
}

void TFrmPesquisaRegistros::escolheEmpresa(QLineEdit* campo) {
    TFrmPesquisaEmpresa dlg(this);
    if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
        campo->setText(dlg.cdsLocEmpresa.field(QStringLiteral("EMPRESA")).toString());
    campo->setFocus();
}

// The two labels may be null. Cancelling or an empty result leaves the fields as they were, and
// the focus goes to grupo either way.
void TFrmPesquisaRegistros::escolheVinculo(QLineEdit* grupo, QLineEdit* codigo, QLabel* nomeGrupo, QLabel* nomeCodigo) {
    TFrmPesquisaVinculo dlg(this);
    if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocVinculo.isEmpty()) {
        grupo->setText(dlg.cdsLocVinculo.field(QStringLiteral("VINGRUPO")).toTrimmed());
        codigo->setText(dlg.cdsLocVinculo.field(QStringLiteral("VINCODIGO")).toTrimmed());
        if (nomeGrupo) nomeGrupo->setText(dlg.cdsLocVinculo.field(QStringLiteral("VINGRUPONOME")).toTrimmed());
        if (nomeCodigo) nomeCodigo->setText(dlg.cdsLocVinculo.field(QStringLiteral("VINCODIGONOME")).toTrimmed());
    }
    grupo->setFocus();
}

void TFrmPesquisaRegistros::pesquisaComEnter(const QList<QWidget*>& campos) { comEnter_ = campos; }

void TFrmPesquisaRegistros::showEvent(QShowEvent* e) {
    TFrmPesquisaBase::showEvent(e);
    if (!filtros_) {
        filtros_ = true;
        // Installed after the frame's arrow-and-Enter navigation, so they see Enter first.
        for (QWidget* w : comEnter_) w->installEventFilter(this);
    }
}

bool TFrmPesquisaRegistros::eventFilter(QObject* alvo, QEvent* e) {
    if (e->type() == QEvent::KeyPress && comEnter_.contains(qobject_cast<QWidget*>(alvo))) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnProcuraClick();
            // Returning true stops the key here, so neither the base's navigation nor the field
            // itself handles it.
            return true;
        }
    }
    return TFrmPesquisaBase::eventFilter(alvo, e);
}

}  // namespace zovran::ui
