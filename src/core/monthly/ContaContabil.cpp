/*
 * Produces the month's conta-contábil XML from CONPLA_TCE_MES, after a check of whether the
 * package may run. verifica fills the error log and answers yes or no; gera settles the period,
 * recalculates the balance when needed, tests its completeness and totals, then reads the records
 * and writes them as lines. The joint, group and single-entity modes come from run.estado(), and
 * several helpers turn them into SQL on their own, so a change of scope has to reach each of them.
 * Missing entities and wrong totals do not by themselves stop the file, but they mark the run as
 * DadosIncorretos.
 */
#include "core/monthly/ContaContabil.h"
#include "core/comum/TextoDaFalha.h"
#include "core/comum/TipoEntidade.h"

#include "core/datafiles/DadosReferencia.h"
#include "core/layouts/monthly/UContasContabeis.h"
#include "core/monthly/CalculaBalancete.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <optional>

namespace zovran::monthly {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

QString dois(const Decimal& v) { return text::formatFloat(QStringLiteral("0.00"), v); }

// The restriction of the month's trial-balance rows to the package's scope (alias M).
struct Restricao {
    // Starts with " AND", so it goes after an existing WHERE condition, and its parameters go
    // after those of that condition.
    QString sql;
    db::Params params;
};

// The joint mode is tested first and wins over the group flag. It leaves out UG 0, the
// consolidated rows, whose amounts would otherwise be added to those of the entities they already
// cover.
Restricao restricaoMes(MonthlyRun& run) {
    if (run.estado().TIPO_CONJUNTO) return {QStringLiteral(" AND M.UG <> 0"), {}};
    if (run.estado().GERA_CODIGO_ZOVRAN)
        return {QStringLiteral(" AND M.UG IN (SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ?)"),
                {run.estado().CODZOVRAN.toInt()}};
    return {QStringLiteral(" AND M.UG = ?"), {run.estado().ENTIDADE_SELECIONADA.trimmed().toInt()}};
}

QString perguntaImportacao(const QString& texto) {
    return texto + QStringLiteral("!!!") + QStringLiteral("\r") + QStringLiteral("Deseja continuar mesmo assim?");
}

}  // namespace

// The sign decides first, with debit as the positive side: -10 gives C even for an account the
// chart marks D. For zero the chart's D_C counts, and without it the first digit: 1, 3 and 5 give
// D, 2, 4 and 6 give C, and another digit or an empty account gives an empty text.
QString NATUREZA_SALDO(const QString& dc, const QString& balco, const Decimal& valor) {
    if (valor.isNegative()) return QStringLiteral("C");
    if (valor.sign() > 0) return QStringLiteral("D");
    if (!dc.trimmed().isEmpty()) return dc.trimmed();
    switch (balco.isEmpty() ? u' ' : balco.at(0).unicode()) {
        case u'1':
        case u'3':
        case u'5':
            return QStringLiteral("D");
        case u'2':
        case u'4':
        case u'6':
            return QStringLiteral("C");
        default:
            return {};
    }
}

// The month appears twice, as two digits and as text: month 3 of layout 2015 gives combotipo, then
// _2015_03_, the text of month 3 and the fixed ending. The two digits set the name apart from the
// earlier one that removeNomesAnteriores deletes.
QString nomeArquivoContaContabil(const QString& combotipo, const QString& anoLayout, int mes) {
    return combotipo + u'_' + anoLayout + u'_' + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + u'_' +
           textoMes(mes) + QStringLiteral("_CONTA-CONTABIL_A.XML");
}

// ---- the package step: checks before anything is deleted ----

