/*
 * Maintains the investment funds: one row in TABFUNDOINVEST and one in each of six provider
 * tables, tied together by CODFI. adiciona creates each bound box and records it in vinculos_ and
 * campos_, and loading, checking and saving work from those records; the fund type radios stand
 * outside them and are handled by hand. While browsing, moving in the grid loads a fund. Including
 * or altering sets editando_, which holds that loading back until OK or Cancel, and novo_ tells
 * the save to draw a new code. OK runs the checks, writes the seven tables in one transaction and
 * reopens the list.
 */
#include "ui/monthly_forms/UCadFundoInv.h"

#include "ui/common/CoresGrade.h"
#include "ui/common/EstadoCampos.h"
#include "ui/common/NavegacaoTeclas.h"
#include "ui/common/TitulosGrade.h"
#include "ui/monthly_forms/CaixaEntidade.h"
#include "ui/monthly_forms/uLocFundoInvest.h"

#include "core/comum/Procedimentos.h"
#include "core/conciliacao/Documentos.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <map>
#include <memory>
#include <stdexcept>

namespace zovran::ui {

namespace {

// Serves both as the table name in the SQL and as the first half of the keys made by chave.
const QString F = QStringLiteral("TABFUNDOINVEST");

// The position decides what is stored: the constructor gives entry k the value k + 1, so "Renda
// Fixa: Outros", at index 12, is saved as 13. Inserting or reordering entries would change the
// meaning of rows already saved; a new class belongs at the end, with the size and the loop limit
// raised.
const char* const kClasses[22] = {
    "Renda Fixa: Títulos do Tesouro Nacional registrados no SELIC - Art 7º, I, \"a\"",
    "Renda Fixa: Cotas de Fundos de Investimento - Art 7º ,I, \"b\"",
    "Renda Fixa: Operações Compromissadas Lastreadas em Títulos do Tesouro Nacional - Art 7º ,II",
    "Renda Fixa: Fundos de Investimento Renda Fixa/Referenciados-Cond. Aberto (IMA/IDKA) -Art 7º, III \"a\"",
    "Renda Fixa: Fundos de Índices Renda Fixa - carteiras busquem refletir IMA/IDKA   - Art 7º , III \"b\"",
    "Renda Fixa: Fundos de Investimento de Renda Fixa/Referenciados - Cond. Aberto (IMA/IDKA)-Art 7º , IV \"a\"",
    "Renda Fixa: Fundos de Índices carteiras busquem relfetir índices de ref. Renda Fixa - Art 7º , IV \"b\"",
    "Renda Fixa: Poupança    - Art 7º , V \"a\"",
    "Renda Fixa: Letras Imobiliárias Garantidas   - Art 7º , V \"b\"",
    "Renda Fixa: Cotas de classe sênior de fundos de Investimento de direitos creditórios - Cond. Aberto   - Art 7º , "
    "VI",
    "Renda Fixa: Cotas de classe sênior de fundos de Investimento em Direitos Creditórios - Cond. Fechado  - Art 7º , "
    "VII, \"a\"",
    "Renda Fixa: Fundos de Investimento de renda Fixa/Referenciados - Crédito Privado - Art 7º , VII, \"b\"",
    "Renda Fixa: Outros",
    "Renda Variável: Fundos de investimentos Referenciados - Cond. Aberto - IBOVESPA/IbrX/IBrX-50",
    "Renda Variável: Fundos de investimentos Referenciados em Ações -\u00A0IBOVESPA/IbrX/IBrX-50",
    "Renda Variável: Fundos de investimentos \u00A0em Ações - Cond. Aberto -\u00A0IBOVESPA/IbrX/IBrX-50",
    "Renda Variável: Fundos de investimentos \u00A0Multimercado",
    "Renda Variável: Fundos de investimentos \u00A0em participações",
    "Renda Variável: Fundo de Investimento Imobiliário",
    "Renda Variável: Outros",
    "Imóveis: Fundo de Investimento Imobiliário",
    "Imóveis: Outros",
};

// Describes one provider tab. The same table drives the building of the tabs, the loading, the
// checks and the save, so the column names here must be those of the database.
// patrimonioObrigatorio counts only when patrimonio is set: the administrator has the equity box
// but may leave it empty.
struct Prestador {
    const char* tabela;
    const char* aba;
    const char* nome;        // name column
    const char* documento;   // CNPJ column
    const char* patrimonio;  // equity column; nullptr when none
    bool patrimonioObrigatorio;
    const char* palavras;  // "do Custodiante"
};

// Tab order (pages 0 to 5); the checks go custodian, broker, consultancy, administrator, manager, distributor.
const Prestador kPrestadores[6] = {
    {"TABFUNDOINVCUSTOD", "Custodiante", "NOMECUSTODIANTE", "CNPJ", "TOTPATRIMCUSTODIANTE", true, "do Custodiante"},
    {"TABFUNDOINVCORRET", "Corretora", "NOMECORRETORA", "CNPJ", nullptr, false, "da Corretora"},
    {"TABFUNDOINVCONSULT", "Consultoria", "NOMECONSULTORIA", "CNPJ", nullptr, false, "da Consultoria"},
    {"TABFUNDOINVADMIN", "Administradora", "NOMEADMINISTRADORA", "CNPJ", "TOTPATRIMADMIN", false, "da Administradora"},
    {"TABFUNDOINVGESTOR", "Gestor", "NOMEGESTOR", "CPFCNPJ", "TOTPATRIMGESTOR", true, "do Gestor"},
    {"TABFUNDOINVDISTR", "Distribuidor", "NOMEDISTRIBUIDOR", "CNPJ", nullptr, false, "do Distribuidor"},
};

// The table is part of the key because the same column name occurs in several of them:
// TABFUNDOINVEST.CNPJ and TABFUNDOINVCUSTOD.CNPJ are different boxes.
QString chave(const QString& t, const QString& c) { return t + u'.' + c; }

// Edit masks of the document and month boxes (punctuation kept in the text, blanks as "_").
const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99;_");
const QString kMascaraCpf = QStringLiteral("999.999.999-99;_");
const QString kMascaraMesAno = QStringLiteral("99/9999;_");

QString campoFalta(const QString& nome) {
    return QStringLiteral("Campo \"") + nome + QStringLiteral("\" deve ser informado!!!");
}

// Takes the Qt text of the two known exception types and falls back to what(), read as UTF-8, for
// others, such as the "no row in" error raised by the delete.
QString mensagemDe(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->message();
    if (auto* c = dynamic_cast<const text::ConvertError*>(&e)) return c->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

// Builds the fund boxes, the provider tabs and the grid, then connects them. The signals are
// connected after the boxes exist, since edit and combo find them by key. No data is read here;
// that waits for FormShow.
TFrmCadFundoInv::TFrmCadFundoInv(db::Connection& cn, QWidget* parent) : TFormBase(parent), cn_(cn) {
    PnTitulo->setText(QStringLiteral("   CADASTRO DE FUNDOS DE INVESTIMENTO"));
    pnlBtnSair->show();
    pnlBtnImprimir->hide();

    auto* dados = new QWidget(this);
    auto* g = new QGridLayout(dados);
    // The number of cells used so far. adiciona takes it by reference and advances it, so the
    // order of the calls is the order on screen, three boxes to a line.
    int n = 0;
    using V = Vinculo;
    // The cast holds because adiciona makes a line edit for every kind except Lista, which gets a
    // combo box.
    EdCodigo = static_cast<QLineEdit*>(adiciona(dados, g, n, F, "CODFI", "Código", V::Inteiro));
    QStringList classes, valores;
    for (int k = 0; k < 22; ++k) {
        classes << QString::fromUtf8(kClasses[k]);
        valores << QString::number(k + 1);
    }
    EdRendaFixa = static_cast<QComboBox*>(
        adiciona(dados, g, n, F, "RENDAFIXA", "Renda Fixa/Variável/Imóveis", V::Lista, classes, valores));
    // The identification kind: three radio items in a row.
    auto* tipos = new QWidget(dados);
    tipos->setObjectName(QStringLiteral("edfundotipo"));
    auto* lt = new QHBoxLayout(tipos);
    edfundotipoC = new QRadioButton(QStringLiteral("Cnpj"), tipos);
    edfundotipoS = new QRadioButton(QStringLiteral("Selic"), tipos);
    edfundotipoI = new QRadioButton(QStringLiteral("Imóvel"), tipos);
    tipoFundo_ = new QButtonGroup(this);
    for (auto* r : {edfundotipoC, edfundotipoS, edfundotipoI}) {
        lt->addWidget(r);
        // The group makes the three buttons exclusive. They get no entry in vinculos_, so the load
        // and the save treat FUNDOTIPO separately.
        tipoFundo_->addButton(r);
    }
    // Takes the box half of the next cell by hand, with no label, and n is then advanced as
    // adiciona would do. Without that the next box would land in the same cell.
    g->addWidget(tipos, n / 3, (n % 3) * 2 + 1);
    ++n;
    adiciona(dados, g, n, F, "CNPJ", "CNPJ/SELIC/IMÓVEL", V::Texto);
    adiciona(dados, g, n, F, "NOMEFUNDO", "Nome do Fundo", V::Texto);
    // Finds the label just created for the name: n is 5 after the call, so the cell is 4, which
    // gives row 1, column 2. It has to follow that call directly, before n moves on.
    // edfundotipoExit changes this label for properties.
    lblnomefundo = qobject_cast<QLabel*>(g->itemAtPosition((n - 1) / 3, ((n - 1) % 3) * 2)->widget());
    adiciona(dados, g, n, F, "LIMITEPERCCMN", "Limite % CMN", V::Decimal2);
    adiciona(dados, g, n, F, "PERCINVESTIDO", "% Investido", V::Decimal2);
    adiciona(dados, g, n, F, "PERCAUTORIZADO", "% Autorizado", V::Decimal2);
    adiciona(dados, g, n, F, "PATRIMONIOLIQUIDO", "Patrimônio Liquido", V::Decimal2);
    // The first list is what the user sees and the second what is stored, matched by position:
    // "DATA FIXA" is saved as DATA and "INDEFINIDO" as IND. The code compares the stored values.
    adiciona(
        dados, g, n, F, "PRAZORESGATETIPO", "Prazo Resgate por:", V::Lista,
        {QStringLiteral("DIAS"), QStringLiteral("ANOS"), QStringLiteral("DATA FIXA"), QStringLiteral("INDEFINIDO")},
        {QStringLiteral("DIA"), QStringLiteral("ANO"), QStringLiteral("DATA"), QStringLiteral("IND")});
    adiciona(dados, g, n, F, "PRAZORESGATE", "Prazo Resgate", V::Inteiro);
    adiciona(dados, g, n, F, "PRAZORESGATEDT", "Prazo Resgate (data)", V::Data);
    adiciona(dados, g, n, F, "DTAPLICINICIAL", "Dt.Inicial Aplicação", V::Data);
    adiciona(dados, g, n, F, "VLRAPLICINICIAL", "Vlr.Inicial Aplic", V::Decimal2);
    adiciona(dados, g, n, F, "QTDCOTISTAS", "Qtd. Cotistas", V::Inteiro);
    adiciona(dados, g, n, F, "QTDINICIALCOTAS", "Qtd.Inicial Cotas", V::Real);
    adiciona(dados, g, n, F, "VLRINICIALUNITCOTA", "Vlr. Inicial Unit. Cota", V::Real);
    {
        // The entity box with its lookup button.
        QWidget* ent = adiciona(dados, g, n, F, "EMPRESA", "Entidade", V::Inteiro);
        // n has already moved past the box, so n - 1 gives back its cell: the entity is cell 17,
        // row 5, column 5. The box is taken out, put in a small row with its button, and that row
        // goes into the same cell. The record in vinculos_ keeps pointing to the same widget.
        const int linha = (n - 1) / 3, coluna = ((n - 1) % 3) * 2 + 1;
        g->removeWidget(ent);
        auto* caixa = new QWidget(dados);
        auto* lc = new QHBoxLayout(caixa);
        lc->setContentsMargins(0, 0, 0, 0);
        ent->setParent(caixa);
        lc->addWidget(ent);
        btnEntidade = new QToolButton(caixa);
        btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
        btnEntidade->setText(QStringLiteral("..."));
        btnEntidade->setToolTip(QStringLiteral("Consulta Tabela de Entidades"));
        lc->addWidget(btnEntidade);
        g->addWidget(caixa, linha, coluna);
    }
    adiciona(dados, g, n, F, "OBSERVACAO", "Observação", V::Texto);
    adiciona(dados, g, n, F, "MESANOENVIO", "Mês/Ano Envio", V::Texto);
    adiciona(dados, g, n, F, "TIPOENVIO", "Enviar como: ", V::Lista,
             {QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO")}, {QStringLiteral("I"), QStringLiteral("A")});
    corpo()->addWidget(dados);

    rzpage = new QTabWidget(this);
    rzpage->setObjectName(QStringLiteral("rzpage"));
    // Tabs are added in the order of kPrestadores, so a tab's index equals the provider's index.
    // verificaPrestadores relies on this to open the tab of the box it complains about.
    for (const Prestador& p : kPrestadores) {
        auto* pg = new QWidget(rzpage);
        auto* gp = new QGridLayout(pg);
        int m = 0;
        const QString t = QString::fromLatin1(p.tabela);
        adiciona(pg, gp, m, t, p.nome, "Nome", V::Texto);
        if (t == QLatin1String("TABFUNDOINVGESTOR")) {
            // The document kind must be added before the document: carrega fills the boxes in this
            // order, and a change of kind switches the mask, so a CPF arrives in a box that
            // already has the CPF mask.
            adiciona(pg, gp, m, t, "CODTIP", "Tipo Doc.", V::Lista, {QStringLiteral("CNPJ"), QStringLiteral("CPF")},
                     {QStringLiteral("01"), QStringLiteral("02")});
            adiciona(pg, gp, m, t, "CPFCNPJ", "Documento", V::Texto);
        } else {
            adiciona(pg, gp, m, t, "CNPJ", "CNPJ", V::Texto);
        }
        adiciona(pg, gp, m, t, "TEMPOATUACAO", "Tempo Atuação (Meses)", V::Inteiro);
        if (p.patrimonio) adiciona(pg, gp, m, t, p.patrimonio, "Valor Patrimônio", V::Decimal2);
        rzpage->addTab(pg, QString::fromUtf8(p.aba));
        const QString doc = chave(t, QString::fromLatin1(p.documento));
        // The key is captured by value because the signal fires long after this loop's variable is
        // gone.
        connect(edit(doc), &QLineEdit::editingFinished, this, [this, doc] { documentoExit(doc); });
        // Leaving the manager's document kind sets the mask of the document box.
        if (t == QLatin1String("TABFUNDOINVGESTOR"))
            connect(combo(chave(t, "CODTIP")), &QComboBox::currentIndexChanged, this, [this] { ajustaMascaras(); });
    }
    corpo()->addWidget(rzpage);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(4);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Entidade"), QStringLiteral("CNPJ"),
                                        QStringLiteral("Nome do Fundo")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(DBGrid1);
    titulosInteiros(DBGrid1);
    corpo()->addWidget(DBGrid1, 1);

    // A comma typed in a value box becomes a point.
    for (const Vinculo& v : vinculos_)
        if (v.tipo == V::Decimal2 || v.tipo == V::Real || v.coluna == QLatin1String("PRAZORESGATE") ||
            v.coluna == QLatin1String("QTDCOTISTAS"))
            if (auto* e = qobject_cast<QLineEdit*>(v.w))
                connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                    // setText does not emit textEdited, so the replacement does not trigger the
                    // handler again. Typing 12,5 leaves 12.5 in the box.
                    if (t.contains(u',')) e->setText(QString(t).replace(u',', u'.'));
                });

    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmCadFundoInv::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmCadFundoInv::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmCadFundoInv::BtnExcluirClick);
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFrmCadFundoInv::BtnLocalizarClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCadFundoInv::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCadFundoInv::BtnCancelClick);
    // buttonClicked comes from the user's clicks, not from setChecked. Loading a stored property
    // through setFundoTipo therefore does not overwrite its values with the defaults of
    // edfundotipoExit.
    connect(tipoFundo_, &QButtonGroup::buttonClicked, this, [this] { edfundotipoExit(); });
    // activated is likewise emitted for the user's choice and not when the program sets the index,
    // so loading a fund does not clear its redemption term.
    connect(combo(chave(F, "PRAZORESGATETIPO")), &QComboBox::activated, this, &TFrmCadFundoInv::EdTipoPrazoExit);
    connect(edit(chave(F, "CNPJ")), &QLineEdit::editingFinished, this, &TFrmCadFundoInv::EdCNPJFundoExit);
    connect(edit(chave(F, "MESANOENVIO")), &QLineEdit::editingFinished, this, &TFrmCadFundoInv::EdMesEnvioExit);
    connect(edit(chave(F, "EMPRESA")), &QLineEdit::editingFinished, this, &TFrmCadFundoInv::EdEntidadeExit);
    connect(btnEntidade, &QToolButton::clicked, this, &TFrmCadFundoInv::btnEntidadeClick);
    // Moving between columns of one row loads nothing. During an edit the grid may move without
    // replacing what was typed, and the save takes its code from EdCodigo, not from the grid.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != anterior && !editando_) carrega(codfiAtual());
    });
    instalaNavegacaoTeclas(this);
    // Within a 1366×768 screen, title bar and taskbar included.
    resize(1000, 690);
}

