// The schedules: kind 12 (monthly disbursement schedule, with or without the application code by
// VINC_CRODES) and kinds 33 and 34 (the schedules of financial and of social-security transfers, per
// granting and receiving body, source of funds, application code and month of the schedule; kind 34
// also per contribution code and competence exercise).
#include "core/contascorrentes/TiposFonteCredorComum.h"
#include "core/comum/Procedimentos.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace fontecredor;

namespace {

// Reads a column as text without outer blanks, so that a value made up of spaces counts as empty
// in the checks below.
QString aparado(const db::Row& r, const char* coluna) { return r[coluna].toString().trimmed(); }

// FONTERECURSOS: the source as read, left-filled with zeros to two characters.
db::Value fonte12(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    // The emptiness test works on the trimmed text, but the padding below receives the column as
    // read. A source of "1" passes the test and comes out as "01".
    if (aparado(periodo, "FONGRUPO").isEmpty()) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) +
                     QStringLiteral("CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"));
        // The error is logged first, then flagged in the shared context, and an empty value goes
        // back. Nothing is thrown, so the caller learns of the failure through ERRO_TAG.
        ctx.ERRO_TAG = true;
        return {};
    }
    return comum::COMPLETA_ZEROS(2, periodo["FONGRUPO"].toString());
}

// CODIGOAPLICACAO (switch on): the group and desdobro checked, unless the pair stands for no code
// ("999"/"999", or "000"/"000" as the query gives a null pair); group "001" is the group-001 code.
db::Value codigoAplicacao12(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    // CODIGOAPLICACAO stays among the own columns of both variants of kind 12. With the switch off
    // it is simply empty, and VINGRUPO and VINCODIGO are not read, which matters because that
    // variant's key does not contain them.
    if (!ctx.VINC_CRODES) return {};
    // The group goes on untrimmed. VINCODIGO is passed twice: as read, and trimmed as the tail of
    // the joined code. For example, group "110" with "000 " gives the joined code "110000".
    const QString grupo = periodo["VINGRUPO"].toString();
    return codigoAplicacao(ctx, tipo, grupo, periodo["VINCODIGO"].toString(), grupo + aparado(periodo, "VINCODIGO"),
                           true);
}

