#include "core/contascorrentes/Verificacoes.h"

#include "core/comum/Procedimentos.h"
#include "core/data/AppException.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

namespace zovran::contascorrentes {

namespace {

const QString kRegua = QString(71, u'-');

// Wider than any revenue code the journal holds: the bound of the code walk below.
constexpr int kLimiteCodigo = 256;

// The selected entity's code, for the register and journal conditions; nullopt when none (or
// not a number: no row can match it).
std::optional<int> entidade(const Contexto& ctx) {
    bool ok = false;
    const int e = ctx.run.estado().ENTIDADE_SELECIONADA.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return e;
}

Decimal soma(db::Connection& cn, const QString& sql, const db::Params& params) {
    return db::scalar(cn, sql, params).toDecimal().rounded(2);
}

// The block of a total check that disagrees; the amounts "#,##0.00" with the decimal comma.
void totaisDiferentes(monthly::MonthlyRun& run, const QStringList& cabecalho, const Decimal& contas,
                      const Decimal& diario) {
    for (const QString& l : cabecalho) run.erro(l);
    run.erro(QStringLiteral("MODULO CONTAS        =") + comum::FORMATA_VALOR(contas));
    run.erro(QStringLiteral("MÓDULO DIÁRIO-ZOVRAN =") + comum::FORMATA_VALOR(diario));
    run.erro(kRegua);
}

}  // namespace

// ---- the journal up to date ----

bool VERIFICA_DIARIO_ATUALIZADO(Contexto& ctx) {
    if (ctx.mes < 1 || ctx.mes > 12) return true;
    const QDate limite(ctx.ano, ctx.mes, comum::ultimoDiaDoMesSemFalha(ctx.mes, ctx.ano));
    QDate trava;
    if (const auto e = entidade(ctx)) {
        const db::Value v = db::scalar(ctx.cn, "SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = ?", {*e});
        if (!v.isNull()) trava = v.toDate();
    }
    if (trava.isValid() && trava >= limite) return true;

    const QString L = limite.toString(QStringLiteral("dd/MM/yyyy"));
    monthly::MonthlyRun& run = ctx.run;
    run.erro(QStringLiteral("--------LANÇAMENTOS DO DIÁRIO-ZOVRAN ESTÃO DESATUALIZADOS-------------"));
    run.erro(QStringLiteral("  QUANDO É MOSTRADO ALGUM ERRO NO LOG E FOR FEITA ALGUMA CORREÇÃO OU "));
    run.erro(QStringLiteral("LANÇAMENTO NO CONTAS QUE POSSA INTERFERIR NOS LANÇAMENTOS DO DIÁRIO É "));
    run.erro(QStringLiteral("NECESSÁRIO EFETUAR O LANÇAMENTO DE ROTINA NOVAMENTE!!!"));
    run.erro(QStringLiteral("  ENTRE NO MÓDULO DIÁRIO-ZOVRAN E EFETUE OS LANÇAMENTOS DE ROTINA NOVAMENTE"));
    run.erro(QStringLiteral("PELO MENOS ATÉ O DIA ") + L);
    run.erro(kRegua);
    msg::warning(QStringLiteral("XML não pode ser Gerado! Efetue o lançamento de Rotina do diário pelo menos até o "
                                "dia ") +
                 L + QLatin1Char('!'));
    return false;
}

// ---- the journal's revenue codes ----

void percorreCodigosReceita(Contexto& ctx, const std::function<void(const QString&)>& f) {
    // One probe of the journal's revenue-code index per code: the walk from a bound stops at the
    // first entry, so only one entry per code is read (a DISTINCT reads every entry with a code,
    // tens of thousands in a year, to hand back a few codes). "CODRE >= ''" is "CODRE IS NOT NULL"
    // for a text column, a blank code included.
    //
    // The next bound is the code followed by spaces past the column's width and "!", the smallest
    // text the comparison (trailing spaces not counting) puts after every entry equal to the code
    // and before every greater one: the walk takes "CODRE > ?" for no bound at all and would read
    // the code's entries from the index's start.
    db::Transaction tx(ctx.cn, {db::Isolation::ReadCommitted, true, 0, true});
    db::Statement proximo(tx, QStringLiteral("SELECT FIRST 1 CODRE FROM CONDIA_TCE A WHERE CODRE >= CAST(? AS "
                                             "VARCHAR(%1)) ORDER BY CODRE")
                                  .arg(kLimiteCodigo));
    QString limite;
    for (;;) {
        proximo.bind(0, limite);
        proximo.open();
        if (!proximo.fetch()) break;
        const QString codigo = proximo.row().value(0).toString();
        proximo.close();
        limite = codigo.leftJustified(kLimiteCodigo - 1, u' ') + u'!';
        f(codigo);
    }
    tx.commit();
}

void ACERTA_CODRE(Contexto& ctx) {
    bool branco = false;
    percorreCodigosReceita(ctx, [&](const QString& codigo) {
        if (codigo.startsWith(u'9')) return;
        if (codigo.trimmed().isEmpty()) {
            branco = true;
            return;
        }
        // The code is checked as it stands and never rewritten.
        ctx.codigos->DEVOLVE_CODRE(ctx.run, codigo);
    });
    if (!branco) return;
    // "CODRE = ''" holds for a blank code of any length (trailing spaces do not count), through
    // the revenue-code index.
    for (const db::Row& r : db::query(ctx.cn, "SELECT DISTINCT BALCO FROM CONDIA_TCE A WHERE CODRE = ? ORDER BY BALCO",
                                      {QStringLiteral("")}))
        msg::warning(QStringLiteral("O Código de receita na abertura não foi informado para a conta ") +
                     r["BALCO"].toTrimmed() +
                     QStringLiteral("! Entre no Diário-Zovran lançamento inicial manutenção e altere essa conta "
                                    "informando o código de receita!"));
}

// ---- register totals against the journal ----

bool VERIFICA_TOTAL_RECEITAS(Contexto& ctx) {
    const auto e = entidade(ctx);
    if (!e) return true;
    // The exercise's budget revenue up to the period's end. The journal's revenue accounts by their
    // prefix: STARTING WITH finds them through the account index, a bound LIKE pattern cannot; the
    // date and the entry type as expressions, which keeps the optimizer from adding their indexes
    // (each condition holds for nearly the whole journal, so each index would be walked almost whole).
    const Decimal contas =
        soma(ctx.cn,
             "SELECT SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA WHERE "
             "RECEIT.DTLAN <= ? AND RECEIT.EXTRA = ? AND RECDIS.EMPRESA = ?",
             {ctx.DATA_FIM, QStringLiteral("N"), *e});
    const Decimal diario =
        soma(ctx.cn,
             "SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0) FROM CONDIA_TCE WHERE "
             "DATAE+0 <= ? AND (BALCO STARTING WITH ? OR BALCO STARTING WITH ?) AND IE+0 <= ? AND UG = ?",
             {ctx.DATA_FIM, QStringLiteral("6212"), QStringLiteral("6213"), 32, *e});
    if (contas == diario) return true;
    totaisDiferentes(ctx.run,
                     {QStringLiteral("Receitas orçamentárias lançadas até o periodo não estão atualizadas no diário "
                                     "Razão. "),
                      QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo ! "),
                      QStringLiteral("-----------------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------------")},
                     contas, diario);
    return false;
}

bool VERIFICA_TOTAL_DESPESAS(Contexto& ctx) {
    const auto e = entidade(ctx);
    if (!e) return true;
    // The period's commitments of the four budget types, reinforcements excluded.
    const Decimal contas = soma(
        ctx.cn,
        "SELECT SUM(DESPES.VADEM) FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE DESPES.DATAE >= ? "
        "AND DESPES.DATAE <= ? AND DESPES.EXTRA = ? AND DESDIS.EMPRESA = ? AND DESPES.TPEM IN (?, ?, ?, ?) AND "
        "DESPES.VADEM > 0 AND (DESPES.REFORCO <> ? OR DESPES.REFORCO IS NULL)",
        {ctx.DATA_INICIO, ctx.DATA_FIM, QStringLiteral("N"), *e, QStringLiteral("OR"), QStringLiteral("GL"),
         QStringLiteral("ES"), QStringLiteral("AD"), QStringLiteral("S")});
    const Decimal diario = soma(ctx.cn,
                                "SELECT COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDI), 0) FROM CONDIA_TCE WHERE "
                                "DATAE >= ? AND DATAE <= ? AND BALCO STARTING WITH ? AND IE < ? AND UG = ?",
                                {ctx.DATA_INICIO, ctx.DATA_FIM, QStringLiteral("522920101"), 32, *e});
    if (contas == diario) return true;
    totaisDiferentes(
        ctx.run,
        {QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas "
                        "no diário Razão. "),
         QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo ! "), QString(),
         QStringLiteral("-----------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------------")},
        contas, diario);
    return false;
}

