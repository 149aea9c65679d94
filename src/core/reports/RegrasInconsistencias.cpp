/*
 * Loads one month's trial balance into memory and tests it against accounting rules, writing what
 * it finds as text lines in the run's memo. The balance has to be loaded before the rules run,
 * because they sum its rows through filters and an unloaded balance simply reads as zeros or as no
 * accounts. Balances are signed, debit positive and credit negative, so a rule either compares
 * absolute values or negates a credit group first. Amounts kept in other tables are queried on the
 * same transaction, with placeholders and bound values built in step. A rule with a finding sets
 * x.achou, which is never cleared here.
 */
#include "core/reports/RegrasInconsistencias.h"

#include "core/reports/TabelasInconsistencias.h"
#include "core/reports/UAuxiliar.h"
#include "platform/db/Errors.h"
#include "platform/text/Format.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace zovran::reports::regras {

// The fragment starts with AND, so the statement it joins must already have a WHERE. The column
// name goes into the SQL as plain text and must come from the code; only the entity codes are
// bound.
comum::SqlFragment Escopo::para(const QString& coluna) const {
    comum::SqlFragment f;
    switch (tipo) {
        case Tipo::Todas:
            break;
        case Tipo::DiferenteDeZero:
            f.sql = QStringLiteral(" AND ") + coluna + QStringLiteral(" <> 0 ");
            break;
        case Tipo::IgualAZero:
            f.sql = QStringLiteral(" AND ") + coluna + QStringLiteral(" = 0 ");
            break;
        case Tipo::Lista:
            if (entidades.empty()) {
                // An empty list cannot be written as IN (), and leaving the condition out would
                // widen the query to every entity, so a condition that is always false stands in.
                f.sql = QStringLiteral(" AND 1 = 0 ");
                break;
            }
            if (entidades.size() == 1) {
                f.sql = QStringLiteral(" AND ") + coluna + QStringLiteral(" = ? ");
            } else {
                // One mark per entity: entities 3 and 7 on A.UG give " AND A.UG IN (?,?) ".
                QStringList marcas;
                for (size_t i = 0; i < entidades.size(); ++i) marcas << QStringLiteral("?");
                f.sql = QStringLiteral(" AND ") + coluna + QStringLiteral(" IN (") + marcas.join(u',') +
                        QStringLiteral(") ");
            }
            // Bound in list order, one value per mark written above; the single-entity form also
            // takes its one value from here.
            for (int e : entidades) f.params.emplace_back(e);
            break;
    }
    return f;
}

// A query that brings no rows gives an empty row instead of failing; valor() looks for the column
// before reading it, so it can take such a row.
db::Row Execucao::linha(const Consulta& c) const {
    auto rows = consulta(c);
    if (rows.empty()) return {};
    return rows.front();
}

bool comeca(const QString& balco, std::initializer_list<const char*> prefixos) {
    for (const char* p : prefixos)
        if (balco.startsWith(QLatin1String(p))) return true;
    return false;
}

bool LinhaBalancete::comeca(std::initializer_list<const char*> prefixos) const {
    return regras::comeca(balco, prefixos);
}

// Credit balances are negative, so a "C" account is inverted above zero and a "D" account below
// it. Zero is never inverted, nor is an account with any other nature. With centavos, a "C"
// balance of 0.004 rounds to 0.00 and is not reported; without it, the same balance is.
bool LinhaBalancete::invertida(bool centavos) const {
    const Decimal s = centavos ? sf.rounded(2) : sf;
    return (dc == QLatin1String("C") && s.sign() > 0) || (dc == QLatin1String("D") && s.sign() < 0);
}

Decimal Totais::coluna(const QString& nome) const {
    if (nome == QLatin1String("SALDO_INICIAL")) return si;
    if (nome == QLatin1String("CREDITO") || nome == QLatin1String("CREDI")) return cred;
    if (nome == QLatin1String("DEBITO") || nome == QLatin1String("DEBIT")) return deb;
    // Credits of 100.006 less debits of 40 give 60.01, then 60.0100: the rounding comes first, and
    // the rescaling only restores the four decimals the other sums carry.
    if (nome == QLatin1String("SALDO_FINAL2")) return (cred - deb).rounded(2).rescaled(4);
    // SALDO_FINAL has no test of its own; it is the result for every name not matched above.
    return sf;
}

