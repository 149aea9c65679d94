/*
 * Turns journal entries into a printable ledger, one account at a time, each with an opening
 * balance, its rows, its totals and a closing balance. preparaRazao does the gathering: it asks
 * for the opening balances first, then streams the period's rows over them, and both queries take
 * their conditions from condicoesRazao, told apart by its antes argument. Accounts and rows are
 * kept apart, linked by the account code and by row ranges into a single table. relatorioRazao
 * then moves that data into a report, so dumpRazao has to run before it. preparaImpressaoRazao
 * comes last, on the finished report.
 */
#include "core/reports/Razao.h"

#include "core/comum/Inteiro.h"
#include "core/comum/Procedimentos.h"
#include "core/datafiles/ArquivosBanco.h"
#include "core/reports/DiarioAgrupado.h"
#include "core/reports/GerenciadorRelatorios.h"
#include "core/reports/UAuxiliar.h"
#include "core/xml/GravaXml.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <memory>

namespace zovran::reports {

namespace {

// Stands in for a missing balance or amount, with the same four decimals the running balance is
// rescaled to.
const Decimal kZero4(0, 4);

// Zero counts as the debit side, so a balance carries a letter even when it is nil; liquidoDC
// differs and leaves a zero movement without one.
QString dc(const Decimal& d) { return d.sign() >= 0 ? QStringLiteral("D") : QStringLiteral("C"); }

// The join and the account's presence every list of the ledger starts from.
const QString kDe =
    QStringLiteral(" FROM CONDIA_TCE D INNER JOIN CONPLA_TCE P ON P.BALCO = D.BALCO WHERE D.BALCO IS NOT NULL");

}  // namespace

// The number comes first in every text because tipoDoItem reads it back from there: 13 gives "13 -
// Ajuste Conta Corrente", which gives 13 again. An unlisted 7 becomes "7 - Ajuste" and survives
// the same round trip.
QString itemTipoRazao(int ie) {
    switch (ie) {
        case 1:
            return QStringLiteral("1 - Saldos Iniciais");
        case 2:
            return QStringLiteral("2 - Saldos Orçamentários");
        case 4:
            return QStringLiteral("4 - Movimentação");
        case 10:
            return QStringLiteral("10 - Independente/ate Dezembro");
        case 13:
            return QStringLiteral("13 - Ajuste Conta Corrente");
        case 32:
            return QStringLiteral("32 - Independente/no 13");
        case 33:
            return QStringLiteral("33 - Encerramento Parcial(13)");
        case 34:
            return QStringLiteral("34 - Encerramento Final(14)");
        default:
            return QString::number(ie) + QStringLiteral(" - Ajuste");
    }
}

QList<int> tiposRazao(db::Connection& cn) {
    QList<int> tipos;
    db::Transaction tx(cn);
    db::forEachRow(tx, QStringLiteral("SELECT DISTINCT IE FROM CONDIA_TCE WHERE IE IS NOT NULL"), {},
                   [&](const db::Row& r) { tipos << r["IE"].toInt(); });
    tx.commit();
    return tipos;
}

// Counts the leading digits and converts only those: for "13 - Ajuste Conta Corrente" the count
// stops at 2 and the result is 13. Digits later in the text, as in "33 - Encerramento
// Parcial(13)", play no part.
std::optional<int> tipoDoItem(const QString& item) {
    const QString t = item.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (i == 0) return std::nullopt;
    return t.left(i).toInt();
}

std::optional<QDate> dataRazao(const QString& texto) {
    QString t = texto;
    // The stripped copy serves only to recognise an untouched mask: "__/__/____" becomes empty and
    // means no date. A half-filled "05/__/2024" leaves "052024", so it goes on to the parse and is
    // rejected there.
    t.remove(u'/').remove(u' ').remove(u'_');
    if (t.isEmpty()) return std::nullopt;
    // Parses the original text, since the copy has lost the slashes the format needs. A date
    // outside the calendar, such as 31/02/2024, comes out invalid and raises.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) throw db::ConvertError::notDate(texto);
    return d;
}

// Gives the size of the difference without its side: debits of 100 and credits of 150 give 50, and
// liquidoDC gives "C" for the same sums. The two must be shown together, and both are empty when
// the sums are equal.
std::optional<Decimal> ContaRazao::liquido() const {
    const Decimal d = SOMADEBIT - SOMACREDI;
    if (d.isZero()) return std::nullopt;
    return d.abs();
}

QString ContaRazao::liquidoDC() const {
    const int s = (SOMADEBIT - SOMACREDI).sign();
    return s > 0 ? QStringLiteral("D") : s < 0 ? QStringLiteral("C") : QString();
}

QString valorRazao(const Decimal& d) { return text::formatFloat(QStringLiteral("#,0.00;-#,0.00"), d); }
// The second section of the pattern, used for negatives, has no minus, so -50 and 50 print alike.
// The D/C letter has to stand beside this text or the side is lost.
QString saldoRazao(const Decimal& d) { return text::formatFloat(QStringLiteral("#,0.00;#,0.00"), d); }

// Matches the whole code, unlike the ledger's own account condition, which takes a prefix. The
// result stays empty when no row is found.
std::optional<ContaPlanoRazao> contaDoPlano(db::Connection& cn, const QString& balco) {
    std::optional<ContaPlanoRazao> conta;
    db::Transaction tx(cn);
    db::forEachRow(tx, QStringLiteral("SELECT BALCO, TIPO, TITCO FROM CONPLA_TCE WHERE BALCO = ?"), {balco},
                   [&](const db::Row& r) {
                       conta = ContaPlanoRazao{r["BALCO"].toTrimmed(), r["TIPO"].toTrimmed(), r["TITCO"].toTrimmed()};
                   });
    tx.commit();
    return conta;
}

namespace {

// The title and the nature of the chart's accounts beginning with the prefix (every account
// without one), by code: one query.
struct TituloNatureza {
    QString TITCO, D_C;
};
// Keys are trimmed codes, as in the balance hash, so the two can be matched. Callers must pass the
// same trimmed prefix the selection uses; a different one would leave accounts without title or
// nature.
QHash<QString, TituloNatureza> titulosDoPlano(db::Connection& cn, const QString& prefixo) {
    QHash<QString, TituloNatureza> contas;
    db::Transaction tx(cn);
    db::forEachRow(
        tx,
        prefixo.isEmpty() ? QStringLiteral("SELECT BALCO, TITCO, D_C FROM CONPLA_TCE")
                          : QStringLiteral("SELECT BALCO, TITCO, D_C FROM CONPLA_TCE WHERE BALCO STARTING WITH ?"),
        prefixo.isEmpty() ? db::Params{} : db::Params{prefixo}, [&](const db::Row& r) {
            contas.insert(r["BALCO"].toTrimmed(), TituloNatureza{r["TITCO"].toTrimmed(), r["D_C"].toTrimmed()});
        });
    tx.commit();
    return contas;
}

}  // namespace

// Builds the text that follows the WHERE of kDe, hence the leading " AND " of every part. Markers
// are positional: each condition must append its SQL and its values at the same moment and in the
// same order, or later values bind to the wrong marker.
CondicoesRazao condicoesRazao(db::Connection& cn, const SelecaoRazao& s, bool antes, bool* grupoVazio) {
    CondicoesRazao c;
    // The closing rules affect only the opening balance. The movement of a closing print still
    // follows the ticked types and the typed period.
    const bool fechamento = antes && (s.Tag == 13 || s.Tag == 14);
    // Entry types.
    if (fechamento) {
        // In a closing, the entry type separates the opening balance from the closing entries,
        // whatever types are ticked. Tag 13 stops below type 32, while Tag 14 also takes 32 and
        // 33, so the partial closing is already inside the final closing's opening balance. Rows
        // with a null IE fail either comparison.
        c.sql += s.Tag == 13 ? QStringLiteral(" AND D.IE < 32") : QStringLiteral(" AND D.IE <= 33");
    } else if (!s.tipos.isEmpty()) {
        // Reached only with at least one ticked type, because an empty IN list is not valid SQL.
        // With none ticked no condition is added, and entries of every type, null included, are
        // read.
        c.sql += QStringLiteral(" AND D.IE IN (") + marcadores(int(s.tipos.size())) + u')';
        for (int t : s.tipos) c.params.emplace_back(t);
    }
    // Scope.
    if (s.REntidade == SelecaoRazao::Entidade && !s.editempresa.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND D.UG = ?");
        c.params.emplace_back(comum::inteiroOuFalha(s.editempresa));
    } else if (s.REntidade == SelecaoRazao::Grupo && !s.edgrupo.isEmpty()) {
        const FiltroGrupo g = FILTRO_GRUPO_EMPRESA(cn, QStringLiteral("D.UG"), comum::inteiroOuFalha(s.edgrupo));
        // An empty group adds no UG condition, so the query then spans every entity and the caller
        // learns of it through the flag. The flag is only ever raised here, never lowered: callers
        // start it at false and can share it between both lists.
        if (g.empresas.isEmpty()) {
            if (grupoVazio) *grupoVazio = true;
        } else {
            c.sql += QStringLiteral(" AND D.UG IN (") + marcadores(int(g.empresas.size())) + u')';
            for (int e : g.empresas) c.params.emplace_back(e);
        }
    }
    // Account.
    if (!s.dbbalco.trimmed().isEmpty()) {
        // A prefix match: "111" takes 111 itself and also 11101 or 1112.
        c.sql += QStringLiteral(" AND D.BALCO STARTING WITH ?");
        c.params.emplace_back(s.dbbalco.trimmed());
    }
    // Period.
    if (fechamento) {
        // A closing needs its end date, so an empty one raises here instead of being ignored. The
        // opening balance runs up to and including that day, overlapping the period's dates; the
        // type limits above keep the closing entries out of it.
        const auto ate = dataRazao(s.ate);
        if (!ate) throw db::ConvertError::notDate(s.ate);
        c.sql += QStringLiteral(" AND D.DATAE <= ?");
        c.params.emplace_back(*ate);
    } else if (antes) {
        if (const auto de = dataRazao(s.de)) {
            // Strictly before the start, to pair with the ">=" of the movement: with a start of
            // 01/03/2024, an entry of 29/02 goes to the opening balance and one of 01/03 to the
            // rows, so neither is counted twice.
            c.sql += QStringLiteral(" AND D.DATAE < ?");
            c.params.emplace_back(*de);
        } else {
            c.sql += QStringLiteral(" AND D.DATAE IS NULL");
        }
    } else {
        // Each bound is optional and includes its own day. As soon as one is given, entries
        // without a date drop out, since null fails the comparison.
        if (const auto de = dataRazao(s.de)) {
            c.sql += QStringLiteral(" AND D.DATAE >= ?");
            c.params.emplace_back(*de);
        }
        if (const auto ate = dataRazao(s.ate)) {
            c.sql += QStringLiteral(" AND D.DATAE <= ?");
            c.params.emplace_back(*ate);
        }
    }
    // Vínculo and bank account.
    if (!s.edVingrupo.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND D.VINGRUPO LIKE ?");
        // Bound exactly as typed, so % and _ work as wildcards and a text without them has to
        // match the whole value. Trimming is used only to decide whether the field is filled.
        c.params.emplace_back(s.edVingrupo);
    }
    if (!s.edVinCodigo.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND D.VINCODIGO LIKE ?");
        c.params.emplace_back(s.edVinCodigo);
    }
    if (!s.EDCONTA.trimmed().isEmpty()) {
        // CONTA_XML counts only where CONTA is null; when both are filled, CONTA decides.
        c.sql += QStringLiteral(" AND COALESCE(D.CONTA, D.CONTA_XML) = ?");
        c.params.emplace_back(s.EDCONTA);
    }
    return c;
}

// Debits of 300 and credits of 450 give -150, later shown as 150 with "C". An account with no
// matching entry is absent from the hash rather than zero, so readers must supply the zero
// themselves.
QHash<QString, Decimal> saldosAnterioresRazao(db::Connection& cn, const SelecaoRazao& s, bool* grupoVazio) {
    const CondicoesRazao c = condicoesRazao(cn, s, true, grupoVazio);
    // A side without any amount counts as zero, so an account with only debits before the period
    // keeps its balance.
    const QString sql =
        QStringLiteral("SELECT D.BALCO, COALESCE(SUM(D.DEBIT), 0) - COALESCE(SUM(D.CREDI), 0) AS SALDO_ANTERIOR") +
        kDe + c.sql + QStringLiteral(" GROUP BY D.BALCO ORDER BY D.BALCO");
    QHash<QString, Decimal> saldos;
    db::Transaction tx(cn);
    db::forEachRow(tx, sql, c.params, [&](const db::Row& r) {
        saldos.insert(r["BALCO"].toTrimmed(), r["SALDO_ANTERIOR"].isNull() ? kZero4 : r["SALDO_ANTERIOR"].toDecimal());
    });
    tx.commit();
    return saldos;
}

// The callback receives the same LinhaRazao object for every row, refilled each time, and runs
// while the query's transaction is open. It must copy what it wants to keep.
void linhasRazao(db::Connection& cn, const SelecaoRazao& s, const QHash<QString, Decimal>& saldos,
                 const std::function<void(const LinhaRazao&)>& linha, bool* grupoVazio) {
    const CondicoesRazao c = condicoesRazao(cn, s, false, grupoVazio);
    // The order carries the calculation: an account's rows must arrive together for the change of
    // code to be noticed once. Within an account all dates of one entity come before the next
    // entity's, and the balance runs on across entities without restarting.
    const QString sql =
        QStringLiteral("SELECT D.BALCO, D.UG, P.D_C AS TIPO, P.TITCO, D.DATAE, D.DISCRI, D.DEBIT, D.CREDI") + kDe +
        c.sql + QStringLiteral(" ORDER BY D.BALCO, D.UG, D.DATAE");
    Decimal saldo = kZero4, anterior = kZero4;
    QString contaAnterior;
    // Needed because contaAnterior starts empty: a first row whose trimmed code is also empty
    // would otherwise not open an account.
    bool primeira = true;
    LinhaRazao l;
    db::Transaction tx(cn);
    db::forEachRow(tx, sql, c.params, [&](const db::Row& r) {
        l.BALCO = r["BALCO"].toTrimmed();
        l.UG = r["UG"].isNull() ? 0 : r["UG"].toInt();
        l.TIPO = r["TIPO"].toTrimmed();
        l.TITCO = r["TITCO"].toTrimmed();
        l.DATAE = r["DATAE"].isNull() ? QDate() : r["DATAE"].toDate();
        l.DISCRI = r["DISCRI"].toTrimmed();
        // A null side stays empty instead of becoming zero, so the print can leave its cell blank;
        // the sum below treats it as zero.
        l.DEBIT = r["DEBIT"].isNull() ? std::nullopt : std::optional<Decimal>(r["DEBIT"].toDecimal());
        l.CREDI = r["CREDI"].isNull() ? std::nullopt : std::optional<Decimal>(r["CREDI"].toDecimal());
        // A new account opens with its balance before the period.
        if (primeira || l.BALCO != contaAnterior) {
            const auto it = saldos.constFind(l.BALCO);
            anterior = it == saldos.constEnd() ? kZero4 : it->rescaled(4);
            saldo = anterior;
            primeira = false;
        }
        l.SALDO_ANTERIOR = anterior;
        // From an opening of 100, a debit of 50 gives 150 and "D"; a credit of 200 after it gives
        // -50 and "C". The sign stays in SALDO, and the letter is taken from it.
        saldo += l.DEBIT.value_or(kZero4) - l.CREDI.value_or(kZero4);
        l.SALDO = saldo.rescaled(4);
        l.D_C = dc(saldo);
        l.D_C_ANTERIOR = dc(anterior);
        contaAnterior = l.BALCO;
        linha(l);
    });
    tx.commit();
}

Razao preparaRazao(db::Connection& cn, const SelecaoRazao& s, const OpcoesRazao& o) {
    Razao r;
    r.caption = QStringLiteral("Diário Razão (") + xml::VERSAO_PROGRAMA(QString()) + u')';
    // These field names are repeated in the calls that fill the rows, in dumpRazao and in the
    // report's columns and groups; a rename has to reach all of them.
    r.tabela = report::Table(QStringList{QStringLiteral("BALCO"), QStringLiteral("DATAE"), QStringLiteral("DISCRI"),
                                         QStringLiteral("DEBIT"), QStringLiteral("CREDI"), QStringLiteral("SALDO"),
                                         QStringLiteral("D_C"), QStringLiteral("UG")});
    bool grupoVazio = false;
    // Must come before linhasRazao, which opens each account from this hash. Both calls share one
    // flag, so an empty group gives a single message.
    const auto saldos = saldosAnterioresRazao(cn, s, &grupoVazio);
    report::Table& t = r.tabela;

    // The accounts with a balance before the period, in code order: those the period's entries do
    // not reach print with that balance alone, in their place among the others.
    QStringList comSaldo;
    for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
        if (!it->isZero()) comSaldo << it.key();
    // A QHash has no order of its own, and the merge below walks these codes alongside the query's
    // rows. It relies on this comparison ranking codes the same way as the database's ORDER BY.
    std::sort(comSaldo.begin(), comSaldo.end());
    const QHash<QString, TituloNatureza> plano =
        comSaldo.isEmpty() ? QHash<QString, TituloNatureza>{} : titulosDoPlano(cn, s.dbbalco.trimmed());
    qsizetype proxima = 0;
    // Adds the accounts that have only an opening balance, up to the given code, or all the rest
    // for null. With 111, 112 and 114 waiting and rows arriving for 112, it adds 111, steps over
    // 112 and stops at 114, which a later call or the final one adds. The position only moves
    // forward, so no account is added twice.
    const auto semMovimentoAte = [&](const QString* balco) {
        for (; proxima < comSaldo.size() && (!balco || comSaldo[proxima] <= *balco); ++proxima) {
            const QString& conta = comSaldo[proxima];
            // This account has entries and gets its record from the row callback; the loop still
            // advances past it.
            if (balco && conta == *balco) continue;
            ContaRazao c;
            c.BALCO = conta;
            c.TITCO = plano.value(conta).TITCO;
            c.TIPO = plano.value(conta).D_C;
            c.SALDO_ANTERIOR = c.SALDO = saldos.value(conta).rescaled(4);
            c.D_C_ANTERIOR = c.D_C = dc(c.SALDO);
            c.semMovimento = true;
            // The group needs a row to exist, so the account gets one holding nothing but its
            // code. relatorioRazao hides it and dumpRazao skips it.
            c.primeira = t.appendRow();
            c.fim = c.primeira + 1;
            t.setText(c.primeira, QStringLiteral("BALCO"), conta);
            r.contas.push_back(std::move(c));
        }
    };
    linhasRazao(
        cn, s, saldos,
        [&](const LinhaRazao& l) {
            if (r.contas.empty() || r.contas.back().BALCO != l.BALCO) {
                // Has to run before the new account is pushed: it appends to the same vector, and
                // the code below expects back() to be the account of the current row.
                semMovimentoAte(&l.BALCO);
                ContaRazao c;
                c.BALCO = l.BALCO;
                c.TITCO = l.TITCO;
                c.TIPO = l.TIPO;
                c.SALDO_ANTERIOR = l.SALDO_ANTERIOR;
                c.D_C_ANTERIOR = l.D_C_ANTERIOR;
                // Taken before the row is appended, so it equals that row's index. With 5 rows
                // already in the table, an account of three rows gets primeira 5 and ends with fim
                // 8.
                c.primeira = t.rowCount();
                r.contas.push_back(std::move(c));
            }
            ContaRazao& c = r.contas.back();
            if (l.DEBIT) c.SOMADEBIT += *l.DEBIT;
            if (l.CREDI) c.SOMACREDI += *l.CREDI;
            // Overwritten by each row, so what remains is the balance after the account's last
            // one.
            c.SALDO = l.SALDO;
            c.D_C = l.D_C;
            const int row = t.appendRow();
            c.fim = row + 1;
            t.setText(row, QStringLiteral("BALCO"), l.BALCO);
            if (l.DATAE.isValid())
                t.setText(row, QStringLiteral("DATAE"), l.DATAE.toString(QStringLiteral("dd/MM/yyyy")));
            t.setText(row, QStringLiteral("DISCRI"), l.DISCRI);
            // An absent side is not written at all, which is how dumpRazao can tell it from an
            // amount of zero.
            if (l.DEBIT) t.setAmount(row, QStringLiteral("DEBIT"), *l.DEBIT);
            if (l.CREDI) t.setAmount(row, QStringLiteral("CREDI"), *l.CREDI);
            t.setAmount(row, QStringLiteral("SALDO"), l.SALDO);
            t.setText(row, QStringLiteral("D_C"), l.D_C);
            t.setText(row, QStringLiteral("UG"), QString::number(l.UG));
        },
        &grupoVazio);
    // Adds the accounts whose codes come after the last one with entries, or all of them when the
    // period has no entries.
    semMovimentoAte(nullptr);
    if (grupoVazio) msg::info(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));

