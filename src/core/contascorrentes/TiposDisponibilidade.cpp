// The availability kinds: 1 (financial availability per source of funds and application code) and 2 (bank domicile
// per bank, agency and account).
#include "core/contascorrentes/Comum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

// Lets blank columns count as empty. The unnamed namespace keeps this helper local to its source
// file; the schedules define one with the same name and signature, and the two would clash if both
// files were compiled as a single unit.
QString aparado(const db::Row& r, const char* coluna) { return r[coluna].toString().trimmed(); }

// The second application-code check at the end of the row.
void fimDaLinha01(Contexto& ctx, const Tipo&, const db::Row& periodo, const Registro&) {
    // The check is skipped only when both parts are blank. If just one is filled, say a blank
    // group with desdobro "000", the joined text is not empty and the check goes ahead.
    if ((aparado(periodo, "VINGRUPO") + aparado(periodo, "VINCODIGO")).isEmpty()) return;
    // VINCODIGO helps decide whether the check runs, but the group alone is checked, as read. A
    // failure raises the shared flag, which this function never lowers, so an error set earlier in
    // the row stays.
    if (!ctx.run.VERIFICA_CODIGO_APLICACAO(periodo["VINGRUPO"].toString(),
                                           QStringLiteral("ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDO")))
        ctx.ERRO_TAG = true;
}

// CODIGOBANCO: a blank code is the first bank's; a code outside the accepted list is refused.
db::Value banco02(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    // A local copy that is not const, because VALIDA_BANCO may put the first bank's code in place
    // of a blank one. The value returned is therefore this copy and not the column.
    QString banco = periodo["BANCO"].toString();
    if (monthly::MonthlyRun::VALIDA_BANCO(banco)) return banco;
    // The message reads BANCO from the row again, so it shows the code exactly as the journal has
    // it, next to the account it belongs to.
    ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("MÓDULO CONTAS - CONTA CORRENTE - ") +
                 periodo["CONTA_XML"].toString() + QStringLiteral(" BANCO INVÁLIDO->") + periodo["BANCO"].toString());
    // The row goes on with an empty CODIGOBANCO. The flag is what records the failure, since an
    // empty value by itself tells the caller nothing.
    ctx.ERRO_TAG = true;
    return {};
}

}  // namespace