// ---- the court's code tables ----

namespace {
// The look-up key of a code: without its dots, its first 8 characters.
QString chave(const QString& codigo) { return QString(codigo).remove(u'.').left(8).trimmed(); }
}  // namespace

CodigosTribunal::CodigosTribunal(AcessoPcasp pcasp) : pcasp_(std::move(pcasp)) {}

CodigosTribunal::Tabela CodigosTribunal::carrega(monthly::MonthlyRun& run, const char* sql, bool comUtiliza) {
    const auto cli = db::query(run.conexao(), "SELECT FIRST 1 EST, MEXER FROM CADCLI");
    const QString uf = cli.empty() ? QString() : cli.front()["EST"].toTrimmed();
    const QString ano = cli.empty() ? QString() : cli.front()["MEXER"].toTrimmed();
    if (!pcasp_.abre) throw db::DbError(QStringLiteral("O banco de dados TCE_PCASP não foi informado."));
    struct Fecha {
        AcessoPcasp& p;
        ~Fecha() {
            if (p.fecha) p.fecha();
        }
    } fecha{pcasp_};
    db::Params p{uf, ano};
    if (comUtiliza) p.push_back(QStringLiteral("S"));
    Tabela t;
    for (const db::Row& r : db::query(pcasp_.abre(), QString::fromLatin1(sql), p)) {
        const QString k = r.value(0).toTrimmed();
        // A key of several rows (the expense categories' first 8 characters) holds when any does.
        t[k] = t.value(k, false) || r.value(1).toTrimmed() != QLatin1String("S");
    }
    return t;
}

