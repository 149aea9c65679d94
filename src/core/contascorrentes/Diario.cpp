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

// Debit less credit; none when either sum is null (the check's comparison is then not true).
std::optional<Decimal> saldo(const Soma& debito, const Soma& credito) {
    if (!debito.valor || !credito.valor) return std::nullopt;
    return *debito.valor - *credito.valor;
}

// A group of the read as the closing-detail check takes it: the account, the detail's key and the
// sums toward the account's total and toward the detail group.
struct ParteDetalhe {
    QString conta, chave;
    Soma debitoConta, creditoConta, debitoDetalhe, creditoDetalhe;
};

// Whether a group of the closing detail has a balance on an account whose total is zero.
bool detalheComSaldo(const std::vector<ParteDetalhe>& partes) {
    QHash<QString, std::pair<Soma, Soma>> contas;  // account -> (debit, credit)
    for (const ParteDetalhe& p : partes) {
        auto& c = contas[p.conta];
        c.first.soma(p.debitoConta);
        c.second.soma(p.creditoConta);
    }
    QHash<QString, std::pair<Soma, Soma>> grupos;  // the detail's key -> (debit, credit)
    for (const ParteDetalhe& p : partes) {
        const auto& c = contas[p.conta];
        const auto total = saldo(c.first, c.second);
        if (!total || !total->isZero()) continue;
        auto& g = grupos[p.chave];
        g.first.soma(p.debitoDetalhe);
        g.second.soma(p.creditoDetalhe);
    }
    for (const auto& g : grupos) {
        const auto s = saldo(g.first, g.second);
        if (s && !s->isZero()) return true;
    }
    return false;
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

std::optional<Diario> leDiario(Contexto& ctx, db::Transaction& tx, const Consultas& q, bool comDetalhamento) {
    using namespace leitura;
    Diario d;
    std::vector<ParteDetalhe> partes;
    try {
        const Fragmento f = q.leitura(comDetalhamento);
        db::Statement st(tx, f.sql);
        st.bindAll(f.params);
        const db::ColumnSet& colunas = st.columns();
        const auto indice = [&](const QString& nome) { return colunas.require(nome); };
        const auto indiceDe = [&](const char* nome) { return indice(QString::fromUtf8(nome)); };
        std::vector<int> chave, detalhe;
        for (const ColunaDiario& c : q.tipo.chave) chave.push_back(indiceDe(c.nome));
        for (const QString& nome : q.nomesDetalhe) detalhe.push_back(indice(nome));
        const int iCredi = indiceDe("CREDI"), iDebit = indiceDe("DEBIT"), iBalco = indiceDe("BALCO");
        const int iNoPeriodo = indiceDe(kNoPeriodo), iNoAnterior = indiceDe(kNoAnterior);
        const int iCrediAnterior = indiceDe(kCrediAnterior), iDebitAnterior = indiceDe(kDebitAnterior);
        const int iFalta = indiceDe(kFaltaCampo);
        int iCrediConta = -1, iDebitConta = -1, iCrediDetalhe = -1, iDebitDetalhe = -1;
        if (comDetalhamento) {
            iCrediConta = indiceDe(kCrediConta);
            iDebitConta = indiceDe(kDebitConta);
            iCrediDetalhe = indiceDe(kCrediDetalhe);
            iDebitDetalhe = indiceDe(kDebitDetalhe);
        }

        // The groups of a key come one after the other (the read is ordered by the key first):
        // where the detail's own columns split a key, its parts are summed here. The period row
        // is the first part that has entries of the period.
        struct Grupo {
            QString chave;
            std::optional<db::Row> linha;
            Soma credi, debit, crediAnterior, debitAnterior;
            bool noAnterior = false;
        };
        std::optional<Grupo> g;
        const auto fecha = [&] {
            if (!g || !g->linha) return;
            g->linha->values()[size_t(iCredi)] = g->credi.valorBanco();
            g->linha->values()[size_t(iDebit)] = g->debit.valorBanco();
            d.periodo.push_back(std::move(*g->linha));
            if (g->noAnterior)
                d.anteriores.emplace_back(std::pair(g->crediAnterior.valor.value_or(Decimal()),
                                                    g->debitAnterior.valor.value_or(Decimal())));
            else
                d.anteriores.emplace_back(std::nullopt);
        };
        QString k;
        st.open();
        while (st.fetch()) {
            const db::Row& r = st.row();
            k.clear();
            for (int i : chave) acrescentaGrupo(k, r.value(i));
            if (!g || g->chave != k) {
                fecha();
                g.emplace();
                g->chave = k;
            }
            if (r.value(iNoPeriodo).toInt() == 1) {
                if (!g->linha) g->linha = r;
                g->credi.soma(r.value(iCredi));
                g->debit.soma(r.value(iDebit));
            }
            if (r.value(iNoAnterior).toInt() == 1) {
                g->noAnterior = true;
                g->crediAnterior.soma(r.value(iCrediAnterior));
                g->debitAnterior.soma(r.value(iDebitAnterior));
            }
            if (r.value(iFalta).toInt() == 1) d.faltaCampo = true;
            if (comDetalhamento) {
                ParteDetalhe& p = partes.emplace_back();
                acrescentaGrupo(p.conta, r.value(iBalco));
                for (int i : detalhe) acrescentaGrupo(p.chave, r.value(i));
                p.debitoConta.soma(r.value(iDebitConta));
                p.creditoConta.soma(r.value(iCrediConta));
                p.debitoDetalhe.soma(r.value(iDebitDetalhe));
                p.creditoDetalhe.soma(r.value(iCrediDetalhe));
            }
        }
        fecha();
    } catch (const std::exception&) {
        // An interrupted statement is the run's cancel, not a failure of the read.
        if (ctx.run.canceladoSemPergunta()) throw;
        return std::nullopt;
    }
    if (comDetalhamento) d.detalheComSaldo = detalheComSaldo(partes);
    return d;
}

}  // namespace zovran::contascorrentes
