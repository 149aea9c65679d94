/*
 * Marks planning records for re-sending, lists those marked for the chosen type and removes marks.
 * The type combo drives the window: choosing a type reloads the list, and tipo() gives it to the
 * calls into planning, which do the database work. Adicionar marks either the whole type or the
 * one record returned by escolhe; Remover takes the key of the current row from linhas_. Both
 * reload through carregaLista, which keeps linhas_ and the grid in step, row for row.
 */
#include "ui/planning/UCadPlanej.h"

#include "core/data/AppException.h"
#include "core/data/BaseDados.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/CoresGrade.h"
#include "ui/planning/UCadLegis.h"
#include "ui/planning/UPesqPlanejamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zovran::ui {
namespace {

// The Remover box's answers.
enum class Remocao { Selecao, Todos, Cancelar };

// Asks what to remove. An answer other than the two removal buttons counts as Cancelar, so closing
// the box removes nothing. The trailing spaces lengthen the text to widen the box.
Remocao perguntaRemocao(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zovran 2010"),
                    QStringLiteral("Selecione uma das opções...") + QString(56, u' '), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("CaixaRemocao"));
    auto* selecao = box.addButton(QStringLiteral("Remover &Seleção"), QMessageBox::YesRole);
    auto* todos = box.addButton(QStringLiteral("Remover &Todos"), QMessageBox::NoRole);
    auto* cancelar = box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(selecao), static_cast<QAbstractButton*>(todos),
                               static_cast<QAbstractButton*>(cancelar)}) {
        b->setFixedWidth(110);
        b->setCursor(Qt::PointingHandCursor);
    }
    box.setEscapeButton(cancelar);
    box.exec();
    if (box.clickedButton() == selecao) return Remocao::Selecao;
    if (box.clickedButton() == todos) return Remocao::Todos;
    return Remocao::Cancelar;
}

}  // namespace