bool CodigosTribunal::resultado(monthly::MonthlyRun& run, bool valido) {
    if (!valido) run.setEstado(monthly::DadosIncorretos);
    return valido;
}

bool CodigosTribunal::DEVOLVE_CODRE(monthly::MonthlyRun& run, const QString& codigo) {
    const QString k = chave(codigo);
    if (k.isEmpty()) return resultado(run, false);
    if (!receitas_)
        receitas_ = carrega(run, "SELECT CODRE, TIPO FROM TABRECEITA WHERE UF = ? AND ANO = ? AND UTILIZA = ?", true);
    return resultado(run, receitas_->value(k, false));
}

bool CodigosTribunal::DEVOLVE_CATEC(monthly::MonthlyRun& run, const QString& codigo, bool CheckTipo) {
    const QString k = chave(codigo);
    if (k.isEmpty()) return resultado(run, false);
    if (!despesas_)
        despesas_ = carrega(run,
                            "SELECT SUBSTRING(CATEC FROM 1 FOR 8) AS CATEC, TIPO FROM TABCATEC WHERE UF = ? AND "
                            "ANO = ?",
                            false);
    const auto it = despesas_->constFind(k);
    return resultado(run, it != despesas_->constEnd() && (!CheckTipo || it.value()));
}

// ---- the structure error ----

void VER_ERRO(monthly::MonthlyRun& run, const QString& texto) {
    msg::sink().show(QStringLiteral("ERRO DE ESTRUTURA"), msg::Icon::Info, data::textoCampoNaoEncontrado(texto));
    run.erro(QStringLiteral("ERRO: ") + texto);
}

}  // namespace zovran::contascorrentes
