/*
 * Collects the package type, the entity and the annual files to generate, runs the generation and
 * shows how it goes. The handlers pass the user's choices to run_, which answers with the entity
 * to display; run_ in turn reports back to the window, its observer. btngerarClick starts the work
 * through executaForaDaJanela, and the callbacks touch the widgets through naJanela. While
 * emExecucao_ is set, a second start and a reopening of the run's data are held back, and
 * escolhas_ remembers which controls to enable again at the end.
 */
#include "ui/reports/UAuxiliar.h"

#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/ConexaoJanela.h"
#include "ui/common/NavegacaoTeclas.h"
#include "ui/common/PainelLogArquivos.h"
#include "ui/common/RecusaFechamento.h"
#include "ui/common/RotuloArquivosGravados.h"
#include "ui/common/ForaDaJanela.h"
#include "ui/shell/LocalizaEmpresa.h"
#include "ui/shell/UPrincipalZovran.h"
#include "ui/xml/UAguarde.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {

QString codigoENome(const monthly::EntidadeNome& e) { return e.first + QLatin1Char(' ') + e.second; }

}  // namespace

// run_ receives the window as its observer before the body has created the widgets, so the
// callbacks can only be served once construction has ended.
TFrmAnual::TFrmAnual(db::Connection& cn, reports::ConfigAnual config, QWidget* parent)
    : QWidget(parent),
      run_(std::make_unique<reports::AnnualRun>(cn, std::move(config), static_cast<reports::ObservadorAnual*>(this))) {
    setObjectName("FrmAnual");
    setWindowTitle(QStringLiteral("Contas Anuais"));

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Gerar Arquivos XML - Contas Anuais"));
    titulo->setStyleSheet("font-weight: bold; font-size: 14pt;");
    raiz->addWidget(titulo);

    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    grade->addWidget(new QLabel(QStringLiteral("Tipo de Pacote a ser gerado")), 0, 0);
    ComboTipo = new QComboBox;
    ComboTipo->addItems({reports::textoTipoAnual(0), reports::textoTipoAnual(1)});
    // No type is chosen at first. This and the initial ticks of CkAnual are set before the signals
    // are connected, so no handler runs during construction.
    ComboTipo->setCurrentIndex(-1);
    grade->addWidget(ComboTipo, 0, 1);

    PnEntidade = new QWidget;
    auto* le = new QHBoxLayout(PnEntidade);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(new QLabel(QStringLiteral("Entidade")));
    editempresa = new QLineEdit;
    editempresa->setObjectName("editempresa");
    // The pattern also accepts an empty text. QLineEdit emits editingFinished only for acceptable
    // input, so emptying the field still reaches editempresaExit, which then clears the entity.
    editempresa->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), editempresa));
    editempresa->setMaximumWidth(80);
    le->addWidget(editempresa);
    btnconsultaPre = new QPushButton(QStringLiteral("..."));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    le->addWidget(btnconsultaPre);
    labelempresa = new QLabel;
    le->addWidget(labelempresa, 1);
    PnEntidade->hide();
    grade->addWidget(PnEntidade, 1, 0, 1, 2);

    pnlNENTIDADE = new QWidget;
    auto* ln = new QHBoxLayout(pnlNENTIDADE);
    ln->setContentsMargins(0, 0, 0, 0);
    NENTIDADE = new QLabel;
    ln->addWidget(NENTIDADE);
    pnlNENTIDADE->hide();
    grade->addWidget(pnlNENTIDADE, 2, 0, 1, 2);

    grade->addWidget(new QLabel(QStringLiteral("Arquivos Anuais")), 3, 0, 1, 2);
    CkAnual = new QListWidget;
    // The list row is the item number used everywhere else: itemMarcado, marcaItem and
    // run_->marcados all index by it, so the order of itensAnuais must be kept here.
    for (const QString& t : reports::itensAnuais()) {
        auto* it = new QListWidgetItem(t, CkAnual);
        it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        it->setCheckState(Qt::Unchecked);
    }
    grade->addWidget(CkAnual, 4, 0, 1, 2);

    auto* linhaExec = new QHBoxLayout;
    lblarqatu = new QLabel;
    linhaExec->addWidget(lblarqatu, 1);
    BtnImp = new QPushButton(QStringLiteral("&Imprimir Balanços"));
    BtnImp->hide();
    linhaExec->addWidget(BtnImp);
    btngerar = new QPushButton(QStringLiteral("&Gerar Arquivos"));
    RzBitbtn1 = new QPushButton(QStringLiteral("Cancela&r"));
    RzBitbtn1->hide();
    linhaExec->addWidget(btngerar);
    linhaExec->addWidget(RzBitbtn1);
    raiz->addLayout(linhaExec);
    Progresso = new QProgressBar;
    Progtotal = new QProgressBar;
    raiz->addWidget(Progresso);
    raiz->addWidget(Progtotal);
    lblArquivosGravados = new RotuloArquivosGravados;
    raiz->addWidget(lblArquivosGravados);

    RzPageControl1 = new QTabWidget;
    lstArqs = criaListaArquivos();
    lstArqs->setColumnWidth(0, 320);
    lstArqs->setColumnWidth(2, 400);
    RzPageControl1->addTab(lstArqs, QStringLiteral("Log Arquivos"));
    auto* pgErros = new QWidget;
    auto* lerr = new QVBoxLayout(pgErros);
    lerr->addWidget(new QLabel(QStringLiteral("Erros encontrados")));
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet("color: red; font-family: 'Courier New';");
    lerr->addWidget(Memo1);
    BitBtn1 = new QPushButton(QStringLiteral("Imprimir Erros"));
    lerr->addWidget(BitBtn1);
    RzPageControl1->addTab(pgErros, QStringLiteral("Log Erros"));
    raiz->addWidget(RzPageControl1, 1);

    const ItemLegenda legenda[] = {{xml::Gerado, "Arquivo Gerado com Sucesso"},
                                   {xml::DadosIncorretos, "Dados incorretos no arquivo XML"},
                                   {xml::ProblemaRecuperar, "Problemas ao Recuperar os Dados"},
                                   {xml::Preenchendo, "Arquivo sendo Preenchido"}};
    raiz->addLayout(criaLegendaEstados(legenda));

    instalaNavegacaoTeclas(this);

    connect(ComboTipo, &QComboBox::currentIndexChanged, this, [this] { ComboTipoChange(); });
    conectaNaJanela(editempresa, &QLineEdit::editingFinished, this, [this] { editempresaExit(); });
    connect(btnconsultaPre, &QPushButton::clicked, this, [this] { btnconsultaPreClick(); });
    connect(CkAnual, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { CkAnualChange(it); });
    connect(btngerar, &QPushButton::clicked, this, [this] { btngerarClick(); });
    connect(RzBitbtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(BtnImp, &QPushButton::clicked, this, [this] { BtnImpClick(); });

    // Assigned only after the widgets named here have been created, since it takes their pointers
    // as they are at this moment.
    controles_ = {this, lblarqatu, lstArqs, Memo1, Progresso, Progtotal, RzPageControl1};

    // Default search for an entity: returns the EMPRESA code of the chosen record, or an empty
    // text when there is no data module, the dialog is cancelled or the list is empty. The set is
    // closed before its command is replaced and then opened again, so that the list holds only
    // entities meeting the report condition.
    pesquisaEmpresa = [this]() -> QString {
        if (!data::DM) return {};
        TFrmPesquisaEmpresa dlg(this);
        dlg.cdsLocEmpresa.Close();
        dlg.cdsLocEmpresa.CommandText =
            QStringLiteral("SELECT * FROM TABEMPRESA WHERE ") + QLatin1String(monthly::kCondicaoEntidadesRelatorio);
        dlg.cdsLocEmpresa.Open();
        if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
            return dlg.cdsLocEmpresa.field("EMPRESA").toString();
        return {};
    };
    mostraRelatorio = [this](const report::Report& r) { report::preview(r, this); };
}