bool PacoteContaContabil::verifica(MonthlyRun& run) {
    // The checks below write to the error log and carry on, so the user sees the findings
    // together; the decision falls once, at the end.
    db::Connection& cn = run.conexao();
    const QString mexer = db::scalar(cn, "SELECT FIRST 1 MEXER FROM CADCLI").toString();

    // A joint file needs the isolated package of each other entity first. The subquery filters out
    // NULL because NOT IN against a list with a NULL matches no row at all, and the check would
    // then pass without looking at anyone. Entities whose DATA_EXT lies before the month's end are
    // not asked for.
    if (run.estado().TIPO_CONJUNTO) {
        QString sql = QStringLiteral("SELECT EMPRESA, NOME, GERA_ZOVRAN FROM TABEMPRESA WHERE ") +
                      comum::sqlEntidadeForaDoTipo(QStringLiteral("TIPO"), comum::kTipoPrefeitura) +
                      QStringLiteral(
                          " AND EMPRESA NOT IN (SELECT EMPRESA FROM CADCLI WHERE EMPRESA IS NOT NULL) "
                          "AND (DATA_EXT IS NULL OR DATA_EXT >= ?)");
        db::Params p{run.estado().DATA_FIM_MES};
        // Entities of the group's own code are left out of the check. The IS NULL part is needed,
        // since a comparison of NULL with <> is not true and entities without a code would drop
        // out too.
        if (run.estado().GERA_CODIGO_ZOVRAN) {
            sql += QStringLiteral(" AND (CODZOVRAN <> ? OR CODZOVRAN IS NULL)");
            p.push_back(run.estado().CODZOVRAN.toInt());
        }
        sql += QStringLiteral(" ORDER BY EMPRESA");
        for (const auto& e : db::query(cn, sql, p)) {
            const QString emp = e["EMPRESA"].toString();
            // A DESCRITOR row of type CONTABIL for the year, month and entity is the proof that
            // its package exists.
            const bool tem = !db::query(cn,
                                        "SELECT FIRST 1 TIPO FROM DESCRITOR WHERE EXERC = ? AND MES = ? AND "
                                        "ENTIDADE_TULK = ? AND TIPO = 'CONTABIL'",
                                        {mexer, run.MM(), emp})
                                  .empty();
            if (tem) continue;
            // GERA_ZOVRAN chooses the wording: S for an entity whose file is generated, otherwise
            // for one whose file is loaded.
            run.erro(QStringLiteral("XML Conta-Contábil Isolado da Entidade ") + emp + u'-' + e["NOME"].toTrimmed() +
                     (e["GERA_ZOVRAN"].toTrimmed() == QLatin1String("S")
                          ? QStringLiteral(" não foi gerado para o Mês de Referencia")
                          : QStringLiteral(" não foi carregado para o Mês de Referencia")));
        }
    }

    // Before month 13, debits and credits of the accounts starting with 3511204 must cancel out in
    // the journal. With no entries at all, COALESCE makes the balance 0 and the check passes.
    if (run.mes == 13) {
        QString sql = QStringLiteral(
            "SELECT CAST(COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDI), 0) AS NUMERIC(15,2)) FROM CONDIA_TCE "
            "WHERE BALCO LIKE '3511204%'");
        db::Params p;
        if (!run.estado().TIPO_CONJUNTO) {
            sql += QStringLiteral(" AND UG = ?");
            p.push_back(run.estado().ENTIDADE_SELECIONADA.trimmed().toInt());
        }
        const Decimal saldo = db::scalar(cn, sql, p).toDecimal();
        // Rounding to whole units tolerates cents: a difference of 0.40 passes, 0.60 is reported.
        if (!saldo.rounded(0).isZero())
            run.erro(QStringLiteral("Diário finalizado com os Eventos Contábeis desatualizado!!!") +
                     QStringLiteral("\r") +
                     QStringLiteral("Por favor efetue a atualização dos Eventos para a vrs. 8.21.0.672 ou superior e "
                                    "finalize o diário novamente"));
    }

    // Outside month 14 a single line in the log is enough to stop the package, including a line
    // that was there before this method ran.
    if (!run.logErrosVazio() && (run.logErrosEmBranco() || run.mes != 14)) {
        run.mostraAbaErros();
        return false;
    }
    return true;
}

// ---- the generator ----

