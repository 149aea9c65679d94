/*
 * Lets the user edit the initial settings and the court codes, and opens the parameter and export
 * dialogs. Showing the window runs aoExibir(), which fills the fields from the stored settings and
 * reopens the three grids; closing it runs aoFechar(), which writes the fields back. The flag
 * exibido_ pairs the two steps: no write happens without an earlier show, and no second read
 * replaces what the user is typing. The entity pop-up works on a dataset obtained from
 * datasetDe(), so its handlers position the model on the grid's current row before they read any
 * field.
 */
#include "ui/config/UPath.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/config/CodigosZovran.h"
#include "core/data/AppException.h"
#include "core/data/BaseDados.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "platform/launch/Launch.h"
#include "ui/config/GradeCodigos.h"
#include "ui/config/UExportaEntidade.h"
#include "ui/config/UParametrosZovran.h"
#include "ui/shell/JanelasFuncao.h"

using namespace zovran;
using zovran::config::Lista;
using zovran::ui::config::GradeCodigos;

namespace {

// Turns each carriage return into a line feed, which a label shows as a line break: "a\rb" becomes
// "a\nb". The parameter is a copy because replace() changes the string in place.
QString quebras(QString texto) { return texto.replace('\r', '\n'); }

QToolButton* botaoReticencias(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    return b;
}

}  // namespace

