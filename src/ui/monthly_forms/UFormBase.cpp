/*
 * Lays out the common frame of a register window and routes cancelling through its buttons. The
 * derived form fills corpo() and connects its own handlers; only Sair is connected here. Esc and
 * the window's close button both end in reject(), which clicks Cancelar or Sair instead of closing
 * directly, so that a form's own cancel handler gets to run.
 */
#include "ui/monthly_forms/UFormBase.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {

// Wraps the button in a panel of its own, returned through painel, so that a form can hide or show
// both together. Auto-default is off because in a dialog Enter could otherwise press one of these
// buttons while a field has the focus.
QPushButton* botaoEmPainel(QWidget* pai, QHBoxLayout* linha, const QString& nome, const QString& texto,
                           QWidget** painel) {
    auto* p = new QWidget(pai);
    p->setObjectName(QStringLiteral("pnl") + nome);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto* b = new QPushButton(texto, p);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    l->addWidget(b);
    linha->addWidget(p);
    *painel = p;
    return b;
}

}  // namespace

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Contas"));
    setStyleSheet(QStringLiteral("QFrame#PnInc, QFrame#PnConf { background-color: #ECE9D8; }"));
    auto* v = new QVBoxLayout(this);

    PnTitulo = new QLabel(this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setStyleSheet(
        QStringLiteral("QLabel#PnTitulo { color: white; font: bold 15px Tahoma; padding: 4px; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7); }"));
    v->addWidget(PnTitulo);

    PnInc = new QFrame(this);
    PnInc->setObjectName(QStringLiteral("PnInc"));
    auto* acoes = new QHBoxLayout(PnInc);
    BtnIncluir = botaoEmPainel(PnInc, acoes, QStringLiteral("BtnIncluir"), QStringLiteral("&Inserir"), &pnlBtnIncluir);
    BtnAlterar = botaoEmPainel(PnInc, acoes, QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"), &pnlBtnAlterar);
    BtnExcluir = botaoEmPainel(PnInc, acoes, QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"), &pnlBtnExcluir);
    BtnLocalizar =
        botaoEmPainel(PnInc, acoes, QStringLiteral("BtnLocalizar"), QStringLiteral("&Localizar"), &pnlBtnLocalizar);
    BtnImprimir =
        botaoEmPainel(PnInc, acoes, QStringLiteral("BtnImprimir"), QStringLiteral("Im&primir"), &pnlBtnImprimir);
    acoes->addStretch();
    v->addWidget(PnInc);

    corpo_ = new QVBoxLayout;
    v->addLayout(corpo_, 1);

    PnConf = new QFrame(this);
    PnConf->setObjectName(QStringLiteral("PnConf"));
    auto* conf = new QHBoxLayout(PnConf);
    conf->addStretch();
    BtnOk = botaoEmPainel(PnConf, conf, QStringLiteral("BtnOk"), QStringLiteral("&Confirmar"), &pnlBtnOk);
    BtnCancel = botaoEmPainel(PnConf, conf, QStringLiteral("BtnCancel"), QStringLiteral("Cancela&r"), &pnlBtnCancel);
    BtnSair = botaoEmPainel(PnConf, conf, QStringLiteral("BtnSair"), QStringLiteral("Sair (Esc)"), &pnlBtnSair);
    pnlBtnSair->hide();
    v->addWidget(PnConf);

    connect(BtnSair, &QPushButton::clicked, this, &TFormBase::BtnSairClick);
}

// Calls the QDialog version by name: the override below would click Sair again and recurse.
void TFormBase::BtnSairClick() { QDialog::reject(); }

void TFormBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Visibility is tested relative to this window, so a button inside a hidden panel does not count.
// With neither button available nothing happens and the window stays open.
void TFormBase::reject() {
    if (BtnCancel->isEnabled() && BtnCancel->isVisibleTo(this))
        BtnCancel->click();
    else if (BtnSair->isEnabled() && pnlBtnSair->isVisibleTo(this))
        BtnSair->click();
}

}  // namespace zovran::ui