// Describes kind 1, built once and shared by all callers. The application code is handled at two
// points: codigoAplicacaoDoDiario fills CODIGOAPLICACAO among the own columns, and fimDaLinha01
// checks the group again at the end of the row. Unlike the schedules, the key takes VINGRUPO and
// VINCODIGO without COALESCE, so a null is not merged with '000'; both are listed as required
// instead. The sort goes by column position, so a change in the order of the selected columns
// changes the sorting without any error. The entry labels are spelled out here, where kinds 2 and
// 3 take them from rotulosDeLancamento.
const Tipo& tipo01() {
    static const Tipo t{
        .numero = 1,
        .classeItem = &cc::TXMLCC_DisponibilidadeFinanceira_t::typeInfo,
        .LABEL_TAG = "(1)DISPONIBILIDADEFINANCEIRA",
        .LABEL_LOG = "(1)DisponibilidadeFinanceira",
        .PREFIX_ROW = "(1)DISPONIBILIDADEFINANCEIRA - ERRO: ",
        .PREFIX_MSG = "DISPONIBILIDADE(1): ",
        .palavrasTabela = "DISPONIBILIDADE",
        .palavrasSolucao = "DISPONIBILIDADE FINANCEIRA",
        .rotulosIE = {{1, "SALDO DE BALANÇO"},
                      {2, "LANÇ.INICIAL ORÇAMENTARIO"},
                      {4, "LANÇ.ROTINA MENSAL"},
                      {10, "INDEP.EXECUÇÃO (MENSAL)"},
                      {32, "INDEP.EXECUÇÃO (13º)"},
                      {33, "LANÇ.ROTINA 13º"},
                      {34, "LANÇ.ROTINA 14º"}},
        .obrigatorios = {{"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio"},
                         {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio"},
                         {"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"},
                         {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                         {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}},
        .ordemVerificacao = "ORDER BY 1,2,3,4,5",
        .chave = {{"CONDIA_TCE.BALCO", "BALCO"},
                  {nullptr, "UG"},
                  {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                  {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                  {"CONDIA_TCE.VINCODIGO", "VINCODIGO"}},
        .ordenado = true,
        .linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTABIL: {BALCO}; FONTE: {FONGRUPO}; VINCULO: "
            "{VINGRUPO}.{VINCODIGO} == SALDO: {SALDO}",
        .proprias = {{"FONTERECURSOS", "FONGRUPO", Conversao::DoisDigitos,
                      "CAMPO \"FONGRUPO\" DO DIÁRIO NÃO PODE SER VAZIO"},
                     {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoDoDiario}},
        .chaveAnterior = {"FONTERECURSOS", "CODIGOAPLICACAO"},
        .descricao =
            "AGRUPAMENTO (UG: {UG}, CONTA: {CONTACONTABIL}, FONTE: {FONTERECURSOS}, VINCULO: "
            "{CODIGOAPLICACAO}) ",
        .caudaDiferenca = ") (UG: {UG}, CONTA: {CONTACONTABIL}, FONTE: {FONTERECURSOS}, VINCULO: {CODIGOAPLICACAO})!",
        .comSaldo = "COM SALDO: ",
        .emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                    {"FonteRecursos", "FONTERECURSOS"},
                    {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                    {"ContaContabil", "CONTACONTABIL"}},
        .fimDaLinha = &fimDaLinha01,
    };
    // The reference stays valid until the program ends. The object is constant and common to all
    // runs, so anything that belongs to one run has to live in the Contexto passed to the hooks.
    return t;
}

// Describes kind 2, whose key is the full bank domicile. The two check digits are part of the key
// and of the previous key, so accounts that differ in a digit alone remain separate. They are
// nevertheless optional: they are missing from obrigatorios and have no empty-field message. The
// bank is grouped by BANCO as read, while the staging column CODIGOBANCO holds what banco02
// returns. Names change on the way, as CONTA_XML becomes CONTACORRENTE, so linhaDetalhe uses the
// first and descricao the second.
const Tipo& tipo02() {
    static const Tipo t{
        .numero = 2,
        .classeItem = &cc::TXMLCC_DomicilioBancario_t::typeInfo,
        .LABEL_TAG = "(2)DOMICILIOBANCARIO",
        .LABEL_LOG = "(2)DomicilioBancario",
        .PREFIX_ROW = "(2)DOMICILIOBANCARIO - ERRO: ",
        .PREFIX_MSG = "DOMICILIOBANCARIO(2): ",
        .palavrasTabela = "DOMICILIO BANCÁRIO",
        .palavrasSolucao = "DOMICILIO BANCARIO",
        .rotulosIE = rotulosDeLancamento(),
        .obrigatorios = {{"BANCO", "**Campo Código do Banco (BANCO) não pode ser vazio"},
                         {"AGENCIA", "**Campo Código da Agência (AGENCIA) não pode ser vazio"},
                         {"CONTA_XML", "**Campo Conta Corrente (CONTA_XML) não pode ser vazio"},
                         {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                         {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}},
        .ordemVerificacao = "ORDER BY 1 ",
        .chave = {{nullptr, "UG"},
                  {"CONDIA_TCE.BANCO", "BANCO"},
                  {"CONDIA_TCE.AGENCIA", "AGENCIA"},
                  {"CONDIA_TCE.DVAGENCIA", "DVAGENCIA"},
                  {"CONDIA_TCE.CONTA_XML", "CONTA_XML"},
                  {"CONDIA_TCE.DVCONTA_XML", "DVCONTA_XML"},
                  {"CONDIA_TCE.BALCO", "BALCO"}},
        .ordenado = false,
        .linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; BANCO: {BANCO}; AGENCIA: {AGENCIA}; "
            "DIG. AGENCIA: {DVAGENCIA}; CONTA: {CONTA_XML}; DIG. CONTA: {DVCONTA_XML} == SALDO: {SALDO}",
        .proprias = {{"CODIGOBANCO", nullptr, Conversao::Texto, nullptr, &banco02},
                     {"CODIGOAGENCIA", "AGENCIA", Conversao::Texto, "CAMPO \"AGENCIA\" DO DIÁRIO NÃO PODE SER VAZIO"},
                     {"DVAGENCIA", "DVAGENCIA", Conversao::Texto, nullptr},
                     {"CONTACORRENTE", "CONTA_XML", Conversao::Texto,
                      "CAMPO \"CONTA_XML\" DO DIÁRIO NÃO PODE SER VAZIO"},
                     {"DVCONTACORRENTE", "DVCONTA_XML", Conversao::Texto, nullptr}},
        .chaveAnterior = {"CODIGOBANCO", "CODIGOAGENCIA", "DVAGENCIA", "CONTACORRENTE", "DVCONTACORRENTE"},
        .descricao =
            "DOMICILIO BANCÁRIO >= BANCO: {CODIGOBANCO}, AGENCIA: {CODIGOAGENCIA}, CONTA CORRENTE: "
            "{CONTACORRENTE}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK} ",
        .caudaDiferenca =
            ") PARA O DOMICILIO BANCÁRIO >= BANCO: {CODIGOBANCO}, AGENCIA: {CODIGOAGENCIA}, CONTA "
            "CORRENTE: {CONTACORRENTE}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!",
        .comSaldo = "COM SALDO DE ",
        // A refused bank leaves Banco empty: the element stands, the layout requires it.
        .emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                    {"Banco", "CODIGOBANCO"},
                    {"Agencia", "CODIGOAGENCIA"},
                    {"DVAgencia", "DVAGENCIA", Saida::Texto, true},
                    {"ContaCorrente", "CONTACORRENTE"},
                    {"DVContaCorrente", "DVCONTACORRENTE", Saida::Texto, true},
                    {"ContaContabil", "CONTACONTABIL"}},
    };
    return t;
}

}  // namespace zovran::contascorrentes