// Replaces the rows of an earlier load, so pointers handed out by filtra() must not be kept across
// a call.
void BalanceteMes::carrega(db::Transaction& tx, int mes, const Escopo& entidades) {
    linhas_.clear();
    Consulta c(QStringLiteral(
        "SELECT A.UG,A.BALCO,A.ISF,A.SALDO_INICIAL,A.DEBIT,A.CREDI,A.SALDO_FINAL,B.TITCO,B.D_C,B.TIPO,B.GRUPO,"
        "B.ENCERRA,B.INVERTE_SALDO,B.IDENTIFICADOR_SUP_FINAN,B.ESPECIFIC FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B "
        "ON B.BALCO=A.BALCO WHERE A.MES="));
    // The month is bound before the entity codes because its mark comes first in the text. BALCO
    // must stay the first sort key: porConta() merges only neighbouring rows.
    c.valor(mes) << entidades.para(QStringLiteral("A.UG")) << " ORDER BY A.BALCO,A.UG,A.ISF";
    // Fields are read by position, so the order of the SELECT list and the indexes here must
    // change together. Texts are trimmed because the rules compare codes and one-letter flags
    // exactly, and an indicator made only of blanks must become empty for financeira() to fall
    // back on the chart's.
    db::forEachRow(tx, c.sql, c.params, [&](const db::Row& r) {
        LinhaBalancete l;
        l.ug = r.value(0).toInt();
        l.balco = r.value(1).toString().trimmed();
        l.isf = r.value(2).toString().trimmed();
        l.si = r.value(3).toDecimal().rescaled(4);
        l.deb = r.value(4).toDecimal().rescaled(4);
        l.cred = r.value(5).toDecimal().rescaled(4);
        l.sf = r.value(6).toDecimal().rescaled(4);
        l.titco = r.value(7).toString().trimmed();
        l.dc = r.value(8).toString().trimmed();
        l.tipo = r.value(9).toString().trimmed();
        l.grupo = r.value(10).toString().trimmed();
        l.encerra = r.value(11).toString().trimmed();
        l.inverte = r.value(12).toString().trimmed();
        l.isfPlano = r.value(13).toString().trimmed();
        l.especific = r.value(14).toString().trimmed();
        linhas_.push_back(std::move(l));
    });
}

// A filter that keeps no rows gives zeros, so callers cannot tell a missing account from one with
// no balance; porConta() shows the difference.
Totais BalanceteMes::total(const Filtro& f) const {
    Totais t;
    for (const auto& l : linhas_)
        if (f(l)) t.soma(l);
    return t;
}

// Opens a new total whenever the account code changes, which works only because the rows are
// sorted by account. Rows 1111 of entity 1, 1111 of entity 2 and 1112 of entity 1 give two totals,
// the first covering both entities. Accounts without kept rows do not appear at all.
std::vector<TotalConta> BalanceteMes::porConta(const Filtro& f) const {
    std::vector<TotalConta> out;
    for (const auto& l : linhas_) {
        if (!f(l)) continue;
        if (out.empty() || out.back().balco != l.balco) out.push_back({l.balco, l.titco, {}});
        out.back().t.soma(l);
    }
    return out;
}

// The pointers refer to rows owned by this object and hold until the next carrega() or until the
// object is destroyed.
std::vector<const LinhaBalancete*> BalanceteMes::filtra(const Filtro& f) const {
    std::vector<const LinhaBalancete*> out;
    for (const auto& l : linhas_)
        if (f(l)) out.push_back(&l);
    return out;
}

QString fmt(const Decimal& v) { return text::formatFloat(QStringLiteral("#,##0.00"), v); }
QString fmt0(const Decimal& v) { return text::formatFloat(QStringLiteral("#,0.00"), v); }
Decimal arredonda(const Decimal& v) { return v.rounded(2); }

// An absent column reads as zero, which also covers the empty row linha() returns when a query
// brings nothing.
Decimal valor(const db::Row& r, const QString& coluna) {
    if (r.indexOf(coluna) < 0) return Decimal(0, 4);
    return r[coluna].toDecimal().rescaled(4);
}

