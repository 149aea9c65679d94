/*
 * Edits the parameters held by a ParametrosZovran object, which owns the values and the mode,
 * while the dialog only mirrors them. A show opens the object and loads the controls; alterar asks
 * it for edit mode, confirmar hands over the changed values, and fecharOuCancelar drops them or
 * closes the window. After each of these steps aplicaModo sets the controls from the object's mode
 * rather than from what the button meant to do, so a refused step leaves the right buttons
 * enabled. done closes the object on the way out. A second dialog shows the fixed help texts.
 */
#include "ui/config/UParametrosZovran.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/AppException.h"

using namespace zovran;

namespace {

// The captions and help texts break their lines with '\r', which is turned into the '\n' that
// labels and html() work with.
QString quebras(QString texto) { return texto.replace('\r', '\n'); }

}  // namespace

TFrmParametrosZovran::TFrmParametrosZovran(QWidget* parent)
    : QDialog(parent), parametros_(std::make_unique<config::ParametrosZovran>()) {
    setObjectName(QStringLiteral("FrmParametrosZovran"));
    setWindowTitle(config::captionParametros());
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(quebras(config::captionPrefeitura()), this));
    edtPrefeitura = new QLineEdit(this);
    edtPrefeitura->setObjectName(QStringLiteral("edtPrefeitura"));
    // An integer column: digits only, no sign, few enough for the column's range.
    edtPrefeitura->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtPrefeitura));
    raiz->addWidget(edtPrefeitura);

    // One box of radio buttons is built for each entry of the table. grupos and opcoes are filled
    // in the table's order, and the other methods pair opcoes[i] with entry i, so nothing may be
    // skipped or reordered here.
    for (const config::ParametroOpcoes& p : config::parametrosOpcoes()) {
        auto* g = new QGroupBox(p.caption, this);
        g->setObjectName(p.coluna);
        auto* lay = new QVBoxLayout(g);
        auto* bg = new QButtonGroup(g);
        bg->setExclusive(true);
        for (size_t i = 0; i < p.opcoes.size(); ++i) {
            auto* rb = new QRadioButton(p.opcoes[i].rotulo, g);
            lay->addWidget(rb);
            // The id of a button is its position in p.opcoes; carregaControles and confirmar turn
            // it back into an option by that number.
            bg->addButton(rb, int(i));
        }
        raiz->addWidget(g);
        grupos.push_back(g);
        opcoes.push_back(bg);
    }

    auto* botoes = new QHBoxLayout;
    btnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnFechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    btnAjuda = new QToolButton(this);
    btnAjuda->setText(QStringLiteral("?"));
    btnAjuda->setToolTip(QStringLiteral("Ajuda"));
    // With this off, Enter in the edit does not press one of these buttons, so it cannot confirm
    // or close by accident.
    for (QPushButton* b : {btnAlterar, btnConfirmar, btnFechar}) b->setAutoDefault(false);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    botoes->addWidget(btnAlterar);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);

    connect(btnAlterar, &QPushButton::clicked, this, [this] { alterar(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecharOuCancelar(); });
    connect(btnAjuda, &QToolButton::clicked, this, [this] { ajuda(); });
    // Nothing has been opened yet; this only puts the controls in the state of the object's
    // initial mode.
    aplicaModo();
}

TFrmParametrosZovran::~TFrmParametrosZovran() = default;

void TFrmParametrosZovran::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Opening again at that point would reload the controls over what the user was typing.
    if (event->spontaneous()) return;
    // Each new show opens the object again, so done has to be allowed to close it again.
    fechado_ = false;
    try {
        parametros_->abre();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // Runs also when opening failed, so that the controls show what the object holds now and not
    // what an earlier show left in them.
    carregaControles();
    aplicaModo();
}

void TFrmParametrosZovran::carregaControles() {
    edtPrefeitura->setText(parametros_->valor(QStringLiteral("PREF_ZOVRAN")));
    const auto& tabela = config::parametrosOpcoes();
    for (size_t i = 0; i < tabela.size(); ++i) {
        QButtonGroup* bg = opcoes[i];
        // The position is compared with the button ids below; one that matches no id leaves the
        // whole group unchecked.
        const int pos = config::posicaoOpcao(tabela[i], parametros_->valor(tabela[i].coluna));
        // A value outside the list selects no item.
        bg->setExclusive(false);
        for (QAbstractButton* b : bg->buttons()) b->setChecked(bg->id(b) == pos);
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for the loop and restored here for the user's clicks.
        bg->setExclusive(true);
    }
}

