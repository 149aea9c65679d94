/*
 * Builds the planning window and drives the planning run from it. The choices made in the controls
 * are copied into run_ when a run starts, and run_ reports back through the RunObserver methods at
 * the end, which write the logs, the progress and the list of written files. The run shares the
 * window's thread and calls processaEventos, so other handlers can run while btngerarClick is
 * still on the stack; emExecucao_ and congelaEscolhas keep those nested events from starting a
 * second run or changing the choices. A change of type resets the document list under mudando_,
 * which silences the list's own handler.
 */
#include "ui/planning/UInicial.h"

#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/planning/Geradores.h"
#include "core/reports/RelatorioErros.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/PainelLogArquivos.h"
#include "ui/common/RecusaFechamento.h"
#include "ui/common/RotuloArquivosGravados.h"
#include "ui/planning/UVisualizaPlanejamento.h"
#include "ui/shell/JanelasFuncao.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zovran::ui {

using planning::Item;

// Starts empty, so RzBitBtn3Click opens nothing until a function is assigned here.
std::function<void(QWidget*)> Tfrminicial::abreCadPlanej;
// The ui:: prefix is needed: in the initialiser of a static member the plain name is looked up in
// the class first and would find this member instead of the free function.
std::function<void(QWidget*)> Tfrminicial::abreVisualizaPlanejamento = ui::abreVisualizaPlanejamento;

namespace {

// The legend of the file log's state pictures, in state order.
const ItemLegenda kLegenda[] = {{xml::DadosIncorretos, "Problemas ao Criar o Arquivo XML"},
                                {xml::Gerado, "Arquivo Gerado com Sucesso"},
                                {xml::Preenchendo, "Arquivo sendo Preenchido"},
                                {xml::ProblemaRecuperar, "Problemas ao Recuperar os Dados"}};

}  // namespace

