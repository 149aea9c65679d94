#include "core/contascorrentes/Consultas.h"

#include <QStringList>
#include <algorithm>

namespace zovran::contascorrentes {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Appends a mark of the one read: its bit for an entry that meets the conditions.
void marca(Fragmento& f, const Fragmento& condicoes, int bit) {
    f.sql += QStringLiteral(" + CASE WHEN (1 = 1");
    f += condicoes;
    f.sql += QStringLiteral(") THEN %1 ELSE 0 END").arg(bit);
}

}  // namespace

Consultas::Consultas(Contexto& ctx, const Tipo& tipo) : ctx(ctx), tipo(tipo) {
    ug = ctx.run.estado().CAMPO_ENTIDADE_ZOVRAN.trimmed();
    if (ug.isEmpty()) ug = QStringLiteral("CONDIA_TCE.UG");
    lista(tipo.chave, selecao, grupo);
    if (tipo.chaveDetalhe.empty()) {
        selecaoDetalhe = selecao;
        grupoDetalhe = grupo;
    } else {
        lista(tipo.chaveDetalhe, selecaoDetalhe, grupoDetalhe);
    }
    condicao = {QStringLiteral(" WHERE CONPLA_TCE.ESPECIFIC LIKE ? "), {QStringLiteral("%(%1)%").arg(tipo.numero)}};
    if (tipo.filtroDiario) extra = tipo.filtroDiario(ctx, tipo);

    // A detail column that is a key column (the same expression) is read by the key's name.
    for (const ColunaDiario& c : tipo.chaveDetalhe.empty() ? tipo.chave : tipo.chaveDetalhe) {
        const QString e = expressao(c);
        const auto chave = std::find_if(tipo.chave.begin(), tipo.chave.end(),
                                        [&](const ColunaDiario& k) { return expressao(k) == e; });
        if (chave != tipo.chave.end()) {
            nomesDetalhe.push_back(u8(chave->nome));
        } else {
            detalheProprio.push_back({e, QStringLiteral("CC_DETALHE_%1").arg(detalheProprio.size() + 1)});
            nomesDetalhe.push_back(detalheProprio.back().nome);
        }
    }
}

QString Consultas::expressao(const ColunaDiario& c) const { return c.expressao ? u8(c.expressao) : ug; }

void Consultas::lista(const std::vector<ColunaDiario>& colunas, QString& sel, QString& grp) const {
    QStringList s, g;
    for (const ColunaDiario& c : colunas) {
        const QString e = expressao(c);
        const QString nome = u8(c.nome);
        s << (e == QStringLiteral("CONDIA_TCE.") + nome ? e : e + QStringLiteral(" AS ") + nome);
        g << e;
    }
    sel = s.join(u',');
    grp = g.join(u',');
}

QString Consultas::juncoes() const {
    return QStringLiteral(" FROM CONPLA_TCE LEFT JOIN CONDIA_TCE ON CONDIA_TCE.BALCO=CONPLA_TCE.BALCO ") +
           (tipo.empresaOpcional ? QStringLiteral("LEFT") : QStringLiteral("INNER")) +
           QStringLiteral(" JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG ") + u8(tipo.juncoes) + u' ';
}

Fragmento Consultas::filtroVerificacao() const {
    QStringList nulos;
    for (const Obrigatorio& o : tipo.obrigatorios) {
        const QString e = o.expressao ? u8(o.expressao) : QStringLiteral("CONDIA_TCE.") + u8(o.coluna);
        if (!o.soLinha) nulos << u'(' + e + QStringLiteral(" IS NULL)");
    }
    Fragmento f = ctx.FILTRO_CONTA;
    f += ctx.FILTRO_VERIFIC;
    // Months 13 and 14: the closing entries up to the closing date (the period's bounds there
    // enclose no day).
    if (ctx.mes >= 13)
        f += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE <= ? "), {ctx.DATA_FIM}};
    else
        f += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE >= ? AND CONDIA_TCE.DATAE <= ? "),
                       {ctx.DATA_INICIO, ctx.DATA_FIM}};
    f.sql += QStringLiteral(" AND (") + nulos.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    return f;
}

