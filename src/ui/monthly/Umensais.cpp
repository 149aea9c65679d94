/*
 * Builds the window that generates the monthly XML packages and shows the run's progress and logs.
 * The window is itself the observer of the MonthlyRun it owns: choices go from the controls into
 * run_, gera() works outside the window's thread, and the run's callbacks come back through
 * naJanela. The type, month and package handlers depend on each other, so mudando_ silences the
 * list handler while code changes the ticks. emExecucao_ covers the whole of btngerarClick, while
 * rodando_ covers the shorter stretch between inicioExecucao and fimExecucao, when the clock and
 * the cancel button show. The package type has to be chosen before packages can be ticked.
 */
#include "ui/monthly/Umensais.h"

#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/monthly/ContaContabil.h"
#include "core/reports/RelatorioErros.h"
#include "core/xml/GravaXml.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/ConexaoJanela.h"
#include "ui/common/PainelLogArquivos.h"
#include "ui/common/RecusaFechamento.h"
#include "ui/common/ForaDaJanela.h"
#include "ui/shell/JanelasFuncao.h"
#include "ui/shell/LocalizaEmpresa.h"
#include "ui/shell/UPrincipalZovran.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QThread>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zovran::ui {

using monthly::Pacote;

// run_ receives this window as observer while the window is still being built. The display
// callbacks use the pointers in controles_, which is filled near the end of the constructor, so no
// run may start before then. The run works on cn by reference, so the connection has to outlive
// the window.
Tfrmmensais::Tfrmmensais(db::Connection& cn, monthly::RunConfig config, QWidget* parent)
    : QWidget(parent),
      run_(std::make_unique<monthly::MonthlyRun>(cn, std::move(config), static_cast<monthly::RunObserver*>(this))) {
    setObjectName("frmmensais");
    setWindowTitle(QStringLiteral("Movimentos Contábeis"));
    // Registered before the package list is filled, because the loop below hides the packages for
    // which pacoteDisponivel says no.
    run_->setPacote(std::make_unique<monthly::PacoteContaContabil>());

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Gerar Arquivos XML - Movimentos Contabeis"));
    titulo->setStyleSheet("font-weight: bold; font-size: 14pt;");
    raiz->addWidget(titulo);

    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    grade->addWidget(new QLabel(QStringLiteral("Mês de Referência")), 0, 0);
    RzMes = new QComboBox;
    RzMes->addItems(monthly::itensMes());
    // addItems selects the first item of an empty combo box, so the selection is taken back. The
    // handlers read the month as currentIndex() + 1, and "nothing chosen" thus becomes month 0.
    RzMes->setCurrentIndex(-1);
    grade->addWidget(RzMes, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Tipo de Pacote")), 1, 0);
    COMBOTIPO = new QComboBox;
    COMBOTIPO->addItems({monthly::textoTipoPacote(0), monthly::textoTipoPacote(1)});
    COMBOTIPO->setCurrentIndex(-1);
    grade->addWidget(COMBOTIPO, 1, 1);

    PnEntidade = new QWidget;
    auto* le = new QHBoxLayout(PnEntidade);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(new QLabel(QStringLiteral("Entidade")));
    editempresa = new QLineEdit;
    // The pattern also accepts an empty text. QLineEdit emits editingFinished only for acceptable
    // input, so emptying the box still reaches editempresaExit, which then clears the entity.
    editempresa->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), editempresa));
    editempresa->setMaximumWidth(80);
    le->addWidget(editempresa);
    btnconsultaPre = new QPushButton(QStringLiteral("..."));
    le->addWidget(btnconsultaPre);
    labelempresa = new QLabel;
    le->addWidget(labelempresa, 1);
    PnEntidade->hide();
    grade->addWidget(PnEntidade, 2, 0, 1, 2);

    pnlNENTIDADE = new QWidget;
    auto* ln = new QHBoxLayout(pnlNENTIDADE);
    ln->setContentsMargins(0, 0, 0, 0);
    NENTIDADE = new QLabel;
    ln->addWidget(NENTIDADE);
    pnlNENTIDADE->hide();
    grade->addWidget(pnlNENTIDADE, 3, 0, 1, 2);

    RzCheckList1 = new QListWidget;
    for (int k = 0; k < monthly::kPacotes; ++k) {
        // Rows are created in the order of the Pacote values, because pacoteItem finds an item by
        // using the value as its row. An unavailable package is hidden rather than left out, which
        // keeps the rows after it in place.
        auto* it = new QListWidgetItem(monthly::textoPacote(Pacote(k)), RzCheckList1);
        it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        it->setCheckState(Qt::Unchecked);
        // A package without a generator in this build is not offered.
        it->setHidden(!run_->pacoteDisponivel(Pacote(k)));
    }
    grade->addWidget(RzCheckList1, 4, 0, 1, 2);

    ckcadfundo = new QCheckBox(QStringLiteral("Cadastro dos Fundos"));
    ckmovfundo = new QCheckBox(QStringLiteral("Movimento dos Fundos"));
    ckcadfundo->hide();
    ckmovfundo->hide();
    grade->addWidget(ckcadfundo, 5, 0);
    grade->addWidget(ckmovfundo, 5, 1);
    pbtnConcilia = new QPushButton(QStringLiteral("Conciliação Bancária"));
    PbtnFund = new QPushButton(QStringLiteral("Fundo de Investimento"));
    pbtnreenvio = new QPushButton(QStringLiteral("Reenvio de Cadastros"));
    RzBitBtn2 = new QPushButton(QStringLiteral("Carrega XML Entidades"));
    for (auto* b : {pbtnConcilia, PbtnFund, pbtnreenvio, RzBitBtn2}) {
        b->hide();
        // The comparisons count as 0 or 1 and give each button its own row: pbtnConcilia 6,
        // PbtnFund 7, pbtnreenvio 8 and RzBitBtn2 9.
        grade->addWidget(b, 6 + (b == PbtnFund) + 2 * (b == pbtnreenvio) + 3 * (b == RzBitBtn2), 0, 1, 2);
    }

    panelParte = new QWidget;
    auto* lp = new QHBoxLayout(panelParte);
    // Addresses of the member pointers, so that the loop can fill them. Box k goes to caixas[k -
    // 1], the same order caixasParte returns and btngerarClick copies into partesContasCorrentes.
    QCheckBox** caixas[] = {&check1, &Check2, &Check3, &Check4, &Check5, &Check6, &Check7};
    for (int k = 1; k <= 7; ++k) {
        auto* c = new QCheckBox(QStringLiteral("Parte %1").arg(k));
        c->setObjectName(k == 1 ? QStringLiteral("check1") : QStringLiteral("Check%1").arg(k));
        // The panel starts hidden with its boxes ticked, so a run takes the seven parts unless the
        // user opens the panel and unticks some.
        c->setChecked(true);
        lp->addWidget(c);
        *caixas[k - 1] = c;
    }
    panelParte->hide();
    raiz->addWidget(panelParte);

    auto* linhaExec = new QHBoxLayout;
    lblarqatu = new QLabel;
    linhaExec->addWidget(lblarqatu, 1);
    evfim = new QTimeEdit;
    evfim->setReadOnly(true);
    evfim->setDisplayFormat("HH:mm:ss");
    evfim->setTime(QTime(0, 0));
    evfim->setStyleSheet("color: red;");
    evfim->setContextMenuPolicy(Qt::CustomContextMenu);
    linhaExec->addWidget(evfim);
    btngerar = new QPushButton(QStringLiteral("&Gerar Arquivos"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"));
    BtnCancelar->hide();
    linhaExec->addWidget(btngerar);
    linhaExec->addWidget(BtnCancelar);
    raiz->addLayout(linhaExec);
    Progresso = new QProgressBar;
    Progtotal = new QProgressBar;
    raiz->addWidget(Progresso);
    raiz->addWidget(Progtotal);

    RzPageControl1 = new QTabWidget;
    RzPageControl1->setTabPosition(QTabWidget::South);
    lstArqs = criaListaArquivos();
    colunasPeloTexto(lstArqs);
    lstArqs->setColumnWidth(2, 210);
    lstArqs->setTextElideMode(Qt::ElideMiddle);
    RzPageControl1->addTab(lstArqs, QStringLiteral("Log Arquivos"));
    auto* pgErros = new QWidget;
    auto* lerr = new QVBoxLayout(pgErros);
    lerr->addWidget(new QLabel(QStringLiteral("Erros encontrados")));
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet("color: red; font-family: 'Courier New';");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lerr->addWidget(Memo1);
    BitBtn1 = new QPushButton(QStringLiteral("Imprimir Erros"));
    lerr->addWidget(BitBtn1);
    RzPageControl1->addTab(pgErros, QStringLiteral("Log Erros"));
    raiz->addWidget(RzPageControl1, 1);

    DIR = new QLabel;
    raiz->addWidget(DIR);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    // The signals are connected after the controls have their first values; otherwise the
    // selections and ticks set above would already call the handlers on a half-built window.
    connect(COMBOTIPO, &QComboBox::currentIndexChanged, this, [this] { COMBOTIPOChange(); });
    connect(RzMes, &QComboBox::currentIndexChanged, this, [this] { RzMesChange(); });
    connect(RzCheckList1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { RzCheckList1Change(it); });
    conectaNaJanela(editempresa, &QLineEdit::editingFinished, this, [this] { editempresaExit(); });
    connect(btnconsultaPre, &QPushButton::clicked, this, [this] { btnconsultaPreClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btngerar, &QPushButton::clicked, this, [this] { btngerarClick(); });
    // This signal comes only because evfim has the CustomContextMenu policy. The menu lives on the
    // stack, and exec() keeps it there until the user picks or dismisses it.
    connect(evfim, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        m.addAction(QStringLiteral("Criar xml parcialmente"), this, [this] { Criarxmlparcialmente1Click(); });
        m.exec(evfim->mapToGlobal(p));
    });
    connect(pbtnConcilia, &QPushButton::clicked, this, [this] {
        if (abreConciliacao) abreConciliacao();
    });
    connect(PbtnFund, &QPushButton::clicked, this, [this] {
        if (abreFundos) abreFundos();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(pbtnreenvio, &QPushButton::clicked, this, [this] {
        // Tag tells which window the button opens: COMBOTIPOChange sets 3 for the joint type and
        // RzCheckList1Change sets 0 for type 0. A Tag that was not set reads as 0 too.
        if (pbtnreenvio->property("Tag").toInt() != 0) {
            if (abreReenvioEntidade) abreReenvioEntidade();
        } else if (abreReenvio) {
            abreReenvio();
        }
    });

    // Filled by position, so the order must follow the fields of ControlesExecucao. Progresso and
    // Progtotal have the same type, and swapping them would compile unnoticed.
    controles_ = {this, lblarqatu, lstArqs, Memo1, Progresso, Progtotal, RzPageControl1};

    // Default entity search, kept in a replaceable function. It returns the code of the current
    // row, or an empty string when there is no data module, the dialog is not accepted or the list
    // has no rows. The list holds the entities with GERA_ZOVRAN = 'S' plus the client's own from
    // CADCLI.
    pesquisaEmpresa = [this]() -> QString {
        if (!data::DM) return {};
        TFrmPesquisaEmpresa dlg(this);
        dlg.cdsLocEmpresa.Close();
        dlg.cdsLocEmpresa.CommandText = QStringLiteral(
            "SELECT * FROM TABEMPRESA WHERE (GERA_ZOVRAN = 'S' OR EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI))");
        dlg.cdsLocEmpresa.Open();
        if (dlg.exec() == QDialog::Accepted && !dlg.cdsLocEmpresa.isEmpty())
            return dlg.cdsLocEmpresa.field("EMPRESA").toString();
        return {};
    };
}

// run_ is a member and is destroyed after this body, when the window is already partly gone.
// Without an observer it has no window to call back.
Tfrmmensais::~Tfrmmensais() { run_->setObserver(nullptr); }

void Tfrmmensais::oferecePacote(std::unique_ptr<monthly::PacoteMensal> p) {
    // Read before the move, since p is empty after setPacote takes it.
    const Pacote k = p->pacote();
    run_->setPacote(std::move(p));
    pacoteItem(k)->setHidden(false);
}

QListWidgetItem* Tfrmmensais::pacoteItem(Pacote p) const { return RzCheckList1->item(int(p)); }
bool Tfrmmensais::pacoteMarcado(Pacote p) const { return pacoteItem(p)->checkState() == Qt::Checked; }
// Changing the tick makes the list emit itemChanged. The callers in this window hold mudando_
// meanwhile, so RzCheckList1Change does not react to ticks set by code.
void Tfrmmensais::marcaPacote(Pacote p, bool marcado) {
    pacoteItem(p)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

std::array<QCheckBox*, 7> Tfrmmensais::caixasParte() const {
    return {check1, Check2, Check3, Check4, Check5, Check6, Check7};
}

// Changes whether the user can click the item and leaves its tick alone. btngerarClick reads ticks
// without looking at this flag, so a package that must stay out of the run has to be unticked as
// well. setFlags emits itemChanged just as a tick does.
void Tfrmmensais::habilita(Pacote p, bool sim) {
    auto* it = pacoteItem(p);
    it->setFlags(sim ? (it->flags() | Qt::ItemIsEnabled) : (it->flags() & ~Qt::ItemIsEnabled));
}

void Tfrmmensais::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
    FormActivate();
}

void Tfrmmensais::closeEvent(QCloseEvent* e) {
    // btngerarClick is still on the stack during a run and holds references to this window, so the
    // window must not go away before it returns.
    if (recusaFechamento(e, emExecucao_)) return;
    QWidget::closeEvent(e);
}

void Tfrmmensais::FormShow() {
    // Showing the window again during a run must not alter the state that the run is working with.
    if (emExecucao_) return;
    run_->estadoEditavel().GERA_CODIGO_ZOVRAN = false;
}

void Tfrmmensais::FormActivate() {
    if (emExecucao_) return;
    const auto cli = db::query(run_->conexao(), "SELECT FIRST 1 MEXER, CGC FROM CADCLI");
    if (cli.empty()) return;
    // The first four characters of MEXER are the year: "2024" gives Ano "2024" and the folder key
    // "DIR2024" for CAMINHO. Without a CADCLI row, the year and the label stay as they were.
    run_->estadoEditavel().Ano = cli.front()["MEXER"].toString().left(4);
    const QString cnpj = cli.front()["CGC"].toTrimmed();
    DIR->setText(QStringLiteral(" Salvar XML em \"") + run_->CAMINHO(cnpj, QStringLiteral("DIR") + run_->estado().Ano) +
                 QStringLiteral("\""));
}

// PnEntidade has to be shown or hidden before this call, since its state decides where the entity
// appears. isHidden() is used because isVisible() would also be false while the window itself is
// not yet on screen.
void Tfrmmensais::mostraEntidade(const QString& empresa, const QString& nome) {
    NENTIDADE->setText(empresa + QLatin1Char(' ') + nome);
    run_->estadoEditavel().ENTIDADE_SELECIONADA = empresa;
    // The entity shows once: beside its code in the entity panel, or, without that panel, in its
    // own line.
    pnlNENTIDADE->setVisible(PnEntidade->isHidden());
}

// The text of editempresa is left alone, so a code that was refused stays in the box for
// correction.
void Tfrmmensais::limpaEntidade() {
    pnlNENTIDADE->hide();
    NENTIDADE->clear();
    labelempresa->clear();
    run_->estadoEditavel().ENTIDADE_SELECIONADA.clear();
}

// Starts from no ticks and sets up the controls for the chosen type. mudando_ is held throughout,
// so the buttons that RzCheckList1Change would normally show or hide are handled here directly.
void Tfrmmensais::COMBOTIPOChange() {
    mudando_ = true;
    const int tipo = COMBOTIPO->currentIndex();
    for (int k = 0; k < monthly::kPacotes; ++k) marcaPacote(Pacote(k), false);
    pnlNENTIDADE->hide();
    NENTIDADE->clear();
    pbtnreenvio->hide();
    // The other entities' files are loaded for the joint package type.
    RzBitBtn2->setVisible(tipo == 1);
    run_->escolheTipo(tipo);  // type flags; the client's own entity in ENTIDADE_SELECIONADA
    // A copy, because the selection is cleared a few lines below. mostraEntidade sets it again, so
    // the run keeps an entity only when the window also shows one.
    const QString proprio = run_->estado().ENTIDADE_SELECIONADA;
    QString nomeProprio;
    for (const auto& [emp, nome] : run_->entidadesRelatorio())
        if (emp == proprio) nomeProprio = nome;
    // The client's own entity may be absent from entidadesRelatorio(); its name is then read from
    // TABEMPRESA.
    if (!proprio.isEmpty() && nomeProprio.isEmpty())
        nomeProprio =
            db::scalar(run_->conexao(), "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {proprio.toInt()}).toTrimmed();
    run_->estadoEditavel().ENTIDADE_SELECIONADA.clear();
    // Months count from 1, and 0 means none chosen. 13 and 14 are accepted entries beyond the
    // twelve calendar months.
    const int mes = RzMes->currentIndex() + 1;

    if (tipo == 0) {
        habilita(Pacote::Cadastros, true);
        const bool mesComum = mes >= 1 && mes <= 12;
        habilita(Pacote::Conciliacao, mesComum);
        habilita(Pacote::Fundos, mesComum);
        if (!mesComum) pbtnConcilia->hide();
        pbtnreenvio->setEnabled(false);
        // The panel for choosing an entity appears from two entities on. With fewer there is
        // nothing to choose, and the client's own entity goes on its own line.
        if (run_->entidadesRelatorio().size() >= 2) {
            pnlNENTIDADE->hide();
            PnEntidade->show();
            if (!proprio.isEmpty()) {
                mostraEntidade(proprio, nomeProprio);
                editempresa->setText(proprio);
                labelempresa->setText(nomeProprio);
            }
        } else if (!proprio.isEmpty()) {
            mostraEntidade(proprio, nomeProprio);
        }
        if (proprio.isEmpty()) limpaEntidade();
    } else if (tipo == 1) {
        pbtnConcilia->hide();
        editempresa->clear();
        labelempresa->clear();
        PnEntidade->hide();
        habilita(Pacote::Cadastros, false);
        habilita(Pacote::Conciliacao, false);
        habilita(Pacote::Fundos, false);
        if (reenvioVisivel_) {
            pbtnreenvio->show();
            pbtnreenvio->setEnabled(true);
        }
        pbtnreenvio->setProperty("Tag", 3);
        if (!proprio.isEmpty()) {
            mostraEntidade(proprio, nomeProprio);
        } else {
            limpaEntidade();
        }
    }
    if (mes == 13 || mes == 14) {
        habilita(Pacote::Cadastros, false);
        pbtnreenvio->hide();
        reenvioVisivel_ = false;
    }
    mudando_ = false;
}

void Tfrmmensais::RzMesChange() {
    mudando_ = true;
    const int mes = RzMes->currentIndex() + 1;
    // Conciliacao and Fundos need type 0 and a month from 1 to 12: index 11 is month 12 and
    // enables them, index 12 is month 13 and turns them off. Their ticks are cleared and their
    // controls hidden here because mudando_ keeps the list handler from doing it.
    if (mes == 0 || mes >= 13 || COMBOTIPO->currentIndex() != 0) {
        for (Pacote p : {Pacote::Conciliacao, Pacote::Fundos}) {
            habilita(p, false);
            marcaPacote(p, false);
        }
        pbtnConcilia->hide();
        PbtnFund->hide();
        ckcadfundo->hide();
        ckmovfundo->hide();
    } else {
        habilita(Pacote::Conciliacao, true);
        habilita(Pacote::Fundos, true);
    }
    if (mes == 14) {
        habilita(Pacote::Cadastros, false);
        marcaPacote(Pacote::Cadastros, false);
        marcaPacote(Pacote::Contabil, false);
        marcaPacote(Pacote::Correntes, false);
    } else {
        habilita(Pacote::Cadastros, true);
    }
    mudando_ = false;
}

// Runs for ticks made by the user. The ticks it sets itself come back as nested itemChanged
// signals, which the first line drops.
void Tfrmmensais::RzCheckList1Change(QListWidgetItem*) {
    if (mudando_) return;
    mudando_ = true;
    // Releases mudando_ on both the early return and the normal end; left set, it would make the
    // handler ignore later clicks.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{mudando_};

    if (COMBOTIPO->currentText().isEmpty()) {
        for (int k = 0; k < monthly::kPacotes; ++k) marcaPacote(Pacote(k), false);
        msg::sink().show(QApplication::applicationDisplayName(), msg::Icon::Info,
                         QStringLiteral("Informe primeiramente o Tipo de Pacote a ser gerado!!!"));
        return;
    }
    pbtnConcilia->setVisible(pacoteMarcado(Pacote::Conciliacao));
    if (COMBOTIPO->currentIndex() == 0) {
        const bool cad = pacoteMarcado(Pacote::Cadastros);
        pbtnreenvio->setVisible(cad && reenvioVisivel_);
        pbtnreenvio->setEnabled(cad);
        pbtnreenvio->setProperty("Tag", 0);
    }
    // Month 14 ticks and unticks the two packages together (when both are offered).
    if (RzMes->currentIndex() + 1 == 14 && !pacoteItem(Pacote::Correntes)->isHidden()) {
        // marcado_ remembers the pair's last state, so one click can be told from the other. From
        // marcado_ false, ticking Contabil gives a = true, b = false: both become ticked and
        // marcado_ turns true. Unticking Correntes then gives b = false, and both are cleared.
        const bool a = pacoteMarcado(Pacote::Contabil), b = pacoteMarcado(Pacote::Correntes);
        if (!marcado_ && (a || b)) {
            marcaPacote(Pacote::Contabil, true);
            marcaPacote(Pacote::Correntes, true);
            marcado_ = true;
        } else if (marcado_ && (!a || !b)) {
            marcaPacote(Pacote::Contabil, false);
            marcaPacote(Pacote::Correntes, false);
            marcado_ = false;
        }
    } else {
        marcado_ = pacoteMarcado(Pacote::Contabil) && pacoteMarcado(Pacote::Correntes);
    }
    const bool fundos = pacoteMarcado(Pacote::Fundos);
    PbtnFund->setVisible(fundos);
    PbtnFund->setEnabled(fundos);
    ckcadfundo->setVisible(fundos);
    ckmovfundo->setVisible(fundos);
    ckcadfundo->setChecked(fundos);
    ckmovfundo->setChecked(fundos);
}

// An empty box means no entity. A code the run accepts is shown with its name, and a refused one
// leads to the search dialog.
void Tfrmmensais::editempresaExit() {
    const QString codigo = editempresa->text().trimmed();
    if (codigo.isEmpty()) {
        limpaEntidade();
        return;
    }
    if (run_->escolheEntidade(codigo)) {
        QString nome;
        // The code is taken back from the run, not from the box, so that it is compared in the
        // form the run holds.
        for (const auto& [emp, n] : run_->entidadesRelatorio())
            if (emp == run_->estado().ENTIDADE_SELECIONADA) nome = n;
        labelempresa->setText(nome);
        mostraEntidade(run_->estado().ENTIDADE_SELECIONADA, nome);
        return;
    }
    // Cleared before the search opens, so that cancelling the search leaves no entity selected
    // instead of the previous one.
    limpaEntidade();
    btnconsultaPreClick();
    editempresa->setFocus();
}

void Tfrmmensais::btnconsultaPreClick() {
    // An unset pesquisaEmpresa counts as a cancelled search. If nothing is picked or the run
    // refuses the pick, the current selection stays.
    const QString escolhida = pesquisaEmpresa ? pesquisaEmpresa() : QString();
    if (!escolhida.isEmpty() && run_->escolheEntidade(escolhida)) {
        QString nome;
        for (const auto& [emp, n] : run_->entidadesRelatorio())
            if (emp == run_->estado().ENTIDADE_SELECIONADA) nome = n;
        editempresa->setText(run_->estado().ENTIDADE_SELECIONADA);
        labelempresa->setText(nome);
        mostraEntidade(run_->estado().ENTIDADE_SELECIONADA, nome);
    }
    if (editempresa->isEnabled()) editempresa->setFocus();
}

void Tfrmmensais::RzBitBtn2Click() {
    if (abreCarregaXml) abreCarregaXml();
}

void Tfrmmensais::Timer1Timer() {
    // Measured from the start time instead of counting timeouts, so a late timeout loses no
    // seconds: 10:00:05 to 10:01:10 is 65 seconds and shows 00:01:05. A negative difference shows
    // as zero.
    const int s = evinicio_.secsTo(QTime::currentTime());
    evfim->setTime(QTime(0, 0).addSecs(std::max(0, s)));
}

void Tfrmmensais::BtnCancelarClick() {
    // Without a run there is nothing to interrupt, so the flag is set with no question asked.
    if (!emExecucao_) {
        run_->cancelFlag = 1;
        return;
    }
    // Asked here and now, while the run goes on: a Yes stops the statement it waits for.
    if (msg::sink().ask(QStringLiteral("Atenção"), QStringLiteral("Cancelar?"), false)) run_->cancela();
}

report::Report Tfrmmensais::relatorio_erros() {
    return reports::relatorio_erros(run_->conexao(), run_->logErros(),
                                    {QStringLiteral("MÊS DE REFERÊNCIA: ") + run_->estado().LBLREF});
}

void Tfrmmensais::BitBtn1Click() { report::preview(relatorio_erros(), this); }

void Tfrmmensais::Criarxmlparcialmente1Click() { panelParte->setVisible(!panelParte->isVisible()); }

// Copies the choices into run_, runs gera() outside the window's thread and returns its result.
// The copying is done first, on the window's thread, so the run needs no access to the controls.
monthly::MonthlyRun::Resultado Tfrmmensais::btngerarClick() {
    using Resultado = monthly::MonthlyRun::Resultado;
    // The window keeps handling events during a run, so a second call can arrive before the first
    // has returned.
    if (emExecucao_) return Resultado::Recusado;
    run_->mes = RzMes->currentIndex() + 1;
    run_->tipoPacote = COMBOTIPO->currentIndex();
    for (int k = 0; k < monthly::kPacotes; ++k) run_->marcados[size_t(k)] = pacoteMarcado(Pacote(k));
    const auto partes = caixasParte();
    for (size_t k = 0; k < partes.size(); ++k) run_->partesContasCorrentes[k] = partes[k]->isChecked();

    emExecucao_ = true;
    // The file label names this run's file only.
    lblarqatu->clear();
    congelaEscolhas();
    // Restores the window however the function is left. fimExecucao is called here if rodando_ is
    // still set, which covers a run that began but did not report its end.
    struct Fim {
        Tfrmmensais& w;
        ~Fim() {
            w.emExecucao_ = false;
            if (w.rodando_) w.fimExecucao();  // back to idle on every path
            w.liberaEscolhas();
        }
    } fim{*this};
    // Stays Falha unless gera() returns a value.
    Resultado r = Resultado::Falha;
    // The work captures r by reference, so this call must not return before gera() has ended.
    executaForaDaJanela(
        this, [&] { r = run_->gera(); },
        [this] {
            // The program asked to end (SIGTERM, SIGINT): the run stops as if cancelled.
            if (data::terminoPedido()) run_->cancela();
        });
    if (r == Resultado::Recusado && COMBOTIPO->currentIndex() < 0) {
        COMBOTIPO->setFocus();
        COMBOTIPO->showPopup();
    }
    if (r == Resultado::Recusado && run_->mes == 0) RzMes->setFocus();
    return r;
}

// Disables the controls that feed or alter the run and remembers how each one stood. BtnCancelar
// is left out so that the run can still be cancelled; evfim is included because its menu opens the
// parts panel.
void Tfrmmensais::congelaEscolhas() {
    escolhas_.clear();
    for (QWidget* c :
         std::initializer_list<QWidget*>{RzMes, COMBOTIPO, RzCheckList1, PnEntidade, ckcadfundo, ckmovfundo,
                                         pbtnConcilia, PbtnFund, pbtnreenvio, RzBitBtn2, panelParte, BitBtn1, evfim}) {
        // The earlier state is kept because some controls may already be disabled, such as
        // pbtnreenvio; enabling them all afterwards would offer choices that the type or month
        // rules out.
        escolhas_.emplace_back(c, c->isEnabled());
        c->setEnabled(false);
    }
}

void Tfrmmensais::liberaEscolhas() {
    for (auto& [c, ativo] : escolhas_)
        if (c) c->setEnabled(ativo);
    escolhas_.clear();
}

// ---- what the run shows besides the logs, progress bars and tabs (ExibeNaJanela) ----

void Tfrmmensais::processaEventos() {
    // A blocking wait for the window makes no sense on the window's own thread, so pending events
    // are handled directly.
    if (QThread::currentThread() == thread()) {
        QCoreApplication::processEvents();
        return;
    }
    // The window paints on its own thread. Now and then the run waits until the window has
    // handled what is pending (a click on "Cancela&r" among it), so that its next poll sees it.
    if (sincronia_.isValid() && sincronia_.elapsed() < 100) return;
    // The empty function does no work; the final true makes the caller wait until the window has
    // reached it. With the last wait at 0 ms, calls at 40 and 80 ms return at once and one at 120
    // ms waits.
    naJanela(
        this, [] {}, true);
    // Restarted after the wait, so time spent waiting on a busy window does not count towards the
    // next 100 ms.
    sincronia_.restart();
}

void Tfrmmensais::inicioExecucao() {
    // Waits for the window, so the buttons are swapped and the handlers of execucaoIniciada called
    // directly have finished before the run continues.
    naJanela(
        this,
        [this] {
            rodando_ = true;
            Timer1->start();
            evinicio_ = QTime::currentTime();
            btngerar->hide();
            BtnCancelar->show();
            emit execucaoIniciada();
        },
        true);
    // What the start set off (a click queued by a handler of the signal) is handled before the
    // run goes on.
    naJanela(
        this, [] {}, true);
    sincronia_.restart();
}

void Tfrmmensais::trabalhoConcluido() {
    naJanela(
        this,
        [this] {
            // The last time is written before the clock stops, so it shows the duration of the
            // work itself. A repeated call finds the timer inactive and leaves that time alone.
            if (!rodando_ || !Timer1->isActive()) return;
            Timer1Timer();
            Timer1->stop();
        },
        true);
}

void Tfrmmensais::fimExecucao() {
    naJanela(this, [this] {
        // Both the run and the cleanup in btngerarClick may get here. The second call finds
        // rodando_ false, so execucaoTerminada is not emitted twice for one start.
        if (!rodando_) return;
        rodando_ = false;
        Timer1->stop();
        btngerar->show();
        BtnCancelar->hide();
        emit execucaoTerminada();
    });
}

void ligaJanelaPrincipal(Tfrmmensais* janela) {
    auto bloqueia = [](bool sim) {
        // The main window is looked up at each signal instead of being captured, so it may be
        // absent or created later.
        if (auto* p = FrmPrincipalZovran) p->bloqueiaFuncoes(sim);
    };
    // janela is also the context object, so both connections end with it.
    QObject::connect(janela, &Tfrmmensais::execucaoIniciada, janela, [bloqueia] { bloqueia(true); });
    QObject::connect(janela, &Tfrmmensais::execucaoTerminada, janela, [bloqueia] { bloqueia(false); });
}

// Registers a factory under the window's name. aoCriar receives the new window before the caller
// does, which is the moment to add packages with oferecePacote or set the functions that open
// other windows.
void registraJanelaMensais(std::function<void(Tfrmmensais*)> aoCriar) {
    registraJanela(QStringLiteral("Tfrmmensais"), [aoCriar](QWidget* parent) -> QWidget* {
        // The run needs the data module's connection, so without it no window is created and the
        // caller gets null.
        if (!data::DM) return nullptr;
        // Filled when the window is created, not when it is registered, so it carries the user and
        // layout year in force at that moment. A window already open keeps the values it was
        // given.
        monthly::RunConfig cfg;
        cfg.ini = data::leitorZovranIni();
        cfg.loginUsuario = data::LOGIN_USUARIO;
        cfg.versaoEventos = data::VERSAO_EVENTOS_PCASP;
        cfg.versaoPrograma = xml::VERSAO_PROGRAMA();
        cfg.anoLayout = data::ANO_LAYOUT;
        auto* janela = new Tfrmmensais(data::DM->Conexao.connection(), cfg, parent);
        if (aoCriar) aoCriar(janela);
        return janela;
    });
}

}  // namespace zovran::ui
