/*
 * Shows an XML file as read-only text on one tab and as a tree on the other, and starts the
 * search, validation, report and external tools that work on it. The path in the file box is what
 * the actions share: loading, validating, the report and the tree each read it again from there,
 * while the search and the status panes work on the loaded text. Loading sets the editor's text,
 * and that change triggers the parse that fills the panes. Callbacks in the settings, where set,
 * take the place of the file dialogs, the grouping question and the report preview.
 */
#include "ui/xml/XmlEditForm.h"

#include "core/comum/Procedimentos.h"
#include "core/comum/TituloAplicacao.h"
#include "core/data/AppException.h"
#include "core/xmledit/EditorXml.h"
#include "core/xmledit/ValidacaoXml.h"
#include "platform/messages/MessageSink.h"
#include "platform/report/Report.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "ui/xml/UAguarde.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <libxml/tree.h>

namespace zovran::ui {

namespace {

// Tree items for an element: its attributes, its text, its child elements.
constexpr int kMaxTreeNodes = 200000;  // a huge file shows its first part

// Walks n and its following siblings, adding a row for each element and recursing into its
// children. The budget is passed by reference, so one count is shared by the whole recursion and
// the walk stops wherever it reaches zero. For <a x="1"><b>2</b></a> it adds row a, with @x = 1
// and b = 2 beneath it, and takes 2 from the budget, since attribute rows are not counted.
void addNode(QTreeWidgetItem* parent, xmlNodePtr n, int& budget) {
    for (xmlNodePtr c = n; c && budget > 0; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            --budget;
            QString name = QString::fromUtf8(reinterpret_cast<const char*>(c->name));
            if (c->ns && c->ns->prefix)
                name = QString::fromUtf8(reinterpret_cast<const char*>(c->ns->prefix)) + u':' + name;
            auto* item = new QTreeWidgetItem(parent, {name});
            for (xmlAttrPtr a = c->properties; a; a = a->next) {
                // libxml2 allocates this string with entities replaced, and the caller must
                // release it with xmlFree. It can be null for an empty attribute, which then gets
                // an empty value.
                xmlChar* v = xmlNodeListGetString(c->doc, a->children, 1);
                new QTreeWidgetItem(item,
                                    {QStringLiteral("@") + QString::fromUtf8(reinterpret_cast<const char*>(a->name)),
                                     v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString()});
                if (v) xmlFree(v);
            }
            // Only an element without child elements gets its text in the value column.
            // xmlNodeGetContent gathers the text of all descendants, so calling it on a container
            // would repeat the whole subtree's text on its row.
            bool hasElement = false;
            for (xmlNodePtr k = c->children; k; k = k->next) hasElement = hasElement || k->type == XML_ELEMENT_NODE;
            if (hasElement) {
                addNode(item, c->children, budget);
            } else {
                xmlChar* t = xmlNodeGetContent(c);
                item->setText(1, t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
                if (t) xmlFree(t);
            }
        }
    }
}

}  // namespace

TFormXmlEdit::TFormXmlEdit(XmlEditSettings settings, QWidget* parent) : QDialog(parent), s_(std::move(settings)) {
    setWindowTitle(QStringLiteral("Editor de Xml"));
    resize(1000, 660);
    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Editor de XML"));
    QFont hf = heading->font();
    hf.setPointSize(hf.pointSize() + 4);
    hf.setBold(true);
    heading->setFont(hf);
    top->addWidget(heading);

    Paginas = new QTabWidget;
    top->addWidget(Paginas, 1);

    // "Editar XML"
    auto* editar = new QWidget;
    auto* ev = new QVBoxLayout(editar);
    // Two rows, so that the window fits a 1366-pixel screen: the file, then the search and the actions.
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Arquivo Xml")));
    EditXmlFile = new QComboBox;
    EditXmlFile->setEditable(true);
    EditXmlFile->setMinimumWidth(320);
    bar->addWidget(EditXmlFile, 1);
    BitBtn1 = new QPushButton(QStringLiteral("..."));
    BitBtn1->setToolTip(QStringLiteral("Localiza Arquivo XML"));
    bar->addWidget(BitBtn1);
    ev->addLayout(bar);
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(new QLabel(QStringLiteral("Localizar Palavra ")));
    Edit1 = new QLineEdit;
    Edit1->setPlaceholderText(QStringLiteral("texto a localizar"));
    Edit1->setToolTip(QStringLiteral("Texto procurado no arquivo, da linha seguinte à do cursor em diante"));
    Edit1->setMinimumWidth(180);
    acoes->addWidget(Edit1, 1);
    BTNCONSULTA = new QPushButton(QStringLiteral("Localizar"));
    BTNCONSULTA->setToolTip(QStringLiteral("Localiza Texto no Arquivo XML"));
    acoes->addWidget(BTNCONSULTA);
    BitBtn2 = new QPushButton(QStringLiteral("Validar"));
    BitBtn2->setToolTip(QStringLiteral("Valida Arquivo XML conforme o \"Schema\""));
    acoes->addWidget(BitBtn2);
    BitBtn3 = new QPushButton(QStringLiteral("Visualizar dados"));
    BitBtn3->setToolTip(QStringLiteral("Visualiza os Dados do XML"));
    acoes->addWidget(BitBtn3);
    BtnAnalisador = new QPushButton(QStringLiteral("Analisador de Saldos"));
    acoes->addWidget(BtnAnalisador);
    BtnComparar = new QPushButton(QStringLiteral("Comparar 2 XMLs"));
    BtnComparar->setToolTip(QStringLiteral("Compara XMLs do mesmo mês"));
    acoes->addWidget(BtnComparar);
    ev->addLayout(acoes);
    // Enter belongs to the box it is pressed in (the file box opens its file, the search box
    // searches): no button of the window takes it as the dialog's default.
    for (QPushButton* b : {BitBtn1, BTNCONSULTA, BitBtn2, BitBtn3, BtnAnalisador, BtnComparar})
        b->setAutoDefault(false);
    MemoXml = new QPlainTextEdit;
    // The user cannot type here, so the text changes through loading, and the file on disk that
    // the other actions read is not altered from this box.
    MemoXml->setReadOnly(true);
    MemoXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoXml->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoXml->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Keys are delivered to the editor itself but mouse events to its viewport, so the filter has
    // to sit on both for the position pane to follow either.
    MemoXml->installEventFilter(this);
    MemoXml->viewport()->installEventFilter(this);
    ev->addWidget(MemoXml, 1);
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        xmlBar[i] = new QLabel;
        // The last pane takes the spare width; the first holds the caret position and the other
        // two the parse result.
        status->addWidget(xmlBar[i], i == 2 ? 1 : 0);
    }
    ev->addWidget(status);
    Paginas->addTab(editar, QStringLiteral("Editar XML"));