// Creates one labelled box, puts it in the next cell and registers it. Cells run three to a line,
// each with a label column and a box column: n = 4 gives row 1, label in column 2 and box in
// column 3. For a Lista, itens and valores must have the same length, since they are paired by
// index.
QWidget* TFrmCadFundoInv::adiciona(QWidget* pagina, QGridLayout* g, int& n, const QString& tabela,
                                   const QString& coluna, const QString& rotulo, Vinculo::Tipo tipo,
                                   const QStringList& itens, const QStringList& valores) {
    QWidget* w;
    if (tipo == Vinculo::Lista) {
        auto* c = new QComboBox(pagina);
        for (int k = 0; k < itens.size(); ++k) c->addItem(itens[k], valores[k]);
        // A combo box selects its first item as soon as it is filled. Clearing the selection keeps
        // a field nobody chose from counting as filled in.
        c->setCurrentIndex(-1);
        // The class texts are long: the box does not widen the window to them, its list shows
        // them whole.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0));
        w = c;
    } else {
        w = new QLineEdit(pagina);
    }
    w->setObjectName(tabela + u'_' + coluna);
    w->setProperty("dataField", coluna);
    g->addWidget(new QLabel(rotulo, pagina), n / 3, (n % 3) * 2);
    g->addWidget(w, n / 3, (n % 3) * 2 + 1);
    ++n;
    // vinculos_ keeps the order of creation for the loops that load and save; campos_ finds one
    // box by its key. A table and column may be added once, because a second box would replace the
    // first in campos_ while both stayed in vinculos_.
    vinculos_.push_back({tabela, coluna, tipo, w});
    campos_.insert(chave(tabela, coluna), w);
    return w;
}

