/*
 * Marks register entries to be sent again for a month, or removes those marks, and lists the
 * current ones. The month and type boxes feed COMBOTIPOChange(), which opens the matching query in
 * cdsQuery and shows it in the grid. Adding takes either the whole type or one entry from that
 * type's pick list; removing starts from the current row of cdsQuery. Both turn the key texts into
 * parameters with cadastros::chaveReenvio(), leave the database work to the cadastros functions,
 * and then reload the list.
 */
#include "ui/monthly_forms/UReenvio.h"

#include "core/cadastros/Reenvio.h"
#include "core/comum/Meses.h"
#include "platform/messages/MessageSink.h"
#include "ui/monthly_forms/ConsultaCadastros.h"
#include "ui/monthly_forms/GradeRegistros.h"
#include "ui/monthly_forms/LocalizaConta.h"
#include "ui/monthly_forms/LocalizaEmpenho.h"
#include "ui/monthly_forms/PesqFornecedor.h"
#include "ui/monthly_forms/uPesqContratos.h"
#include "ui/shell/LocalizaEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {

// The key texts of the dataset's current row; empty when the dataset has no row.
QStringList chaveDe(const db::RowSet& ds, const QStringList& campos) {
    // The texts come in the order of campos, which matters for keys of two parts. An empty list
    // means there is no row to take a key from.
    if (!ds.isOpen() || ds.isEmpty()) return {};
    QStringList t;
    for (const QString& c : campos) t << ds.field(c).toTrimmed();
    return t;
}

// A pick list shown modally; on OK the key of its dataset's current row.
template <typename Dialogo>
QStringList escolhe(Dialogo& d, const db::RowSet& ds, const QStringList& campos) {
    // The dataset belongs to the dialog, so its key has to be read while the dialog still exists;
    // the callers keep it as a local until this returns.
    return d.exec() == QDialog::Accepted ? chaveDe(ds, campos) : QStringList{};
}

}  // namespace

