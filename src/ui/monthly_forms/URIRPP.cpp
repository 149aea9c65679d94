/*
 * Lets the user browse, add, change and delete the monthly movements of investment funds. The list
 * is filled from CdsLista, and the CODMOV of its current row decides which single movement
 * carrega() opens in CdsMov and mostra() copies into the controls. While editando_ is set the list
 * no longer reloads the form, so typed values survive until OK or cancel. OK checks the texts,
 * copies them into CdsMov, then posts and applies that row in a transaction. A successful save or
 * deletion ends in abreLista(), which rebuilds the list and reloads the form.
 */
#include "ui/monthly_forms/URIRPP.h"

#include "ui/common/CoresGrade.h"
#include "ui/common/EstadoCampos.h"
#include "ui/common/NavegacaoTeclas.h"
#include "ui/common/TitulosGrade.h"
#include "ui/monthly_forms/MesesEnvio.h"
#include "ui/monthly_forms/uLocFundoInvest.h"
#include "ui/monthly_forms/uLocFundoInvestMov.h"

#include "core/data/AppException.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {

// One entry drives the edit that the constructor builds, the column that mostra() and BtnOkClick()
// read and write through edits_, and the required check. The column must exist in
// TABFUNDOINVESTMOV, because the same name is used on CdsMov.
struct Campo {
    const char* coluna;
    const char* rotulo;    // label on the form
    const char* mensagem;  // name in the "must be filled" message; nullptr: optional
    // Turns on the rewriting of commas while typing; the conversion to a number is left to
    // CdsMov.setValue() when OK is clicked.
    bool numero;
};

// In tab order; the required check goes through them in this order, then the month.
const Campo kCampos[] = {
    {"CODFI", "Fundo de Investimento", "Fundo de Investimento", true},
    {"PERCINVESTIDO", "Perc. Investindo", "Percentual de Investimento", true},
    {"RESGATE", "Resgate", "Resgate", true},
    {"REINVESTIMENTO", "Reinvestimento", "Reinvestimento", true},
    {"RENDIMENTOPERIODO", "Rendimento no Periodo", "Rendimento no Período", true},
    {"RENDIMENTOTOTAL", "Total Rendimento", "Rendimento Total", true},
    {"SALDO", "Saldo", "Saldo", true},
    {"NUMERODOCUMENTOAPR", "Número APR", "Número APR", false},
    {"VALUEATRISK", "Valor de Risco (VAR)", "Valor de Risco (VAR)", true},
    {"VOLATILIDADE", "Volatilidade", "Volatilidade", true},
    {"PROVISIONAMENTO", "Provisionamento", "Provisionamento", true},
    {"QTDCOTAS", "Qtd.Cotas", "Qtd.Cotas", true},
    {"VALORUNITCOTA", "Vlr. Unitário da Cota", "Vlr. Unitário da Cotas", true},
    {"QTDCOTISTAS", "Qtd.Cotistas", "Qtd. Cotistas", true},
    {"PATRIMONIOLIQUIDO", "Vlr. Patrimônio Liquido", "Patrimônio Liquido", true},
    {"FATORELEVANTE", "Fato Relevante", nullptr, false},
    {"OBSERVACAO", "Observação", nullptr, false},
};

// The column's text as the form shows it: "#0.00" for the two-decimal columns, six decimals for
// the quotas, the plain number otherwise.
QString texto(const db::Field& f, const QString& coluna) {
    // A null gives an empty box, so a required column that is still null is caught by the check in
    // BtnOkClick(). The two quota columns are tested by name before isScaled(), so they keep their
    // own format whatever their scale: 12.5 shows as 12.500000 in QTDCOTAS and as 12.50 in another
    // scaled column.
    if (f.isNull()) return {};
    if (coluna == QLatin1String("QTDCOTAS"))
        return text::formatFloat(QStringLiteral("#0.000000;-#0.000000"), f.toDouble());
    // Fifteen significant digits without trailing zeros: 1.2345 stays 1.2345 and is not rounded to
    // two decimals.
    if (coluna == QLatin1String("VALORUNITCOTA")) return QString::number(f.toDouble(), 'g', 15);
    if (f.column().isScaled()) return text::formatFloat(QStringLiteral("#0.00;-#0.00"), f.toDecimal());
    return f.toString();
}

}  // namespace

