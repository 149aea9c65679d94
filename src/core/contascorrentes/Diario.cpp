#include "core/contascorrentes/Diario.h"

#include <QHash>

namespace zovran::contascorrentes {

namespace {

// A sum as the database's SUM gives it: null until a value that is not null comes.
struct Soma {
    std::optional<Decimal> valor;
    void soma(const db::Value& v) {
        if (!v.isNull()) soma(v.toDecimal());
    }
    void soma(const Soma& s) {
        if (s.valor) soma(*s.valor);
    }
    void soma(const Decimal& d) { valor = valor ? *valor + d : d; }
    db::Value valorBanco() const { return valor ? db::Value(*valor) : db::Value(); }
};

// Debit and credit of a closing check; its balance, debit less credit, is none when either sum is
// null (the check's comparison is then not true).
struct Saldo {
    Soma debito, credito;
    void soma(const db::Value& d, const db::Value& c) {
        debito.soma(d);
        credito.soma(c);
    }
    void soma(const Saldo& s) {
        debito.soma(s.debito);
        credito.soma(s.credito);
    }
    std::optional<Decimal> valor() const {
        if (!debito.valor || !credito.valor) return std::nullopt;
        return *debito.valor - *credito.valor;
    }
};

// Two values of a key column in one group, as GROUP BY tells them apart.
bool mesmoGrupo(const db::Value& a, const db::Value& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.kind() == db::Value::Kind::Text && b.kind() == db::Value::Kind::Text) {
        const QString& x = a.get<QString>();
        const QString& y = b.get<QString>();
        qsizetype n = x.size(), m = y.size();
        while (n > 0 && x[n - 1] == u' ') --n;
        while (m > 0 && y[m - 1] == u' ') --m;
        return QStringView(x).left(n) == QStringView(y).left(m);
    }
    if (a.kind() == b.kind()) {
        switch (a.kind()) {
            case db::Value::Kind::Int32:
            case db::Value::Kind::Int64:
                return a.toInt64() == b.toInt64();
            case db::Value::Kind::Date:
                return a.get<QDate>() == b.get<QDate>();
            default:
                break;
        }
    }
    QString k, l;
    acrescentaGrupo(k, a);
    acrescentaGrupo(l, b);
    return k == l;
}

// A value as a key of a hash, the way GROUP BY tells values apart.
QString chaveDe(const db::Value& v) {
    if (v.isNull()) return QString(QChar(1));
    QString t = v.toString();
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ') --n;
    t.truncate(n);
    return t;
}

}  // namespace

void acrescentaGrupo(QString& chave, const db::Value& v) {
    if (v.isNull()) {
        chave += QChar(1);
    } else {
        const QString t = v.toString();
        qsizetype n = t.size();
        while (n > 0 && t[n - 1] == u' ') --n;
        chave += QStringView(t).left(n);
    }
    chave += QChar(0x1F);
}

QHash<QString, std::pair<Decimal, Decimal>> somasAnteriores(db::Transaction& tx, const Consultas& q) {
    QHash<QString, std::pair<Decimal, Decimal>> anteriores;
    const Fragmento f = q.anteriores();
    db::Statement st(tx, f.sql);
    st.bindAll(f.params);
    st.open();
    std::vector<int> idx;
    int iCredi = -1, iDebit = -1;
    QString k;
    while (st.fetch()) {
        const db::Row& r = st.row();
        if (idx.empty()) {
            for (const ColunaDiario& c : q.tipo.chave) idx.push_back(r.columns().require(QString::fromUtf8(c.nome)));
            iCredi = r.columns().require(QStringLiteral("CREDI"));
            iDebit = r.columns().require(QStringLiteral("DEBIT"));
        }
        k.clear();
        for (int i : idx) acrescentaGrupo(k, r.value(i));
        auto& somas = anteriores[k];
        somas.first += r.value(iCredi).toDecimal();
        somas.second += r.value(iDebit).toDecimal();
    }
    return anteriores;
}

