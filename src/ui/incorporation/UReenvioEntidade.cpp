/*
 * Runs the re-send of one entity's registers for one month and shows its progress. The window
 * passes the month and the entity to run_, and run_ reports back through the private RunObserver
 * methods at the end, which write to the labels, the bars and the file log. The run executes
 * inside the click of btngerar and lets pending events through, so other handlers can be entered
 * before gera() returns; emExecucao() is what start and close test for that. An entity is accepted
 * either by leaving the edit, which checks the typed code, or from the pick list, and both paths
 * end in run_. The lists and windows it opens are replaceable functions set in the constructor.
 */
#include "ui/incorporation/UReenvioEntidade.h"

#include "core/data/AppException.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/xml/GravaXml.h"
#include "platform/ini/IniFile.h"
#include "ui/common/PainelLogArquivos.h"
#include "ui/incorporation/UCarregaXMLEntidade.h"
#include "ui/incorporation/URelacionaReenvio.h"
#include "ui/shell/LocalizaEmpresa.h"
#include "ui/xml/UAguarde.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zovran::ui {

TFrmReenvioEntidade* FrmReenvioEntidade = nullptr;

namespace {

// The legend of the file log's state pictures.
const ItemLegenda kLegenda[] = {
    {monthly::Gerado, "Arquivo Gerado com Sucesso"},
    {monthly::DadosIncorretos, "Dados incorretos no arquivo XML"},
    {monthly::ProblemaRecuperar, "Problemas ao Recuperar os Dados"},
    {monthly::Preenchendo, "Arquivo sendo Preenchido"},
};

}  // namespace

incorporation::ConfiguracaoReenvio configuracaoReenvioEntidade(QWidget* janela) {
    incorporation::ConfiguracaoReenvio cfg;
    // A new IniFile is built for each key asked for; a missing file gives an empty string, not an
    // error.
    cfg.ini = [](const QString& secao, const QString& chave) {
        ini::IniFile f(data::arquivoZovranIni());
        return f.exists() ? f.readString(secao, chave) : QString();
    };
    cfg.esquema = data::LAYOUT_CADASTROSCONTABEIS;
    cfg.aguarde = aguardeDe(janela);
    return cfg;
}

// Does nothing without the data module. The window lives on the stack, so it is destroyed when
// exec() returns and its destructor resets FrmReenvioEntidade.
void abreReenvioEntidade(QWidget* parent) {
    if (!data::DM) return;
    TFrmReenvioEntidade janela(data::DM->Conexao.connection(), configuracaoReenvioEntidade(parent), parent);
    FrmReenvioEntidade = &janela;
    janela.exec();
}

