// Kinds 5 (revenue to collect) and 6 (revenue forecast, by the month of the forecast too): one row
// shape, by revenue code, source of funds and, with the kind's switch on, application code.
#include "core/contascorrentes/Tipos03a09.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

using namespace tipos;

db::Value receita05(Contexto& ctx, const Tipo& tipo, const db::Row& p) { return receita(ctx, tipo, p, " - "); }
db::Value receita06(Contexto& ctx, const Tipo& tipo, const db::Row& p) { return receita(ctx, tipo, p, "- "); }

// What tells kind 5 from kind 6.
struct Receita {
    Identidade identidade;
    const char* cabecaReceita;  // the record description's head, up to the classification
    RegraColuna regraReceita;
    bool mes;                   // the forecast's month (MES) in the key, the row and the item
};

Tipo linhaReceita(const Receita& k, bool vinc) {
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
    if (k.mes) t.obrigatorios.push_back({"MES", "**Campo Mês da Previsão de Receita (MES) não pode ser vazio"});
    t.obrigatorios.insert(t.obrigatorios.end(),
                          {{"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                           {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});

    t.chave = {{"CONDIA_TCE.BALCO", "BALCO"}, {nullptr, "UG"}, {"CONDIA_TCE.FONGRUPO", "FONGRUPO"}};
    if (k.mes) t.chave.push_back({"CONDIA_TCE.MES", "MES"});
    if (vinc) t.chave.insert(t.chave.end(), {{vinGrupo, "VINGRUPO"}, {vinCodigo, "VINCODIGO"}});
    t.chave.push_back({"SUBSTRING(CONDIA_TCE.CODRE FROM 1 FOR 10)", "CODRE"});

    t.linhaDetalhe = guarda(std::string("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FONTE: {FONGRUPO}") +
                            (vinc ? "; VINCULO: {VINGRUPO}.{VINCODIGO}" : "") + (k.mes ? "; MÊS: {MES}" : "") +
                            "; RECEITA: {CODRE} == SALDO: {SALDO}");

    t.proprias = {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, k.regraReceita},
                  {"FONTERECURSOS", "FONGRUPO", Conversao::DoisCaracteres,
                   "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"}};
    if (vinc) t.proprias.push_back({"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoSemNeutros});
    if (k.mes)
        t.proprias.push_back(
            {"MESPREV", "MES", Conversao::Inteiro, "CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"});

    t.chaveAnterior = {"FONTERECURSOS", "CLASSIFICACAO"};
    if (vinc) t.chaveAnterior.push_back("CODIGOAPLICACAO");
    if (k.mes) t.chaveAnterior.push_back("MESPREV");

    const std::vector<Peca> comVinculo = {{"", "CLASSIFICACAO"},
                                                    {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                                    {", CODIGO DE APLICAÇÃO: ", "CODIGOAPLICACAO"},
                                                    {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                                    {", ENTIDADE TULK: ", "ENTIDADE_TULK"}};
    const std::vector<Peca> semVinculo = {{"", "CLASSIFICACAO"},
                                                    {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                                    {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                                    {", ENTIDADE TULK: ", "ENTIDADE_TULK"}};
    const auto& pecas = vinc ? comVinculo : semVinculo;
    t.descricao = identificacao(k.cabecaReceita, pecas, " ");
    t.caudaDiferenca = identificacao(") PARA A RECEITA >= CLASSIFICAÇÃO: ", pecas, "!");

    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"ClassificacaoEconomicaReceita", "CLASSIFICACAO"},
                 {"FonteRecursos", "FONTERECURSOS"},
                 {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true}};
    if (k.mes) t.emissao.push_back({"Mes", "MESPREV", Saida::Inteiro});
    t.emissao.push_back({"ContaContabil", "CONTACONTABIL"});
    return t;
}

const Receita kReceita05{{5, &cc::TXMLCC_ReceitaArrecadar_t::typeInfo,
                          "(5)RECEITAARRECADAR", "(5)ReceitaArrecadar", "(5)RECEITAARRECADAR - ERRO: ",
                          "RECEITAARRECADAR(5): ", "RECEITA ARRECADAR"},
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
    static const Tipo com = linhaReceita(kReceita05, true), sem = linhaReceita(kReceita05, false);
    return ctx.VINC_GERAL ? com : sem;
}

const Tipo& variante06(const Contexto& ctx) {
    static const Tipo com = linhaReceita(kReceita06, true), sem = linhaReceita(kReceita06, false);
    return ctx.VINC_PREVRECORC ? com : sem;
}

}  // namespace

const Tipo& tipo05() {
    static const Tipo t = [] {
        Tipo r = linhaReceita(kReceita05, false);
        r.variante = &variante05;
        return r;
    }();
    return t;
}

const Tipo& tipo06() {
    static const Tipo t = [] {
        Tipo r = linhaReceita(kReceita06, false);
        r.variante = &variante06;
        return r;
    }();
    return t;
}

}  // namespace zovran::contascorrentes