TFrmRIRPP::TFrmRIRPP(db::Connection& cn, QWidget* parent) : TFormBase(parent), cn_(cn) {
    PnTitulo->setText(QStringLiteral("   MOVIMENTAÇÕES DO FUNDO DE INVESTIMENTO"));
    pnlBtnSair->show();
    pnlBtnImprimir->hide();
    BtnFundo = new QPushButton(QStringLiteral("Cadastro de &Fundos"), PnInc);
    BtnFundo->setObjectName(QStringLiteral("BtnFundo"));
    BtnFundo->setAutoDefault(false);
    // PnInc must carry a QHBoxLayout, because the result of the cast is used at once. Index 5 puts
    // the button after the first five items of that row.
    qobject_cast<QHBoxLayout*>(PnInc->layout())->insertWidget(5, BtnFundo);

    auto* grade = new QGridLayout;
    int i = 0;
    for (const Campo& c : kCampos) {
        auto* e = new QLineEdit(this);
        const QString col = QString::fromLatin1(c.coluna);
        e->setObjectName(QStringLiteral("Ed") + col);
        e->setProperty("dataField", col);
        // A typed comma becomes a point: "12,5" turns into "12.5". setText() moves the cursor to
        // the end, so the position is saved and put back, which works because the length does not
        // change. textEdited is emitted for user input only, so this setText() does not call the
        // handler again.
        if (c.numero)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                if (t.contains(u',')) {
                    const int pos = e->cursorPosition();
                    e->setText(QString(t).replace(u',', u'.'));
                    e->setCursorPosition(pos);
                }
            });
        edits_.insert(col, e);
        // Three label and field pairs share a grid row: i = 7 gives row 2, label in column 2 and
        // edit in column 3. After the loop i is 17, so the month takes the last pair of row 5, in
        // columns 4 and 5.
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), i / 3, (i % 3) * 2);
        if (col == QLatin1String("CODFI")) {
            auto* linha = new QHBoxLayout;
            linha->addWidget(e);
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("btncadfundo"));
            b->setText(QStringLiteral("..."));
            b->setToolTip(QStringLiteral("Consulta Tabela de Fundos de Investimento"));
            connect(b, &QToolButton::clicked, this, &TFrmRIRPP::btncadfundoClick);
            linha->addWidget(b);
            grade->addLayout(linha, i / 3, (i % 3) * 2 + 1);
        } else {
            grade->addWidget(e, i / 3, (i % 3) * 2 + 1);
        }
        ++i;
    }
    EdCodFI = edits_.value(QStringLiteral("CODFI"));
    EdVlrRisco = edits_.value(QStringLiteral("VALUEATRISK"));
    EdVolatilidade = edits_.value(QStringLiteral("VOLATILIDADE"));
    EdMes = new QComboBox(this);
    EdMes->setObjectName(QStringLiteral("EdMes"));
    EdMes->setProperty("dataField", QStringLiteral("MES"));
    // The item data is the two-digit text stored in MES, so the ninth item carries "09". mostra()
    // finds the item by this text and BtnOkClick() writes it back.
    for (int m = 0; m < 12; ++m)
        EdMes->addItem(QString::fromUtf8(kMesesEnvio[m]), QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')));
    // An index of -1 means no month chosen, which is what the check in BtnOkClick() tests for.
    EdMes->setCurrentIndex(-1);
    grade->addWidget(new QLabel(QStringLiteral("Mês de Envio"), this), i / 3, (i % 3) * 2);
    grade->addWidget(EdMes, i / 3, (i % 3) * 2 + 1);
    corpo()->addLayout(grade);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(4);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Mês Ref."), QStringLiteral("Entidade"),
                                        QStringLiteral("Nome do Fundo"), QStringLiteral("CNPJ/SELIC/IMÓVEL")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    pintaGradeRegistros(DBGrid1);
    titulosInteiros(DBGrid1);
    corpo()->addWidget(DBGrid1, 1);

    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmRIRPP::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmRIRPP::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmRIRPP::BtnExcluirClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmRIRPP::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmRIRPP::BtnCancelClick);
    connect(BtnFundo, &QPushButton::clicked, this, &TFrmRIRPP::BtnFundoClick);
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFrmRIRPP::BtnLocalizarClick);
    connect(EdCodFI, &QLineEdit::editingFinished, this, &TFrmRIRPP::EdCodFIExit);
    connect(EdVlrRisco, &QLineEdit::editingFinished, this, &TFrmRIRPP::EdVlrRiscoExit);
    // activated comes only from a choice by the user, so the setCurrentIndex() in mostra() does
    // not set off the month warning.
    connect(EdMes, &QComboBox::activated, this, &TFrmRIRPP::EdMesExit);
    // Moving between cells of the same row reloads nothing. During an edit a reload would close
    // CdsMov and lose the pending row, hence the test of editando_.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != anterior && !editando_) carrega(codmovAtual());
    });

    // Runs for the row made by append(). CODMOV 0 marks a movement not yet stored, and the
    // duplicate check relies on it. CODFI, NUMERODOCUMENTOAPR, QTDCOTISTAS and PATRIMONIOLIQUIDO
    // get no default, so they stay blank and the required check asks for them.
    CdsMov.afterInsert = [](db::RowSet& rs) {
        rs.setValue(QStringLiteral("CODMOV"), 0);
        for (const char* c : {"PERCINVESTIDO", "RESGATE", "REINVESTIMENTO", "RENDIMENTOPERIODO", "RENDIMENTOTOTAL",
                              "SALDO", "VALUEATRISK", "VOLATILIDADE", "QTDCOTAS", "VALORUNITCOTA", "PROVISIONAMENTO"})
            rs.setValue(QString::fromLatin1(c), 0);
    };
    // The database's refusal is told through the database-error translator; the caller reconciles
    // (a refused deletion comes back, a refused insert or change stays in the form).
    CdsMov.onApplyError = [](db::RowSet&, const db::DbError& e, db::ChangeKind) {
        data::TRATA_ERRO_BANCO(e.message());
        return db::ApplyAction::Skip;
    };
    instalaNavegacaoTeclas(this);
    resize(900, 640);
}