    // The vínculo line.
    if (!s.edVingrupo.isEmpty() || !s.edVinCodigo.isEmpty()) {
        if (!s.LGRUPO.trimmed().isEmpty()) r.PPTIT1 = QStringLiteral("Vingrupo: ") + s.LGRUPO + QStringLiteral("  ");
        if (!s.LCODIGO.trimmed().isEmpty()) r.PPTIT1 += QStringLiteral("Vincodigo: ") + s.LCODIGO;
    }
    // The header: the entity of the field, else the consolidated one (the scope plays no part).
    const bool comEntidade = !s.editempresa.trimmed().isEmpty();
    const int codigo = comEntidade ? comum::inteiroOuFalha(s.editempresa) : 0;
    const int tipo = comEntidade ? 1 : 0;
    r.pEntidade = DADOS_CABECALHO(cn, QStringLiteral("NOME"), codigo, tipo);
    r.pEndereco = DADOS_CABECALHO(cn, QStringLiteral("ENDERECO"), codigo, tipo);
    r.pCnpj = DADOS_CABECALHO(cn, QStringLiteral("CNPJ"), codigo, tipo);
    r.PPTIT = DADOS_CABECALHO(cn, QStringLiteral("ENTI"), codigo, tipo);
    {
        db::Transaction tx(cn);
        db::forEachRow(tx, QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"), {},
                       [&](const db::Row& row) { r.exercicio = row["MEXER"].toTrimmed(); });
        tx.commit();
    }
    // Keeps the offset, not the page: "5" is stored as 4, and relatorioRazao adds the 1 back for
    // the first page number.
    r.tagRelatorio = comum::inteiroOuFalha(s.EdPag) - 1;

