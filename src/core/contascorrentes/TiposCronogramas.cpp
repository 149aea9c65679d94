// Kinds 33 and 34 (the schedules of financial and of social-security transfers, per granting and
// receiving body, source of funds, application code and month of the schedule; kind 34 also per
// contribution code and competence exercise) and 35 (anticipations of budget revenue, per
// contract, date, creditor, source of funds and application code).
#include "core/contascorrentes/Tipos18a27Comum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace parte5;

namespace {

// The pieces the three kinds share: the bodies, the source of funds, the application code.
std::vector<Obrigatorio> obrigatoriosOrgaos() {
    return {{"ORGAOCONCESSOR", "**Campo Orgão Concessor (ORGAOCONCESSOR) não pode ser vazio"},
            {"ORGAORECEBEDOR", "**Campo Orgão Recebedor (ORGAORECEBEDOR) não pode ser vazio"}};
}

// VINGRUPO and VINCODIGO; with `soLinha` a null of theirs alone does not list the entry.
std::vector<Obrigatorio> obrigatoriosAplicacao(bool soLinha) {
    return {{"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio", nullptr, soLinha},
            {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio", nullptr, soLinha}};
}

const Obrigatorio kObrigatorioFonte{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"};

std::vector<ColunaPropria> colunasOrgaos() {
    return {{"ORGAOCONCESSOR", "ORGAOCONCESSOR", Conversao::Inteiro, campoVazio("ORGAOCONCESSOR")},
            {"ORGAORECEBEDOR", "ORGAORECEBEDOR", Conversao::Inteiro, campoVazio("ORGAORECEBEDOR")}};
}

ColunaPropria colunaFonte(bool semAparar) {
    return {.coluna = "FONTERECURSOS",
            .origem = "FONGRUPO",
            .conversao = Conversao::DoisDigitos,
            .vazio = campoVazio("FONGRUPO"),
            .semAparar = semAparar};
}

const Elemento kEmiteAplicacao{"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true};

// The record as the balance warnings name it ("<subject> >= <pieces>"), put into the
// inverted / not-found description and the tail of the differs line ("PARA O" or "PARA A").
void descreve(Tipo& t, const QString& sujeito, const QString& pecas, const char* artigo) {
    const QString registro = sujeito + QStringLiteral(" >= ") + pecas +
                             QStringLiteral(", CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA ") + QString::fromUtf8(artigo) + u' ' + registro + u'!');
}

// What sets the schedule of financial transfers (33) apart from that of social-security
// transfers (34); the rest of their row is one.
struct Cronograma {
    Identidade id;
    const char* sujeito;     // the record's name in the balance warnings
    const char* colunaMes;   // staging column of the schedule's month
    const char* vazioMes;    // its row error
    bool semAparar;          // FONGRUPO and MES blank only when empty as read
    bool previdencia;        // the contribution code and the competence exercise
};

Tipo cronograma(const Cronograma& k, bool vinc) {
    Tipo t = linhaPartes67(k.id);
    t.obrigatorios = obrigatoriosOrgaos();
    if (vinc) t.obrigatorios = junta({t.obrigatorios, obrigatoriosAplicacao(true)});
    t.obrigatorios.push_back(kObrigatorioFonte);
    t.obrigatorios.push_back({"MES", "**Campo Mês de Referência (MES) não pode ser vazio"});
    if (k.previdencia) t.obrigatorios.push_back({"ANO_DOC", "**Campo Ano de Referência (ANO_DOC) não pode ser vazio"});
    t.obrigatorios = junta({t.obrigatorios, obrigatoriosConta()});

    t.chave = {{nullptr, "UG"}};
    if (vinc)
        t.chave.insert(t.chave.end(), {{"COALESCE(CONDIA_TCE.VINGRUPO, '000')", "VINGRUPO"},
                                       {"COALESCE(CONDIA_TCE.VINCODIGO, '000')", "VINCODIGO"}});
    t.chave.insert(t.chave.end(), {{"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                                   {"CONDIA_TCE.ORGAOCONCESSOR", "ORGAOCONCESSOR"},
                                   {"CONDIA_TCE.ORGAORECEBEDOR", "ORGAORECEBEDOR"},
                                   {"CONDIA_TCE.MES", "MES"}});
    if (k.previdencia) {
        // The competence flag by the exercise of the client record's one row, joined: entries of
        // two earlier years on one key make one group.
        t.chave.insert(t.chave.end(),
                       {{"COALESCE(CONDIA_TCE.CODCONTRIBUICAO, '04')", "CODCONTRIBUICAO"},
                        {"CASE WHEN CONDIA_TCE.ANO_DOC <> CADCLI.MEXER THEN '01' ELSE '00' END", "EXERC_COMPET"}});
        t.juncoes = "CROSS JOIN CADCLI ";
    }
    t.chave.push_back({"CONDIA_TCE.BALCO", "BALCO"});
    t.linhaDetalhe =
        "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; ORGÃO CONCESSOR: {ORGAOCONCESSOR}; ORGÃO RECEBEDOR: "
        "{ORGAORECEBEDOR}; MÊS: {MES}; FONTE: {FONGRUPO}; VINCULO: {VINGRUPO}.{VINCODIGO} == SALDO: {SALDO}";
    t.semDetalhamento = k.previdencia;

    t.proprias = colunasOrgaos();
    t.proprias.push_back(colunaFonte(k.semAparar));
    if (vinc) t.proprias.push_back({"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoSemNeutros});
    if (k.previdencia)
        t.proprias.insert(t.proprias.end(),
                          {{"CODIGOCONTRIBUICAO", "CODCONTRIBUICAO", Conversao::Texto, campoVazio("CODCONTRIBUICAO")},
                           {"EXERCICIOCOMPETENCIA", "EXERC_COMPET", Conversao::Texto, nullptr}});
    t.proprias.push_back(
        {.coluna = k.colunaMes, .origem = "MES", .conversao = Conversao::Inteiro, .vazio = k.vazioMes,
         .semAparar = k.semAparar});

    t.chaveAnterior = {"ORGAOCONCESSOR", "ORGAORECEBEDOR", "FONTERECURSOS"};
    if (vinc) t.chaveAnterior.push_back("CODIGOAPLICACAO");
    t.chaveAnterior.push_back(k.colunaMes);
    if (k.previdencia) t.chaveAnterior.insert(t.chaveAnterior.end(), {"CODIGOCONTRIBUICAO", "EXERCICIOCOMPETENCIA"});

    const QString mes = QStringLiteral(", MÊS REF.: {") + QString::fromUtf8(k.colunaMes) + u'}';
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
    if (k.previdencia)
        t.emissao.insert(t.emissao.end(), {{"CodigoContribuicao", "CODIGOCONTRIBUICAO", Saida::Inteiro},
                                           {"ExercicioCompetencia", "EXERCICIOCOMPETENCIA"}});
    t.emissao.insert(t.emissao.end(), {{"Mes", k.colunaMes, Saida::Inteiro}, {"ContaContabil", "CONTACONTABIL"}});
    t.separadorAviso = !k.previdencia;
    return t;
}

const Cronograma kFinanceiro{{33, &cc::TXMLCC_CronogramaTransferenciasFinanceiras_t::typeInfo,
                              "(33)CRONOGRAMATRANSFERENCIASFINANCEIRAS", "(33)CronogramaTransferenciasFinanceiras",
                              "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: ",
                              "CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): ", "CRONOGRAMA DE TRANSF. FINANCEIRA"},
                             "CRONOGRAMA TRANSF. FINANC.",
                             "MESCROTRANFIN",
                             "CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO",
                             true,
                             false};

const Cronograma kPrevidenciario{{34, &cc::TXMLCC_CronogramaTransferenciasPrevidenciarias_t::typeInfo,
                                  "(34)CRONOGRAMATRANSFERENCIAPREVIDENCIARIA",
                                  "(34)CronogramaTransferenciasPrevidenciarias", "(34)CRONOGRAMATRANSFPREV  - ERRO: ",
                                  "CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): ", "CRONOGRAMA DE TRANSF. PREVID."},
                                 "CRONOGRAMA TRANSF. PREV.",
                                 "MESCROTRANPREV",
                                 campoVazio("MES"),
                                 false,
                                 true};

Tipo previdenciario(bool vinc) {
    Tipo t = cronograma(kPrevidenciario, vinc);
    t.linhaGravacao =
        "CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): ERRO AO GRAVAR A TABELA DE CRONOGRAMA DE TRANSF. "
        "PREVID.(QVL_CCR_CROTRANPREV)!";
    return t;
}

const Tipo& variante34(const Contexto& ctx) {
    static const Tipo com = previdenciario(true), sem = previdenciario(false);
    return ctx.VINC_GERAL ? com : sem;
}

// CODIGOAPLICACAO of kind 35: both blank is a row error with its own longer start; every other pair
// is checked.
db::Value aplicacao35(Contexto& ctx, const Tipo& tipo, const db::Row& p) {
    return codigoAplicacaoComVazio(ctx, tipo, p, "(35)ANTECRECEITAORC - ERRO: ");
}

void emiteContrato(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const auto n = item.childAs<cc::TXMLNumeroContrato_t_gen>("NumeroContrato");
    n.setNumero(r["NUMEROCONTRATO"].toString());
    n.setAno(r["ANOCONTRATO"].toString());
}

}  // namespace

const Tipo& tipo33() {
    static const Tipo t = cronograma(kFinanceiro, true);
    return t;
}

const Tipo& tipo34() {
    static const Tipo t = [] {
        Tipo r = previdenciario(false);
        r.variante = &variante34;
        return r;
    }();
    return t;
}

const Tipo& tipo35() {
    static const Tipo t = [] {
        Tipo t = linhaPartes67({35, &cc::TXMLCC_AntecipacaoReceitaOrcamentaria_t::typeInfo,
                            "(35)ANTECIPACAORECEITAORCAMENTARIA", "(35)AntecipaçãoReceitaOrçamentária",
                            "(35)ANTECRECEITAOR - ERRO: ", "ANTECIPACAORECEITAORCAMENTARIA(35): ",
                            "ANTECIPAÇÃO DE RECEITA"});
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
        t.linhaDetalhe = nullptr;
        t.semDetalhamento = true;
        t.proprias = colunasCredor(false);
        t.proprias.insert(t.proprias.end(),
                          {colunaFonte(false),
                           {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &aplicacao35},
                           {"NUMEROCONTRATO", "NUMCONTRATO", Conversao::Texto, campoVazio("NUMCONTRATO")},
                           {"ANOCONTRATO", "ANO_CONTRATO", Conversao::Texto, campoVazio("ANO_CONTRATO")},
                           {"DATA", "DATA_XML", Conversao::Data, campoVazio("DATA_XML")}});
        t.chaveAnterior = {"NUMEROCONTRATO", "ANOCONTRATO", "DATA",          "TIPOCREDOR",
                           "NUMEROCREDOR",   "FONTERECURSOS", "CODIGOAPLICACAO"};
        descreve(t, QStringLiteral("ANTECIPAÇÃO RECEITA"),
                 QStringLiteral("CONTRATO: {NUMEROCONTRATO}/{ANOCONTRATO}, FONTE DE RECURSO: {FONTERECURSOS}, "
                                "CÓDIGO DE APLICAÇÃO: {CODIGOAPLICACAO}, DATA: {DATA}, TIPO CREDOR: {TIPOCREDOR}, "
                                "NUMERO CREDOR: {NUMEROCREDOR}"),
                 "A");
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