TFrmCadPlanej::TFrmCadPlanej(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setObjectName(QStringLiteral("FrmCadPlanej"));
    setWindowTitle(QStringLiteral("Acerto do Cadastro de Planejamento"));
    auto* v = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Tipo de Cadastro"), this));
    COMBOTIPO = new QComboBox(this);
    COMBOTIPO->setObjectName(QStringLiteral("COMBOTIPO"));
    COMBOTIPO->addItems(planning::itensTipoCadastro());
    // Adding items to an empty combo selects the first one; -1 undoes this, so the handlers can
    // tell that no type was chosen.
    COMBOTIPO->setCurrentIndex(-1);
    topo->addWidget(COMBOTIPO);
    // The status combo is shown, so an alteration can be marked too.
    lblStatus = new QLabel(QStringLiteral("Status do Envio"), this);
    topo->addWidget(lblStatus);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems(planning::itensStatusReenvio());
    cbTipo->setCurrentIndex(-1);
    topo->addWidget(cbTipo);
    topo->addStretch();
    v->addLayout(topo);

    auto* acoes = new QHBoxLayout;
    CkAdiciona = new QCheckBox(QStringLiteral("Adicionar todos os Registros do Tipo de Cadastro"), this);
    CkAdiciona->setObjectName(QStringLiteral("CkAdiciona"));
    acoes->addWidget(CkAdiciona);
    acoes->addStretch();
    RzBitBtn3 = new QPushButton(QStringLiteral("Adicionar"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    RzBitBtn1 = new QPushButton(QStringLiteral("Remover"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    for (QPushButton* b : {RzBitBtn3, RzBitBtn1}) {
        b->setAutoDefault(false);
        acoes->addWidget(b);
    }
    v->addLayout(acoes);

    v->addWidget(new QLabel(QStringLiteral("Inserir abaixo os Registros que deseja Reenviar"), this));
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(DBGrid1);
    v->addWidget(DBGrid1);

    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    baixo->addWidget(BitBtn2);
    v->addLayout(baixo);
    auto* barra = new QStatusBar(this);
    StatusBar = new QLabel(barra);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    barra->addWidget(StatusBar, 1);
    barra->setSizeGripEnabled(false);
    v->addWidget(barra);

    COMBOTIPO->installEventFilter(this);
    cbTipo->installEventFilter(this);
    connect(COMBOTIPO, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Clearing the combo also signals a change, with -1, for which there is no type to list.
        if (i >= 0) COMBOTIPOChange();
    });
    connect(RzBitBtn3, &QPushButton::clicked, this, &TFrmCadPlanej::RzBitBtn3Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmCadPlanej::RzBitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

bool TFrmCadPlanej::eventFilter(QObject* alvo, QEvent* e) {
    // In the two combos Enter and the down arrow go to the next control, the up arrow back.
    if (e->type() == QEvent::KeyPress && (alvo == COMBOTIPO || alvo == cbTipo)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Returning true consumes the key; otherwise the arrow would also change the combo's
        // choice.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, e);
}

// The index is cast straight to the enum, so the items of itensTipoCadastro() must keep the enum's
// order. Check that a type is chosen before calling: -1 is no TipoCadastro.
planning::TipoCadastro TFrmCadPlanej::tipo() const { return planning::TipoCadastro(COMBOTIPO->currentIndex()); }

// Empties the old type's rows before the query, then preselects the first status, so picking a
// type is enough to use Adicionar.
void TFrmCadPlanej::COMBOTIPOChange() {
    linhas_.clear();
    DBGrid1->setRowCount(0);
    StatusBar->clear();
    carregaLista();
    cbTipo->setCurrentIndex(0);
}

// Reads the marks of the current type and rebuilds the grid. If the read fails, the error is
// reported and the list is left empty, so rows of another type cannot remain under the new titles.
void TFrmCadPlanej::carregaLista() {
    try {
        linhas_ = planning::marcados(cn_, tipo());
    } catch (const std::exception& e) {
        linhas_.clear();
        data::AppException(e);
    }
    const QStringList colunas = planning::colunasMarcados(tipo());
    // clear() drops the header texts as well as the cells, so the titles are set again each time.
    // The column names serve both as titles and as field names in the rows.
    DBGrid1->clear();
    DBGrid1->setColumnCount(int(colunas.size()));
    DBGrid1->setHorizontalHeaderLabels(colunas);
    DBGrid1->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r)
        for (int c = 0; c < colunas.size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(linhas_[size_t(r)][colunas[c]].toString()));
    // Makes the first row current, so Remover has a key to work with right after loading.
    if (!linhas_.empty()) DBGrid1->setCurrentCell(0, 0);
    StatusBar->setText(planning::textoMarcados(int(linhas_.size())));
}

// Opens the pick window that fits the type and returns the chosen record's key, or empty
// parameters when the window is closed without OK.
db::Params TFrmCadPlanej::escolhe() {
    const planning::TipoCadastro t = tipo();
    if (t == planning::TipoCadastro::Legislacao) {
        TFrmCadLegis dialogo(cn_, this);
        // TFrmCadLegis also ends as rejected when its row in editing is refused, so such an act is
        // not marked.
        if (dialogo.exec() != QDialog::Accepted) return {};
        const planning::Ato a = dialogo.atoAtual();
        // An act is identified by three values, in the order number, year, type; the other types
        // use the single key given by their pick window.
        return planning::chave(t, {a.numero, a.ano, a.tipo});
    }
    std::unique_ptr<TFrmPesqPlanejamento> dialogo;
    if (t == planning::TipoCadastro::Programas)
        dialogo = std::make_unique<TFrmPesqPrograma>(cn_, this);
    else if (t == planning::TipoCadastro::Acoes)
        dialogo = std::make_unique<TFrmPesqProjativ>(cn_, this);
    else
        dialogo = std::make_unique<TFrmPesMetas>(cn_, this);
    if (dialogo->exec() != QDialog::Accepted) return {};
    return planning::chave(t, {dialogo->chave()});
}

// Checks the type and the status first, since both are turned into values by their combo index.
// With the box ticked the whole type is marked after a question; otherwise one chosen record is.
void TFrmCadPlanej::RzBitBtn3Click() {
    if (COMBOTIPO->currentIndex() < 0) {
        msg::warning(QStringLiteral("Selecione um Tipo de Cadastro antes de adicionar um registro!"));
        COMBOTIPO->setFocus();
        return;
    }
    if (cbTipo->currentIndex() < 0) {
        msg::warning(QStringLiteral("Selecione o Status do Reenvio antes de adicionar um registro!"));
        COMBOTIPO->setFocus();
        return;
    }
    const QString letra = planning::letraStatus(cbTipo->currentIndex());
    try {
        if (CkAdiciona->isChecked()) {
            // Declining leaves at once: nothing was written, so the list needs no reload.
            if (!msg::ask(planning::perguntaMarcaTodos(tipo(), cbTipo->currentText()), false)) return;
            planning::marcaTodos(cn_, tipo(), letra);
        } else {
            const db::Params chave = escolhe();
            // An empty key means the pick window was dismissed, and nothing is marked.
            if (!chave.empty()) planning::marca(cn_, tipo(), chave, letra);
        }
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // Reached after an error too, so the list shows what the database holds. The focus then goes
    // back to Adicionar, ready for the next record.
    carregaLista();
    RzBitBtn3->setFocus();
}

// Removes the mark of the current row or those of the whole type, as answered in the box, and
// reloads the list.
void TFrmCadPlanej::RzBitBtn1Click() {
    if (COMBOTIPO->currentIndex() < 0) {
        msg::warning(QStringLiteral("Selecione um Tipo de Cadastro Antes de Adicionar um Registro!"));
        COMBOTIPO->setFocus();
        return;
    }
    const Remocao escolha = perguntaRemocao(this);
    if (escolha == Remocao::Cancelar) return;
    const int r = DBGrid1->currentRow();
    // The key comes from the loaded row, not from the texts in the grid. With no current row it
    // stays empty and neither removal runs.
    const db::Params chave =
        r >= 0 && r < int(linhas_.size()) ? planning::chaveDaLinha(tipo(), linhas_[size_t(r)]) : db::Params{};
    try {
        if (!chave.empty()) {
            if (escolha == Remocao::Selecao)
                planning::desmarca(cn_, tipo(), chave);
            else
                planning::desmarcaTodos(cn_, tipo());
        }
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    carregaLista();
}

// Opens the window modally on the data module's shared connection and returns when it is closed.
// data::DM must already exist, as it is used here without a test.
void abreCadPlanej(QWidget* parent) {
    TFrmCadPlanej janela(data::DM->Conexao.connection(), parent);
    janela.exec();
}

}  // namespace zovran::ui
