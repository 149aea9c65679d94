// The revenue kinds: 4 (revenue identifier by revenue code, whose journal codes are normalised
// first), 5 (revenue to collect) and 6 (revenue forecast, by the month of the forecast too), one row
// shape by revenue code, source of funds and, with the kind's switch on, application code; 18
// (daily revenue collection per revenue, source, application code and day) and 35 (anticipations
// of budget revenue, per contract, date, creditor, source of funds and application code).
#include "core/contascorrentes/TiposOrcamentariosComum.h"
#include "core/contascorrentes/TiposFonteCredorComum.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/monthly/TransacaoExecucao.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace tipos;
using namespace fontecredor;

namespace {

db::Value receita04(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    return receita(ctx, tipo, periodo, " - ");
}

// The journal's dotted or over-long revenue codes (every entity's entries of any account up to the
// period's end) rewritten to their first eight digits: one bound UPDATE per distinct code, with the
// client's journal lock lifted for the rewrite and put back on every path. The codes are found by
// the walk over the revenue-code index (a scan of the year's journal for them would cost more than
// the rest of the kind).
void normalizaReceitas(Contexto& ctx, const Tipo&) {
    // The codes are gathered before anything is written because the walk searches the same CODRE
    // column that the UPDATEs change. It runs in a transaction of its own, which has ended before
    // the rewrite starts, so it never meets a code that this method has just produced.
    QStringList codigos;
    // The size test comes first so that index 9 is read only when it exists. "1112.01.11" is taken
    // for its dots and "1112011100" for its tenth character, while an undotted nine-character
    // "111201110" is left as it stands. The walk has no date condition, so a code found only after
    // the period's end is collected too.
    percorreCodigosReceita(ctx, [&](const QString& codigo) {
        // A tenth character that is not a blank (trailing blanks do not count in a comparison).
        if (codigo.contains(u'.') || (codigo.size() >= 10 && codigo[9] != u' ')) codigos << codigo;
    });
    // With no code to rewrite, the method leaves before reparaDiario, so the journal lock is not
    // touched at all in the ordinary case.
    if (codigos.isEmpty()) return;
    ctx.run.reparaDiario([&](monthly::TransacaoExecucao& t) {
        // The dots go before the cut, so "1112.01.11.00" becomes "1112011100" and then "11120111";
        // cutting first would keep only "1112.01." and lose digits. The old code is bound as the
        // walk read it, since it is what the UPDATE matches on. Entries dated after DATA_FIM keep
        // their old code until a run whose period reaches them.
        for (const QString& codigo : codigos)
            t.exec(QStringLiteral("UPDATE CONDIA_TCE SET CODRE = ? WHERE DATAE <= ? AND CODRE = ?"),
                   {comum::SOMENTE_DIGITOS(codigo).left(8), ctx.DATA_FIM, codigo});
    });
}

}  // namespace