    // "Ver XML"
    auto* ver = new QWidget;
    auto* vv = new QVBoxLayout(ver);
    auto* vbar = new QHBoxLayout;
    vbar->addWidget(new QLabel(QStringLiteral("Arquivo Selecionado:")));
    lblArquivo = new QLabel(QStringLiteral("..."));
    vbar->addWidget(lblArquivo, 1);
    BtnRefresh = new QPushButton(QStringLiteral("Refresh"));
    BtnRefresh->setAutoDefault(false);
    vbar->addWidget(BtnRefresh);
    vv->addLayout(vbar);
    XmlBrowser = new QTreeWidget;
    XmlBrowser->setHeaderLabels({QStringLiteral("Elemento"), QStringLiteral("Valor")});
    XmlBrowser->setColumnWidth(0, 360);
    vv->addWidget(XmlBrowser, 1);
    Paginas->addTab(ver, QStringLiteral("Ver XML"));

    // The signals are connected after both tabs are added and the fields are set, so nothing
    // emitted while the window is being built reaches these handlers.
    connect(BitBtn1, &QPushButton::clicked, this, &TFormXmlEdit::escolheArquivo);
    // activated comes from the user's choice in the list or Enter in the box, not from changes
    // made by code. The list can therefore be refilled without loading a file, and code that sets
    // the path must call btnLoad itself.
    connect(EditXmlFile, qOverload<int>(&QComboBox::activated), this, [this](int) { btnLoad(); });
    connect(MemoXml, &QPlainTextEdit::textChanged, this, &TFormXmlEdit::reparse);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormXmlEdit::procuraProximo);
    connect(BTNCONSULTA, &QPushButton::clicked, this, &TFormXmlEdit::procuraProximo);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormXmlEdit::valida);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormXmlEdit::visualizaDados);
    connect(BtnAnalisador, &QPushButton::clicked, this, [this] { abrePrograma(s_.analisadorSaldos); });
    connect(BtnComparar, &QPushButton::clicked, this, [this] { abrePrograma(s_.comparaXml); });
    connect(BtnRefresh, &QPushButton::clicked, this, &TFormXmlEdit::refreshBrowser);
    // currentChanged arrives when the page has already switched, so a refusal has to switch back
    // to abaAtual_, the last accepted tab. Signals are blocked meanwhile, so the return does not
    // count as another change.
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == abaAtual_) return;
        if (!mudaAba(index)) {  // the change is refused
            const QSignalBlocker block(Paginas);
            Paginas->setCurrentIndex(abaAtual_);
            return;
        }
        abaAtual_ = index;
        if (index == 1) refreshBrowser();
    });
}