void TFrmRIRPP::showEvent(QShowEvent* e) {
    TFormBase::showEvent(e);
    // A window can be shown more than once; the flag keeps later shows from reloading the data and
    // leaving edit mode.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmRIRPP::FormShow() {
    setWindowTitle(QStringLiteral("Gerador XML Zovran (Versão ") + xml::VERSAO_PROGRAMA(QStringLiteral(" ")).trimmed() +
                   u')');
    modoConsulta();
    carrega(-1);
    abreLista();
}

// Reads the code that abreLista() stored in the first cell of the row. With no current row the
// answer is -1, which carrega() passes on as the code to look up.
int TFrmRIRPP::codmovAtual() const {
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= DBGrid1->rowCount()) return -1;
    return DBGrid1->item(r, 0)->data(Qt::UserRole).toInt();
}

// Rebuilds the list, newest code first, and selects the movement asked for. The inner join leaves
// out movements whose fund has no row in TABFUNDOINVEST.
void TFrmRIRPP::abreLista(int posicionaCodmov) {
    CdsLista.close();
    CdsLista.open(cn_,
                  "SELECT A.CODMOV, A.MES, B.EMPRESA, B.NOMEFUNDO, B.CNPJ FROM TABFUNDOINVESTMOV A INNER JOIN "
                  "TABFUNDOINVEST B ON B.CODFI = A.CODFI ORDER BY A.CODMOV DESC");
    // Filling the table changes the current cell; with its signals blocked that does not trigger a
    // reload for each change. The form is therefore loaded by the explicit carrega() at the end.
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(CdsLista.recordCount());
    // alvo stays 0 when no row has the wanted code, as with the default of 0, so the selection
    // falls on the first row, the highest CODMOV. With codes 9, 7, 4 and a request for 7, alvo
    // becomes 1.
    int r = 0, alvo = 0;
    for (CdsLista.first(); !CdsLista.eof(); CdsLista.next(), ++r) {
        auto* mes = new QTableWidgetItem(CdsLista["MES"].toString());
        mes->setData(Qt::UserRole, CdsLista["CODMOV"].toInt());
        if (CdsLista["CODMOV"].toInt() == posicionaCodmov) alvo = r;
        DBGrid1->setItem(r, 0, mes);
        DBGrid1->setItem(r, 1, new QTableWidgetItem(CdsLista["EMPRESA"].toString()));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(CdsLista["NOMEFUNDO"].toString()));
        DBGrid1->setItem(r, 3, new QTableWidgetItem(CdsLista["CNPJ"].toString()));
    }
    if (r > 0) DBGrid1->setCurrentCell(alvo, 0);
    carrega(codmovAtual());
}

