/*
 * Builds the ledger dialog, looks up the typed codes as their fields lose focus, and prints the
 * report the fields describe. selecao() turns the widgets into a SelecaoRazao and aplica() does
 * the reverse; btnokClick passes the selection through preparation, report and layout to imprime.
 * Printing, the account search and the signature dialog are replaceable functions whose defaults
 * the constructor sets, so a caller puts its own in after construction. Fields set from code do
 * not run their exit handlers, so the code that sets a field also fills its label where one is
 * needed.
 */
#include "ui/reports/UimprimeRazao.h"

#include "core/data/AppException.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/lookups/PesquisaConta.h"
#include "core/reports/GerenciadorRelatorios.h"
#include "core/reports/UAuxiliar.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "ui/monthly_forms/LocalizaConta.h"
#include "ui/reports/LocalizaEmpGrupo.h"
#include "ui/reports/UDefineAssina.h"
#include "ui/reports/Ulocalizabalco.h"
#include "ui/shell/LocalizaEmpresa.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace zovran::ui {

namespace {

// The layout installs itself on the box through its parent argument; callers add their widgets
// through layout().
QGroupBox* painel(const QString& titulo, QWidget* parent) {
    auto* g = new QGroupBox(titulo, parent);
    new QHBoxLayout(g);
    return g;
}

QToolButton* botaoConsulta(const QString& dica, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    return b;
}

// The account code as the mask leaves it: its digits, the literals dropped.
QString semMascara(const QString& texto) {
    // A masked field's text() leaves out the blanks but keeps the points: "111" typed reads as
    // "1.1.1..." and becomes "111", while an untouched field reads as "....." and becomes empty.
    // Testing the raw text for emptiness would therefore fail.
    QString t = texto;
    t.remove(u'.').remove(u'_');
    return t.trimmed();
}

}  // namespace