// The entries come in key order, so a key's entries come one after the other: each key is summed
// as its entries pass, into a period row when it has entries of the period. The closing detail is
// summed by account and by the detail's key as the entries pass too, then its accounts of zero
// total are looked at.
//
// In months 2 to 12 the period begins on its first day: the entries before it are summed by key
// as they come, unordered, and only the period's are read in key order (every entry once all the
// same, and the database sorts the month alone). January's period holds its first day, which is
// before it too, and the closing months' holds the whole exercise: there the one read holds both.
std::optional<Diario> leDiario(Contexto& ctx, db::Transaction& tx, const Consultas& q, bool comDetalhamento) {
    using namespace leitura;
    Diario d;
    QHash<QString, Saldo> contas;                        // account -> its total
    QHash<QString, QHash<QString, Saldo>> detalhes;      // account -> the detail's key -> its group
    std::vector<std::pair<QString, Saldo>> gruposChave;  // a detail that groups by the key: (account, group)
    const bool partido = ctx.mes >= 2 && ctx.mes <= 12;
    try {
        QHash<QString, std::pair<Decimal, Decimal>> anteriores;
        if (partido) anteriores = somasAnteriores(tx, q);
        const Fragmento f = q.leitura(comDetalhamento, partido);
        db::Statement st(tx, f.sql);
        st.bindAll(f.params);
        const db::ColumnSet& colunas = st.columns();
        const auto indice = [&](const char* nome) { return colunas.require(QString::fromUtf8(nome)); };
        std::vector<int> chave, detalhe;
        for (const ColunaDiario& c : q.tipo.chave) chave.push_back(indice(c.nome));
        for (const QString& nome : q.nomesDetalhe) detalhe.push_back(colunas.require(nome));
        const int iCredi = indice("CREDI"), iDebit = indice("DEBIT"), iBalco = indice("BALCO"),
                  iMarcas = indice(kMarcas);
        // The detail groups by the key, by some of the key's columns, or by columns of its own too:
        // its key is then made per key or per entry.
        const bool detalhePelaChave = q.tipo.chaveDetalhe.empty();
        const bool detalhePorEntrada = !q.detalheProprio.empty();

        struct Grupo {
            std::vector<db::Value> chave;
            std::optional<db::Row> linha;  // the first entry of the period, whose key values the row shows
            Soma credi, debit, crediAnterior, debitAnterior;
            bool noAnterior = false;
            QString nomeConta, nomeDetalhe;  // the account and the detail's key, as they are summed
            Saldo conta, detalhe;
        };
        std::optional<Grupo> g;
        const auto fecha = [&] {
            if (!g) return;
            if (g->linha) {
                g->linha->values()[size_t(iCredi)] = g->credi.valorBanco();
                g->linha->values()[size_t(iDebit)] = g->debit.valorBanco();
                d.periodo.push_back(std::move(*g->linha));
                if (g->noAnterior)
                    d.anteriores.emplace_back(std::pair(g->crediAnterior.valor.value_or(Decimal()),
                                                        g->debitAnterior.valor.value_or(Decimal())));
                else
                    d.anteriores.emplace_back(std::nullopt);
            }
            if (comDetalhamento) {
                contas[g->nomeConta].soma(g->conta);
                if (detalhePelaChave) {
                    gruposChave.emplace_back(g->nomeConta, g->detalhe);
                } else if (!detalhePorEntrada) {
                    detalhes[g->nomeConta][g->nomeDetalhe].soma(g->detalhe);
                }
            }
        };
        st.open();
        while (st.fetch()) {
            const db::Row& r = st.row();
            bool novo = !g;
            for (size_t k = 0; !novo && k < chave.size(); ++k) novo = !mesmoGrupo(r.value(chave[k]), g->chave[k]);
            if (novo) {
                fecha();
                g.emplace();
                for (int i : chave) g->chave.push_back(r.value(i));
                if (comDetalhamento) {
                    g->nomeConta = chaveDe(r.value(iBalco));
                    if (!detalhePelaChave && !detalhePorEntrada)
                        for (int i : detalhe) acrescentaGrupo(g->nomeDetalhe, r.value(i));
                }
            }
            const int marcas = r.value(iMarcas).toInt();
            if (marcas & kPeriodo) {
                if (!g->linha) g->linha = r;
                g->credi.soma(r.value(iCredi));
                g->debit.soma(r.value(iDebit));
            }
            if (marcas & kAnterior) {
                g->noAnterior = true;
                g->crediAnterior.soma(r.value(iCredi));
                g->debitAnterior.soma(r.value(iDebit));
            }
            if (marcas & kVerifica) d.faltaCampo = true;
            if (marcas & kConta) g->conta.soma(r.value(iDebit), r.value(iCredi));
            if (marcas & kDetalhe) {
                if (detalhePorEntrada) {
                    QString k;
                    for (int i : detalhe) acrescentaGrupo(k, r.value(i));
                    detalhes[chaveDe(r.value(iBalco))][k].soma(r.value(iDebit), r.value(iCredi));
                } else {
                    g->detalhe.soma(r.value(iDebit), r.value(iCredi));
                }
            }
        }
        fecha();
        if (partido) {
            QString k;
            for (size_t p = 0; p < d.periodo.size(); ++p) {
                k.clear();
                for (int i : chave) acrescentaGrupo(k, d.periodo[p].value(i));
                const auto a = anteriores.constFind(k);
                if (a != anteriores.constEnd()) d.anteriores[p] = *a;
            }
        }
    } catch (const std::exception&) {
        // An interrupted statement is the run's cancel, not a failure of the read.
        if (ctx.run.canceladoSemPergunta()) throw;
        return std::nullopt;
    }
    if (comDetalhamento) {
        // The detail groups of the accounts whose total is zero, each summed over those accounts.
        const auto zerada = [&](const QString& conta) {
            const auto total = contas.value(conta).valor();
            return total && total->isZero();
        };
        for (const auto& [conta, grupo] : gruposChave) {
            const auto saldo = grupo.valor();
            if (saldo && !saldo->isZero() && zerada(conta)) {
                d.detalheComSaldo = true;
                break;
            }
        }
        QHash<QString, Saldo> grupos;
        for (auto c = detalhes.cbegin(); c != detalhes.cend(); ++c) {
            if (!zerada(c.key())) continue;
            for (auto k = c->cbegin(); k != c->cend(); ++k) grupos[k.key()].soma(k.value());
        }
        for (const Saldo& s : grupos) {
            const auto saldo = s.valor();
            if (saldo && !saldo->isZero()) {
                d.detalheComSaldo = true;
                break;
            }
        }
    }
    return d;
}

}  // namespace zovran::contascorrentes
