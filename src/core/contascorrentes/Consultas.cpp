#include "core/contascorrentes/Consultas.h"

#include <QStringList>
#include <algorithm>

namespace zovran::contascorrentes {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Appends a mark of the one read: 1 for an entry that meets the conditions, else 0.
void marca(Fragmento& f, const Fragmento& condicoes, const char* nome) {
    f.sql += QStringLiteral(", CASE WHEN (1 = 1");
    f += condicoes;
    f.sql += QStringLiteral(") THEN 1 ELSE 0 END AS ") + u8(nome);
}

// The sums of a group over the entries of one mark.
QString somas(const char* marcaEntrada, const char* credi, const char* debit) {
    const QString m = u8(marcaEntrada);
    return QStringLiteral(", SUM(CASE WHEN %1 = 1 THEN CC_CREDI END) AS %2, SUM(CASE WHEN %1 = 1 THEN CC_DEBIT END) AS %3")
        .arg(m, u8(credi), u8(debit));
}

}  // namespace

Consultas::Consultas(Contexto& ctx, const Tipo& tipo) : ctx(ctx), tipo(tipo) {
    ug = ctx.run.CAMPO_ENTIDADE_ZOVRAN.trimmed();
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
    Fragmento f{QStringLiteral("SELECT CONDIA_TCE.SEQUENCIA, CONDIA_TCE.EVENTO, CONDIA_TCE.GRUPO, ") + casos +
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
    const QString saldo = QStringLiteral(
        "CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) - CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2))");
    Fragmento f{QStringLiteral("SELECT ") + selecaoDetalhe + QStringLiteral(", ") + saldo + QStringLiteral(" AS SALDO") +
                    juncoes() +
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
    f.sql += QStringLiteral(" GROUP BY ") + grupoDetalhe + QStringLiteral(" HAVING ") + saldo + QStringLiteral(" <> 0 ");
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
    Fragmento f{QStringLiteral("SELECT ") + selecao + QStringLiteral(",SUM(CONDIA_TCE.CREDI) CREDI,SUM(CONDIA_TCE.DEBIT) DEBIT") +
                    juncoes(),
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
// own query: TABEMPRESA is joined outer, and the phases that join it inner ask for its row. The
// entries are those of the kind's accounts and of the entity up to the period's end (every
// entry's date in the closing months, whose detail check has no date), the widest of the
// phases' conditions. Grouped by the key (and the detail's own columns) in the database, in the
// period query's order; the sums of a mark are null where the group has none of its entries, or
// only null amounts, as the phase's own SUM would be.
Fragmento Consultas::leitura(bool comDetalhamento) const {
    using namespace leitura;
    const Fragmento comEmpresa{tipo.empresaOpcional ? QString() : QStringLiteral(" AND TABEMPRESA.EMPRESA IS NOT NULL "),
                               {}};
    Fragmento f{QStringLiteral("SELECT ") + selecao, {}};
    for (const Coluna& c : detalheProprio) f.sql += u',' + c.expressao + QStringLiteral(" AS ") + c.nome;
    f.sql += QStringLiteral(", CONDIA_TCE.CREDI AS CC_CREDI, CONDIA_TCE.DEBIT AS CC_DEBIT");

    Fragmento anterior = comEmpresa;
    anterior += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE<? "), {ctx.DATA_INICIO}};
    anterior += ctx.FILTRO_ANTERIOR;
    anterior += extra;
    marca(f, anterior, "CC_E_ANTERIOR");

    Fragmento periodo = comEmpresa;
    periodo += ctx.FILTRO_PERIODO;
    periodo += ctx.FILTRO_MOVIMENTO;
    periodo += ctx.FILTRO_CONTA;
    periodo += extra;
    marca(f, periodo, "CC_E_PERIODO");

    marca(f, filtroVerificacao(), "CC_E_VERIFICA");

    if (comDetalhamento) {
        // The account's total has neither TABEMPRESA nor the kind's filter; its detail groups both.
        marca(f, ctx.FILTRO_DETALHAMENTO, "CC_E_CONTA");
        Fragmento detalhe = comEmpresa;
        detalhe += ctx.FILTRO_DETALHAMENTO;
        detalhe += extra;
        marca(f, detalhe, "CC_E_DETALHE");
    }

    f.sql += QStringLiteral(" FROM CONPLA_TCE LEFT JOIN CONDIA_TCE ON CONDIA_TCE.BALCO=CONPLA_TCE.BALCO "
                            "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG ") +
             u8(tipo.juncoes) + u' ';
    f += condicao;
    f += ctx.FILTRO_ENTIDADE;
    if (!comDetalhamento)
        f += Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE <= ? "),
                       {std::max(ctx.DATA_FIM, ctx.DATA_INICIO.addDays(-1))}};

    QStringList nomes;
    for (const ColunaDiario& c : tipo.chave) nomes << u8(c.nome);
    const QString chaves = nomes.join(u',');
    for (const Coluna& c : detalheProprio) nomes << c.nome;
    QString externa = QStringLiteral("SELECT ") + nomes.join(u',') +
                      QStringLiteral(", SUM(CASE WHEN CC_E_PERIODO = 1 THEN CC_CREDI END) AS CREDI, "
                                     "SUM(CASE WHEN CC_E_PERIODO = 1 THEN CC_DEBIT END) AS DEBIT") +
                      QStringLiteral(", MAX(CC_E_PERIODO) AS ") + u8(kNoPeriodo) + QStringLiteral(", MAX(CC_E_ANTERIOR) AS ") +
                      u8(kNoAnterior) + somas("CC_E_ANTERIOR", kCrediAnterior, kDebitAnterior) +
                      QStringLiteral(", MAX(CC_E_VERIFICA) AS ") + u8(kFaltaCampo);
    if (comDetalhamento)
        externa += somas("CC_E_CONTA", kCrediConta, kDebitConta) + somas("CC_E_DETALHE", kCrediDetalhe, kDebitDetalhe);
    f.sql = externa + QStringLiteral(" FROM (") + f.sql + QStringLiteral(") LIDAS GROUP BY ") + nomes.join(u',');
    if (tipo.ordenado) f.sql += QStringLiteral(" ORDER BY ") + chaves;
    return f;
}

}  // namespace zovran::contascorrentes