Fragmento Consultas::verificacao() const {
    QString casos = QStringLiteral("CASE");
    for (const auto& [ie, rotulo] : tipo.rotulosIE)
        casos += QStringLiteral(" WHEN CONDIA_TCE.IE = %1 THEN '%2'").arg(ie).arg(u8(rotulo));
    casos += QStringLiteral(" END AS IE");
    QStringList colunas;
    for (const Obrigatorio& o : tipo.obrigatorios) {
        const QString e = o.expressao ? u8(o.expressao) : QStringLiteral("CONDIA_TCE.") + u8(o.coluna);
        colunas << (o.expressao ? e + QStringLiteral(" AS ") + u8(o.coluna) : e);
    }
    Fragmento f{
        QStringLiteral("SELECT CONDIA_TCE.SEQUENCIA, CONDIA_TCE.EVENTO, CONDIA_TCE.GRUPO, ") + casos +
            QStringLiteral(", CONDIA_TCE.DISCRI, ") + colunas.join(u',') +
            QStringLiteral(" FROM CONPLA_TCE LEFT JOIN CONDIA_TCE ON CONDIA_TCE.BALCO=CONPLA_TCE.BALCO ") +
            (tipo.empresaOpcional ? QStringLiteral("LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG ")
                                  : QString()) +
            u8(tipo.juncoes),
        {}};
    f += condicao;
    f += filtroVerificacao();
    f.sql += u8(tipo.ordemVerificacao);
    return f;
}

// The zero-total accounts are a derived table read once and joined on the account.
Fragmento Consultas::detalhamento() const {
    const QString saldo =
        QStringLiteral("CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) - CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2))");
    Fragmento f{QStringLiteral("SELECT ") + selecaoDetalhe + QStringLiteral(", ") + saldo +
                    QStringLiteral(" AS SALDO") + juncoes() +
                    QStringLiteral("INNER JOIN (SELECT CONDIA_TCE.BALCO AS CONTA FROM CONPLA_TCE LEFT JOIN "
                                   "CONDIA_TCE ON CONDIA_TCE.BALCO = CONPLA_TCE.BALCO"),
                {}};
    f += condicao;
    f += ctx.FILTRO_DETALHAMENTO;
    f.sql += QStringLiteral(" GROUP BY CONDIA_TCE.BALCO HAVING ") + saldo +
             QStringLiteral(" = 0) ZERADAS ON ZERADAS.CONTA = CONDIA_TCE.BALCO");
    f += condicao;
    f += ctx.FILTRO_DETALHAMENTO;
    f += extra;
    f.sql +=
        QStringLiteral(" GROUP BY ") + grupoDetalhe + QStringLiteral(" HAVING ") + saldo + QStringLiteral(" <> 0 ");
    if (tipo.ordenado) f.sql += QStringLiteral("ORDER BY ") + grupoDetalhe;
    return f;
}

// Summed by key as they are fetched (a GROUP BY would have the database sort every entry of the
// year before the period first, holding them all in its sort memory).
Fragmento Consultas::anteriores() const {
    Fragmento f{QStringLiteral("SELECT ") + selecao + QStringLiteral(",CONDIA_TCE.CREDI CREDI,CONDIA_TCE.DEBIT DEBIT") +
                    juncoes(),
                {}};
    f += condicao;
    f += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE<? "), {ctx.DATA_INICIO}};
    f += ctx.FILTRO_ANTERIOR;
    f += extra;
    return f;
}