// Kind 4 has a single form, written out as one initializer, and does not go through linhaReceita,
// as it has neither source of funds nor application code. Its antesDasFases hook is what ties
// normalizaReceitas to this kind.
const Tipo& tipo04() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // Designated initializers must follow the order in which Tipo declares its fields, and a field
    // left out takes its default. The key cuts CODRE to ten characters, so entries whose codes
    // differ only after the tenth add up in one record.
    static const Tipo t{
        .numero = 4,
        .classeItem = &cc::TXMLCC_IdentificadorReceitas_t::typeInfo,
        .LABEL_TAG = "(4)IDENTIFICADORRECEITAS",
        .LABEL_LOG = "(4)IdentificadorReceitas",
        .PREFIX_ROW = "(4)IDENTIFICADORRECEITAS - ERRO: ",
        .PREFIX_MSG = "IDENTIFICADORRECEITAS(4): ",
        .palavrasTabela = "IDENTIFICADOR DE RECEITAS",
        .palavrasSolucao = nullptr,
        .rotulosIE = rotulosDeLancamento(),
        .obrigatorios = {{"CODRE", "**Campo Código da Receita (CODRE) não pode ser vazio"},
                         {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                         {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}},
        .ordemVerificacao = "ORDER BY 1 ",
        .chave = {{nullptr, "UG"},
                  {"CONDIA_TCE.BALCO", "BALCO"},
                  {"SUBSTRING(CONDIA_TCE.CODRE FROM 1 FOR 10)", "CODRE"}},
        .ordenado = true,
        .linhaDetalhe = "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; RECEITA: {CODRE} == SALDO: {SALDO}",
        .proprias = {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, &receita04}},
        .chaveAnterior = {"CLASSIFICACAO"},
        .descricao =
            "RECEITA >=  CLASSIFICAÇÃO: {CLASSIFICACAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
            "{ENTIDADE_TULK} ",
        .caudaDiferenca =
            ") PARA A RECEITA >= CLASSIFICAÇÃO: {CLASSIFICACAO}, CONTA CONTABIL: {CONTACONTABIL}, "
            "ENTIDADE TULK: {ENTIDADE_TULK}!",
        .comSaldo = "COM SALDO DE ",
        .emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                    {"ClassificacaoEconomicaReceita", "CLASSIFICACAO"},
                    {"ContaContabil", "CONTACONTABIL"}},
        .antesDasFases = &normalizaReceitas,
        .invertido = "COM SALDO FINAL INVERTIDO DE {SALDOFINAL} EM RELAÇÃO A SUA NATUREZA!",
    };
    return t;
}

