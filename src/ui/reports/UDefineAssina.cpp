/*
 * Builds a dialog of three signature blocks and moves their contents between the widgets and the
 * stored signature records. Showing the dialog or picking another entity sets VarCodEMP, reloads
 * the records through cadastro_ and redraws all the blocks. Picking a role fills one block from
 * the entity's officer and touches no record. Confirming gathers the blocks and writes them under
 * VarCodEMP, so that code must be set before a block is filled or saved.
 */
#include "ui/reports/UDefineAssina.h"

#include "platform/messages/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zovran::ui {

using reports::LadoAssinatura;

namespace {

// Upper case as the user types, keeping the cursor where it was.
void maiusculas(QLineEdit* e) {
    // textEdited reports only the user's edits, so the setText below does not call this lambda
    // again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString u = t.toUpper();
        if (u == t) return;
        // setText sends the cursor to the end, hence the saved position: "b" typed inside "AC"
        // gives "AbC" with the cursor at 2, and it is still at 2 in "ABC".
        const int pos = e->cursorPosition();
        e->setText(u);
        e->setCursorPosition(pos);
    });
}

// Same order as the arrays in the constructor. Each code is the suffix of the object names and the
// slot that PREENCHE_ASSINATURA receives.
const char* const kSlots[] = {"ESQ", "CEN", "DIR"};

}  // namespace