namespace {

using Raiz = layouts::UContasContabeis::TXMLBalanceteContabilGeral_t;

// The month chosen in the window; without it there is no file.
bool mesInformado(MonthlyRun& run) {
    // The message goes to the log as well as to the box, so the run keeps a trace of why no file
    // came out.
    if (run.textoMesEscolhido().isEmpty()) {
        msg::warning(QStringLiteral("Informe o mês de referência!"));
        run.erro(QStringLiteral("Informe o mês de referência!"));
        return false;
    }
    return true;
}

// The closing entries made before the court's adjustments (event 4.0.0.2) must be made again: the
// error log says how, and the package stops.
bool finalizacaoARefazer(MonthlyRun& run, db::Connection& cn) {
    // True means that the package must stop. One such entry in the journal is enough, whatever
    // entity it belongs to.
    try {
        const int n = db::scalar(cn, "SELECT COUNT(*) FROM CONDIA_TCE WHERE IE = 34 AND EVENTO = '4.0.0.2'").toInt();
        if (n > 0) {
            const QString hifens(74, u'-');
            run.erro(hifens);
            run.erro(
                QStringLiteral("ATENÇÃO: DEVIDO ALGUNS AJUSTES FEITOS PELO TRIBUNAL NOS BALANCETES DE "
                               "FINALIZAÇÃO "));
            run.erro(QStringLiteral("         OS LANÇAMENTOS DE FINALIZAÇÃO DEVEM SER EFETUADOS NOVAMENTE"));
            run.erro(QStringLiteral("SOLUÇÃO: FINALIZE O DIÁRIO E RECALCULE O BALANCETE DE VERIFICAÇÃO NOVAMENTE"));
            run.erro(
                QStringLiteral("         CASO ESSA MENSAGEM NÃO DESAPARECER APÓS A FINALIZAÇÃO DO DIÁRIO E "
                               "RECALCULO DO BALANCETE DE VERIFICAÇÃO SERÁ NECESSÁRIO ATUALIZAR O NIVOLE E "
                               "FINALIZAR NOVAMENTE"));
            run.erro(hifens);
            run.mostraAbaErros();
            return true;
        }
    } catch (const std::exception& e) {
        // The failure is shown and passed on. gera calls this before its own try block, so the
        // exception leaves gera too and is not turned into an empty result there.
        msg::warning(QStringLiteral("O seguinte erro ocorreu:") + comum::textoDaFalha(e));
        throw;
    }
    return false;
}

// The first day of the period the entities must have lines for: the month's first (2 January for
// January); for the closing months the day after the finalization entry. None: no file.
std::optional<QDate> inicioDoPeriodo(MonthlyRun& run, db::Connection& cn, int mes, int ano) {
    // The date is compared with DATA_EXT in entidadesNoBalancete. For March 2015 it is 1 March, so
    // an entity ended in February is no longer required; a finalization on 31 December 2015 gives
    // 1 January 2016, which leaves out those ended during the year.
    QDate inicio = mes == 1 ? QDate(ano, 1, 2) : (mes <= 12 ? QDate(ano, mes, 1) : QDate());
    if (mes >= 13) {
        const db::Value d = db::scalar(cn, "SELECT FIRST 1 DATAE FROM CONDIA_TCE WHERE IE = 34");
        if (d.isNull()) {
            const QString t = QStringLiteral(
                "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o "
                "balancete!");
            msg::warning(t);
            run.erro(t);  // no file: the run must not record the package as delivered
            return std::nullopt;
        }
        inicio = d.toDate().addDays(1);
        if (finalizacaoARefazer(run, cn)) return std::nullopt;
    }
    return inicio;
}

// Files of the two earlier naming schemes of the month go.
void removeNomesAnteriores(MonthlyRun& run, const QString& tipoTexto, const QString& anoLayout) {
    // A file that is not there makes remove return false, which is ignored. The removal comes
    // before the checks of the balance, so the earlier files are gone even when the run stops
    // later.
    QFile::remove(run.estado().PASTA_XML + tipoTexto + QStringLiteral("_CONTASCONTABEIS_") + anoLayout +
                  QStringLiteral("_A_") + run.textoMesEscolhido() + QStringLiteral(".XML"));
    QFile::remove(run.estado().PASTA_XML + tipoTexto + u'_' + anoLayout + u'_' + run.textoMesEscolhido() +
                  QStringLiteral("_CONTA-CONTABIL_A.XML"));
}

// Months 13 and 14 have layouts of their own: for 2015, month 13 gives
// ZOVRAN_CONTASCONTABEIS_13_2015_A, while month 5 gives ZOVRAN_CONTASCONTABEIS_2015_A without a
// number.
QString nomeLayout(int mes, const QString& anoLayout) {
    return mes == 13   ? QStringLiteral("ZOVRAN_CONTASCONTABEIS_13_") + anoLayout + QStringLiteral("_A")
           : mes == 14 ? QStringLiteral("ZOVRAN_CONTASCONTABEIS_14_") + anoLayout + QStringLiteral("_A")
                       : QStringLiteral("ZOVRAN_CONTASCONTABEIS_") + anoLayout + QStringLiteral("_A");
}

// The file's header, its document type by month.
void preencheCabecalho(MonthlyRun& run, const Raiz& raiz, const QString& mexer, const QString& tipoTexto, int mes) {
    const QString sufixoTipo = mes == 13   ? QStringLiteral("-ENCERRAMENTO-13-CONTA-CONTABIL")
                               : mes == 14 ? QStringLiteral("-ENCERRAMENTO-14-CONTA-CONTABIL")
                                           : QStringLiteral("-CONTA-CONTABIL");
    const auto descritor = raiz.Descritor();
    preencheDescritor(descritor, run, mexer, tipoTexto + sufixoTipo);
    descritor.setMesExercicio(mes);
}

// Whether the month's trial balance had rows already, and its recalculation when it had none or
// the user asked for one.
struct Recalculo {
    // The state before the recalculation, and it is not updated afterwards: entidadesNoBalancete
    // depends on it to tell whether other entities' lines could have been there.
    bool temLinhas;
    // Empty when nothing was recalculated. A value with calculado false means that the calculation
    // was refused and the rows stayed as they were.
    std::optional<ResultadoBalancete> calculo;
};

Recalculo recalculaBalancete(MonthlyRun& run, db::Connection& cn, int mes, const Restricao& r, const db::Params& pm,
                             const QString& tipoTexto) {
    // pm holds the month first and then the parameters of r, in the order of the question marks.
    const bool temLinhas =
        !db::query(cn, "SELECT FIRST 1 M.BALCO FROM CONPLA_TCE_MES M WHERE M.MES = ?" + r.sql, pm).empty();
    // Without rows there is nothing to lose, so the calculation runs without a question. With rows
    // the user decides, because the calculation deletes and replaces them.
    bool calcula = !temLinhas;
    if (temLinhas)
        calcula = msg::sink().ask(QStringLiteral("Recalcular Balancete?"),
                                  QStringLiteral("Deseja recalcular o balancete?") + QStringLiteral("\r") +
                                      QStringLiteral("Já foi encontrado um arquivo contendo o calculo do ") +
                                      tipoTexto + QStringLiteral(" do mês de ") + run.textoMesEscolhido() +
                                      QStringLiteral("!") + QStringLiteral("\r") +
                                      QStringLiteral("Deseja recalcular antes de gerar o arquivo XML ?"),
                                  false);
    std::optional<ResultadoBalancete> calculo;
    if (calcula) {
        // The month's new rows are committed before the file is written: the month is no
        // longer recorded as delivered from then on, whatever stops the run (its clean end
        // records it again).
        OpcoesBalancete opcoes;
        // Taking the delivery record away inside the calculation's transaction keeps the two
        // together: new rows are not committed with the old record still in place, and a failed
        // calculation leaves the record alone.
        opcoes.comAsLinhas = [&run](db::Transaction& tx) { run.apagaDescritor(tx, tipoDescritor(Pacote::Contabil)); };
        // tipo is 0 in a joint run as well. That rebuilds the rows of the selected entity, or of
        // its group, and leaves the lines of the other entities as their import stored them.
        calculo = CALCULA_BALANCETE(cn, mes, 0, run.estado().ENTIDADE_SELECIONADA, opcoes);
    }
    return {temLinhas, std::move(calculo)};
}

// A joint file needs the lines of every entity with budget or journal rows in the trial balance
// (imported from its own file): each one missing is logged, and the user decides whether to go on.
// False: the user stopped.
bool entidadesNoBalancete(MonthlyRun& run, db::Connection& cn, int mes, const QDate& inicio, bool temLinhas,
                          bool& comErro) {
    // temLinhas separates two cases: with earlier rows each entity is looked up and asked about by
    // name; without them no import can have happened, and one question covers them together.
    if (run.estado().TIPO_CONJUNTO && temLinhas) {
        // An entity counts when it occurs in at least one of the five tables. The sole parameter
        // is the start of the period, against which DATA_EXT is compared.
        const auto entidades = db::query(
            cn,
            "SELECT EMPRESA, NOME FROM TABEMPRESA WHERE (EMPRESA IN (SELECT EMPRESA FROM DESDIS) OR EMPRESA IN "
            "(SELECT EMPRESA FROM RECDIS) OR EMPRESA IN (SELECT EMPRESA FROM DESORC) OR EMPRESA IN (SELECT "
            "EMPRESA FROM RECORC) OR EMPRESA IN (SELECT EMPRESA FROM DESCON)) AND " +
                comum::sqlEntidadeForaDoTipo(QStringLiteral("TIPO"), comum::kTipoPrefeitura) +
                " AND "
                "(DATA_EXT IS NULL OR DATA_EXT >= ?) ORDER BY EMPRESA",
            {inicio});
        for (const auto& e : entidades) {
            if (!db::query(cn, "SELECT FIRST 1 BALCO FROM CONPLA_TCE_MES WHERE MES = ? AND UG = ?",
                           {mes, e["EMPRESA"].toInt()})
                     .empty())
                continue;
            const QString t = QStringLiteral("Não foi encontrado os Lançamentos da Entidade ") +
                              e["EMPRESA"].toString() + u'-' + e["NOME"].toTrimmed() +
                              QStringLiteral(
                                  " no Balancete, é necessário efetuar a importação do arquivo XML das "
                                  "Contas Contábeis referente ao Mês de ") +
                              run.textoMesEscolhido();
            run.erro(t + u'.');
            run.erro(QString());
            // Set before the question, so going on in spite of the gap still ends in
            // DadosIncorretos.
            comErro = true;
            if (!msg::sink().ask(kAtencao, perguntaImportacao(t), false)) return false;
        }
    } else if (run.estado().TIPO_CONJUNTO) {
        const QString t = QStringLiteral(
                              "Não foi encontrado os Lançamentos das Entidades no Balancete, é necessário efetuar a "
                              "importação do arquivo XML das Contas Contábeis referente ao Mês de ") +
                          run.textoMesEscolhido();
        run.erro(t + u'.');
        comErro = true;
        if (!msg::sink().ask(kAtencao, perguntaImportacao(t), false)) return false;
    }
    return true;
}

// Totals of the analytic accounts must be zero. Besides the box, a line in the error log:
// an unbalanced file must not be recorded as delivered.
void confereTotais(MonthlyRun& run, db::Connection& cn, const std::optional<ResultadoBalancete>& calculo,
                   const Restricao& r, const db::Params& pm, bool& comErro) {
    // Just recalculated over exactly the rows the totals cover: the sums of the calculation
    // stand for them; otherwise the month's rows are summed in the database.
    const bool mesmoEscopo = calculo && calculo->calculado && !run.estado().TIPO_CONJUNTO &&
                             (run.estado().GERA_CODIGO_ZOVRAN ? calculo->calculaMesmoCodzovran &&
                                                                    calculo->codzovran == run.estado().CODZOVRAN.toInt()
                                                              : !calculo->calculaMesmoCodzovran);
    struct {
        Decimal si, mov, sf;
    } tot{};
    // The calculation decides its grouping from the client record, the package from
    // GERA_CODIGO_ZOVRAN, so the two can differ. If the package wants one entity but the
    // calculation merged a group, its sums cover more than the file and the database is asked. In
    // a joint run the calculation covers too little, and its sums are not used either.
    if (mesmoEscopo) {
        tot = {calculo->totaisAnaliticas.saldoInicial.rounded(2), calculo->totaisAnaliticas.movimento.rounded(2),
               calculo->totaisAnaliticas.saldoFinal.rounded(2)};
    } else {
        // Analytic accounts alone are summed, since synthetic ones repeat their amounts. The
        // movement is credits minus debits, the same sign as in the calculation's totals.
        const auto linhas = db::query(cn,
                                      "SELECT CAST(SUM(M.SALDO_INICIAL) AS NUMERIC(15,2)) AS SI, "
                                      "CAST(SUM(M.CREDI) - SUM(M.DEBIT) AS NUMERIC(15,2)) AS MOV, "
                                      "CAST(SUM(M.SALDO_FINAL) AS NUMERIC(15,2)) AS SF FROM CONPLA_TCE_MES M "
                                      "INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO WHERE M.MES = ? AND "
                                      "C.TIPO = 'A'" +
                                          r.sql,
                                      pm);
        if (!linhas.empty())
            tot = {linhas.front()["SI"].toDecimal(), linhas.front()["MOV"].toDecimal(),
                   linhas.front()["SF"].toDecimal()};
    }
    // The first wrong total is reported and the others are skipped, as one error carries into the
    // next. With opening 0, debits 100 and credits 90, the movement is -10 and the final balance
    // 10, but the user reads about the movement alone.
    QString t;
    if (!tot.si.isZero())
        t = QStringLiteral(
            "O total do Saldo inicial do balancete está diferente de zero! Entre no diário "
            "zovran, anexos, e confira o balancete!");
    else if (!tot.mov.isZero())
        t = QStringLiteral(
            "O total do movimento de crédito não confere com o total de movimento de "
            "débito! Entre no diário zovran, anexos, e confira o balancete!");
    else if (!tot.sf.isZero())
        t = QStringLiteral(
            "O total do Saldo Final do balancete está diferente de zero! Entre no diário "
            "zovran, anexos, e confira o balancete!");
    if (!t.isEmpty()) {
        msg::sink().show(QStringLiteral("BALANCETE COM ERROS!!!"), msg::Icon::Error, t);
        run.erro(t);
        comErro = true;
    }
}

// The level accounts N1..N7 of every account with month-14 detail in the contas-correntes
// staging: one pass per table.
QSet<QString> contasComDetalhe14(MonthlyRun& run, db::Connection& cn, int ano) {
    // Codes are collected without their entity, so detail in one entity of the scope keeps the
    // account for the others too.
    QSet<QString> mantidas;
    QString rest;
    // Month and year come first because they fill the first two question marks; the entity
    // restriction is appended to the end of the query, and its parameter with it.
    db::Params pr{QStringLiteral("14"), QString::number(ano)};  // text columns
    if (!run.estado().TIPO_CONJUNTO) {
        if (run.estado().GERA_CODIGO_ZOVRAN) {
            rest = QStringLiteral(" AND T.ENTIDADE_TULK IN (SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ?)");
            pr.push_back(run.estado().CODZOVRAN.toInt());
        } else {
            rest = QStringLiteral(" AND T.ENTIDADE_TULK = ?");
            pr.push_back(run.estado().ENTIDADE_SELECIONADA.trimmed().toInt());
        }
    }
    // A table name cannot be a bound parameter, so it is put into the text; the names come from
    // tabelasContasCorrentes, not from input.
    for (const QString& tabela : tabelasContasCorrentes()) {
        const QString q = QStringLiteral(
                              "SELECT DISTINCT C.N1, C.N2, C.N3, C.N4, C.N5, C.N6, C.N7 FROM %1 T "
                              "LEFT JOIN CONPLA_TCE C ON C.BALCO = T.CONTACONTABIL WHERE T.MES = ? "
                              "AND T.EXERC = ?")
                              .arg(tabela) +
                          rest;
        for (const auto& row : db::query(cn, q, pr))
            for (int k = 0; k < 7; ++k) {
                const QString c = row.value(k).isNull() ? QString() : row.value(k).toTrimmed();
                // The left join yields NULL levels for a staging account missing from the chart,
                // and unused levels are blank; neither may enter the set.
                if (!c.isEmpty()) mantidas.insert(c);
            }
    }
    return mantidas;
}

// Journal accounts with a balance, per entity (one query), for the prefix test: every prefix of
// those accounts, per entity ("UG|prefix") or for the whole group ("|prefix"), so that each zero
// row is one look-up.
QSet<QString> prefixosComSaldo(MonthlyRun& run, db::Connection& cn, bool todoGrupo) {
    // This restriction starts with WHERE, not AND, since the query has no other condition; a joint
    // run reads the whole journal.
    QString restDiario;
    db::Params pd;
    if (!run.estado().TIPO_CONJUNTO && run.estado().GERA_CODIGO_ZOVRAN) {
        restDiario = QStringLiteral(" WHERE UG IN (SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ?)");
        pd.push_back(run.estado().CODZOVRAN.toInt());
    } else if (!run.estado().TIPO_CONJUNTO) {
        restDiario = QStringLiteral(" WHERE UG = ?");
        pd.push_back(run.estado().ENTIDADE_SELECIONADA.trimmed().toInt());
    }
    QSet<QString> prefixosComSaldo;
    // Balances are formed per entity even in group mode, so two entities whose balances cancel
    // each other still both count as having one.
    for (const auto& row : db::query(cn,
                                     "SELECT BALCO, UG FROM CONDIA_TCE" + restDiario +
                                         " GROUP BY BALCO, UG HAVING CAST(SUM(COALESCE(DEBIT, 0)) - "
                                         "SUM(COALESCE(CREDI, 0)) AS NUMERIC(15,2)) <> 0",
                                     pd)) {
        const QString b = row["BALCO"].toTrimmed();
        const QString ug = todoGrupo ? QString() : QString::number(row["UG"].toInt());
        // Account 1234 of entity 5 adds 5|1, 5|12, 5|123 and 5|1234. The bar keeps entity and
        // account apart: without it, entity 1 with prefix 23 would read like entity 12 with prefix
        // 3.
        for (qsizetype k = 1; k <= b.size(); ++k) prefixosComSaldo.insert(ug + u'|' + b.left(k));
    }
    return prefixosComSaldo;
}

// Month 14: the accounts kept although zero. Those with contas-correntes detail, and the zero
// synthetic accounts whose code without its trailing zeros begins a journal account with a
// balance.
QSet<QString> contasMantidas(MonthlyRun& run, db::Connection& cn, int ano, const Restricao& r) {
    // The result holds bare account codes. Once kept for one entity, an account keeps its zero
    // rows for every entity in the file.
    QSet<QString> mantidas = contasComDetalhe14(run, cn, ano);
    const bool todoGrupo = run.estado().GERA_CODIGO_ZOVRAN && !run.estado().TIPO_CONJUNTO;
    const QSet<QString> prefixos = prefixosComSaldo(run, cn, todoGrupo);
    // The month is written into this query, so it takes r.params alone and not the list that
    // begins with the month.
    for (const auto& row : db::query(cn,
                                     "SELECT M.BALCO, M.UG FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON "
                                     "C.BALCO = M.BALCO WHERE M.MES = 14 AND C.TIPO = 'S' AND "
                                     "M.SALDO_INICIAL = 0 AND M.CREDI = 0 AND M.DEBIT = 0 AND M.SALDO_FINAL = 0" +
                                         r.sql + " ORDER BY M.BALCO",
                                     r.params)) {
        const QString conta = row["BALCO"].toTrimmed();
        QString prefixo = conta;
        while (prefixo.endsWith(u'0')) prefixo.chop(1);
        // 111000000 becomes 111. A code made of zeros alone leaves nothing to look up, and a code
        // kept already needs no second test.
        if (prefixo.isEmpty() || mantidas.contains(conta)) continue;
        // In group mode any entity of the court code counts; otherwise the row's own.
        const QString ug = todoGrupo ? QString() : QString::number(row["UG"].toInt());
        // The key must be built just as prefixosComSaldo builds it, with the entity part empty in
        // group mode; otherwise no look-up would match.
        if (prefixos.contains(ug + u'|' + prefixo)) mantidas.insert(conta);
    }
    return mantidas;
}

// The records' query for the scope: an entity's own lines; in group mode the lines summed by court
// code; a joint file each entity's lines followed by the sums of the whole (code 0).
struct ConsultaRegistros {
    QString sql;
    db::Params params;
};

ConsultaRegistros consultaRegistros(MonthlyRun& run, int mes) {
    // Both lists end in the same column names, so leRegistros and escreveRegistros can read a row
    // by name whichever query produced it.
    const QString valores = QStringLiteral("M.SALDO_INICIAL, M.CREDI, M.DEBIT, M.SALDO_FINAL");
    const QString somas = QStringLiteral(
        "SUM(M.SALDO_INICIAL) AS SALDO_INICIAL, SUM(M.CREDI) AS CREDI, SUM(M.DEBIT) AS DEBIT, "
        "SUM(M.SALDO_FINAL) AS SALDO_FINAL");
    QString consulta;
    db::Params pc;
    if (!run.estado().TIPO_CONJUNTO && run.estado().GERA_CODIGO_ZOVRAN) {
        // Grouping merges the group's entities and indicators into one line per account, so ISF is
        // an empty text here.
        consulta = "SELECT M.BALCO, T.CODZOVRAN AS COD, '' AS ISF, C.D_C, " + somas +
                   " FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO INNER JOIN TABEMPRESA T "
                   "ON T.EMPRESA = M.UG WHERE M.MES = ? AND T.CODZOVRAN = ? "
                   "GROUP BY M.MES, T.CODZOVRAN, M.BALCO, C.D_C, C.TITCO ORDER BY 1, 2";
        pc = {mes, run.estado().CODZOVRAN.toInt()};
    } else if (!run.estado().TIPO_CONJUNTO) {
        // One line per account and indicator. The left join keeps the rows of an entity missing
        // from TABEMPRESA, with code 0.
        consulta = "SELECT M.BALCO, COALESCE(T.CODZOVRAN, 0) AS COD, M.ISF, C.D_C, " + valores +
                   " FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO LEFT JOIN TABEMPRESA T "
                   "ON T.EMPRESA = M.UG WHERE M.MES = ? AND M.UG = ? ORDER BY 1, 2, 3";
        pc = {mes, run.estado().ENTIDADE_SELECIONADA.trimmed().toInt()};
    } else if (run.estado().GERA_CODIGO_ZOVRAN) {
        consulta = "SELECT M.BALCO, COALESCE(T.CODZOVRAN, 0) AS COD, '' AS ISF, C.D_C, " + somas +
                   " FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO LEFT JOIN TABEMPRESA T "
                   "ON T.EMPRESA = M.UG WHERE M.MES = ? AND M.UG <> 0 "
                   "GROUP BY M.BALCO, COALESCE(T.CODZOVRAN, 0), C.D_C "
                   "UNION ALL SELECT M.BALCO, 0 AS COD, '' AS ISF, C.D_C, " +
                   somas +
                   " FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO WHERE M.MES = ? AND "
                   "M.UG <> 0 GROUP BY M.BALCO, C.D_C ORDER BY 1, 2, 3";
        // The month is given twice because each half of the UNION has its own question mark for
        // it.
        pc = {mes, mes};
    } else {
        // The ORDER BY applies to the whole union: lines go by account and then by code. The total
        // with code 0 therefore stands in front of the entities with positive codes within each
        // account, not at the end of the file.
        consulta = "SELECT M.BALCO, COALESCE(T.CODZOVRAN, 0) AS COD, M.ISF, C.D_C, " + valores +
                   " FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO LEFT JOIN TABEMPRESA T "
                   "ON T.EMPRESA = M.UG WHERE M.MES = ? AND M.UG <> 0 "
                   "UNION ALL SELECT M.BALCO, 0 AS COD, '' AS ISF, C.D_C, " +
                   somas +
                   " FROM CONPLA_TCE_MES M INNER JOIN CONPLA_TCE C ON C.BALCO = M.BALCO WHERE M.MES = ? AND "
                   "M.UG <> 0 GROUP BY M.BALCO, C.D_C ORDER BY 1, 2, 3";
        pc = {mes, mes};
    }
    return {consulta, pc};
}

// The records in file order; month 14 leaves out the zero rows of the accounts not kept. None when
// the query failed (its cause is in the error log).
std::optional<std::vector<db::Row>> leRegistros(MonthlyRun& run, int mes, const QSet<QString>& mantidas) {
    const ConsultaRegistros consulta = consultaRegistros(run, mes);
    bool ok = true;
    // ok separates a failed query from one that simply found no rows; the latter goes on and gives
    // a file without balance lines.
    std::vector<db::Row> registros = run.sql(QStringLiteral("ContaContabil"), consulta.sql, consulta.params, &ok);
    if (!ok) return std::nullopt;
    if (mes == 14) {
        std::erase_if(registros, [&](const db::Row& row) {
            // Each amount is tested by itself at the file's two decimals: debits and credits of
            // 100 each keep the row although they cancel out, while 0.004 counts as zero.
            const bool algum = !row["SALDO_INICIAL"].toDecimal().rounded(2).isZero() ||
                               !row["CREDI"].toDecimal().rounded(2).isZero() ||
                               !row["DEBIT"].toDecimal().rounded(2).isZero() ||
                               !row["SALDO_FINAL"].toDecimal().rounded(2).isZero();
            return !algum && !mantidas.contains(row["BALCO"].toTrimmed());
        });
    }
    return registros;
}

// One "MovimentoMensal" per record, the final balance from the initial one and the month's
// movement. False: a cancel was confirmed, which saves no file at all.
bool escreveRegistros(MonthlyRun& run, const Raiz& raiz, const std::vector<db::Row>& registros) {
    int n = 0;
    for (const db::Row& row : registros) {
        // Pending window events are handled first, so that a click on cancel is known when
        // CONTINUA is asked. This happens for each record, which keeps a long file interruptible.
        run.processaEventos();
        if (!run.CONTINUA()) return false;
        const QString balco = row["BALCO"].toTrimmed();
        const QString dc = row["D_C"].toTrimmed();
        const Decimal si = row["SALDO_INICIAL"].toDecimal();
        const Decimal cr = row["CREDI"].toDecimal();
        const Decimal db = row["DEBIT"].toDecimal();
        // The stored SALDO_FINAL is not written; computing it here makes each line agree with its
        // own figures. An opening of -100 with debits of 30 and credits of 10 gives -80, written
        // as 80.00 with nature C.
        const Decimal sf = si + db - cr;
        const auto linha = raiz.MovimentoMensal().Add();
        const auto codigo = linha.CodigoContabil();
        codigo.setContaContabil(balco);
        codigo.setEntidadeCtb(row["COD"].isNull() ? 0 : row["COD"].toInt());
        const auto mov = linha.MovimentoContabil();
        // The sign travels in the nature field, so the balances are written as absolute values.
        // The two movements have no such field and keep their sign.
        mov.setSaldoInicial(dois(si.abs()));
        mov.setNatInicial(NATUREZA_SALDO(dc, balco, si));
        mov.setMovimentoCredito(dois(cr));
        mov.setMovimentoDebito(dois(db));
        mov.setSaldoFinal(dois(sf.abs()));
        mov.setNatFinal(NATUREZA_SALDO(dc, balco, sf));
        run.setProgressoSecao(++n);
    }
    return true;
}

}  // namespace