// Meant for message text; the rules select accounts through contasDaLista(), not through this
// string.
QString listaContas(const QStringList& contas) {
    QStringList q;
    for (const QString& c : contas) q << u'\'' + c + u'\'';
    return q.join(u',');
}

QString linhaConta(const LinhaBalancete& b, bool comSaldoFinal) {
    QString l = QStringLiteral("->CONTA \"") + b.balco + u'-' + b.titco + QStringLiteral("\" NATUREZA ->") + b.dc;
    if (comSaldoFinal) l += QStringLiteral(" SALDO FINAL:") + fmt(b.sf);
    return l;
}

QString estrelas(int n) { return QString(n, u'*'); }
QString tracos(int n) { return QString(n, u'-'); }

// The entity text is converted before any query, so a bad value throws at once. In the grouped
// case the table is joined to itself on CODZOVRAN: if entities 1 and 4 share a code, choosing
// either gives both.
Escopo EMPRESA_MESMO_COD_ZOVRAN(Execucao& x) {
    const auto e = text::tryStrToInt(x.editempresa.trimmed());
    if (!e) throw db::ConvertError::notInteger(x.editempresa);
    Escopo s;
    s.tipo = Escopo::Tipo::Lista;
    if (x.est != QLatin1String("SP") || x.qvlTipoBalanc != QLatin1String("G")) {
        s.entidades = {*e};
        return s;
    }
    const auto rows = db::query(x.tx,
                                QStringLiteral("SELECT T.EMPRESA FROM TABEMPRESA T INNER JOIN TABEMPRESA E ON "
                                               "E.CODZOVRAN = T.CODZOVRAN WHERE E.EMPRESA = ? ORDER BY T.EMPRESA"),
                                {*e});
    // When the chosen entity is not in TABEMPRESA, or its CODZOVRAN is null, the join matches
    // nothing and the list stays empty; para() then renders a condition that keeps no rows.
    for (const auto& r : rows) s.entidades.push_back(r["EMPRESA"].toInt());
    return s;
}

namespace {

// Matches whole account codes, unlike comeca(), which matches prefixes. The set is captured by
// value, so the filter does not depend on the caller's list staying alive.
Filtro contasDaLista(const QStringList& contas) {
    const QSet<QString> conjunto(contas.begin(), contas.end());
    return [conjunto](const LinhaBalancete& l) { return conjunto.contains(l.balco); };
}

// Shared body of VALOR_ZERADO and VALOR_NAO_ZERADO. Each account is judged on its total over the
// entities, and one failing account is enough for a finding; the report then lists every account
// that has rows, not just the failing ones.
void valorZeradoOuNao(Execucao& x, const QStringList& contas, const QString& cabecalho, const QString& mensagem,
                      const QString& coluna, bool deveSerZero) {
    const auto linhas = x.balancete.porConta(contasDaLista(contas));
    // Having no rows at all breaks the "must not be zero" rule but satisfies the "must be zero"
    // one.
    bool achou = !deveSerZero && linhas.empty();
    for (const auto& c : linhas) {
        const Decimal v = c.t.coluna(coluna);
        // The two tests differ in precision. A total of 0.004 rounds to zero and passes the "must
        // be zero" rule, yet unrounded it is not zero and passes the other rule as well.
        if (deveSerZero ? !arredonda(v).isZero() : v.isZero()) achou = true;
    }
    if (!achou) return;
    x.achou = true;
    x.escreve(cabecalho);
    x.escreve(QStringLiteral("->") + mensagem + QStringLiteral(" CONTAS=") + listaContas(contas));
    for (const auto& c : linhas)
        x.escreve(c.balco + QStringLiteral("  =>") + coluna + QStringLiteral("= ") + fmt(c.t.coluna(coluna).abs()) +
                  u' ' + c.titco);
    x.escreve(QStringLiteral(" "));
}

}  // namespace

