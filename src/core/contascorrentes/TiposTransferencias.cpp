// The transfers: kinds 30 (transfers per receiving organ), 31 (social-security transfers per
// functional and programmatic classification, source of funds and application code) and 32
// (transfers per granting organ). Their empty-field check reads the journal and the chart alone: an
// entry of an entity missing from TABEMPRESA is listed there, while the grouped queries, which join
// TABEMPRESA, neither stage nor write it.
#include "core/contascorrentes/TiposFonteCredorComum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace fontecredor;

namespace {

// What sets kinds 30 (receiving organ) and 32 (granting organ) apart; the rest of their row is one:
// a record per entity, organ and account, the organ a whole number of the journal's text column.
struct Orgao {
    Identidade id;
    const char* coluna;           // the journal's organ column ("ORGAORECEBEDOR")
    const char* linhaVazio;       // its "**Campo" line
    const char* palavrasDetalhe;  // its name in the closing-detail line ("ORGÃO RECEBEDOR")
    const char* nome;             // what opens the record description ("ORGÃO RECEBEDOR >= ORGÃO ZOVRAN: ")
    // The one difference between the two kinds that is not a name or a text: kind 30 asks after
    // the sums, kind 32 before them.
    Pergunta pergunta;
};

// Makes a whole kind from the few values in Orgao. The argument is a temporary in both callers and
// its char pointers are passed on as they are, so they should point to string literals, as they do
// now, and not to text that dies with the call.
Tipo orgao(const Orgao& o) {
    const QString coluna = QString::fromUtf8(o.coluna);
    // Shared by the description and the difference tail. For kind 30 it reads "ORGÃO RECEBEDOR >=
    // ORGÃO ZOVRAN: {ORGAO}, CONTA CONTABIL: …", with the marks left in place to be filled for
    // each record.
    const QString registro = QString::fromUtf8(o.nome) +
                             QStringLiteral("{ORGAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    Tipo t = linhaCalculada(o.id);
    t.obrigatorios = junta({{{o.coluna, o.linhaVazio}}, obrigatoriosConta()});
    // The column name serves twice, in the SQL expression and as the key's name: "ORGAORECEBEDOR"
    // gives "CONDIA_TCE.ORGAORECEBEDOR" under the name ORGAORECEBEDOR.
    t.chave = {
        {nullptr, "UG"}, {guarda(QStringLiteral("CONDIA_TCE.") + coluna), o.coluna}, {"CONDIA_TCE.BALCO", "BALCO"}};
    // The mark between braces is the key's name and not the row's ORGAO, so kind 30 gets "…; ORGÃO
    // RECEBEDOR: {ORGAORECEBEDOR} == SALDO: {SALDO}".
    t.linhaDetalhe = guarda(QStringLiteral("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; ") +
                            QString::fromUtf8(o.palavrasDetalhe) + QStringLiteral(": {") + coluna +
                            QStringLiteral("} == SALDO: {SALDO}"));
    // From here on the organ is called ORGAO in both kinds, whichever journal column it came from.
    // That is what lets the previous key, the description and the emission below be written once.
    t.proprias = {{"ORGAO", o.coluna, Conversao::Inteiro, campoVazio(o.coluna)}};
    t.chaveAnterior = {"ORGAO"};
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + registro + u'!');
    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"Orgao", "ORGAO", Saida::Inteiro},
                 {"ContaContabil", "CONTACONTABIL"}};
    t.pergunta = o.pergunta;
    return t;
}

}  // namespace

// Only names, texts and the moment of the question are given here; a change to the shape of the
// row belongs in orgao and reaches kind 32 too.
const Tipo& tipo30() {
    static const Tipo t = orgao({
        .id =
            {
                .numero = 30,
                .classeItem = &cc::TXMLCC_OrgaoRecebedor_t::typeInfo,
                .LABEL_TAG = "(30)ORGAORECEBEDOR",
                .LABEL_LOG = "(30)OrgaoRecebedor",
                .PREFIX_ROW = "(30)ORGÃRECEBEDOR - ERRO: ",
                .PREFIX_MSG = "ORGAORECEBEDOR(30): ",
                .palavrasTabela = "ORGÃO RECEBEDOR",
            },
        .coluna = "ORGAORECEBEDOR",
        .linhaVazio = "**Campo Orgão Recebedor (ORGAORECEBEDOR) não pode ser vazio",
        .palavrasDetalhe = "ORGÃO RECEBEDOR",
        .nome = "ORGÃO RECEBEDOR >= ORGÃO ZOVRAN: ",
        .pergunta = Pergunta::AposSomas,
    });
    return t;
}