// run_ receives the window as its observer while the controls are still null pointers, so nothing
// in this constructor may start the run. The cast is written out because RunObserver is a private
// base, which make_unique could not convert to by itself.
Tfrminicial::Tfrminicial(db::Connection& cn, planning::ConfigPlanejamento config, QWidget* parent)
    : QWidget(parent),
      run_(std::make_unique<planning::PlanningRun>(cn, std::move(config), static_cast<xml::RunObserver*>(this))) {
    setObjectName("frminicial");
    setWindowTitle(QStringLiteral("Peças do Planejamento"));
    resize(774, 441);
    // The generators go in before the list is built, since the loop over the items asks
    // itemDisponivel which documents have one.
    planning::instalaGeradores(*run_);

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Gerar Arquivos XML - Planejamento"));
    titulo->setStyleSheet("font-weight: bold; font-size: 14pt;");
    raiz->addWidget(titulo);

    auto* linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(new QLabel(QStringLiteral("Tipo de Pacote a ser gerado")));
    COMBOTIPO = new QComboBox;
    COMBOTIPO->addItems(planning::itensTipo());
    // addItems selects the first entry of an empty combo; index -1 brings back "nothing chosen",
    // which habilitado and RzCheckList1Change test for.
    COMBOTIPO->setCurrentIndex(-1);
    linhaTipo->addWidget(COMBOTIPO);
    panel_mes = new QWidget;
    auto* lm = new QHBoxLayout(panel_mes);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(new QLabel(QStringLiteral("Referência")));
    RzMes = new QComboBox;
    RzMes->addItems(planning::itensQuadrimestre());
    RzMes->setCurrentIndex(-1);
    lm->addWidget(RzMes);
    panel_mes->hide();
    linhaTipo->addWidget(panel_mes);
    PREENVIO = new QWidget;
    auto* lr = new QHBoxLayout(PREENVIO);
    lr->setContentsMargins(0, 0, 0, 0);
    RzBitBtn3 = new QPushButton(QStringLiteral("Envio de Cadastros"));
    lr->addWidget(RzBitBtn3);
    PREENVIO->hide();
    linhaTipo->addWidget(PREENVIO);
    linhaTipo->addStretch(1);
    raiz->addLayout(linhaTipo);

    auto* banda = new QLabel(QStringLiteral("Planejamento"));
    banda->setStyleSheet("font-weight: bold;");
    raiz->addWidget(banda);
    RzCheckList1 = new QListWidget;
    for (int k = 0; k < planning::kItens; ++k) {
        auto* it = new QListWidgetItem(planning::textoItem(Item(k)), RzCheckList1);
        // ItemIsSelectable is left out, so a click ticks the document without selecting its row.
        it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        it->setCheckState(Qt::Unchecked);
        // A document without a generator in this build cannot be ticked.
        if (!run_->itemDisponivel(Item(k))) habilita(Item(k), false);
    }
    raiz->addWidget(RzCheckList1);

    auto* linhaExec = new QHBoxLayout;
    linhaExec->addWidget(new QLabel(QStringLiteral("Status")));
    lblarqatu = new QLabel(QStringLiteral("Status"));
    linhaExec->addWidget(lblarqatu, 1);
    RzBitBtn1 = new QPushButton(QStringLiteral("&Visualizar Arquivos Planejamento"));
    linhaExec->addWidget(RzBitBtn1);
    btngerar = new QPushButton(QStringLiteral("&Gerar Arquivos"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"));
    BtnCancelar->hide();
    linhaExec->addWidget(btngerar);
    linhaExec->addWidget(BtnCancelar);
    raiz->addLayout(linhaExec);
    progresso = new QProgressBar;
    // A range of 0 to 1 shows an empty bar; 0 to 0 would make Qt show the moving busy indicator.
    progresso->setRange(0, 1);
    progresso->setValue(0);
    raiz->addWidget(progresso);
    lblArquivosGravados = new RotuloArquivosGravados;
    raiz->addWidget(lblArquivosGravados);

    raiz->addLayout(criaLegendaEstados(kLegenda));

    RzPageControl1 = new QTabWidget;
    RzPageControl1->setTabPosition(QTabWidget::South);
    lstArqs = criaListaArquivos();
    lstArqs->setColumnWidth(0, 320);
    lstArqs->setColumnWidth(2, 400);
    RzPageControl1->addTab(lstArqs, QStringLiteral("Log Arquivos"));
    auto* pgErros = new QWidget;
    auto* lerr = new QVBoxLayout(pgErros);
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet("color: red;");
    lerr->addWidget(Memo1);
    BitBtn1 = new QPushButton(QStringLiteral("Imprimir Erros"));
    lerr->addWidget(BitBtn1);
    RzPageControl1->addTab(pgErros, QStringLiteral("Log Erros"));
    raiz->addWidget(RzPageControl1, 1);

    // The signals are connected last because filling the combos and setting the items' flags and
    // check states above emits the same signals, and the handlers would run, with a warning box,
    // on a window still being built.
    connect(COMBOTIPO, &QComboBox::currentIndexChanged, this, [this] { COMBOTIPOChange(); });
    connect(RzCheckList1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { RzCheckList1Change(it); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(btngerar, &QPushButton::clicked, this, [this] { btngerarClick(); });
}

// run_ is a member and is destroyed after this body, so it is detached first from an observer that
// is already going away.
Tfrminicial::~Tfrminicial() { run_->setObserver(nullptr); }

// A new generator can make further documents available, so every item's enabled state is worked
// out again after it is installed.
void Tfrminicial::ofereceGerador(std::shared_ptr<planning::GeradorPlanejamento> g) {
    run_->instala(std::move(g));
    for (int k = 0; k < planning::kItens; ++k) habilita(Item(k), habilitado(Item(k)));
}

// tipoEscolhido_ is never set back: once a type has been handled, an index of -1 goes to
// itemHabilitado like any other type instead of bringing back the full offer.
bool Tfrminicial::habilitado(Item i) const {
    // Before a type is chosen every document with a generator is offered (a tick then asks for
    // the type); the type's handler narrows the list.
    return COMBOTIPO->currentIndex() < 0 && !tipoEscolhido_ ? run_->itemDisponivel(i)
                                                            : run_->itemHabilitado(i, COMBOTIPO->currentIndex());
}

// The constructor adds the rows in the order of the Item values, so the value is the row number.
// Sorting the list or inserting a row would break each access by Item.
QListWidgetItem* Tfrminicial::item(Item i) const { return RzCheckList1->item(int(i)); }
bool Tfrminicial::itemMarcado(Item i) const { return item(i)->checkState() == Qt::Checked; }
void Tfrminicial::marcaItem(Item i, bool marcado) { item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked); }

// Changes the enabled bit alone, so the item stays checkable. Changing flags emits itemChanged
// even though no tick has changed.
void Tfrminicial::habilita(Item i, bool sim) {
    auto* it = item(i);
    it->setFlags(sim ? (it->flags() | Qt::ItemIsEnabled) : (it->flags() & ~Qt::ItemIsEnabled));
}

void Tfrminicial::closeEvent(QCloseEvent* e) {
    if (recusaFechamento(e, emExecucao_)) return;
    QWidget::closeEvent(e);
}

// Restarts the document choice for the new type: ticks are cleared, METAS_POR_PERIODO goes back to
// true and the enabled items are worked out again. tipoEscolhido_ must be set before that last
// step, because habilitado reads it.
void Tfrminicial::COMBOTIPOChange() {
    // Check states, flags and texts all emit itemChanged when they change; with mudando_ set,
    // RzCheckList1Change returns at once for these changes.
    mudando_ = true;
    const int tipo = COMBOTIPO->currentIndex();
    for (int k = 0; k < planning::kItens; ++k) marcaItem(Item(k), false);
    tipoEscolhido_ = true;
    run_->estadoEditavel().METAS_POR_PERIODO = true;
    for (int k = 0; k < planning::kItens; ++k) habilita(Item(k), habilitado(Item(k)));
    panel_mes->setVisible(tipo == 1);
    if (tipo == 1) {
        item(Item::PPA)->setText(planning::textoItem(Item::PPA));
    } else {
        // The client's MEXER completes the label: a value "X" gives "PPA (Arquivo Inicial não é
        // necessário para X)". With no row in CADCLI the name part stays empty.
        QString mexer;
        const auto cli = db::query(run_->conexao(), "SELECT FIRST 1 MEXER FROM CADCLI");
        if (!cli.empty()) mexer = cli.front()["MEXER"].toTrimmed();
        item(Item::PPA)->setText(QStringLiteral("PPA (Arquivo Inicial não é necessário para ") + mexer +
                                 QLatin1Char(')'));
    }
    // The Reenvio tick was cleared above while its handler was silenced, so the button's panel is
    // hidden here directly.
    PREENVIO->setVisible(false);
    mudando_ = false;
}

// The changed item is ignored; the panel follows the current tick of Reenvio, whichever item
// fired. Without a type the tick stays in place until COMBOTIPOChange clears the list.
void Tfrminicial::RzCheckList1Change(QListWidgetItem*) {
    if (mudando_) return;
    if (COMBOTIPO->currentIndex() < 0) {
        msg::warning(QStringLiteral("Especifique primeiramente o tipo de pacote!"));
        COMBOTIPO->setFocus();
        COMBOTIPO->showPopup();
    }
    PREENVIO->setVisible(itemMarcado(Item::Reenvio));
}

void Tfrminicial::BtnCancelarClick() { run_->cancela(); }

void Tfrminicial::RzBitBtn1Click() {
    if (abreVisualizaPlanejamento) abreVisualizaPlanejamento(this);
}

void Tfrminicial::RzBitBtn3Click() {
    if (abreCadPlanej) abreCadPlanej(this);
}

// Takes the lines from the run's error log, not from the text of Memo1.
report::Report Tfrminicial::relatorio_erros() { return reports::relatorio_erros(run_->conexao(), run_->logErros()); }

void Tfrminicial::BitBtn1Click() { report::preview(relatorio_erros(), this); }

// Copies the choices into run_, then stays inside gera until the run ends or is refused. An index
// of -1 is passed on as it is and means nothing was chosen.
planning::PlanningRun::Resultado Tfrminicial::btngerarClick() {
    using Resultado = planning::PlanningRun::Resultado;
    if (emExecucao_) return Resultado::Recusado;
    run_->tipoPacote = COMBOTIPO->currentIndex();
    run_->quadrimestre = RzMes->currentIndex();
    for (int k = 0; k < planning::kItens; ++k) run_->marcados[size_t(k)] = itemMarcado(Item(k));

    // Set before gera, because the events handled during the run may bring a close request or
    // another call of this method, and both test the flag.
    emExecucao_ = true;
    // The labels name this run's files only.
    lblarqatu->clear();
    // arquivoGravado only appends, so without this the next run would also name the files of the
    // previous one.
    gravados_.clear();
    lblArquivosGravados->mostra({});
    congelaEscolhas(true);
    // The destructor restores the window on every way out, an exception from gera included. The
    // run may already have called fimExecucao; a second call merely shows the same buttons and the
    // same files again.
    struct Fim {
        Tfrminicial& w;
        ~Fim() {
            w.emExecucao_ = false;
            w.fimExecucao();
            w.congelaEscolhas(false);
        }
    } fim{*this};
    const Resultado r = run_->gera();
    if (r == Resultado::Recusado) {
        // The focus goes to the control the refusal is about.
        if (std::none_of(run_->marcados.begin(), run_->marcados.end(), [](bool m) { return m; }))
            RzCheckList1->setFocus();
        else if (run_->tipoPacote < 0)
            COMBOTIPO->setFocus();
        else if (run_->tipoPacote == 1 && run_->quadrimestre < 0)
            RzMes->setFocus();
    }
    return r;
}

// Stores each control's enabled state before disabling it, so one that was already disabled stays
// so afterwards. Calls must alternate: a second freeze would record "disabled" for all of them,
// and the release would leave them that way. The emExecucao_ test in btngerarClick ensures this.
void Tfrminicial::congelaEscolhas(bool congela) {
    if (congela) {
        escolhas_.clear();
        for (QWidget* c :
             {static_cast<QWidget*>(COMBOTIPO), static_cast<QWidget*>(RzMes), static_cast<QWidget*>(RzCheckList1),
              static_cast<QWidget*>(RzBitBtn3), static_cast<QWidget*>(BitBtn1)}) {
            escolhas_.emplace_back(c, c->isEnabled());
            c->setEnabled(false);
        }
        return;
    }
    for (auto& [c, ativo] : escolhas_) c->setEnabled(ativo);
    escolhas_.clear();
}

// ---- what the run shows ----

void Tfrminicial::arquivoAtual(const QString& nome) { lblarqatu->setText(nome); }

// The index is dropped here, but estadoArquivo uses it to name a row, so lstArqs must keep the
// order in which the run adds its rows.
void Tfrminicial::linhaArquivoAdicionada(int, const xml::LinhaArquivo& l) { adicionaLinhaArquivo(lstArqs, l); }

void Tfrminicial::estadoArquivo(int indice, int estado) { mudaEstadoArquivo(lstArqs, indice, estado); }

void Tfrminicial::linhaErro(const QString& linha) { Memo1->appendPlainText(linha); }

void Tfrminicial::logsLimpos() {
    Memo1->clear();
    lstArqs->clear();
}

// A total of 0 becomes 1 to avoid the busy indicator. The position is capped because QProgressBar
// ignores values beyond its maximum: position 7 of 5 shows 5 of 5.
void Tfrminicial::progressoSecao(int posicao, int total) {
    progresso->setMaximum(std::max(total, 1));
    progresso->setValue(std::min(posicao, std::max(total, 1)));
}

// The page numbers follow the order of the addTab calls in the constructor: 0 is the file log, 1
// the error log.
void Tfrminicial::mostraLogErros() { RzPageControl1->setCurrentIndex(1); }
void Tfrminicial::mostraLogArquivos() { RzPageControl1->setCurrentIndex(0); }

// Handlers of this window run nested inside gera from here, among them the click on BtnCancelar.
void Tfrminicial::processaEventos() { QCoreApplication::processEvents(); }

void Tfrminicial::inicioExecucao() {
    btngerar->hide();
    BtnCancelar->show();
}

void Tfrminicial::fimExecucao() {
    btngerar->show();
    BtnCancelar->hide();
    // Before the run's final box: the files written, by name and folder.
    lblArquivosGravados->mostra(gravados_);
}

void Tfrminicial::arquivoGravado(const QString& caminho) { gravados_ << caminho; }

// The lambda runs at each opening, not at registration, so the data module may be created later
// and the ini reader is fetched anew. Without a data module no window is made.
void registraJanelaPlanejamento() {
    registraJanela(QStringLiteral("Tfrminicial"), [](QWidget* parent) -> QWidget* {
        if (!data::DM) return nullptr;
        planning::ConfigPlanejamento cfg;
        cfg.ini = data::leitorZovranIni();
        return new Tfrminicial(data::DM->Conexao.connection(), cfg, parent);
    });
}

}  // namespace zovran::ui
