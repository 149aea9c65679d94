/*
 * Drives a window with two grids: accounts still free for a month's reconciliation above, accounts
 * already selected or sent below. The caller sets ENTIDADE and MES before the window is first
 * shown, since the first show derives the period dates from them and loads both lists. The
 * buttons, double clicks and popup menu take account numbers from the visible grid rows, write to
 * the database and then run abre_cds again, so an account changes grid because the queries say so
 * and not because a row is moved. The filter fields only hide rows already loaded, and that
 * narrows what the bulk actions touch.
 */
#include "ui/monthly_forms/UContaConciliacao.h"

#include "core/comum/Procedimentos.h"
#include "core/monthly/Mensal.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "ui/common/CoresGrade.h"
#include "ui/common/TitulosGrade.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zovran::ui {

namespace {

const char* const kMeses[12] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

// Columns shown by both grids: field and title.
const std::pair<const char*, const char*> kColunas[] = {
    {"BANCO", "Banco"},    {"AGENCIA", "Agência"},   {"CONTA", "Conta"},         {"NOME_COMPLETO", "Descrição"},
    {"FONGRUPO", "Fonte"}, {"VINGRUPO", "VinGrupo"}, {"VINCODIGO", "VinCódigo"}, {"BALCO_TCE", "Conta Contábil"}};
// Positions inside kColunas: the filters and the account lookups read grid cells by these numbers,
// so reordering the table above means changing them too.
constexpr int kColConta = 2;
constexpr int kColDescricao = 3;

// Builds a read-only grid with one column per kColunas entry. With situacao the Situação column
// goes last, at index 8, where preencheGrade writes it and SpeedButton5Click looks for it.
QTableWidget* novaGrade(QWidget* pai, bool situacao) {
    auto* g = new QTableWidget(pai);
    QStringList titulos;
    for (const auto& c : kColunas) titulos << QString::fromUtf8(c.second);
    if (situacao) {
        titulos[4] = QStringLiteral("FonGrupo");
        titulos << QStringLiteral("Situação");
    }
    g->setColumnCount(int(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    pintaGradeRegistros(g);
    titulosInteiros(g);
    return g;
}

QDate dataDe(const QString& ddmmyyyy) { return QDate::fromString(ddmmyyyy, QStringLiteral("dd.MM.yyyy")); }

}  // namespace

TFrmContaConciliacao::TFrmContaConciliacao(db::Connection& cn, QWidget* parent) : QDialog(parent), cn_(cn) {
    setObjectName(QStringLiteral("FrmContaConciliacao"));
    auto* v = new QVBoxLayout(this);

    auto* titulo = new QHBoxLayout;
    lblref = new QLabel(this);
    ckmovimento = new QCheckBox(QStringLiteral("Mostrar apenas contas com movimento até o mês"), this);
    ckmovimento->setChecked(true);
    titulo->addWidget(lblref);
    titulo->addStretch();
    titulo->addWidget(ckmovimento);
    v->addLayout(titulo);

    auto* filtro1 = new QHBoxLayout;
    EdConta = new QLineEdit(this);
    EdDescricao = new QLineEdit(this);
    filtro1->addWidget(new QLabel(QStringLiteral("Conta"), this));
    filtro1->addWidget(EdConta);
    filtro1->addWidget(new QLabel(QStringLiteral("Descrição Completa"), this));
    filtro1->addWidget(EdDescricao);
    v->addLayout(filtro1);

    gridpesquisa = novaGrade(this, false);
    v->addWidget(gridpesquisa);

    auto* botoes = new QHBoxLayout;
    auto botao = [&](const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    SpeedButton1 = botao(QStringLiteral(">>"), QStringLiteral("Adicionar todas as Contas para Geração"));
    SpeedButton4 = botao(QStringLiteral(">"), QStringLiteral("Adicionar apenas a Conta selecionada para Geração"));
    SpeedButton5 = botao(QStringLiteral("<"), QStringLiteral("Retirar apenas a Conta selecionada da Geração"));
    SpeedButton6 = botao(QStringLiteral("<<"), QStringLiteral("Retirar todas as Contas da Geração"));
    botoes->addStretch();
    v->addLayout(botoes);

    auto* filtro2 = new QHBoxLayout;
    edcontasit = new QLineEdit(this);
    eddescricaosit = new QLineEdit(this);
    filtro2->addWidget(new QLabel(QStringLiteral("Conta"), this));
    filtro2->addWidget(edcontasit);
    filtro2->addWidget(new QLabel(QStringLiteral("Descrição Completa"), this));
    filtro2->addWidget(eddescricaosit);
    filtro2->addWidget(new QLabel(QStringLiteral("Para  gerar  novamente  o envio  de  uma Conta  já  gerada, \n"
                                                 "clique com o Botão Direito do Mouse sobre a Conta desejada\n"
                                                 "e efetue o desbloqueio"),
                                  this));
    v->addLayout(filtro2);

    DBGrid1 = novaGrade(this, true);
    v->addWidget(DBGrid1);
    PopupMenu1 = new QMenu(this);
    DesbloquearConta1 = PopupMenu1->addAction(QStringLiteral("1 - Desbloquear Conta selecionada para Geração do XML"));
    DesbloquearTodos1 = PopupMenu1->addAction(QStringLiteral("2 - Desbloquear Todas para Geração do XML"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmContaConciliacao::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFrmContaConciliacao::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFrmContaConciliacao::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFrmContaConciliacao::SpeedButton6Click);
    connect(gridpesquisa, &QTableWidget::cellDoubleClicked, this, &TFrmContaConciliacao::SpeedButton4Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TFrmContaConciliacao::SpeedButton5Click);
    connect(ckmovimento, &QCheckBox::clicked, this, &TFrmContaConciliacao::abre_cds);
    connect(DesbloquearConta1, &QAction::triggered, this, &TFrmContaConciliacao::DesbloquearConta1Click);
    connect(DesbloquearTodos1, &QAction::triggered, this, &TFrmContaConciliacao::DesbloquearTodos1Click);
    connect(EdConta, &QLineEdit::textChanged, this, [this] { filtra(gridpesquisa, EdConta, EdDescricao); });
    connect(EdDescricao, &QLineEdit::textChanged, this, [this] { filtra(gridpesquisa, EdConta, EdDescricao); });
    connect(edcontasit, &QLineEdit::textChanged, this, [this] { filtra(DBGrid1, edcontasit, eddescricaosit); });
    connect(eddescricaosit, &QLineEdit::textChanged, this, [this] { filtra(DBGrid1, edcontasit, eddescricaosit); });
    resize(900, 600);
}

// A show event can come more than once, for example after the window was hidden. shown_ keeps the
// setup to the first one, so a later show does not refresh the lists.
void TFrmContaConciliacao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Turns MES and the year in CADCLI.MEXER into the label and the period limits. With MES "03" and
// MEXER 2023 it sets DTINICIO to 01.03.2023 and DTFIM to 31.03.2023. A MES outside 1 to 12 leaves
// the label without a month and both dates untouched.
void TFrmContaConciliacao::FormShow() {
    setWindowTitle(QStringLiteral("Gerador XML Zovran (Versão ") + xml::VERSAO_PROGRAMA(QStringLiteral(" ")).trimmed() +
                   u')');
    const int mes = MES.toInt();
    lblref->setText(QStringLiteral("Mês de Referência: ") +
                    (mes >= 1 && mes <= 12 ? QString::fromUtf8(kMeses[mes - 1]) : QString()));
    const int ano = db::scalar(cn_, "SELECT FIRST 1 MEXER FROM CADCLI").toInt();
    if (mes >= 1 && mes <= 12) {
        DTFIM = QDate(ano, mes, comum::ultimoDiaDoMesSemFalha(mes, ano)).toString(QStringLiteral("dd.MM.yyyy"));
        DTINICIO = QStringLiteral("01.") + MES + u'.' + QString::number(ano);
    }
    abre_cds();
}

void TFrmContaConciliacao::abre_cds() {
    const bool grupo =
        db::scalar(cn_, "SELECT FIRST 1 QVL_TIPOBALANC FROM CADCLI").toString().trimmed() == QLatin1String("G");
    const int entidade = ENTIDADE.trimmed().toInt();
    const int mes = MES.toInt();
    // Without a month of reference there is no period end: bound as null, no account is taken as
    // open at it (an invalid date is no day).
    const QDate dataFim = dataDe(DTFIM);
    const db::Value fim = dataFim.isValid() ? db::Value(dataFim) : db::Value();

    // The placeholders are positional, so each push_back must follow the order in which the ?
    // marks appear in the text. For entity 1 and MES "03", not grouped and with the box ticked,
    // the lower list binds "03", 1, 3, 3, 3 and the upper one binds 1, fim, fim, 3, 3, 3, "03".
    auto consulta = [&](bool selecionadas, db::Params& p) {
        // The join on DESCON_CONCILIA limits the lower list to accounts that have a row for MES
        // and supplies the status text; a SIT other than E or S shows as blank.
        QString sql = selecionadas
                          ? QStringLiteral(
                                "SELECT A.*, CAST(CASE DC.SIT WHEN 'E' THEN 'ENVIADO' WHEN 'S' THEN "
                                "'SELECIONADO' ELSE '' END AS VARCHAR(11)) AS SITUACAO FROM DESCON A "
                                "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN "
                                "DESCON_CONCILIA DC ON DC.CONTA = A.CONTA AND DC.MES = ?")
                          : QStringLiteral("SELECT A.* FROM DESCON A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA");
        if (selecionadas) p.push_back(MES);
        sql += QStringLiteral(" WHERE A.BALCO NOT LIKE '3111%'");
        // Type G widens the search from one entity to those sharing its CODZOVRAN, but it also
        // requires ENTIDADE to be the entity in CADCLI; with another one both lists come out
        // empty.
        if (grupo) {
            sql += QStringLiteral(
                " AND B.CODZOVRAN = (SELECT T.CODZOVRAN FROM TABEMPRESA T WHERE T.EMPRESA = ?) AND "
                "? = (SELECT FIRST 1 EMPRESA FROM CADCLI)");
            p.push_back(entidade);
            p.push_back(entidade);
        } else {
            sql += QStringLiteral(" AND A.EMPRESA = ?");
            p.push_back(entidade);
        }
        // An account is open for the period when it began by the last day and was not closed on or
        // before it: with fim 31.03, a closing date of 31.03 leaves it out and 01.04 keeps it.
        if (!selecionadas) {
            sql += QStringLiteral(" AND A.DTLAN <= ? AND (A.DATA_ENCERRA > ? OR A.DATA_ENCERRA IS NULL)");
            p.push_back(fim);
            p.push_back(fim);
        }
        // Entities without GERA_ZOVRAN = 'S' are left out, except the one in CADCLI. The test is
        // dropped only for a group with the box ticked.
        if (!(grupo && ckmovimento->isChecked()))
            sql += QStringLiteral(" AND (B.GERA_ZOVRAN = 'S' OR A.EMPRESA = (SELECT FIRST 1 EMPRESA FROM CADCLI))");
        // Movement means a nonzero entry in ORDCAI up to the month, or a bank entry in ORDCAIBANCO
        // reconciled up to the month or booked in exactly that month, which is why mes is bound
        // three times.
        if (ckmovimento->isChecked()) {
            sql += QStringLiteral(
                " AND (EXISTS (SELECT 1 FROM ORDCAI O WHERE O.CONTA = A.CONTA AND (O.DEBIT <> 0 OR O.CREDI <> 0) AND "
                "EXTRACT(MONTH FROM O.DTLAN) <= ?) OR EXISTS (SELECT 1 FROM ORDCAIBANCO K WHERE K.CONTA = A.CONTA "
                "AND (EXTRACT(MONTH FROM K.DTCONCILIA) <= ? OR EXTRACT(MONTH FROM K.DTCONTABILIZADO) = ?)))");
            p.push_back(mes);
            p.push_back(mes);
            p.push_back(mes);
        }
        // A row for the month, selected or sent, removes the account from the upper list, so the
        // same account cannot show in both grids.
        if (!selecionadas) {
            sql += QStringLiteral(
                " AND NOT EXISTS (SELECT 1 FROM DESCON_CONCILIA X WHERE X.CONTA = A.CONTA AND X.MES = ?)");
            p.push_back(MES);
        }
        return sql + QStringLiteral(" ORDER BY A.CONTA");
    };
    db::Params p1, p2;
    const QString s1 = consulta(false, p1);
    const QString s2 = consulta(true, p2);
    CdsConta.close();
    CdsConta.open(cn_, s1, p1);
    CdsSit.close();
    CdsSit.open(cn_, s2, p2);
    preencheGrade(gridpesquisa, CdsConta, false);
    preencheGrade(DBGrid1, CdsSit, true);
    // The refilled rows are all visible, so the texts still in the filter fields have to be
    // applied once more.
    filtra(gridpesquisa, EdConta, EdDescricao);
    filtra(DBGrid1, edcontasit, eddescricaosit);
}

void TFrmContaConciliacao::preencheGrade(QTableWidget* grade, db::RowSet& rs, bool situacao) {
    // Dropping to zero rows first discards the old items along with their hidden flags, which
    // would otherwise survive in rows that are kept.
    grade->setRowCount(0);
    grade->setRowCount(rs.recordCount());
    int linha = 0;
    for (rs.first(); !rs.eof(); rs.next(), ++linha) {
        const bool enviado = situacao && rs["SITUACAO"].toTrimmed() == QLatin1String("ENVIADO");
        const QColor fundo = enviado ? QColor(0xA6, 0xCA, 0xF0)
                                     : ((linha + 1) % 2 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF));
        int col = 0;
        for (const auto& c : kColunas) {
            auto* item = new QTableWidgetItem(rs[c.first].toString());
            item->setBackground(fundo);
            item->setForeground(Qt::black);
            grade->setItem(linha, col++, item);
        }
        if (situacao) {
            auto* item = new QTableWidgetItem(rs["SITUACAO"].toString());
            item->setBackground(fundo);
            grade->setItem(linha, col, item);
        }
    }
    if (grade->rowCount() > 0) grade->setCurrentCell(0, 0);
}

// The account number must start with the typed text and the description must contain it, both
// case-sensitive. With 12 typed, 123-4 stays and 3125 is hidden. Trimming only decides whether a
// field counts as empty; the comparison uses the text as typed, spaces included.
void TFrmContaConciliacao::filtra(QTableWidget* grade, QLineEdit* conta, QLineEdit* descricao) {
    const QString c = conta->text();
    const QString d = descricao->text();
    int primeira = -1;
    for (int r = 0; r < grade->rowCount(); ++r) {
        bool mostra = true;
        if (!c.trimmed().isEmpty()) mostra = grade->item(r, kColConta)->text().startsWith(c);
        if (mostra && !d.trimmed().isEmpty()) mostra = grade->item(r, kColDescricao)->text().contains(d);
        grade->setRowHidden(r, !mostra);
        if (mostra && primeira < 0) primeira = r;
    }
    // contaAtual gives nothing for a hidden row, so a selection that was filtered away moves to
    // the first visible row, or to none when nothing matches.
    const int atual = grade->currentRow();
    if (atual < 0 || grade->isRowHidden(atual)) {
        if (primeira >= 0)
            grade->setCurrentCell(primeira, 0);
        else
            grade->setCurrentCell(-1, -1);
    }
}

QString TFrmContaConciliacao::contaAtual(QTableWidget* grade) const {
    const int r = grade->currentRow();
    if (r < 0 || r >= grade->rowCount() || grade->isRowHidden(r)) return {};
    return grade->item(r, kColConta)->text();
}

// Hidden rows are skipped, so >>, << and the unlock-all action apply only to what the filter
// leaves on screen.
QStringList TFrmContaConciliacao::contasVisiveis(QTableWidget* grade) const {
    QStringList r;
    for (int i = 0; i < grade->rowCount(); ++i)
        if (!grade->isRowHidden(i)) r << grade->item(i, kColConta)->text();
    return r;
}

void TFrmContaConciliacao::posiciona(QTableWidget* grade, const QString& conta) {
    for (int i = 0; i < grade->rowCount(); ++i)
        if (!grade->isRowHidden(i) && grade->item(i, kColConta)->text() == conta) {
            grade->setCurrentCell(i, 0);
            return;
        }
}

// Allows the account as soon as one of these holds: the month is January, the previous month was
// sent, the account began in the month or later, or there is neither a balance nor earlier
// movement. Otherwise it warns, so callers need no message of their own.
bool TFrmContaConciliacao::podeAdicionar(const QString& conta) {
    if (MES == QLatin1String("01")) return true;
    // Pads to two digits to match the stored MES: "03" gives "02" and "10" gives "09".
    const QString anterior = QStringLiteral("%1").arg(MES.toInt() - 1, 2, 10, QLatin1Char('0'));
    if (!db::query(cn_, "SELECT 1 FROM DESCON_CONCILIA WHERE CONTA = ? AND MES = ? AND SIT = 'E'", {conta, anterior})
             .empty())
        return true;
    const auto d =
        db::query(cn_, "SELECT FIRST 1 DTLAN, SALDOINICIAL, SALDOBANCO FROM DESCON WHERE CONTA = ?", {conta});
    if (!d.empty() && !d[0]["DTLAN"].isNull() && d[0]["DTLAN"].toDate() >= dataDe(DTINICIO)) return true;
    // Balances count only after rounding to two decimals, so 0.004 is treated as zero; a null
    // counts as no balance.
    const bool saldo =
        !d.empty() && ((!d[0]["SALDOINICIAL"].isNull() && !d[0]["SALDOINICIAL"].toDecimal().rounded(2).isZero()) ||
                       (!d[0]["SALDOBANCO"].isNull() && !d[0]["SALDOBANCO"].toDecimal().rounded(2).isZero()));
    const bool movimento = !db::query(cn_,
                                      "SELECT FIRST 1 1 FROM ORDCAI WHERE CONTA = ? AND (DEBIT <> 0 OR CREDI <> 0) AND "
                                      "EXTRACT(MONTH FROM DTLAN) < ?",
                                      {conta, MES.toInt()})
                                .empty();
    if (!saldo && !movimento) return true;
    msg::warning(QStringLiteral("Não foi enviada Conciliação da Conta ") + conta +
                 QStringLiteral(" no mês anterior!!!"));
    return false;
}

void TFrmContaConciliacao::SpeedButton4Click() {
    const QString conta = contaAtual(gridpesquisa);
    if (conta.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros para selecionar!!!"));
        return;
    }
    if (!podeAdicionar(conta)) return;
    db::exec(cn_, "INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES (?, ?, 'S')", {conta, MES});
    abre_cds();
    posiciona(DBGrid1, conta);
}

void TFrmContaConciliacao::SpeedButton1Click() {
    const QStringList contas = contasVisiveis(gridpesquisa);
    if (contas.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros para selecionar!!!"));
        return;
    }
    // Reloads on every way out, also when an insert throws after earlier ones were written, so the
    // grids show what is in the table. The catch is needed because an exception leaving a
    // destructor ends the program.
    struct Recarga {
        TFrmContaConciliacao* f;
        ~Recarga() {
            try {
                f->abre_cds();
            } catch (...) {}
        }
    } recarga{this};
    for (const QString& conta : contas) {
        if (!podeAdicionar(conta)) continue;
        db::exec(cn_, "INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES (?, ?, 'S')", {conta, MES});
    }
}

void TFrmContaConciliacao::SpeedButton5Click() {
    const QString conta = contaAtual(DBGrid1);
    if (conta.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros selecionados!!!"));
        return;
    }
    const int r = DBGrid1->currentRow();
    // The status sits in the last column. A sent account has to be unlocked from the popup menu
    // before it can be taken out.
    if (DBGrid1->item(r, DBGrid1->columnCount() - 1)->text().trimmed() == QLatin1String("ENVIADO")) {
        msg::warning(QStringLiteral("Registro já enviado ao Zovran!!!"));
        return;
    }
    db::exec(cn_, "DELETE FROM DESCON_CONCILIA WHERE CONTA = ? AND MES = ?", {conta, MES});
    abre_cds();
    posiciona(gridpesquisa, conta);
}

void TFrmContaConciliacao::SpeedButton6Click() {
    const QStringList contas = contasVisiveis(DBGrid1);
    if (contas.isEmpty()) {
        msg::warning(QStringLiteral("Não há registros selecionados!!!"));
        return;
    }
    // Only the unsent selections this window lists: other entities' choices of the month stay.
    db::Transaction tx(cn_);
    // Sent accounts pass through this loop too, but SIT = 'S' leaves their rows alone. The deletes
    // share one transaction and are committed together after the last one.
    for (const QString& conta : contas)
        db::exec(tx, "DELETE FROM DESCON_CONCILIA WHERE CONTA = ? AND MES = ? AND SIT = 'S'", {conta, MES});
    tx.commit();
    abre_cds();
}

// Puts a sent account back to selected and moves its TRAVA_CONCILIA date back to the end of the
// previous month. It does not reload the grids; the menu handlers do that.
void TFrmContaConciliacao::DESBLOQUEIA_CONTA(const QString& mes, const QString& conta) {
    // Months are compared as text, which works because they have two digits: "10" sorts after
    // "09". A later sent month blocks the unlock, so months have to be unlocked from the last one
    // backwards.
    if (!db::query(cn_,
                   "SELECT FIRST 1 1 FROM DESCON_CONCILIA DC INNER JOIN DESCON D ON D.CONTA = DC.CONTA WHERE "
                   "DC.CONTA = ? AND DC.SIT = 'E' AND DC.MES > ?",
                   {conta, mes})
             .empty()) {
        msg::warning(
            QStringLiteral("A Conta Bancária \"") + conta +
            QStringLiteral("\" não pode ser desbloqueada pois já foi efetuada a conciliação em mês posterior!!!"));
        return;
    }
    // January has no earlier month in the year, so the date is cleared; for "04" it becomes the
    // last day of March.
    if (mes == QLatin1String("01")) {
        db::exec(cn_, "UPDATE DESCON SET TRAVA_CONCILIA = NULL WHERE CONTA = ?", {conta});
    } else {
        const int ano = db::scalar(cn_, "SELECT FIRST 1 MEXER FROM CADCLI").toInt();
        const int anterior = mes.toInt() - 1;
        db::exec(cn_, "UPDATE DESCON SET TRAVA_CONCILIA = ? WHERE CONTA = ?",
                 {QDate(ano, anterior, comum::ultimoDiaDoMesSemFalha(anterior, ano)), conta});
    }
    db::exec(cn_, "UPDATE DESCON_CONCILIA SET SIT = 'S' WHERE CONTA = ? AND MES = ?", {conta, mes});
}

void TFrmContaConciliacao::DesbloquearConta1Click() {
    const QString conta = contaAtual(DBGrid1);
    struct Recarga {
        TFrmContaConciliacao* f;
        ~Recarga() {
            try {
                f->abre_cds();
            } catch (...) {}
        }
    } recarga{this};
    if (!conta.isEmpty()) DESBLOQUEIA_CONTA(MES, conta);
}

// The visible accounts are copied up front. One refused because of a later sent month shows its
// warning, and the loop goes on with the next.
void TFrmContaConciliacao::DesbloquearTodos1Click() {
    const QStringList contas = contasVisiveis(DBGrid1);
    struct Recarga {
        TFrmContaConciliacao* f;
        ~Recarga() {
            try {
                f->abre_cds();
            } catch (...) {}
        }
    } recarga{this};
    for (const QString& conta : contas) DESBLOQUEIA_CONTA(MES, conta);
}

}  // namespace zovran::ui