QString TFormXmlEdit::arquivoEmUso() const { return EditXmlFile->currentText(); }

// Refills the recent files at each show, keeping those that recentesExistentes returns. Without
// the recentes callback the list stays as it is.
void TFormXmlEdit::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!s_.recentes) return;
    // Saved first because clear empties the edit box and addItems then puts the first entry into
    // it.
    const QString text = EditXmlFile->currentText();
    EditXmlFile->clear();
    EditXmlFile->addItems(xmledit::recentesExistentes(s_.recentes()));
    EditXmlFile->setCurrentText(text);  // the box's text is not changed
}

bool TFormXmlEdit::eventFilter(QObject* o, QEvent* e) {
    if (o == MemoXml || o == MemoXml->viewport()) {
        if (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease) atualizaPosicao();
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
            procuraProximo();
            // F3 is consumed here, so the editor does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormXmlEdit::atualizaPosicao() {
    const QTextCursor c = MemoXml->textCursor();
    // Qt counts blocks and columns from zero and the pane from one: a caret at the very start
    // shows "Pos: 1.1".
    xmlBar[0]->setText(QStringLiteral("Pos: %1.%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

// Decides whether the tab may change. Only the tree tab, index 1, has a condition, an existing
// file in the box; going back to the text is always accepted.
bool TFormXmlEdit::mudaAba(int index) {
    if (index == 1 && !QFileInfo(arquivoEmUso()).isFile()) {
        msg::warning(QStringLiteral("Nenhum arquivo para exibir!"));
        return false;
    }
    if (index == 1) lblArquivo->setText(arquivoEmUso());
    return true;
}

void TFormXmlEdit::escolheArquivo() {
    const QString filter = QStringLiteral("XML (*.xml)");
    const QString picked = s_.escolheArquivo ? s_.escolheArquivo(s_.pastaSaida, filter)
                                             : QFileDialog::getOpenFileName(this, QString(), s_.pastaSaida, filter);
    // An empty name means the choice was cancelled; the box and the loaded text stay as they were.
    if (picked.isEmpty()) return;
    EditXmlFile->setCurrentText(QFileInfo(picked).absoluteFilePath());
    btnLoad();
}

// Loads the file named in the box. Each early return before the text is set leaves the previous
// text in the editor.
void TFormXmlEdit::btnLoad() {
    const QString name = arquivoEmUso();
    if (name.isEmpty()) {
        msg::warning(QStringLiteral("Especifique o arquivo a ser aberto!"));
        return;
    }
    if (!QFileInfo(name).isFile()) {
        msg::warning(QStringLiteral("O Arquivo \"") + name +
                     QStringLiteral("\" não existe ou não foi encontrado no caminho especificado!"));
        return;
    }
    auto aguarde = aguardeDe(this);
    aguarde(QStringLiteral("Carregando Arquivo..."));
    // Closes the wait window on every way out of the function, including the failed open and an
    // exception.
    struct Close {
        std::function<void(const QString&)> f;
        ~Close() { f(QString()); }
    } close{aguarde};
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        msg::error(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(name, f.errorString()));
        return;
    }
    MemoXml->setPlainText(xmledit::textoDoArquivo(f.readAll()));  // triggers the re-parse
    // Runs after the text is in place, and needs both a file that redefineLayoutsContas accepts
    // and a callback in the settings.
    if (xmledit::redefineLayoutsContas(name) && s_.redefineLayouts) s_.redefineLayouts();
}

// Runs at each textChanged of the editor. Moving the caret or selecting a match does not emit that
// signal, so a search does not parse the text again.
void TFormXmlEdit::reparse() {
    const xmledit::EstadoParse e = xmledit::estadoParse(MemoXml->toPlainText());
    xmlBar[1]->setText(e.painel1);
    xmlBar[2]->setText(e.painel2);
}

// Selects tamanho characters, at least one, on a line counted from zero and from a column counted
// from one. An invalid line leaves the caret alone. With column 5 and length 3 on a 20-character
// line, col is 4 and the selection covers offsets 4 to 6.
void TFormXmlEdit::Find(int linha, int coluna, int tamanho) {
    const QTextBlock b = MemoXml->document()->findBlockByNumber(linha);
    if (!b.isValid() || linha < 0) return;
    MemoXml->setFocus();
    QTextCursor c(b);
    // A block's length includes its end-of-line separator, so length - 1 is the offset just after
    // the last character. Both ends are held to it, which keeps the selection from running into
    // the next line.
    const int col = std::clamp(coluna - 1, 0, std::max(0, b.length() - 1));
    c.setPosition(b.position() + col);
    c.setPosition(std::min(b.position() + col + std::max(tamanho, 1), b.position() + b.length() - 1),
                  QTextCursor::KeepAnchor);
    MemoXml->setTextCursor(c);
}

void TFormXmlEdit::procuraProximo() {
    // There is one entry per line of the editor, so an index in this list can be passed to Find as
    // a block number.
    const QStringList lines = MemoXml->toPlainText().split(u'\n');
    // The start of the selection gives the line, so the match selected by the previous search
    // counts as the current place.
    const int caretLine = MemoXml->document()->findBlock(MemoXml->textCursor().selectionStart()).blockNumber();
    const xmledit::Achado a = xmledit::procuraProximo(lines, caretLine, Edit1->text());
    if (a.achou) {
        Find(a.linha, a.coluna, static_cast<int>(Edit1->text().size()));  // the whole match
        return;
    }
    msg::warning(QStringLiteral("Fim da busca!"));
    // Block 1 is the second line; a text of a single line has none and the caret stays where it
    // is.
    const QTextBlock second = MemoXml->document()->findBlockByNumber(1);
    if (second.isValid()) {
        QTextCursor c(second);
        MemoXml->setTextCursor(c);
    }
}

// Gathers the request for the validation and shows where it failed. Without an existing file it
// offers the file choice and ends, so the user has to press the button again after choosing.
void TFormXmlEdit::valida() {
    xmledit::ValidacaoPedido p;
    p.arquivo = arquivoEmUso();
    if (!QFileInfo(p.arquivo).isFile()) {
        msg::warning(QStringLiteral("Informe qual xml você deseja validar!"));
        escolheArquivo();
        return;
    }
    p.pastaXsd = s_.pastaXsd ? s_.pastaXsd() : QString();
    p.nomes = s_.nomesLayout ? s_.nomesLayout() : xmledit::standardLayoutNames(QDate::currentDate().year());
    p.aguarde = aguardeDe(this);
    // Handed over as a function, so the schema dialog opens only if the validation asks for it.
    p.localizaXsd = [this] {
        return s_.escolheArquivo ? s_.escolheArquivo(QString(), QStringLiteral("*.XSD"))
                                 : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.XSD"));
    };
    const xmledit::ValidacaoResultado r = xmledit::validaArquivo(p);
    // The selection is made in the loaded text, while the validation was given the path. A
    // negative line means there is no place to show.
    if (r.estado == xmledit::ValidacaoResultado::Invalido && r.selLinha >= 0) Find(r.selLinha, r.selColuna);
}

// Builds the report from the file in the box and shows it. As in valida, a missing file leads to
// the file choice and ends the action.
void TFormXmlEdit::visualizaDados() {
    xmledit::VisaoPedido p;
    p.arquivo = arquivoEmUso();
    if (!QFileInfo(p.arquivo).isFile()) {
        msg::warning(QStringLiteral("Informe qual xml você deseja visualizar!"));
        escolheArquivo();
        return;
    }
    p.cliente = s_.cliente;
    p.aguarde = aguardeDe(this);
    p.agrupamento = s_.agrupamento ? s_.agrupamento : [this]() {
        QMessageBox box(QMessageBox::Information, comum::TITULO_APLICACAO,
                        QStringLiteral("Agrupar relatório por...\rCONTA - Agrupa as informações das contas correntes "
                                       "por CONTA do Plano!\rTAG - Agrupa as informações das contas correntes por "
                                       "TIPO de Conta Corrente!"),
                        QMessageBox::NoButton, this);
        QPushButton* conta = box.addButton(QStringLiteral("&CONTA"), QMessageBox::AcceptRole);
        QPushButton* tag = box.addButton(QStringLiteral("&TAG"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
        for (QPushButton* b : {conta, tag, cancel}) {
            b->setFixedWidth(80);
            b->setCursor(Qt::PointingHandCursor);
        }
        box.exec();
        // The answer is 0 for CONTA, 1 for TAG and 2 for everything else, so closing the box with
        // Escape counts as cancelling.
        return box.clickedButton() == conta ? 0 : box.clickedButton() == tag ? 1 : 2;
    };
    std::optional<report::Report> r;
    try {
        r = xmledit::visualizaDados(p);
    } catch (const std::exception& e) {
        // A conversion error of an amount, or a file that cannot be read: the application's handler
        // says it in its own words.
        data::AppException(e);
        return;
    }
    // An empty result means there is no report to show, and the action ends without a message from
    // here.
    if (!r) return;
    if (s_.mostraRelatorio)
        s_.mostraRelatorio(*r);
    else
        report::preview(*r, this);
}

// Rebuilds the tree from the file on disk, not from the editor's text, so a file changed since
// loading shows its present content. A failed parse leaves a single "Erro" row with the first
// message.
void TFormXmlEdit::refreshBrowser() {
    XmlBrowser->clear();
    xmlsafe::ValidationResult res;
    xmlsafe::Document doc = xmlsafe::parseFileSafe(arquivoEmUso(), &res);
    if (!doc) {
        new QTreeWidgetItem(XmlBrowser, {QStringLiteral("Erro"), res.firstMessage()});
        return;
    }
    auto* root = new QTreeWidgetItem(XmlBrowser, {QFileInfo(arquivoEmUso()).fileName()});
    int budget = kMaxTreeNodes;
    // The nodes belong to doc, which lives until the end of this function; the rows hold copies of
    // the texts and do not depend on it afterwards.
    addNode(root, doc.root(), budget);
    // Depth counts from zero at the file name row, so the file, the root element and the root's
    // children are opened.
    XmlBrowser->expandToDepth(2);
}

// Serves both tool buttons, which differ only in the path they pass from the settings.
void TFormXmlEdit::abrePrograma(const QString& exe) {
    // Started as a program with its argument list, never through a shell.
    comum::ABRE_PROGRAMA(exe, s_.classeJanela, s_.pastaPrograma);
}

}  // namespace zovran::ui