void TFrmRIRPP::carrega(int codmov) {
    CdsMov.close();
    CdsMov.open(cn_, "SELECT * FROM TABFUNDOINVESTMOV WHERE CODMOV = ?", {codmov});
    mostra();
}

void TFrmRIRPP::mostra() {
    // Only an empty dataset at rest blanks the form. A row being inserted is not in Browse state,
    // so its defaults from afterInsert are shown.
    const bool vazio = CdsMov.isEmpty() && CdsMov.state() == db::RowSetState::Browse;
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        it.value()->setText(vazio ? QString() : texto(CdsMov[it.key()], it.key()));
    // findData() gives -1 for a month text that matches no item, which leaves the box without a
    // choice.
    EdMes->setCurrentIndex(vazio ? -1 : EdMes->findData(CdsMov["MES"].toTrimmed()));
}

void TFrmRIRPP::modoConsulta() {
    editando_ = false;
    BLOQUEIA_CAMPOS(this);
}

void TFrmRIRPP::modoEdicao() {
    editando_ = true;
    LIBERA_CAMPOS(this);
}

void TFrmRIRPP::BtnIncluirClick() {
    // A movement needs a fund to point to. With none registered the fund register is offered and
    // the insertion stops; the user has to start it again afterwards.
    if (db::query(cn_, "SELECT FIRST 1 CODFI FROM TABFUNDOINVEST").empty()) {
        msg::warning(QStringLiteral("Efetue o Cadastro de pelo menos um Fundo de Investimento!!!"));
        BtnFundoClick();
        return;
    }
    modoEdicao();
    CdsMov.append();
    mostra();
    EdCodFI->setFocus();
}

void TFrmRIRPP::BtnAlterarClick() {
    if (CdsLista.isEmpty() || CdsMov.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros para alterar!!!"));
        return;
    }
    CdsMov.edit();
    // Must come before EdCodFIExit(), which returns at once while editando_ is false.
    modoEdicao();
    EdCodFI->setFocus();
    EdCodFIExit();  // the value-at-risk boxes follow the fund's kind
}

void TFrmRIRPP::btncadfundoClick() {
    int codigo = 0;
    if (pesquisaFundo) {
        codigo = pesquisaFundo(this);
    } else {
        TFrmLocFundoInvest d(cn_, this);
        if (d.exec() == QDialog::Accepted) codigo = d.codfi();
    }
    // Zero means nothing was chosen and keeps the typed code. setText() does not emit
    // editingFinished, so the choice alone does not run EdCodFIExit().
    if (codigo > 0) EdCodFI->setText(QString::number(codigo));
    EdCodFI->setFocus();
}