// Gives null for an unknown key and also when the box is of the other kind, as edit on a combo box
// would.
QLineEdit* TFrmCadFundoInv::edit(const QString& tc) const { return qobject_cast<QLineEdit*>(campos_.value(tc)); }
QComboBox* TFrmCadFundoInv::combo(const QString& tc) const { return qobject_cast<QComboBox*>(campos_.value(tc)); }

// Null when no box was made for the key. Callers such as falta use the result without a test, so
// they must pass a column registered by adiciona.
const TFrmCadFundoInv::Vinculo* TFrmCadFundoInv::vinculo(const QString& tc) const {
    for (const Vinculo& v : vinculos_)
        if (chave(v.tabela, v.coluna) == tc) return &v;
    return nullptr;
}

QString TFrmCadFundoInv::texto(const Vinculo& v) const {
    // A list gives its stored value, not the label: "INCLUSÃO" comes back as I. With nothing
    // selected it gives an empty text.
    if (auto* c = qobject_cast<QComboBox*>(v.w)) return c->currentIndex() < 0 ? QString() : c->currentData().toString();
    auto* e = qobject_cast<QLineEdit*>(v.w);
    // A masked box without a digit holds only its punctuation: it is empty (and stored empty).
    if (!e->inputMask().isEmpty() && comum::SOMENTE_DIGITOS(e->text()).isEmpty()) return QString();
    return e->text();
}