const Tipo& tipo31() {
    static const Tipo t = [] {
        // Written without its ending because it is used twice below: with a blank after it as the
        // description, and between ") PARA A " and "!" as the difference tail.
        const char* registro =
            "TRANSF. PREVIDÊNCIARIA >= FUNÇÃO: {FUNCAO}, SUBFUNÇÃO: {SUBFUNCAO}, PROGRAMA: {PROGRAMA}, AÇÃO: "
            "{ACAO}, CÓDIGO DE APLICAÇÃO: {CODIGOAPLICACAO},FONTE DE RECURSO: {FONTERECURSOS}, CONTA CONTABIL: "
            "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}";
        Tipo t =
            linhaCalculada({31, &cc::TXMLCC_TransferenciaPrevidenciaria_t::typeInfo, "(31)TRANSFERENCIAPREVIDENCIARIA",
                            "(31)TransferenciaPrevidenciaria", "(31)TRANSFERENCIAPREVIDENCIARIA - ERRO: ",
                            "TRANSFERENCIAPREVIDENCIARIA(31): ", "TRANSF. PREVIDÊNCIARIA"});
        // The names here are the journal's own columns (CDFUNCAO), not the shorter ones given by
        // the key (FUNCAO), as this check does not go through the grouped query.
        t.obrigatorios = junta({obrigatoriosVinculo(),
                                {{"CDFUNCAO", "**Campo Função (CDFUNCAO) não pode ser vazio"},
                                 {"CDSUBFUNCAO", "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio"},
                                 {"CDPROGRAMA", "**Campo Programa (CDPROGRAMA) não pode ser vazio"},
                                 {"CDPROJATIV", "**Campo Programa (CDPROJATIV) não pode ser vazio"}},
                                obrigatoriosConta()});
        // The key drops the CD prefix, and the columns and the detail line below use the short
        // names. The action shows the whole path: CDPROJATIV in the journal, PROJATIV in the key,
        // ACAO in the row and Acao in the item.
        t.chave = {{nullptr, "UG"},
                   {"CONDIA_TCE.CDFUNCAO", "FUNCAO"},
                   {"CONDIA_TCE.CDSUBFUNCAO", "SUBFUNCAO"},
                   {"CONDIA_TCE.CDPROGRAMA", "PROGRAMA"},
                   {"CONDIA_TCE.CDPROJATIV", "PROJATIV"},
                   {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                   {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                   {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                   {"CONDIA_TCE.BALCO", "BALCO"}};
        t.linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; FUNÇÃO: {FUNCAO}; SUBFUNÇÃO: {SUBFUNCAO}; "
            "PROGRAMA: {PROGRAMA}; PROJATIV: {PROJATIV}; FONTE: {FONGRUPO}; VINCULO: {VINGRUPO}.{VINCODIGO} == "
            "SALDO: {SALDO}";
        // The second name is the key's and the first the row's; they coincide except for the
        // action and the source of funds. CODIGOAPLICACAO has no source name because its rule
        // receives the whole row.
        t.proprias = {{"FUNCAO", "FUNCAO", Conversao::Texto, campoVazio("FUNCAO")},
                      {"SUBFUNCAO", "SUBFUNCAO", Conversao::Texto, campoVazio("SUBFUNCAO")},
                      {"PROGRAMA", "PROGRAMA", Conversao::Texto, campoVazio("PROGRAMA")},
                      {"ACAO", "PROJATIV", Conversao::Texto, campoVazio("PROJATIV")},
                      {"FONTERECURSOS", "FONGRUPO", Conversao::DoisDigitos, campoVazio("FONGRUPO")},
                      {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoDoDiario}};
        // The entries are row columns, so the action appears as ACAO and not as PROJATIV.
        t.chaveAnterior = {"FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "FONTERECURSOS", "CODIGOAPLICACAO"};
        t.descricao = guarda(QString::fromUtf8(registro) + u' ');
        t.caudaDiferenca = guarda(QStringLiteral(") PARA A ") + QString::fromUtf8(registro) + u'!');
        t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                     {"Funcao", "FUNCAO"},
                     {"SubFuncao", "SUBFUNCAO"},
                     {"Programa", "PROGRAMA"},
                     {"Acao", "ACAO"},
                     {"FonteRecursos", "FONTERECURSOS"},
                     {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                     {"ContaContabil", "CONTACONTABIL"}};
        return t;
    }();
    return t;
}

// Shares its row with kind 30 through orgao, so the two differ only in the values listed here.
const Tipo& tipo32() {
    static const Tipo t = orgao({
        .id =
            {
                .numero = 32,
                .classeItem = &cc::TXMLCC_OrgaoConcessor_t::typeInfo,
                .LABEL_TAG = "(32)ORGAOCONCESSOR",
                .LABEL_LOG = "(32)OrgaoConcessor",
                .PREFIX_ROW = "(32)ORGÃOCONCESSOR - ERRO: ",
                .PREFIX_MSG = "ORGAOCONCESSOR(32): ",
                .palavrasTabela = "ORGÃO CONCESSOR",
            },
        .coluna = "ORGAOCONCESSOR",
        .linhaVazio = "**Campo Orgão Concessor (ORGAOCONCESSOR) não pode ser vazio",
        .palavrasDetalhe = "ORGÃO CONCESSOR",
        .nome = "ORGÃO CONCESSOR >= ORGÃO: ",
        // CONTINUA before the pre-period sums.
        .pergunta = Pergunta::AntesDasSomas,
    });
    return t;
}

}  // namespace zovran::contascorrentes