// Checks the typed fund and sets the two risk boxes by its RENDAFIXA. A blank code is left to the
// required check; a text that is no integer, or a code not in TABFUNDOINVEST, opens the fund
// search instead.
void TFrmRIRPP::EdCodFIExit() {
    const QString t = EdCodFI->text().trimmed();
    if (t.isEmpty() || !editando_) return;
    bool ok = false;
    const int codigo = t.toInt(&ok);
    const auto f =
        ok ? db::query(cn_, "SELECT RENDAFIXA FROM TABFUNDOINVEST WHERE CODFI = ?", {codigo}) : std::vector<db::Row>{};
    if (f.empty()) {
        btncadfundoClick();
        return;
    }
    // A null RENDAFIXA becomes an empty text and matches neither code, so both boxes stay open for
    // input. With 1 or 8 they are disabled.
    const QString kind = f[0]["RENDAFIXA"].isNull() ? QString() : QString::number(f[0]["RENDAFIXA"].toInt());
    const bool semRisco = kind == QLatin1String("1") || kind == QLatin1String("8");
    EdVlrRisco->setEnabled(!semRisco);
    EdVolatilidade->setEnabled(!semRisco);
    // The boxes are locked but still required, so they get 0.00 here; otherwise a blank one could
    // stop the save with no way to fill it.
    if (semRisco) {
        EdVlrRisco->setText(QStringLiteral("0.00"));
        EdVolatilidade->setText(QStringLiteral("0.00"));
    }
}

void TFrmRIRPP::EdVlrRiscoExit() {
    const QString t = EdVlrRisco->text().trimmed();
    if (t.isEmpty() || !editando_) return;
    const auto v = text::tryStrToFloat(t);
    // Text that is no number is refused along with values outside the range; 0 and 100 themselves
    // are accepted.
    if (!v || *v < 0 || *v > 100) {
        msg::warning(QStringLiteral("O valor a ser informado deve ser de 0.00 à 100.00!!!"));
        EdVlrRisco->setFocus();
    }
}

void TFrmRIRPP::EdMesExit() {
    if (!editando_ || EdMes->currentIndex() < 0) return;
    const int ano = db::scalar(cn_, "SELECT FIRST 1 MEXER FROM CADCLI").toInt();
    // The item data is compared as a number: with MEXER at 2015, "09" gives 9 and warns, while
    // "10" passes. In other years each month is accepted.
    if (ano == 2015 && EdMes->currentData().toString().toInt() < 10) {
        msg::warning(QStringLiteral("Mês de envio deve ser a partir de OUTUBRO para o Exercício de 2015!!!"));
        EdMes->setFocus();
    }
}