    // Signatures: the entity's record when the scope is one entity, else the consolidated one.
    const QString empresa = s.REntidade == SelecaoRazao::Entidade && comEntidade
                                ? datafiles::codigoAssinatura(s.editempresa)
                                : QStringLiteral("0");
    datapacket::Table cds;
    if (datafiles::VerificaAssinatura(cn, o.pastaD, empresa, cds)) {
        const auto linhas = cds.rows();
        if (!linhas.empty()) {
            const int row = linhas.front();
            for (LadoAssinatura lado : kLadosAssinatura) {
                const QString suf = sufixoLado(lado);
                // The side's value is the array index, here and in relatorioRazao, so both must go
                // on using the same cast.
                r.regioes[size_t(lado)] = cds.boolean(row, QStringLiteral("FAZ_") + suf);
                auto& b = r.assinaturas[size_t(lado)];
                b.nome = cds.text(row, QStringLiteral("NOME_") + suf);
                b.cargo = cds.text(row, QStringLiteral("CARGO_") + suf);
                b.cpf = cds.text(row, QStringLiteral("CPF_") + suf);
            }
        }
    } else if (o.defineAssinatura) {
        // This run does not read the signatures again after the dialog: the three regions stay off
        // in the ledger being prepared.
        o.defineAssinatura(empresa);
    }
    return r;
}

