/*
 * Turns the staged balances and outstanding items of a month into one entry per bank account.
 * Descon loads the bank account rows with their month mark and answers questions by ledger code;
 * Estagio loads the staged rows; Conciliacoes joins the two by sorting and grouping in memory. The
 * month's selection decides only which bank accounts appear: their items and member codes come
 * from all staged rows with the same bank identification. Conciliacoes keeps pointers into the
 * Estagio it was built from, so that object must outlive it and stay unchanged, and semContas has
 * to run before.
 */
#include "core/conciliacao/Estagio.h"

#include "platform/text/Cp1252.h"

#include <QSet>
#include <algorithm>

namespace zovran::conciliacao::detail {

namespace {

// Null stays apart from zero, so a total can tell "no value" from 0.
std::optional<Decimal> decimal(const db::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<Decimal>(v.toDecimal());
}

// Adds as an SQL SUM does: a missing side is ignored, and only two missing sides give a missing
// result.
std::optional<Decimal> soma(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    if (!a) return b;
    if (!b) return a;
    return *a + *b;
}

// A check digit as the items query made it: blank or missing gives an empty one.
db::Value digitoDoItem(const db::Value& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() ? db::Value(QString()) : v;
}

// A bank identification as the staged rows are matched on it; none when the bank, agency or
// account number is missing (such a row matches nothing).
std::optional<QString> chaveBanco(const ContaEstagiada& c) {
    // Only null rules a row out here; a blank bank, agency or account still gives a key. Null and
    // blank check digits both become empty, so bank 1, agency 23, account 456 without digits gives
    // "1|23|456||".
    if (c.banco.isNull() || c.agencia.isNull() || c.contaXml.isNull()) return std::nullopt;
    const auto dv = [](const db::Value& v) { return v.isNull() || emBranco(v.toString()) ? QString() : v.toTrimmed(); };
    return c.banco.toTrimmed() + u'|' + c.agencia.toTrimmed() + u'|' + c.contaXml.toTrimmed() + u'|' + dv(c.dvAgencia) +
           u'|' + dv(c.dvConta);
}

// The first pair that differs decides, so the order of the pairs is the sort order and 0 means
// that all of them match.
int comparaTodos(std::initializer_list<std::pair<const db::Value&, const db::Value&>> pares) {
    for (const auto& [a, b] : pares)
        if (const int c = compara(a, b)) return c;
    return 0;
}

}  // namespace

// The shorter text counts as padded with blanks, so "12" equals "12 ". Characters rank by their
// Windows-1252 byte, not their Unicode value: the euro sign (0x80) comes before "À" (0xC0), though
// its code point is higher.
int comparaTexto(const QString& x, const QString& y) {
    for (qsizetype i = 0, n = std::max(x.size(), y.size()); i < n; ++i) {
        const char16_t a = i < x.size() ? x[i].unicode() : u' ';
        const char16_t b = i < y.size() ? y[i].unicode() : u' ';
        if (a == b) continue;
        const int cx = a < 0x80 ? a : text::cp1252Byte(a);
        const int cy = b < 0x80 ? b : text::cp1252Byte(b);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
}

// Null sorts before any value and equals another null, which lets null columns form a group of
// their own. The kind of a decides how both sides are read, so both must come from columns of the
// same kind.
int compara(const db::Value& a, const db::Value& b) {
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    switch (a.kind()) {
        case db::Value::Kind::Text:
            return comparaTexto(a.get<QString>(), b.get<QString>());
        case db::Value::Kind::Date: {
            const QDate x = a.get<QDate>(), y = b.get<QDate>();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        default: {
            const std::int64_t x = a.toInt64(), y = b.toInt64();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
}

// ---- Descon ----

Descon::Descon(db::Connection& cn, const Filtro& filtro, const QString& mm) {
    // The entity filter is a computed column and not a WHERE condition, because foraDo3111,
    // selecionada and others also need the rows outside the entities. Its placeholders come before
    // the one for MES, hence the order in junta. The left joins keep accounts without a company or
    // a mark for the month.
    const auto rows = db::query(
        cn,
        QStringLiteral("SELECT D.CONTA, D.BALCO, D.BANCO, D.AGENCIA, D.CONTA_XML, D.DV_CONTA_XML, D.AGENCIA_XML, "
                       "D.DVAGENCIA_XML, IIF(1 = 1") +
            filtro.sql +
            QStringLiteral(", 1, 0) AS NA_ENTIDADE, T.EMPRESA AS TEM_EMPRESA, DC.SIT FROM DESCON D "
                           "LEFT JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA "
                           "LEFT JOIN DESCON_CONCILIA DC ON DC.CONTA = D.CONTA AND DC.MES = ? "
                           "WHERE D.CONTA IS NOT NULL"),
        junta(filtro.params, {mm}));
    linhas_.reserve(rows.size());
    for (const db::Row& r : rows) {
        // A null BALCO counts like one starting with 3111: fora3111 is false for both.
        const db::Value& balco = r.value(1);
        linhas_.push_back({r, !balco.isNull() && !balco.toString().startsWith(QLatin1String("3111")),
                           r.value(8).toInt() == 1, !r.value(9).isNull(), r.value(10).toTrimmed()});
        // Holds positions in linhas_, in query order, under the trimmed code; lookups must pass a
        // trimmed code too.
        porConta_[r.value(0).toTrimmed()].push_back(int(linhas_.size()) - 1);
    }
}

const std::vector<int>& Descon::daConta(const QString& conta) const {
    // An unknown code needs a list that outlives the call, since a reference is returned.
    static const std::vector<int> nenhuma;
    const auto it = porConta_.constFind(conta);
    return it == porConta_.constEnd() ? nenhuma : *it;
}

const db::Row* Descon::primeira(const QString& conta) const {
    const auto& l = daConta(conta);
    return l.empty() ? nullptr : &linhas_[size_t(l.front())].row;
}

// A row counts only when it meets all four conditions; foraDo3111 and naEntidade each test just
// one of them.
int Descon::contasDoMes(const QString& conta) const {
    int n = 0;
    for (int k : daConta(conta)) {
        const Linha& l = linhas_[size_t(k)];
        n += l.fora3111 && l.naEntidade && l.temEmpresa && l.sit == QLatin1String("S");
    }
    return n;
}

int Descon::foraDo3111(const QString& conta) const {
    int n = 0;
    for (int k : daConta(conta)) n += linhas_[size_t(k)].fora3111;
    return n;
}

int Descon::naEntidade(const QString& conta) const {
    int n = 0;
    for (int k : daConta(conta)) n += linhas_[size_t(k)].naEntidade;
    return n;
}

bool Descon::selecionada(const QString& conta) const {
    // The first row is enough: SIT is joined by CONTA and MES alone, so it does not depend on
    // which bank account row of the code is read.
    const auto& l = daConta(conta);
    return !l.empty() && linhas_[size_t(l.front())].sit == QLatin1String("S");
}

std::vector<db::Value> Descon::contasXml(const QString& conta) const {
    std::vector<db::Value> v;
    for (int k : daConta(conta)) v.push_back(linhas_[size_t(k)].row.value(4));
    return v;
}

bool Descon::enviadas(bool tambem3111) const {
    for (const Linha& l : linhas_)
        if (l.naEntidade && l.sit == QLatin1String("E") && (tambem3111 || l.fora3111)) return true;
    return false;
}

// ---- Estagio ----

Estagio Estagio::le(db::Transaction& tx, const QString& exerc, const QString& mm) {
    // Reads through the caller's transaction, so rows staged in it are seen before they are
    // committed.
    Estagio e;
    db::forEachRow(tx,
                   "SELECT CONTA_TULK, BANCO, CONTA_XML, DV_CONTA_XML, AGENCIA_XML, DV_AGENCIA_XML, SALDO_BANCO, "
                   "SALDO_CONTABIL FROM QVL_CONCILIA WHERE EXERC = ? AND MES = ?",
                   {exerc, mm}, [&](const db::Row& r) {
                       e.contas.push_back({r.value(0).toTrimmed(), r.value(1), r.value(2), r.value(3), r.value(4),
                                           r.value(5), decimal(r.value(6)), decimal(r.value(7))});
                   });
    db::forEachRow(
        tx, "SELECT CONTA_TULK, TIPO_TAG, HISTORICO, DATA, VALOR FROM QVL_CONCILIAMOV WHERE EXERC = ? AND MES = ?",
        {exerc, mm}, [&](const db::Row& r) {
            e.itens.push_back({r.value(0).toTrimmed(), r.value(1), r.value(2), r.value(3), decimal(r.value(4))});
        });
    return e;
}

QSet<QString> Estagio::codigos() const {
    QSet<QString> s;
    for (const ContaEstagiada& c : contas) s.insert(c.conta);
    for (const ItemEstagiado& i : itens) s.insert(i.conta);
    return s;
}

// Removes both the accounts and their items, so no item is left without its staged account.
// Erasing moves the remaining elements, which invalidates pointers to them.
void Estagio::semContas(const QSet<QString>& fora) {
    std::erase_if(contas, [&](const ContaEstagiada& c) { return fora.contains(c.conta); });
    std::erase_if(itens, [&](const ItemEstagiado& i) { return fora.contains(i.conta); });
}

// ---- Conciliacoes ----

Conciliacoes::Conciliacoes(const Estagio& estagio, const Descon& descon) {
    // Bank accounts: rows of accounts selected for the month, once per bank account row of the
    // entities with that code, grouped by the five identification columns as stored (in their
    // order; the first row of a group stands for it).
    struct Linha {
        const ContaEstagiada* conta;
        int vezes;
    };
    std::vector<Linha> linhas;
    // A code that is not selected, or has no row in the entities, gets 0 and is skipped.
    for (const ContaEstagiada& c : estagio.contas)
        if (const int vezes = descon.selecionada(c.conta) ? descon.naEntidade(c.conta) : 0)
            linhas.push_back({&c, vezes});
    const auto identificacao = [](const ContaEstagiada& a, const ContaEstagiada& b) {
        return comparaTodos({{a.banco, b.banco},
                             {a.contaXml, b.contaXml},
                             {a.dvConta, b.dvConta},
                             {a.agencia, b.agencia},
                             {a.dvAgencia, b.dvAgencia}});
    };
    // The sort must be stable: within equal identifications the rows keep their loading order,
    // which settles the row that stands for the group.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&](const Linha& a, const Linha& b) { return identificacao(*a.conta, *b.conta) < 0; });
    for (const Linha& l : linhas) {
        if (bancos.empty() || identificacao(*bancos.back().conta, *l.conta) != 0)
            bancos.push_back({l.conta, Decimal(0, 2), Decimal(0, 2), {}, {}});
        ContaBancaria& b = bancos.back();
        // A staged balance of 100.00 whose code has two bank account rows in the entities adds
        // 200.00. A missing balance adds nothing, so a group without balances totals zero.
        for (int n = 0; n < l.vezes; ++n) {
            if (l.conta->saldoBanco) b.saldoBanco = b.saldoBanco + *l.conta->saldoBanco;
            if (l.conta->saldoContabil) b.saldoContabil = b.saldoContabil + *l.conta->saldoContabil;
        }
    }

    // Items: each staged item with the identification of every staged row of its account, summed
    // by identification (blank check digits made one), kind, date and description.
    QHash<QString, std::vector<const ContaEstagiada*>> contasPorCodigo;
    for (const ContaEstagiada& c : estagio.contas) contasPorCodigo[c.conta].push_back(&c);
    struct Somado {
        const ContaEstagiada* conta;
        db::Value dvAgencia, dvConta;
        const ItemEstagiado* item;
    };
    std::vector<Somado> grupos;
    // An item whose code has no staged account is dropped. One whose code has two staged rows
    // enters twice: into two groups if their identifications differ, otherwise twice into the same
    // sum, so 10 becomes 20.
    for (const ItemEstagiado& i : estagio.itens) {
        const auto it = contasPorCodigo.constFind(i.conta);
        if (it == contasPorCodigo.constEnd()) continue;
        for (const ContaEstagiada* c : *it)
            grupos.push_back({c, digitoDoItem(c->dvAgencia), digitoDoItem(c->dvConta), &i});
    }
    // The identification comes first so that all groups of a bank account are adjacent, which the
    // loop below relies on; kind, date and description then give the order of its items.
    const auto ordem = [](const Somado& x, const Somado& y) {
        return comparaTodos({{x.conta->banco, y.conta->banco},
                             {x.conta->agencia, y.conta->agencia},
                             {x.conta->contaXml, y.conta->contaXml},
                             {x.dvAgencia, y.dvAgencia},
                             {x.dvConta, y.dvConta},
                             {x.item->tipo, y.item->tipo},
                             {x.item->data, y.item->data},
                             {x.item->historico, y.item->historico}});
    };
    std::stable_sort(grupos.begin(), grupos.end(), [&](const Somado& x, const Somado& y) { return ordem(x, y) < 0; });
    // Needed for correctness, not just speed: itensPorBanco keeps the addresses of elements of
    // somados, and a reallocation would leave them dangling. There are at most as many sums as
    // entries in grupos, so this capacity is enough.
    somados.reserve(grupos.size());
    QHash<QString, std::vector<const ItemEstagiado*>> itensPorBanco;
    std::optional<QString> chave;
    for (size_t k = 0; k < grupos.size(); ++k) {
        const Somado& g = grupos[k];
        // A new sum starts when any of the eight columns changes; the key is rebuilt only when one
        // of the five identification columns does. Sums without a key stay in somados but belong
        // to no bank account.
        if (k == 0 || ordem(grupos[k - 1], g) != 0) {
            somados.push_back({g.item->conta, g.item->tipo, g.item->historico, g.item->data, std::nullopt});
            if (k == 0 || comparaTodos({{grupos[k - 1].conta->banco, g.conta->banco},
                                        {grupos[k - 1].conta->agencia, g.conta->agencia},
                                        {grupos[k - 1].conta->contaXml, g.conta->contaXml},
                                        {grupos[k - 1].dvAgencia, g.dvAgencia},
                                        {grupos[k - 1].dvConta, g.dvConta}}) != 0)
                chave = chaveBanco(*g.conta);
            if (chave) itensPorBanco[*chave].push_back(&somados.back());
        }
        // Starts from a missing value, so 10, missing and 5 give 15, while a group with only
        // missing values stays missing.
        somados.back().valor = soma(somados.back().valor, g.item->valor);
    }

    // Ledger accounts: every staged row, once per bank account row of the entities with its
    // code, by code.
    std::vector<const ContaEstagiada*> membros;
    // The selection is not tested here, so codes not selected for the month also become members. A
    // code with two rows in the entities is listed twice for each staged row.
    for (const ContaEstagiada& c : estagio.contas)
        for (int n = descon.naEntidade(c.conta); n > 0; --n) membros.push_back(&c);
    std::stable_sort(membros.begin(), membros.end(), [](const ContaEstagiada* a, const ContaEstagiada* b) {
        return comparaTexto(a->conta, b->conta) < 0;
    });
    QHash<QString, std::vector<QString>> membrosPorBanco;
    for (const ContaEstagiada* c : membros)
        if (const auto k = chaveBanco(*c)) membrosPorBanco[*k].push_back(c->conta);

    // Here the groups meet through the trimmed key. A bank account without a key keeps its
    // balances but has empty item and member lists.
    for (ContaBancaria& b : bancos)
        if (const auto k = chaveBanco(*b.conta)) {
            b.itens = itensPorBanco.value(*k);
            b.membros = membrosPorBanco.value(*k);
        }
}

}  // namespace zovran::conciliacao::detail