// proprio_ is declared before cds_ and cadastro_, so the private table exists when the reference
// binds to it. A table passed in must outlive the dialog, because the destructor still clears it.
TFDefineAssina::TFDefineAssina(db::Connection& cn, const QString& pastaD, QWidget* parent, datapacket::Table* cds)
    : QDialog(parent),
      cn_(cn),
      proprio_(cds ? nullptr : std::make_unique<datapacket::Table>()),
      cds_(cds ? *cds : *proprio_),
      cadastro_(cn, pastaD, cds_) {
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(QStringLiteral("Definições de Assinaturas para os Relatórios"));
    auto* l = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Entidade:"), this));
    cboEmp = new QComboBox(this);
    cboEmp->setObjectName(QStringLiteral("cboEmp"));
    topo->addWidget(cboEmp, 1);
    l->addLayout(topo);

    auto* blocos = new QHBoxLayout;
    const char* const titulos[] = {"Assinatura da Esquerda", "Assinatura do Centro", "Assinatura da Direita"};
    // Addresses of the member pointers, so that one loop can create the widgets and store them in
    // the named fields; index i is the same block in every array.
    QCheckBox** checks[] = {&CheckESQ, &CheckCEN, &CheckDIR};
    QComboBox** tipos[] = {&ComboTipoESQ, &ComboTipoCEN, &ComboTipoDIR};
    QLineEdit** nomes[] = {&EdtNomeESQ, &EdtNomeCEN, &EdtNomeDIR};
    QLineEdit** cargos[] = {&EdtCargoESQ, &EdtCargoCEN, &EdtCargoDIR};
    QLineEdit** cpfs[] = {&EdtCpfESQ, &EdtCpfCEN, &EdtCpfDIR};
    for (int i = 0; i < 3; ++i) {
        const QString slot = QLatin1String(kSlots[i]);
        auto* g = new QGroupBox(QString::fromUtf8(titulos[i]), this);
        auto* f = new QFormLayout(g);
        auto* check = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), g);
        check->setObjectName(QStringLiteral("Check") + slot);
        check->setChecked(true);
        f->addRow(check);
        auto* tipo = new QComboBox(g);
        tipo->setObjectName(QStringLiteral("ComboTipo") + slot);
        tipo->addItems(reports::papeisAssinatura());
        f->addRow(QStringLiteral("Redefinir para:"), tipo);
        auto novoEdit = [&](const QString& nome, const QString& rotulo) {
            auto* e = new QLineEdit(g);
            e->setObjectName(nome + slot);
            maiusculas(e);
            f->addRow(rotulo, e);
            return e;
        };
        *checks[i] = check;
        *tipos[i] = tipo;
        *nomes[i] = novoEdit(QStringLiteral("EdtNome"), QStringLiteral("Nome:"));
        *cargos[i] = novoEdit(QStringLiteral("EdtCargo"), QStringLiteral("Cargo:"));
        *cpfs[i] = novoEdit(QStringLiteral("EdtCpf"), QStringLiteral("CPF:"));
        blocos->addWidget(g);
        // Connected after addItems, which selects the first role and would otherwise start a
        // lookup during construction. slot and tipo are captured by value because they end with
        // the loop pass.
        connect(tipo, &QComboBox::currentIndexChanged, this,
                [this, slot, tipo] { PREENCHE_ASSINATURA(slot, tipo->currentText()); });
    }
    l->addLayout(blocos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    RzBitBtn3 = new QPushButton(QStringLiteral("Fechar"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(RzBitBtn3);
    l->addLayout(botoes);

    connect(cboEmp, &QComboBox::currentIndexChanged, this, [this] { cboEmpChange(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::close);
}

TFDefineAssina::~TFDefineAssina() {
    // The shared dataset is left closed: a report that opened the dialog prints without signatures.
    cds_.clearFilter();
    // This body runs before the members are destroyed, so cds_ is still valid when it refers to
    // the private table.
    cds_.clearRows();
}

void TFDefineAssina::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; reloading then would discard edits not yet saved.
    if (!e->spontaneous()) FormShow();
}

TFDefineAssina::Bloco TFDefineAssina::bloco(LadoAssinatura lado) const {
    // The right block is returned after the switch, so every path returns a value.
    switch (lado) {
        case LadoAssinatura::Esquerda:
            return {CheckESQ, ComboTipoESQ, EdtNomeESQ, EdtCargoESQ, EdtCpfESQ};
        case LadoAssinatura::Centro:
            return {CheckCEN, ComboTipoCEN, EdtNomeCEN, EdtCargoCEN, EdtCpfCEN};
        case LadoAssinatura::Direita:
            break;
    }
    return {CheckDIR, ComboTipoDIR, EdtNomeDIR, EdtCargoDIR, EdtCpfDIR};
}

void TFDefineAssina::FormShow() {
    int inicial = 0;
    {
        // Clearing, filling and selecting would each run cboEmpChange; with the signals blocked,
        // the records are loaded once, below.
        const QSignalBlocker b(cboEmp);
        cboEmp->clear();
        cboEmp->addItems(reports::itensEmpresa(cn_));
        for (int i = 0; i < cboEmp->count(); ++i)
            if (reports::codigoItemEmpresa(cboEmp->itemText(i)) == entidadeInicial) inicial = i;
        cboEmp->setCurrentIndex(cboEmp->count() ? inicial : -1);
    }
    // An entity found at item 2 gives its own code; one that is not found leaves inicial at 0 and
    // the code "0".
    VarCodEMP = inicial > 0 ? entidadeInicial : QStringLiteral("0");
    cadastro_.carrega();
    MOSTRA_ASSINATURA({});
}

void TFDefineAssina::cboEmpChange() {
    VarCodEMP = reports::codigoItemEmpresa(cboEmp->currentText());
    cadastro_.carrega();
    MOSTRA_ASSINATURA({});
}

void TFDefineAssina::mostraBloco(LadoAssinatura lado, const std::optional<reports::BlocosAssinatura>& registro,
                                 bool todos) {
    const Bloco b = bloco(lado);
    // Without a record the block shows default values, with the check box ticked.
    const reports::BlocoAssinatura v = registro ? (*registro)[size_t(lado)] : reports::BlocoAssinatura{};
    b.check->setChecked(registro ? v.faz : true);
    b.nome->setText(v.nome);
    b.cargo->setText(v.cargo);
    b.cpf->setText(v.cpf);
    if (todos) {
        // Unblocked, setting the role would run PREENCHE_ASSINATURA, which could replace the
        // stored texts just shown with the officer's.
        const QSignalBlocker s(b.tipo);
        const int tipo = registro ? v.tipo : 0;
        // A stored index outside the list falls back to 0: with 5 roles, 7 selects the first.
        b.tipo->setCurrentIndex(tipo >= 0 && tipo < b.tipo->count() ? tipo : 0);
    }
}

void TFDefineAssina::MOSTRA_ASSINATURA(const QString& slot) {
    const auto registro = cadastro_.registro(VarCodEMP);
    if (slot.isEmpty()) {
        for (LadoAssinatura lado : reports::kLadosAssinatura) mostraBloco(lado, registro, true);
    } else if (const auto lado = reports::ladoPorSlot(slot)) {
        mostraBloco(*lado, registro, false);
    }
}

void TFDefineAssina::PREENCHE_ASSINATURA(const QString& slot, const QString& papel) {
    const auto lado = reports::ladoPorSlot(slot);
    if (!lado) return;
    // An empty role, or one without an officer, puts the block's stored texts back.
    const auto oficial = papel.isEmpty() ? std::nullopt : reports::oficialDoPapel(cn_, VarCodEMP, papel);
    if (!oficial) {
        MOSTRA_ASSINATURA(slot);
        return;
    }
    const Bloco b = bloco(*lado);
    b.nome->setText(oficial->nome);
    b.cargo->setText(oficial->cargo);
    b.cpf->setText(oficial->cpf);
}

void TFDefineAssina::BtnConfirmaClick() {
    reports::BlocosAssinatura blocos;
    for (LadoAssinatura lado : reports::kLadosAssinatura) {
        const Bloco b = bloco(lado);
        // Each block goes to the index where mostraBloco reads it. The role is saved as its list
        // index, with no selection (-1) saved as 0.
        blocos[size_t(lado)] = {b.check->isChecked(), b.nome->text(), b.cargo->text(), b.cpf->text(),
                                b.tipo->currentIndex() < 0 ? 0 : b.tipo->currentIndex()};
    }
    cadastro_.grava(VarCodEMP, blocos);
    msg::info(QStringLiteral("Salvo com Sucesso!"));
}

}  // namespace zovran::ui