// Detaches the window before its members are destroyed, so that run_, which is destroyed after
// this body, cannot call back into a window that is half gone.
TFrmAnual::~TFrmAnual() { run_->setObserver(nullptr); }

// The row is used without a null check, so item must be below the number of rows; the loops rely
// on kItensAnuais not exceeding the size of itensAnuais.
bool TFrmAnual::itemMarcado(int item) const { return CkAnual->item(item)->checkState() == Qt::Checked; }
void TFrmAnual::marcaItem(int item, bool marcado) {
    CkAnual->item(item)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TFrmAnual::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void TFrmAnual::closeEvent(QCloseEvent* e) {
    // The run is still on the stack of the click.
    if (recusaFechamento(e, emExecucao_)) return;
    QWidget::closeEvent(e);
}

// A show event can also arrive during a run, for instance when the window is restored; the run's
// data must not be reopened under it.
void TFrmAnual::FormShow() {
    if (!emExecucao_) run_->abre();
}

void TFrmAnual::mostraEntidade(const monthly::EntidadeNome& e) {
    NENTIDADE->setText(codigoENome(e));
    pnlNENTIDADE->show();
}

// Also clears the entity held by the run, so the next generation does not use the previous one.
// The code typed in editempresa is left in place.
void TFrmAnual::limpaEntidade() {
    pnlNENTIDADE->hide();
    NENTIDADE->clear();
    labelempresa->clear();
    run_->estadoEditavel().ENTIDADE.clear();
}

void TFrmAnual::ComboTipoChange() {
    // The result is empty when the chosen type yields no entity to propose; the entity label is
    // then hidden.
    const auto proprio = run_->escolheTipo(ComboTipo->currentIndex());
    if (!proprio) {
        pnlNENTIDADE->hide();
        NENTIDADE->clear();
        return;
    }
    // With two or more entities the user may choose, so the proposed one only prefills the edit;
    // with fewer there is nothing to choose and it is shown as a plain label. Setting the text
    // from code does not emit editingFinished, so editempresaExit does not run here.
    if (run_->entidadesRelatorio().size() >= 2) {
        PnEntidade->show();
        NENTIDADE->setText(codigoENome(*proprio));
        pnlNENTIDADE->hide();
        editempresa->setText(proprio->first);
        labelempresa->setText(proprio->second);
    } else {
        mostraEntidade(*proprio);
    }
}

void TFrmAnual::editempresaExit() {
    const QString codigo = editempresa->text().trimmed();
    if (codigo.isEmpty()) {
        limpaEntidade();
        return;
    }
    // A code the run accepts is shown both beside the edit and in the label below it.
    if (const auto e = run_->escolheEntidade(codigo)) {
        labelempresa->setText(codigoENome(*e));
        mostraEntidade(*e);
        return;
    }
    // For an unknown code the old entity is dropped before the search opens. If the user cancels
    // the search, no entity remains chosen instead of the earlier one staying in force unnoticed.
    limpaEntidade();
    btnconsultaPreClick();
    editempresa->setFocus();
}

// An empty answer, or a code the run does not accept, leaves the current entity and labels as they
// were.
void TFrmAnual::btnconsultaPreClick() {
    const QString escolhida = pesquisaEmpresa ? pesquisaEmpresa() : QString();
    if (!escolhida.isEmpty()) {
        if (const auto e = run_->escolheEntidade(escolhida)) {
            editempresa->setText(e->first);
            labelempresa->setText(codigoENome(*e));
            mostraEntidade(*e);
        }
    }
    if (editempresa->isEnabled()) editempresa->setFocus();
}

// Passes a tick to the run and, when the run answers true, unticks each item except item 0. Those
// changes emit itemChanged again, and mudando_ makes the nested calls return at once. They are
// therefore not reported to run_ from here, but btngerarClick copies the ticks of the whole list
// before generating.
void TFrmAnual::CkAnualChange(QListWidgetItem* item) {
    if (mudando_ || !item) return;
    mudando_ = true;
    // Resets the flag on leaving the method by any path, an exception included; left set, it would
    // make the window ignore later ticks.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{mudando_};
    if (run_->marcaItem(CkAnual->row(item), item->checkState() == Qt::Checked))
        for (int k = 1; k < reports::kItensAnuais; ++k) marcaItem(k, false);
}

reports::AnnualRun::Resultado TFrmAnual::btngerarClick() {
    using Resultado = reports::AnnualRun::Resultado;
    // Window events can be handled while a run is under way, so this method may be entered again;
    // the second call is refused before it changes anything.
    if (emExecucao_) return Resultado::Recusado;
    // The choices are copied to the run here, before the work starts, so that gera need not read
    // the widgets.
    run_->tipoPacote = ComboTipo->currentIndex();
    for (int k = 0; k < reports::kItensAnuais; ++k) run_->marcados[size_t(k)] = itemMarcado(k);

    emExecucao_ = true;
    // The labels name this run's files only.
    lblarqatu->clear();
    lblArquivosGravados->mostra({});
    escolhas_.clear();
    // Each control's state is recorded before it is disabled, so one that was already disabled
    // does not come back enabled at the end.
    for (QWidget* c : std::initializer_list<QWidget*>{ComboTipo, PnEntidade, CkAnual, BtnImp}) {
        escolhas_.emplace_back(c, c->isEnabled());
        c->setEnabled(false);
    }
    // Ends the run's state in a destructor, so that the controls come back and emExecucao_ is
    // reset even when the generation leaves by an exception.
    struct Fim {
        TFrmAnual& w;
        ~Fim() {
            w.emExecucao_ = false;
            for (auto& [c, ativo] : w.escolhas_)
                if (c) c->setEnabled(ativo);
            w.escolhas_.clear();
        }
    } fim{*this};
    Resultado r = Resultado::Falha;
    // The lambda writes r by reference, so the call must not return before gera has ended. Until
    // gera delivers a result, r stands at Falha.
    executaForaDaJanela(this, [&] { r = run_->gera(); });
    return r;
}

// Only passes the request on; the buttons change back in fimExecucao, once the run really stops.
void TFrmAnual::RzBitBtn1Click() { run_->cancela(); }

void TFrmAnual::BtnImpClick() {
    if (mostraRelatorio) mostraRelatorio(run_->Relatorio());
}

// ---- what the run shows besides the logs, progress bars and tabs (ExibeNaJanela) ----

void TFrmAnual::processaEventos() {
    // On the window's thread the pending events are handled here; from the run's thread the run
    // waits until the window has handled what is pending (a click on "Cancela&r" among it).
    if (QThread::currentThread() == thread())
        QCoreApplication::processEvents();
    else
        naJanela(
            this, [] {}, true);
}

// Swaps the generate button for the cancel button and locks the main window's functions, if there
// is a main window. The final true makes the run wait, so work does not go on before the user can
// cancel it.
void TFrmAnual::inicioExecucao() {
    naJanela(
        this,
        [this] {
            btngerar->hide();
            RzBitbtn1->show();
            if (auto* p = FrmPrincipalZovran) p->bloqueiaFuncoes(true);
        },
        true);
}

// Reverses what inicioExecucao did. The choice controls are not enabled here but when
// btngerarClick returns.
void TFrmAnual::fimExecucao() {
    naJanela(
        this,
        [this] {
            btngerar->show();
            RzBitbtn1->hide();
            if (auto* p = FrmPrincipalZovran) p->bloqueiaFuncoes(false);
        },
        true);
}

// The label itself holds the list of paths, so reading, appending and showing are done together on
// the window's thread. The list starts empty for each run because btngerarClick clears it; after
// two files, a third call shows three paths.
void TFrmAnual::arquivoGravado(const QString& caminho) {
    naJanela(
        this,
        [this, caminho] {
            QStringList gravados = lblArquivosGravados->caminhos();
            gravados << caminho;
            lblArquivosGravados->mostra(gravados);
        },
        true);
}

// Does not wait for the window, so visivel is captured by value. During a run BtnImp is disabled,
// so showing it does not yet let the user click it; outside a run escolhas_ is empty and only the
// visibility changes.
void TFrmAnual::imprimirVisivel(bool visivel) {
    naJanela(this, [this, visivel] {
        BtnImp->setVisible(visivel);
        // Given back enabled at the run's end.
        for (auto& [c, ativo] : escolhas_)
            if (c == BtnImp) ativo = true;
    });
}

void TFrmAnual::aguarde(const QString& texto) {
    // The wait window belongs to the window's thread; the run waits until it shows.
    naJanela(
        this, [this, texto] { aguardeDe(this)(texto); }, true);
}

// Returns null when there is no data module, so the caller must test the result. The window works
// on the data module's own connection.
TFrmAnual* criaJanelaAnual(QWidget* parent) {
    if (!data::DM) return nullptr;
    reports::ConfigAnual cfg;
    cfg.ini = data::leitorZovranIni();
    return new TFrmAnual(data::DM->Conexao.connection(), cfg, parent);
}

}  // namespace zovran::ui
