/*
 * Holds the state and rules behind a trial-balance window without touching a widget: choices sit
 * in plain fields, and the outside is reached through optional callbacks and the message sink.
 * Month, kind and entity are checked first; visualiza then reads the stored balances into linhas_,
 * sums them, and has aplicaFiltro build visiveis_, the list of row positions the grid shows.
 * recalcula calculates the month first and then goes through visualiza, so both ways end with the
 * same loading, filtering and consistency rules. Grid filters and the account search work on the
 * loaded rows alone and do not read the balances again. Changing the kind drops the loaded rows,
 * so visualiza must run before a search can find an account.
 */
#include "core/reports/BalanceteZovran.h"

#include "core/comum/Meses.h"
#include "core/comum/Procedimentos.h"
#include "core/data/BaseDados.h"
#include "core/datafiles/DadosReferencia.h"
#include "core/monthly/CalculaBalancete.h"
#include "core/reports/Aguarde.h"
#include "core/reports/UAuxiliar.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

#include <QHash>
#include <algorithm>

namespace zovran::reports {

namespace {

// One text for the refusal in recalcula and the warnings of mudaTipo and confereEmpresa;
// avisoImportacao hands the same text to callers outside.
const QString kAvisoImportacao = QStringLiteral(
    "O botão recalcular será desabilitado, pois, os valores serão calculados sobre a importação do balancete "
    "individual de cada entidade!!!");

// A null column and a blank one both come back empty, so callers need a single isEmpty test, and
// trimming lets codes such as "S" or "SP" compare equal when the column is padded.
QString texto(const db::Row& r, int i) { return r.value(i).isNull() ? QString() : r.value(i).toTrimmed(); }
// Null counts as zero and everything is brought to four decimals, so rows can be summed and their
// signs tested without a null check.
Decimal valor(const db::Row& r, int i) {
    return r.value(i).isNull() ? Decimal(0, 4) : r.value(i).toDecimal().rescaled(4);
}

// The fields of the client record that steer the rules below. The defaults stand when the table
// has no row: an empty EST then takes the branches for states other than SP.
struct Cliente {
    QString EST;
    QString QVL_TIPOBALANC;
    int EMPRESA = 0;
    int MEXER = 0;
};

// Reads the record again on each call instead of caching it, so a change in CADCLI counts from the
// next decision on. A method that needs several fields should keep the returned copy.
Cliente leCliente(db::Connection& cn) {
    Cliente c;
    const auto rows = db::query(cn, "SELECT FIRST 1 EST, QVL_TIPOBALANC, EMPRESA, MEXER FROM CADCLI");
    if (rows.empty()) return c;
    c.EST = texto(rows.front(), 0);
    c.QVL_TIPOBALANC = texto(rows.front(), 1);
    c.EMPRESA = rows.front().value(2).isNull() ? 0 : rows.front().value(2).toInt();
    c.MEXER = rows.front().value(3).isNull() ? 0 : rows.front().value(3).toInt();
    return c;
}

// A typed entity or group code: a whole number, or nothing.
std::optional<int> codigo(const QString& t) {
    // " 12 " gives 12, while "12a", an empty text and a number too large for int give nothing.
    // Callers bind "nothing" as an SQL null, and a comparison with null matches no row.
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The lock date of the client record, whatever the column holds: a date, or a date written as text.
QDate dataTrava(const db::Value& v) {
    if (v.isNull()) return {};
    if (v.kind() == db::Value::Kind::Date) return v.toDate();
    if (v.kind() == db::Value::Kind::DateTime) return v.toDateTime().date();
    const QString t = v.toTrimmed();
    // The three formats differ in separator or in field order, so a text fits one of them at most:
    // "31.03.2020" fails the first and matches the second. A text that fits none ends as an
    // invalid date, which leMesTravado takes as no lock.
    for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

// The columns of a grid row, after "M.MES, M.UG, M.BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL".
const char* kColunasPlano = ", P.TITCO, P.GRUPO, P.TIPO, P.D_C, P.ESPECIFIC";

// Reads by position, so the select list in visualiza followed by kColunasPlano must keep exactly
// this order; a column inserted in the middle would shift every field after it.
LinhaBalancete linhaDe(const db::Row& r) {
    LinhaBalancete l;
    l.MES = r.value(0).toInt();
    l.UG = r.value(1).toInt();
    l.BALCO = texto(r, 2);
    l.ISF = texto(r, 3);
    // Null and blank indicators become the same mark, so they fall under one (BALCO, ISF) key when
    // visualiza builds the total rows.
    if (l.ISF.isEmpty()) l.ISF = QStringLiteral("-");
    l.SALDO_INICIAL = valor(r, 4);
    l.DEBIT = valor(r, 5);
    l.CREDI = valor(r, 6);
    l.SALDO_FINAL = valor(r, 7);
    l.TITCO = texto(r, 8);
    l.GRUPO = texto(r, 9);
    l.TIPO = texto(r, 10);
    l.D_C = texto(r, 11);
    l.ESPECIFIC = texto(r, 12);
    if (!l.ESPECIFIC.isEmpty()) l.CC = u'(' + comum::SOMENTE_DIGITOS(l.ESPECIFIC) + u')';
    return l;
}

}  // namespace

// The position in the list is the value of RzMes: 0 is the opening, 1 to 12 are the months, 13 and
// 14 the two closings and 15 the whole year. Reordering the entries would change what every month
// test means.
const QStringList& mesesBalancete() {
    static const QStringList m =
        QStringList{QStringLiteral("Saldo Abertura")} + comum::nomesDosMeses() +
        QStringList{QStringLiteral("13º Mês - Encerramento Parcial"), QStringLiteral("14º Mês - Encerramento Final"),
                    QStringLiteral("Acumulado do Ano")};
    return m;
}

// The position is the value of COMBOTIPO: 0 isolated, 1 joint, 2 consolidated. The code compares
// these numbers directly, so the order is fixed.
const QStringList& tiposBalancete() {
    static const QStringList t = {QStringLiteral("BALANCETE-ISOLADO"), QStringLiteral("BALANCETE-CONJUNTO"),
                                  QStringLiteral("BALANCETE-CONSOLIDADO")};
    return t;
}

// filtraSistema uses the first letter of the chosen entry as the account group, so each named
// entry must go on starting with its group code.
const QStringList& sistemasBalancete() {
    static const QStringList s = {QString(), QStringLiteral("O - Orçamentário"), QStringLiteral("F - Financeiro"),
                                  QStringLiteral("P - Patrimonial"), QStringLiteral("C - Compensação")};
    return s;
}

// Debit balances are positive and credit balances negative here: an analytic credit account ending
// at 10.00 is inverted, and so is a debit account ending at -10.00. A final balance of zero is not
// inverted.
bool SALDO_INVERTIDO(const LinhaBalancete& l) {
    return (l.TIPO == QLatin1String("A") && l.D_C == QLatin1String("C") && l.SALDO_FINAL.sign() > 0) ||
           (l.D_C == QLatin1String("D") && l.SALDO_FINAL.sign() < 0);
}

// The colours are laid in layers and the later one wins: row stripe, then column colour, then
// selection, then the inverted balance. Moving a block changes which signal the user sees.
EstiloCelula ESTILO_CELULA(const LinhaBalancete& l, int numeroRegistro, const QString& coluna, bool selecionada,
                           bool focada) {
    const Rgb preto{0, 0, 0};
    EstiloCelula e;
    e.fonte = preto;
    e.fundo = numeroRegistro % 2 != 0 ? Rgb{239, 239, 230} : Rgb{247, 247, 239};
    if (coluna == QLatin1String("DEBIT"))
        e.fundo = {166, 202, 240};
    else if (coluna == QLatin1String("CREDI"))
        e.fundo = {192, 220, 192};
    if (selecionada || focada) e.fundo = {247, 222, 156};
    if (l.TIPO == QLatin1String("S")) {
        e.negrito = true;
        e.fonte = preto;
    } else {
        e.fonte = {0, 0, 255};
    }
    // Comes last so that an inverted balance stays red even in the selected row and in the debit
    // and credit columns; the bold type of a synthetic account is kept.
    if (SALDO_INVERTIDO(l)) {
        e.fundo = {255, 0, 0};
        e.fonte = {255, 255, 255};
    }
    return e;
}

// Selection wins over the lock. With mesTrava 2 the positions 0, 1 and 2 are locked and 3 is
// normal; with 0 or -1 nothing is locked, position 0 included.
EstiloMes ESTILO_MES(int indice, int mesTrava, bool selecionado) {
    if (selecionado) return EstiloMes::Selecionado;
    if (mesTrava >= 1 && indice <= mesTrava) return EstiloMes::Travado;
    return EstiloMes::Normal;
}

// The conditions that are set must all hold, and one that is not set lets every row through. Total
// rows carry UG 0, so a set of entities has to contain 0 if the totals are to stay visible.
bool FiltroGrade::aceita(const LinhaBalancete& l) const {
    if (prefixo && !l.BALCO.startsWith(*prefixo)) return false;
    if (entidades && !entidades->contains(l.UG)) return false;
    if (somenteTotais && l.UG != 0) return false;
    if (grupoConta && l.GRUPO != *grupoConta) return false;
    return true;
}

// The inner join finds entries whose account exists in the chart as synthetic. Entries whose
// account is missing from the chart do not appear here; recalcula looks for those with its own
// query before calculating.
std::vector<LancamentoTitulo> LANCAMENTOS_TITULO(db::Connection& cn) {
    std::vector<LancamentoTitulo> out;
    db::Transaction tx(cn);
    db::forEachRow(tx,
                   "SELECT D.SEQUENCIA, D.UG, D.BALCO, D.DISCRI, D.DATAE, D.DEBIT, D.CREDI FROM CONDIA_TCE D "
                   "INNER JOIN CONPLA_TCE P ON P.BALCO = D.BALCO WHERE P.TIPO = 'S' "
                   "ORDER BY D.UG, D.SEQUENCIA, D.ID",
                   {}, [&](const db::Row& r) {
                       LancamentoTitulo l;
                       l.SEQUENCIA = r.value(0).isNull() ? 0 : r.value(0).toInt();
                       l.UG = r.value(1).isNull() ? 0 : r.value(1).toInt();
                       l.BALCO = texto(r, 2);
                       l.DISCRI = texto(r, 3);
                       l.DATAE = r.value(4).toDate();
                       l.DEBIT = r.value(5).isNull() ? Decimal(0, 2) : r.value(5).toDecimal();
                       l.CREDI = r.value(6).isNull() ? Decimal(0, 2) : r.value(6).toDecimal();
                       out.push_back(std::move(l));
                   });
    tx.commit();
    return out;
}

// Builds the report in memory and leaves showing or printing it to the caller. An empty list gives
// a report with titles and no rows.
report::Report RELATORIO_LANCAMENTOS_TITULO(const std::vector<LancamentoTitulo>& lancamentos) {
    report::Report r;
    r.name = QStringLiteral("relatorio1");
    r.paper = report::PaperSize::Letter;
    r.previewMaximized = true;
    r.title = QStringLiteral("D  I  Á  R  I  O");
    r.headerLines = {QStringLiteral("ERROS NOS LANÇAMENTOS"),
                     QStringLiteral("LANÇAMENTOS FORAM EFETUADOS EM CONTAS SINTÉTICAS(TÍTULOS) VERIFIQUE AS "
                                    "CLASSIFICAÇÕES ORÇAMENTÁRIAS ABAIXO !!!")};
    r.moneyPattern = QStringLiteral("#,0.00;-#,0.00");
    r.columnTitlesOnEveryPage = true;
    r.columns = {{"UG", QStringLiteral("Entidade"), 0.8, report::Align::Left, false, false},
                 {"SEQUENCIA", QStringLiteral("N.Controle"), 1, report::Align::Left, false, false},
                 {"DATAE", QStringLiteral("Data"), 1, report::Align::Left, false, false},
                 {"BALCO", QStringLiteral("Conta"), 1.2, report::Align::Left, false, false},
                 {"DISCRI", QStringLiteral("Histórico do lançamento"), 3.5, report::Align::Left, false, true},
                 {"CREDI", QStringLiteral("Crédito"), 1.2, report::Align::Right, true, false},
                 {"DEBIT", QStringLiteral("Débito"), 1.2, report::Align::Right, true, false}};
    // These keys must match the column keys above and those used in the loop. The two amounts are
    // stored with setAmount so that the money pattern can apply to them; the rest goes in as text.
    r.table = report::Table({"UG", "SEQUENCIA", "DATAE", "BALCO", "DISCRI", "CREDI", "DEBIT"});
    for (const LancamentoTitulo& l : lancamentos) {
        const int row = r.table.appendRow();
        r.table.setText(row, "UG", QString::number(l.UG));
        r.table.setText(row, "SEQUENCIA", QString::number(l.SEQUENCIA));
        r.table.setText(row, "DATAE", l.DATAE.toString(QStringLiteral("dd/MM/yyyy")));
        r.table.setText(row, "BALCO", l.BALCO);
        r.table.setText(row, "DISCRI", l.DISCRI);
        r.table.setAmount(row, "CREDI", l.CREDI);
        r.table.setAmount(row, "DEBIT", l.DEBIT);
    }
    return r;
}

// ---- the window's logic ---------------------------------------------------------------------------

BalanceteZovran::BalanceteZovran(db::Connection& cn) : cn_(cn) {}

QString BalanceteZovran::avisoImportacao() { return kAvisoImportacao; }

QString BalanceteZovran::avisoGrupoSemEmpresas() {
    return QStringLiteral(
        "Nenhuma Empresa foi Encontrada Nesse Grupo! Entre no módulo contas, cadastros auxiliares, Grupo de Entidades "
        "e Crie um Grupo com as entidades que desejar. Por exemplo: Um grupo com o nome Administração Direta, e insira "
        "nesse grupo somente as entidades pertencentes a Administração Direta!");
}

// The window's own year comes first, then the program-wide one, and last the number in the client
// record. An empty client table therefore yields "0", not an empty text.
QString BalanceteZovran::ano() const {
    if (!anoExercicio.isEmpty()) return anoExercicio;
    if (!data::ANO_EXERCICIO.isEmpty()) return data::ANO_EXERCICIO;
    return QString::number(leCliente(cn_).MEXER);
}

// The field is set before the callback runs, so a listener that reads pagina already finds the new
// page.
void BalanceteZovran::mostraPagina(int p) {
    pagina = p;
    if (aoMostrarPagina) aoMostrarPagina(p);
}

// Without a callback this does nothing, so the checks that ask for focus also work when no window
// is attached.
void BalanceteZovran::foca(Controle c, bool abreLista, bool soSeFocado) {
    if (aoFocar) aoFocar(c, abreLista, soSeFocado);
}

void BalanceteZovran::mudouGrade() {
    if (aoMudarGrade) aoMudarGrade();
}

// mudaTipo runs again with the current kind to bring the panels, the button and the empty grid in
// line with it, and it may turn kind 1 into 2 before the test below. The balance loads by itself
// for joint or consolidated with a month above 0; the isolated one and the opening wait for the
// user.
void BalanceteZovran::abre() {
    caption = QStringLiteral("Diário Razão (") + xml::VERSAO_PROGRAMA() + u')';
    PULA_MSG = false;
    mudaTipo(COMBOTIPO);
    if (RzMes > 0 && COMBOTIPO > 0) visualiza();
}

// ---- choices --------------------------------------------------------------------------------------

void BalanceteZovran::mudaTipo(int indice) {
    COMBOTIPO = indice;
    Painelempresa = false;
    checkEntidadeVisivel = false;
    PAINELGRUPO = ESTADO_BA(cn_) && COMBOTIPO == 2;
    if (COMBOTIPO == 0)
        Painelempresa = true;
    else if (COMBOTIPO == 1 || COMBOTIPO == 2)
        editempresa.clear();
    // Read once, so that the state tested and the state named in the message come from the same
    // record.
    const Cliente cli = leCliente(cn_);
    if (cli.EST == QLatin1String("SP")) {
        if (COMBOTIPO == 1 || COMBOTIPO == 2) {
            btnrecalcular = false;
            msg::warning(kAvisoImportacao);
        } else if (COMBOTIPO == 0) {
            btnrecalcular = true;
        }
    } else {
        // Outside SP the joint balance is refused: choosing 1 warns and goes on as 2, so the code
        // from here on sees the consolidated kind.
        if (COMBOTIPO == 1) {
            msg::warning(QStringLiteral("Esse tipo de Balancete não é utilizado para seu estado (") + cli.EST +
                         QStringLiteral(") calcule o balancete isolado ou consolidado!!!"));
            COMBOTIPO = 2;
        }
        if (COMBOTIPO == 0 || COMBOTIPO == 2) btnrecalcular = true;
    }
    // Set after the possible change from 1 to 2, so a joint choice turned consolidated gets the
    // check box as well.
    checkEntidadeVisivel = COMBOTIPO == 2;
    // The loaded rows belong to the previous kind. Marking the grid closed makes the search return
    // at once and lets the filters store their choice without applying it, until visualiza loads
    // again.
    aberto_ = false;
    linhas_.clear();
    visiveis_.clear();
    atual_ = -1;
    checkEntidade = true;
    mudouGrade();
}

void BalanceteZovran::mudaMes(int indice) {
    // With no kind chosen yet, picking a month selects the isolated balance of the client's own
    // entity. Otherwise a typed entity is checked again, because in SP the permission to
    // recalculate can depend on the month.
    RzMes = indice;
    if (COMBOTIPO < 0) {
        mudaTipo(0);
        editempresa = QString::number(leCliente(cn_).EMPRESA);
        confereEmpresa();
    } else if (!editempresa.trimmed().isEmpty()) {
        confereEmpresa();
    }
}

void BalanceteZovran::leMesTravado() {
    // Reset first, so an empty table, a null or an unreadable date all leave -1, which locks
    // nothing.
    MESTRAVA = -1;
    const auto rows = db::query(cn_, "SELECT FIRST 1 TRAVA FROM CADCLI");
    if (rows.empty()) return;
    const QDate d = dataTrava(rows.front().value(0));
    // One less than the month of the date: a lock in March gives 2, and ESTILO_MES then marks
    // positions 0 to 2. A lock in January gives 0, which marks none.
    if (d.isValid()) MESTRAVA = d.month() - 1;
}

// The first rule that applies decides, from the general to the particular: state, kind, the
// client's own entity, the entity's own flag, and then the shared court code. confereEmpresa sets
// the button from it and recalcula asks again, so both give the same answer for the same choices.
bool BalanceteZovran::recalcularPermitido() const {
    const Cliente cli = leCliente(cn_);
    if (cli.EST != QLatin1String("SP")) return true;
    if (COMBOTIPO == 1 || COMBOTIPO == 2) return false;
    if (COMBOTIPO != 0) return true;
    const auto cod = codigo(editempresa);
    if (cod && *cod == cli.EMPRESA) return true;
    // A code that is not a number is bound as null and finds no row, so the tests on ent below
    // fail and do not read an absent record.
    const auto ent = db::query(cn_, "SELECT GERA_ZOVRAN, CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?",
                               {cod ? db::Value(*cod) : db::Value()});
    if (!ent.empty() && texto(ent.front(), 0) == QLatin1String("S")) return true;
    if (cli.QVL_TIPOBALANC != QLatin1String("G")) return false;
    // The selected entity may be recalculated when it has the client's code. With the client under
    // code 7, an entity under 7 passes; one under 8, or with no code at all, falls to the month
    // rule below.
    const db::Value codCliente = db::scalar(cn_, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {cli.EMPRESA});
    if (!ent.empty() && !ent.front().value(1).isNull() && !codCliente.isNull() &&
        ent.front().value(1).toInt() == codCliente.toInt())
        return true;
    // What is left may still calculate the opening, or has no month chosen yet; from January on
    // the answer is no. This is why mudaMes has to check the entity again.
    return RzMes <= 0;
}

void BalanceteZovran::confereEmpresa() {
    if (editempresa.trimmed().isEmpty()) {
        LABELEMPRESA.clear();
        return;
    }
    // Text that is not a number skips the query and ends like an unknown code: the name is
    // cleared, the search opens, and the focus returns to the field whether or not an entity was
    // picked.
    const auto cod = codigo(editempresa);
    const auto rows =
        cod ? db::query(cn_, "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {*cod}) : std::vector<db::Row>{};
    if (rows.empty()) {
        LABELEMPRESA.clear();
        escolheEmpresa();
        foca(Controle::editempresa, false, false);
        return;
    }
    LABELEMPRESA = texto(rows.front(), 0);
    // Outside SP the button stays as mudaTipo set it. Here the answer depends on the entity, so it
    // is worked out again once the code is known to exist.
    if (leCliente(cn_).EST == QLatin1String("SP")) {
        btnrecalcular = recalcularPermitido();
        if (!btnrecalcular) msg::warning(kAvisoImportacao);
    }
}

void BalanceteZovran::escolheEmpresa() {
    QString cod, nome;
    // Code and name are taken over together and only when the search reports a choice; a cancelled
    // search leaves the typed code in place.
    if (pesquisaEmpresa && pesquisaEmpresa(cod, nome)) {
        editempresa = cod;
        LABELEMPRESA = nome;
        foca(Controle::editempresa, false, false);
    }
}

void BalanceteZovran::confereGrupo() {
    if (edgrupo.trimmed().isEmpty()) {
        LBLGRUPO.clear();
        return;
    }
    // Same path as for the entity, except that the focus moves only when escolheGrupo brings a
    // group back.
    const auto g = codigo(edgrupo);
    const auto rows =
        g ? db::query(cn_, "SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?", {*g}) : std::vector<db::Row>{};
    if (!rows.empty()) {
        LBLGRUPO = texto(rows.front(), 0);
        return;
    }
    LBLGRUPO.clear();
    escolheGrupo();
}

void BalanceteZovran::escolheGrupo() {
    QString g, d;
    if (pesquisaGrupo && pesquisaGrupo(g, d)) {
        edgrupo = g;
        LBLGRUPO = d;
        foca(Controle::edgrupo, false, false);
    }
}

// ---- the court-code grouping rule -----------------------------------------------------------------

void BalanceteZovran::regraCodigoZovran(bool mostraAviso) {
    // Cleared before the tests, so that a merge decided for an earlier entity or kind cannot
    // survive an early return.
    CALCULA_MESMO_CODZOVRAN = false;
    const Cliente cli = leCliente(cn_);
    if (cli.EST != QLatin1String("SP") || COMBOTIPO != 0 || cli.QVL_TIPOBALANC != QLatin1String("G")) return;
    const auto ent = codigo(editempresa);
    const auto codDe = [&](int empresa) {
        return db::scalar(cn_, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {empresa}).toInt();
    };
    // c is the court code of the selected entity and r the code it must equal for a merge. With
    // the client's entity 1 and entity 3 both under code 7, choosing 3 gives c = 7 and r = 7, and
    // the balance is merged.
    const int c = ent ? codDe(*ent) : 0;
    CODZOVRAN = c;
    int r = 0;
    if (!ent || *ent != cli.EMPRESA) {
        r = codDe(cli.EMPRESA);
    } else {
        // When the client's own entity is chosen, comparing it with itself would prove nothing, so
        // another entity with the same code must exist. If 1 is alone under code 7, r stays 0 and
        // nothing is merged.
        const bool outra =
            !db::query(cn_, "SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ? AND EMPRESA <> ?", {c, *ent})
                 .empty();
        r = outra ? c : 0;
    }
    // As the calculation does: an entity without court code is never merged with others.
    if (c != 0 && c == r) {
        CALCULA_MESMO_CODZOVRAN = true;
        if (mostraAviso)
            msg::warning(QStringLiteral("O Calculo do balancete sempre envolverá a soma das entidades ") +
                         datafiles::UG_MESMO_COD_ZOVRAN(cn_) +
                         QStringLiteral(" pois são entidades com mesmo codigo do TCE!"));
    }
}

// ---- Recalcular, Visualizar, Inconsistências ------------------------------------------------------

bool BalanceteZovran::verificaEscolhas(bool soSeFocado) {
    // The checks stop at the first missing choice, so the user gets one message and one focus
    // change at a time. Month 0 is a valid choice, the opening; only a negative value means none.
    if (RzMes < 0) {
        msg::warning(QStringLiteral("Especifique o Mês de Referência!"));
        foca(Controle::RzMes, true, soSeFocado);
        return false;
    }
    if (COMBOTIPO < 0) {
        msg::warning(QStringLiteral("Especifique o tipo de balancete!"));
        foca(Controle::COMBOTIPO, true, soSeFocado);
        return false;
    }
    if (COMBOTIPO == 0 && editempresa.trimmed().isEmpty()) {
        msg::warning(QStringLiteral("Especifique a Entidade Contabil!"));
        foca(Controle::editempresa, false, soSeFocado);
        return false;
    }
    return true;
}

BalanceteZovran::Fim BalanceteZovran::recalcula() {
    // A recalculation starts from the whole grid: no account filter, no detail mode.
    panelTotal = true;
    // Runs before the checks, so a request that is then refused or cancelled has still emptied the
    // account filter.
    setEdfiltraconta(QString());
    DETALHA_CONTA_CORRENTE = false;
    // The month, the kind and the entity must be chosen.
    if (!verificaEscolhas(false)) return Fim::Recusado;
    // The button's rule holds for every caller: in SP the joint and consolidated balances, and those
    // of entities that send their own files, come from the entities' imported balances.
    if (!recalcularPermitido()) {
        msg::warning(kAvisoImportacao);
        return Fim::Recusado;
    }
    // The user confirms the kind and month to recalculate.
    if (!msg::sink().ask(QStringLiteral("Atenção"),
                         QStringLiteral("Recalcular ") + tiposBalancete().value(COMBOTIPO) +
                             QStringLiteral(" Referente a ") + mesesBalancete().value(RzMes) + u'?',
                         false))
        return Fim::Cancelado;
    // Decides whether the entity's balance is calculated under its court code, with the warning.
    regraCodigoZovran(true);
    // Journal entries in accounts missing from the chart stop the calculation.
    Memo1.clear();
    // Yields one line per entry, not per account, so each can be found by its control number. The
    // restrictions added below must cover the entities about to be calculated, or a faulty entry
    // elsewhere would stop this one.
    QString sql = QStringLiteral(
        "SELECT D.BALCO, D.SEQUENCIA, D.UG, D.DISCRI FROM CONDIA_TCE D WHERE NOT EXISTS "
        "(SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = D.BALCO)");
    db::Params params;
    const auto ent = codigo(editempresa);
    // The consolidated balance takes in every entity, so the query stays without a restriction.
    // This test comes first so that neither of the narrower ones can apply.
    if (COMBOTIPO == 2) {
    } else if (CALCULA_MESMO_CODZOVRAN) {
        sql += QStringLiteral(" AND D.UG IN (SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ?)");
        params.push_back(CODZOVRAN);
    } else if (!editempresa.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND D.UG = ?");
        params.push_back(ent ? db::Value(*ent) : db::Value());
    }
    sql += QStringLiteral(" ORDER BY D.UG, D.SEQUENCIA, D.ID");
    for (const db::Row& r : db::query(cn_, sql, params))
        Memo1 << QStringLiteral("CONTA N.º ") + texto(r, 0) +
                     QStringLiteral(" NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º ") + texto(r, 1) +
                     QStringLiteral(" - UG ") + texto(r, 2) + QStringLiteral(" -") + texto(r, 3);
    // Any such entry is listed on the inconsistencies page and nothing is calculated.
    if (!Memo1.isEmpty()) {
        mostraPagina(1);
        return Fim::Recusado;
    }
    // The monthly calculation with the window's grouping decision.
    monthly::OpcoesBalancete op;
    op.instanciaCalculo = false;
    op.calculaMesmoCodzovran = CALCULA_MESMO_CODZOVRAN;
    op.codzovran = CODZOVRAN;
    op.editempresa = editempresa;
    // Six account levels are assumed while the program-wide setting is not above zero.
    op.niveisConta = data::NIVEIS_CONTA > 0 ? data::NIVEIS_CONTA : 6;
    monthly::ResultadoBalancete calc;
    {
        // The wait window while the month is calculated, closed also when the calculation fails.
        const Aguarde espera(aguarde, QStringLiteral("Calculando..."));
        calc = monthly::CALCULA_BALANCETE(cn_, RzMes, COMBOTIPO, editempresa, op);
    }
    if (!calc.calculado) return Fim::Recusado;
    // The new balances are shown without asking the court-code question a second time.
    PULA_MSG = true;
    // The flag set above keeps visualiza from deciding again, so the rows are read with the same
    // CALCULA_MESMO_CODZOVRAN and CODZOVRAN the calculation used.
    visualiza();
    PULA_MSG = false;
    msg::warning(QStringLiteral("Calculo efetuado!"));
    // Entries posted to synthetic (title) accounts distort the balance: the user is warned.
    const bool semTitulos = verificaLancamentosTitulo ? verificaLancamentosTitulo() : LANCAMENTOS_TITULO(cn_).empty();
    if (!semTitulos)
        msg::warning(
            QStringLiteral("Os lançamentos mostrados anteriormente em contas títulos podem prejudicar o balancete!"));
    // The consolidated view lists its entities when their check box is shown.
    if (COMBOTIPO == 2 && checkEntidadeVisivel) filtraGrade();
    return Fim::Concluido;
}

// An empty result is a meaningful answer: visualiza and filtraGrade then both go on without a
// group restriction.
QSet<int> BalanceteZovran::entidadesGrupo(int grupo) const {
    const FiltroGrupo f = FILTRO_GRUPO_EMPRESA(cn_, QStringLiteral("UG"), grupo);
    QSet<int> s;
    for (int e : f.empresas) s.insert(e);
    return s;
}

BalanceteZovran::Fim BalanceteZovran::visualiza() {
    // Showing the month starts from the whole grid: no account filter, no detail mode.
    panelTotal = true;
    setEdfiltraconta(QString());
    // Cleared after the prefix, because emptying a prefix runs filtraGrade, which leaves a filter
    // of its own here.
    filtro_ = {};
    DETALHA_CONTA_CORRENTE = false;
    // The month, the kind and the entity must be chosen.
    if (!verificaEscolhas(true)) return Fim::Recusado;
    // The fifteenth month of São Paulo is for checking only, never for sending.
    if (RzMes == 15 && ESTADO_SP(cn_))
        msg::sink().show(QStringLiteral("Informativo"), msg::Icon::Warning,
                         QStringLiteral("Esse balancete é apenas para conferência de valores! Não é para ser "
                                        "transmitido pelo coletor ZOVRAN!"));
    // The court-code decision, with its warning unless a recalculation just made it.
    if (!PULA_MSG) regraCodigoZovran(Tag != 88);
    // The month read may change below: a loaded closing stands for the opening month.
    int m = RzMes;
    // Rows and legend are collected in locals and moved into the members at the end, so a
    // cancelled choice or a failing query leaves the rows already loaded as they were.
    std::vector<LinhaBalancete> novas;
    std::vector<LegendaEntidade> legenda;
    const QString colunas = QStringLiteral(
                                "M.MES, M.UG, M.BALCO, M.ISF, M.SALDO_INICIAL, M.DEBIT, M.CREDI, "
                                "M.SALDO_FINAL") +
                            QLatin1String(kColunasPlano);
    if (COMBOTIPO == 1 || COMBOTIPO == 2) {
        // Joint and consolidated: the rows of the entities, then one total row per account and
        // indicator.
        QString grupo;
        db::Params pg;
        if (PAINELGRUPO && !edgrupo.trimmed().isEmpty()) {
            // A group code that is not a number, or a group without entities, brings the message,
            // and the balance is then shown for all entities.
            const auto g = codigo(edgrupo);
            if (!g || entidadesGrupo(*g).isEmpty()) {
                msg::info(avisoGrupoSemEmpresas());
            } else {
                grupo = QStringLiteral(" AND M.UG IN (SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = ?)");
                pg.push_back(*g);
            }
        }
        // The month comes first and the group after it, in the order of the question marks. The
        // row query and the legend query share these parameters, so both must keep that order.
        db::Params p{m};
        p.insert(p.end(), pg.begin(), pg.end());
        QHash<QPair<QString, QString>, int> totais;  // (BALCO, ISF) -> index of the total row
        std::vector<LinhaBalancete> somas;
        db::Transaction tx(cn_);
        db::forEachRow(tx,
                       QStringLiteral("SELECT ") + colunas +
                           QStringLiteral(" FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE P ON P.BALCO = M.BALCO "
                                          "WHERE M.MES = ? AND M.UG <> 0") +
                           grupo,
                       p, [&](const db::Row& r) {
                           LinhaBalancete l = linhaDe(r);
                           const auto k = qMakePair(l.BALCO, l.ISF);
                           auto it = totais.find(k);
                           if (it == totais.end()) {
                               // The total takes title, group, type and indicator from the first
                               // row of its key and then starts from zero. An account with 100 in
                               // entity 1 and 50 in entity 2 ends as those two rows plus one with
                               // UG 0 and 150.
                               LinhaBalancete t = l;
                               t.UG = 0;
                               t.SALDO_INICIAL = t.DEBIT = t.CREDI = t.SALDO_FINAL = Decimal(0, 4);
                               it = totais.insert(k, int(somas.size()));
                               somas.push_back(t);
                           }
                           // The reference is taken after the push_back above, which may move the
                           // vector's storage. For the same reason the hash keeps positions and
                           // not pointers.
                           LinhaBalancete& t = somas[size_t(*it)];
                           t.SALDO_INICIAL += l.SALDO_INICIAL;
                           t.DEBIT += l.DEBIT;
                           t.CREDI += l.CREDI;
                           t.SALDO_FINAL += l.SALDO_FINAL;
                           // Moved last, since the key, the total and the four sums are all taken
                           // from l before this point.
                           novas.push_back(std::move(l));
                       });
        // The legend of the entities shown.
        db::forEachRow(tx,
                       QStringLiteral("SELECT E.EMPRESA, E.NOME FROM TABEMPRESA E WHERE EXISTS (SELECT 1 FROM "
                                      "CONPLA_TCE_MES M WHERE M.UG = E.EMPRESA AND M.MES = ? AND M.UG <> 0") +
                           grupo + QStringLiteral(") ORDER BY E.EMPRESA"),
                       p, [&](const db::Row& r) {
                           // Pads the code to two places: "3" becomes "003" and then "03", and
                           // "12" stays "12".
                           legenda.push_back({(QStringLiteral("00") + texto(r, 0)).right(2), texto(r, 1)});
                       });
        tx.commit();
        novas.insert(novas.end(), somas.begin(), somas.end());
    } else {
        // The isolated scope; for the opening, the loaded closing when it is all there is.
        QString escopo;
        db::Params pe;
        if (CALCULA_MESMO_CODZOVRAN) {
            // The code's balance is calculated under the client's entity (the calculation deletes
            // the members' rows of the month): a member's own rows of the month were left by a
            // calculation in entity mode and are not this balance's. A loaded closing (MES -1) is
            // never calculated: every entity of the code keeps its own.
            escopo = QStringLiteral(
                " AND (M.UG = ? OR (M.MES = -1 AND M.UG IN (SELECT EMPRESA FROM TABEMPRESA "
                "WHERE CODZOVRAN = ?)))");
            // The two values follow the question marks of the scope: the client's entity first,
            // then the court code.
            pe.push_back(leCliente(cn_).EMPRESA);
            pe.push_back(CODZOVRAN);
        } else {
            const auto e = codigo(editempresa);
            escopo = QStringLiteral(" AND M.UG = ?");
            pe.push_back(e ? db::Value(*e) : db::Value());
        }
        // Finds out which versions of the opening are stored; the grouping gives at most one row
        // for -1 and one for 0. If neither exists, m stays 0 and the empty result leads to the
        // request to recalculate.
        if (m == 0) {
            bool temXml = false, temAbertura = false;
            for (const db::Row& r : db::query(cn_,
                                              QStringLiteral("SELECT M.MES FROM CONPLA_TCE_MES M WHERE M.MES IN "
                                                             "(-1, 0)") +
                                                  escopo + QStringLiteral(" GROUP BY M.MES"),
                                              pe)) {
                if (r.value(0).toInt() == -1)
                    temXml = true;
                else
                    temAbertura = true;
            }
            if (temXml && temAbertura) {
                // With both stored, the user is asked for years up to 2009; for later years the
                // opening is shown without a question.
                if (ano().toInt() <= 2009) {
                    const int escolha = msg::choose(
                        QStringLiteral("BALANCETE"), msg::Icon::Info,
                        QStringLiteral("Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> "),
                        {QStringLiteral("&Abertura"), QStringLiteral("&XML"), QStringLiteral("&Cancelar")}, 0);
                    // The answer is the position of the button: 0 keeps the opening, 1 switches to
                    // the loaded closing, and anything else ends the call without loading.
                    if (escolha == 1) {
                        m = -1;
                    } else if (escolha != 0) {
                        saldos_.reset();
                        mudouGrade();
                        return Fim::Cancelado;
                    }
                }
            } else if (temXml) {
                m = -1;
            }
        }
        db::Params p{m};
        p.insert(p.end(), pe.begin(), pe.end());
        db::Transaction tx(cn_);
        db::forEachRow(tx,
                       QStringLiteral("SELECT ") + colunas +
                           QStringLiteral(" FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE P ON P.BALCO = M.BALCO "
                                          "WHERE M.MES = ?") +
                           escopo,
                       p, [&](const db::Row& r) { novas.push_back(linhaDe(r)); });
        tx.commit();
    }
    // The rows in account and entity order; the totals over the analytic accounts of the entities.
    std::stable_sort(novas.begin(), novas.end(), [](const LinhaBalancete& a, const LinhaBalancete& b) {
        // Accounts compare as text, so "11" comes before "2". Within an account the entity
        // decides, which puts a total row, with UG 0, ahead of the entities it sums.
        if (a.BALCO != b.BALCO) return a.BALCO < b.BALCO;
        if (a.UG != b.UG) return a.UG < b.UG;
        return a.ISF < b.ISF;
    });
    TotaisSaldos t;
    for (const LinhaBalancete& l : novas) {
        // Only analytic accounts count, and outside the isolated kind the total rows are left out
        // because they repeat their entities: 100 and 50 with their total of 150 would otherwise
        // add up to 300.
        if (l.TIPO != QLatin1String("A") || (COMBOTIPO != 0 && l.UG == 0)) continue;
        t.SALDO_INICIAL += l.SALDO_INICIAL;
        t.DEBIT += l.DEBIT;
        t.CREDI += l.CREDI;
        t.SALDO_FINAL += l.SALDO_FINAL;
    }
    // From here until aplicaFiltro runs, visiveis_ still holds positions of the old rows, so
    // nothing in between may use it.
    linhas_ = std::move(novas);
    legenda_ = std::move(legenda);
    saldos_ = t;
    // Can differ from the chosen month: it is -1 when a loaded closing is shown while RzMes is 0.
    mesVisto_ = m;
    aberto_ = true;
    ++leituras_;
    aplicaFiltro({});
    // An empty month asks for a recalculation; otherwise the consistency rules run on what is shown.
    if (linhas_.empty()) {
        msg::warning(QStringLiteral("Clique em recalcular! Pois nada foi encontrado para o mês escolhido!"));
    } else if (rodaInconsistencias()) {
        msg::warning(QStringLiteral("Algumas inconsistências precisam ser corrigidas!"));
        mostraPagina(1);
    }
    // The consolidated view lists its entities when their check box is shown.
    if (COMBOTIPO == 2 && checkEntidadeVisivel) filtraGrade();
    return Fim::Concluido;
}

bool BalanceteZovran::rodaInconsistencias() {
    // The rules get the user's choices and the totals just summed, and their findings go into
    // inconsistencias and Memo1, which the second page relies on. The return value tells the
    // caller whether to open that page.
    EntradaInconsistencias e;
    e.mes = RzMes;
    e.tipo = COMBOTIPO;
    e.editempresa = editempresa;
    e.calculaMesmoCodzovran = CALCULA_MESMO_CODZOVRAN;
    if (saldos_) e.cds_saldos = *saldos_;
    e.aguarde = aguarde;
    const ResultadoInconsistencias r = INCONSISTENCIAS(cn_, e, inconsistencias, Memo1);
    // The rules could not do without an entity, so its panel is shown and focused even if the
    // current kind hides it.
    if (r.faltaEntidade) {
        Painelempresa = true;
        foca(Controle::editempresa, false, false);
    }
    resultado_ = r.encontrou;
    ++rodadas_;
    return r.encontrou;
}

BalanceteZovran::Fim BalanceteZovran::confereInconsistencias() {
    panelTotal = true;
    setEdfiltraconta(QString());
    // With nothing loaded, visualiza does the whole job, since it runs the same rules after
    // reading. With rows on hand the rules run at once, without loading them again.
    if (!aberto_) return visualiza();
    if (rodaInconsistencias())
        mostraPagina(1);
    else
        msg::warning(QStringLiteral("Nenhuma inconsistencia foi encontrada!"));
    return Fim::Concluido;
}

void BalanceteZovran::fechaValidacoes() { mostraPagina(0); }

// Records a page without calling aoMostrarPagina, unlike mostraPagina.
void BalanceteZovran::escolhePagina(int p) { pagina = p; }

// ---- grid filters and search ----------------------------------------------------------------------

void BalanceteZovran::aplicaFiltro(FiltroGrade f) {
    // visiveis_ holds positions in linhas_, and atual_ is a position in visiveis_. If rows 1 and 4
    // pass, atual_ 1 means row 4. A new filter puts the current row back on the first visible one,
    // or on -1 when none passes.
    filtro_ = std::move(f);
    visiveis_.clear();
    for (int i = 0; i < int(linhas_.size()); ++i)
        if (filtro_.aceita(linhas_[size_t(i)])) visiveis_.push_back(i);
    atual_ = visiveis_.empty() ? -1 : 0;
    mudouGrade();
}

void BalanceteZovran::setEdfiltraconta(const QString& t) {
    // Setting the same text again must do nothing, because filtraGrade would discard the account
    // group chosen in filtraSistema.
    if (t == edfiltraconta_) return;
    edfiltraconta_ = t;
    filtraGrade();
}

void BalanceteZovran::mostraEntidades(bool marcado) {
    checkEntidade = marcado;
    filtraGrade();
}

void BalanceteZovran::filtraGrade() {
    // The filter is built anew from the prefix and the entity choice, so an account group picked
    // earlier is no longer marked as chosen.
    combogrupo = -1;
    std::optional<QSet<int>> h;
    if (PAINELGRUPO && !edgrupo.trimmed().isEmpty()) {
        if (const auto g = codigo(edgrupo)) {
            QSet<int> s = entidadesGrupo(*g);
            if (!s.isEmpty()) {
                // The total rows have UG 0 and would be dropped by the set of entities; adding 0
                // keeps them beside the members of the group.
                s.insert(0);
                h = s;
            }
        }
    }
    const QString p = edfiltraconta_;
    const bool consolidado = COMBOTIPO == 2;
    FiltroGrade f;
    // With a prefix, the consolidated view shows either the entities of the group or just the
    // totals, depending on the check box. The other kinds filter by prefix alone, since their
    // entities were settled when the rows were read.
    if (!p.isEmpty()) {
        f.prefixo = p;
        if (consolidado && checkEntidade) {
            f.entidades = h;
            panelTotal = false;
        } else if (consolidado) {
            f.somenteTotais = true;
        } else {
            panelTotal = false;
        }
    } else if (consolidado && checkEntidade) {
        f.entidades = h;
        panelTotal = false;
    } else if (consolidado) {
        // The filter in force (a group part, a system) without the prefix just emptied.
        f = filtro_;
        f.prefixo.reset();
        f.somenteTotais = true;
        panelTotal = false;
    } else {
        panelTotal = true;
    }
    // Without loaded rows the filter is only kept, and the grid is not told of a change.
    if (aberto_)
        aplicaFiltro(f);
    else
        filtro_ = f;
}

void BalanceteZovran::filtraSistema(int indice) {
    // Emptying a typed prefix filters the grid again (filtraGrade), which clears the choice just made.
    const bool tinhaPrefixo = !edfiltraconta_.isEmpty();
    setEdfiltraconta(QString());
    if (tinhaPrefixo) indice = -1;
    combogrupo = indice;
    // Starts from an empty filter, so the group replaces prefix, entities and the totals-only
    // choice. Position 2, "F - Financeiro", gives the group "F", which aceita compares with GRUPO.
    FiltroGrade f;
    if (indice >= 0 && indice < sistemasBalancete().size())
        f.grupoConta = sistemasBalancete().at(indice).left(1);
    else
        combogrupo = -1;
    if (aberto_)
        aplicaFiltro(f);
    else
        filtro_ = f;
}

bool BalanceteZovran::localizaConta() {
    if (!aberto_) return false;
    // Searches the visible rows from the top each time, ignoring case, so repeating a search stops
    // at the same row. "11" stops at the first visible account beginning with 11; an account
    // hidden by the filter is not found, and a failed search leaves the current row alone.
    const QString alvo = Edit1;
    for (int i = 0; i < int(visiveis_.size()); ++i) {
        if (linhas_[size_t(visiveis_[size_t(i)])].BALCO.startsWith(alvo, Qt::CaseInsensitive)) {
            atual_ = i;
            mudouGrade();
            return true;
        }
    }
    msg::warning(QStringLiteral("Conta não localizada!"));
    return false;
}

bool BalanceteZovran::localizaPelaPesquisa() {
    // Like the search itself, nothing without the grid's rows.
    if (!aberto_) return false;
    QString conta;
    // A cancelled search leaves Edit1 as it was; a chosen account is then looked up like a typed
    // one, so it must also pass the current filter.
    if (!pesquisaConta || !pesquisaConta(conta)) return false;
    Edit1 = conta;
    return localizaConta();
}

}  // namespace zovran::reports
