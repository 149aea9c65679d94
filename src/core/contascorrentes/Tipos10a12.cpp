// Kinds 10 (commitment reinforcement), 11 (commitment annulment) and 12 (monthly disbursement
// schedule, with or without the application code by VINC_CRODES).
#include "core/contascorrentes/Empenhos.h"
#include "core/comum/Procedimentos.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

// Drops the outer blanks before a test, so a column holding only blanks counts as empty. The row
// itself is untouched: fonte12 tests the trimmed text but pads the text as read.
QString aparado(const db::Row& r, const char* coluna) { return r[coluna].toString().trimmed(); }

// FONTERECURSOS: the source as read, left-filled with zeros to two characters.
db::Value fonte12(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    // The test is on the trimmed text, so "  " is refused just like an empty or null source.
    if (aparado(periodo, "FONGRUPO").isEmpty()) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) +
                     QStringLiteral("CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"));
        // The failure is kept in the shared context besides the log line, because the function
        // still returns normally, with an empty value in place of the source.
        ctx.ERRO_TAG = true;
        return {};
    }
    // The two is a minimum width: "1" becomes "01", while "01" stays as it is.
    return comum::COMPLETA_ZEROS(2, periodo["FONGRUPO"].toString());
}

// CODIGOAPLICACAO (switch on): the group and desdobro checked, unless the pair stands for no code
// ("999"/"999", or "000"/"000" as the query gives a null pair); group "001" is the group-001 code.
db::Value codigoAplicacao12(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    // With the switch off, the query built by tipoCronograma(false) has neither VINGRUPO nor
    // VINCODIGO in its key, so this return must come before any read of those columns.
    if (!ctx.VINC_CRODES) return {};
    const QString grupo = periodo["VINGRUPO"].toString();
    // The joined code is the group as read followed by the trimmed desdobro: group "110" with
    // desdobro " 001 " gives "110001". The two parts are also passed apart, since the pair is
    // judged by its parts.
    return codigoAplicacao(ctx, tipo, grupo, periodo["VINCODIGO"].toString(), grupo + aparado(periodo, "VINCODIGO"),
                           true);
}