Tfrmpath::Tfrmpath(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmpath"));
    setWindowTitle(QStringLiteral("Configurações Iniciais"));

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Configurações Iniciais"), this);
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 4);
    titulo->setFont(ft);
    raiz->addWidget(titulo);

    auto* campos = new QGridLayout;
    // The row counter advances only on the last widget of a row, so an edit and its button share
    // one: folder label on row 0, folder edit and button on row 1, SIAFI label on row 2.
    int linha = 0;
    campos->addWidget(new QLabel(QStringLiteral("Caminho da Pasta onde os arquivos XML serão salvos..."), this),
                      linha++, 0, 1, 2);
    edtPasta = new QLineEdit(this);
    edtPasta->setObjectName(QStringLiteral("edtPasta"));
    auto* btnPasta = botaoReticencias(this);
    campos->addWidget(edtPasta, linha, 0);
    campos->addWidget(btnPasta, linha++, 1);

    campos->addWidget(new QLabel(QStringLiteral("Código do Municipio definido pelo SIAFI"), this), linha++, 0, 1, 2);
    cbSiafi = new QComboBox(this);
    cbSiafi->setObjectName(QStringLiteral("cbSiafi"));
    cbSiafi->setEditable(true);
    // Typed text is not added to the list, so the item positions stay those of listaSiafi().
    cbSiafi->setInsertPolicy(QComboBox::NoInsert);
    cbSiafi->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // the codes line up
    cbSiafi->addItems(zovran::config::listaSiafi());
    // Filling an empty combo box selects its first item; this undoes it, so no code appears chosen
    // before the settings are read.
    cbSiafi->setCurrentIndex(-1);
    campos->addWidget(cbSiafi, linha++, 0, 1, 2);

    campos->addWidget(new QLabel(QStringLiteral("Caminho do arquivo do coletor (AMBIENTE DE PRODUÇÃO) ..."), this),
                      linha++, 0, 1, 2);
    edtColetorProducao = new QLineEdit(this);
    edtColetorProducao->setObjectName(QStringLiteral("edtColetorProducao"));
    auto* btnProducao = botaoReticencias(this);
    campos->addWidget(edtColetorProducao, linha, 0);
    campos->addWidget(btnProducao, linha++, 1);

    // The test-environment field is kept but not shown: the value read is written back unchanged.
    auto* lblTeste = new QLabel(QStringLiteral("Caminho do arquivo do coletor (AMBIENTE DE TESTES) ..."), this);
    edtColetorTeste = new QLineEdit(this);
    edtColetorTeste->setObjectName(QStringLiteral("edtColetorTeste"));
    auto* btnTeste = botaoReticencias(this);
    for (QWidget* w :
         {static_cast<QWidget*>(lblTeste), static_cast<QWidget*>(edtColetorTeste), static_cast<QWidget*>(btnTeste)})
        w->setVisible(false);
    // The hidden widgets still take rows 6 and 7 of the grid but occupy no space on screen.
    campos->addWidget(lblTeste, linha++, 0, 1, 2);
    campos->addWidget(edtColetorTeste, linha, 0);
    campos->addWidget(btnTeste, linha++, 1);
    raiz->addLayout(campos);

    raiz->addWidget(new QLabel(
        QStringLiteral("Relação das Entidades e Unidades do TULK com o cadastro de Entidades definido pelo Tribunal."),
        this));

    pgCodigos = new QTabWidget(this);
    gradeEntidade = new GradeCodigos(Lista::Entidade, pgCodigos);
    gradeOrgao = new GradeCodigos(Lista::Orgao, pgCodigos);
    gradeUnidade = new GradeCodigos(Lista::Unidade, pgCodigos);
    // gradeAtual() translates tab positions into grids, so these three calls must stay in the
    // order of its cases: 0 entity, 1 organ, 2 unit.
    pgCodigos->addTab(gradeEntidade, QStringLiteral("ENTIDADE"));
    pgCodigos->addTab(gradeOrgao, QStringLiteral("UNIDADE ORÇAMENTÁRIA"));
    pgCodigos->addTab(gradeUnidade, QStringLiteral("UNIDADE EXECUTORA"));
    raiz->addWidget(pgCodigos, 1);

    // Hidden export button, help image and help panel.
    btnExportar = new QPushButton(QStringLiteral("Exportar para Planilha"), this);
    btnExportar->setVisible(false);
    auto* btnAjuda = new QToolButton(this);
    btnAjuda->setText(QStringLiteral("?"));
    btnAjuda->setVisible(false);
    painelAjuda_ = new QWidget(this);
    auto* ajuda = new QVBoxLayout(painelAjuda_);
    ajuda->addWidget(new QLabel(
        quebras(QStringLiteral(
            "Clique nesse botão para  exportar as entidades do TULK para planilha \rfornecida pelo tribunal, para "
            "cadastramento no Projeto ZOVRAN e \rpara geração dos códigos gerados pelo próprio tribunal que deverá "
            "\rem "
            "seguida digitado abaixo na coluna COD. ZOVRAN.")),
        painelAjuda_));
    ajuda->addWidget(new QLabel(
        QStringLiteral("Caso ainda não tenha a planilha, clique abaixo para efetuar o download:"), painelAjuda_));
    lblLink = new QLabel(painelAjuda_);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    ajuda->addWidget(lblLink);
    painelAjuda_->setVisible(false);

    btnParametros = new QPushButton(QStringLiteral("Parâmetros do Zovran"), this);
    btnParametros->setObjectName(QStringLiteral("btnParametros"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnParametros);
    botoes->addWidget(btnExportar);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
    raiz->addWidget(painelAjuda_);

    menuEntidade = new QMenu(this);
    acGeraXml = menuEntidade->addAction(QStringLiteral("Gera XML"));
    // Without this policy the grid does not emit customContextMenuRequested, and the handler
    // connected below would never run.
    gradeEntidade->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(btnPasta, &QToolButton::clicked, this, [this] { escolhePasta(); });
    connect(btnProducao, &QToolButton::clicked, this, [this] { escolheColetor(edtColetorProducao); });
    connect(btnTeste, &QToolButton::clicked, this, [this] { escolheColetor(edtColetorTeste); });
    connect(btnParametros, &QPushButton::clicked, this, [this] { abreParametros(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { abreExportacao(); });
    connect(btnAjuda, &QToolButton::clicked, this, [this] { painelAjuda_->setVisible(!painelAjuda_->isVisible()); });
    connect(lblLink, &QLabel::linkActivated, this, [](const QString& url) { launch::openUrl(QUrl(url)); });
    // Connected after the tabs were added: adding the first tab changes the current index, which
    // would otherwise already reopen a grid during construction.
    connect(pgCodigos, &QTabWidget::currentChanged, this, [this](int i) { trocaAba(i); });
    connect(acGeraXml, &QAction::triggered, this, [this] { alternaGeraXml(); });
    // The row under the pointer becomes current first, because the menu's handlers act on the
    // current row and not on the click. A click on an empty area keeps the previous current row.
    // The point is in viewport coordinates, hence the mapping through viewport().
    connect(gradeEntidade, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex idx = gradeEntidade->indexAt(p);
        if (idx.isValid()) gradeEntidade->setCurrentIndex(idx);
        if (preparaMenuEntidade()) menuEntidade->exec(gradeEntidade->viewport()->mapToGlobal(p));
    });
}

Tfrmpath::~Tfrmpath() {
    // Freed without a close event (the main window deleting it): the settings are saved all the same.
    if (exibido_) {
        // An exception leaving a destructor would end the program, so a failed save is dropped
        // here without a message.
        try {
            aoFechar();
        } catch (...) {}
    }
}

// Gives the section under which the settings are read and written. The main window's CNPJ_CLIENTE
// wins when it is filled; otherwise the client record is opened and its CGC used. The result is
// empty when there is no data module or no client row. It is evaluated again at the close, so both
// calls must give the same value for the settings to return to the section they came from.
QString Tfrmpath::cnpj() const {
    if (!mainwindow::CNPJ_CLIENTE.isEmpty() || !data::DM) return mainwindow::CNPJ_CLIENTE;
    data::TDataSet& cli = data::DM->QrCliente;
    cli.Open();
    return cli.isEmpty() ? QString() : cli.field(QStringLiteral("CGC")).toString();
}

GradeCodigos* Tfrmpath::gradeAtual() const {
    switch (pgCodigos->currentIndex()) {
        case 1:
            return gradeOrgao;
        case 2:
            return gradeUnidade;
        // Also covers index -1, so a caller gets a grid and not a null pointer.
        default:
            return gradeEntidade;
    }
}

void Tfrmpath::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. Together with exibido_ this keeps a repeated show from overwriting unsaved edits
    // with the stored values.
    if (event->spontaneous() || exibido_) return;
    // Exceptions must not travel through Qt's event dispatch, so they are reported here.
    try {
        aoExibir();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

// An error in the save is reported and the window closes all the same, since the base handler is
// called in either case.
void Tfrmpath::closeEvent(QCloseEvent* event) {
    try {
        aoFechar();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    QWidget::closeEvent(event);
}

void Tfrmpath::aoExibir() {
    // Set before the read, so a read that fails part-way is still followed by a write at the
    // close.
    exibido_ = true;
    {
        // Keeps trocaAba() from running for this change of tab; the three grids are reopened at
        // the end of the method anyway.
        const QSignalBlocker b(pgCodigos);
        pgCodigos->setCurrentIndex(0);
    }
    const QString ano = zovran::config::anoExercicio();
    const QString secao = cnpj();
    zovran::config::Configuracao cfg;
    auto mostra = [this](const zovran::config::Configuracao& c) {
        edtPasta->setText(c.pastaSaida);
        edtColetorTeste->setText(c.coletorTeste);
        edtColetorProducao->setText(c.coletorProducao);
        // The order matters: choosing the item replaces the edit text, and index -1 empties it.
        // Setting the text afterwards keeps a code that is not in the list, so item -1 with text
        // "9999" shows "9999".
        cbSiafi->setCurrentIndex(c.siafiItem);
        cbSiafi->setEditText(c.siafi);
    };
    try {
        zovran::config::lerConfiguracao(secao, ano, cfg);
    } catch (...) {
        // What was read is shown, so the close writes it back instead of empty values.
        mostra(cfg);
        // Goes on to showEvent(), which reports it; the steps below, including the reopening of
        // the grids, are then skipped.
        throw;
    }
    mostra(cfg);
    if (zovran::config::completaPastaSaida(cfg, secao, ano)) edtPasta->setText(cfg.pastaSaida);
    lblLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(zovran::config::urlPlanilhaEntidades()));
    for (GradeCodigos* g : {gradeEntidade, gradeOrgao, gradeUnidade}) g->modelo()->reabre();
}

void Tfrmpath::aoFechar() {
    // Makes a second call do nothing, as when the destructor follows a close that already saved.
    if (!exibido_) return;
    zovran::config::Configuracao cfg;
    cfg.pastaSaida = edtPasta->text();
    cfg.coletorTeste = edtColetorTeste->text();
    cfg.coletorProducao = edtColetorProducao->text();
    cfg.siafi = cbSiafi->currentText();
    // The position follows the text: a picked entry, or -1 for a text typed outside the list.
    cfg.siafiItem = zovran::config::posicaoSiafi(cfg.siafi);
    QString erro;
    const bool ok = zovran::config::gravaConfiguracao(cfg, cnpj(), zovran::config::anoExercicio(), &erro);
    edtPasta->setText(cfg.pastaSaida);
    // Cleared before the throw below, so a write that returned false is not tried again by the
    // destructor. If gravaConfiguracao() itself throws, this line is not reached and the
    // destructor makes another attempt.
    exibido_ = false;
    if (!ok)
        throw std::runtime_error(("Não foi possível gravar " + data::arquivoZovranIni() + ": " + erro).toStdString());
}

void Tfrmpath::escolhePasta() {
    const QString pasta =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a Pasta onde os arquivos XML serão salvos"),
                                          data::caminhoSistema(edtPasta->text()));
    // The dialog returns the folder without a final separator, so one is appended: C:/Saida
    // becomes C:/Saida\. A cancelled dialog returns an empty string and the field keeps its value.
    if (!pasta.isEmpty()) edtPasta->setText(pasta + '\\');
}

// The user picks a .bat file but only its folder is stored: C:/Zovran/coleta.bat is reduced to
// C:/Zovran and then passed to comBarraFinal(). Cancelling leaves the field alone.
void Tfrmpath::escolheColetor(QLineEdit* campo) {
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QString(), data::caminhoSistema(QStringLiteral("C:\\Zovran\\*.bat")), QStringLiteral("*.bat (*.bat)"));
    if (arquivo.isEmpty()) return;
    campo->setText(zovran::config::comBarraFinal(QFileInfo(arquivo).absolutePath()));
}