TFrmRazao::TFrmRazao(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setObjectName(QStringLiteral("FrmRazao"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   IMPRESSÃO RAZÃO PATRIMONIAL"), this);
    titulo->setStyleSheet(QStringLiteral("color: white; font: bold 15px Tahoma; background: #408080;"));
    v->addWidget(titulo);

    auto* conta = painel(QStringLiteral("Plano de Contas"), this);
    dbbalco = new QLineEdit(conta);
    dbbalco->setInputMask(QStringLiteral("9.9.9.99.99.99;_"));
    btnconsulta = botaoConsulta(QStringLiteral("Consulta tabela de Plano de Contas"), conta);
    Titco = new QLabel(conta);
    conta->layout()->addWidget(dbbalco);
    conta->layout()->addWidget(btnconsulta);
    conta->layout()->addWidget(Titco);
    v->addWidget(conta);

    auto* escopo = new QWidget(this);
    auto* he = new QHBoxLayout(escopo);
    REntidade = new QButtonGroup(this);
    const QStringList itens{QStringLiteral("Consolidado"), QStringLiteral("Entidade   "),
                            QStringLiteral("Grupo      ")};
    // The button ids are the positions 0 to 2, which selecao() stores and REntidadeClick compares
    // with the scope constants; reordering the items would change their meaning.
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], escopo);
        REntidade->addButton(r, i);
        he->addWidget(r);
    }
    REntidade->button(0)->setChecked(true);
    v->addWidget(escopo);

    auto* pe = painel(QStringLiteral("Entidade"), this);
    PAINELEMPRESA = pe;
    editempresa = new QLineEdit(pe);
    spconsultaent = botaoConsulta(QStringLiteral("Consulta tabela de Entidades"), pe);
    labelEmpresa = new QLabel(QStringLiteral("???"), pe);
    pe->layout()->addWidget(editempresa);
    pe->layout()->addWidget(spconsultaent);
    pe->layout()->addWidget(labelEmpresa);
    v->addWidget(pe);
    auto* pg = painel(QStringLiteral("Grupo de Entidade"), this);
    PAINELGRUPO = pg;
    edgrupo = new QLineEdit(pg);
    spGrupo = botaoConsulta(QStringLiteral("Consulta tabela de Grupo de Entidades"), pg);
    LBLGRUPO = new QLabel(QStringLiteral("???"), pg);
    pg->layout()->addWidget(edgrupo);
    pg->layout()->addWidget(spGrupo);
    pg->layout()->addWidget(LBLGRUPO);
    v->addWidget(pg);
    // Matches the "Consolidado" choice made above, since checking a button from code does not run
    // REntidadeClick.
    PAINELEMPRESA->hide();
    PAINELGRUPO->hide();

    auto* periodo = painel(QStringLiteral("Período"), this);
    de = new QLineEdit(periodo);
    ate = new QLineEdit(periodo);
    for (QLineEdit* e : {de, ate}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    periodo->layout()->addWidget(new QLabel(QStringLiteral("De"), periodo));
    periodo->layout()->addWidget(de);
    periodo->layout()->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    periodo->layout()->addWidget(ate);
    v->addWidget(periodo);

    auto* vinculo = new QGroupBox(QStringLiteral("Código de Aplicação (Vínculo)"), this);
    auto* gv = new QGridLayout(vinculo);
    edVingrupo = new QLineEdit(vinculo);
    edVinCodigo = new QLineEdit(vinculo);
    LGRUPO = new QLabel(vinculo);
    LCODIGO = new QLabel(vinculo);
    btnconsultapre = botaoConsulta(QStringLiteral("Consulta tabela de Código de Aplicação (Vínculo)"), vinculo);
    gv->addWidget(new QLabel(QStringLiteral("Grupo"), vinculo), 0, 0);
    gv->addWidget(edVingrupo, 0, 1);
    gv->addWidget(btnconsultapre, 0, 2);
    gv->addWidget(LGRUPO, 0, 3);
    gv->addWidget(new QLabel(QStringLiteral("Código"), vinculo), 1, 0);
    gv->addWidget(edVinCodigo, 1, 1);
    gv->addWidget(LCODIGO, 1, 3);
    v->addWidget(vinculo);

    auto* banco = painel(QStringLiteral("Conta Bancária"), this);
    EDCONTA = new QLineEdit(banco);
    btnconta = botaoConsulta(QStringLiteral("Consulta tabela de Conta Bancária"), banco);
    banco->layout()->addWidget(EDCONTA);
    banco->layout()->addWidget(btnconta);
    v->addWidget(banco);

    auto* pagina = painel(QStringLiteral("N.º Página Inicial"), this);
    EdPag = new QLineEdit(QStringLiteral("1"), pagina);
    EdPag->setToolTip(QStringLiteral("Informe o número inicial para a primeira página"));
    pagina->layout()->addWidget(EdPag);
    v->addWidget(pagina);

    CheckListBox1 = new QListWidget(this);
    v->addWidget(CheckListBox1, 1);

    auto* botoes = new QHBoxLayout;
    btnok = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    botoes->addStretch();
    botoes->addWidget(btnok);
    botoes->addWidget(btncancel);
    v->addLayout(botoes);

    // Keys: digits, the comma, Backspace and Enter in the account and the dates; Enter and the
    // arrows move between the fields.
    for (QLineEdit* e : {dbbalco, de, ate, edVingrupo, edVinCodigo, EDCONTA}) e->installEventFilter(this);

    // The nines in the mask are required positions, so editingFinished is not emitted for an
    // incomplete code. A prefix therefore skips dbbalcoExit, yet selecao() still reads it.
    connect(dbbalco, &QLineEdit::editingFinished, this, &TFrmRazao::dbbalcoExit);
    connect(btnconsulta, &QToolButton::clicked, this, &TFrmRazao::btnconsultaClick);
    // idClicked answers clicks and not setChecked, which is why aplica() calls REntidadeClick
    // itself.
    connect(REntidade, &QButtonGroup::idClicked, this, [this](int) { REntidadeClick(); });
    connect(editempresa, &QLineEdit::editingFinished, this, &TFrmRazao::editempresaExit);
    connect(spconsultaent, &QToolButton::clicked, this, &TFrmRazao::SPCONSULTAENTClick);
    connect(edgrupo, &QLineEdit::editingFinished, this, &TFrmRazao::edgrupoExit);
    connect(spGrupo, &QToolButton::clicked, this, &TFrmRazao::spGrupoClick);
    connect(edVingrupo, &QLineEdit::editingFinished, this, &TFrmRazao::edVingrupoExit);
    connect(edVinCodigo, &QLineEdit::editingFinished, this, &TFrmRazao::edVinCodigoExit);
    connect(btnconsultapre, &QToolButton::clicked, this, &TFrmRazao::btnconsultaPreClick);
    connect(btnconta, &QToolButton::clicked, this, &TFrmRazao::BTNCONTAClick);
    // A conversion or database error is reported by the application's handler; nothing prints.
    connect(btnok, &QPushButton::clicked, this, [this] {
        // Caught here because an exception must not travel from a slot into Qt's event loop.
        try {
            btnokClick();
        } catch (const std::exception& e) {
            data::AppException(e);
        }
    });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

    imprime = [](const report::Report& r) { reports::IMPRIME_RELATORIO(r); };
    // The signature dialog on the entity the question named, over the dialog's database and the
    // folder the print read the signatures from.
    defineAssinatura = [this](const QString& entidade) {
        if (qApp && qApp->findChild<QObject*>(QStringLiteral("FDefineAssina"))) return;
        TFDefineAssina FDefineAssina(cn_, data::CAMINHO_POR_CODIGO(QStringLiteral("D")), this);
        // Set before exec(), because the dialog reads it when it is shown.
        FDefineAssina.entidadeInicial = entidade;
        FDefineAssina.exec();
    };
    pesquisaConta = [this]() -> QString {
        // The window over the data module's connection comes first; without that module one is
        // made over this dialog's connection. Either is owned here, and the chosen account is read
        // before it is destroyed.
        std::unique_ptr<Tfrmlocalizabalco> d(criaLocalizaBalco(this));
        if (!d) d = std::make_unique<Tfrmlocalizabalco>(cn_, this);
        return d->exec() == QDialog::Accepted ? d->BALCO() : QString();
    };
    // Runs last because it fills CheckListBox1, which has to exist by then.
    FormCreate();
}