void SALDOS_IDENTICOS(Execucao& x, const QStringList& contas, const QString& titulo, const QString& solucao) {
    struct Saldo {
        QString balco, titco;
        Decimal saldo;
    };
    std::vector<Saldo> saldos;
    for (const auto& c : x.balancete.porConta(contasDaLista(contas))) saldos.push_back({c.balco, c.titco, c.t.sf});
    // Only the listed accounts that have rows in the month are compared: a list of which one
    // account alone has rows gives no finding (a state's chart may lack the other).
    if (saldos.empty()) return;
    // Absolute values let accounts of opposite nature match: 150.00 and -150.00 are identical
    // here. Comparing each account with the first is enough, since all must be equal.
    const Decimal referencia = arredonda(saldos.front().saldo).abs();
    const bool achou = std::any_of(saldos.begin(), saldos.end(),
                                   [&](const Saldo& s) { return arredonda(s.saldo).abs() != referencia; });
    if (!achou) return;
    x.achou = true;
    x.escreve(QStringLiteral("************ VALIDAÇÃO: ") + titulo + QStringLiteral(" **************"));
    x.escreve(QStringLiteral("-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS ") + listaContas(contas) +
              QStringLiteral(" DEVEM SER IDÊNTICOS"));
    for (const auto& s : saldos)
        x.escreve(s.balco + QStringLiteral("  =>SALDO FINAL= ") + fmt(s.saldo.abs()) + u' ' + s.titco);
    x.escreve(solucao);
    x.escreve(QStringLiteral(" "));
}

void VALOR_ZERADO(Execucao& x, const QStringList& contas, const QString& cabecalho, const QString& mensagem,
                  const QString& coluna) {
    valorZeradoOuNao(x, contas, cabecalho, mensagem, coluna, true);
}

void VALOR_NAO_ZERADO(Execucao& x, const QStringList& contas, const QString& cabecalho, const QString& mensagem,
                      const QString& coluna) {
    valorZeradoOuNao(x, contas, cabecalho, mensagem, coluna, false);
}

// Compares the totals of two groups, not account by account, in absolute value and in cents.
// Accounts without rows add nothing, so two groups with no rows are equal and give no finding.
void SOMAS_IGUAIS(Execucao& x, const QStringList& contasA, const QStringList& contasB, const QString& colunaA,
                  const QString& colunaB, const QString& cabecalho) {
    const Decimal vA = x.balancete.total(contasDaLista(contasA)).coluna(colunaA);
    const Decimal vB = x.balancete.total(contasDaLista(contasB)).coluna(colunaB);
    if (arredonda(vA).abs() == arredonda(vB).abs()) return;
    x.achou = true;
    const QString a = listaContas(contasA), b = listaContas(contasB);
    x.escreve(cabecalho);
    x.escreve(QStringLiteral("-> MOVIMENTO DE ") + colunaA + QStringLiteral(" DAS SEGUINTES CONTAS ") + a +
              QStringLiteral(" DEVEM SER IGUAIS AO ") + colunaB + QStringLiteral(" DAS SEGUINTES CONTAS ") + b);
    x.escreve(QStringLiteral("->") + a + QStringLiteral(" => MOV ") + colunaA + u'=' + fmt(vA.abs()));
    x.escreve(QStringLiteral("->") + b + QStringLiteral("=>") + colunaB + u'=' + fmt(vB.abs()));
    // The difference is taken between absolute values: 500.00 against -480.00 shows 20.00, not
    // 980.00.
    x.escreve(QStringLiteral("->DIFERENÇA = ") + fmt((vA.abs() - vB.abs()).abs()));
    x.escreve(QStringLiteral(" "));
}