// The cast to RunObserver has to be written here because the base is private and make_unique could
// not convert the pointer itself. The run receives this before any control exists, so it must not
// call the observer until the constructor body has finished.
TFrmReenvioEntidade::TFrmReenvioEntidade(db::Connection& cn, incorporation::ConfiguracaoReenvio cfg, QWidget* parent)
    : QDialog(parent),
      run_(std::make_unique<incorporation::ReenvioEntidade>(cn, std::move(cfg),
                                                            static_cast<monthly::RunObserver*>(this))),
      cn_(cn) {
    setObjectName(QStringLiteral("FrmReenvioEntidade"));
    // Gives no value when there is no data module, when the list is cancelled or when it has no
    // row. The query is replaced while the dataset is closed, and it is opened before the list is
    // shown.
    pesquisaEmpresa = [this]() -> std::optional<std::pair<QString, QString>> {
        if (!data::DM) return std::nullopt;
        TFrmPesquisaEmpresa lista(this);
        lista.cdsLocEmpresa.Close();
        lista.cdsLocEmpresa.CommandText = incorporation::sqlEntidadesReenvio();
        lista.cdsLocEmpresa.Open();
        if (lista.exec() != QDialog::Accepted || lista.cdsLocEmpresa.isEmpty()) return std::nullopt;
        return std::make_pair(lista.cdsLocEmpresa.field("EMPRESA").toTrimmed(),
                              lista.cdsLocEmpresa.field("NOME").toString());
    };
    // The ui:: prefix is needed, since the member of the same name hides the namespace function.
    // Tag 0 and false leave the previous-year mode off; "S" limits the loading to registers.
    abreCarregaXml = [this] { ui::abreCarregaXml(this, 0, false, QStringLiteral("S")); };
    abreRelaciona = [this] {
        TFrmRelacionaReenvio janela(cn_, this);
        FrmRelacionaReenvio = &janela;
        janela.exec();
    };

    auto* v = new QVBoxLayout(this);
    Titulo = new QLabel(QStringLiteral("Reenvio dos Cadastros Contábeis das Entidades (Exceto Prefeitura)"), this);
    Titulo->setObjectName(QStringLiteral("Titulo"));
    QFont ft = Titulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.3);
    Titulo->setFont(ft);
    v->addWidget(Titulo);

    auto* escolhas = new QGridLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Mês de Referência"), this), 0, 0);
    escolhas->addWidget(new QLabel(QStringLiteral("Entidade"), this), 0, 1);
    RzMes = new QComboBox(this);
    RzMes->setObjectName(QStringLiteral("RzMes"));
    RzMes->addItems(incorporation::itensMesReenvio());
    // Adding items to an empty combo box selects the first one. Going back to -1 forces the user
    // to choose a month, and btngerarClick tests for a negative index.
    RzMes->setCurrentIndex(-1);
    editempresa = new QLineEdit(this);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    btnconsultaPre = new QToolButton(this);
    btnconsultaPre->setObjectName(QStringLiteral("btnconsultaPre"));
    btnconsultaPre->setText(QStringLiteral("..."));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    labelempresa = new QLabel(this);
    labelempresa->setObjectName(QStringLiteral("labelempresa"));
    escolhas->addWidget(RzMes, 1, 0);
    auto* entidade = new QHBoxLayout;
    entidade->addWidget(editempresa);
    entidade->addWidget(btnconsultaPre);
    entidade->addWidget(labelempresa, 1);
    escolhas->addLayout(entidade, 1, 1);
    escolhas->setColumnStretch(1, 1);
    v->addLayout(escolhas);

    auto* botoes = new QHBoxLayout;
    RzBitBtn2 = new QPushButton(QStringLiteral("Carrega XML Entidades"), this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    RzBitBtn3 = new QPushButton(QStringLiteral("Relaciona Cadastros"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    btngerar = new QPushButton(QStringLiteral("Gerar arquivos"), this);
    btngerar->setObjectName(QStringLiteral("btngerar"));
    RzBitBtn1 = new QPushButton(QStringLiteral("CANCELAR"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    for (QPushButton* b : {RzBitBtn2, RzBitBtn3, btngerar, RzBitBtn1}) botoes->addWidget(b);
    botoes->addStretch(1);
    v->addLayout(botoes);
    v->addLayout(criaLegendaEstados(kLegenda, 12));

    auto* status = new QGridLayout;
    RzLabel1 = new QLabel(QStringLiteral("Status"), this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    lblarqatu = new QLabel(this);
    lblarqatu->setObjectName(QStringLiteral("lblarqatu"));
    progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("progresso"));
    progresso->setTextVisible(false);
    progtotal = new QProgressBar(this);
    progtotal->setObjectName(QStringLiteral("progtotal"));
    progtotal->setFormat(QStringLiteral("%p%"));
    status->addWidget(RzLabel1, 0, 0);
    status->addWidget(lblarqatu, 0, 1);
    status->addWidget(progresso, 1, 0, 1, 2);
    status->addWidget(progtotal, 2, 0, 1, 2);
    status->setColumnStretch(1, 1);
    v->addLayout(status);

    paginas = new QTabWidget(this);
    lstArqs = criaListaArquivos(this);
    lstArqs->setObjectName(QStringLiteral("lstArqs"));
    colunasPeloTexto(lstArqs);
    paginas->addTab(lstArqs, QStringLiteral("Log Arquivos"));
    v->addWidget(paginas, 1);
    resize(900, 600);

    connect(btnconsultaPre, &QToolButton::clicked, this, &TFrmReenvioEntidade::btnconsultaPreClick);
    // editingFinished comes on Enter as well as on loss of focus, so the code is checked in both
    // cases.
    connect(editempresa, &QLineEdit::editingFinished, this, &TFrmReenvioEntidade::editempresaExit);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFrmReenvioEntidade::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TFrmReenvioEntidade::RzBitBtn3Click);
    connect(btngerar, &QPushButton::clicked, this, [this] { btngerarClick(); });
    // "CANCELAR" closes the window (refused while a run goes on).
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmReenvioEntidade::reject);
}

TFrmReenvioEntidade::~TFrmReenvioEntidade() {
    // Hiding the window on its way out takes the focus from the entity edit: no exit then.
    disconnect(editempresa, nullptr, this, nullptr);
    if (FrmReenvioEntidade == this) FrmReenvioEntidade = nullptr;
}

// Reads the state kept in the row's user data; -1 means there is no such row.
int TFrmReenvioEntidade::estadoDe(int linha, const QTreeWidget* lista) {
    const QTreeWidgetItem* it = lista->topLevelItem(linha);
    return it ? it->data(0, Qt::UserRole).toInt() : -1;
}

void TFrmReenvioEntidade::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt can send further show events, for instance when a minimised window is restored; the flag
    // keeps FormShow to the first one.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrmReenvioEntidade::FormShow() {
    setWindowTitle(QStringLiteral("Gerador XML Zovran (Vrs: ") + xml::VERSAO_PROGRAMA() + u')');
}

// Covers the title bar's close button. When accepted, QDialog::closeEvent goes on to call
// reject(), while Esc and "CANCELAR" reach reject() directly, so both methods need the test.
void TFrmReenvioEntidade::closeEvent(QCloseEvent* e) {
    if (run_->emExecucao()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmReenvioEntidade::reject() {
    if (run_->emExecucao()) return;
    // Leaving the entity edit by closing the window is no entity typed.
    fechando_ = true;
    QDialog::reject();
    // Lowered again so that exits are checked as usual if the same window is shown another time.
    fechando_ = false;
}

void TFrmReenvioEntidade::btnconsultaPreClick() {
    std::optional<std::pair<QString, QString>> escolhida;
    try {
        // A failure in the list is shown and then treated like a cancelled choice, because
        // escolhida stays empty.
        escolhida = pesquisaEmpresa ? pesquisaEmpresa() : std::nullopt;
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    if (escolhida) {
        editempresa->setText(escolhida->first);
        // setText does not emit editingFinished, so the chosen entity has to be handed to the run
        // here; confereEmpresa is not called for it.
        run_->aceitaEntidade(escolhida->first, escolhida->second);
        labelempresa->setText(run_->labelempresa);
    }
    if (editempresa->isEnabled()) editempresa->setFocus();
}

void TFrmReenvioEntidade::editempresaExit() {
    // The pick list opened below takes the focus away from the edit: that is no new exit.
    if (saindoEntidade_ || fechando_) return;
    saindoEntidade_ = true;
    run_->editempresa = editempresa->text();
    // Starts as true so that a lookup that throws shows just the error box and does not open the
    // pick list as well.
    bool encontrada = true;
    try {
        encontrada = run_->confereEmpresa();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    labelempresa->setText(run_->labelempresa);
    if (!encontrada) {
        // An unknown code leads straight to the pick list. If that is cancelled the typed text
        // stays and the edit gets the focus back.
        btnconsultaPreClick();
        editempresa->setFocus();
    }
    // Lowered last, after the boxes, the list and the focus changes above, which could each cause
    // another exit.
    saindoEntidade_ = false;
}

void TFrmReenvioEntidade::RzBitBtn2Click() {
    // Calling an empty std::function would throw, so a cleared opener makes the button do nothing.
    if (abreCarregaXml) abreCarregaXml();
}

void TFrmReenvioEntidade::RzBitBtn3Click() {
    if (abreRelaciona) abreRelaciona();
}

incorporation::ReenvioEntidade::Resultado TFrmReenvioEntidade::btngerarClick() {
    using R = incorporation::ReenvioEntidade::Resultado;
    // The run dispatches window events between its steps, so this method can be entered again
    // while gera() is still on the stack.
    if (run_->emExecucao()) return R::Recusado;
    run_->RzMes = RzMes->currentIndex();
    // Takes the text as it stands now, whether or not the exit handler has accepted it.
    run_->editempresa = editempresa->text();
    // Stays Falha if gera() throws, so the caller gets a failure and the focus is left alone.
    R r = R::Falha;
    btngerar->setEnabled(false);
    try {
        r = run_->gera();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    btngerar->setEnabled(true);
    // Leads the user to the choice that caused the refusal, month first: index -1 opens the month
    // list. With a month chosen, a blank entity or one whose code comes back as 0 sends the focus
    // to the edit. A refusal for another reason moves nothing.
    if (r == R::Recusado) {
        if (RzMes->currentIndex() < 0) {
            RzMes->setFocus();
            RzMes->showPopup();
        } else if (run_->Entidade.trimmed().isEmpty() ||
                   incorporation::RETORNA_CODIGO_ZOVRAN(cn_, run_->Entidade) == 0) {
            editempresa->setFocus();
        }
    }
    return r;
}

// ---- what the run shows ----

void TFrmReenvioEntidade::arquivoAtual(const QString& nome) { lblarqatu->setText(nome); }

// The index is ignored here but estadoArquivo addresses rows by it, so rows must be added in index
// order to a list emptied by logsLimpos.
void TFrmReenvioEntidade::linhaArquivoAdicionada(int, const monthly::LinhaArquivo& l) {
    adicionaLinhaArquivo(lstArqs, l);
}

void TFrmReenvioEntidade::estadoArquivo(int indice, int estado) { mudaEstadoArquivo(lstArqs, indice, estado); }

void TFrmReenvioEntidade::logsLimpos() { lstArqs->clear(); }

void TFrmReenvioEntidade::progressoSecao(int posicao, int total) {
    // A maximum of 0 would turn the bar into a busy indicator, so an empty section uses 1:
    // position 0 of 0 shows an empty bar. QProgressBar ignores values beyond its maximum, hence
    // the cap: 7 of 5 is shown as 5.
    progresso->setMaximum(std::max(total, 1));
    progresso->setValue(std::min(posicao, progresso->maximum()));
}

void TFrmReenvioEntidade::progressoTotal(int posicao, int total) {
    // Same limits as the section bar, here with a percentage: 3 of 4 reads 75%, and 0 of 0 reads
    // 0%.
    progtotal->setMaximum(std::max(total, 1));
    progtotal->setValue(std::min(posicao, progtotal->maximum()));
}

// Keeps the window painting during a run, and also delivers clicks and close requests in the
// middle of it.
void TFrmReenvioEntidade::processaEventos() { QCoreApplication::processEvents(); }

}  // namespace zovran::ui