TFrmRazao::~TFrmRazao() = default;

void TFrmRazao::FormCreate() {
    setWindowTitle(QStringLiteral("Diário Razão (") + xml::VERSAO_PROGRAMA(QString()) + u')');
    CheckListBox1->clear();
    // The entry type is kept only in the item's text, and tipoDoItem reads it back in selecao()
    // and aplica(). Whoever changes the text made by itemTipoRazao must keep the two in step.
    for (int ie : reports::tiposRazao(cn_)) {
        auto* item = new QListWidgetItem(reports::itemTipoRazao(ie), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows its check box only once a check state has been set.
        item->setCheckState(Qt::Unchecked);
    }
}

reports::SelecaoRazao TFrmRazao::selecao() const {
    reports::SelecaoRazao s;
    // The account goes out as bare digits, while the dates keep the separators of their mask.
    s.dbbalco = semMascara(dbbalco->text());
    // checkedId() is -1 when no button is checked, which counts as 0, "Consolidado".
    s.REntidade = REntidade->checkedId() < 0 ? 0 : REntidade->checkedId();
    s.editempresa = editempresa->text();
    s.edgrupo = edgrupo->text();
    s.de = de->text();
    s.ate = ate->text();
    s.edVingrupo = edVingrupo->text();
    s.edVinCodigo = edVinCodigo->text();
    // The names shown in the labels travel with the codes, so they are whatever the last lookup
    // left there.
    s.LGRUPO = LGRUPO->text();
    s.LCODIGO = LCODIGO->text();
    s.EDCONTA = EDCONTA->text();
    s.EdPag = EdPag->text();
    s.Tag = Tag;
    // Only ticked items whose text yields an entry type are added; with none ticked, tipos gets no
    // entry.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            if (const auto t = reports::tipoDoItem(CheckListBox1->item(i)->text())) s.tipos << *t;
    return s;
}

// Setting the fields from code emits no editingFinished, so no lookup, message or search window
// appears while a hidden dialog is being filled. The group, the vínculo, the bank account and the
// page number keep what they hold.
void TFrmRazao::aplica(const reports::SelecaoRazao& s) {
    editempresa->setText(s.editempresa);
    // An id without a button leaves the current choice in place.
    if (auto* b = REntidade->button(s.REntidade)) b->setChecked(true);
    REntidadeClick();
    // Bare digits are enough, as the mask puts the points back: "111" is shown as 1.1.1.
    dbbalco->setText(s.dbbalco);
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const auto t = reports::tipoDoItem(CheckListBox1->item(i)->text());
        // Types missing from the selection are unticked, so ticks from an earlier call do not add
        // up.
        CheckListBox1->item(i)->setCheckState(t && s.tipos.contains(*t) ? Qt::Checked : Qt::Unchecked);
    }
    Tag = s.Tag;
    de->setText(s.de);
    ate->setText(s.ate);
}