TfrmReenvio::TfrmReenvio(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setWindowTitle(QStringLiteral("..:: Acerta Cadastros para Reenvio ::.."));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Relacionar Cadastros para Reenvio"), this);
    titulo->setStyleSheet(
        QStringLiteral("color: white; font: bold 15px Tahoma; background: qlineargradient(x1:0, "
                       "y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7);"));
    v->addWidget(titulo);

    auto* g = new QGridLayout;
    RzMes = new QComboBox(this);
    RzMes->setObjectName(QStringLiteral("RzMes"));
    RzMes->addItems(comum::nomesDosMeses());
    COMBOTIPO = new QComboBox(this);
    COMBOTIPO->setObjectName(QStringLiteral("COMBOTIPO"));
    // The items follow the order of tiposReenvio(), so the box's index serves directly as the type
    // number and as the index into that list. Sorting or filtering the items would break this.
    for (const cadastros::DescricaoReenvio& t : cadastros::tiposReenvio()) COMBOTIPO->addItem(t.item);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Index 0 and 1 are the same numbers that RzBitBtn3Click() passes to statusReenvio(), so the
    // two texts must keep this order.
    cbTipo->addItems({cadastros::textoStatusReenvio(0), cadastros::textoStatusReenvio(1)});
    // At opening nothing is chosen.
    for (QComboBox* c : {RzMes, COMBOTIPO, cbTipo}) c->setCurrentIndex(-1);
    g->addWidget(new QLabel(QStringLiteral("Mês de Referência"), this), 0, 0);
    g->addWidget(RzMes, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Tipo de Cadastro"), this), 0, 1);
    g->addWidget(COMBOTIPO, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Status do Envio"), this), 0, 2);
    g->addWidget(cbTipo, 1, 2);
    RzBitBtn3 = new QPushButton(QStringLiteral("Adicionar"), this);
    RzBitBtn1 = new QPushButton(QStringLiteral("Remover"), this);
    g->addWidget(RzBitBtn3, 1, 3);
    g->addWidget(RzBitBtn1, 1, 4);
    CkAdiciona = new QCheckBox(QStringLiteral("Adicionar todos os Registros do Tipo de Cadastro"), this);
    g->addWidget(CkAdiciona, 2, 0, 1, 5);
    v->addLayout(g);

    v->addWidget(new QLabel(QStringLiteral("Inserir abaixo os Registros que deseja Reenviar"), this));
    wwDBGrid1 = new GradeRegistros(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->horizontalHeader()->setSectionsClickable(true);
    v->addWidget(wwDBGrid1, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    v->addWidget(StatusBar1);
    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    baixo->addWidget(BitBtn2);
    v->addLayout(baixo);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in another control
    // could then click one of them.
    for (QPushButton* b : {RzBitBtn3, RzBitBtn1, BitBtn2}) b->setAutoDefault(false);

    connect(RzMes, &QComboBox::currentIndexChanged, this, [this] { COMBOTIPOChange(); });
    connect(COMBOTIPO, &QComboBox::currentIndexChanged, this, [this] { COMBOTIPOChange(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &TfrmReenvio::RzBitBtn3Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TfrmReenvio::RzBitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // A title click sorts the listed rows, alternating (the lists hold no memo or binary column).
    connect(wwDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, wwDBGrid1, &GradeRegistros::ordenaAlternando);
    resize(820, 520);
}

// The index -1 of an empty choice gives 0, which the callers test as no month; the first item
// gives 1 and the twelfth 12.
int TfrmReenvio::mes() const { return RzMes->currentIndex() + 1; }

// Reloads the list for the chosen month and type; the add and remove buttons also call it to
// refresh. The old rows are cleared before the test, so an incomplete choice leaves an empty grid
// and a closed cdsQuery, and chaveDe() then finds no key to remove.
void TfrmReenvio::COMBOTIPOChange() {
    cdsQuery.close();
    wwDBGrid1->limpa();
    StatusBar1->clear();
    const int tipo = COMBOTIPO->currentIndex();
    if (!cadastros::tipoValido(tipo) || mes() == 0) return;
    const auto consulta = cadastros::listaReenvio(tipo, mes());
    cdsQuery.open(cn_, consulta.sql, consulta.params);
    std::vector<ColunaGrade> colunas;
    const QStringList& titulos = cadastros::tiposReenvio()[size_t(tipo)].titulos;
    const auto& cols = cdsQuery.columns().all();
    // Titles are matched to the query's columns by position, so both must be in the same order.
    // value() gives an empty title when there are fewer titles than columns.
    for (size_t i = 0; i < cols.size(); ++i) colunas.push_back({cols[i].name, titulos.value(qsizetype(i))});
    wwDBGrid1->defineColunas(colunas);
    wwDBGrid1->carrega(cdsQuery);
    StatusBar1->setText(cadastros::textoContagemReenvio(cdsQuery.recordCount()));
}

// Month, type and status are checked in that order, and the first one missing gets the focus. The
// type must be valid before it is used as an index into tiposReenvio().
void TfrmReenvio::RzBitBtn3Click() {
    const int m = mes();
    if (m == 0) {
        msg::info(QStringLiteral("Selecione um Mês de Referência antes de adicionar um registro!"));
        RzMes->setFocus();
        return;
    }
    const int tipo = COMBOTIPO->currentIndex();
    if (!cadastros::tipoValido(tipo)) {
        msg::info(QStringLiteral("Selecione um Tipo de Cadastro antes de adicionar um registro!"));
        COMBOTIPO->setFocus();
        return;
    }
    if (cbTipo->currentIndex() < 0) {
        msg::info(QStringLiteral("Selecione o Status do Reenvio antes de adicionar um registro!"));
        cbTipo->setFocus();
        return;
    }
    const QString status = cadastros::statusReenvio(cbTipo->currentIndex());
    if (CkAdiciona->isChecked()) {
        // The question is the type's own text followed by the status shown in the box. Declining
        // leaves before anything is marked or reloaded.
        if (!msg::ask(cadastros::tiposReenvio()[size_t(tipo)].pergunta + cbTipo->currentText() + u'?')) return;
        cadastros::marcaTodos(cn_, tipo, m, status);
    } else {
        db::Params chave;
        // chave is filled by chaveReenvio(), and the entry is marked only if that call reports
        // success. The month and status travel separately from the key.
        if (cadastros::chaveReenvio(tipo, escolheRegistro(tipo), chave))
            cadastros::marcaRegistro(cn_, tipo, m, status, chave);
    }
    COMBOTIPOChange();
}

// Opens the pick list that belongs to the type and returns the key of the chosen row. The field
// names must exist in that dialog's dataset. Cancelling gives an empty list, the same as a type
// without a pick list.
QStringList TfrmReenvio::escolheRegistro(int tipo) {
    switch (tipo) {
        case cadastros::REENVIO_FORNECEDORES: {
            TFrmPesqFornecedor d(cn_, this);
            return escolhe(d, d.Query1, {QStringLiteral("Codigo")});
        }
        case cadastros::REENVIO_CONTRATOS: {
            TfrmPesqContratos d(cn_, this);
            return escolhe(d, d.cdsContratos, {QStringLiteral("CODIGO")});
        }
        case cadastros::REENVIO_CONVENIOS: {
            TFrmlocalizaConvenio d(cn_, this);
            return escolhe(d, d.query1, {QStringLiteral("convenio")});
        }
        // This key has two parts, group first and then code, and chaveReenvio() receives them in
        // that order. The two amendment types likewise give the contract or agreement first and
        // DTLAN second.
        case cadastros::REENVIO_APLICACAO: {
            TFrmPesquisaVinculo d(this);
            return escolhe(d, d.cdsLocVinculo, {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")});
        }
        case cadastros::REENVIO_BANCARIO: {
            TFrmpesqconta d(cn_, this);
            return escolhe(d, d.cdsLocDescon, {QStringLiteral("CONTA")});
        }
        case cadastros::REENVIO_EMPENHOS: {
            TfrmlocalizaEmpenho d(cn_, this);
            return escolhe(d, d.QUERY1, {QStringLiteral("PKEMP")});
        }
        case cadastros::REENVIO_ADIT_CONTRATO: {
            TFrmLocalizaContratoAditamento d(cn_, this);
            return escolhe(d, d.query1, {QStringLiteral("CONTRATO"), QStringLiteral("DTLAN")});
        }
        case cadastros::REENVIO_ADIT_CONVENIO: {
            TFrmlocalizaConvenioAditamento d(cn_, this);
            return escolhe(d, d.query1, {QStringLiteral("CONVENIO"), QStringLiteral("DTLAN")});
        }
        default:
            return {};
    }
}

TfrmReenvio::Remocao TfrmReenvio::escolheRemocao() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zovran 2010"),
                    QStringLiteral("Selecione uma das opções...") + QString(48, u' '), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("CaixaRemocao"));
    QPushButton* todos = box.addButton(QStringLiteral("Remover Todos"), QMessageBox::AcceptRole);
    QPushButton* selecao = box.addButton(QStringLiteral("Remover &Seleção"), QMessageBox::AcceptRole);
    QPushButton* cancelar = box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
    for (QPushButton* b : {todos, selecao, cancelar}) {
        b->setFixedWidth(110);
        b->setCursor(Qt::PointingHandCursor);
    }
    // Escape or closing the box counts as a click on this button, so neither can lead to a
    // removal.
    box.setEscapeButton(cancelar);
    box.exec();
    // The buttons are custom ones, so the choice is read by comparing pointers with
    // clickedButton() and not from the result of exec().
    if (box.clickedButton() == todos) return REMOVER_TODOS;
    if (box.clickedButton() == selecao) return REMOVER_SELECAO;
    return REMOVER_CANCELAR;
}

// The month is not asked for here. Without one the list is empty, so the question still appears
// but no key is found and nothing is removed.
void TfrmReenvio::RzBitBtn1Click() {
    const int tipo = COMBOTIPO->currentIndex();
    if (!cadastros::tipoValido(tipo)) {
        msg::info(QStringLiteral("Selecione um Tipo de Cadastro Antes de Adicionar um Registro!"));
        COMBOTIPO->setFocus();
        return;
    }
    const Remocao escolha = escolheRemocao();
    if (escolha == REMOVER_CANCELAR) return;
    // The key of the listed row: with no list, or a blank key, nothing changes.
    const QStringList campos = cadastros::tiposReenvio()[size_t(tipo)].chavesLista;
    const QStringList chave = chaveDe(cdsQuery, campos);
    // Removing all also needs a listed row with a key, though that key is not used there. Only the
    // first part is tested for blank; the whole key is left to chaveReenvio().
    if (!chave.isEmpty() && !chave.front().isEmpty()) {
        if (escolha == REMOVER_TODOS) {
            // Only the type is passed, not the month chosen in the window.
            cadastros::removeTodos(cn_, tipo);
        } else {
            db::Params p;
            if (cadastros::chaveReenvio(tipo, chave, p)) cadastros::removeRegistro(cn_, tipo, p);
        }
    }
    COMBOTIPOChange();
}

}  // namespace zovran::ui