void Tfrmpath::trocaAba(int indice) {
    // The new index is already current when the signal arrives, so gradeAtual() finds the grid by
    // itself.
    Q_UNUSED(indice);
    try {
        gradeAtual()->modelo()->reabre();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

bool Tfrmpath::preparaMenuEntidade() {
    try {
        const QModelIndex atual = gradeEntidade->currentIndex();
        if (!atual.isValid()) return false;
        auto* modelo = gradeEntidade->modelo();
        // The grid's row is a view row; linhaModelo() translates it before the model moves to that
        // record. The field reads below depend on this move having succeeded.
        if (!modelo->posiciona(gradeEntidade->linhaModelo(atual.row()))) return false;
        data::TDataSet& ds = zovran::config::datasetDe(Lista::Entidade);
        const int empresa = ds.field(QStringLiteral("EMPRESA")).toInt();
        const QString gera = ds.field(QStringLiteral("GERA_ZOVRAN")).toTrimmed();
        if (!zovran::config::ofereceGeraZovran(empresa)) return false;
        acGeraXml->setText(zovran::config::textoGeraZovran(gera));
        return true;
    } catch (const std::exception& e) {
        data::AppException(e);
        return false;
    }
}

void Tfrmpath::alternaGeraXml() {
    try {
        const QModelIndex atual = gradeEntidade->currentIndex();
        if (!atual.isValid()) return;
        auto* modelo = gradeEntidade->modelo();
        // Positions again instead of relying on preparaMenuEntidade(), as the dataset may have
        // moved since the menu was prepared.
        if (!modelo->posiciona(gradeEntidade->linhaModelo(atual.row()))) return;
        data::TDataSet& ds = zovran::config::datasetDe(Lista::Entidade);
        const int empresa = ds.field(QStringLiteral("EMPRESA")).toInt();
        const QString gera = ds.field(QStringLiteral("GERA_ZOVRAN")).toTrimmed();
        // Plain numbers are kept because the index may not survive redefine(). The current cell is
        // then restored by its place in the view, not by the entity it held.
        const int linha = atual.row(), coluna = atual.column();
        modelo->redefine([&] { zovran::config::alternaGeraZovran(empresa, gera); });
        gradeEntidade->setCurrentIndex(gradeEntidade->model()->index(linha, coluna));
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

void Tfrmpath::codigos_zovran() {
    try {
        // The calls are nested so that codigosZovran() runs once, in the innermost callback, while
        // all three models are inside their own redefine(). Calling them one after another would
        // leave two grids unprepared for the change.
        gradeEntidade->modelo()->redefine([this] {
            gradeOrgao->modelo()->redefine(
                [this] { gradeUnidade->modelo()->redefine([] { zovran::config::codigosZovran(); }); });
        });
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

void Tfrmpath::abreParametros() {
    TFrmParametrosZovran dlg(this);
    dlg.exec();
}

void Tfrmpath::abreExportacao() {
    TFrmExportaEntidade dlg(this);
    dlg.exec();
}

// Registers a factory only; no window is created here. Each call of the factory makes a new
// window, which the parent passed to it owns.
void zovran::ui::registraJanelaConfiguracao() {
    registraJanela(QStringLiteral("Tfrmpath"), [](QWidget* parent) -> QWidget* { return new Tfrmpath(parent); });
}
