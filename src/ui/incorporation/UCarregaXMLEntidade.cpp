/*
 * Lets the user load an entity's XML file or delete a loaded one. The form is either idle or in an
 * operation: emOperacao() starts one and ociosa() ends it, and whether BtnIncluir is enabled tells
 * the two apart. The form itself does not touch the stored data; BtnOkClick() copies the inputs to
 * the CarregaXml object, runs it and acts on the outcome. Tag, XMLANTERIOR and CADASTRO set the
 * mode and must be filled between construction and exec(), because FormShow() and
 * btnincluirClick() read them. StatusXML() paints the month strip once type, month and entity are
 * all given.
 */
#include "ui/incorporation/UCarregaXMLEntidade.h"

#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/incorporation/MesesCarregados.h"
#include "core/xmledit/EditorXml.h"
#include "ui/common/ConexaoJanela.h"
#include "ui/common/ForaDaJanela.h"
#include "ui/shell/LocalizaEmpresa.h"
#include "ui/xml/UAguarde.h"
#include "ui/xml/XmlEditPadrao.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zovran::ui {

// Points to the open dialog only while abreCarregaXml() is running it, and is null otherwise; test
// it before use.
TFrmCarregaXML* FrmCarregaXML = nullptr;

namespace {

// Name of the dynamic property that holds a glyph's picture number. Icons cannot be compared with
// each other, so the number is what tells a glyph's state.
const char* const kImagem = "imagem";
// The memo shows at most the file's first megabyte.
constexpr qint64 kMemoMaximo = 1024 * 1024;

// Throws instead of returning null, so callers can use the reference directly. The dialog's
// constructor gets here through novaCarga(), so without a data module no dialog is created.
data::TDM& dm() {
    if (!data::DM) throw std::runtime_error("the data module does not exist");
    return *data::DM;
}

// The run over the data module: the exercise database, the chart of accounts and the court
// tables (opened for a load and closed after it), the schema folder and layout names of the
// exercise, the wait window.
std::unique_ptr<incorporation::CarregaXml> novaCarga(QWidget* janela) {
    data::TDM& m = dm();
    incorporation::Bases b;
    // Taken as a pointer at once, so the exercise connection must outlive the dialog. The two
    // connections below are wrapped in functions and looked up only when the run asks for them.
    b.exercicio = &m.Conexao.connection();
    b.plano = []() -> db::Connection& { return data::DM->plano.connection(); };
    b.tce = []() -> db::Connection& { return data::DM->ConexaoTCEFDB.connection(); };
    b.fechaPlanos = [] {
        // The data module may be gone by the time this runs; there is then nothing left to close.
        if (!data::DM) return;
        data::DM->plano.close();
        data::DM->ConexaoTCEFDB.close();
    };
    incorporation::Configuracao cfg;
    // The captured window pointer stays valid because the dialog itself owns the object that holds
    // these functions.
    cfg.pastaXsd = [janela] { return pastaXsdOficial(janela); };
    cfg.nomes = xmledit::layoutNames(data::nomesLayout());
    cfg.localizaXsd = [janela] {
        return QFileDialog::getOpenFileName(janela, QString(), QString(), QStringLiteral("*.XSD"));
    };
    cfg.aguarde = aguardeDe(janela);
    cfg.enderecoTribunal = data::enderecoTribunal();
    cfg.anoCorrente = QDate::currentDate().year();
    return std::make_unique<incorporation::CarregaXml>(std::move(b), std::move(cfg));
}

// The three pictures of a month glyph: neutral, not loaded, loaded.
QIcon imagem(const QColor& cor) {
    QPixmap p(16, 16);
    // A new pixmap has undefined content; without this fill the corners around the circle would
    // show garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(cor.darker(150));
    g.setBrush(cor);
    // A 12-pixel circle placed 2 pixels in leaves an even margin in the 16-pixel picture and room
    // for the outline.
    g.drawEllipse(2, 2, 12, 12);
    return QIcon(p);
}

QLabel* rotulo(const QString& texto, QWidget* pai) { return new QLabel(texto, pai); }

}  // namespace