// Brings the masks in line with the fund type and the manager's document kind. It runs after each
// change of either, by the user or by a load.
void TFrmCadFundoInv::ajustaMascaras() {
    auto mascara = [](QLineEdit* e, const QString& m) {
        // A mask that is already right is left alone, so the text in the box is not pushed through
        // it again. A missing box is skipped.
        if (e && e->inputMask() != m) e->setInputMask(m);
    };
    // SELIC codes and properties have no fixed shape, so for them, and when no type is chosen, the
    // mask is removed.
    mascara(edit(chave(F, "CNPJ")), fundoTipo() == QLatin1String("C") ? kMascaraCnpj : QString());
    mascara(edit(chave(F, "MESANOENVIO")), kMascaraMesAno);
    for (const Prestador& p : kPrestadores) {
        const QString t = QString::fromLatin1(p.tabela);
        const QString doc = chave(t, QString::fromLatin1(p.documento));
        // The kind is compared by its stored value, 02 for CPF. A manager without a kind gets the
        // CNPJ mask, like the other providers.
        const bool cpf = t == QLatin1String("TABFUNDOINVGESTOR") &&
                         combo(chave(t, "CODTIP"))->currentData().toString() == QLatin1String("02");
        mascara(edit(doc), cpf ? kMascaraCpf : kMascaraCnpj);
    }
}

void TFrmCadFundoInv::setTexto(const Vinculo& v, const QString& t) {
    // findData gives -1 for an empty or unknown value, which leaves the list unselected. The trim
    // lets a value padded with spaces by the database still match.
    if (auto* c = qobject_cast<QComboBox*>(v.w))
        c->setCurrentIndex(c->findData(t.trimmed()));
    else
        qobject_cast<QLineEdit*>(v.w)->setText(t);
}

// Gives the letter stored in FUNDOTIPO, or an empty text when no button is pressed, as after
// loading no fund.
QString TFrmCadFundoInv::fundoTipo() const {
    return edfundotipoC->isChecked()   ? QStringLiteral("C")
           : edfundotipoS->isChecked() ? QStringLiteral("S")
           : edfundotipoI->isChecked() ? QStringLiteral("I")
                                       : QString();
}

void TFrmCadFundoInv::setFundoTipo(const QString& t) {
    // An exclusive group does not let its pressed button be released without pressing another. It
    // is lifted for a moment so that an empty or unknown type can leave all three off.
    tipoFundo_->setExclusive(false);
    edfundotipoC->setChecked(t == QLatin1String("C"));
    edfundotipoS->setChecked(t == QLatin1String("S"));
    edfundotipoI->setChecked(t == QLatin1String("I"));
    tipoFundo_->setExclusive(true);
    // setChecked does not reach the click handler, so the masks are adjusted here.
    ajustaMascaras();
}