void CONFERE_CONTAS_DIARIO(Execucao& x) {
    // Cleared before the early return below, so a run that skips the checks does not keep the flag
    // of a previous one. Only the two restos a pagar checks set it again.
    x.estado.ERRO_SALDO_RESTOS = false;
    const QString MM = QStringLiteral("%1").arg(x.M, 2, 10, QLatin1Char('0'));
    QDate data;
    if (x.M == 0) {
        // Month 0 has no last day, so its cut-off date is 1 January.
        data = QDate(x.ano, 1, 1);
    } else {
        const int dia = comum::ULTIMO_DIA_MES(quint16(x.M), quint16(x.ano));
        data = x.M <= 12 ? QDate(x.ano, x.M, dia) : QDate();
    }
    // The comparison is made only for isolated runs (tipo 0) and months 0 to 12; other runs leave
    // without writing a line.
    if (x.M > 12 || x.tipo != 0) return;
    const QString D = data.toString(QStringLiteral("dd.MM.yyyy"));

    // These accounts normally carry credit balances, stored as negative, so the sign is turned to
    // make the journal amount positive like the one from the accounts module.
    auto diario = [&](const Filtro& contas) { return -x.balancete.total(contas).sf; };
    // The restriction has to bring its own WHERE, because the entity condition added after it
    // starts with AND. The cut-off date is bound first, as its mark stands inside the procedure
    // call.
    auto apagar = [&](const char* restricao) {
        Consulta c(QStringLiteral("SELECT SUM(C.APAGAR) APAGAR FROM CALCULA_APAGAR("));
        c.valor(D) << ") C INNER JOIN DESDIS A ON A.FICHA=C.FICHA" << restricao
                   << x.filtroEmpresa.para(QStringLiteral("A.EMPRESA"));
        return valor(x.linha(c), QStringLiteral("APAGAR"));
    };

    // Check 1: restos a pagar processados.
    {
        const Decimal J = diario([](const LinhaBalancete& l) { return l.comeca({"63210000", "632700"}); });
        const Decimal X = apagar(" WHERE A.RPROC='S' ");
        // Only the magnitudes in cents are compared; the lines below still print both amounts with
        // their signs.
        if (arredonda(J).abs() != arredonda(X).abs()) {
            x.estado.ERRO_SALDO_RESTOS = true;
            x.achou = true;
            x.escreve(
                {QStringLiteral("************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************"),
                 QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS AO "
                                "SALDO APAGAR DOS RESTOS A PAGAR PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS"),
                 QStringLiteral("-> SALDO FINAL NO MÊS ") + MM + QStringLiteral(" DE RP PROCESSADO DIÁRIO => ") +
                     fmt(J),
                 QStringLiteral("-> SALDO FINAL EM ") + D + QStringLiteral(" DE RP PROCESSADO CONTAS => ") + fmt(X),
                 QStringLiteral("-> DIFERENÇA = ") + fmt((J - X).abs()),
                 QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar em ") + D +
                     QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
                     COMPLETA_CONTA(QStringLiteral("632000000")) + QStringLiteral(" do balancete do Mês ") + MM,
                 QStringLiteral(" ")});
        }
    }
    // Check 2: restos a pagar não processados; December leaves out the zeroing entries of 631300.
    {
        Decimal J = diario([](const LinhaBalancete& l) { return l.comeca({"631100", "631200", "631300", "631700"}); });
        if (MM == QLatin1String("12")) {
            Consulta z(
                QStringLiteral("SELECT SUM(A.CREDI - A.DEBIT) Z FROM CONDIA_TCE A WHERE (A.BALCO LIKE '631300%' "
                               "AND A.EVENTO='ZERA195') AND IE=13 AND A.DATAE <= "));
            z.valor(data) << x.filtroUg.para(QStringLiteral("A.UG"));
            // J is credits minus debits, and Z is summed the same way, so subtracting it undoes
            // the entries. If a zeroing debit of 300 brought the balance to 0, Z is -300 and J
            // returns to 0 - (-300) = 300.
            J = J - valor(x.linha(z), QStringLiteral("Z"));
        }
        // A null RPROC counts as not processed and needs its own test, since RPROC='N' is not true
        // for a null.
        const Decimal X = apagar(" WHERE (A.RPROC IS NULL OR A.RPROC='N') AND A.BALCO LIKE '3211%' ");
        if (arredonda(J).abs() != arredonda(X).abs()) {
            x.estado.ERRO_SALDO_RESTOS = true;
            x.achou = true;
            QString contas = COMPLETA_CONTA(QStringLiteral("63110000"));
            // The year changes only the accounts named in the hint; the sum above takes the same
            // prefixes in every year.
            if (x.ano >= 2014) contas += u'/' + COMPLETA_CONTA(QStringLiteral("63120000 "));
            contas +=
                u'/' + COMPLETA_CONTA(QStringLiteral("63130000 ")) + u'/' + COMPLETA_CONTA(QStringLiteral("63170000 "));
            x.escreve(
                {QStringLiteral("************* RESTOS A PAGAR NÃO PROCESSADOS -> ERRO NO SALDO FINAL "
                                "******************"),
                 QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR NÃO PROCESSADOS DO DIÁRIO DEVEM SER IGUAIS "
                                "AO SALDO DOS RESTOS A PAGAR NÃO PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS"),
                 QStringLiteral("-> SALDO FINAL  NO MÊS ") + MM + QStringLiteral(" DE RP NÃO PROCESSADO DIÁRIO => ") +
                     fmt(J),
                 QStringLiteral("-> SALDO FINAL EM ") + D + QStringLiteral(" DE RP NÃO PROCESSADO CONTAS => ") + fmt(X),
                 QStringLiteral("-> DIFERENÇA = ") + fmt((J - X).abs()),
                 QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não "
                                "processado em ") +
                     D + QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") + contas +
                     QStringLiteral("do balancete do ") + MM,
                 QStringLiteral(" ")});
        }
    }
    // Check 3: receita arrecadada.
    {
        // Unlike the two checks above, this one keeps only rows of tipo "A" and leaves
        // ERRO_SALDO_RESTOS alone; a mismatch sets just the findings flag.
        const Decimal J = diario([](const LinhaBalancete& l) { return l.comeca({"6212", "6213"}) && l.analitica(); });
        Consulta c(
            QStringLiteral("SELECT SUM(RECEIT.VAREC) VAREC FROM RECEIT INNER JOIN RECDIS A ON "
                           "A.FICHA=RECEIT.FICHA WHERE A.EXTRA='N' AND RECEIT.DTLAN <= "));
        c.valor(data) << x.filtroEmpresa.para(QStringLiteral("A.EMPRESA"));
        const Decimal X = valor(x.linha(c), QStringLiteral("VAREC"));
        // Already rounded and without sign, this value is used for the test, the printed balance
        // and the difference.
        const Decimal j = arredonda(J).abs();
        if (j != arredonda(X).abs()) {
            x.achou = true;
            x.escreve(
                {QStringLiteral("************* RECEITA ARRECADADA ->ERRO NO SALDO FINAL ******************"),
                 QStringLiteral("-> O SALDO FINAL DAS RECEITAS ARRECADADAS DO DIÁRIO DEVEM SER IGUAIS AO "
                                "MONTANTE ARRECADADO DE RECEITAS ATÉ O PERIODO DO MÓDULO CONTAS"),
                 QStringLiteral("-> SALDO FINAL NO MÊS ") + MM + QStringLiteral(" DE RECEITAS NO DIÁRIO => ") + fmt(j),
                 QStringLiteral("-> SALDO FINAL EM ") + D + QStringLiteral(" DE RECEITAS ARRECADAS NO CONTAS => ") +
                     fmt(X),
                 QStringLiteral("-> DIFERENÇA = ") + fmt((j - X).abs()),
                 QStringLiteral("OBS: Tire o Balancete da Receita em ") + D +
                     QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
                     COMPLETA_CONTA(QStringLiteral("62120000")) +
                     QStringLiteral(" do balancete de verificação do díario no Mês ") + MM,
                 QStringLiteral(" ")});
        }
    }
}