namespace {

db::Value receita05(Contexto& ctx, const Tipo& tipo, const db::Row& p) { return receita(ctx, tipo, p, " - "); }
// Kind 6 passes its separator without the leading blank that kinds 4 and 5 have. A column's rule
// receives only the context, the kind and the row, so each separator has to be fixed in a small
// function of its own.
db::Value receita06(Contexto& ctx, const Tipo& tipo, const db::Row& p) { return receita(ctx, tipo, p, "- "); }

// What tells kind 5 from kind 6.
struct Receita {
    Identidade identidade;
    const char* cabecaReceita;  // the record description's head, up to the classification
    // Fills the CLASSIFICACAO column; it differs between the two kinds only by the separator
    // handed to receita.
    RegraColuna regraReceita;
    bool mes;  // the forecast's month (MES) in the key, the row and the item
};

// Builds one complete Tipo from the kind's own data and the application-code switch. The same two
// conditions, vinc and k.mes, come back in the checks, the key, the columns and the previous key,
// and those lists have to agree: a column added to one of them under a condition needs the same
// condition in the others.
Tipo linhaReceita(const Receita& k, bool vinc) {
    // A null group and a group of '000' give the same key value, so their entries are summed in
    // one record instead of two. The code below is treated alike.
    const char* vinGrupo = "COALESCE(CONDIA_TCE.VINGRUPO, '000')";
    const char* vinCodigo = "COALESCE(CONDIA_TCE.VINCODIGO, '000')";
    Tipo t = linhaBase(k.identidade);
    t.obrigatorios = {{"CODRE", "**Campo Código da Receita (CODRE) não pode ser vazio"},
                      {"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"}};
    if (vinc)
        t.obrigatorios.insert(
            t.obrigatorios.end(),
            {{"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio", nullptr, true},
             {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio", nullptr, true}});
    // The month is inserted between the application code and the account, which is why the list is
    // built in steps instead of being written whole.
    if (k.mes) t.obrigatorios.push_back({"MES", "**Campo Mês da Previsão de Receita (MES) não pode ser vazio"});
    t.obrigatorios.insert(t.obrigatorios.end(),
                          {{"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                           {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});

    // Each entry pairs an SQL expression with the name the rest of the Tipo uses for it. Those
    // names are what the {…} marks of linhaDetalhe and the source names in proprias refer to, so
    // renaming one here means renaming it there as well.
    t.chave = {{"CONDIA_TCE.BALCO", "BALCO"}, {nullptr, "UG"}, {"CONDIA_TCE.FONGRUPO", "FONGRUPO"}};
    if (k.mes) t.chave.push_back({"CONDIA_TCE.MES", "MES"});
    if (vinc) t.chave.insert(t.chave.end(), {{vinGrupo, "VINGRUPO"}, {vinCodigo, "VINCODIGO"}});
    // Only the first ten characters count, as in kind 4: two codes equal up to there share a
    // record even when the journal holds longer texts.
    t.chave.push_back({"SUBSTRING(CONDIA_TCE.CODRE FROM 1 FOR 10)", "CODRE"});

    // The text depends on both switches, so it is put together here and handed to guarda, since
    // the joined string itself is a temporary that ends with this statement. Kind 6 with the
    // application code gets "…; FONTE: {FONGRUPO}; VINCULO: {VINGRUPO}.{VINCODIGO}; MÊS: {MES};
    // RECEITA: {CODRE} == SALDO: {SALDO}"; kind 5 without it goes straight from FONTE to RECEITA.
    t.linhaDetalhe = guarda(std::string("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FONTE: {FONGRUPO}") +
                            (vinc ? "; VINCULO: {VINGRUPO}.{VINCODIGO}" : "") + (k.mes ? "; MÊS: {MES}" : "") +
                            "; RECEITA: {CODRE} == SALDO: {SALDO}");

    // A column is filled in one of two ways: from a key column, with a conversion and the message
    // for an empty value, or by a rule, in which case the source name and the message are null.
    // CLASSIFICACAO takes the second way, FONTERECURSOS the first.
    t.proprias = {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, k.regraReceita},
                  {"FONTERECURSOS", "FONGRUPO", Conversao::DoisCaracteres,
                   "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"}};
    if (vinc) t.proprias.push_back({"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoSemNeutros});
    if (k.mes)
        t.proprias.push_back(
            {"MESPREV", "MES", Conversao::Inteiro, "CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"});

    // These are names of the row's own columns, not of the journal's: each one must have its entry
    // in proprias above, which is why CODIGOAPLICACAO and MESPREV are added under the same
    // conditions as there.
    t.chaveAnterior = {"FONTERECURSOS", "CLASSIFICACAO"};
    if (vinc) t.chaveAnterior.push_back("CODIGOAPLICACAO");
    if (k.mes) t.chaveAnterior.push_back("MESPREV");

    // Each piece is the text that goes before a column and the column's name. The first text is
    // empty because both heads used below already end in "CLASSIFICAÇÃO: ".
    const std::vector<Peca> comVinculo = {{"", "CLASSIFICACAO"},
                                          {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                          {", CODIGO DE APLICAÇÃO: ", "CODIGOAPLICACAO"},
                                          {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                          {", ENTIDADE TULK: ", "ENTIDADE_TULK"}};
    const std::vector<Peca> semVinculo = {{"", "CLASSIFICACAO"},
                                          {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                          {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                          {", ENTIDADE TULK: ", "ENTIDADE_TULK"}};
    // One list serves the record description and the tail of the difference message, so the two
    // name the record by the same columns and differ only in their head and their closing blank or
    // exclamation mark.
    const auto& pecas = vinc ? comVinculo : semVinculo;
    t.descricao = identificacao(k.cabecaReceita, pecas, " ");
    t.caudaDiferenca = identificacao(") PARA A RECEITA >= CLASSIFICAÇÃO: ", pecas, "!");

    // The CodigoAplicacao entry stays in the list even for the form that has no such column; it is
    // the one entry here that carries the true flag.
    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"ClassificacaoEconomicaReceita", "CLASSIFICACAO"},
                 {"FonteRecursos", "FONTERECURSOS"},
                 {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true}};
    // Mes has to stand between CodigoAplicacao and ContaContabil, so the account is appended only
    // after it. Kind 5 goes directly from the application code to the account.
    if (k.mes) t.emissao.push_back({"Mes", "MESPREV", Saida::Inteiro});
    t.emissao.push_back({"ContaContabil", "CONTACONTABIL"});
    return t;
}

// The values go by position: identity, description head, rule for the classification, month
// switch. The head's two blanks after ">=" match kind 4's text, while kind 6 has only one.
const Receita kReceita05{{5, &cc::TXMLCC_ReceitaArrecadar_t::typeInfo, "(5)RECEITAARRECADAR", "(5)ReceitaArrecadar",
                          "(5)RECEITAARRECADAR - ERRO: ", "RECEITAARRECADAR(5): ", "RECEITA ARRECADAR"},
                         "RECEITA >=  CLASSIFICAÇÃO: ",
                         &receita05,
                         false};
const Receita kReceita06{{6, &cc::TXMLCC_PrevisaoReceitaOrcamentaria_t::typeInfo, "(6)PREVISAORECEITAORCAMENTARIA",
                          "(6)PrevisãoReceitaOrçamentária", "(6)PREVISAORECEITAORCAMENTARIA - ERRO: ",
                          "PREVISÃORECEITAORÇAMENTÁRIA(6): ", "PREVISÃO DE RECEITA ORÇAMENTARIA"},
                         "RECEITA >= CLASSIFICAÇÃO: ",
                         &receita06,
                         true};

const Tipo& variante05(const Contexto& ctx) {
    // Both forms are built together at the first call, and later calls only choose between them.
    // The switch is read from the context on each call, so runs with different settings can follow
    // one another in the same process.
    static const Tipo com = linhaReceita(kReceita05, true), sem = linhaReceita(kReceita05, false);
    return ctx.VINC_GERAL ? com : sem;
}

const Tipo& variante06(const Contexto& ctx) {
    static const Tipo com = linhaReceita(kReceita06, true), sem = linhaReceita(kReceita06, false);
    // The forecast obeys a switch of its own, VINC_PREVRECORC, so kind 6 may carry the application
    // code while kind 5 does not, or the reverse.
    return ctx.VINC_PREVRECORC ? com : sem;
}

}  // namespace

// No context is passed here, so the application-code switch cannot be read yet. The Tipo handed
// out has the form without that code, and its variante function gives the right form once there is
// a context.
const Tipo& tipo05() {
    static const Tipo t = [] {
        Tipo r = linhaReceita(kReceita05, false);
        r.variante = &variante05;
        return r;
    }();
    return t;
}

// Works as tipo05 does, with the forecast's own switch behind variante. The month belongs to both
// forms, as it depends on the kind and not on the switch.
const Tipo& tipo06() {
    static const Tipo t = [] {
        Tipo r = linhaReceita(kReceita06, false);
        r.variante = &variante06;
        return r;
    }();
    return t;
}

namespace {

// CLASSIFICACAO: the revenue code as read, checked against the court's revenue table.
db::Value classificacao18(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString codre = periodo["CODRE"].toString();
    // The look-up drops the dots and keeps eight characters, so "1112.01.11.00" is searched as
    // "11120111". An empty code is refused as well. A refusal also sets the run's state to
    // DadosIncorretos inside DEVOLVE_CODRE; the message and ERRO_TAG are added here.
    if (!ctx.codigos->DEVOLVE_CODRE(ctx.run, codre)) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("MÓDULO CONTAS -  CODIGO DE RECEITA ") +
                     codre + QStringLiteral(" INVÁLIDO PARA ZOVRAN"));
        ctx.ERRO_TAG = true;
    }
    // The code goes into the row unchanged whether or not it passed, so a refused code is still
    // visible in the record.
    return codre;
}

// The revenue register's total against the journal's revenue accounts, after the zero rows go.
void totalReceitas18(Contexto& ctx, const Tipo&) {
    // The flag is only ever raised here, so an error found earlier is not cleared by totals that
    // agree. VERIFICA_TOTAL_RECEITAS compares the sums rounded to cents and logs both amounts
    // itself when they differ. It also returns true when the selected entity's code is not a
    // number, as there is nothing to compare.
    if (!VERIFICA_TOTAL_RECEITAS(ctx)) ctx.ERRO_TAG = true;
}

}  // namespace

const Tipo& tipo18() {
    static const Tipo t = [] {
        Tipo t = linha({18, &cc::TXMLCC_ArrecadacaoDiaria_t::typeInfo, "(18)ARRECADACAODIARIA", "(18)ArrecadacaoDiaria",
                        "(18)ARRECADAÇÃODIARIA - ERRO: ", "ARRECADACAODIARIA(18): ", "ARRECADAÇÃO DIÁRIA"});
        t.obrigatorios = junta({obrigatoriosVinculo(),
                                {{"CODRE", "**Campo Código da Receita (CODRE) não pode ser vazio"},
                                 {"DATA_XML", "**Campo Data da Arrecadação (DATA_XML) não pode ser vazio"}},
                                obrigatoriosConta()});
        // Unlike kinds 4 to 6, the revenue code is taken whole and the application code without
        // COALESCE, so a null group and '000' are not merged. DATA_XML in the key is what splits
        // the collection by day.
        t.chave = {{nullptr, "UG"},
                   {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                   {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                   {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                   {"CONDIA_TCE.CODRE", "CODRE"},
                   {"CONDIA_TCE.DATA_XML", "DATA_XML"},
                   {"CONDIA_TCE.BALCO", "BALCO"}};
        t.linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; RECEITA: {CODRE}; FONTE: {FONGRUPO}; "
            "VINCULO: {VINGRUPO}.{VINCODIGO}; DATA: {DATA_XML} == SALDO: {SALDO}";
        // The day travels under three names: DATA_XML in the key, MESDIA in the row and MesDia in
        // the item.
        t.proprias = {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, &classificacao18},
                      {"FONTERECURSOS", "FONGRUPO", Conversao::DoisDigitos,
                       "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"},
                      {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoDoDiario},
                      {"MESDIA", "DATA_XML", Conversao::Data, "CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"}};
        t.chaveAnterior = {"CLASSIFICACAO", "MESDIA", "FONTERECURSOS", "CODIGOAPLICACAO"};
        t.descricao =
            "CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE DE RECURSO: {FONTERECURSOS}, CÓDIGO DE APLICAÇÃO: "
            "{CODIGOAPLICACAO}, MÊS/DIA: {MESDIA}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
            "{ENTIDADE_TULK} ";
        t.caudaDiferenca =
            ") PARA A RECEITA >= CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE DE RECURSO: {FONTERECURSOS}, "
            "CÓDIGO DE APLICAÇÃO: {CODIGOAPLICACAO}, MÊS/DIA: {MESDIA}, CONTA CONTABIL: "
            "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!";
        t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                     {"ClassificacaoEconomicaReceita", "CLASSIFICACAO"},
                     {"FonteRecursos", "FONTERECURSOS"},
                     {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                     {"MesDia", "MESDIA"},
                     {"ContaContabil", "CONTACONTABIL"}};
        t.aposZerados = &totalReceitas18;
        return t;
    }();
    return t;
}

namespace {

// CODIGOAPLICACAO of kind 35: both blank is a row error with its own longer start; every other pair
// is checked.
db::Value aplicacao35(Contexto& ctx, const Tipo& tipo, const db::Row& p) {
    return codigoAplicacaoComVazio(ctx, tipo, p, "(35)ANTECRECEITAORC - ERRO: ");
}

// The contract number is one element with two parts, which a plain pair of element and column
// cannot express. The emission list therefore gives this function in place of a column, and the
// names read here must be those set in proprias.
void emiteContrato(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const auto n = item.childAs<cc::TXMLNumeroContrato_t_gen>("NumeroContrato");
    n.setNumero(r["NUMEROCONTRATO"].toString());
    n.setAno(r["ANOCONTRATO"].toString());
}

}  // namespace

const Tipo& tipo35() {
    static const Tipo t = [] {
        Tipo t = linhaCalculada(
            {35, &cc::TXMLCC_AntecipacaoReceitaOrcamentaria_t::typeInfo, "(35)ANTECIPACAORECEITAORCAMENTARIA",
             "(35)AntecipaçãoReceitaOrçamentária",
             "(35)ANTECRECEITAOR - ERRO: ", "ANTECIPACAORECEITAORCAMENTARIA(35): ", "ANTECIPAÇÃO DE RECEITA"});
        t.obrigatorios = junta({{{"NUMCONTRATO", "**Campo Número do Contrato (NUMCONTRATO) não pode ser vazio"},
                                 {"ANO_CONTRATO", "**Campo Ano do contrato (ANO_CONTRATO) não pode ser vazio"}},
                                obrigatoriosAplicacao(false),
                                {kObrigatorioFonte},
                                obrigatoriosCredor(),
                                {{"DATA_XML", "**Campo Data da Antecipação (DATA_XML) não pode ser vazio"}},
                                obrigatoriosConta()});
        t.chave = {{nullptr, "UG"},
                   {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                   {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                   {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                   {"CONDIA_TCE.NUMCONTRATO", "NUMCONTRATO"},
                   {"CONDIA_TCE.ANO_CONTRATO", "ANO_CONTRATO"},
                   {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"},
                   {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"},
                   {"CONDIA_TCE.DATA_XML", "DATA_XML"},
                   {"CONDIA_TCE.BALCO", "BALCO"}};
        // This kind prints no closing-detail line, so the text stays null and semDetalhamento says
        // so; a change to one calls for a change to the other.
        t.linhaDetalhe = nullptr;
        t.semDetalhamento = true;
        // The creditor's columns come first and the kind's own are appended. TIPOCREDOR and
        // NUMEROCREDOR, used in the previous key and the description below, have no entry in the
        // appended list and so depend on this call.
        t.proprias = colunasCredor(false);
        t.proprias.insert(t.proprias.end(),
                          {colunaFonte(false),
                           {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &aplicacao35},
                           {"NUMEROCONTRATO", "NUMCONTRATO", Conversao::Texto, campoVazio("NUMCONTRATO")},
                           {"ANOCONTRATO", "ANO_CONTRATO", Conversao::Texto, campoVazio("ANO_CONTRATO")},
                           {"DATA", "DATA_XML", Conversao::Data, campoVazio("DATA_XML")}});
        t.chaveAnterior = {"NUMEROCONTRATO", "ANOCONTRATO",   "DATA",           "TIPOCREDOR",
                           "NUMEROCREDOR",   "FONTERECURSOS", "CODIGOAPLICACAO"};
        descreve(t, QStringLiteral("ANTECIPAÇÃO RECEITA"),
                 QStringLiteral("CONTRATO: {NUMEROCONTRATO}/{ANOCONTRATO}, FONTE DE RECURSO: {FONTERECURSOS}, "
                                "CÓDIGO DE APLICAÇÃO: {CODIGOAPLICACAO}, DATA: {DATA}, TIPO CREDOR: {TIPOCREDOR}, "
                                "NUMERO CREDOR: {NUMEROCREDOR}"),
                 "A");
        // Credor and NumeroContrato have a null column because their functions write the whole
        // element from several columns of the row.
        t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                     {"Credor", nullptr, Saida::Texto, false, &emiteCredor},
                     {"FonteRecursos", "FONTERECURSOS"},
                     kEmiteAplicacao,
                     {"NumeroContrato", nullptr, Saida::Texto, false, &emiteContrato},
                     {"Data", "DATA"},
                     {"ContaContabil", "CONTACONTABIL"}};
        return t;
    }();
    return t;
}

}  // namespace zovran::contascorrentes
