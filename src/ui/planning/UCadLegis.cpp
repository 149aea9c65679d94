/*
 * Edits the register of legislation acts in a grid laid over the record set cadastro.cdslegis.
 * carrega copies the records into the grid, celulaAlterada writes a changed cell back into the
 * record being edited, and postaLinha has the register save it and reloads the grid. Grid row n
 * stands for record n + 1, and the methods rely on that match when they move the record cursor.
 * carregando_ is raised while code fills the grid, so that its signals are not taken for user
 * edits. Closing passes through done, which settles a row still in editing.
 */
#include "ui/planning/UCadLegis.h"

#include "core/data/AppException.h"
#include "ui/common/CoresGrade.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zovran::ui {
namespace {

// Grid columns and the fields they edit.
const QStringList kTitulos = {QStringLiteral("Tipo"),     QStringLiteral("Núm.Legis."),  QStringLiteral("Ano"),
                              QStringLiteral("Dt.Publ."), QStringLiteral("Dt.Vigência"), QStringLiteral("Descrição")};
// Parallel to kTitulos: the position is the grid column. Moving an entry means changing kTitulos,
// kColTipo and ehData as well.
const QStringList kCampos = {QStringLiteral("TIPO"),   QStringLiteral("NUMERO"), QStringLiteral("ANO"),
                             QStringLiteral("DTPUBL"), QStringLiteral("DTVIGE"), QStringLiteral("DESCRICAO")};
constexpr int kColTipo = 0;
// Dates are shown and read back with this one format; the two uses must stay equal or reloaded
// dates would no longer parse.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

bool ehData(int coluna) { return coluna == 3 || coluna == 4; }

// The "Tipo" column picks one of the act kinds (CdSTipoLei) and stores its whole text.
class DelegadoTipo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        if (index.column() != kColTipo) return new QLineEdit(parent);
        auto* c = new QComboBox(parent);
        c->addItems(planning::tiposLegislacao());
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for a stored text outside the list, and the combo then opens with
            // nothing chosen.
            c->setCurrentIndex(c->findText(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // Changing the item's text fires cellChanged, which is how the choice reaches the
            // record through celulaAlterada.
            model->setData(index, c->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

TFrmCadLegis::TFrmCadLegis(db::Connection& cn, QWidget* parent) : QDialog(parent), cadastro(cn) {
    setObjectName(QStringLiteral("FrmCadLegis"));
    setWindowTitle(QStringLiteral("Acerto de Legislação"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Acerto de Legislação"), this);
    titulo->setStyleSheet(
        QStringLiteral("color: white; font: bold 15px Tahoma; background: qlineargradient(x1:0, "
                       "y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7);"));
    v->addWidget(titulo);

    auto* nav = new QHBoxLayout;
    auto botao = [this, nav](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press
        // one of them while the user works in the grid.
        b->setAutoDefault(false);
        nav->addWidget(b);
        return b;
    };
    btnPrimeiro = botao("btnPrimeiro", QStringLiteral("|<"));
    btnAnterior = botao("btnAnterior", QStringLiteral("<"));
    btnProximo = botao("btnProximo", QStringLiteral(">"));
    btnUltimo = botao("btnUltimo", QStringLiteral(">|"));
    btnInsere = botao("btnInsere", QStringLiteral("+"));
    btnExclui = botao("btnExclui", QStringLiteral("-"));
    btnGrava = botao("btnGrava", QStringLiteral("✓"));
    nav->addStretch();
    v->addLayout(nav);

    grade = new QTableWidget(this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setColumnCount(int(kTitulos.size()));
    grade->setHorizontalHeaderLabels(kTitulos);
    grade->verticalHeader()->hide();
    grade->setItemDelegate(new DelegadoTipo(grade));
    grade->horizontalHeader()->setStretchLastSection(true);
    pintaGradeRegistros(grade);
    v->addWidget(grade);

    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnOk->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    baixo->addWidget(BtnOk);
    baixo->addWidget(BtnCancelar);
    v->addLayout(baixo);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade, &QTableWidget::cellChanged, this, &TFrmCadLegis::celulaAlterada);
    connect(grade, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        // Moving between columns of one row does not post, nor do the cursor moves made by carrega
        // and novaLinha.
        if (carregando_ || linha == anterior) return;
        const auto estado = cadastro.cdslegis.state();
        if (estado == db::RowSetState::Edit || estado == db::RowSetState::Insert) {
            if (!postaLinha()) {
                // Refused: the row stays in editing and keeps the cursor.
                QMetaObject::invokeMethod(
                    this, [this, anterior] { vaiPara(anterior); }, Qt::QueuedConnection);
                return;
            }
        }
        if (linha >= 0 && linha < cadastro.cdslegis.recordCount()) cadastro.cdslegis.setRecNo(linha + 1);
    });
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { vaiPara(0); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { vaiPara(std::max(0, grade->currentRow() - 1)); });
    // On the last row this asks for a row past the end, which vaiPara ignores.
    connect(btnProximo, &QPushButton::clicked, this, [this] { vaiPara(grade->currentRow() + 1); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { vaiPara(grade->rowCount() - 1); });
    connect(btnInsere, &QPushButton::clicked, this, &TFrmCadLegis::novaLinha);
    connect(btnExclui, &QPushButton::clicked, this, &TFrmCadLegis::excluiLinha);
    connect(btnGrava, &QPushButton::clicked, this, [this] { postaLinha(); });
}

void TFrmCadLegis::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can get more than one show event; the flag keeps the register from being opened
    // again and the grid from being rebuilt.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrmCadLegis::FormShow() {
    try {
        cadastro.abre();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // Runs even after a failed opening, so the grid matches the record set, empty when that is
    // closed.
    carrega();
}

// Rebuilds the whole grid from the record set. The loop moves the record cursor, so its position
// is saved first and put back afterwards, and the grid's current cell is then set to match.
void TFrmCadLegis::carrega() {
    carregando_ = true;
    db::RowSet& r = cadastro.cdslegis;
    const int atual = r.isOpen() ? r.recNo() : 0;
    grade->setRowCount(0);
    grade->setRowCount(r.isOpen() ? r.recordCount() : 0);
    int linha = 0;
    if (r.isOpen()) {
        for (r.first(); !r.eof(); r.next(), ++linha)
            for (int c = 0; c < kCampos.size(); ++c) {
                // A null field becomes an empty cell; the date columns are formatted, the rest
                // shown as text.
                const db::Field f = r[kCampos[c]];
                const QString texto = f.isNull()  ? QString()
                                      : ehData(c) ? f.toDate().toString(kFormatoData)
                                                  : f.toString();
                grade->setItem(linha, c, new QTableWidgetItem(texto));
            }
        if (atual > 0 && atual <= r.recordCount())
            r.setRecNo(atual);
        else if (r.recordCount() > 0)
            r.first();
    }
    // currentColumn() is -1 when there is no current cell, hence the lower limit of 0.
    if (r.isOpen() && r.recordCount() > 0) grade->setCurrentCell(r.recNo() - 1, std::max(0, grade->currentColumn()));
    carregando_ = false;
}

// Moves the grid cursor and ignores a row outside the grid. The record cursor follows through the
// currentCellChanged handler.
void TFrmCadLegis::vaiPara(int linha) {
    if (linha < 0 || linha >= grade->rowCount()) return;
    grade->setCurrentCell(linha, std::max(0, grade->currentColumn()));
}

// Copies one edited cell into the record. The first change in a row puts the record in editing;
// later ones find it there and just set their field. Nothing is saved until the row is posted.
void TFrmCadLegis::celulaAlterada(int linha, int coluna) {
    if (carregando_) return;
    db::RowSet& r = cadastro.cdslegis;
    try {
        if (r.state() == db::RowSetState::Browse) {
            if (linha >= r.recordCount()) return;
            // recNo counts from 1 and grid rows from 0, so row 0 is record 1. The cursor must be
            // placed before edit(), which acts on the current record.
            r.setRecNo(linha + 1);
            r.edit();
        }
        const QString texto = grade->item(linha, coluna)->text();
        db::Value valor;
        if (ehData(coluna)) {
            // A text that is no real date, such as "31/02/2010" or an erased cell, leaves valor as
            // it was built, without a date.
            const QDate d = QDate::fromString(texto.trimmed(), kFormatoData);
            if (d.isValid()) valor = d;
        } else {
            valor = texto;
        }
        r.setValue(kCampos[coluna], valor);
    } catch (const std::exception& e) {
        data::AppException(e);
    }
}

// Returns false both when the register refuses the row and when saving throws. The grid is
// reloaded just on success, so a refused row keeps what was typed.
bool TFrmCadLegis::postaLinha() {
    bool ok = false;
    try {
        ok = cadastro.posta();
    } catch (const std::exception& e) {
        data::AppException(e);
        return false;
    }
    if (ok) carrega();
    return ok;
}

// Settles a row still in editing before adding another; if that one is refused, no new row is
// begun.
void TFrmCadLegis::novaLinha() {
    const auto estado = cadastro.cdslegis.state();
    if ((estado == db::RowSetState::Edit || estado == db::RowSetState::Insert) && !postaLinha()) return;
    cadastro.cdslegis.append();
    // The record set is already inserting here, so without the flag the move to the new row would
    // try to post the record while it is still blank.
    carregando_ = true;
    const int linha = grade->rowCount();
    grade->insertRow(linha);
    for (int c = 0; c < kCampos.size(); ++c) grade->setItem(linha, c, new QTableWidgetItem);
    grade->setCurrentCell(linha, kColTipo);
    carregando_ = false;
}

void TFrmCadLegis::excluiLinha() {
    db::RowSet& r = cadastro.cdslegis;
    // A row being inserted is not stored yet: cancelling it is the whole deletion, and the reload
    // removes its grid row.
    if (r.state() == db::RowSetState::Insert) {
        r.cancel();
        carrega();
        return;
    }
    // Pending changes are dropped first, since the record is about to be deleted anyway.
    if (r.state() == db::RowSetState::Edit) r.cancel();
    const int linha = grade->currentRow();
    if (linha < 0 || linha >= r.recordCount()) return;
    r.setRecNo(linha + 1);
    try {
        cadastro.exclui();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    carrega();
}

// Confirmar, Cancelar and Esc all end here, so the row in editing is posted on cancelling too.
void TFrmCadLegis::done(int r) {
    // A row still in editing is posted; refused, it is dropped and nothing is picked.
    const auto estado = cadastro.cdslegis.state();
    if (estado == db::RowSetState::Edit || estado == db::RowSetState::Insert) {
        bool ok = false;
        try {
            ok = cadastro.posta();
        } catch (const std::exception& e) {
            data::AppException(e);
        }
        if (!ok) {
            // The state is read again because posta may have left editing before it failed.
            // Rejected then replaces the caller's result: Confirmar's 1 becomes 0, and an opener
            // testing for Accepted takes no act.
            const auto agora = cadastro.cdslegis.state();
            if (agora == db::RowSetState::Edit || agora == db::RowSetState::Insert) cadastro.cdslegis.cancel();
            r = QDialog::Rejected;
        }
    }
    QDialog::done(r);
}

}  // namespace zovran::ui
