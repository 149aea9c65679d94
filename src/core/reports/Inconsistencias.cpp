// The consistency check of a month's trial balance: the run's inputs and entity conditions, the
// order of the rules, and the rules it carries out itself (month totals, the compensated and
// budget systems, accounts that must start the year at zero, inverted balances, the chart's
// identities of the patrimonial group, liquidation against obligation, availability by
// destination of resources, the movement of the final closing month).
#include "core/reports/Inconsistencias.h"

#include "core/data/UPath.h"
#include "core/reports/Aguarde.h"
#include "core/reports/RegrasInconsistencias.h"
#include "core/reports/TabelasInconsistencias.h"
#include "core/reports/UAuxiliar.h"
#include "platform/text/Format.h"

#include <QDate>

namespace zovran::reports {

using namespace regras;

namespace {

// The rule tables hold their codes and texts as const char*. They are decoded as UTF-8 so that the
// accented letters of the messages reach the findings list intact.
QString num(const char* s) { return QString::fromUtf8(s); }

QStringList completas(const QStringList& contas) {
    QStringList l;
    for (const QString& c : contas) l << COMPLETA_CONTA(c);
    return l;
}

// The month's sums over the analytic accounts, as the window holds them.
void totaisDoMes(Execucao& x, const TotaisSaldos& t) {
    // The opening and final sums are tested as received, while credits and debits are compared
    // only after arredonda. Two movement sums that round to the same value therefore raise no
    // finding. The three tests are independent, so one month can write up to three lines.
    if (!t.SALDO_INICIAL.isZero()) {
        x.escreve(QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:") +
                  fmt(t.SALDO_INICIAL));
        x.achou = true;
    }
    if (arredonda(t.CREDI) != arredonda(t.DEBIT)) {
        x.escreve(QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: C->") +
                  fmt(t.CREDI) + QStringLiteral(" D->") + fmt(t.DEBIT));
        x.achou = true;
    }
    if (!t.SALDO_FINAL.isZero()) {
        x.escreve(QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:") + fmt(t.SALDO_FINAL));
        x.achou = true;
    }
}

// The court's 47.4.3 pairs.
void pares4743(Execucao& x) {
    // Each pair carries its own condition on the run. Pairs whose condition fails are skipped
    // without a line, and the others go to SALDOS_IDENTICOS with both codes completed to the
    // chart's full length.
    for (const auto& p : paresIdenticos4743())
        if (p.quando(x))
            SALDOS_IDENTICOS(x, completas({num(p.a), num(p.b)}), QStringLiteral("47.4.3 (IMPEDITIVO)"), num(p.solucao));
}

// The zero, non-zero and equal-total validations of the restos-a-pagar and budget accounts.
void validacoesDeContas(Execucao& x) {
    using R = ValidacaoConta::Regra;
    for (const auto& v : validacoesContas()) {
        if (!v.quando(x)) continue;
        switch (v.regra) {
            case R::Zerado:
                VALOR_ZERADO(x, completas(v.contas), num(v.cabecalho), num(v.mensagem), num(v.coluna));
                break;
            case R::NaoZerado:
                VALOR_NAO_ZERADO(x, completas(v.contas), num(v.cabecalho), num(v.mensagem), num(v.coluna));
                break;
            // Both account lists are summed over the same column, which is why v.coluna is passed
            // twice. A rule that compares two different columns would need a second field in the
            // table.
            case R::SomasIguais:
                SOMAS_IGUAIS(x, completas(v.contas), completas(v.contasB), num(v.coluna), num(v.coluna),
                             num(v.cabecalho));
                break;
        }
    }
}

// The sums of the compensated and the budget systems.
void sistemas(Execucao& x) {
    // The totals are kept between tests and computed again only when the table moves to another
    // group. Consecutive tests of one group share a single pass over the balance; a group that
    // returns later in the table is simply summed again.
    QString grupo;
    Totais soma;
    using T = TesteSistema::Teste;
    for (const auto& t : testesSistemas()) {
        if (grupo != QLatin1String(t.grupo)) {
            grupo = QString::fromUtf8(t.grupo);
            // grupo must already hold the new name here, because the lambda reads it by reference
            // while total runs. Restricting to analytic accounts keeps the parent accounts from
            // being added on top of their children.
            soma = x.balancete.total([&grupo](const LinhaBalancete& l) { return l.analitica() && l.grupo == grupo; });
        }
        QString texto;
        switch (t.teste) {
            case T::SaldoInicial:
                // This continue belongs to the for loop, not to the switch: it goes on to the next
                // test and skips the writing below. A break would instead fall through to escreve
                // and report a finding for a sum that is in order.
                if (soma.si.isZero()) continue;
                texto = num(t.mensagem) + fmt(soma.si);
                break;
            case T::Movimento:
                // Debits and credits need only agree after rounding. The message still prints both
                // sums, so the difference can be read from the line.
                if (arredonda(soma.cred) == arredonda(soma.deb)) continue;
                texto = num(t.mensagem) + fmt(soma.cred) + QStringLiteral(" D->") + fmt(soma.deb);
                break;
            case T::SaldoFinal:
                if (soma.sf.isZero()) continue;
                texto = num(t.mensagem) + fmt(soma.sf);
                break;
        }
        x.escreve({num(t.cabecalho), texto});
        x.achou = true;
    }
}

// January: accounts closed at the year's end must open the year at zero.
void iniciamComZero(Execucao& x) {
    // The rule makes sense only for the opening balances of January, so the other months, month 0
    // included, leave at once. Of the accounts marked to close with "1", those under 218919903 are
    // exempt and may carry a balance into the year.
    if (x.M != 1) return;
    const auto contas = x.balancete.porConta([](const LinhaBalancete& l) {
        return l.analitica() && l.encerra == QLatin1String("1") && !l.balco.startsWith(QLatin1String("218919903"));
    });
    for (const auto& c : contas) {
        if (c.t.si.isZero()) continue;
        x.escreve(
            {QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 (INDICATIVO)------------------------------"
                            "------------------"),
             QStringLiteral("A CONTA ") + c.balco + u'-' + c.titco +
                 QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->") + fmt(c.t.si)});
        x.achou = true;
    }
}

const QString kSolucaoRazao = QStringLiteral(
    "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ SALDO INICIAL E SE OS SEUS "
    "LANÇAMENTOS ESTÃO CORRETOS!");
const QString kInvertidos =
    QStringLiteral("->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM RELAÇÃO A SUA NATUREZA! ");

// The court's 47.4.1 over the accounts that may run inverted.
void invertidas4741(Execucao& x) {
    // The indicator inverte splits the accounts between two rules: empty or "S" is handled here as
    // indicative, "N" in impedidas4741 as an impediment. No account can be listed by both, and a
    // value other than these three is taken up by neither.
    const auto rows = x.balancete.filtra([](const LinhaBalancete& l) {
        return l.analitica() && (l.inverte.isEmpty() || l.inverte == QLatin1String("S")) && l.invertida();
    });
    // Leaving before the heading keeps the list free of a title with no accounts under it. The
    // same early return guards the other listing rules.
    if (rows.empty()) return;
    x.achou = true;
    x.escreve({QString(), QString(),
               QStringLiteral("************ VALIDAÇÃO: 47.4.1 (INDICATIVO) ****************************"), kInvertidos,
               estrelas(72)});
    for (const auto* r : rows) {
        const QString linha = linhaConta(*r);
        x.escreve(linha);
        // For accounts under 8211 an inverted balance has a meaning of its own, namely cash that
        // does not cover the commitments, so the explanation is written right below the account's
        // line.
        if (r->balco.startsWith(QLatin1String("8211")))
            x.escreve(
                QStringLiteral("Poderá ficar negativa indicando que o disponível atual nas contas de banco(111 e "
                               "114(F)) é insuficiente para honrar compromissos com o total empenhado "
                               "orçamentário,extra e restos a pagar."));
        x.escreve(tracos(74));
        // Each account is recorded twice: as text in the findings list and as a row of the error
        // list, which keeps the rule number and its kind in separate fields. The same linha serves
        // both, so the two descriptions agree.
        ADICIONA_ERRO(x.estado, QStringLiteral("47.4.1"), QStringLiteral("CONTAS COM SALDO INVERTIDO "), linha,
                      QStringLiteral("INDICATIVO"));
        ORIENTA_RECONHECIMENTO(x, *r);
    }
    x.escreve({kSolucaoRazao, QStringLiteral(" ")});
}

// The court's 47.4.1 over the accounts barred from inverting.
void impedidas4741(Execucao& x) {
    // invertida receives true here, unlike in invertidas4741, so the two rules do not ask the same
    // question of a row. Keep the argument when moving code between them.
    const auto rows = x.balancete.filtra(
        [](const LinhaBalancete& l) { return l.analitica() && l.inverte == QLatin1String("N") && l.invertida(true); });
    if (rows.empty()) return;
    x.achou = true;
    x.escreve({QString(), QString(),
               QStringLiteral("************ VALIDAÇÃO: 47.4.1 - CONTAS IMPEDIDAS DE INVERTER SALDO (IMPEDITIVO) "
                              "****************************"),
               kInvertidos, estrelas(72)});
    for (const auto* r : rows) {
        const QString linha = linhaConta(*r);
        x.escreve(linha);
        ADICIONA_ERRO(x.estado, QStringLiteral("47.4.1"), QStringLiteral("CONTAS IMPEDIDAS DE INVERTER SALDO "), linha,
                      QStringLiteral("IMPEDITIVO"));
        ORIENTA_RECONHECIMENTO(x, *r);
        x.escreve(tracos(74));
    }
    x.escreve({kSolucaoRazao, QStringLiteral(" ")});
}

const QString kRegraPcasp = QStringLiteral(
    "****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS) ****************************");

// The analytic accounts of the month under a condition: the movement credits minus debits and the
// final balance.
Totais somas(const Execucao& x, const Filtro& f) {
    // The analytic test is added here for every caller, so the filters passed in state only
    // prefixes and indicators. f is captured by reference, which is enough because it is used only
    // while total runs.
    return x.balancete.total([&f](const LinhaBalancete& l) { return l.analitica() && f(l); });
}
// Credits count as positive: credits of 100 and debits of 150 give -50. patrimonial relies on this
// sign when it negates one side of its equation.
Decimal movimento(const Totais& t) { return t.cred - t.deb; }

// (1XXX + 3XXX) = (2XXX + 4XXX) in the patrimonial group.
void patrimonial(Execucao& x) {
    const Totais ta = somas(x, [](const LinhaBalancete& l) {
        return l.grupo == QLatin1String("P") && l.comeca({"1", "3"});
    });
    const Totais tb = somas(x, [](const LinhaBalancete& l) {
        return l.grupo == QLatin1String("P") && l.comeca({"2", "4"});
    });
    // The second side is negated because balanced books give the two sides opposite signs. If the
    // 1 and 3 accounts have debits of 100 and the 2 and 4 accounts credits of 100, movimento gives
    // -100 and 100; after the negation both sides read -100 and match. Final balances are treated
    // the same way.
    struct {
        Decimal mes, final_;
    } a{movimento(ta), ta.sf}, b{-movimento(tb), -tb.sf};
    // Both the month's movement and the final balance have to match. When only one of them differs
    // the finding still prints both, which shows whether the error arose in this month or was
    // carried in from before.
    if (arredonda(a.mes) == arredonda(b.mes) && arredonda(a.final_) == arredonda(b.final_)) return;
    x.achou = true;
    x.escreve({QString(), QString(), kRegraPcasp,
               QStringLiteral("->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR SALDOS DIFERENTES ENTRE "
                              "CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + 4XXXX) ! "),
               QStringLiteral("SALDO DO MÊS"), QStringLiteral("1XXX + 3XXX =") + fmt0(a.mes),
               QStringLiteral("2XXX + 4XXX =") + fmt0(b.mes), estrelas(72), QStringLiteral("SALDO DO FINAL"),
               QStringLiteral("1XXX + 3XXX =") + fmt0(a.final_), QStringLiteral("2XXX + 4XXX =") + fmt0(b.final_),
               tracos(74), QStringLiteral(" ")});
}

// The chart's pairs of identical final balances.
void paresDoPlano(Execucao& x) {
    // Unlike the 47.4.3 pairs, these have no condition and are checked in every run. The solution
    // text is passed empty, so the heading, which names both completed codes, has to explain the
    // finding.
    for (const auto& p : paresPcasp()) {
        const QString a = COMPLETA_CONTA(num(p.a)), b = COMPLETA_CONTA(num(p.b));
        SALDOS_IDENTICOS(x, {a, b},
                         QStringLiteral("ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS FINAIS DAS CONTAS ") + a + u'=' + b,
                         QString());
    }
}

// This SQL fragment needs the journal as alias A and the chart as alias B. The indicator on the
// entry wins over the one on the account, which serves only when the entry has none. If both are
// NULL the comparison is not true and the row drops out.
const QString kF = QStringLiteral("COALESCE(A.ISF, B.IDENTIFICADOR_SUP_FINAN) = 'F'");

// Months up to 12: liabilities with the 'F' indicator against the obligations.
void liquidacaoObrigacao(Execucao& x) {
    // Closing months 13 and 14 and the year-to-date view 15 are left out; month 0, the opening, is
    // still checked.
    if (x.M > 12) return;
    const int T = x.M;
    const bool semConta = x.M == 0 && x.uf("MT");
    const Totais liq = somas(x, [semConta](const LinhaBalancete& l) {
        return l.comeca({"2", "1135"}) && l.financeira() && !(semConta && l.balco == QLatin1String("21891029500"));
    });
    // Accounts under 2188 with the financial indicator are counted on both sides, since the prefix
    // "2" above already takes them in, so they never cause a difference. For example, liabilities
    // of 500 that include 120 under 2188 match obligations of 380 plus the same 120.
    const Totais obr = somas(x, [](const LinhaBalancete& l) {
        return (l.comeca({"2188"}) && l.financeira()) ||
               l.comeca({"6221302", "6221303", "63120", "63172", "63130", "63210", "63270"});
    });
    // The adjustment of the independent entries counts before 2014 only.
    Decimal ajuste(0, 4);
    if (x.ano < 2014) {
        // The adjustment runs from the start of the year up to month T, because the final balance
        // it corrects is cumulative too. With T at 0 no entry qualifies and the SUM is NULL, but
        // an aggregate without GROUP BY still returns its one row.
        Consulta aj(
            QStringLiteral("SELECT SUM(COALESCE(A.CREDI,0) - COALESCE(A.DEBIT,0)) AJUSTE FROM CONDIA_TCE A INNER "
                           "JOIN CONPLA_TCE B ON B.BALCO=A.BALCO WHERE B.TIPO='A' AND A.BALCO LIKE '2%' AND A.BALCO "
                           "NOT LIKE '2188%' AND ") +
            kF +
            QStringLiteral(" AND A.IE = 10 AND A.EVENTO IN ('3.R.099', '3.R.0991', '3.R.0992') AND EXTRACT(MONTH "
                           "FROM A.DATAE) <= "));
        aj.valor(T) << x.filtroUgDiario.para(QStringLiteral("A.UG"));
        ajuste = valor(x.linha(aj), QStringLiteral("AJUSTE"));
    }
    const Decimal passivoAjustado = liq.sf + ajuste;
    if (arredonda(obr.sf) == arredonda(passivoAjustado)) return;
    x.achou = true;
    const QString contasObrigacao = QStringLiteral("6221302+6221303+6312000+63130+63210+2188XXX(\"F\")");
    x.escreve(
        {QString(), QString(),
         QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS(LIQUIDAÇÃO X "
                        "OBRIGAÇÃO ) ****************************"),
         QStringLiteral("->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. "
                        "FINANCEIRO\"=\"F\" DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(") +
             contasObrigacao + QStringLiteral(")! "),
         QStringLiteral("SALDO DO MÊS"),
         QStringLiteral("2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) =  ") + fmt0(passivoAjustado),
         contasObrigacao + QStringLiteral(" =") + fmt0(obr.sf),
         QStringLiteral("DIFERENÇA = ") + fmt0(obr.sf - passivoAjustado), estrelas(72), QStringLiteral(" ")});

    // The commitments of the month whose liquidation left no financial obligation.
    Consulta l(QStringLiteral(
        "SELECT A.UG,A.DATAE,A.NDOC,A.ANO_DOC,SUM(CASE WHEN A.BALCO LIKE '2%' OR A.BALCO LIKE '1135%' THEN "
        "COALESCE(A.CREDI,0) - COALESCE(A.DEBIT,0) ELSE COALESCE(A.DEBIT,0) - COALESCE(A.CREDI,0) END) DIFERENCA FROM "
        "CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO=A.BALCO WHERE A.IE = 4 AND EXTRACT(MONTH FROM A.DATAE) = "));
    // The totals compared above are cumulative, but this list takes only the documents dated in
    // month T. In month 0 nothing can match, so the run ends with the totals alone. Accounts under
    // 2188 stay out here, as they weigh equally on both sides of the comparison.
    l.valor(T) << " AND (A.BALCO LIKE '6221302%' OR A.BALCO LIKE '6221303%' OR A.BALCO LIKE '6312%' OR A.BALCO LIKE "
                  "'63130%' OR A.BALCO LIKE '63210%' OR ((A.BALCO LIKE '2%' OR A.BALCO LIKE '1135%') AND A.BALCO NOT "
                  "LIKE '2188%' AND "
               << kF << "))" << x.filtroUgDiario.para(QStringLiteral("A.UG"))
               << " GROUP BY A.UG,A.DATAE,A.NDOC,A.ANO_DOC HAVING CAST(SUM(CASE WHEN A.BALCO LIKE '2%' OR A.BALCO LIKE "
                  "'1135%' THEN COALESCE(A.CREDI,0) - COALESCE(A.DEBIT,0) ELSE COALESCE(A.DEBIT,0) - "
                  "COALESCE(A.CREDI,0) END) AS NUMERIC(14,2)) <> 0 ORDER BY A.UG,A.DATAE,A.NDOC,A.ANO_DOC";
    // Within each document the liability counts as credits minus debits and the control accounts
    // as debits minus credits, so a complete liquidation nets to zero. A credit of 100 on 6221303
    // gives -100 and the matching liability credit +100; without the liability, -100 remains and
    // the document is listed. The cast to two decimals drops residues below a cent.
    const auto grupos = x.consulta(l);
    if (grupos.empty()) return;
    x.escreve({QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE OBRIGAÇÃO NA "
                              "LIQUIDAÇÃO) ****************************"),
               QStringLiteral("OS EMPENHOS ABAIXO LISTADOS ESTÃO LIQUIDADOS OU EM LIQUIDAÇÃO E NÃO ESTÃO GERANDO A "
                              "OBRIGAÇÃO FINANCEIRA NAS CONTAS DO PASSIVO GRUPO 2XXXX "),
               QStringLiteral("->CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. FINANCEIRO\"=\"F\" DEDUZIDOS "
                              "OS DEPÓSITOS AO TJ(1135xxxx) DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(") +
                   contasObrigacao + QStringLiteral(")! ")});
    for (const auto& g : grupos) {
        // A document without a valid date is still listed, with the date left blank.
        const QDate d = g["DATAE"].toDate();
        x.escreve(QStringLiteral("UG:") + g["UG"].toTrimmed() + QStringLiteral(" EMPENHO:") + g["NDOC"].toTrimmed() +
                  u'/' + g["ANO_DOC"].toTrimmed() + QStringLiteral(" DATA:") +
                  (d.isValid() ? text::formatDateTime(text::formatSettings().shortDateFormat, d) : QString()) +
                  QStringLiteral(" DIFERENÇA:") + fmt0(valor(g, QStringLiteral("DIFERENCA"))));
    }
    x.escreve(estrelas(72));
}

// Months up to 12: availability by destination of resources.
void disponibilidadePorDestinacao(Execucao& x) {
    if (x.M > 12) return;
    // The opening month in MT uses its own account set: the whole of 6311 in place of 631100 and
    // 631710, and without account 21891029500. The other states and months share the second list.
    const bool mt0 = x.M == 0 && x.uf("MT");
    const Decimal fin = somas(x, [mt0](const LinhaBalancete& l) {
                            const bool grupo =
                                (l.comeca({"1", "2"}) && l.financeira()) ||
                                (mt0 ? l.comeca({"6221301", "6311"}) : l.comeca({"6221301", "631100", "631710"}));
                            return grupo && !(mt0 && l.balco == QLatin1String("21891029500"));
                        }).sf;
    // The sum of 82111 is negated because it carries the opposite sign to the net of assets,
    // liabilities and commitments. With fin at -300 and an 82111 sum of 300, disp becomes -300 and
    // there is no finding.
    const Decimal disp = -somas(x, [](const LinhaBalancete& l) { return l.comeca({"82111"}); }).sf;
    if (arredonda(disp) == arredonda(fin)) return;
    x.achou = true;
    const QString c8211 = COMPLETA_CONTA(QStringLiteral("821110000"));
    x.escreve({QString(), QString(), kRegraPcasp,
               QStringLiteral("->OS SALDOS DAS CONTAS DO ATIVO(1XXX \"F\" ") +
                   QStringLiteral(") MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E 63110000 E 63170000) DEVEM POSSUIR "
                                  "SEUS SALDOS IGUAIS AS CONTAS(") +
                   c8211 + QStringLiteral(")! "),
               QStringLiteral("SALDO FINAL"),
               QStringLiteral("ATIVO(1XXX \"F\" ") +
                   QStringLiteral(") MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E 63110000  =  ") + fmt0(fin),
               c8211 + QStringLiteral(" - Disponibilidade por destinação de recurso =") + fmt0(disp),
               QStringLiteral("DIFERENÇA = ") + fmt0(disp - fin), estrelas(72), QStringLiteral(" ")});
}

// Final closing, not PI: accounts whose movement must be zero in the 14th month.
void movimento14(Execucao& x) {
    // Debit and credit are tested separately, not as a net amount: an account with 50 on each side
    // ends unchanged but is still reported. Rounding to two decimals first lets residues below a
    // cent pass.
    if (x.M != 14 || x.uf("PI")) return;
    const auto rows = x.balancete.filtra([](const LinhaBalancete& l) {
        return l.analitica() &&
               l.comeca({"11", "121", "122", "123", "124", "21", "22", "53", "63", "71", "73", "7912", "792", "81",
                         "83", "8912", "892"}) &&
               (!l.cred.rounded(2).isZero() || !l.deb.rounded(2).isZero());
    });
    if (rows.empty()) return;
    x.achou = true;
    x.escreve({QString(), QString(),
               QStringLiteral("************ VALIDAÇÃO: 9.5.35 (IMPEDITIVO) ****************************"),
               QStringLiteral("*ALERTA: AS SEGUINTES CONTAS DEVEM POSSUIR SEU MOVIMENTO DE DÉBITO E CRÉDITO ZERADO NO "
                              "14º!*"),
               estrelas(67)});
    for (const auto* r : rows)
        x.escreve({linhaConta(*r, false) + QStringLiteral(" MOV CREDITO:") + fmt(r->cred) +
                       QStringLiteral(" MOV DEBITO :") + fmt(r->deb),
                   tracos(74)});
}

// executa is a plain function pointer, so the lambdas in the table must not capture anything. What
// a rule needs has to reach it through Execucao.
struct Passo {
    const char* nome;
    void (*executa)(Execucao&);
};

// The rules in their order; each runs whatever the earlier ones found.
const std::vector<Passo>& passos() {
    static const std::vector<Passo> p = {
        {"47.4.3", pares4743},
        {"contas de restos e orçamento", validacoesDeContas},
        {"diário contra o módulo contas", CONFERE_CONTAS_DIARIO},
        {"sistemas compensado e orçamentário", sistemas},
        {"9.5.17", iniciamComZero},
        {"restos a pagar invertidos",
         [](Execucao& x) {
             if (x.uf("SP") && x.ano >= 2012) INVERSOES_RESTOS_PAGAR(x);
         }},
        {"47.4.1", invertidas4741},
        {"47.4.1 impedidas", impedidas4741},
        {"grupo patrimonial", patrimonial},
        {"pares do plano", paresDoPlano},
        {"liquidação contra obrigação", liquidacaoObrigacao},
        {"disponibilidade por destinação", disponibilidadePorDestinacao},
        {"ativo financeiro MT e TO",
         [](Execucao& x) {
             if (x.uf("MT") || x.uf("TO")) CONFERE_ATIVO_FINANCEIRO(x);
         }},
        {"alerta de disponibilidade", ALERTA_DISPONIBILIDADE},
        {"9.5.35", movimento14},
        {"listagens de restos a pagar",
         [](Execucao& x) {
             // This step reads a flag kept in the window's state, which this run does not clear at
             // its start, so a value set by an earlier run of the same window counts too. M <= 1
             // limits the listings to the opening and January.
             if (x.uf("SP") && x.M <= 1 && x.estado.ERRO_SALDO_RESTOS) LISTAGENS_RESTOS_PAGAR(x);
         }},
    };
    return p;
}

}  // namespace

// The run goes in a fixed order: client data, month totals, entity conditions, loading of the
// balance, then the rules. Each stage fills fields of x that the later ones read, so a new rule
// belongs in passos() and not before carrega.
ResultadoInconsistencias INCONSISTENCIAS(db::Connection& cn, const EntradaInconsistencias& entrada,
                                         EstadoInconsistencias& estado, QStringList& memo) {
    ResultadoInconsistencias res;
    // The wait window lives while the rules run, also when one of them fails.
    const Aguarde aguarde(entrada.aguarde, QStringLiteral("Calculando..."));
    memo.clear();

    db::Transaction tx(cn);
    Execucao x{cn, tx, estado, memo};
    x.M = entrada.mes;
    x.tipo = entrada.tipo;
    x.editempresa = entrada.editempresa;
    const auto cli = db::query(tx, QStringLiteral("SELECT MEXER, EST, QVL_TIPOBALANC, CGC, EMPRESA FROM CADCLI"));
    int empresaCliente = 0;
    // Without a client row the year, state and CNPJ keep their defaults and the client's entity is
    // 0. A year text that is not a number also becomes 0, which the rules treat as earlier than
    // 2014.
    if (!cli.empty()) {
        empresaCliente = cli.front()["EMPRESA"].isNull() ? 0 : cli.front()["EMPRESA"].toInt();
        x.Y = cli.front()["MEXER"].toTrimmed();
        x.ano = x.Y.toInt();
        x.est = cli.front()["EST"].toTrimmed();
        x.qvlTipoBalanc = cli.front()["QVL_TIPOBALANC"].toTrimmed();
        x.cgc = cli.front()["CGC"].toTrimmed();
    }

    totaisDoMes(x, entrada.cds_saldos);

    // The one client whose journal document numbers carry the commitment in six digits.
    const auto ini = entrada.ini ? entrada.ini : data::leitorZovranIni();
    const QString curto = ini(QStringLiteral("PATH"), QStringLiteral("CGC_NDOC_CURTO")).trimmed();
    // The key must be filled in before it is compared; otherwise a client with a blank CNPJ would
    // match a blank setting and have its document numbers cut. The blanks around each expression
    // let it stand directly between SQL words.
    x.expressaoNdoc = !curto.isEmpty() && x.cgc == curto ? QStringLiteral(" SUBSTRING(A.NDOC FROM 1 FOR 6) ")
                                                         : QStringLiteral(" A.NDOC ");

    // The entity conditions.
    using E = Escopo::Tipo;
    if (x.tipo == 0) {
        if (x.editempresa.trimmed().isEmpty()) {
            // totaisDoMes may already have written lines, so memo is cleared again. The result
            // returns with encontrou still false, and the caller sees only the missing entity.
            memo.clear();
            res.faltaEntidade = true;
            return res;
        }
        x.filtroUg = EMPRESA_MESMO_COD_ZOVRAN(x);
        x.filtroEmpresa = x.filtroUg;
        x.filtroUgDiario = x.filtroUg;
    } else if (x.uf("SP")) {
        // For balances that are not isolated, SP is tested before the kind, so joint and
        // consolidated get the same conditions there. Outside SP, a consolidated balance restricts
        // only filtroUg to entity 0, the journal condition keeping its default, and a joint one
        // changes none of them.
        x.filtroUg.tipo = x.filtroEmpresa.tipo = x.filtroUgDiario.tipo = E::DiferenteDeZero;
    } else if (x.tipo == 2) {
        x.filtroUg.tipo = E::IgualAZero;
    }

    // The month's rows of the balance shown: those of the court code's group stand under the
    // client's entity; the journal and the budget tables keep every entity of the code.
    x.filtroBalancete = x.filtroUg;
    if (x.tipo == 0 && entrada.calculaMesmoCodzovran) {
        x.filtroBalancete.tipo = E::Lista;
        x.filtroBalancete.entidades = {empresaCliente};
    }
    // The rules read the balance from memory, so it is loaded once, after its entity condition is
    // final and before the first rule runs.
    x.balancete.carrega(tx, x.M, x.filtroBalancete);
    for (const auto& p : passos()) p.executa(x);

    res.encontrou = x.achou;
    return res;
}

}  // namespace zovran::reports
