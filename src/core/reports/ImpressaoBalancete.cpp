/*
 * Prints the trial balance that the window holds, with optional detail lines under its accounts,
 * and files the result. imprime runs the sequence: signatures, the question about details, the
 * title texts, then RELATORIO, whose one report goes to the preview, to web storage and, for one
 * state, to a PDF. CRIA_DETALHES fills credor_ and its index porConta_ from four statements built
 * over the same union of entries. RELATORIO only reads these members and the title texts, so they
 * must be set before it is called. Gera_XML is a side path that rewrites one entity's rows in a
 * stored data file.
 */
#include "core/reports/ImpressaoBalancete.h"
#include "core/comum/TipoEntidade.h"

#include "core/comum/Procedimentos.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/datafiles/ArquivosBanco.h"
#include "core/reports/GerenciadorRelatorios.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"
#include "platform/text/Format.h"

#include <QDir>
#include <algorithm>

namespace zovran::reports {

const QString ARQUIVO_ANEXO35 = QStringLiteral("BG_XML_35.XML");

namespace {

// An entity of type 8 titles its final closing by the semester of its `FINAL` date.
constexpr int kTipoFechamentoSemestral = 8;

// The defaults are what the callers see when CADCLI has no row: empty texts and zeros. MEXER
// serves as the exercise's year and EMPRESA as the entity under which a shared court code is
// reported.
struct Cliente {
    QString EST, CLNT1, ENDERE, CGC;
    int MEXER = 0;
    int EMPRESA = 0;
};

Cliente leCliente(db::Connection& cn) {
    Cliente c;
    const auto rows =
        db::query(cn, QStringLiteral("SELECT FIRST 1 EST, CLNT1, ENDERE, CGC, MEXER, EMPRESA FROM CADCLI"));
    if (rows.empty()) return c;
    const db::Row& r = rows.front();
    c.EST = r.value(0).toTrimmed();
    c.CLNT1 = r.value(1).toTrimmed();
    c.ENDERE = r.value(2).toTrimmed();
    c.CGC = r.value(3).toTrimmed();
    c.MEXER = r.value(4).isNull() ? 0 : r.value(4).toInt();
    c.EMPRESA = r.value(5).isNull() ? 0 : r.value(5).toInt();
    return c;
}

// A typed code as a whole number, or nothing.
std::optional<int> codigo(const QString& t) {
    // " 12 " gives 12, while an empty text or "12a" gives nothing. What nothing means is left to
    // the caller: CRIA_DETALHES turns it into a null that matches no entry, Gera_XML into entity
    // 0.
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The window's year comes first, then the program's, then the client record's. A text that is
// present but not a number gives 0 and does not fall through to the next source.
int anoDe(const BalanceteZovran& w, const Cliente& c) {
    if (!w.anoExercicio.isEmpty()) return w.anoExercicio.toInt();
    if (!data::ANO_EXERCICIO.isEmpty()) return data::ANO_EXERCICIO.toInt();
    return c.MEXER;
}

// Writes one marker and appends one value per item, so {22, 23} gives "?,?" and two parameters.
// Markers bind by position, so the call must happen when p already holds the values of all earlier
// markers in the statement. An empty list would give an empty IN (), which is not valid SQL; the
// callers pass lists with at least one value.
QString marcas(const QList<int>& valores, db::Params& p) {
    QStringList m;
    for (int v : valores) {
        m << QStringLiteral("?");
        p.emplace_back(v);
    }
    return m.join(u',');
}

// The separator keeps account "1" of entity 12 ("1|12") apart from account "11" of entity 2
// ("11|2").
QString chave(const QString& balco, int ug) { return balco + u'|' + QString::number(ug); }

// The key of a detail line's amounts: account, entity, indicator and text (a null text is a key of
// its own, apart from an empty one).
QString chaveLinha(const QString& balco, int ug, const QString& isf, const QString& corrente, bool nula) {
    // The letter before the text is what separates the two cases: for account 2188, entity 2 and
    // indicator F, a null text gives "2188|2|F|N" and an empty one "2188|2|F|V".
    return chave(balco, ug) + u'|' + isf + u'|' + (nula ? QStringLiteral("N") : QStringLiteral("V")) + corrente;
}

// The scope of the detail statements (who the entries belong to and which UG they are reported
// under): the UG column's expression with its values, and the entity condition with its values.
struct Escopo {
    // By default an entry is reported under its own entity. When this is replaced by a marker,
    // ugParams must carry its value, since consultaDetalhe copies both into each part of the
    // union. condicao starts with " AND", and left empty it reads the entries of all entities.
    QString ug = QStringLiteral("C.UG");
    db::Params ugParams;
    QString condicao;
    db::Params condParams;
};

// What each of the four statements selects.
enum class Consulta { Linhas, SaldoInicial, Movimento, SaldoFinal };

// The detail text of a kind, by the client's state, as the database concatenates it.
QString correnteCredor(bool ba) {
    // The entry's own code, type and number win over those of the joined DESFOR row. F.NOME has no
    // fallback, and in SQL a null operand makes the whole concatenation null, so an entry without
    // a DESFOR match gets a null text; this is why the line keys tell null from empty.
    const QString cod = QStringLiteral("COALESCE(C.CODIF, F.CODIF)");
    const QString tipo = QStringLiteral("COALESCE(C.FORN_TIPO, F.ZOVRAN_TIPO)");
    const QString ident = QStringLiteral("COALESCE(C.FORN_IDENT, F.ZOVRAN_NUMERO)");
    // The code is padded to six digits: 42 becomes "000000" followed by "42", whose last six
    // characters are "000042".
    if (ba)
        return QStringLiteral("C.BALCO || RIGHT('000000' || ") + cod +
               QStringLiteral(", 6) || '  ' || F.NOME || ' TP:' || ") + tipo + QStringLiteral(" || ' ' || ") + ident;
    return QStringLiteral("F.NOME || ' COD:' || ") + cod + QStringLiteral(" || ' TP:' || ") + tipo +
           QStringLiteral(" || ' ' || ") + ident;
}

QString correnteBanco(const QString& uf) {
    // Entity and sequence are joined before the cut to six digits: entity 2 with sequence 15 gives
    // "000000215" and so "000215". A missing sequence counts as 0.
    if (uf == QLatin1String("BA"))
        return QStringLiteral(
            "C.BALCO || RIGHT('000000' || C.UG || COALESCE(B.SEQUENCIAL, 0), 6) || '  ' || B.NOME_COMPLETO || "
            "' BANCO:' || B.BANCO || ' AG:' || B.AGENCIA || ' CONTA:' || B.CONTAC");
    // For these states the text is made from the entry's own bank columns, without the DESCON row;
    // a null in one of them makes the whole text null.
    static const QStringList domicilio = {QStringLiteral("PI"), QStringLiteral("PE"), QStringLiteral("RR"),
                                          QStringLiteral("PB"), QStringLiteral("SP")};
    if (domicilio.contains(uf))
        return QStringLiteral(
            "'BANCO:' || C.BANCO || ' AG:' || C.AGENCIA || '-' || C.DVAGENCIA || ' CONTA:' || "
            "C.CONTA_XML || '-' || C.DVCONTA_XML");
    // CONTAC is null also when the left join found no DESCON row, so this test chooses between the
    // registered account and the entry's own columns. The COALESCE calls keep a missing bank or
    // agency from emptying the whole text.
    return QStringLiteral(
        "CASE WHEN B.CONTAC IS NOT NULL THEN 'BANCO:' || COALESCE(B.BANCO, '') || ' AG:' || COALESCE(B.AGENCIA, '') || "
        "' CONTA:' || B.CONTAC || ' (' || COALESCE(B.RECUR, '') || ')' ELSE 'BANCO:' || COALESCE(C.BANCO, '') || "
        "' AG:' || COALESCE(C.AGENCIA, '') || '-' || COALESCE(C.DVAGENCIA, '') || ' CONTA:' || "
        "COALESCE(C.CONTA_XML, '') || '-' || COALESCE(C.DVCONTA_XML, '') END");
}

// One part of the union: the chart tags it covers, the join it needs and the text it prints.
// corrente uses the alias that juncao introduces (F, B or X), so the two must change together; the
// aliases C, P and D come from consultaDetalhe.
struct Tipo {
    QList<int> tags;
    QString juncao;
    QString corrente;
};

// uf is compared with capital letters, as CRIA_DETALHES passes it. The tags depend on state and
// year, while the joins and texts depend at most on the state.
std::vector<Tipo> tiposDe(const QString& uf, int ano) {
    const TiposDetalhe t = TIPOS_DETALHE(uf, ano);
    const bool ba = uf == QLatin1String("BA");
    const QString desfor =
        QStringLiteral(" LEFT JOIN DESFOR F ON F.ZOVRAN_TIPO = C.FORN_TIPO AND F.ZOVRAN_NUMERO = C.FORN_IDENT");
    return {
        {t.credores, desfor, correnteCredor(ba)},
        // DESCON.CONTA is not unique (each entity numbers its own accounts): one row, the entry's
        // entity's account, so that every entry counts once.
        {t.bancos,
         QStringLiteral(" LEFT JOIN DESCON B ON B.ID = (SELECT MIN(B1.ID) FROM DESCON B1 WHERE B1.CONTA = C.CONTA "
                        "AND B1.EMPRESA = C.UG)"),
         correnteBanco(uf)},
        {t.convenios, desfor,
         QStringLiteral(
             "'CONVENIO:' || C.NUMCONV || ' ' || C.ANO_CONV || ' DATA:' || C.DATA_XML || ' CREDOR/FORNEC:' || "
             "C.FORN_TIPO || ' ' || C.FORN_IDENT || ' ' || F.NOME")},
        {t.contratos, desfor,
         QStringLiteral("'CONTRATO:' || C.NUMCONTRATO || ' ' || C.ANO_CONTRATO || ' CREDOR/FORNEC:' || C.FORN_TIPO || "
                        "' ' || C.FORN_IDENT || ' ' || F.NOME")},
        {t.extras, QStringLiteral(" LEFT JOIN EXTRA X ON X.EMPRESA = C.UG AND X.EXTRA = C.FICHA_DES"),
         ba ? QStringLiteral("X.BALCO_TCE || RIGHT('000000' || X.EMPRESA || X.EXTRA, 6) || '  ' || X.DESCRICAO")
            : QStringLiteral("X.EXTRA || ' ' || X.DESCRICAO")},
    };
}

// One statement: the union of the five kinds' entries (each with the scope, its kinds, the entry
// types, the dates and the typed prefix), then distinct or summed by account, entity, indicator
// and text.
QString consultaDetalhe(Consulta q, const std::vector<Tipo>& tipos, const Escopo& e, const PeriodoDetalhe& p,
                        const QString& prefixo, db::Params& params) {
    // The parameters are positional and the union repeats them for each kind, so within a part the
    // pushes must follow the text exactly: reported entity, tags, highest entry type, dates,
    // entity condition, account prefix. Moving a condition without its push would bind values to
    // the wrong markers.
    QStringList partes;
    for (const Tipo& t : tipos) {
        // The inner join with BALANCETE_DETALHA limits the detail to the accounts on that list.
        // The cast to VARCHAR(500) gives the texts of the different kinds one type and length, so
        // that the union can group and compare them.
        QString s = QStringLiteral("SELECT C.BALCO AS BALCO, ") + e.ug +
                    QStringLiteral(
                        " AS UG, COALESCE(C.ISF, P.IDENTIFICADOR_SUP_FINAN, '-') AS ISF, "
                        "CAST(SUBSTRING(") +
                    t.corrente +
                    QStringLiteral(
                        " FROM 1 FOR 500) AS VARCHAR(500)) AS CORRENTE, C.DEBIT AS DEBIT, C.CREDI AS CREDI "
                        "FROM CONDIA_TCE C INNER JOIN CONPLA_TCE P ON P.BALCO = C.BALCO "
                        "INNER JOIN BALANCETE_DETALHA D ON D.BALCO = C.BALCO") +
                    t.juncao;
        // The entity expression stands in the SELECT list, ahead of the WHERE, so its value goes
        // in first.
        params.insert(params.end(), e.ugParams.begin(), e.ugParams.end());
        s += QStringLiteral(" WHERE P.TAG IN (") + marcas(t.tags, params) + QStringLiteral(") AND C.IE <= ?");
        params.emplace_back(p.ieMaximo);
        // The initial balance stops before the first day and the movement takes both limits, so
        // together they cover the same entries as the final balance. For March that is before 1.3,
        // then 1.3 to 31.3, against everything up to 31.3.
        switch (q) {
            case Consulta::Linhas:
            case Consulta::SaldoFinal:
                s += QStringLiteral(" AND C.DATAE <= ?");
                params.emplace_back(p.fim);
                break;
            case Consulta::SaldoInicial:
                s += QStringLiteral(" AND C.DATAE < ?");
                params.emplace_back(p.inicio);
                break;
            case Consulta::Movimento:
                s += QStringLiteral(" AND C.DATAE BETWEEN ? AND ?");
                params.emplace_back(p.inicio);
                params.emplace_back(p.fim);
                break;
        }
        s += e.condicao;
        params.insert(params.end(), e.condParams.begin(), e.condParams.end());
        if (!prefixo.isEmpty()) {
            s += QStringLiteral(" AND C.BALCO STARTING WITH ?");
            params.emplace_back(prefixo);
        }
        partes << s;
    }
    // UNION ALL keeps equal entries apart: two debits of 100.00 with the same account and text
    // must add up to 200.00, and a plain UNION would count one of them.
    const QString uniao = partes.join(QStringLiteral(" UNION ALL "));
    switch (q) {
        // The lines come from entries up to the last day, not from the period alone, so an account
        // with a balance but no movement in the month still gets its line.
        case Consulta::Linhas:
            return QStringLiteral("SELECT DISTINCT T.BALCO, T.UG, T.ISF, T.CORRENTE FROM (") + uniao +
                   QStringLiteral(") T");
        case Consulta::SaldoInicial:
        case Consulta::SaldoFinal:
            // Balances are debit minus credit, so debits of 300.00 and credits of 500.00 give
            // -200.00. A null side counts as 0; otherwise the difference would be null and SUM
            // would pass over the entry.
            return QStringLiteral(
                       "SELECT T.BALCO, T.UG, T.ISF, T.CORRENTE, SUM(COALESCE(T.DEBIT, 0) - COALESCE(T.CREDI, 0)) "
                       "FROM (") +
                   uniao + QStringLiteral(") T GROUP BY T.BALCO, T.UG, T.ISF, T.CORRENTE");
        case Consulta::Movimento:
            return QStringLiteral(
                       "SELECT T.BALCO, T.UG, T.ISF, T.CORRENTE, SUM(COALESCE(T.CREDI, 0)), "
                       "SUM(COALESCE(T.DEBIT, 0)) FROM (") +
                   uniao + QStringLiteral(") T GROUP BY T.BALCO, T.UG, T.ISF, T.CORRENTE");
    }
    return {};
}

// A null amount becomes 0.00, and the others are brought to two decimal places.
Decimal dinheiro(const db::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal().rescaled(2); }

}  // namespace

// ---- period and kinds -----------------------------------------------------------------------------

std::optional<PeriodoDetalhe> PERIODO_DETALHE(db::Connection& cn, int mes, int ano) {
    PeriodoDetalhe p;
    // Month 0 is the first of January alone: its movement is that day's entries and its initial
    // balance what was dated before it.
    if (mes == 0) {
        p.inicio = p.fim = QDate(ano, 1, 1);
        return p;
    }
    if (mes >= 1 && mes <= 12) {
        // January starts on the second, because the first belongs to month 0. Entries dated 1.1
        // therefore count in January's initial balance and not in its movement.
        p.inicio = QDate(ano, mes, mes == 1 ? 2 : 1);
        p.fim = QDate(ano, mes, comum::ULTIMO_DIA_MES(quint16(mes), quint16(ano)));
        return p;
    }
    // The closing months hang on the earliest final-closing entry.
    const db::Value d = db::scalar(cn, QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE = 34"));
    // Without a type-34 entry the closing months have no dates to work with: the user is told and
    // the caller gets nothing, which makes CRIA_DETALHES return false.
    if (d.isNull()) {
        msg::warning(mes == 13
                         ? QStringLiteral("Não foi encontrado nenhum lançamento de encerramento! Portanto não será "
                                          "possível calcular o balancete!")
                         : QStringLiteral("Não foi encontrado nenhum lançamento de finalização! Portanto não será "
                                          "possível calcular o balancete!"));
        return std::nullopt;
    }
    // With the earliest closing entry on 31.12.2023 this is 1.1.2024. Months 13 and 14 start and
    // end on that day, so entries up to the closing date form their initial balance; month 15
    // starts on the second of January of ano and ends on that day.
    const QDate seguinte = d.toDate().addDays(1);
    p.fim = seguinte;
    p.inicio = mes == 15 ? QDate(ano, 1, 2) : seguinte;
    // The months share the last day and differ by the entry types they admit: month 13 stops at
    // type 31, month 14 at 33, and month 15 takes those up to 34.
    p.ieMaximo = mes == 13 ? 31 : (mes == 14 ? 33 : 34);
    return p;
}

// The state must come in capitals. Up to 2015 every state has the general tags; from 2016 BA reads
// creditors from tag 6 alone, while AM changes creditors, banks and contracts together.
TiposDetalhe TIPOS_DETALHE(const QString& estado, int ano) {
    TiposDetalhe t{{3}, {2}, {22, 23}, {25}, {99}};
    if (ano >= 2016 && estado == QLatin1String("BA")) t.credores = {6};
    if (ano >= 2016 && estado == QLatin1String("AM")) {
        t.credores = {6, 11};
        t.bancos = {2, 3};
        t.contratos = {13};
    }
    return t;
}

// Gera_XML writes by these names, so a field renamed here must be renamed there too. The length of
// 100 for LINHA_DESCRICAO matches the cut it makes.
QList<datapacket::FieldDef> camposAnexo35() {
    using datapacket::FieldType;
    return {{QStringLiteral("ENTIDADE"), FieldType::Integer},
            {QStringLiteral("ANEXO_NUMERO"), FieldType::Integer},
            {QStringLiteral("ANEXO_DESCRICAO"), FieldType::String, 100},
            {QStringLiteral("ANEXO_TIPO"), FieldType::Integer},
            {QStringLiteral("GRUPO_NUMERO"), FieldType::Integer},
            {QStringLiteral("GRUPO_DESCRICAO"), FieldType::String, 100},
            {QStringLiteral("LINHA_NUMERO"), FieldType::Integer},
            {QStringLiteral("LINHA_CODIGO"), FieldType::String, 50},
            {QStringLiteral("LINHA_DESCRICAO"), FieldType::String, 100},
            {QStringLiteral("LINHA_SALDO_ANTERIOR_DEVEDOR"), FieldType::Currency},
            {QStringLiteral("LINHA_SALDO_ANTERIOR_CREDOR"), FieldType::Currency},
            {QStringLiteral("LINHA_MOVIMENTO_DEVEDOR"), FieldType::Currency},
            {QStringLiteral("LINHA_MOVIMENTO_CREDOR"), FieldType::Currency},
            {QStringLiteral("LINHA_SALDO_FINAL_DEVEDOR"), FieldType::Currency},
            {QStringLiteral("LINHA_SALDO_FINAL_CREDOR"), FieldType::Currency}};
}

// ---- the printout -----------------------------------------------------------------------------------

ImpressaoBalancete::ImpressaoBalancete(db::Connection& cn, BalanceteZovran& janela) : cn_(cn), w_(janela) {}

QString ImpressaoBalancete::pasta(const QString& codigo, const QString& fixada) const {
    // A folder set by the caller wins over the one looked up by code.
    return fixada.isEmpty() ? data::CAMINHO_POR_CODIGO(codigo) : fixada;
}

// An index with no month name gives an empty text.
QString ImpressaoBalancete::textoMes() const { return mesesBalancete().value(w_.RzMes); }

// The pointers lead into credor_ and stay valid only until CRIA_DETALHES clears and refills it.
// They come in the order of credor_, by text within the account and entity; an account without
// details gives an empty list.
std::vector<const LinhaDetalhe*> ImpressaoBalancete::detalhes(const QString& balco, int ug) const {
    std::vector<const LinhaDetalhe*> out;
    const auto it = porConta_.constFind(chave(balco, ug));
    if (it == porConta_.constEnd()) return out;
    for (int i : *it) out.push_back(&credor_[size_t(i)]);
    return out;
}

// Asks the whole chart, whatever entity or filter the window shows; the answer decides whether
// imprime puts its question about details.
bool ImpressaoBalancete::POSSUI_CC_CREDOR() {
    return db::scalar(cn_, QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE WHERE ESPECIFIC STARTING WITH '(3)' OR "
                                          "ESPECIFIC STARTING WITH '(06)'"))
               .toInt() > 0;
}

void ImpressaoBalancete::CARREGA_ASSINATURAS() {
    // Entity "0" stands in when no entity was typed or the entity panel is off.
    const QString entidade = !w_.editempresa.trimmed().isEmpty() && w_.Painelempresa
                                 ? datafiles::codigoAssinatura(w_.editempresa)
                                 : QStringLiteral("0");
    assinaturaEsquerda = assinaturaCentro = assinaturaDireita = false;
    // The three flags were switched off just before, so a failed check or an empty table prints no
    // signature. The flags of the first row decide which sides print; when the check fails, the
    // callback, if set, receives the entity instead.
    if (datafiles::VerificaAssinatura(cn_, pastaDados(), entidade, CdsAssinatura)) {
        const auto rows = CdsAssinatura.rows();
        if (!rows.empty()) {
            assinaturaEsquerda = CdsAssinatura.boolean(rows.front(), QStringLiteral("FAZ_ESQUERDA"));
            assinaturaCentro = CdsAssinatura.boolean(rows.front(), QStringLiteral("FAZ_CENTRO"));
            assinaturaDireita = CdsAssinatura.boolean(rows.front(), QStringLiteral("FAZ_DIREITA"));
        }
    } else if (defineAssina) {
        defineAssina(entidade);
    }
}

// Three statements fill maps of amounts and a fourth gives the lines, which look their amounts up
// by the same key, so the maps must be complete before the lines are read. Returns false only when
// the month has no period; with the detail switched off it returns true with an empty list.
bool ImpressaoBalancete::CRIA_DETALHES() {
    const Cliente c = leCliente(cn_);
    const int ano = anoDe(w_, c);
    // The detail's period; a closing month without its type-34 entry has none.
    const auto periodo = PERIODO_DETALHE(cn_, w_.RzMes, ano);
    if (!periodo) return false;
    // The entities read: the court code's, the typed entity, or the group's members.
    Escopo e;
    // Entities sharing the court code are read together and reported under the client's own entity
    // number, so their entries add up in one line per account, indicator and text. The CAST gives
    // the marker a type, which it lacks in a SELECT list.
    if (w_.COMBOTIPO == 0 && w_.CALCULA_MESMO_CODZOVRAN) {
        e.ug = QStringLiteral("CAST(? AS INTEGER)");
        e.ugParams.emplace_back(c.EMPRESA);
        e.condicao = QStringLiteral(" AND C.UG IN (SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ?)");
        e.condParams.emplace_back(w_.CODZOVRAN);
    } else if (w_.COMBOTIPO == 0) {
        const auto ent = codigo(w_.editempresa);
        e.condicao = QStringLiteral(" AND C.UG = ?");
        // A code that is not a number becomes a null, and comparing C.UG with null matches no
        // entry, so no details appear.
        e.condParams.push_back(ent ? db::Value(*ent) : db::Value());
    } else if (w_.COMBOTIPO == 2) {
        // The consolidated view reports its entries under entity 0. A COMBOTIPO of 1 enters none
        // of these branches and keeps the defaults: entries of all entities, each under its own
        // number.
        e.ug = QStringLiteral("CAST(? AS INTEGER)");
        e.ugParams.emplace_back(0);
        if (w_.PAINELGRUPO && !w_.edgrupo.trimmed().isEmpty()) {
            const auto g = codigo(w_.edgrupo);
            const QList<int> membros = g ? FILTRO_GRUPO_EMPRESA(cn_, QStringLiteral("UG"), *g).empresas : QList<int>{};
            // An empty member list cannot become an IN condition, so the user is told and the
            // condition stays empty.
            if (membros.isEmpty()) {
                msg::info(BalanceteZovran::avisoGrupoSemEmpresas());
            } else {
                e.condicao = QStringLiteral(" AND C.UG IN (") + marcas(membros, e.condParams) + u')';
            }
        }
    }
    // The earlier detail lines go; none are read when the detail was not asked for.
    credor_.clear();
    porConta_.clear();
    if (!w_.DETALHA_CONTA_CORRENTE) return true;
    // The month's balances and movement per account, entity, indicator and conta corrente.
    const std::vector<Tipo> tipos = tiposDe(c.EST.toUpper(), ano);
    const QString prefixo = w_.edfiltraconta();
    if (aguarde) aguarde(QStringLiteral("Criando detalhes..."));
    QHash<QString, Decimal> saldoFinal, saldoInicial, creditos, debitos;
    db::Transaction tx(cn_);
    {
        // consultaDetalhe appends to the list it is given, so each statement starts with a new
        // one.
        db::Params p;
        const QString sql = consultaDetalhe(Consulta::SaldoFinal, tipos, e, *periodo, prefixo, p);
        // The key must be built the same way in all four loops: account and indicator trimmed, the
        // text as read. A difference in one loop would make its amounts miss their lines and print
        // as 0.00.
        db::forEachRow(tx, sql, p, [&](const db::Row& r) {
            saldoFinal.insert(chaveLinha(r.value(0).toTrimmed(), r.value(1).toInt(), r.value(2).toTrimmed(),
                                         r.value(3).toString(), r.value(3).isNull()),
                              dinheiro(r.value(4)));
        });
    }
    {
        db::Params p;
        const QString sql = consultaDetalhe(Consulta::SaldoInicial, tipos, e, *periodo, prefixo, p);
        db::forEachRow(tx, sql, p, [&](const db::Row& r) {
            saldoInicial.insert(chaveLinha(r.value(0).toTrimmed(), r.value(1).toInt(), r.value(2).toTrimmed(),
                                           r.value(3).toString(), r.value(3).isNull()),
                                dinheiro(r.value(4)));
        });
    }
    {
        db::Params p;
        const QString sql = consultaDetalhe(Consulta::Movimento, tipos, e, *periodo, prefixo, p);
        db::forEachRow(tx, sql, p, [&](const db::Row& r) {
            const QString k = chaveLinha(r.value(0).toTrimmed(), r.value(1).toInt(), r.value(2).toTrimmed(),
                                         r.value(3).toString(), r.value(3).isNull());
            // Column 4 is the credits and column 5 the debits, in the order of the movement
            // statement.
            creditos.insert(k, dinheiro(r.value(4)));
            debitos.insert(k, dinheiro(r.value(5)));
        });
    }
    {
        db::Params p;
        const QString sql = consultaDetalhe(Consulta::Linhas, tipos, e, *periodo, prefixo, p);
        db::forEachRow(tx, sql, p, [&](const db::Row& r) {
            LinhaDetalhe l;
            l.BALCO = r.value(0).toTrimmed();
            l.UG = r.value(1).toInt();
            l.ISF = r.value(2).toTrimmed();
            l.correnteNula = r.value(3).isNull();
            l.CORRENTE = r.value(3).toString();
            const QString k = chaveLinha(l.BALCO, l.UG, l.ISF, l.CORRENTE, l.correnteNula);
            // A key missing from a map counts as 0.00. With a debit of 100.00 in January and a
            // credit of 40.00 in March, March's line shows 100.00 initial, 0.00 debit, 40.00
            // credit and 60.00 final; a line whose first entry is in March has no initial balance
            // row and gets 0.00.
            l.SALDO_INICIAL = saldoInicial.value(k, Decimal(0, 2));
            l.DEBIT = debitos.value(k, Decimal(0, 2));
            l.CREDI = creditos.value(k, Decimal(0, 2));
            l.SALDO_FINAL = saldoFinal.value(k, Decimal(0, 2));
            credor_.push_back(std::move(l));
        });
    }
    tx.commit();
    // In "BALCO;UG;CORRENTE" order, reached by account and entity.
    std::stable_sort(credor_.begin(), credor_.end(), [](const LinhaDetalhe& a, const LinhaDetalhe& b) {
        if (a.BALCO != b.BALCO) return a.BALCO < b.BALCO;
        if (a.UG != b.UG) return a.UG < b.UG;
        // Null texts come before the others of the same account and entity. The indicator is not
        // compared, so lines that differ only in it keep the order in which they were read.
        if (a.correnteNula != b.correnteNula) return a.correnteNula;
        return a.CORRENTE < b.CORRENTE;
    });
    // The index stores positions in credor_, so it can be built only after the sort.
    for (int i = 0; i < int(credor_.size()); ++i)
        porConta_[chave(credor_[size_t(i)].BALCO, credor_[size_t(i)].UG)].push_back(i);
    if (aguarde) aguarde(QString());
    return true;
}

void ImpressaoBalancete::Gera_XML() {
    using datapacket::Value;
    // The annex-35 data file of the exercise, made empty when it does not exist yet.
    const QString nome = pastaDados() + ARQUIVO_ANEXO35;
    datapacket::Table cdsBG;
    // The file is created with its fields first, so that the load that follows finds one.
    if (!datafiles::XML_DB_EXISTE(cn_, nome)) {
        cdsBG.define(camposAnexo35());
        datafiles::SAVE_XML_DB(cn_, cdsBG, nome);
    }
    datafiles::LOAD_XML_DB(cn_, cdsBG, nome);
    if (cdsBG.fields().isEmpty()) cdsBG.define(camposAnexo35());
    // The entity's earlier rows are replaced.
    const std::int64_t entidade = codigo(w_.editempresa).value_or(0);
    // Removing the entity's rows before appending keeps a repeated printout from doubling them;
    // rows of other entities stay in the file.
    cdsBG.removeWhere(QStringLiteral("ENTIDADE"), Value(entidade));
    // The scope's rows, unfiltered; the joint and consolidated views give their totals (UG 0).
    const Decimal zero(0, 4);
    // Counts the rows written and not the lines looked at, so LINHA_NUMERO has no gaps where lines
    // are skipped below.
    std::int64_t n = 0;
    for (const LinhaBalancete& l : w_.linhas()) {
        if (w_.COMBOTIPO != 0 && l.UG != 0) continue;
        // Only a line with four zero amounts is skipped: one with 50.00 on both sides of the
        // movement and no balances is still written.
        if (l.SALDO_INICIAL.isZero() && l.DEBIT.isZero() && l.CREDI.isZero() && l.SALDO_FINAL.isZero()) continue;
        ++n;
        const int row = cdsBG.append();
        cdsBG.setValue(row, QStringLiteral("ENTIDADE"), entidade);
        cdsBG.setValue(row, QStringLiteral("ANEXO_NUMERO"), std::int64_t(35));
        cdsBG.setValue(row, QStringLiteral("ANEXO_DESCRICAO"), QStringLiteral("Anexo 35 - BG"));
        cdsBG.setValue(row, QStringLiteral("ANEXO_TIPO"), std::int64_t(3));
        cdsBG.setValue(row, QStringLiteral("GRUPO_NUMERO"), std::int64_t(1));
        cdsBG.setValue(row, QStringLiteral("GRUPO_DESCRICAO"), QStringLiteral("Grupo 1"));
        cdsBG.setValue(row, QStringLiteral("LINHA_NUMERO"), n);
        cdsBG.setValue(row, QStringLiteral("LINHA_CODIGO"), l.BALCO);
        // Accents are removed before the cut to 100 characters, the length of the field.
        cdsBG.setValue(row, QStringLiteral("LINHA_DESCRICAO"), comum::TIRA_ACENTOS(l.TITCO).left(100));
        // A signed balance is split into two unsigned columns: 150.00 gives 150.0000 debit and
        // 0.0000 credit, and -150.00 the reverse, with zero written as 0.0000 in both. The
        // movement needs no split, as its sides are separate already.
        const auto devedor = [&](const Decimal& d) { return (d.sign() >= 0 ? d : zero).rescaled(4); };
        const auto credor = [&](const Decimal& d) { return (d.sign() < 0 ? -d : zero).rescaled(4); };
        cdsBG.setValue(row, QStringLiteral("LINHA_SALDO_ANTERIOR_DEVEDOR"), devedor(l.SALDO_INICIAL));
        cdsBG.setValue(row, QStringLiteral("LINHA_SALDO_ANTERIOR_CREDOR"), credor(l.SALDO_INICIAL));
        cdsBG.setValue(row, QStringLiteral("LINHA_MOVIMENTO_DEVEDOR"), l.DEBIT.rescaled(4));
        cdsBG.setValue(row, QStringLiteral("LINHA_MOVIMENTO_CREDOR"), l.CREDI.rescaled(4));
        cdsBG.setValue(row, QStringLiteral("LINHA_SALDO_FINAL_DEVEDOR"), devedor(l.SALDO_FINAL));
        cdsBG.setValue(row, QStringLiteral("LINHA_SALDO_FINAL_CREDOR"), credor(l.SALDO_FINAL));
    }
    // Stored back under its name.
    datafiles::SAVE_XML_DB(cn_, cdsBG, nome);
}

// Returns Recusado when the month was not shown, Configurar when the user went to edit the list of
// detailed accounts, and Concluido after a printout. The title texts and flags are members that
// outlast a call, so each printout sets them again before building the report.
ImpressaoBalancete::Fim ImpressaoBalancete::imprime() {
    // The grand totals print only for the unfiltered grid.
    PPREGIONTOTAL = w_.edfiltraconta().isEmpty();
    CARREGA_ASSINATURAS();
    // Nothing prints before the month is shown.
    if (!w_.aberto()) {
        msg::info(QStringLiteral("Antes de imprimir clique primeiramente no botão visualizar|!"));
        return Fim::Recusado;
    }
    // With credit conta-corrente details: print them, leave them out, or configure their list.
    if (POSSUI_CC_CREDOR()) {
        const int r = msg::choose(QStringLiteral("Imprimir?"), msg::Icon::Question,
                                  QStringLiteral("Deseja detalhar \"Conta corrente\" no balancete?"),
                                  {QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("&Configurar")}, 0);
        // Configuring prints nothing, so the user has to ask for the printout again. The detail is
        // switched on before the list is edited because CRIA_DETALHES reads nothing without it.
        if (r == 2) {
            w_.DETALHA_CONTA_CORRENTE = true;
            if (balanceteDetalha) balanceteDetalha();
            // The detail lines already read follow the list just edited.
            if (!credor_.empty()) CRIA_DETALHES();
            return Fim::Configurar;
        }
        // PPSUBDETALHE decides whether the block shows and DETALHA_CONTA_CORRENTE whether
        // CRIA_DETALHES reads lines, so both are set before it runs. An answer of no empties the
        // earlier lines.
        PPSUBDETALHE = r == 0;
        w_.DETALHA_CONTA_CORRENTE = r == 0;
        CRIA_DETALHES();
    }
    const Cliente c = leCliente(cn_);
    const QString uf = c.EST.toUpper();
    const QString tipo = tiposBalancete().value(w_.COMBOTIPO);
    // The title and the entity line.
    Tit2 = uf == QLatin1String("BA") ? QStringLiteral("Demonstrativo de Contas do Razão - DCR") : tipo;
    // An empty text also hides the PPUG element in RELATORIO.
    PPUG = w_.Painelempresa ? w_.LABELEMPRESA + QStringLiteral(" (UG:") + w_.editempresa + u')' : QString();
    // The month aside; a semester-closing entity's final month names its semester.
    PPMES = textoMes();
    if (const auto ent = codigo(w_.editempresa); ent && w_.RzMes == 14) {
        const auto t = db::query(cn_, QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {*ent});
        if (!t.empty() && comum::entidadeDoTipo(t.front().value(0).toString(), kTipoFechamentoSemestral)) {
            const auto f = db::query(cn_, QStringLiteral("SELECT FIRST 1 DATA FROM FINAL"));
            // Takes the fourth and fifth characters, the month of a date written dd/mm/yyyy:
            // "30/06/2023" gives "06" and the first semester. Any month other than 06 and 12
            // leaves the month's own name in PPMES.
            const QString d = f.empty() ? QString() : f.front().value(0).toTrimmed().mid(3, 2);
            if (d == QLatin1String("06"))
                PPMES = QStringLiteral("1º Semestre");
            else if (d == QLatin1String("12"))
                PPMES = QStringLiteral("2º Semestre");
        }
    }
    // Piauí's annex resolution by exercise, and its analytic title for an isolated entity.
    ppresolucao.clear();
    // Cleared first, since a value from an earlier printout would otherwise remain for another
    // state or year.
    ppAnaliticoPI = false;
    if (uf == QLatin1String("PI") && c.MEXER >= 2013) {
        // The newest year is tested first: 2015 fails the first test, passes the second and gets
        // nº 9/2014, while 2013 falls to the last text.
        ppresolucao = c.MEXER >= 2016   ? QStringLiteral("Anexos - Resolução nº 39/2015")
                      : c.MEXER >= 2014 ? QStringLiteral("Anexos - Resolução nº 9/2014")
                                        : QStringLiteral("Anexos - Resolução nº 32/2012");
        ppAnaliticoPI = true;
        if (w_.COMBOTIPO == 0) Tit2 = tipo + QStringLiteral(" - ") + w_.LABELEMPRESA;
    }
    // The report is built and shown.
    const report::Report relatorio = RELATORIO();
    // The preview, web storage and the PDF receive this same report, so the three show the same
    // figures.
    if (visualiza) visualiza(relatorio);
    // Mato Grosso do Sul keeps the year's annex-35 rows.
    if (uf == QLatin1String("MS") && textoMes() == QLatin1String("Acumulado do Ano")) Gera_XML();
    // The printout is stored for publishing under its kind's code.
    const QString periodo = QStringLiteral("%1-%2").arg(w_.RzMes, 2, 10, QLatin1Char('0')).arg(textoMes());
    // Both lists are indexed by COMBOTIPO (isolated, joint, consolidated), so their order must
    // follow it; the range test below guards the access.
    static const char* codigos[] = {"BAL_VERIFIC", "BAL_VERIFIC_CONJ", "BAL_VERIFIC_CONS"};
    static const char* sufixos[] = {"-BALANCETE CONTA CONTABIL ISOLADO", "-BALANCETE CONTA CONTABIL CONJUNTO",
                                    "-BALANCETE CONTA CONTABIL CONSOLIDADO"};
    if (w_.COMBOTIPO >= 0 && w_.COMBOTIPO <= 2) {
        // Only the isolated view belongs to one entity; the other two are stored without one.
        const std::optional<int> entidade = w_.COMBOTIPO == 0 ? codigo(w_.editempresa) : std::nullopt;
        SALVA_WEB(cn_, usuario, chaveDireitos, entidade, QString::fromLatin1(codigos[w_.COMBOTIPO]),
                  QStringLiteral("RELPRESTACAO"), data::NOME_SISTEMA + QString::fromLatin1(sufixos[w_.COMBOTIPO]),
                  periodo, relatorio);
    }
    // Piauí: the annex-16 PDF, named by the month's two-digit index, for a user who may publish.
    if (uf == QLatin1String("PI") && PODE_PUBLICAR_WEB(cn_, usuario, chaveDireitos)) {
        // The path is put together with backslashes and goes through caminhoSistema at each use.
        const QString dir = pasta(QStringLiteral("AP"), pastaAP) + QStringLiteral("PORTAL\\") + c.EST + u'\\';
        QDir().mkpath(text::caminhoSistema(dir));
        // Month 5 gives TCEPI_ANX16_05.PDF, so printing the same month again uses the same name.
        const QString arquivo = dir + QStringLiteral("TCEPI_ANX16_") +
                                QStringLiteral("%1").arg(w_.RzMes, 2, 10, QLatin1Char('0')) + QStringLiteral(".PDF");
        QString erro;
        // Only a file that was written is announced and published. A failure shows its message,
        // and the printout still ends as Concluido.
        if (IMPRIME_ARQUIVO(relatorio, QStringLiteral("PDF"), text::caminhoSistema(arquivo), &erro)) {
            if (arquivoGravado) arquivoGravado(text::caminhoSistema(arquivo));
            SALVA_WEB_TCE(cn_, usuario, chaveDireitos, QStringLiteral("RELPRESTACAO"), QStringLiteral("ANX16"),
                          QStringLiteral("TCE - Anexo 16 - Demonstrativo Analítico"), textoMes(),
                          text::caminhoSistema(arquivo));
        } else {
            msg::error(erro);
        }
    }
    return Fim::Concluido;
}

void ImpressaoBalancete::imprimeErros() {
    // Without a preview callback nothing is built or shown.
    if (visualiza) visualiza(pperros());
}

// ---- the reports --------------------------------------------------------------------------------

report::Report ImpressaoBalancete::RELATORIO() const {
    const Cliente c = leCliente(cn_);
    // aplicaLayout finds elements, columns, regions and sub-line blocks by the names given below,
    // so renaming one makes a stored layout that mentions it be refused.
    report::Report r;
    r.name = QStringLiteral("RELATORIO");
    r.paper = report::PaperSize::A4;
    r.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.previewMaximized = true;
    r.previewZoom = 1.5;
    aplicaLogo(cn_, r);
    r.title = Tit2.isEmpty() ? QStringLiteral("BALANCETE MENSAL") : Tit2;
    r.titleAside = PPMES;
    r.titleNotes = {c.CLNT1, c.ENDERE, c.CGC, QStringLiteral("Exercício: ") + QString::number(c.MEXER)};
    // The state's resolution line and the analytic label (shown only for PI from 2013).
    r.elements << report::Element{QStringLiteral("ppresolucao"), ppresolucao,        ppAnaliticoPI, 0, true,
                                  report::Align::Center,         report::Band::Title}
               << report::Element{QStringLiteral("ppAnaliticoPI"),
                                  QStringLiteral("DEMONSTRATIVO ANALÍTICO"),
                                  ppAnaliticoPI,
                                  0,
                                  true,
                                  report::Align::Center,
                                  report::Band::Title}
               << report::Element{QStringLiteral("PPUG"), PPUG, !PPUG.isEmpty(), 0, false, report::Align::Left,
                                  report::Band::Header};
    r.columnTitlesOnEveryPage = true;
    r.moneyPattern = QStringLiteral("#,0.00;(#,0.00)");
    // The conta-corrente column prints while the code fits (12 digits or less).
    const bool codigoCurto = data::DIGITOS_CONTA <= 12;
    // Shares of the 197 mm line (one share about 17.2 mm): each amount column holds "(999,999,999.99)"
    // in bold at the body size with its gaps, SALDO ANTERIOR its title; the code, entity, group and
    // nature columns hold their bold titles and values; the title (a memo at 6 pt) takes the rest.
    r.columns = {{"BALCO", QStringLiteral("C O N T A"), 1.1, report::Align::Left, false, false},
                 {"CC", QString(), 0.4, report::Align::Left, false, false, codigoCurto},
                 {"UG", QStringLiteral("E N T."), 0.6, report::Align::Left, false, false},
                 {"TITCO", QStringLiteral("T I T U L O S"), 1.65, report::Align::Left, false, true},
                 {"GRUPO", QStringLiteral("GR/ISF"), 0.65, report::Align::Left, false, false},
                 {"SALDO_INICIAL", QStringLiteral("SALDO ANTERIOR"), 1.7, report::Align::Right, true, false},
                 {"DEBIT", QStringLiteral("DÉBITO"), 1.65, report::Align::Right, true, false},
                 {"CREDI", QStringLiteral("CRÉDITO"), 1.65, report::Align::Right, true, false},
                 {"SALDO_FINAL", QStringLiteral("SALDO ATUAL"), 1.65, report::Align::Right, true, false},
                 {"D_C", QStringLiteral("D_C"), 0.4, report::Align::Center, false, false}};
    // TIPO and CHAVE_UG have no printed column: rowStyle reads the first, and the detail lines are
    // tied to their account by the second.
    r.table = report::Table({"BALCO", "CC", "UG", "TITCO", "GRUPO", "SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL",
                             "D_C", "TIPO", "CHAVE_UG"});
    // visiveis gives positions in linhas, so the printout follows the window's filter.
    for (int i : w_.visiveis()) {
        const LinhaBalancete& l = w_.linhas()[size_t(i)];
        const int row = r.table.appendRow();
        r.table.setText(row, "BALCO", l.BALCO);
        r.table.setText(row, "CC", l.CC);
        r.table.setText(row, "UG", QStringLiteral("%1").arg(l.UG, 2, 10, QLatin1Char('0')));
        r.table.setText(row, "TITCO", l.TITCO);
        r.table.setText(row, "GRUPO", l.GRUPO + u' ' + l.ISF);
        r.table.setAmount(row, "SALDO_INICIAL", l.SALDO_INICIAL);
        r.table.setAmount(row, "DEBIT", l.DEBIT);
        r.table.setAmount(row, "CREDI", l.CREDI);
        r.table.setAmount(row, "SALDO_FINAL", l.SALDO_FINAL);
        r.table.setText(row, "D_C", l.D_C);
        r.table.setText(row, "TIPO", l.TIPO);
        // The printed UG is padded ("02" for entity 2) while the detail table holds the plain "2".
        // This unpadded copy is what the two are matched on; with the UG column, entities below 10
        // would lose their details.
        r.table.setText(row, "CHAVE_UG", QString::number(l.UG));
    }
    // Every other line shaded; synthetic accounts bold; the title small; a long code smaller.
    r.rowStyle = [codigoCurto](const report::Table& t, int row, int index) {
        // The style function is kept in the report and runs after this method has ended, so it
        // captures codigoCurto by value.
        report::RowStyle st;
        st.bold = t.text(row, "TIPO") != QLatin1String("A");
        if (index % 2 == 1) st.shade = QColor(239, 239, 239);
        st.fieldSizes.insert(QStringLiteral("TITCO"), 6);
        if (!codigoCurto) st.fieldSizes.insert(QStringLiteral("BALCO"), 6);
        return st;
    };
    // The conta-corrente detail lines under their account and entity.
    report::SubLines sub;
    sub.name = QStringLiteral("PPSUBDETALHE");
    sub.visible = PPSUBDETALHE;
    sub.table = report::Table({"BALCO", "UG", "CORRENTE", "SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"});
    for (const LinhaDetalhe& d : credor_) {
        const int row = sub.table.appendRow();
        sub.table.setText(row, "BALCO", d.BALCO);
        sub.table.setText(row, "UG", QString::number(d.UG));
        // A null text prints as an empty one; the distinction matters only for keys and sorting.
        sub.table.setText(row, "CORRENTE", d.CORRENTE);
        sub.table.setAmount(row, "SALDO_INICIAL", d.SALDO_INICIAL);
        sub.table.setAmount(row, "DEBIT", d.DEBIT);
        sub.table.setAmount(row, "CREDI", d.CREDI);
        sub.table.setAmount(row, "SALDO_FINAL", d.SALDO_FINAL);
    }
    // The two lists pair by position: BALCO with BALCO, and the detail's UG with the line's
    // CHAVE_UG.
    sub.keys = {QStringLiteral("BALCO"), QStringLiteral("UG")};
    sub.parentKeys = {QStringLiteral("BALCO"), QStringLiteral("CHAVE_UG")};
    report::Column corrente{"CORRENTE", QString(), 1, report::Align::Left, false, true};
    corrente.under = QStringLiteral("TITCO");  // the detail text prints under the account's title
    // The amounts carry the names of the main table's columns and have no titles of their own.
    sub.columns = {corrente,
                   {"SALDO_INICIAL", QString(), 1, report::Align::Right, true, false},
                   {"DEBIT", QString(), 1, report::Align::Right, true, false},
                   {"CREDI", QString(), 1, report::Align::Right, true, false},
                   {"SALDO_FINAL", QString(), 1, report::Align::Right, true, false}};
    sub.shade = QColor(230, 240, 250);
    r.subLines << sub;
    // The summary: the totals, the entities' legend, the three signatures.
    r.summaryVisible = false;
    report::Region totais{QStringLiteral("PPREGIONTOTAL"), PPREGIONTOTAL, report::Place::Full, {}};
    // Without totals from the window the region stays in the report but has no line.
    if (w_.cds_saldos()) {
        const auto& t = *w_.cds_saldos();
        // Negative totals print with a minus sign, unlike the parentheses of moneyPattern used for
        // the report's amounts.
        const auto f = [](const Decimal& d) { return text::formatFloat(QStringLiteral("#,0.00;-#,0.00"), d); };
        report::Line l;
        l.text = QStringLiteral("T O T A I S");
        l.cells = {{QStringLiteral("SALDO_INICIAL"), f(t.SALDO_INICIAL)},
                   {QStringLiteral("DEBIT"), f(t.DEBIT)},
                   {QStringLiteral("CREDI"), f(t.CREDI)},
                   {QStringLiteral("SALDO_FINAL"), f(t.SALDO_FINAL)}};
        // The same four values again as numbers, beside the formatted texts in cells. A total
        // changed in one list must be changed in the other.
        l.amounts = {{QStringLiteral("SALDO_INICIAL"), t.SALDO_INICIAL},
                     {QStringLiteral("DEBIT"), t.DEBIT},
                     {QStringLiteral("CREDI"), t.CREDI},
                     {QStringLiteral("SALDO_FINAL"), t.SALDO_FINAL}};
        totais.lines << l;
    }
    r.regions << totais;
    // The heading line is added even when there are no entities; the region is hidden in that
    // case.
    report::Region legenda{QStringLiteral("ppSubReport1"), !w_.cdsLegenda().empty(), report::Place::Full, {}};
    legenda.lines << report::Line{QStringLiteral("* ENT. (Lista de Entidades)"), {}, true, 0};
    for (const LegendaEntidade& e : w_.cdsLegenda())
        legenda.lines << report::Line{e.EMPRESA + QStringLiteral("  ") + e.NOME, {}, false, 0};
    r.regions << legenda;
    // The rows are asked for only once the signature table has fields, that is, after something
    // has been loaded into it.
    const auto linhasAss = CdsAssinatura.fields().isEmpty() ? std::vector<int>{} : CdsAssinatura.rows();
    const struct {
        const char* regiao;
        const char* lado;
        bool faz;
        report::Place lugar;
    } lados[] = {{"ppRegionESQ", "ESQUERDA", assinaturaEsquerda, report::Place::Left},
                 {"ppRegionCEN", "CENTRO", assinaturaCentro, report::Place::Center},
                 {"ppRegionDIR", "DIREITA", assinaturaDireita, report::Place::Right}};
    for (const auto& l : lados) {
        // The region is added for each side but shown only when its flag is set and a signature
        // row exists, so its name can be found either way.
        report::Region g{QString::fromLatin1(l.regiao), l.faz && !linhasAss.empty(), l.lugar, {}};
        if (!linhasAss.empty()) {
            const int a = linhasAss.front();
            const QString lado = QString::fromLatin1(l.lado);
            // The field name is prefix plus side, such as NOME_ESQUERDA, so the side texts above
            // must match the signature table's fields. Only the first row is used.
            for (const char* campo : {"NOME_", "CARGO_", "CPF_"})
                g.lines << report::Line{CdsAssinatura.text(a, QString::fromLatin1(campo) + lado), {}, false, 0};
        }
        r.regions << g;
    }
    // Empty and hidden, but present by name.
    r.regions << report::Region{QStringLiteral("ppRegionPI"), false, report::Place::Full, {}};
    return r;
}

report::Report ImpressaoBalancete::pperros() const {
    const Cliente c = leCliente(cn_);
    report::Report r;
    r.name = QStringLiteral("pperros");
    r.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.paper = report::PaperSize::A4;
    r.previewMaximized = true;
    r.previewZoom = 0.8;
    // A kind with no name in the list falls back to the general title.
    r.title = tiposBalancete().value(w_.COMBOTIPO, QStringLiteral("BALANCETE MENSAL"));
    r.titleAside = textoMes();
    r.titleNotes = {c.CLNT1, c.ENDERE, c.CGC,
                    QStringLiteral("Exercício: ") + QString::number(c.MEXER) + QStringLiteral("  UF: ") + c.EST,
                    QStringLiteral("Relação de inconsistências")};
    if (w_.Painelempresa) r.headerLines << w_.LABELEMPRESA + QStringLiteral(" (UG:") + w_.editempresa + u')';
    r.columns = {{"MEMO", QString(), 1.0, report::Align::Left, false, true}};
    r.table = report::Table({"MEMO"});
    // The messages go into a single cell of a single row, one per line of its text.
    r.table.setText(r.table.appendRow(), "MEMO", w_.Memo1.join(u'\n'));
    return r;
}

}  // namespace zovran::reports
