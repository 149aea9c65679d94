/*
 * Holds the data that drives the consistency rules: accounts to compare, conditions on when a
 * check applies, guidance texts, and the restos-a-pagar details and listings. The table functions
 * return a constant reference to a local static vector, built on the first call and kept until the
 * program ends. Many entries carry functions: some receive the run and decide whether the entry
 * applies, others build report text from a row or a key. INVERSOES_RESTOS_PAGAR walks
 * detalhesRestos() and LISTAGENS_RESTOS_PAGAR walks listagensRestos() in table order, so the
 * position of an entry there is its position in the report. Entries are filled by position and
 * must follow the member order of their structs.
 */
#include "core/reports/TabelasInconsistencias.h"

#include "core/comum/Procedimentos.h"
#include "core/reports/UAuxiliar.h"
#include "platform/text/Format.h"

namespace zovran::reports::regras {

namespace {

bool sempre(const Execucao&) { return true; }
bool apos2014(const Execucao& x) { return x.ano > 2014; }
bool ate2014(const Execucao& x) { return x.ano <= 2014; }
// PA, MT and the remaining states split the years after 2014 without overlap, so exactly one of
// apos2014PA, apos2014MT and apos2014Outros holds. apos2014SP cuts across them: an SP run also
// meets apos2014Outros.
bool apos2014PA(const Execucao& x) { return x.ano > 2014 && x.uf("PA"); }
bool apos2014MT(const Execucao& x) { return x.ano > 2014 && !x.uf("PA") && x.uf("MT"); }
bool apos2014Outros(const Execucao& x) { return x.ano > 2014 && !x.uf("PA") && !x.uf("MT"); }
// Up to 2014 only PA is told apart, so an MT run falls under ate2014Outros.
bool ate2014PA(const Execucao& x) { return x.ano <= 2014 && x.uf("PA"); }
bool ate2014Outros(const Execucao& x) { return x.ano <= 2014 && !x.uf("PA"); }
bool apos2014SP(const Execucao& x) { return x.ano > 2014 && x.uf("SP"); }

bool mes2a12De2012(const Execucao& x) { return x.M >= 2 && x.M <= 12 && x.ano >= 2012; }
bool janeiro(const Execucao& x) { return x.M == 1; }
// Leaves out month 0, December and the closing months above 12.
bool mes1a11(const Execucao& x) { return x.M >= 1 && x.M <= 11; }
// Reaches past December into the closing months 13 and 14, which the dezembro condition does not
// accept.
bool mes2a14(const Execucao& x) { return x.M >= 2 && x.M <= 14; }
bool dezembro(const Execucao& x) { return x.M == 12; }

// Guards two of the per-document listings. processadoN2010 switches in the same year, so the two
// thresholds belong together.
bool de2010(const Execucao& x) { return x.ano >= 2010; }

// True when balco starts with at least one of ps; an empty account matches none.
bool prefixo(const QString& balco, std::initializer_list<const char*> ps) {
    for (const char* p : ps)
        if (balco.startsWith(QLatin1String(p))) return true;
    return false;
}

}  // namespace

const std::vector<ParIdentico>& paresIdenticos4743() {
    static const char* const kSolucao16 =
        "SOLUÇÃO: Faça um lançamento independente da execução no evento \"8.R.03-RECLASSIFICAÇÃO DE VPD\" creditando a "
        "conta 3.5.1.1.2.02.00 e debitando uma das contas do grupo 3.5.1.3.2.XX.XX o valor da diferença.";
    // Several conditions may hold at once. A 2015 run in MT takes the sempre and apos2014 rows
    // plus 52293 against 62213; a 2014 run in PA takes the sempre rows, 522910000 against
    // 622910000, and 52292 against 62213. The last field is the advice text, filled only for the
    // SP pair.
    static const std::vector<ParIdentico> t = {
        {sempre, "892000000", "792000000", ""},
        {sempre, "621000000", "521000000", ""},
        {sempre, "522000000", "622000000", ""},
        {apos2014, "522910000", "622910000", ""},
        {apos2014, "522920000", "622920000", ""},
        {apos2014PA, "52292", "62213", ""},
        {apos2014MT, "52293", "62213", ""},
        {apos2014Outros, "522920000", "622130000", ""},
        {apos2014, "700000000", "800000000", ""},
        {apos2014, "710000000", "810000000", ""},
        {apos2014, "720000000", "820000000", ""},
        {apos2014, "730000000", "830000000", ""},
        {apos2014, "740000000", "840000000", ""},
        {apos2014, "790000000", "890000000", ""},
        {ate2014, "522910000", "622910000", ""},
        {ate2014PA, "52292", "62213", ""},
        {ate2014Outros, "522910000", "622130000", ""},
        {sempre, "791100000", "891100000", ""},
        {sempre, "630000000", "530000000", ""},
        {sempre, "891200000", "791200000", ""},
        {apos2014SP, "822110302", "351120200", kSolucao16},
    };
    return t;
}

// The rule decides which lists are filled: Zerado and NaoZerado use only the first, while
// SomasIguais uses both and leaves the closing text empty. The fifth field names the balance
// column to examine, which is why 531700000 and 532700000 recur with CREDITO, DEBITO and
// SALDO_FINAL.
const std::vector<ValidacaoConta>& validacoesContas() {
    using R = ValidacaoConta::Regra;
    // Month 1 selects 47.4.12, 47.4.13, 47.4.40, 47.4.42 and 47.4.44. Month 0 selects only 47.4.42
    // and 47.4.44, whose condition is sempre, and month 13 adds 47.4.14 to those two through
    // mes2a14.
    static const std::vector<ValidacaoConta> t = {
        {mes2a12De2012,
         R::Zerado,
         {"531700000", "532700000"},
         {},
         "CREDITO",
         "************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************",
         "O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO"},
        {janeiro,
         R::Zerado,
         {"531700000", "532700000"},
         {},
         "SALDO_FINAL",
         "************ VALIDAÇÃO: 47.4.12 (IMPEDITIVO) **************",
         "O SALDO FINAL DAS SEGUINTES CONTAS DEVE ZER ZERO NO MES DE JANEIRO"},
        {mes1a11,
         R::Zerado,
         {"531700000", "532700000"},
         {},
         "DEBITO",
         "************ VALIDAÇÃO: 47.4.13 (IMPEDITIVO) **************",
         "O MOVIMENTO DE DEBITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO"},
        {mes2a14,
         R::Zerado,
         {"531700000", "532700000"},
         {},
         "CREDITO",
         "************ VALIDAÇÃO: 47.4.14 (IMPEDITIVO) **************",
         "O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE FEVEREIRO AO 14º"},
        {janeiro,
         R::NaoZerado,
         {"522100000", "622100000"},
         {},
         "SALDO_FINAL",
         "************ VALIDAÇÃO: 47.4.40 (IMPEDITIVO) **************",
         "O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE JANEIRO"},
        {sempre,
         R::SomasIguais,
         {"632100000", "632200000", "632700000", "632900000"},
         {"532100000", "532200000", "532700000"},
         "SALDO_FINAL",
         "************ VALIDAÇÃO: 47.4.42 (IMPEDITIVO) **************",
         ""},
        {sempre,
         R::SomasIguais,
         {"631100000", "631200000", "631300000", "631400000", "631700000", "631900000"},
         {"531100000", "531200000", "531700000"},
         "SALDO_FINAL",
         "************ VALIDAÇÃO: 47.4.44 (IMPEDITIVO) **************",
         ""},
        {dezembro,
         R::Zerado,
         {"531100000", "532100000"},
         {},
         "SALDO_FINAL",
         "************ VALIDAÇÃO: 47.4.45 (IMPEDITIVO) **************",
         "O SALDO FINAL DAS SEGUINTES CONTAS DEVE SER ZERO NO MES DE DEZEMBRO"},
    };
    return t;
}

// The same three tests, opening balance, movement and final balance, are given for system "C" and
// then for "O". The severity exists only inside the heading text: the movement of "C" is
// IMPEDITIVO and the other five are INDICATIVO. The messages end open, after "É:" or "C->", so
// that the amounts can follow directly.
const std::vector<TesteSistema>& testesSistemas() {
    using T = TesteSistema::Teste;
    static const std::vector<TesteSistema> t = {
        {"C", T::SaldoInicial,
         "--------------------------VALIDAÇÃO 9.5.6 (INDICATIVO)------------------------------------------------",
         "SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA \"COMPENSADO\" DEVEM SER ZERO O VALOR ATUAL É:"},
        {"C", T::Movimento,
         "--------------------------VALIDAÇÃO 9.5.5 (IMPEDITIVO)------------------------------------------------",
         "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA \"COMPENSADO\" DEVEM SER IGUAIS! O VALOR ATUAL É: "
         "C->"},
        {"C", T::SaldoFinal,
         "--------------------------VALIDAÇÃO 9.5.7 (INDICATIVO)------------------------------------------------",
         "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"COMPENSADO\" DEVEM SER ZERO O VALOR ATUAL É:"},
        {"O", T::SaldoInicial,
         "--------------------------VALIDAÇÃO 9.5.9 (INDICATIVO)------------------------------------------------",
         "SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA \"ORÇAMENTÁRIO\" DEVEM SER ZERO O VALOR ATUAL É:"},
        {"O", T::Movimento,
         "--------------------------VALIDAÇÃO 9.5.11 (INDICATIVO)------------------------------------------------",
         "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA \"ORÇAMENTÁRIO\" DEVEM SER IGUAIS! O VALOR ATUAL É: "
         "C->"},
        {"O", T::SaldoFinal,
         "--------------------------VALIDAÇÃO 9.5.10 (INDICATIVO)------------------------------------------------",
         "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"ORÇAMENTÁRIO\" DEVEM SER ZERO O VALOR ATUAL É:"},
    };
    return t;
}

// Pairs without conditions: the second code is the first with its leading digit raised by one, as
// in 521000000 and 621000000. Groups stand beside their own subgroups, for example 520000000 along
// with 521000000 and 522000000, so both levels are covered.
const std::vector<ParPcasp>& paresPcasp() {
    static const std::vector<ParPcasp> t = {
        {"510000000", "610000000"}, {"520000000", "620000000"}, {"521000000", "621000000"},
        {"522000000", "622000000"}, {"530000000", "630000000"}, {"531000000", "631000000"},
        {"532000000", "632000000"}, {"710000000", "810000000"}, {"720000000", "820000000"},
    };
    return t;
}

namespace {

// These numbers travel with each guidance line and tell its kind: kTitulo for headings, kTexto for
// body text and kCaso for the sentence that continues a solution.
constexpr int kTitulo = 7;
constexpr int kTexto = 10;
constexpr int kCaso = 20;

// Used together with kCasoNaoEsteja by the 2125 and 811219901 blocks, so an edit changes both. The
// precatórios block has its own copy of the wording, joined into one line.
const char* const kSolucao1 =
    "SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente encontra-se na mesma conta onde as baixas estão sendo "
    "lançadas! ";
const char* const kCasoNaoEsteja =
    "Caso não esteja na mesma conta, faça um lançamento independente transferindo o saldo anterior para a mesma conta "
    "das baixas!";

}  // namespace

// Pairs a test with the lines to show when it holds. The tests receive the account code, the text
// titco and mexer, which is compared as a year. They can overlap: a 2125 account whose titco
// mentions precatórios meets two of them. A block may also hold more than one heading, as the one
// for 8323 does, with "ou" between its alternatives.
const std::vector<BlocoOrientacao>& blocosOrientacao() {
    static const std::vector<BlocoOrientacao> t = {
        {[](const QString& b, const QString&, int) {
             // 1122 takes the whole group but 11211 only that branch: 112110100 passes and
             // 112120000 does not.
             return prefixo(b, {"1122", "11211"});
         },
         {{kTitulo, "---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------"},
          {kTexto, "Indica que o total recebido de IPTU ultrapassou o valor do Saldo inscrito por reconhecimento!"},
          {kTexto,
           "SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"RECONHECIMENTO POR COMPETÊNCIA - "
           "CRÉDITOS TRIBUTÁRIOS A RECEBER\""}}},
        {[](const QString& b, const QString&, int) { return prefixo(b, {"11491"}); },
         {{kTitulo, "---RECONHECER SALDOS DE PROVISÃO DE PERDAS DE INVESTIMENTOS DO RPPS-------"},
          {kTexto,
           "Indica que o total lançado mês a mês das receitas negativas 1328xxx(rendimento de aplicação do "
           "RPPS) agrupadas por conta contabil "},
          {kTexto, "ultrapassou o valor do Saldo inscrito por reconhecimento das perdas com investimentos do RPPS!"},
          {kTexto,
           "SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"PROVISÃO PARA PERDAS COM "
           "INVESTIMENTO DO RPPS-INSCRIÇÃO\""}}},
        {[](const QString& b, const QString&, int mexer) {
             // Takes the sixth and seventh digits, since mid counts from zero: "121110400" gives
             // "04" and passes from 2014 on, whatever its fifth digit is. A code too short to have
             // them gives no match. The accounts accepted depend on the year: 1123 and 11241 in
             // 2013 alone; 1125, 1126 and the 1211 accounts from 2014. Before 2013 the block never
             // applies.
             const QString c67 = b.mid(5, 2);
             return (prefixo(b, {"1123", "11241"}) && mexer == 2013) ||
                    ((prefixo(b, {"1125", "1126"}) || (b.startsWith(QLatin1String("1211")) &&
                                                       (c67 == QLatin1String("04") || c67 == QLatin1String("05")))) &&
                     mexer >= 2014);
         },
         {{kTitulo, "---VERIFICAR OU RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA-------"},
          {kTexto,
           "CAUSA 1-Indica que o total recebido de DÍVIDA ATIVA ultrapassou o valor do Saldo inscrito por "
           "reconhecimento!"},
          {kTexto,
           "CAUSA 2:Verifique se o saldo já inscrito anteriormente encontra-se na mesma conta onde as baixas "
           "estão sendo lançadas! Caso não esteja na mesma conta, faça um lançamento independente transferindo "
           "o saldo anterior para a mesma conta das baixas!"},
          {kTexto,
           "SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"DÍVIDA ATIVA - TRANSFERENCIA DE "
           "LONGO PARA CURTO PRAZO (VICE-VERSA)\" transferindo os saldos iniciais para as mesmas contas onde "
           "estão sendo lançadas as baixas!"}}},
        {[](const QString& b, const QString&, int) { return prefixo(b, {"2125"}); },
         {{kTitulo, "---RECONHECER SALDOS A PAGAR DE JUROS E ENCARGOS DA DÍVIDA -------"},
          {kTexto,
           "Indica que o total empenhado com JUROS E ENCARGOS (Elemento 21 E 22) ultrapassou o valor do Saldo "
           "inscrito por reconhecimento!"},
          {kTexto, kSolucao1},
          {kCaso, kCasoNaoEsteja},
          {kTexto,
           "SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos a pagar com Juros e "
           "Encargos! Caso não tenha feito, faça um lançamento independente inscrevendo os saldos a pagar de "
           "JUROS e ENCARGOS!"}}},
        {[](const QString& b, const QString&, int) { return b.left(9) == QLatin1String("811219901"); },
         {{kTitulo, "---RECONHECER SALDOS DE CONVÊNIOS A RECEBER -------"},
          {kTexto, "Pelo cadastro do convênio no módulo contas será inscrito na conta 811219901 o saldo a receber, "},
          {kTexto, "e após os recebimentos será transferido da 811219901 para a conta 811219904! "},
          {kTexto,
           "Verifique se o cadastro do convênio esteja correto, caso esteja correto, mas o cadastro é de "
           "exercícios anteriores,"},
          {kTexto, "será necessário um lançamendo independente inserindo o saldo a receber do convênio!"},
          {kTexto,
           "Indica que o total recebido de convênios ultrapassou o valor do Saldo inscrito por reconhecimento!"},
          {kTexto, kSolucao1},
          {kCaso, kCasoNaoEsteja},
          {kTexto,
           "SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos de convênios a "
           "receber! Caso não tenha feito, faça um lançamento independente no evento \"4.R.16\" inscrevendo os "
           "saldos de Convênios a Receber!"}}},
        {[](const QString& b, const QString&, int) { return prefixo(b, {"8122"}); },
         {{kTitulo, "---RECONHECER SALDOS INICIAIS DOS AUXILIOS, SUBVENÇOES E CONTRIBUIÇÕES A CONCEDER-------"},
          {kTexto,
           "Indica que o total liquidado nos elemento (41,42,43 - Aux. Subvençoes e Contrib.) ultrapassou o "
           "valor do Saldo inscrito por reconhecimento dos valores a repassar!"},
          {kTexto,
           "SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"Atos Potenciais Passivo - Aux. "
           "Subvenções e contribuições - A Executar"}}},
        {[](const QString& b, const QString&, int) { return prefixo(b, {"8123"}); },
         {{kTitulo, "---RECONHECER SALDOS INICIAIS DOS CONTRATOS -----------------------"},
          {kTexto,
           "Indica que o total liquidado nos empenhos com contrato ultrapassou o valor do Saldo inscrito por "
           "reconhecimento dos valores dos contratos!"},
          {kTexto, "SOLUÇÃO:Faça o lançamento \"Independente da execução\" "}}},
        {[](const QString&, const QString& titco, int) {
             // The one test that reads titco instead of the account code. Accents are removed and
             // the text is upper-cased first, so "Precatórios" is found as PRECATORIO, singular or
             // plural.
             return comum::TIRA_ACENTOS(titco).toUpper().contains(QLatin1String("PRECATORIO"));
         },
         {{kTitulo, "---RECONHECER SALDOS DE PRECATÓRIOS -----------------------"},
          {kTexto,
           "Indica que o total empenhado com PRECATÓRIO ultrapassou o valor do Saldo inscrito por "
           "reconhecimento!"},
          {kTexto,
           "SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente encontra-se na mesma conta onde as baixas "
           "estão sendo lançadas! Caso não esteja na mesma conta, faça um lançamento independente transferindo "
           "o saldo anterior para a mesma conta das baixas!"},
          {kTexto,
           "SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos a pagar com "
           "precatórios!Caso não tenha feito, faça um lançamento independente inscrevendo os saldos a pagar de "
           "precatório!"}}},
        {[](const QString& b, const QString&, int) { return prefixo(b, {"8323"}); },
         {{kTitulo,
           "---VERIFICAR SE OS SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO SISTEMA COMPENSADO FOI DIVIDIDO "
           "ENTRE AS CONTAS \"832310000-Dívida ativa tributária\" e \"832320000-Dívida ativa não "
           "tributária\")-------"},
          {kTexto,
           "SOLUÇÃO:Entre no menu \"Lançamento de Rotina\" \"Verificação e Ajuste <DÍVIDA ATIVA>\" e faça as "
           "devidas transferencias"},
          {kTexto, "ou"},
          {kTitulo, "---RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO SISTEMA COMPENSADO-------"},
          {kTexto,
           "Indica que o total recebido de dívida ativa ultrapassou o valor do Saldo inscrito por "
           "reconhecimento nas contas de controle!"},
          {kTexto,
           "SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"DIVIDA ATIVA - APENAS CONTAS "
           "CONTROLE COMPENSADO -  INSCRIÇÃO\""}}},
    };
    return t;
}

namespace {

QString texto(const db::Row& r, const char* coluna) { return r[coluna].toTrimmed(); }
QString data(const db::Row& r, const char* coluna) {
    // A column without a valid date prints as nothing after its label; a valid one follows the
    // program's short date format.
    const QDate d = r[coluna].toDate();
    return d.isValid() ? text::formatDateTime(text::formatSettings().shortDateFormat, d) : QString();
}

// Shared by tags (14) and (15), which print the same DATA_XML column under different labels.
// rotuloData must bring its own separators, as in "; VENCIMENTO: ". The rows need BALCO, UG, UO,
// UE, DATA_XML, NDOC, ANO_DOC and SALDO, so the query built by FILTRO_CONTA_CORRENTE for those
// tags has to return them.
QString linhaDocumento(const db::Row& r, const char* rotuloData) {
    return QStringLiteral("->CONTA: ") + texto(r, "BALCO") + QStringLiteral("; UG: ") + texto(r, "UG") +
           QStringLiteral("; UO: ") + texto(r, "UO") + QStringLiteral("; UE: ") + texto(r, "UE") +
           QString::fromUtf8(rotuloData) + data(r, "DATA_XML") + QStringLiteral("; EMP: ") + texto(r, "NDOC") + u'/' +
           texto(r, "ANO_DOC") + QStringLiteral(" COM SALDO FINAL:") + fmt(valor(r, "SALDO"));
}

}  // namespace

// INVERSOES_RESTOS_PAGAR uses this as the error title for details with erroNaLista set. A
// namespace-level const is private to its source file by default, so the sharing depends on an
// extern declaration in the header.
const char* const kErroDetalhe27 =
    "O DETALHAMENTO DAS CONTAS 5312xx/5317xx/5322xx/5327xx (TAG: 27 - DOTACAO UTILIZADA) NÃO PODEM POSSUIR SALDO "
    "INVERTIDO!";

// The number after the prefixes is the sign that counts as inverted: 1 reports positive balances
// on the 6xxx accounts and -1 negative ones on the 53xx accounts, so SALDO is expected to be
// negative on the former and positive on the latter. Tags (14) and (15) cover the same accounts by
// different breakdowns, so one account can appear under both.
const std::vector<DetalheRestos>& detalhesRestos() {
    static const std::vector<DetalheRestos> t = {
        {"(14)",
         {"6311", "6312", "6313", "6321"},
         1,
         "->O DETALHAMENTO DAS CONTAS 6311xx/6312xx/6313xx/6321xx (TAG: 14 - VENCIMENTO EMPENHO) NÃO PODEM POSSUIR "
         "SALDO INVERTIDO! ",
         "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E AJUSTES DE SALDOS "
         "<RESTOS A PAGAR 6311xx/6312xx/6313xx/6321xx>\" E EFETUE OS ACERTOS!",
         [](const db::Row& r) { return linhaDocumento(r, "; VENCIMENTO: "); },
         false},
        {"(15)",
         {"6311", "6312", "6313", "6321"},
         1,
         "->O DETALHAMENTO DAS CONTAS 6311xx/6312xx/6313xx/6321xx (TAG: 15 - INSCRIÇÃO RP NAO PROCESSADO) NÃO PODEM "
         "POSSUIR SALDO INVERTIDO! ",
         "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E AJUSTES DE SALDOS "
         "<RESTOS A PAGAR 6311xx/6313xx/6321xx >\" E EFETUE OS ACERTOS!",
         [](const db::Row& r) { return linhaDocumento(r, "; DATA INSCR.: "); },
         false},
        {"(27)",
         {"5312", "5317", "5322", "5327"},
         -1,
         "->O DETALHAMENTO DAS CONTAS 5312xx/5317xx/5322xx/5327xx (TAG: 27 - DOTACAO UTILIZADA) NÃO PODEM POSSUIR "
         "SALDO INVERTIDO! ",
         "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO > CLIQUE NO MENU \"LANÇAMENTO DE ROTINA > VERIFICAÇÃO E AJUSTES DE SALDOS "
         "<RESTOS A PAGAR 5312xx/5317xx/5322xx/5327xx>\" E EFETUE OS ACERTOS!",
         [](const db::Row& r) {
             // This tag is broken down by budget classification, so the line reads neither the
             // date nor the document columns and cannot use linhaDocumento. VINGRUPO and VINCODIGO
             // are joined by a dot: 110 and 000 print as 110.000.
             return QStringLiteral("->CONTA: ") + texto(r, "BALCO") + QStringLiteral("; UG: ") + texto(r, "UG") +
                    QStringLiteral("; UO: ") + texto(r, "UO") + QStringLiteral("; UE: ") + texto(r, "UE") +
                    QStringLiteral("; FUNÇÃO: ") + texto(r, "CDFUNCAO") + QStringLiteral("; SUBFUNÇÃO: ") +
                    texto(r, "CDSUBFUNCAO") + QStringLiteral("; PROGRAMA: ") + texto(r, "CDPROGRAMA") +
                    QStringLiteral("; PROJATIV: ") + texto(r, "CDPROJATIV") + QStringLiteral("; CATEC: ") +
                    texto(r, "CDCATEC") + QStringLiteral("; FONGRUPO: ") + texto(r, "FONGRUPO") +
                    QStringLiteral("; VINGRUPO: ") + texto(r, "VINGRUPO") + u'.' + texto(r, "VINCODIGO") +
                    QStringLiteral(" COM SALDO FINAL:") + fmt(valor(r, "SALDO"));
         },
         true},
    };
    return t;
}

namespace {

QString processadoS(const Execucao&) { return QStringLiteral("S"); }
// An empty result makes diferencas leave out the RPROC condition. In 2009 the "não processados"
// listing therefore adds up commitments of either kind, while from 2010 on it keeps only those
// marked N.
QString processadoN2010(const Execucao& x) { return x.ano >= 2010 ? QStringLiteral("N") : QString(); }
// The totals want processed and unprocessed commitments together, hence no RPROC value in any
// year.
QString semRestricao(const Execucao&) { return {}; }

// The heading lines come from functions rather than fixed strings because one of them calls
// COMPLETA_CONTA; the text is thus formed when a listing is written, not when the table is built.
QString segundaProcessadosPorEmpenho() {
    return QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63210000!*");
}
QString segundaProcessadosPorDocumento() {
    return QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA ") +
           COMPLETA_CONTA(QStringLiteral("63210000!")) + u'*';
}
QString segundaNaoProcessadosPorEmpenho() {
    // These accounts are written by hand to mirror the groups of k631; a change to those prefixes
    // does not reach this text.
    return QStringLiteral(
        "DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63110000/63120000/63130000/63170000!*");
}
QString segundaNaoProcessadosPorDocumento() {
    return QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA 63110000/63120000/63130000!*");
}
QString segundaTotal() { return QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*"); }

// conta arrives with its closing quote included. For commitment 10 of 2013,
// primeiraProcessadosPorDocumento produces ->CONTA "63210000"-RESTOS A PAGAR PROCESSADO"
// EMPENHO:10/2013.
QString primeiraProcessado(const QString& conta, const QString& n, const QString& a) {
    return QStringLiteral("->CONTA \"") + conta + QStringLiteral("-RESTOS A PAGAR PROCESSADO\" EMPENHO:") + n + u'/' +
           a;
}
QString primeiraNaoProcessado(const QString& conta, const QString& n, const QString& a) {
    return QStringLiteral("->CONTA \"") + conta + QStringLiteral("-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:") + n +
           u'/' + a;
}
QString primeiraProcessadosPorEmpenho(const QString& n, const QString& a) {
    return primeiraProcessado(COMPLETA_CONTA(QStringLiteral("63210000\"")), n, a);
}
QString primeiraProcessadosPorDocumento(const QString& n, const QString& a) {
    return primeiraProcessado(QStringLiteral("63210000\""), n, a);
}
QString primeiraNaoProcessadosPorEmpenho(const QString& n, const QString& a) {
    return primeiraNaoProcessado(COMPLETA_CONTA(QStringLiteral("63130000/63110000/63170000\"")), n, a);
}
QString primeiraNaoProcessadosPorDocumento(const QString& n, const QString& a) {
    // Each code goes through COMPLETA_CONTA on its own here, while the per-commitment variant
    // hands it the whole list as a single string.
    return primeiraNaoProcessado(COMPLETA_CONTA(QStringLiteral("63110000")) + u'/' +
                                     COMPLETA_CONTA(QStringLiteral("63130000\"")) + u'/' +
                                     COMPLETA_CONTA(QStringLiteral("63170000\"")),
                                 n, a);
}
// Names no account because the totals span the four groups of k53, and the difference cannot be
// tied to one of them.
QString primeiraTotal(const QString& n, const QString& a) {
    return QStringLiteral("->RESTOS A PAGAR EMPENHO:") + n + u'/' + a;
}

}  // namespace

// Each kind of balance is compared from both directions, since diferencas reports only rows of the
// side it walks: the commitment listings reveal commitments missing from the journal, and the
// document listings reveal documents missing from the accounts module. In 2009 four entries run,
// the two with de2010 being skipped; from 2010 on all six do.
const std::vector<ListagemRestos>& listagensRestos() {
    using C = ListagemRestos::Chave;
    // Declared ahead of t because its initializer reads these lists, and local statics are
    // initialized in the order the code reaches them.
    static const QStringList k6321 = {"6321"};
    static const QStringList k631 = {"6311", "6312", "6313", "6317"};
    static const QStringList k53 = {"5312", "5317", "5322", "5327"};
    // The boolean after the prefixes is the direction of the journal amount: credit minus debit
    // for the 6xxx groups and debit minus credit for k53. The last two texts frame the amounts of
    // each line, so a total of 0 in the journal against 100 reads as SALDO A PAGAR NO "DIARIO":
    // with the first value, then NO "CONTAS"-> : with the second. The final entry repeats the
    // totals without PKEMP, so commitments sharing number and year are summed before they are
    // compared.
    static const std::vector<ListagemRestos> t = {
        {"processados por empenho", sempre, C::Empenho, k6321, true, processadoS, "PROCESSADO", 67, 74,
         segundaProcessadosPorEmpenho, primeiraProcessadosPorEmpenho,
         "  SALDO A PAGAR PROCESSADO NO \"DIARIO\": ", " NO \"CONTAS\"-> PROC: "},
        {"processados por documento", de2010, C::Documento, k6321, true, processadoS, "PROCESSADO", 67, 74,
         segundaProcessadosPorDocumento, primeiraProcessadosPorDocumento,
         "  SALDO A PAGAR PROCESSADO NO \"DIARIO\": ", " NO \"CONTAS\"-> PROC: "},
        {"não processados por empenho", sempre, C::Empenho, k631, true, processadoN2010, "NÃO PROCESSADO", 94, 94,
         segundaNaoProcessadosPorEmpenho, primeiraNaoProcessadosPorEmpenho,
         "  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": ", " NO \"CONTAS\"-> NÃO PROC: "},
        {"não processados por documento", de2010, C::Documento, k631, true, processadoN2010, "NÃO PROCESSADO", 67, 74,
         segundaNaoProcessadosPorDocumento, primeiraNaoProcessadosPorDocumento,
         "  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": ", " NO \"CONTAS\"-> PROC: "},
        {"total por documento", sempre, C::Documento, k53, false, semRestricao, "TOTAL", 67, 74, segundaTotal,
         primeiraTotal, "  SALDO A PAGAR NO \"DIARIO\": ", " NO \"CONTAS\"-> : "},
        {"total por empenho sem PKEMP", sempre, C::EmpenhoSemPkemp, k53, false, semRestricao, "TOTAL", 67, 74,
         segundaTotal, primeiraTotal, "  SALDO A PAGAR NO \"DIARIO\": ", " NO \"CONTAS\"-> : "},
    };
    return t;
}

}  // namespace zovran::reports::regras