// More than one block may apply to the same account, and all that do are written, in table order.
// The findings flag is not touched here, so the calling rule has to set it.
void ORIENTA_RECONHECIMENTO(Execucao& x, const LinhaBalancete& l) {
    const QString& balco = l.balco;
    const QString& titco = l.titco;
    for (const auto& bloco : blocosOrientacao()) {
        if (!bloco.vale(balco, titco, x.ano)) continue;
        for (const auto& t : bloco.linhas) x.escreve(QString(t.recuo, u' ') + QString::fromUtf8(t.texto));
    }
}

void CONFERE_ATIVO_FINANCEIRO(Execucao& x) {
    // One state's identity: the sum of contasA less the sum of contasB must equal the financial
    // assets. vale tells whether it applies to the client's state, and estrelas is the width of
    // the closing line.
    struct Identidade {
        bool vale;
        Filtro contasA, contasB;
        QString titulo, explica1, explica2, formula;
        int estrelas;
    };
    // Up to 2015 the MT accounts are told apart one level lower in the code, as in 72111010000
    // against 72111000000 later. The set, the explanations and the formula all depend on this flag
    // and must change together.
    const bool mt2015 = x.ano <= 2015;
    const QSet<QString> mtA = mt2015 ? QSet<QString>{"72111010000", "72111020000", "72111030000"}
                                     : QSet<QString>{"72111000000", "72112000000", "72113000000"};
    const QString ativo =
        QStringLiteral("->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(");
    // The MT filter holds mtA by reference, so that set has to be declared before this table and
    // outlive it.
    const std::vector<Identidade> identidades = {
        {x.uf("MT"), [&mtA](const LinhaBalancete& l) { return mtA.contains(l.balco); },
         [](const LinhaBalancete& l) { return l.comeca({"82114"}); },
         QStringLiteral("****************************** (ERRO: REGRA APLIC CON43 DE CONFERENCIA DE SALDOS) "
                        "****************************"),
         ativo +
             (mt2015 ? QStringLiteral("72111010000 + 72111020000 +") : QStringLiteral("72111000000 + 72112000000 +")),
         (mt2015 ? QStringLiteral("72111030000") : QStringLiteral("72113000000")) +
             QStringLiteral(") MENOS O SALDO DA CONTA (82114000000)!"),
         mt2015 ? QStringLiteral("(72111010000 + 72111020000 + 72111030000) MENOS (82114000000)  = ")
                : QStringLiteral("(72111000000 + 72112000000 + 72113000000) MENOS (82114000000)  = "),
         108},
        {x.uf("TO"), [](const LinhaBalancete& l) { return l.comeca({"7211"}); },
         [](const LinhaBalancete& l) {
             return l.comeca({"82114", "82115"});
         },
         QStringLiteral("****************************** (ERRO: REGRA SICAP BV12 DE CONFERENCIA DE SALDOS) "
                        "****************************"),
         ativo + QStringLiteral("7211XXXXXXX"), QStringLiteral("MENOS O SALDO DA CONTA (82114XXXXXX + 82115XXXXXX)!"),
         QStringLiteral("(7211XXXXXX) MENOS (82114XXXXXX + 82115XXXXXX)  = "), 109},
    };
    for (const auto& id : identidades) {
        if (!id.vale) continue;
        // Adds the tipo "A" condition to whichever filter it gets, so all three sums of an
        // identity cover the same kind of row.
        auto soma = [&](const Filtro& contas) {
            return x.balancete.total([&](const LinhaBalancete& l) { return l.analitica() && contas(l); }).sf;
        };
        const Decimal a = soma(id.contasA);
        // Group B holds credit balances, so its sum is negated before it is subtracted. With A at
        // 1000.00 and B stored as -400.00, diff is 600.00; financial assets of 600.00 pass, while
        // 650.00 is reported with a difference of 50.00.
        const Decimal b = -soma(id.contasB);
        // The accounts' own indicator (A.ISF), not the chart's.
        const Decimal c = soma([](const LinhaBalancete& l) { return l.comeca({"1"}) && l.isf == QLatin1String("F"); });
        const Decimal diff = arredonda(a) - arredonda(b);
        // Signs count here, unlike in the rules that compare absolute values: 600.00 against
        // -600.00 is a finding.
        if (arredonda(diff) == arredonda(c)) continue;
        x.escreve({QString(), QString(), id.titulo, id.explica1, id.explica2, QString(), QStringLiteral("SALDO FINAL"),
                   QStringLiteral("ATIVO(1XXX \"F\") = ") + fmt0(c), id.formula + fmt0(diff),
                   QStringLiteral("DIFERENÇA = ") + fmt0(c - diff), estrelas(id.estrelas), QStringLiteral(" ")});
        x.achou = true;
    }
}

// The counter is raised before use, so at 4 the new entry gets ORDEM 5. It lives in the state and
// is not reset here, which keeps the numbering running across calls.
void ADICIONA_ERRO(EstadoInconsistencias& estado, const QString& numero, const QString& nome, const QString& descricao,
                   const QString& classe) {
    LinhaErro l;
    l.ORDEM = ++estado.ORDEMERRO;
    l.NERRO = numero;
    l.LERRO = nome;
    l.ERRO = descricao;
    l.TIPO = classe;
    estado.CDSERROS.push_back(std::move(l));
}

}  // namespace zovran::reports::regras