void TFrmCadFundoInv::showEvent(QShowEvent* e) {
    TFormBase::showEvent(e);
    // The list is opened on the first show alone. Hiding and showing the window again keeps the
    // current fund and any edit in progress.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Locks the boxes before the list is opened, so the first fund appears in browse mode.
void TFrmCadFundoInv::FormShow() {
    modoConsulta();
    abreLista();
    setWindowTitle(QStringLiteral("Gerador XML Zovran (Versão ") + xml::VERSAO_PROGRAMA(QStringLiteral(" ")).trimmed() +
                   u')');
}

// Clearing editando_ lets the grid load funds again and makes the exit checks and BtnOkClick do
// nothing. The radio buttons are locked explicitly, beside the general call.
void TFrmCadFundoInv::modoConsulta() {
    editando_ = false;
    BLOQUEIA_CAMPOS(this);
    for (auto* r : {edfundotipoC, edfundotipoS, edfundotipoI}) r->setEnabled(false);
}

void TFrmCadFundoInv::modoEdicao() {
    editando_ = true;
    LIBERA_CAMPOS(this);
    for (auto* r : {edfundotipoC, edfundotipoS, edfundotipoI}) r->setEnabled(true);
    // The code is not typed: a new fund gets it from the generator and an existing one keeps it.
    // This must come after LIBERA_CAMPOS, which could otherwise open the box again.
    EdCodigo->setEnabled(false);
}

int TFrmCadFundoInv::codfiAtual() const {
    const int r = DBGrid1->currentRow();
    // Answers -1 when no row is current. carrega accepts that and shows empty boxes if no fund has
    // the code.
    if (r < 0 || r >= DBGrid1->rowCount()) return -1;
    return DBGrid1->item(r, 0)->text().toInt();
}

// Reads the list again and stands on the fund given, or on the first row when that code is not in
// it. It ends by loading the boxes, so callers need not call carrega themselves.
void TFrmCadFundoInv::abreLista(int posicionaCodfi) {
    CdsLista.close();
    CdsLista.open(cn_, "SELECT CODFI, EMPRESA, CNPJ, NOMEFUNDO FROM TABFUNDOINVEST ORDER BY NOMEFUNDO");
    // Emptying and filling the grid moves its current cell, and each move would otherwise load a
    // fund. The signals are held until the method ends, so the selected fund is loaded once, by
    // the explicit call at the end.
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(CdsLista.recordCount());
    int r = 0, alvo = 0;
    for (CdsLista.first(); !CdsLista.eof(); CdsLista.next(), ++r) {
        if (CdsLista["CODFI"].toInt() == posicionaCodfi) alvo = r;
        DBGrid1->setItem(r, 0, new QTableWidgetItem(CdsLista["CODFI"].toString()));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(CdsLista["EMPRESA"].toString()));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(CdsLista["CNPJ"].toString()));
        DBGrid1->setItem(r, 3, new QTableWidgetItem(CdsLista["NOMEFUNDO"].toString()));
    }
    // With no funds there is no row to select; codfiAtual then answers -1 and the boxes are
    // emptied.
    if (r > 0) DBGrid1->setCurrentCell(alvo, 0);
    carrega(codfiAtual());
}