// Returns the path of the one file written, or an empty list when the run was refused, cancelled
// or failed. Failures in the steps ahead of the try block are not caught here and go to the
// caller.
QStringList PacoteContaContabil::gera(MonthlyRun& run) {
    db::Connection& cn = run.conexao();
    const QString mexer = db::scalar(cn, "SELECT FIRST 1 MEXER FROM CADCLI").toString();
    bool comErro = false;
    const int mes = run.mes;

    if (!mesInformado(run)) return {};
    const int ano = mexer.toInt();
    const std::optional<QDate> inicio = inicioDoPeriodo(run, cn, mes, ano);
    if (!inicio) return {};

    const QString tipoTexto = run.COMBOTIPO();
    const QString anoLayout = run.anoLayout();
    removeNomesAnteriores(run, tipoTexto, anoLayout);
    const QString nomeArquivo = nomeArquivoContaContabil(tipoTexto, anoLayout, mes);
    run.setArquivoAtual(nomeArquivo);
    run.setProgressoSecao(0, 1);

    try {
        run.Insere(QStringLiteral("Descritor"));
        // The lines go into the file as the balance lines are added; each finished line is released.
        layouts::Document documento;
        xml::ArquivoXml arquivo(run.estado().PASTA_XML + nomeArquivo, mes == 13   ? QStringLiteral("_13")
                                                                      : mes == 14 ? QStringLiteral("_14")
                                                                                  : QString());
        // The file is attached and the list set to streaming before the first line is added, as
        // lines leave memory while they are being added. For the same reason the header is filled
        // before escreveRegistros.
        documento.streamTo(arquivo);
        auto raiz = layouts::UContasContabeis::newDocument(documento, nomeLayout(mes, anoLayout));
        raiz.MovimentoMensal().Stream();
        preencheCabecalho(run, raiz, mexer, tipoTexto, mes);
        run.setProgressoSecao(1);
        run.setEstado(Gerado);

        // The last exit before the trial balance may be changed: a cancel here leaves the month's
        // rows and its delivery record as they were.
        if (!run.CONTINUA()) return {};

        // One restriction and one parameter list, month first, serve the test for rows and the
        // totals, so both look at the same lines.
        const Restricao r = restricaoMes(run);
        db::Params pm{mes};
        pm.insert(pm.end(), r.params.begin(), r.params.end());
        // Has to come before the totals, the kept accounts and the records, since these read the
        // rows it may replace. Its commit is separate: if a later step stops the run, the new
        // balance stays.
        const Recalculo recalculo = recalculaBalancete(run, cn, mes, r, pm, tipoTexto);
        if (!entidadesNoBalancete(run, cn, mes, *inicio, recalculo.temLinhas, comErro)) return {};
        confereTotais(run, cn, recalculo.calculo, r, pm, comErro);
        // Other months pass an empty set, which leRegistros does not consult.
        const QSet<QString> mantidas = mes == 14 ? contasMantidas(run, cn, ano, r) : QSet<QString>();

        const std::optional<std::vector<db::Row>> registros = leRegistros(run, mes, mantidas);
        if (!registros) return {};
        if (!escreveRegistros(run, raiz, *registros)) return {};
        // With comErro the file is still written and its path returned; the state alone tells that
        // its data are wrong.
        run.setEstado(comErro ? DadosIncorretos : Gerado);

        const QString caminho = run.estado().PASTA_XML + nomeArquivo;
        // The log entry comes after the document is written, so a failed write, which throws,
        // leaves no entry for a file that was not finished.
        gravaComAvisoColetor([&] {
            layouts::gravaDocumento(documento, arquivo);
            datafiles::GRAVA_LOG_PCASP(cn, run.MM(), QStringLiteral("XML_CONTABIL"), run.config().versaoEventos,
                                       run.config().versaoPrograma, run.config().loginUsuario);
        });
        return {caminho};
    } catch (const std::exception& e) {
        // An interrupted statement is the cancel: the driver ends the run, no error line.
        if (run.canceladoSemPergunta()) throw;
        // The failure ends here as state, log line and box, and the caller receives an empty list
        // instead of an exception.
        run.setEstado(DadosIncorretos);
        const QString m = comum::textoDaFalha(e);
        run.erro(QStringLiteral("ERRO: ") + m);
        msg::warning(m);
        return {};
    }
}

}  // namespace zovran::monthly