// Kind 12 with the switch on (the application code in the key) or off.
Tipo tipoCronograma(bool vinculo) {
    // Starts from an empty row, so every field not assigned below keeps its default. The lists are
    // then built in steps, and the order of those steps is the order of their columns.
    Tipo t{};
    identifica(t, {12, &cc::TXMLCC_CronogramaDesembolsoMensal_t::typeInfo,
                   "(12)CRONOGAMADESEMBOLSOMENSAL", "(12)CronogramaDesembolsoMensal",
                   "(12)CRONOGRAMADESEMBOLSOMENSAL - ERRO: ", "CRONOGRAMADESEMBOLSOMENSAL(12): ",
                   "CRONOGRAMA DE DESEMBOLSO MENSAL"});
    t.palavrasSolucao = "CRONOGRAMA DE DESEMBOLSO";
    t.rotulosIE = rotulosDeLancamento();
    // Sorts by position, not by name: putting another column first in the SELECT would change the
    // order of the result.
    t.ordemVerificacao = "ORDER BY 1 ";
    t.ordenado = true;
    // The names on the left are the ones used again by emissao, chaveAnterior and the braces of
    // the balance texts, so a rename must reach all of them. The source and the application code
    // name no journal column, because their functions read the row themselves; the other two are
    // read from the named column and converted.
    t.proprias = {{"GRUPODESPESA", "GRUPO_DES", Conversao::Inteiro,
                   "CAMPO \"GRUPO_DES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
                  {"FONTERECURSOS", nullptr, Conversao::Texto, nullptr, &fonte12},
                  {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacao12},
                  {"MESCRODES", "MES", Conversao::Inteiro, "CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}};
    t.comSaldo = "COM SALDO DE ";
    // Pairs an element with the staging column it is filled from. CodigoAplicacao stays in the
    // list for both variants, although its column is empty when the switch is off.
    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"GrupoDespesa", "GRUPODESPESA", Saida::Inteiro},
                 {"FonteRecursos", "FONTERECURSOS"},
                 {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                 {"Mes", "MESCRODES", Saida::Inteiro},
                 {"ContaContabil", "CONTACONTABIL"}};
    t.modoB = true;
    t.rotuloSemBranco = true;
    // Set before the variants part, so both share this text, and it names no application code even
    // when the switch is on.
    t.naoEncontrado = "CRONOGRAMA >={CONTACONTABIL} GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: "
                      "{FONTERECURSOS}, MÊS DE REF.: {MESCRODES} COM SALDO DE {SALDOINICIAL} E NÃO ENCONTRANDO NO "
                      "XML ANTERIOR!";
    t.solucaoInvertido = "ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E "
                         "AJUSTE DE SALDOS <CRONOGRAMA DE DESEMBOLSO>\" E EFETUE OS DEVIDOS ACERTOS";
    // The required columns: a null application code alone does not list an entry.
    t.obrigatorios = {{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"}};
    // The key grows in three steps. With the switch on it ends as BALCO, VINGRUPO, VINCODIGO,
    // FONGRUPO, GRUPO_DES, MES, UG; with it off the two VIN columns are left out and the other
    // five keep their order.
    t.chave = {{"CONDIA_TCE.BALCO", "BALCO"}};
    if (vinculo) {
        t.obrigatorios.push_back({.coluna = "VINGRUPO",
                                  .linha = "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
                                  .soLinha = true});
        t.obrigatorios.push_back({.coluna = "VINCODIGO",
                                  .linha = "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
                                  .soLinha = true});
        // A null group and a stored '000' fall into the same key value. codigoAplicacao12 thus
        // receives "000"/"000" for a null pair, which it takes as no code.
        t.chave.push_back({"COALESCE(CONDIA_TCE.VINGRUPO, '000')", "VINGRUPO"});
        t.chave.push_back({"COALESCE(CONDIA_TCE.VINCODIGO, '000')", "VINCODIGO"});
    }
    // Appended, not assigned, so that the source line and the two optional application-code lines
    // added above stay at the head of the list.
    t.obrigatorios.insert(t.obrigatorios.end(),
                          {{"GRUPO_DES", "**Campo Grupo da Despesa (GRUPO_DES) não pode ser vazio"},
                           {"MES", "**Campo Mês de Referência (MES) não pode ser vazio"},
                           {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                           {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});
    // UG carries no SQL expression here, only its name; the other key columns give both.
    t.chave.insert(t.chave.end(), {{"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                                   {"CONDIA_TCE.GRUPO_DES", "GRUPO_DES"},
                                   {"CONDIA_TCE.MES", "MES"},
                                   {nullptr, "UG"}});
    if (vinculo) {
        // The detail line is filled from journal names such as {FONGRUPO}, while the description
        // and the difference text below use the staging names such as {FONTERECURSOS}. The two
        // sets cannot be swapped.
        t.linhaDetalhe = "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FONTE: {FONGRUPO}; VINCULO: "
                         "{VINGRUPO}.{VINCODIGO}; GRUPO DES.: {GRUPO_DES}; MÊS: {MES} == SALDO: {SALDO}";
        // The application code must be part of this key when it is part of the query key;
        // otherwise two records that differ only in their code would match the same earlier
        // record.
        t.chaveAnterior = {"GRUPODESPESA", "FONTERECURSOS", "CODIGOAPLICACAO", "MESCRODES"};
        t.descricao = "CRONOGRAMA >={CONTACONTABIL} GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: {FONTERECURSOS}, "
                      "CÓD. APLICAÇÃO: {CODIGOAPLICACAO}, MÊS DE REF.: {MESCRODES} ";
        t.caudaDiferenca = ") PARA O CRONOGRAMA >= GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: {FONTERECURSOS}, "
                           "CODIGO DE APLICAÇÃO: {CODIGOAPLICACAO}, MÊS DE REF.: {MESCRODES}, CONTA CONTABIL: "
                           "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!";
    } else {
        t.linhaDetalhe = "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FONTE: {FONGRUPO}; GRUPO DES.: "
                         "{GRUPO_DES}; MÊS: {MES} == SALDO: {SALDO}";
        // Without the switch codigoAplicacao12 returns an empty value for each row, so the code
        // could not tell records apart and is left out of the key.
        t.chaveAnterior = {"GRUPODESPESA", "FONTERECURSOS", "MESCRODES"};
        t.descricao = "CRONOGRAMA >={CONTACONTABIL} GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: "
                      "{FONTERECURSOS}, MÊS DE REF.: {MESCRODES} ";
        t.caudaDiferenca = ") PARA O CRONOGRAMA >= GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: {FONTERECURSOS}, "
                           "MÊS DE REF.: {MESCRODES}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
                           "{ENTIDADE_TULK}!";
    }
    return t;
}

// Reads the switch on each call, so a context with another setting gets the other row without
// anything being rebuilt.
const Tipo& cronogramaDoContexto(const Contexto& ctx) {
    // Both variants are built on the first call, whichever is asked for, and live until the
    // program ends, so the returned reference stays valid.
    static const Tipo com = tipoCronograma(true), sem = tipoCronograma(false);
    return ctx.VINC_CRODES ? com : sem;
}

}  // namespace

// Kinds 10 and 11, twins: their differences are their texts, their date and where they ask to go on.
const Tipo& tipo10() {
    // Built on the first call and shared afterwards. The designated initializers must follow the
    // order in which the fields are declared, and a field left out takes its default.
    static const Tipo t = tipoEmpenho({
        .identidade =
            {
                .numero = 10,
                .classeItem = &cc::TXMLCC_ReforcoEmpenho_t::typeInfo,
                .LABEL_TAG = "(10)REFORCOEMPENHO",
                .LABEL_LOG = "(10)ReforçoEmpenho",
                .PREFIX_ROW = "(10)REFORÇOEMPENHO - ERRO: ",
                .PREFIX_MSG = "REFORCOEMPENHO(10): ",
                .palavrasTabela = "REFORÇO DE EMPENHO",
            },
        .colunaData = "DATAEMISSAOREFORCO",
        .elementoData = "DataEmissaoReforco",
        .linhaData = "**Campo Data de Emissão (DATA_XML) não pode ser vazio",
        .nome = "REFORÇO >= ",
        .artigo = "O ",
        .registro = "ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}, EMPENHO: {NUMEROEMPENHO}, ANO EMPENHO: {ANOEMPENHO}, DATA: "
                    "{DATAEMISSAOREFORCO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}",
        .porAno = false,
        .PREFIX_GRAVACAO = "REFORÇOEMPENHO(10): ",
        .pergunta = Pergunta::AposDetalhamento,
    });
    return t;
}

const Tipo& tipo11() {
    // PREFIX_GRAVACAO is not given here, unlike in kind 10, so it keeps its default. The name in
    // colunaData also stands in braces inside registro, and both must change together.
    static const Tipo t = tipoEmpenho({
        .identidade =
            {
                .numero = 11,
                .classeItem = &cc::TXMLCC_AnulacaoEmpenho_t::typeInfo,
                .LABEL_TAG = "(11)ANULACAOEMPENHO",
                .LABEL_LOG = "(11)AnulaçãoEmpenho",
                .PREFIX_ROW = "(11)ANULAÇÃOEMPENHO - ERRO: ",
                .PREFIX_MSG = "ANULACAOEMPENHO(11): ",
                .palavrasTabela = "ANULAÇÃO DE EMPENHO",
            },
        .colunaData = "DATAEMISSAOANULACAO",
        .elementoData = "DataEmissaoAnulacao",
        .linhaData = "**Campo Data de Emissão (DATA_XML) não pode ser vazio",
        .nome = "ANULAÇÃO >= ",
        .artigo = "A ",
        .registro = "ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}, EMPENHO: {NUMEROEMPENHO}, ANO EMPENHO: {ANOEMPENHO}, DATA: "
                    "{DATAEMISSAOANULACAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}",
        .porAno = false,
        .pergunta = Pergunta::AposVerificacao,
    });
    return t;
}

const Tipo& tipo12() {
    // This function receives no context and so cannot choose a variant. It hands out the
    // switch-off row with a pointer to cronogramaDoContexto, through which a caller holding a
    // context gets the right one. The two rows returned there do not have the pointer set by
    // tipoCronograma, so the choice is made once and does not lead back to the chooser.
    static const Tipo t = [] {
        Tipo r = tipoCronograma(false);
        r.variante = &cronogramaDoContexto;
        return r;
    }();
    return t;
}

}  // namespace zovran::contascorrentes