void TFrmRIRPP::BtnOkClick() {
    if (!editando_) return;
    // 1. Required columns, in order.
    for (const Campo& c : kCampos) {
        if (!c.mensagem) continue;
        QLineEdit* e = edits_.value(QString::fromLatin1(c.coluna));
        if (e->text().trimmed().isEmpty()) {
            msg::warning(QStringLiteral("Campo \"") + QString::fromUtf8(c.mensagem) +
                         QStringLiteral("\" deve ser informado!!!"));
            e->setFocus();
            return;
        }
    }
    if (EdMes->currentIndex() < 0) {
        msg::warning(QStringLiteral("Campo \"Mês de Envio\" deve ser informado!!!"));
        EdMes->setFocus();
        return;
    }
    const QString mes = EdMes->currentData().toString();
    try {
        // edits_ is a QMap, so the columns are written in alphabetical order, not in tab order;
        // the first one that fails to convert is the one reported. The form stays in edit mode,
        // and the next OK writes all the columns again.
        for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) {
            const QString t = it.value()->text().trimmed();
            // Only the optional columns can be blank at this point, and they are stored as null,
            // not as an empty text.
            CdsMov.setValue(it.key(), t.isEmpty() ? db::Value() : db::Value(t));
        }
        CdsMov.setValue(QStringLiteral("MES"), mes);
    } catch (const std::exception& e) {
        const auto* d = dynamic_cast<const text::ConvertError*>(&e);
        msg::error(d ? d->message() : QString::fromUtf8(e.what()));
        return;
    }
    // 2. One movement per fund and month.
    const int codmov = CdsMov["CODMOV"].isNull() ? 0 : CdsMov["CODMOV"].toInt();
    // Leaving out the row's own CODMOV lets an existing movement be saved again under the same
    // fund and month. A new one carries 0, so it is compared with the stored codes.
    if (!db::query(cn_, "SELECT FIRST 1 CODMOV FROM TABFUNDOINVESTMOV WHERE MES = ? AND CODFI = ? AND CODMOV <> ?",
                   {mes, CdsMov["CODFI"].toInt(), codmov})
             .empty()) {
        msg::warning(QStringLiteral("Já existem informações para este fundo no mês de ") + EdMes->currentText() +
                     QStringLiteral("!!!"));
        return;
    }
    // 3./4. Stored in a transaction of our own; a refusal rolls it back and keeps the typed row.
    db::Transaction tx(cn_);
    try {
        CdsMov.post();
        // post() closes the edit in memory and apply() sends it to the database. An edit that
        // changed nothing has no pending change, so apply() is skipped and the save counts as
        // successful.
        const int falhas = CdsMov.changeCount() > 0 ? CdsMov.apply(tx) : 0;
        if (falhas > 0) {
            tx.rollback();
            // post() ended the edit, so the row is opened again for the next OK to write to.
            // onApplyError has already shown the reason, hence no message here.
            CdsMov.edit();
            return;
        }
        tx.commit();
    } catch (const std::exception& e) {
        if (tx.isActive()) tx.rollback();
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        msg::error(QStringLiteral("Erro ao Salvar o Registro!!!") + QStringLiteral("\r") + QStringLiteral("Erro: ") +
                   (d ? d->message() : QString::fromUtf8(e.what())));
        return;
    }
    modoConsulta();
    // Called without a code, so the selection goes to the first row, even after a change to an
    // older movement.
    abreLista();
    msg::info(QStringLiteral("Registro Salvo com Sucesso!!!"));
}

void TFrmRIRPP::BtnCancelClick() {
    if (CdsMov.state() != db::RowSetState::Browse) CdsMov.cancel();
    modoConsulta();
    carrega(codmovAtual());
}

void TFrmRIRPP::BtnExcluirClick() {
    if (CdsLista.isEmpty() || CdsMov.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros para Excluir!!!"));
        return;
    }
    if (!msg::ask(QStringLiteral("Deseja realmente excluir o registro?"), false)) return;
    db::Transaction tx(cn_);
    try {
        // The removal is only pending in CdsMov until apply() sends it.
        CdsMov.remove();
        const int falhas = CdsMov.apply(tx);
        if (falhas > 0) {
            tx.rollback();
            // Brings the refused row back into CdsMov, so the form and the list still agree.
            CdsMov.cancelUpdates();
            msg::info(QStringLiteral("Erro ao Excluir o Registro!!!"));
            return;
        }
        tx.commit();
    } catch (const std::exception& e) {
        if (tx.isActive()) tx.rollback();
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        msg::error(QStringLiteral("Erro ao Excluir o Registro!!!") + QStringLiteral("\r") + QStringLiteral("Erro: ") +
                   (d ? d->message() : QString::fromUtf8(e.what())));
        return;
    }
    abreLista();
    msg::info(QStringLiteral("Registro Excluído com Sucesso!!!"));
}

void TFrmRIRPP::BtnLocalizarClick() {
    TFrmLocFundoInvestMov dlg(cn_, this);
    // Handed over only when set, so that the dialog otherwise keeps its own entity search.
    if (pesquisaEmpresa) dlg.pesquisaEmpresa = pesquisaEmpresa;
    // The code 0 stands for no movement chosen, in which case the list keeps its position.
    if (dlg.exec() != QDialog::Accepted || dlg.codmov() == 0) return;
    abreLista(dlg.codmov());
}

void TFrmRIRPP::BtnFundoClick() {
    if (abreCadastroFundos) abreCadastroFundos(this);
}

}  // namespace zovran::ui