// The only place that enables or disables the controls. Any method that may change the object's
// mode has to end with a call to it, on the error path too.
void TFrmParametrosZovran::aplicaModo() {
    const bool editando = parametros_->modo() == config::ParametrosZovran::Modo::Edicao;
    edtPrefeitura->setEnabled(editando);
    // Browse: the edit in the face colour of buttons; editing: in the window colour.
    QPalette pal = edtPrefeitura->palette();
    // Set without a colour group, the colour goes to all of them, so the edit shows it while
    // disabled as well.
    pal.setColor(QPalette::Base, editando ? palette().color(QPalette::Active, QPalette::Base)
                                          : palette().color(QPalette::Active, QPalette::Button));
    edtPrefeitura->setPalette(pal);
    for (QGroupBox* g : grupos) g->setEnabled(editando);
    btnAlterar->setEnabled(!editando);
    btnConfirmar->setEnabled(editando);
    // One button serves both modes, and fecharOuCancelar tests the same mode to decide what a
    // click does.
    btnFechar->setText(editando ? QStringLiteral("Cancela&r") : QStringLiteral("Fecha&r"));
}

void TFrmParametrosZovran::alterar() {
    try {
        parametros_->alterar();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // If the object could not enter edit mode, its mode is unchanged and the controls stay locked.
    aplicaModo();
}

void TFrmParametrosZovran::confirmar() {
    try {
        // Only what differs from the row goes into it, so an unchanged confirm sends nothing.
        auto poe = [this](const QString& coluna, const QString& texto) {
            if (parametros_->valor(coluna) != texto.trimmed()) parametros_->setValor(coluna, texto);
        };
        // The validator accepts zero digits, so an emptied box is compared and stored like any
        // other text.
        poe(QStringLiteral("PREF_ZOVRAN"), edtPrefeitura->text());
        const auto& tabela = config::parametrosOpcoes();
        for (size_t i = 0; i < tabela.size(); ++i) {
            const int pos = opcoes[i]->checkedId();
            // checkedId is -1 when no button is checked, as happens with a stored value outside
            // the list. That column is then left alone, so confirming does not replace the value
            // by an option nobody chose.
            if (pos >= 0) poe(tabela[i].coluna, tabela[i].opcoes[size_t(pos)].valor);
        }
        // The controls are reloaded only after a successful confirm, to show the values as the
        // object now holds them. On false or on an exception they keep what the user entered; an
        // exception from one of the values above also means that confirmar is not called.
        if (parametros_->confirmar()) carregaControles();
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    aplicaModo();
}

void TFrmParametrosZovran::fecharOuCancelar() {
    if (parametros_->modo() == config::ParametrosZovran::Modo::Edicao) {
        // The object goes first: the controls are then reloaded from the values it has after the
        // cancel, and the window stays open.
        parametros_->cancelar();
        carregaControles();
        aplicaModo();
        return;
    }
    close();
}

// The button, Esc and the window's close box all end here, which makes it the one place to close
// the object.
void TFrmParametrosZovran::done(int r) {
    // Set before the attempt, so a close that throws is not tried again if done is called once
    // more for the same show.
    if (!fechado_) {
        fechado_ = true;
        try {
            parametros_->fechar();
        } catch (const std::exception& e) {
            data::AppException(e);
        }
    }
    // Outside the try block, so the dialog closes even when closing the object failed.
    QDialog::done(r);
}

void TFrmParametrosZovran::ajuda() {
    // The help window lives on the stack and is modal: this call returns once it is closed, and
    // the edit in progress is not touched.
    TFrmAjudaParametros dlg(this);
    dlg.exec();
}

// ---- Help window ----

namespace {

// One topic of the help: its title, its text and the advice lines, which may be empty. The
// pointers are to string literals, so nothing has to be freed.
struct BlocoAjuda {
    const char* titulo;
    const char* texto;
    std::vector<const char*> conselhos;
};

// The order matters: escaping comes before the <br> tags are put in, or the tags themselves would
// be escaped and shown as text. For example, a\r"SIM" becomes a<br>&quot;SIM&quot;.
QString html(const char* texto) { return quebras(QString::fromUtf8(texto)).toHtmlEscaped().replace('\n', "<br>"); }

}  // namespace

TFrmAjudaParametros::TFrmAjudaParametros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAjudaParametros"));
    setWindowTitle(QStringLiteral("Ajuda"));
    const std::vector<BlocoAjuda> blocos = {
        {"Cód.Zovran da Entidade Prefeitura:",
         "Obrigatório para as Entidades diferentes de Prefeitura, pois é \rnecessário para o Cronograma  de  "
         "Transferência  Financeira,\ronde  é  obrigatório  informar  o  Orgão  Concessor   e  Orgão \rRecebedor.",
         {}},
        {"Utiliza Código de Aplicação na Dotação Orçamentária:",
         "Alguns registros de contas correntes do layout do tribunal têm o código de aplicação \rcomo opcional. "
         "Marcando \"SIM\" o sistema envia os códigos de aplicação; marcando \"NÃO\" \rnão os envia. Esta opção só "
         "pode ser alterada enquanto não houver arquivo XML \rdo exercício atual armazenado.",
         {"Neste caso aconselhamos a deixar marcado como \"SIM\"."}},
        {"Gerar Balancetes da Entidade Principal...",
         "Este parâmetro serve somente onde houver unidades gestoras pertencentes à unidade \rgestora principal (com o "
         "mesmo código Zovran). Marcando \"Agrupado\" o sistema envia \rjuntos os balancetes de todas as unidades com "
         "o "
         "mesmo código Zovran.",
         {"Neste caso aconselhamos a deixar marcado como \"Isoladamente\".",
          "Caso haver necessidade de geração  agrupada entre \rantes  em contato com o nosso Suporte."}},
        {"Utiliza Código de Aplicação no Cronog.de Desembolso:",
         "No Cronograma de Desembolso o código de aplicação é opcional. Marcando \"SIM\" o \rsistema envia o código; "
         "marcando \"NÃO\" não o envia. Esta opção só pode ser alterada \renquanto não houver arquivo XML do exercício "
         "atual armazenado.",
         {"Neste caso aconselhamos a deixar marcado como \"SIM\"."}},
        {"Utiliza Código de Aplicação na Previsão de Arrecad.:",
         "Na Previsão de Arrecadação o código de aplicação é opcional. Marcando \"SIM\" o \rsistema envia o código; "
         "marcando \"NÃO\" não o envia. Esta opção só pode ser alterada \renquanto não houver arquivo XML do exercício "
         "atual armazenado.",
         {"Neste caso aconselhamos a deixar marcado como \"SIM\"."}},
        {"Meta Fisica da Ação",
         "\"Somar todas as Metas da mesma chave da Ação\": soma todas as metas da chave da ação \r"
         "(UO;UE;PROGRAMA;PROJATIV;FUNÇÃO;SUBFUNÇÃO), mesmo quando o PPA as divide por fonte e \rcategoria.\r"
         "\"Enviar a primeira Meta da chave da Ação\": envia somente a primeira meta encontrada \rpara a chave.",
         {}},
    };
    auto* raiz = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    auto* conteudo = new QWidget(area);
    auto* lay = new QVBoxLayout(conteudo);
    // Each topic becomes one label: the title in bold, the text, then each piece of advice on a
    // new line in red. The labels have no word wrap, so a line ends only where the text has a
    // '\r'.
    for (const BlocoAjuda& b : blocos) {
        QString h = "<b>" + html(b.titulo) + "</b><br>" + html(b.texto);
        for (const char* c : b.conselhos) h += "<br><font color=\"#ff0000\">" + html(c) + "</font>";
        auto* l = new QLabel(h, conteudo);
        l->setTextFormat(Qt::RichText);
        lay->addWidget(l);
    }
    // The scroll area takes ownership of the widget, which already has its layout and labels by
    // now.
    area->setWidget(conteudo);
    // Lets the contents grow with the window; when they need more room than it has, the area
    // scrolls.
    area->setWidgetResizable(true);
    raiz->addWidget(area, 1);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    resize(620, 560);
}