QStringList dumpRazao(const Razao& r) {
    QStringList out;
    const report::Table& t = r.tabela;
    const auto valor = [&](int row, const QString& campo, bool saldo) {
        const auto v = t.amount(row, campo);
        return !v ? QString() : saldo ? saldoRazao(*v) : valorRazao(*v);
    };
    for (const ContaRazao& c : r.contas) {
        out << QStringLiteral("CONTA ") +
                   QStringList{c.BALCO, c.TITCO, saldoRazao(c.SALDO_ANTERIOR), c.D_C_ANTERIOR}.join(u'|');
        // An account without entries still gets its CONTA and RODAPE lines, the latter with zero
        // sums and an empty net movement; only its placeholder row is left out.
        for (int row = c.primeira; row < c.fim && !c.semMovimento; ++row)
            out << QStringLiteral("ROW ") +
                       QStringList{
                           t.text(row, QStringLiteral("DATAE")),       t.text(row, QStringLiteral("UG")),
                           valor(row, QStringLiteral("DEBIT"), false), valor(row, QStringLiteral("CREDI"), false),
                           valor(row, QStringLiteral("SALDO"), true),  t.text(row, QStringLiteral("D_C"))}
                           .join(u'|');
        const auto liq = c.liquido();
        out << QStringLiteral("RODAPE ") + QStringList{valorRazao(c.SOMADEBIT), valorRazao(c.SOMACREDI),
                                                       liq ? valorRazao(*liq) : QString(), c.liquidoDC()}
                                               .join(u'|');
    }
    return out;
}