void TFrmRazao::dbbalcoExit() {
    const QString codigo = semMascara(dbbalco->text());
    // An empty field, or a code the plan does not hold, ends without a message and leaves Titco as
    // it was.
    if (codigo.isEmpty()) return;
    const auto conta = reports::contaDoPlano(cn_, codigo);
    if (!conta) return;
    // Type "S" is a title account; the user is told so and sent to the search.
    if (conta->TIPO == QLatin1String("S")) {
        msg::info(QStringLiteral("Selecione uma conta, esse código é de um titulo!"));
        btnconsultaClick();
        return;
    }
    Titco->setText(conta->TITCO);
}

void TFrmRazao::btnconsultaClick() {
    // An empty function counts as a cancelled search.
    const QString escolhida = pesquisaConta ? pesquisaConta() : QString();
    if (escolhida.isEmpty()) return;
    dbbalco->setText(escolhida);
    if (const auto conta = reports::contaDoPlano(cn_, escolhida)) {
        // The code is written again as the plan stores it, and the title is filled here because
        // setText does not run dbbalcoExit.
        dbbalco->setText(conta->BALCO);
        Titco->setText(conta->TITCO);
    }
    // With the focus back in the field, leaving it runs dbbalcoExit, which also catches a title
    // account picked in the search.
    dbbalco->setFocus();
}

// Hiding a panel does not clear its field: selecao() still passes both codes, and REntidade tells
// which scope applies.
void TFrmRazao::REntidadeClick() {
    const int e = REntidade->checkedId();
    PAINELEMPRESA->setVisible(e == reports::SelecaoRazao::Entidade);
    PAINELGRUPO->setVisible(e == reports::SelecaoRazao::Grupo);
}

void TFrmRazao::editempresaExit() {
    // Three outcomes: an empty field clears the name, a known code shows it, and an unknown code
    // clears it and opens the search.
    if (editempresa->text().isEmpty()) {
        labelEmpresa->clear();
        return;
    }
    if (const auto nome = lookups::nomeEmpresa(cn_, editempresa->text())) {
        labelEmpresa->setText(*nome);
    } else {
        labelEmpresa->clear();
        SPCONSULTAENTClick();
    }
}

void TFrmRazao::SPCONSULTAENTClick() {
    TFrmPesquisaEmpresa d(this);
    // The fields are read from the search's current record, so an accepted but empty result must
    // change nothing.
    if (d.exec() == QDialog::Accepted && !d.cdsLocEmpresa.isEmpty()) {
        editempresa->setText(d.cdsLocEmpresa.field(QStringLiteral("EMPRESA")).toTrimmed());
        labelEmpresa->setText(d.cdsLocEmpresa.field(QStringLiteral("NOME")).toTrimmed());
        if (editempresa->isEnabled()) editempresa->setFocus();
    }
}

void TFrmRazao::edgrupoExit() {
    if (edgrupo->text().isEmpty()) {
        LBLGRUPO->clear();
        return;
    }
    bool ok = false;
    // toInt accepts only a whole number: " 12 " gives 12, while "12a" leaves ok false, skips the
    // query and is treated as a group not found.
    const int grupo = edgrupo->text().trimmed().toInt(&ok);
    QString descricao;
    // Kept apart from descricao, because an existing group may have an empty description.
    bool achou = false;
    if (ok) {
        // The transaction ends with this block, before spGrupoClick can open a window, so none
        // stays open while the user chooses.
        db::Transaction tx(cn_);
        db::forEachRow(tx, QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"), {grupo},
                       [&](const db::Row& r) {
                           achou = true;
                           descricao = r["DESCRICAO"].toTrimmed();
                       });
        tx.commit();
    }
    if (achou) {
        LBLGRUPO->setText(descricao);
    } else {
        LBLGRUPO->clear();
        spGrupoClick();
    }
}

void TFrmRazao::spGrupoClick() {
    TFLocalizaEmpGrupo d(cn_, this);
    if (d.exec() == QDialog::Accepted) {
        edgrupo->setText(d.cdsLocGrupo.field(QStringLiteral("GRUPO")));
        LBLGRUPO->setText(d.cdsLocGrupo.field(QStringLiteral("DESCRICAO")));
        if (edgrupo->isEnabled()) edgrupo->setFocus();
    }
}

void TFrmRazao::edVingrupoExit() {
    if (edVingrupo->text().isEmpty()) {
        LGRUPO->clear();
        return;
    }
    // Same pattern as the entity, with a message before the search opens.
    if (const auto nome = lookups::nomeGrupoVinculo(cn_, edVingrupo->text())) {
        LGRUPO->setText(*nome);
        return;
    }
    msg::info(QStringLiteral("Não existem vinculos iniciando com ") + edVingrupo->text());
    LGRUPO->clear();
    btnconsultaPreClick();
}