// Kind 12 with the switch on (the application code in the key) or off.
Tipo tipoCronograma(bool vinculo) {
    // Builds one of the two variants of kind 12. The common fields come first, then the lists and
    // texts that depend on vinculo. The argument has to agree with ctx.VINC_CRODES, which
    // codigoAplicacao12 reads again for each row; cronogramaDoContexto keeps the two in step by
    // choosing the variant from that same flag.
    Tipo t{};
    identifica(t, {12, &cc::TXMLCC_CronogramaDesembolsoMensal_t::typeInfo, "(12)CRONOGAMADESEMBOLSOMENSAL",
                   "(12)CronogramaDesembolsoMensal", "(12)CRONOGRAMADESEMBOLSOMENSAL - ERRO: ",
                   "CRONOGRAMADESEMBOLSOMENSAL(12): ", "CRONOGRAMA DE DESEMBOLSO MENSAL"});
    // Assigned after identifica so that this shorter wording stands, whatever the identity put
    // there.
    t.palavrasSolucao = "CRONOGRAMA DE DESEMBOLSO";
    t.rotulosIE = rotulosDeLancamento();
    t.ordemVerificacao = "ORDER BY 1 ";
    t.ordenado = true;
    // Two of the columns carry neither a source name nor an empty-field message, because their
    // functions read the journal row and do their own checks. The other two are plain conversions
    // of one source column.
    t.proprias = {
        {"GRUPODESPESA", "GRUPO_DES", Conversao::Inteiro, "CAMPO \"GRUPO_DES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
        {"FONTERECURSOS", nullptr, Conversao::Texto, nullptr, &fonte12},
        {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacao12},
        {"MESCRODES", "MES", Conversao::Inteiro, "CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}};
    t.comSaldo = "COM SALDO DE ";
    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"GrupoDespesa", "GRUPODESPESA", Saida::Inteiro},
                 {"FonteRecursos", "FONTERECURSOS"},
                 {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                 {"Mes", "MESCRODES", Saida::Inteiro},
                 {"ContaContabil", "CONTACONTABIL"}};
    t.modoB = true;
    t.rotuloSemBranco = true;
    t.naoEncontrado =
        "CRONOGRAMA >={CONTACONTABIL} GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: "
        "{FONTERECURSOS}, MÊS DE REF.: {MESCRODES} COM SALDO DE {SALDOINICIAL} E NÃO ENCONTRANDO NO "
        "XML ANTERIOR!";
    t.solucaoInvertido =
        "ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E "
        "AJUSTE DE SALDOS <CRONOGRAMA DE DESEMBOLSO>\" E EFETUE OS DEVIDOS ACERTOS";
    // The required columns: a null application code alone does not list an entry.
    t.obrigatorios = {{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"}};
    // The lists start with one entry and grow in sequence, so the position of the conditional
    // block decides where the application code lands. With vinculo both the required columns and
    // the key have seven entries, without it five.
    t.chave = {{"CONDIA_TCE.BALCO", "BALCO"}};
    if (vinculo) {
        t.obrigatorios.push_back({.coluna = "VINGRUPO",
                                  .linha = "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
                                  .soLinha = true});
        t.obrigatorios.push_back({.coluna = "VINCODIGO",
                                  .linha = "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
                                  .soLinha = true});
        // A null group or desdobro joins the entries that hold '000', so both end up under one
        // key. A null pair reads as "000"/"000", which codigoAplicacao12 takes as no code, whereas
        // group '110' with a null desdobro reads as "110"/"000" and is checked.
        t.chave.push_back({"COALESCE(CONDIA_TCE.VINGRUPO, '000')", "VINGRUPO"});
        t.chave.push_back({"COALESCE(CONDIA_TCE.VINCODIGO, '000')", "VINCODIGO"});
    }
    t.obrigatorios.insert(t.obrigatorios.end(),
                          {{"GRUPO_DES", "**Campo Grupo da Despesa (GRUPO_DES) não pode ser vazio"},
                           {"MES", "**Campo Mês de Referência (MES) não pode ser vazio"},
                           {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                           {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});
    t.chave.insert(t.chave.end(), {{"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                                   {"CONDIA_TCE.GRUPO_DES", "GRUPO_DES"},
                                   {"CONDIA_TCE.MES", "MES"},
                                   {nullptr, "UG"}});
    // These texts have to follow the key. {VINGRUPO} and {VINCODIGO} exist as key columns only
    // with vinculo, and without it CODIGOAPLICACAO is empty, so the other branch leaves it out of
    // both the match with the previous balance and the warnings.
    if (vinculo) {
        t.linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FONTE: {FONGRUPO}; VINCULO: "
            "{VINGRUPO}.{VINCODIGO}; GRUPO DES.: {GRUPO_DES}; MÊS: {MES} == SALDO: {SALDO}";
        t.chaveAnterior = {"GRUPODESPESA", "FONTERECURSOS", "CODIGOAPLICACAO", "MESCRODES"};
        t.descricao =
            "CRONOGRAMA >={CONTACONTABIL} GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: {FONTERECURSOS}, "
            "CÓD. APLICAÇÃO: {CODIGOAPLICACAO}, MÊS DE REF.: {MESCRODES} ";
        t.caudaDiferenca =
            ") PARA O CRONOGRAMA >= GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: {FONTERECURSOS}, "
            "CODIGO DE APLICAÇÃO: {CODIGOAPLICACAO}, MÊS DE REF.: {MESCRODES}, CONTA CONTABIL: "
            "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!";
    } else {
        t.linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FONTE: {FONGRUPO}; GRUPO DES.: "
            "{GRUPO_DES}; MÊS: {MES} == SALDO: {SALDO}";
        t.chaveAnterior = {"GRUPODESPESA", "FONTERECURSOS", "MESCRODES"};
        t.descricao =
            "CRONOGRAMA >={CONTACONTABIL} GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: "
            "{FONTERECURSOS}, MÊS DE REF.: {MESCRODES} ";
        t.caudaDiferenca =
            ") PARA O CRONOGRAMA >= GRUPO DESPESA: {GRUPODESPESA}, FONTE DE RECURSO: {FONTERECURSOS}, "
            "MÊS DE REF.: {MESCRODES}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
            "{ENTIDADE_TULK}!";
    }
    return t;
}

// Builds both variants on the first call, whichever one is wanted, and then just picks by the
// flag. The choice is made anew on every call, so contexts with different switches can share the
// two rows.
const Tipo& cronogramaDoContexto(const Contexto& ctx) {
    static const Tipo com = tipoCronograma(true), sem = tipoCronograma(false);
    return ctx.VINC_CRODES ? com : sem;
}

}  // namespace

// Gives the entry row of kind 12. It has the content of the switch-off variant plus the variante
// hook, which leads to the row that fits the context. The rows behind the hook don't get it here,
// so choosing a variant takes one step and does not loop.
const Tipo& tipo12() {
    static const Tipo t = [] {
        Tipo r = tipoCronograma(false);
        r.variante = &cronogramaDoContexto;
        return r;
    }();
    return t;
}

namespace {

// The granting and receiving bodies of the transfer schedules.
std::vector<Obrigatorio> obrigatoriosOrgaos() {
    return {{"ORGAOCONCESSOR", "**Campo Orgão Concessor (ORGAOCONCESSOR) não pode ser vazio"},
            {"ORGAORECEBEDOR", "**Campo Orgão Recebedor (ORGAORECEBEDOR) não pode ser vazio"}};
}

// The bodies keep their names from journal to staging table, so the same name works in the key,
// the previous key and the texts. Both are converted to integers and have their own message for an
// empty field.
std::vector<ColunaPropria> colunasOrgaos() {
    return {{"ORGAOCONCESSOR", "ORGAOCONCESSOR", Conversao::Inteiro, campoVazio("ORGAOCONCESSOR")},
            {"ORGAORECEBEDOR", "ORGAORECEBEDOR", Conversao::Inteiro, campoVazio("ORGAORECEBEDOR")}};
}

// What sets the schedule of financial transfers (33) apart from that of social-security
// transfers (34); the rest of their row is one.
struct Cronograma {
    // Handed to linhaCalculada, which supplies the starting row that cronograma then fills in.
    Identidade id;
    const char* sujeito;    // the record's name in the balance warnings
    // It is used in four places: the own columns, the previous key, the warning placeholder and
    // the emitted Mes. Holding the name here keeps those four in agreement.
    const char* colunaMes;  // staging column of the schedule's month
    const char* vazioMes;   // its row error
    bool semAparar;         // FONGRUPO and MES blank only when empty as read
    // Besides the extra columns it adds the join to CADCLI, sets semDetalhamento and clears
    // separadorAviso.
    bool previdencia;       // the contribution code and the competence exercise
};

// Assembles the row for kind 33 or 34 by appending to the lists in order, with the optional parts
// slotted in between. vinc decides on the application code and k.previdencia on the
// social-security columns. The key has eight columns for kind 33, and ten or eight for kind 34
// with or without the code.
Tipo cronograma(const Cronograma& k, bool vinc) {
    Tipo t = linhaCalculada(k.id);
    t.obrigatorios = obrigatoriosOrgaos();
    if (vinc) t.obrigatorios = junta({t.obrigatorios, obrigatoriosAplicacao(true)});
    t.obrigatorios.push_back(kObrigatorioFonte);
    t.obrigatorios.push_back({"MES", "**Campo Mês de Referência (MES) não pode ser vazio"});
    if (k.previdencia) t.obrigatorios.push_back({"ANO_DOC", "**Campo Ano de Referência (ANO_DOC) não pode ser vazio"});
    t.obrigatorios = junta({t.obrigatorios, obrigatoriosConta()});

    // As in kind 12, a null group or desdobro is keyed as '000', so entries without a code form
    // one group with those that hold zeros.
    t.chave = {{nullptr, "UG"}};
    if (vinc)
        t.chave.insert(t.chave.end(), {{"COALESCE(CONDIA_TCE.VINGRUPO, '000')", "VINGRUPO"},
                                       {"COALESCE(CONDIA_TCE.VINCODIGO, '000')", "VINCODIGO"}});
    t.chave.insert(t.chave.end(), {{"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                                   {"CONDIA_TCE.ORGAOCONCESSOR", "ORGAOCONCESSOR"},
                                   {"CONDIA_TCE.ORGAORECEBEDOR", "ORGAORECEBEDOR"},
                                   {"CONDIA_TCE.MES", "MES"}});
    // A null contribution code counts as '04'. The flag is '01' for a year different from the
    // client's exercise and '00' otherwise: with MEXER 2014, entries of 2012 and 2013 both give
    // '01' and those of 2014 give '00'. A later year would also give '01', and a null ANO_DOC
    // falls to '00' because the comparison is then not true.
    if (k.previdencia) {
        // The competence flag by the exercise of the client record's one row, joined: entries of
        // two earlier years on one key make one group.
        t.chave.insert(t.chave.end(),
                       {{"COALESCE(CONDIA_TCE.CODCONTRIBUICAO, '04')", "CODCONTRIBUICAO"},
                        {"CASE WHEN CONDIA_TCE.ANO_DOC <> CADCLI.MEXER THEN '01' ELSE '00' END", "EXERC_COMPET"}});
        // The key expression above refers to CADCLI, so it needs this join. A cross join pairs
        // every entry with every CADCLI row, so the sums hold as long as the table has exactly
        // one: two rows would double the balances, and none would leave no entries.
        t.juncoes = "CROSS JOIN CADCLI ";
    }
    t.chave.push_back({"CONDIA_TCE.BALCO", "BALCO"});
    // The text names the application code whatever vinc says. Kind 33 is built with the code, and
    // kind 34, which also has a variant without it, sets semDetalhamento.
    t.linhaDetalhe =
        "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; ORGÃO CONCESSOR: {ORGAOCONCESSOR}; ORGÃO RECEBEDOR: "
        "{ORGAORECEBEDOR}; MÊS: {MES}; FONTE: {FONGRUPO}; VINCULO: {VINGRUPO}.{VINCODIGO} == SALDO: {SALDO}";
    t.semDetalhamento = k.previdencia;

    t.proprias = colunasOrgaos();
    t.proprias.push_back(colunaFonte(k.semAparar));
    if (vinc) t.proprias.push_back({"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoSemNeutros});
    // Both values read the aliases made in the key, not the raw columns. EXERC_COMPET comes from a
    // CASE with an ELSE and so is never null, which is why it carries no empty-field message.
    if (k.previdencia)
        t.proprias.insert(t.proprias.end(),
                          {{"CODIGOCONTRIBUICAO", "CODCONTRIBUICAO", Conversao::Texto, campoVazio("CODCONTRIBUICAO")},
                           {"EXERCICIOCOMPETENCIA", "EXERC_COMPET", Conversao::Texto, nullptr}});
    // One source column, MES, feeds a differently named staging column per kind: MESCROTRANFIN for
    // 33 and MESCROTRANPREV for 34.
    t.proprias.push_back({.coluna = k.colunaMes,
                          .origem = "MES",
                          .conversao = Conversao::Inteiro,
                          .vazio = k.vazioMes,
                          .semAparar = k.semAparar});

    // These are staging names, so each one must also appear in proprias above. The code, the
    // contribution and the exercise are added under the same conditions there and here; change
    // both together.
    t.chaveAnterior = {"ORGAOCONCESSOR", "ORGAORECEBEDOR", "FONTERECURSOS"};
    if (vinc) t.chaveAnterior.push_back("CODIGOAPLICACAO");
    t.chaveAnterior.push_back(k.colunaMes);
    if (k.previdencia) t.chaveAnterior.insert(t.chaveAnterior.end(), {"CODIGOCONTRIBUICAO", "EXERCICIOCOMPETENCIA"});

    // Builds a placeholder from the column name: for kind 33 the result is ", MÊS REF.:
    // {MESCROTRANFIN}".
    const QString mes = QStringLiteral(", MÊS REF.: {") + QString::fromUtf8(k.colunaMes) + u'}';
    // Each optional piece brings its own leading comma, so an omitted one leaves no gap in the
    // sentence. Without vinc the text runs straight from the receiving body to the source of
    // funds.
    descreve(t, QString::fromUtf8(k.sujeito),
             QStringLiteral("ORGÃO CONCESSOR: {ORGAOCONCESSOR}, ORGÃO RECEBEDOR: {ORGAORECEBEDOR}") +
                 (vinc ? QStringLiteral(", CÓDIGO DE APLICAÇÃO: {CODIGOAPLICACAO}") : QString()) +
                 QStringLiteral(", FONTE DE RECURSO: {FONTERECURSOS}") + mes +
                 (k.previdencia ? QStringLiteral(", EXERCICIO COMPETENCIA : {EXERCICIOCOMPETENCIA}") : QString()),
             "O");

    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"OrgaoConcessor", "ORGAOCONCESSOR", Saida::Inteiro},
                 {"OrgaoRecebedor", "ORGAORECEBEDOR", Saida::Inteiro},
                 {"FonteRecursos", "FONTERECURSOS"},
                 kEmiteAplicacao};
    // Mes and ContaContabil are appended after this block, which places the two social-security
    // elements between the application code and the month.
    if (k.previdencia)
        t.emissao.insert(t.emissao.end(), {{"CodigoContribuicao", "CODIGOCONTRIBUICAO", Saida::Inteiro},
                                           {"ExercicioCompetencia", "EXERCICIOCOMPETENCIA"}});
    t.emissao.insert(t.emissao.end(), {{"Mes", k.colunaMes, Saida::Inteiro}, {"ContaContabil", "CONTACONTABIL"}});
    t.separadorAviso = !k.previdencia;
    return t;
}

// Filled by position, so the order must match the fields of Cronograma. The closing true and false
// are semAparar and previdencia; swapping them would still compile.
const Cronograma kFinanceiro{
    {33, &cc::TXMLCC_CronogramaTransferenciasFinanceiras_t::typeInfo, "(33)CRONOGRAMATRANSFERENCIASFINANCEIRAS",
     "(33)CronogramaTransferenciasFinanceiras", "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: ",
     "CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): ", "CRONOGRAMA DE TRANSF. FINANCEIRA"},
    "CRONOGRAMA TRANSF. FINANC.",
    "MESCROTRANFIN",
    "CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO",
    true,
    false};

const Cronograma kPrevidenciario{
    {34, &cc::TXMLCC_CronogramaTransferenciasPrevidenciarias_t::typeInfo, "(34)CRONOGRAMATRANSFERENCIAPREVIDENCIARIA",
     "(34)CronogramaTransferenciasPrevidenciarias", "(34)CRONOGRAMATRANSFPREV  - ERRO: ",
     "CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): ", "CRONOGRAMA DE TRANSF. PREVID."},
    "CRONOGRAMA TRANSF. PREV.",
    "MESCROTRANPREV",
    campoVazio("MES"),
    false,
    true};

// Adds the save-error line after the shared assembly, so that it replaces anything set earlier.
// Both variants and the entry row of kind 34 pass through here and therefore carry the same text.
Tipo previdenciario(bool vinc) {
    Tipo t = cronograma(kPrevidenciario, vinc);
    t.linhaGravacao =
        "CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): ERRO AO GRAVAR A TABELA DE CRONOGRAMA DE TRANSF. "
        "PREVID.(QVL_CCR_CROTRANPREV)!";
    return t;
}

// Works like cronogramaDoContexto but follows VINC_GERAL, not VINC_CRODES, so kinds 12 and 34 can
// differ in whether they use the application code.
const Tipo& variante34(const Contexto& ctx) {
    static const Tipo com = previdenciario(true), sem = previdenciario(false);
    return ctx.VINC_GERAL ? com : sem;
}

}  // namespace

// Kind 33 has the application code built in and gets no variante here, so neither switch changes
// its row.
const Tipo& tipo33() {
    static const Tipo t = cronograma(kFinanceiro, true);
    return t;
}

// The entry row is the one without the application code; variante34 supplies the row that fits the
// context.
const Tipo& tipo34() {
    static const Tipo t = [] {
        Tipo r = previdenciario(false);
        r.variante = &variante34;
        return r;
    }();
    return t;
}

}  // namespace zovran::contascorrentes