// Empties the accounts and the table out of r, so nothing else may read them from it afterwards.
report::Report relatorioRazao(Razao&& r) {
    report::Report rep;
    rep.name = QStringLiteral("relatorio");
    rep.paper = report::PaperSize::Letter;
    rep.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    rep.previewMaximized = true;
    rep.previewZoom = 0.8;
    rep.moneyPattern = QStringLiteral("#,0.00;-#,0.00");
    rep.pageNumberFormat = QStringLiteral("Página: %1");
    rep.firstPageNumber = r.tagRelatorio + 1;
    rep.summaryVisible = false;
    using report::Align;
    using report::Band;
    // The header: the entity lines, the exercise, the scope and vínculo lines; the title.
    rep.elements = {
        {QStringLiteral("pEntidade"), r.pEntidade, true, 12, true, Align::Left, Band::Header},
        {QStringLiteral("pEndereco"), r.pEndereco, true, 0, false, Align::Left, Band::Header},
        {QStringLiteral("pCnpj"), r.pCnpj, true, 0, false, Align::Left, Band::Header},
        {QStringLiteral("exercicio"), QStringLiteral("Exercício: ") + r.exercicio, true, 0, false, Align::Left,
         Band::Header},
        {QStringLiteral("PPTIT"), r.PPTIT, true, 8, false, Align::Left, Band::Header},
        {QStringLiteral("PPTIT1"), r.PPTIT1, !r.PPTIT1.isEmpty(), 8, false, Align::Left, Band::Header},
        {QStringLiteral("ppLabel1"), QStringLiteral("R A Z Ã O "), true, 16, true, Align::Center, Band::Header},
    };
    // BALCO has no column: it serves only to group the rows and find their account. The cells of
    // the group lines below are placed by these same column names.
    rep.columns = {
        {QStringLiteral("DATAE"), QStringLiteral("DATA"), 1.2, Align::Left, false, false},
        {QStringLiteral("DISCRI"), QStringLiteral("HISTÓRICO"), 4.5, Align::Left, false, true},
        {QStringLiteral("DEBIT"), QStringLiteral("DÉBITO"), 1.6, Align::Right, true, false},
        {QStringLiteral("CREDI"), QStringLiteral("CRÉDITO"), 1.6, Align::Right, true, false},
        // The running balance prints without sign (its D/C tells the side).
        {QStringLiteral("SALDO"), QStringLiteral("SALDO"), 1.6, Align::Right, true, false, true,
         QStringLiteral("#,0.00;#,0.00")},
        {QStringLiteral("D_C"), QStringLiteral("D/C"), 0.4, Align::Center, false, false},
        {QStringLiteral("UG"), QStringLiteral("UG"), 0.5, Align::Right, false, false},
    };
    // Each account on its own page: its code, nature and title, the balance before the period, and
    // in its footer the movement, the net movement and the balance at its end.
    auto contas = std::make_shared<QHash<QString, ContaRazao>>();
    for (ContaRazao& c : r.contas) contas->insert(c.BALCO, std::move(c));
    r.contas.clear();

    // A light grey band behind the rows of odd record number; the row of an account without entries
    // in the period only opens its page.
    rep.rowStyle = [contas](const report::Table& t, int row, int) {
        report::RowStyle st;
        // Rows count from 0, so row 0 is record 1 and is shaded, and row 1 is not. The count runs
        // through the whole table, hidden rows included, and does not restart with each account.
        if ((row + 1) % 2 == 1) st.shade = QColor(234, 234, 234);
        const auto conta = contas->constFind(t.text(row, QStringLiteral("BALCO")));
        st.hidden = conta != contas->cend() && conta->semMovimento;
        return st;
    };
    report::Group g;
    g.field = QStringLiteral("BALCO");
    g.newPage = true;
    g.columnTitles = true;
    g.header = [contas](const report::Table& t, int row) {
        // The lookup always finds its account, because preparaRazao records one for every code it
        // writes to the table. Keep that true: on a missing code this operator would insert an
        // empty account instead of failing.
        const ContaRazao& c = (*contas)[t.text(row, QStringLiteral("BALCO"))];
        return c.BALCO + QStringLiteral("  ") + c.TIPO + QStringLiteral("  ") + c.TITCO;
    };
    g.headerLines = [contas](const report::Table& t, int row) {
        const ContaRazao& c = (*contas)[t.text(row, QStringLiteral("BALCO"))];
        report::Line l;
        l.text = QStringLiteral("S A L D O   A N T E R I O R . . . .");
        // The cell text drops the sign while the amount keeps it: an opening of -150 shows as 150
        // with "C" beside it, but stays -150 as a value.
        l.cells = {{QStringLiteral("SALDO"), saldoRazao(c.SALDO_ANTERIOR)}, {QStringLiteral("D_C"), c.D_C_ANTERIOR}};
        l.amounts = {{QStringLiteral("SALDO"), c.SALDO_ANTERIOR}};
        return QList<report::Line>{l};
    };
    g.footerLines = [contas](const report::Table& t, const QList<int>& rows) {
        // Without rows there is no code to look the account up by. The rows serve only for that;
        // the totals come from the account's record and are not summed again.
        if (rows.isEmpty()) return QList<report::Line>{};
        const ContaRazao& c = (*contas)[t.text(rows.front(), QStringLiteral("BALCO"))];
        report::Line movimento;
        movimento.text = QStringLiteral("M O V I M E N T O   P E R I O D O . . .");
        movimento.cells = {{QStringLiteral("DEBIT"), valorRazao(c.SOMADEBIT)},
                           {QStringLiteral("CREDI"), valorRazao(c.SOMACREDI)}};
        movimento.amounts = {{QStringLiteral("DEBIT"), c.SOMADEBIT}, {QStringLiteral("CREDI"), c.SOMACREDI}};
        // With debits equal to credits, the balance and D/C cells of the movement line are left
        // out rather than printed as zero.
        if (const auto liq = c.liquido()) {
            movimento.cells.insert(QStringLiteral("SALDO"), valorRazao(*liq));
            movimento.amounts.insert(QStringLiteral("SALDO"), *liq);
            movimento.cells.insert(QStringLiteral("D_C"), c.liquidoDC());
        }
        report::Line atual;
        atual.text = QStringLiteral("S A L D O   A T U A L . . . . . . . . .");
        atual.cells = {{QStringLiteral("SALDO"), saldoRazao(c.SALDO)}, {QStringLiteral("D_C"), c.D_C}};
        atual.amounts = {{QStringLiteral("SALDO"), c.SALDO}};
        return QList<report::Line>{movimento, atual};
    };
    rep.groups = {g};

    // The three signature blocks, shown by the entity's flags.
    const struct {
        const char* nome;
        report::Place lugar;
        LadoAssinatura lado;
    } blocos[] = {{"ppRegionESQ", report::Place::Left, LadoAssinatura::Esquerda},
                  {"ppRegionCEN", report::Place::Center, LadoAssinatura::Centro},
                  {"ppRegionDIR", report::Place::Right, LadoAssinatura::Direita}};
    for (const auto& b : blocos) {
        const BlocoAssinatura& a = r.assinaturas[size_t(b.lado)];
        report::Region reg;
        reg.name = QString::fromLatin1(b.nome);
        reg.place = b.lugar;
        reg.visible = r.regioes[size_t(b.lado)];
        for (const QString& texto : {a.nome, a.cargo, a.cpf}) {
            report::Line l;
            l.text = texto;
            l.bold = false;
            l.fontSize = 7;
            reg.lines << l;
        }
        rep.regions << reg;
    }
    // The functions above receive the table as an argument and hold no reference to r, so moving
    // it here does not disturb them.
    rep.table = std::move(r.tabela);
    return rep;
}

// Works in place on the report relatorioRazao returned, so it has to be called after that and
// before printing, with the logo applied ahead of the layout manager.
void preparaImpressaoRazao(db::Connection& cn, report::Report& rep, TdmRelatorios& gerenciador) {
    aplicaLogo(cn, rep);
    gerenciador.CARREGA_RELATORIO(rep, QStringLiteral("FrmRazao"), QStringLiteral("relatorio"));
}

}  // namespace zovran::reports