// The CarregaXml object is created before any control exists. The QDialog part is already built at
// that point, so passing this as a plain window is valid, but novaCarga() must not reach for the
// form's own widgets.
TFrmCarregaXML::TFrmCarregaXML(QWidget* parent) : QDialog(parent), carga_(novaCarga(this)) {
    setObjectName(QStringLiteral("FrmCarregaXML"));
    setWindowTitle(QStringLiteral("Carregar XML das Entidades"));
    // The positions are the picture numbers used by poeImagem(): 0 neutral, 1 not loaded, 2
    // loaded. The array has to be filled before the loop below creates the month glyphs.
    imagens_ = {imagem(QColor(0xC0, 0xC0, 0xC0)), imagem(QColor(0xD0, 0x30, 0x30)), imagem(QColor(0x30, 0xA0, 0x40))};
    // Kept as a replaceable function; btnlocalClick() needs only a path from it, or an empty
    // string for a cancelled choice.
    escolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.xml"));
    };

    auto* v = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("   Carregar XML das Entidades (exceto Prefeitura)"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont ft = PnTitulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.3);
    PnTitulo->setFont(ft);
    v->addWidget(PnTitulo);

    auto* operacoes = new QHBoxLayout;
    BtnIncluir = new QPushButton(QStringLiteral("&Inserir"), this);
    BtnIncluir->setObjectName(QStringLiteral("BtnIncluir"));
    BtnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    BtnExcluir->setObjectName(QStringLiteral("BtnExcluir"));
    operacoes->addWidget(BtnIncluir);
    operacoes->addWidget(BtnExcluir);
    operacoes->addStretch();
    v->addLayout(operacoes);

    auto* g = new QGridLayout;
    ArqRef = new QComboBox(this);
    ArqRef->setObjectName(QStringLiteral("ArqRef"));
    // The item's position is cast to TipoArquivo elsewhere, so the order of itensTipo() must
    // follow that enumeration.
    ArqRef->addItems(incorporation::itensTipo());
    MesRef = new QComboBox(this);
    MesRef->setObjectName(QStringLiteral("MesRef"));
    MesRef->addItems(incorporation::itensMes());
    MesRef->setMaxVisibleItems(14);
    g->addWidget(rotulo(QStringLiteral("Tipo de Arquivo"), this), 0, 0);
    g->addWidget(ArqRef, 0, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Mês de Referência"), this), 1, 0);
    g->addWidget(MesRef, 1, 1, 1, 3);

    EdtEntidade = new QLineEdit(this);
    EdtEntidade->setObjectName(QStringLiteral("EdtEntidade"));
    // An entity code is a number: the field takes digits only.
    EdtEntidade->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtEntidade));
    EdtEntidade->setMaximumWidth(80);
    LocEmpresa = new QToolButton(this);
    LocEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
    LocEmpresa->setText(QStringLiteral("..."));
    LblEntidade = new QLabel(this);
    LblEntidade->setObjectName(QStringLiteral("LblEntidade"));
    QPalette azul = LblEntidade->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    LblEntidade->setPalette(azul);
    g->addWidget(rotulo(QStringLiteral("Entidade"), this), 2, 0);
    g->addWidget(EdtEntidade, 2, 1);
    g->addWidget(LocEmpresa, 2, 2);
    g->addWidget(LblEntidade, 2, 3);

    EdtLocal = new QLineEdit(this);
    EdtLocal->setObjectName(QStringLiteral("EdtLocal"));
    EdtLocal->setReadOnly(true);
    btnlocal = new QToolButton(this);
    btnlocal->setObjectName(QStringLiteral("btnlocal"));
    btnlocal->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    g->addWidget(rotulo(QStringLiteral("Arquivo XML"), this), 3, 0);
    g->addWidget(EdtLocal, 3, 1, 1, 2);
    g->addWidget(btnlocal, 3, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    v->addLayout(g);

    MemoXml = new QPlainTextEdit(this);
    MemoXml->setObjectName(QStringLiteral("MemoXml"));
    MemoXml->setReadOnly(true);
    MemoXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setBold(true);
    MemoXml->setFont(fixa);
    v->addWidget(MemoXml, 1);

    PMeses = new QWidget(this);
    PMeses->setObjectName(QStringLiteral("PMeses"));
    auto* pm = new QVBoxLayout(PMeses);
    LBL = new QLabel(PMeses);
    LBL->setObjectName(QStringLiteral("LBL"));
    pm->addWidget(LBL);
    auto* faixa = new QHBoxLayout;
    for (int i = 0; i < 14; ++i) {
        // Two digits padded with zero: i = 0 gives "01", i = 9 gives "10" and i = 13 gives "14".
        // StatusXML() looks this text up in the list of loaded months, so the format must match
        // the one returned there.
        const QString mm = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        auto* m = new QToolButton(PMeses);
        m->setObjectName(QStringLiteral("Mes") + mm);
        m->setText(mm);
        m->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m->setAutoRaise(true);
        // The glyphs only display a state, so they stay out of the keyboard's tab order.
        m->setFocusPolicy(Qt::NoFocus);
        poeImagem(m, 0);
        Mes[size_t(i)] = m;
        faixa->addWidget(m);
    }
    faixa->addStretch();
    pm->addLayout(faixa);
    PMeses->hide();
    v->addWidget(PMeses);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    v->addLayout(botoes);
    resize(640, 520);

    // The idle state as designed: the caption still reads "Cancela&r" and Confirmar is enabled.
    for (QWidget* w :
         {static_cast<QWidget*>(MesRef), static_cast<QWidget*>(ArqRef), static_cast<QWidget*>(EdtLocal),
          static_cast<QWidget*>(EdtEntidade), static_cast<QWidget*>(LocEmpresa), static_cast<QWidget*>(btnlocal)})
        w->setEnabled(false);
    // Removes the selection that filling the lists made. StatusXML() reads a negative index as
    // "not chosen yet".
    ArqRef->setCurrentIndex(-1);
    MesRef->setCurrentIndex(-1);

    connect(BtnIncluir, &QPushButton::clicked, this, [this] { btnincluirClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(LocEmpresa, &QToolButton::clicked, this, [this] { LocEmpresaClick(); });
    // The signal comes on Enter as well as on leaving the field. The validator also accepts an
    // empty text, so it is emitted for an empty field too.
    conectaNaJanela(EdtEntidade, &QLineEdit::editingFinished, this, [this] { EdtEntidadeExit(); });
    // Only the user's choice runs the change handlers.
    connect(ArqRef, &QComboBox::activated, this, [this] { ArqRefChange(); });
    connect(MesRef, &QComboBox::activated, this, [this] { MesRefChange(); });
    connect(btnlocal, &QToolButton::clicked, this, [this] { btnlocalClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
}

TFrmCarregaXML::~TFrmCarregaXML() = default;

// A glyph that was never given a picture has no such property, and the conversion then yields 0,
// the neutral one.
int TFrmCarregaXML::imagemDe(const QToolButton* glyph) { return glyph->property(kImagem).toInt(); }

// The number must be 0, 1 or 2, as it indexes imagens_ without a check. Property and icon are set
// together so that imagemDe() agrees with what is drawn.
void TFrmCarregaXML::poeImagem(QToolButton* glyph, int imagem) {
    glyph->setProperty(kImagem, imagem);
    glyph->setIcon(imagens_[size_t(imagem)]);
}

void TFrmCarregaXML::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

// Done on show and not in the constructor because Tag is assigned only after construction. With
// Tag 2 the form can only load, as the delete button is hidden.
void TFrmCarregaXML::FormShow() {
    if (Tag == 2) {
        PnTitulo->setText(QStringLiteral("   Carregar XML do exercício anterior"));
        BtnExcluir->setVisible(false);
    }
}

// Enables the inputs for operation "I" or "E"; arquivo is false for a deletion, which needs no
// file. Disabling both operation buttons prevents a second start and marks the form as busy for
// BtnCancelClick().
void TFrmCarregaXML::emOperacao(const QString& operacao, bool arquivo) {
    OPERACAO = operacao;
    for (QWidget* w : {static_cast<QWidget*>(MesRef), static_cast<QWidget*>(ArqRef), static_cast<QWidget*>(EdtEntidade),
                       static_cast<QWidget*>(LocEmpresa), static_cast<QWidget*>(BtnOk)})
        w->setEnabled(true);
    EdtLocal->setEnabled(arquivo);
    btnlocal->setEnabled(arquivo);
    BtnIncluir->setEnabled(false);
    BtnExcluir->setEnabled(false);
    BtnCancel->setText(QStringLiteral("Cancela&r"));
}

void TFrmCarregaXML::btnincluirClick() {
    // Must come first: it enables every input, so the restrictions below would be undone if they
    // were applied before it.
    emOperacao(QStringLiteral("I"), true);
    if (XMLANTERIOR) {
        ArqRef->setCurrentIndex(int(incorporation::TipoArquivo::Correntes));
        ArqRef->setEnabled(false);
    }
    // Comes after the XMLANTERIOR case, so the registration type wins when both modes are set.
    // Setting an index from code does not emit activated, so the month strip is not refreshed
    // here.
    if (CADASTRO == QLatin1String("S")) {
        ArqRef->setEnabled(false);
        ArqRef->setCurrentIndex(int(incorporation::TipoArquivo::Cadastros));
    }
    if (Tag == 2) {
        const int mexer = incorporation::exercicioDosMeses(dm().Conexao.connection(), false).toInt();
        // From 2010 on the fourteenth entry, index 13, is chosen and locked: 2012 fixes it, while
        // 2009 leaves the month to the user. A text that is not a number converts to 0 and also
        // leaves it free.
        if (mexer >= 2010) {
            MesRef->setCurrentIndex(13);
            MesRef->setEnabled(false);
        }
    }
}

void TFrmCarregaXML::BtnExcluirClick() {
    // Any kind of any month may be deleted, whatever the mode restricts for a load.
    emOperacao(QStringLiteral("E"), false);
}

void TFrmCarregaXML::ociosa() {
    for (QWidget* w : {static_cast<QWidget*>(MesRef), static_cast<QWidget*>(ArqRef), static_cast<QWidget*>(EdtLocal),
                       static_cast<QWidget*>(EdtEntidade), static_cast<QWidget*>(LocEmpresa),
                       static_cast<QWidget*>(btnlocal), static_cast<QWidget*>(BtnOk)})
        w->setEnabled(false);
    // Enabling this button is what marks the form as idle again.
    BtnIncluir->setEnabled(true);
    BtnExcluir->setEnabled(true);
    MesRef->setCurrentIndex(-1);
    ArqRef->setCurrentIndex(-1);
    LblEntidade->clear();
    EdtEntidade->clear();
    EdtLocal->clear();
    MemoXml->clear();
    BtnCancel->setText(QStringLiteral("Fecha&r"));
    PMeses->hide();
}

void TFrmCarregaXML::BtnCancelClick() {
    // A load's transaction lives only inside Confirmar: nothing of it is open here.
    if (BtnIncluir->isEnabled()) {
        PMeses->hide();
        reject();
        return;
    }
    ociosa();
}

void TFrmCarregaXML::LocEmpresaClick() {
    {
        TFrmPesquisaEmpresa lista(this);
        // The query is replaced while the dataset is closed and then opened with the new text,
        // which depends on whether the previous exercise is being loaded.
        lista.cdsLocEmpresa.Close();
        lista.cdsLocEmpresa.CommandText = incorporation::sqlPesquisaEntidades(Tag == 2);
        lista.cdsLocEmpresa.Open();
        // The check for an empty dataset guards against accepting a list with no rows, where there
        // would be no current record to read.
        if (lista.exec() == QDialog::Accepted && !lista.cdsLocEmpresa.isEmpty()) {
            EdtEntidade->setText(lista.cdsLocEmpresa.field("empresa").toString().trimmed());
            LblEntidade->setText(lista.cdsLocEmpresa.field("nome").toString().trimmed());
        }
    }
    if (EdtEntidade->isEnabled()) EdtEntidade->setFocus();
}

void TFrmCarregaXML::EdtEntidadeExit() {
    // The pick list it may open takes the focus from the edit: that exit is this one.
    if (saindoEntidade_) return;
    saindoEntidade_ = true;
    // Resets the flag on every way out, exceptions included; otherwise one failed lookup would
    // switch this handler off for good.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{saindoEntidade_};
    if (!EdtEntidade->text().trimmed().isEmpty()) {
        const auto e = incorporation::verificaEntidade(dm().Conexao.connection(), EdtEntidade->text(), Tag == 2);
        // A known code shows its name. An unknown one opens the pick list, and if that is
        // cancelled the typed code stays in the field.
        if (e.encontrada) {
            LblEntidade->setText(e.nome);
        } else {
            LblEntidade->clear();
            LocEmpresaClick();
        }
    }
    // The text is read again because the pick list may have replaced it.
    if (!EdtEntidade->text().trimmed().isEmpty()) StatusXML(EdtEntidade->text());
}

void TFrmCarregaXML::ArqRefChange() {
    if (!EdtEntidade->text().trimmed().isEmpty()) StatusXML(EdtEntidade->text());
}

void TFrmCarregaXML::MesRefChange() { ArqRefChange(); }

void TFrmCarregaXML::StatusXML(const QString& Entidade) {
    // With any of the three choices missing there is nothing to look up, so the strip is hidden
    // instead of showing an earlier result.
    if (ArqRef->currentIndex() < 0 || MesRef->currentIndex() < 0 || Entidade.trimmed().isEmpty()) {
        PMeses->hide();
        return;
    }
    PMeses->show();
    db::Connection& cn = dm().Conexao.connection();
    const auto tipo = incorporation::TipoArquivo(ArqRef->currentIndex());
    LBL->setText(incorporation::tituloMeses(tipo));
    const QStringList meses =
        incorporation::mesesCarregados(cn, Entidade.trimmed(), tipo, incorporation::exercicioDosMeses(cn, Tag == 2));
    // If the list holds "01" and "03", those two glyphs get picture 2 and the other twelve get
    // picture 1.
    for (QToolButton* m : Mes) poeImagem(m, meses.contains(m->text()) ? 2 : 1);
}

void TFrmCarregaXML::btnlocalClick() {
    const QString arquivo = escolheArquivo ? escolheArquivo() : QString();
    // A cancelled choice keeps the earlier path and preview.
    if (arquivo.isEmpty()) return;
    EdtLocal->setText(arquivo);
    QFile f(arquivo);
    // The memo is only a preview, cut at 1,048,576 bytes; the run receives the path, not this
    // text. A file that cannot be opened empties the memo while its path stays in EdtLocal.
    MemoXml->setPlainText(f.open(QIODevice::ReadOnly) ? xmledit::textoDoArquivo(f.read(kMemoMaximo)) : QString());
}

void TFrmCarregaXML::BtnOkClick() {
    incorporation::CarregaXml& c = *carga_;
    // All inputs are copied again on each confirmation, so the object does not work with values
    // from an earlier run.
    c.Tag = Tag;
    c.XMLANTERIOR = XMLANTERIOR;
    c.CADASTRO = CADASTRO;
    c.dentroDaExecucao = dentroDaExecucao;
    c.OPERACAO = OPERACAO;
    c.ArqRef = ArqRef->currentIndex();
    c.MesRef = MesRef->currentIndex();
    c.EdtEntidade = EdtEntidade->text();
    c.EdtLocal = EdtLocal->text();
    const incorporation::Desfecho d = c.executaOperacao();
    // Only a completed load or deletion returns the form to idle. After any other outcome the
    // operation and its inputs stay, so the user can correct them and confirm again.
    if (d == incorporation::Desfecho::Gravado || d == incorporation::Desfecho::Excluido) {
        OPERACAO.clear();
        ociosa();
    }
    // A load that failed leaves the months as they were: the strip goes as after a success.
    if (d == incorporation::Desfecho::Falha) PMeses->hide();
}

void abreCarregaXml(QWidget* parent, int tag, bool xmlAnterior, const QString& cadastro, bool dentroDaExecucao) {
    TFrmCarregaXML janela(parent);
    FrmCarregaXML = &janela;
    // Clears the global pointer even when exec() throws. Being declared after the dialog, it is
    // destroyed first, so the pointer is already null when the dialog goes away.
    struct Libera {
        ~Libera() { FrmCarregaXML = nullptr; }
    } libera;
    janela.Tag = tag;
    janela.XMLANTERIOR = xmlAnterior;
    janela.CADASTRO = cadastro;
    janela.dentroDaExecucao = dentroDaExecucao;
    janela.exec();
}

std::function<void()> abreCarregaXmlAnteriorDe(QWidget* janela) {
    // The returned function may be called after the window has been destroyed; the guarded pointer
    // is then null and the call does nothing.
    QPointer<QWidget> dono(janela);
    return [dono] {
        if (!dono) return;
        // Tag 2 with xmlAnterior set opens the form for the previous exercise: the delete button
        // is hidden and an insertion has its type fixed to Correntes. CADASTRO is left empty, so
        // the registration case does not apply.
        naJanela(
            dono, [dono] { abreCarregaXml(dono, 2, true, {}, true); }, true);
    };
}

}  // namespace zovran::ui