// Loads the application and its providers into the boxes (none: every box empty).
void TFrmCadFundoInv::carrega(int codfi) {
    // The seven row sets are read first and kept by table name, so the loop below can fill the
    // boxes in their own order, whichever table each belongs to.
    std::map<QString, std::unique_ptr<db::RowSet>> dados;
    QStringList tabelas{F};
    for (const Prestador& p : kPrestadores) tabelas << QString::fromLatin1(p.tabela);
    for (const QString& t : tabelas) {
        auto rs = std::make_unique<db::RowSet>(t);
        rs->open(cn_, QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE CODFI = ?"), {codfi});
        dados.emplace(t, std::move(rs));
    }
    // The fund type first: it decides the mask of the identification box.
    setFundoTipo(dados[F]->isEmpty() ? QString() : (*dados[F])["FUNDOTIPO"].toTrimmed());
    for (const Vinculo& v : vinculos_) {
        db::RowSet& rs = *dados[v.tabela];
        // A fund may lack a provider's row; that tab is then blank instead of keeping the values
        // of the fund shown before.
        if (rs.isEmpty()) {
            setTexto(v, {});
            continue;
        }
        const db::Field f = rs[v.coluna];
        QString t;
        // A null stays an empty text, so an absent number is not shown as 0 and is still caught by
        // the mandatory checks.
        if (!f.isNull()) {
            switch (v.tipo) {
                case Vinculo::Decimal2:
                    t = text::formatFloat(QStringLiteral("#0.00;-#0.00"), f.toDecimal());
                    break;
                case Vinculo::Real:
                    // Fifteen significant digits are as many as a double holds reliably, so a
                    // stored 0.1 shows as 0.1 and not with a tail of stray digits.
                    t = QString::number(f.toDouble(), 'g', 15);
                    break;
                case Vinculo::Data:
                    t = f.toDate().toString(QStringLiteral("dd/MM/yyyy"));
                    break;
                default:
                    t = f.toString();
                    break;
            }
        }
        setTexto(v, t);
    }
    // Whatever was just loaded counts as an existing fund, so BtnIncluirClick has to set novo_
    // after calling carrega.
    novo_ = false;
}

void TFrmCadFundoInv::BtnIncluirClick() {
    // Looks up a code no fund is expected to have, which empties each bound box, the code
    // included.
    carrega(-1);
    modoEdicao();
    novo_ = true;
    rzpage->setCurrentIndex(0);
    // The defaults of a new fund: manager with a CNPJ, term in years, fund identified by CNPJ. The
    // first and the last also put the matching masks in place.
    setTexto(*vinculo(chave("TABFUNDOINVGESTOR", "CODTIP")), QStringLiteral("01"));
    setTexto(*vinculo(chave(F, "PRAZORESGATETIPO")), QStringLiteral("ANO"));
    setFundoTipo(QStringLiteral("C"));
    EdRendaFixa->setFocus();
}

// The boxes already hold the fund of the current row, so they are opened as they are, without
// another read.
void TFrmCadFundoInv::BtnAlterarClick() {
    if (CdsLista.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros para alterar!!!"));
        return;
    }
    modoEdicao();
    novo_ = false;
    edit(chave(F, "CNPJ"))->setFocus();
}

// Applies the chosen type. A property has no CNPJ, quotas or redemption term of its own, so those
// ten boxes receive fixed values and are locked. The values let the mandatory checks of BtnOkClick
// pass: the limit holds 0, and with the term type IND it is the number, also 0, that is checked
// and not the empty date.
void TFrmCadFundoInv::edfundotipoExit() {
    // The mask goes first: the 1 written below for a property would otherwise be placed in a CNPJ
    // mask, with its punctuation around it.
    ajustaMascaras();
    const bool imovel = fundoTipo() == QLatin1String("I");
    const QStringList caixas{
        "CNPJ",        "LIMITEPERCCMN",   "PERCINVESTIDO",    "PERCAUTORIZADO", "PATRIMONIOLIQUIDO",
        "QTDCOTISTAS", "QTDINICIALCOTAS", "PRAZORESGATETIPO", "PRAZORESGATE",   "PRAZORESGATEDT"};
    lblnomefundo->setText(imovel ? QStringLiteral("Endereço do Imóvel") : QStringLiteral("Nome do Fundo"));
    if (imovel) {
        edit(chave(F, "CNPJ"))->setText(QStringLiteral("1"));
        for (const char* c :
             {"LIMITEPERCCMN", "PERCINVESTIDO", "PERCAUTORIZADO", "PATRIMONIOLIQUIDO", "QTDCOTISTAS", "PRAZORESGATE"})
            edit(chave(F, QString::fromLatin1(c)))->setText(QStringLiteral("0"));
        edit(chave(F, "QTDINICIALCOTAS"))->setText(QStringLiteral("1"));
        setTexto(*vinculo(chave(F, "PRAZORESGATETIPO")), QStringLiteral("IND"));
        edit(chave(F, "PRAZORESGATEDT"))->clear();
    }
    // Going back to CNPJ or SELIC opens the boxes again but leaves in them the values set for a
    // property.
    for (const QString& c : caixas) campo(chave(F, c))->setEnabled(!imovel);
}

// Keeps the number and the date of the term from contradicting the chosen kind. A fixed date drops
// the number, an undefined term sets it to 0 and locks both boxes, and days or years drop the date
// but keep the number typed.
void TFrmCadFundoInv::EdTipoPrazoExit() {
    const QString t = texto(*vinculo(chave(F, "PRAZORESGATETIPO"))).trimmed();
    QLineEdit* numero = edit(chave(F, "PRAZORESGATE"));
    QLineEdit* data = edit(chave(F, "PRAZORESGATEDT"));
    if (t == QLatin1String("DATA")) {
        numero->clear();
        numero->setEnabled(true);
        data->setEnabled(true);
    } else if (t == QLatin1String("IND")) {
        data->clear();
        // The number is mandatory for each kind except a fixed date, so an undefined term needs
        // this 0 to be saved.
        numero->setText(QStringLiteral("0"));
        numero->setEnabled(false);
        data->setEnabled(false);
    } else {
        data->clear();
        numero->setEnabled(true);
        data->setEnabled(true);
    }
}

void TFrmCadFundoInv::EdCNPJFundoExit() {
    QLineEdit* e = edit(chave(F, "CNPJ"));
    // Leaving the box while browsing, with no digit in it, or for a type other than CNPJ checks
    // nothing.
    if (!editando_ || comum::SOMENTE_DIGITOS(e->text()).isEmpty() || fundoTipo() != QLatin1String("C")) return;
    if (!conciliacao::cnpjValido(e->text())) {
        msg::warning(QStringLiteral("CNPJ Inválido!!!"));
        e->setFocus();
        return;
    }
    // The fund being edited is left out of the search, or it would clash with itself; a new one
    // has no code yet and uses -1. The number is compared with its punctuation, which is how the
    // masked box is saved.
    const auto outro = db::query(cn_, "SELECT FIRST 1 NOMEFUNDO FROM TABFUNDOINVEST WHERE CNPJ = ? AND CODFI <> ?",
                                 {e->text(), novo_ ? -1 : EdCodigo->text().toInt()});
    if (!outro.empty()) {
        msg::warning(QStringLiteral("CNPJ já Cadatradado para o Fundo ") + outro[0]["NOMEFUNDO"].toString() +
                     QStringLiteral("!!!"));
        e->setFocus();
    }
}

// One handler for the six provider documents; tc says which box was left. The manager's is checked
// as CPF or CNPJ according to its kind, the others as CNPJ.
void TFrmCadFundoInv::documentoExit(const QString& tc) {
    QLineEdit* e = edit(tc);
    // A box with no digit (only its mask's punctuation) is not checked.
    if (!editando_ || !e || comum::SOMENTE_DIGITOS(e->text()).isEmpty()) return;
    const bool cpf = tc.startsWith(QLatin1String("TABFUNDOINVGESTOR")) &&
                     combo(chave("TABFUNDOINVGESTOR", "CODTIP"))->currentText().trimmed() == QLatin1String("CPF");
    const bool ok = cpf ? conciliacao::cpfValido(e->text()) : conciliacao::cnpjValido(e->text());
    if (!ok) {
        msg::warning(cpf ? QStringLiteral("CPF Inválido!!!") : QStringLiteral("CNPJ Inválido!!!"));
        e->setFocus();
    }
}

void TFrmCadFundoInv::EdEntidadeExit() {
    if (editando_) saidaEntidade(cn_, edit(chave(F, "EMPRESA")), this, pesquisaEmpresa);
}

void TFrmCadFundoInv::btnEntidadeClick() { escolheEntidade(edit(chave(F, "EMPRESA")), this, pesquisaEmpresa); }

void TFrmCadFundoInv::EdMesEnvioExit() {
    const QString t = edit(chave(F, "MESANOENVIO"))->text();
    if (!editando_) return;
    // The mask puts the month at positions 0 and 1 and the year from position 3. For 09/2015 the
    // year matches and 9 is below 10, so it warns; 10/2015 passes.
    if (t.mid(3, 4) == QLatin1String("2015") && t.left(2).toInt() < 10) {
        msg::warning(QStringLiteral("Mês e Ano de envio deve ser a partir de OUTUBRO de 2015!!!"));
        edit(chave(F, "MESANOENVIO"))->setFocus();
    }
}

// Spaces alone count as missing, and so does a masked box with no digit, because texto gives it as
// empty.
bool TFrmCadFundoInv::falta(const QString& tc) const { return texto(*vinculo(tc)).trimmed().isEmpty(); }

// Reports a failed check and takes the user to the box. The result is false in every case, so a
// check can warn and fail in one return statement. A negative aba means the box is not on a
// provider tab.
bool TFrmCadFundoInv::avisa(const QString& tc, const QString& mensagem, int aba) {
    // The tab is opened before the focus is set, since a box on a hidden page cannot receive it.
    if (aba >= 0) rzpage->setCurrentIndex(aba);
    msg::warning(mensagem);
    if (QWidget* w = campo(tc)) w->setFocus();
    return false;
}

// Providers are optional, but one that is begun must be complete. It stops at the first gap,
// having warned about it, and leaves the transaction for BtnOkClick to open.
bool TFrmCadFundoInv::verificaPrestadores() {
    // Checked in the order custodian, broker, consultancy, administrator, manager, distributor.
    for (int k : {0, 1, 2, 3, 4, 5}) {
        const Prestador& p = kPrestadores[k];
        const QString t = QString::fromLatin1(p.tabela);
        const QString doc = chave(t, QString::fromLatin1(p.documento));
        const QString nome = chave(t, QString::fromLatin1(p.nome));
        // With neither a digit in the document nor a name, the provider counts as not given and
        // its other boxes are not asked for. Filling either one makes the rest mandatory.
        if (comum::SOMENTE_DIGITOS(texto(*vinculo(doc))).isEmpty() && falta(nome)) continue;
        const QString fim = u' ' + QString::fromUtf8(p.palavras) + QStringLiteral(" deve ser informado!!!");
        // Puts the provider's words after the field name. For the manager, msgDe("Nome") gives:
        // Campo "Nome" do Gestor deve ser informado!!!
        auto msgDe = [&](const QString& palavra) { return QStringLiteral("Campo \"") + palavra + u'"' + fim; };
        if (falta(nome)) return avisa(nome, msgDe(QStringLiteral("Nome")), k);
        if (t == QLatin1String("TABFUNDOINVGESTOR")) {
            if (falta(chave(t, "CODTIP"))) return avisa(chave(t, "CODTIP"), msgDe(QStringLiteral("Tipo de Doc.")), k);
            if (falta(doc)) return avisa(doc, msgDe(QStringLiteral("Documento")), k);
        } else if (falta(doc)) {
            return avisa(doc, msgDe(QStringLiteral("CNPJ")), k);
        }
        if (falta(chave(t, "TEMPOATUACAO")))
            return avisa(chave(t, "TEMPOATUACAO"), msgDe(QStringLiteral("Tempo de Atuação")), k);
        // The first test skips providers that have no equity column. Of those that have one, the
        // custodian and the manager must fill it in.
        if (p.patrimonio && p.patrimonioObrigatorio && falta(chave(t, QString::fromLatin1(p.patrimonio))))
            return avisa(chave(t, QString::fromLatin1(p.patrimonio)),
                         msgDe(t == QLatin1String("TABFUNDOINVGESTOR") ? QStringLiteral("Valor do Patrimônio")
                                                                       : QStringLiteral("Valor Patrimônio")),
                         k);
    }
    return true;
}

// Checks the fund, then the providers, and saves only when nothing is missing. The first failed
// check warns, moves the focus and ends the method in edit mode, with the typed values untouched.
void TFrmCadFundoInv::BtnOkClick() {
    if (!editando_) return;
    const QString tipo = fundoTipo();
    auto fc = [&](const char* c) { return chave(F, QString::fromLatin1(c)); };
    if (falta(fc("RENDAFIXA"))) return (void)avisa(fc("RENDAFIXA"), campoFalta(QStringLiteral("Renda Fixa")));
    if (falta(fc("CNPJ")))
        return (void)avisa(fc("CNPJ"), campoFalta(tipo == QLatin1String("S")   ? QStringLiteral("SELIC")
                                                  : tipo == QLatin1String("I") ? QStringLiteral("IMÓVEL")
                                                                               : QStringLiteral("CNPJ")));
    // Uniqueness is asked of CNPJ funds alone: properties all receive the same 1 in this column.
    // The exit check only warns and can be passed by, so the search is repeated here before
    // saving.
    if (tipo == QLatin1String("C")) {
        const auto outro = db::query(cn_, "SELECT FIRST 1 NOMEFUNDO FROM TABFUNDOINVEST WHERE CNPJ = ? AND CODFI <> ?",
                                     {texto(*vinculo(fc("CNPJ"))), novo_ ? -1 : EdCodigo->text().toInt()});
        if (!outro.empty())
            return (void)avisa(fc("CNPJ"), QStringLiteral("CNPJ já Cadatradado para o Fundo ") +
                                               outro[0]["NOMEFUNDO"].toString() + QStringLiteral("!!!"));
    }
    if (falta(fc("NOMEFUNDO")))
        return (void)avisa(fc("NOMEFUNDO"), campoFalta(tipo == QLatin1String("I") ? QStringLiteral("Endereço do Imóvel")
                                                                                  : QStringLiteral("Nome do Fundo")));
    // The order of the warnings, following the screen. The entry without a column is the
    // redemption term, whose box depends on the term type and is chosen in the loop. OBSERVACAO is
    // not in the list and may stay empty.
    const std::pair<const char*, const char*> ordem[] = {{"LIMITEPERCCMN", "Limite % CMN"},
                                                         {"PERCINVESTIDO", "% Investido"},
                                                         {"PERCAUTORIZADO", "% Autorizado"},
                                                         {"PATRIMONIOLIQUIDO", "Patrimônio Liquido"},
                                                         {"PRAZORESGATETIPO", "Prazo Resgate por:"},
                                                         {nullptr, "Prazo Resgate"},
                                                         {"DTAPLICINICIAL", "Data Inicial Aplicação"},
                                                         {"VLRAPLICINICIAL", "Valor Inicial da Aplicação"},
                                                         {"QTDCOTISTAS", "Qtd. Cotistas"},
                                                         {"QTDINICIALCOTAS", "Qtd. Inicial Cotas"},
                                                         {"VLRINICIALUNITCOTA", "Vlr. Inicial Unit. Cota"},
                                                         {"EMPRESA", "Entidade"},
                                                         {"MESANOENVIO", "Mês/Ano Envio"},
                                                         {"TIPOENVIO", "Enviar como:"}};
    for (const auto& [coluna, nome] : ordem) {
        QString c;
        // With the type DATA the date box is checked; with DIA, ANO or IND it is the number.
        if (coluna)
            c = fc(coluna);
        else
            c = texto(*vinculo(fc("PRAZORESGATETIPO"))).trimmed() == QLatin1String("DATA") ? fc("PRAZORESGATEDT")
                                                                                           : fc("PRAZORESGATE");
        if (falta(c)) return (void)avisa(c, campoFalta(QString::fromUtf8(nome)));
    }
    if (!verificaPrestadores()) return;

    // One transaction of our own: the application first (its code), then the six providers.
    db::Transaction tx(cn_);
    // For an existing fund the code comes from its box. A new fund's box is empty, which reads as
    // 0 and is replaced by the generator below.
    int codfi = EdCodigo->text().toInt();
    try {
        // A Firebird generator gives each caller a different number and is not undone by a
        // rollback, so a save that fails leaves a gap in the codes and the next attempt draws
        // another one.
        if (novo_) codfi = db::scalar(tx, "SELECT GEN_ID(GEN_TABFUNDOINVEST, 1) FROM RDB$DATABASE").toInt();
        // For each table, the column names and their values in two lists that must stay parallel:
        // the nth value belongs to the nth column.
        QMap<QString, std::pair<QStringList, db::Params>> linhas;
        for (const Vinculo& v : vinculos_) {
            // The code is left out here because each table receives it at the front of its lists
            // further down, also the six that have no box for it.
            if (v.coluna == QLatin1String("CODFI")) continue;
            const QString t = texto(v).trimmed();
            db::Value valor;
            if (!t.isEmpty()) {
                // The conversion follows the kind given to adiciona. It happens before the first
                // write, so a text that fails to convert goes to the catch block with nothing
                // written.
                switch (v.tipo) {
                    case Vinculo::Inteiro:
                        valor = text::strToInt(t);
                        break;
                    case Vinculo::Decimal2:
                        valor = text::strToDecimal(t, 2);
                        break;
                    case Vinculo::Real:
                        valor = text::strToFloat(t);
                        break;
                    case Vinculo::Data:
                        valor = text::strToDate(t);
                        break;
                    default:
                        // Plain text and list values are saved as texto gives them; the trimmed
                        // copy serves to tell whether the box is empty.
                        valor = texto(v);
                        break;
                }
            }
            linhas[v.tabela].first << v.coluna;
            linhas[v.tabela].second.push_back(valor);
        }
        // The radio buttons have no entry in vinculos_, so their letter is added by hand.
        linhas[F].first << QStringLiteral("FUNDOTIPO");
        linhas[F].second.push_back(tipo);
        QStringList tabelas{F};
        for (const Prestador& p : kPrestadores) tabelas << QString::fromLatin1(p.tabela);
        for (const QString& t : tabelas) {
            auto& [cols, params] = linhas[t];
            cols.prepend(QStringLiteral("CODFI"));
            // Both lists get the code at the front, which keeps each value opposite its column.
            params.insert(params.begin(), codfi);
            QStringList marcas;
            for (int k = 0; k < cols.size(); ++k) marcas << QStringLiteral("?");
            // One statement serves new and changed funds, since MATCHING updates the row with this
            // CODFI or inserts it. The broker gives UPDATE OR INSERT INTO TABFUNDOINVCORRET
            // (CODFI, NOMECORRETORA, CNPJ, TEMPOATUACAO) VALUES (?, ?, ?, ?) MATCHING (CODFI). A
            // provider left blank is written too, and BtnExcluirClick counts on finding that row.
            db::exec(tx,
                     QStringLiteral("UPDATE OR INSERT INTO ") + t + QStringLiteral(" (") +
                         cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                         marcas.join(QStringLiteral(", ")) + QStringLiteral(") MATCHING (CODFI)"),
                     params);
        }
        tx.commit();
    } catch (const std::exception& e) {
        // The transaction may already have ended when the error arrives, so it is rolled back only
        // while active. The window stays in edit mode with what was typed, so the user can correct
        // it and press OK again.
        if (tx.isActive()) tx.rollback();
        msg::error(QStringLiteral("Erro ao Salvar o Registro!!!") + QStringLiteral("\r") + QStringLiteral("Erro: ") +
                   mensagemDe(e));
        return;
    }
    // Browse mode comes first, then the list is read again and placed on the saved fund. That also
    // shows the code given to a new fund and resets novo_ through carrega.
    modoConsulta();
    abreLista(codfi);
    msg::info(QStringLiteral("Registro Salvo com Sucesso!!!"));
}

// Drops what was typed by reading the grid's current fund again. After an abandoned inclusion this
// returns to the fund that was selected.
void TFrmCadFundoInv::BtnCancelClick() {
    modoConsulta();
    carrega(codfiAtual());
}

void TFrmCadFundoInv::BtnExcluirClick() {
    if (CdsLista.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros para Excluir!!!"));
        return;
    }
    if (!msg::ask(QStringLiteral("Deseja realmente excluir o registro?"), false)) return;
    // The fund deleted is the one on the grid's current row.
    const int codfi = codfiAtual();
    db::Transaction tx(cn_);
    try {
        // Distributor, custodian, broker, consultancy, administrator, manager, then the application;
        // an application without one of its provider rows is not deleted.
        for (const char* t : {"TABFUNDOINVDISTR", "TABFUNDOINVCUSTOD", "TABFUNDOINVCORRET", "TABFUNDOINVCONSULT",
                              "TABFUNDOINVADMIN", "TABFUNDOINVGESTOR", "TABFUNDOINVEST"})
            if (db::exec(tx,
                         QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) + QStringLiteral(" WHERE CODFI = ?"),
                         {codfi}) == 0)
                throw std::runtime_error(std::string("no row in ") + t);
        // Reached when each of the seven deletes removed a row. The exception for a missing one
        // leads to the rollback, which brings back the rows already deleted in this pass.
        tx.commit();
    } catch (const std::exception& e) {
        if (tx.isActive()) tx.rollback();
        msg::error(QStringLiteral("Erro ao Excluir o Registro!!!") + QStringLiteral("\r") + QStringLiteral("Erro: ") +
                   mensagemDe(e));
        return;
    }
    // The deleted fund can no longer be selected, so the list opens on its first row, or with
    // empty boxes when none is left.
    abreLista();
    msg::info(QStringLiteral("Registro Excluído com Sucesso!!!"));
}

void TFrmCadFundoInv::BtnLocalizarClick() {
    int codigo = 0;
    // When pesquisaFundo is set it takes the place of the search dialog and must return the chosen
    // code.
    if (pesquisaFundo) {
        codigo = pesquisaFundo(this);
    } else {
        TFrmLocFundoInvest d(cn_, this);
        if (d.exec() == QDialog::Accepted) codigo = d.codfi();
    }
    // The code is still 0 when the dialog is cancelled, and the grid then stays where it was.
    if (codigo <= 0) return;
    // Selecting the row is enough to show the fund, because currentCellChanged loads it while
    // browsing. A code that is not in the grid changes nothing.
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->text().toInt() == codigo) DBGrid1->setCurrentCell(r, 0);
}

}  // namespace zovran::ui