Fragmento Consultas::periodo() const {
    Fragmento f{QStringLiteral("SELECT ") + selecao +
                    QStringLiteral(",SUM(CONDIA_TCE.CREDI) CREDI,SUM(CONDIA_TCE.DEBIT) DEBIT") + juncoes(),
                {}};
    f += condicao;
    f += ctx.FILTRO_PERIODO;
    f += ctx.FILTRO_MOVIMENTO;
    f += ctx.FILTRO_CONTA;
    f += extra;
    f.sql += QStringLiteral(" GROUP BY ") + grupo;
    if (tipo.ordenado) f.sql += QStringLiteral(" ORDER BY ") + grupo;
    return f;
}

// Each entry once, with a mark per phase that takes it, each mark the conditions of that phase's
// own query: TABEMPRESA is joined outer, and the phases that join it inner ask for its row (where
// every entry of the entity has its row and nothing else names the table, it is not joined). The
// entries are those of the kind's accounts and of the entity up to the period's end (every
// entry's date in the closing months, whose detail check has no date), the widest of the
// phases' conditions (or its part from the period's first day on); ordered by the key, as the
// period query orders its groups.
Fragmento Consultas::leitura(bool comDetalhamento, bool soPeriodo) const {
    using namespace leitura;
    const QString juncaoEmpresa = QStringLiteral("LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG ");
    const QString linhaEmpresa = QStringLiteral(" AND TABEMPRESA.EMPRESA IS NOT NULL ");
    const Fragmento comEmpresa{tipo.empresaOpcional ? QString() : linhaEmpresa, {}};
    Fragmento f{QStringLiteral("SELECT ") + selecao, {}};
    for (const Coluna& c : detalheProprio) f.sql += u',' + c.expressao + QStringLiteral(" AS ") + c.nome;
    f.sql += QStringLiteral(", CONDIA_TCE.CREDI AS CREDI, CONDIA_TCE.DEBIT AS DEBIT, 0");

    if (!soPeriodo) {
        Fragmento anterior = comEmpresa;
        anterior += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE<? "), {ctx.DATA_INICIO}};
        anterior += ctx.FILTRO_ANTERIOR;
        anterior += extra;
        marca(f, anterior, kAnterior);
    }

    Fragmento periodo = comEmpresa;
    periodo += ctx.FILTRO_PERIODO;
    periodo += ctx.FILTRO_MOVIMENTO;
    periodo += ctx.FILTRO_CONTA;
    periodo += extra;
    marca(f, periodo, kPeriodo);

    marca(f, filtroVerificacao(), kVerifica);

    if (comDetalhamento) {
        // The account's total has neither TABEMPRESA nor the kind's filter; its detail groups both.
        marca(f, ctx.FILTRO_DETALHAMENTO, kConta);
        Fragmento detalhe = comEmpresa;
        detalhe += ctx.FILTRO_DETALHAMENTO;
        detalhe += extra;
        marca(f, detalhe, kDetalhe);
    }

    f.sql += QStringLiteral(" AS ") + u8(kMarcas) +
             QStringLiteral(" FROM CONPLA_TCE LEFT JOIN CONDIA_TCE ON CONDIA_TCE.BALCO=CONPLA_TCE.BALCO ") +
             juncaoEmpresa + u8(tipo.juncoes) + u' ';
    f += condicao;
    f += ctx.FILTRO_ENTIDADE;
    if (soPeriodo) f += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE >= ? "), {ctx.DATA_INICIO}};
    if (!comDetalhamento)
        f += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE <= ? "),
                       {std::max(ctx.DATA_FIM, ctx.DATA_INICIO.addDays(-1))}};
    f.sql += QStringLiteral(" ORDER BY ") + grupo;
    if (ctx.entidadeCadastrada) {
        // The join and the marks' conditions on it hold no value to bind.
        QString semEmpresa = f.sql;
        semEmpresa.remove(juncaoEmpresa).remove(linhaEmpresa);
        if (!semEmpresa.contains(QLatin1String("TABEMPRESA"), Qt::CaseInsensitive)) f.sql = semEmpresa;
    }
    return f;
}

}  // namespace zovran::contascorrentes