void TFrmRazao::edVinCodigoExit() {
    if (edVinCodigo->text().isEmpty()) {
        LCODIGO->clear();
        return;
    }
    // The code is looked up within the group typed in edVingrupo, so it is the pair that must
    // exist.
    if (const auto nome = lookups::nomeVinculo(cn_, edVingrupo->text(), edVinCodigo->text())) {
        LCODIGO->setText(*nome);
        return;
    }
    msg::info(QStringLiteral("Não existem vinculos iniciando com grupo ") + edVingrupo->text() +
              QStringLiteral(" and subgrupo iniciando com ") + edVinCodigo->text());
    LCODIGO->clear();
    btnconsultaPreClick();
}

void TFrmRazao::btnconsultaPreClick() {
    TFrmPesquisaVinculo d(this);
    if (d.exec() == QDialog::Accepted && !d.cdsLocVinculo.isEmpty()) {
        // The search picks group and code together; both fields and both names are set here
        // because the exit handlers do not run for setText.
        edVingrupo->setText(d.cdsLocVinculo.field(QStringLiteral("VINGRUPO")).toTrimmed());
        edVinCodigo->setText(d.cdsLocVinculo.field(QStringLiteral("VINCODIGO")).toTrimmed());
        LGRUPO->setText(d.cdsLocVinculo.field(QStringLiteral("VINGRUPONOME")).toTrimmed());
        LCODIGO->setText(d.cdsLocVinculo.field(QStringLiteral("VINCODIGONOME")).toTrimmed());
        edVingrupo->setFocus();
    }
}

void TFrmRazao::BTNCONTAClick() {
    TFrmpesqconta d(cn_, this);
    if (d.exec() != QDialog::Accepted) return;
    // Accepting without a current record is possible; the message is shown and EDCONTA keeps its
    // text.
    if (d.cdsLocDescon.isEmpty() || d.cdsLocDescon.eof()) {
        msg::info(QStringLiteral("Conta não encontrada!"));
        return;
    }
    // The account is taken as found; this field has no name label and no exit lookup.
    EDCONTA->setText(d.cdsLocDescon.field(QStringLiteral("CONTA")).toTrimmed());
    if (EDCONTA->isEnabled()) EDCONTA->setFocus();
}

void TFrmRazao::btnokClick() {
    reports::OpcoesRazao o;
    // Folder "D" is also the one the default signature dialog opens on, so signatures defined
    // during the preparation are written where the print looks for them.
    o.pastaD = data::CAMINHO_POR_CODIGO(QStringLiteral("D"));
    o.defineAssinatura = defineAssinatura;
    // The selection is prepared first and then made into a report. An exception in any step leaves
    // before imprime is reached and is handled by the lambda connected to btnok.
    report::Report r = reports::relatorioRazao(reports::preparaRazao(cn_, selecao(), o));
    // The stored layout and the footer stamp: through the application's layout manager (and its
    // picker) when the data module exists.
    if (data::DM) {
        reports::preparaImpressaoRazao(cn_, r, reports::dmRelatorios());
    } else {
        // Without the data module, a manager made for this one call works over the dialog's own
        // connection.
        reports::TdmRelatorios gerenciador(cn_);
        reports::preparaImpressaoRazao(cn_, r, gerenciador);
    }
    // r is handed over only after its layout has been applied; an empty imprime prepares the
    // report without printing it.
    if (imprime) imprime(r);
}

// Returning true swallows the key, so the field never sees it.
bool TFrmRazao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Swallowing Enter also keeps the dialog from pressing its default button. The move takes the
    // focus off the field, and that is what starts its exit handler. Down and Up are left alone in
    // the account field.
    if (enter || (o != dbbalco && k->key() == Qt::Key_Down)) {
        focusNextChild();
        return true;
    }
    if (o != dbbalco && k->key() == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    // Keys without text, such as Shift or Left, pass, and so do control characters, which are not
    // printable. In the account and the dates "a" is swallowed while "5" and the comma go on to
    // the mask; the vínculo and bank fields take any character.
    if ((o == dbbalco || o == de || o == ate) && !k->text().isEmpty() && k->key() != Qt::Key_Backspace) {
        const QChar c = k->text().at(0);
        if (c.isPrint() && !c.isDigit() && c != u',') return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace zovran::ui
