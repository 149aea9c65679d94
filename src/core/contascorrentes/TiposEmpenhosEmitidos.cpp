// The issued commitments: kind 9 (commitment issue), one record per commitment of the period with
// its budget classification, creditor, commitment type, expense regime and bidding, the commitments
// register's total checked against the journal after the zero rows go; kinds 28 (issued
// commitments) and 29 (liquidated commitments), a record per entity, commitment number and year,
// budget entity (court codes of organ, budget unit and executing unit) and account, kind 29 also per
// liquidation date.
#include "core/contascorrentes/TiposOrcamentariosComum.h"
#include "core/contascorrentes/TiposFonteCredorComum.h"
#include "core/contascorrentes/Verificacoes.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace tipos;
using namespace fontecredor;

namespace {

// Repeats the PREFIX_ROW text of tipo09 because categoria and numeroLicitacao do not use the Tipo
// they are handed; a change to one text must be made in the other too, or the error lines of kind
// 9 start in two ways.
const QString kPrefixo = QStringLiteral("(9)EMISSÃOEMPENHO - ERRO: ");

// A bidding code that needs no bidding number: "5", "6", "9" (and an empty one, which reads "5").
bool semLicitacao(const QString& licit) {
    // The trim makes " 5 " count as "5". kNumlic and kNumlicVerificacao repeat this rule in SQL
    // with TRIM and the same list of codes, so a code added here has to be added there as well;
    // otherwise the grouping, the empty-field check and the staged columns would disagree on which
    // entries need a number.
    const QString l = licit.trimmed();
    return l.isEmpty() || l == QLatin1String("5") || l == QLatin1String("6") || l == QLatin1String("9");
}

// The category without dots, checked against the court's expense categories.
db::Value categoria(Contexto& ctx, const Tipo&, const db::Row& p) {
    const QString catec = p["CATEC"].toString().remove(u'.');
    if (!ctx.codigos->DEVOLVE_CATEC(ctx.run, catec, true)) {
        ctx.run.erro(kPrefixo + QStringLiteral("MÓDULO CONTAS-EMPENHO->(") + p["NDOC"].toString() +
                     QStringLiteral(") CATEGORIA->") + catec +
                     QStringLiteral(" INVÁLIDA PARA ZOVRAN OU NECESSÁRIO O DESDOBRO!)"));
        ctx.ERRO_TAG = true;
    }
    return catec;
}

// With comLicitacaoCodigo this splits LICIT into two columns, and for any row exactly one of the
// two functions gives a value: "6" goes here and leaves the other null, "2" does the opposite.
// conta and comLicitacao depend on that null to tell the two cases apart.
db::Value semLicitacaoCodigo(Contexto&, const Tipo&, const db::Row& p) {
    const QString licit = p["LICIT"].toString();
    if (!semLicitacao(licit)) return {};
    // Only a blank code is replaced by "5"; any other is returned as read, since the trim inside
    // semLicitacao serves the comparison alone.
    return licit.trimmed().isEmpty() ? QStringLiteral("5") : licit;
}

db::Value comLicitacaoCodigo(Contexto&, const Tipo&, const db::Row& p) {
    const QString licit = p["LICIT"].toString();
    if (semLicitacao(licit)) return {};
    return licit;
}

// Null when no bidding is needed, otherwise the number. A missing number is logged, raises
// ERRO_TAG and is replaced by "0/0000", so that the value is not null: a null NUMEROLICITACAO next
// to a bidding code would make conta give up the whole key.
db::Value numeroLicitacao(Contexto& ctx, const Tipo&, const db::Row& p) {
    if (semLicitacao(p["LICIT"].toString())) return {};
    const QString numlic = p["NUMLIC"].toString();
    if (!numlic.isEmpty()) return numlic;
    ctx.run.erro(kPrefixo + QStringLiteral("CAMPO \"NUMLIC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"));
    ctx.ERRO_TAG = true;
    return QStringLiteral("0/0000");
}

// The previous-month key: the record's columns joined by "." (the bidding pair or the code without
// bidding); a null part leaves the key null, which matches nothing.
db::Value conta(const Valores& valor) {
    // The order of these names is the order of the parts in the key, so moving, adding or removing
    // one changes every key built. They are the sixteen parts that both forms of the key share.
    static const char* const comuns[] = {"ORGAO",
                                         "UO",
                                         "UE",
                                         "FUNCAO",
                                         "SUBFUNCAO",
                                         "PROGRAMA",
                                         "ACAO",
                                         "CLASSIFICACAO",
                                         "FONTERECURSOS",
                                         "CODIGOAPLICACAO",
                                         "NUMEROEMPENHO",
                                         "ANOEMPENHO",
                                         "TIPOEMPENHO",
                                         "TIPOCREDOR",
                                         "NUMEROCREDOR",
                                         "REGIMEDESPESA"};
    std::vector<const char*> partes(std::begin(comuns), std::end(comuns));
    // Just one side of the bidding choice is added. As one of the two code columns is null in each
    // record, listing both would trip the null test below every time and no key would ever be
    // built. Code "2" with number "15/2014" ends the key in "2.15/2014.<date>", nineteen parts;
    // code "5" ends it in "5.<date>", eighteen parts.
    if (!valor("DESPESACOMLICITACAO").toTrimmed().isEmpty())
        partes.insert(partes.end(), {"DESPESACOMLICITACAO", "NUMEROLICITACAO"});
    else
        partes.push_back("DESPESASEMLICITACAO");
    partes.push_back("DATAEMISSAO");
    QStringList texto;
    for (const char* c : partes) {
        const db::Value v = valor(c);
        // Null and empty are treated differently: the first null ends the function without a key,
        // while an empty text stays in as an empty part and shows up as two dots in a row.
        if (v.isNull()) return {};
        texto << v.toString();
    }
    return texto.join(u'.');
}

// Writes the code and the number as children of their own node. The test comes before childNode,
// so a record without bidding returns with the item untouched; it looks for null, which is what
// comLicitacaoCodigo gives, and not for empty text.
void comLicitacao(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    if (r["DESPESACOMLICITACAO"].isNull()) return;
    const layouts::TXMLNode l = item.childNode("DespesaComLicitacao");
    l.writeText("aux:CodigoComLicitacao", r["DESPESACOMLICITACAO"].toString());
    l.writeText("aux:NumeroLicitacao", r["NUMEROLICITACAO"].toString());
}

// Hooked into tipo09 as aposZerados. A failed check only raises ERRO_TAG; a passed one leaves the
// flag as it was, so errors from earlier steps are not wiped.
void totalDespesas(Contexto& ctx, const Tipo&) {
    if (!VERIFICA_TOTAL_DESPESAS(ctx)) ctx.ERRO_TAG = true;
}

// A commitment without bidding carries no bidding number: the queries read it as null for such
// entries, so entries that differ only in it are one record.
const char* const kNumlic =
    "CASE WHEN CONDIA_TCE.LICIT IS NULL OR TRIM(CONDIA_TCE.LICIT) IN ('', '5', '6', '9') THEN NULL ELSE "
    "CONDIA_TCE.NUMLIC END";
// The empty-field check asks for a number only where a bidding code needs one.
const char* const kNumlicVerificacao =
    "CASE WHEN CONDIA_TCE.LICIT IS NULL OR TRIM(CONDIA_TCE.LICIT) IN ('', '5', '6', '9') THEN '-' ELSE "
    "CONDIA_TCE.NUMLIC END";

// A blank (not null) bidding code without a number selects the entry too, with no number line.
const char* const kNumlicSemCodigo = "CASE WHEN TRIM(CONDIA_TCE.LICIT) = '' THEN CONDIA_TCE.NUMLIC ELSE '-' END";

// The two NUMLIC expressions use "-" as a filled value that hides the field. With LICIT "8" and no
// number, the first gives null and the field is reported; with LICIT "5" both give "-" and nothing
// is; with LICIT null both give "-" too, leaving the LICIT line to speak alone.
std::vector<Obrigatorio> obrigatorios09() {
    std::vector<Obrigatorio> o{{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"},
                               {"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio"},
                               {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio"}};
    for (const Obrigatorio& c : obrigatoriosOrcamento()) o.push_back(c);
    o.insert(o.end(), {{"DATA_XML", "**Campo Data de Emissão (DATA_XML) não pode ser vazio"},
                       {"NDOC", "**Campo Número do Empenho (NDOC) não pode ser vazio"},
                       {"ANO_DOC", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio"},
                       {"LICIT", "**Campo Código da Licitação (LICIT) não pode ser vazio"},
                       {"NUMLIC", "**Campo Número da Licitação (NUMLIC) não pode ser vazio", kNumlicVerificacao},
                       {"NUMLIC_SEM_CODIGO", nullptr, kNumlicSemCodigo},
                       {"FORN_TIPO", "**Campo Tipo do Fornecedor (FORN_TIPO) não pode ser vazio"},
                       {"FORN_IDENT", "**Campo Número do Fornecedor (FORN_IDENT) não pode ser vazio"},
                       {"REGIMEDESPESA", "**Campo Regime da Despesa (REGIMEDESPESA) não pode ser vazio"},
                       {"TPEM_NDOC", "**Campo Código do Tipo do Empenho (TPEM_NDOC) não pode ser vazio"},
                       {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                       {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});
    return o;
}

// The grouped columns; the bidding code leads, so the period rows come ordered by it.
std::vector<ColunaDiario> chave09() {
    // The second name of each pair is what the rest of the kind reads: categoria asks for
    // p["CATEC"], numeroLicitacao for p["NUMLIC"], and proprias09 and linhaDetalhe use the same
    // names. Renaming one here means renaming it in all of them.
    std::vector<ColunaDiario> c{{"CONDIA_TCE.LICIT", "LICIT"},
                                {nullptr, "UG"},
                                {"CONDIA_TCE.NDOC", "NDOC"},
                                {"CONDIA_TCE.ANO_DOC", "ANO_DOC"},
                                {"CONDIA_TCE.TPEM_NDOC", "TPEM_NDOC"},
                                {kNumlic, "NUMLIC"},
                                {"CONDIA_TCE.REGIMEDESPESA", "REGIMEDESPESA"},
                                {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"},
                                {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"}};
    // The category is taken as the plain column, dots included; categoria strips them later, when
    // the row is staged.
    for (const ColunaDiario& k : classificacaoOrcamentaria("CONDIA_TCE.CDCATEC")) c.push_back(k);
    c.insert(c.end(), {{"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                       {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                       {"CONDIA_TCE.DATA_XML", "DATA_XML"},
                       {"CONDIA_TCE.BALCO", "BALCO"}});
    return c;
}

std::vector<ColunaPropria> proprias09() {
    // An entry either names a source column with a conversion and the line for an empty value, or
    // leaves both names null and hands the work to a function. categoria and numeroLicitacao write
    // their own error lines, which is why no text is given beside them.
    std::vector<ColunaPropria> p = propriasOrcamento("CAMPO \"FUNÇÃO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
                                                     "CAMPO \"SUBFUNCAO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!");
    // FONGRUPO is converted with DoisCaracteres here, whereas colunaFonte, the ready-made column
    // of the later kinds, uses DoisDigitos; the two are not interchangeable.
    p.insert(
        p.end(),
        {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, &categoria},
         {"FONTERECURSOS", "FONGRUPO", Conversao::DoisCaracteres,
          "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoDoDiario},
         {"NUMEROEMPENHO", "NDOC", Conversao::Texto, "CAMPO \"NDOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"ANOEMPENHO", "ANO_DOC", Conversao::Texto, "CAMPO \"ANO_DOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"TIPOEMPENHO", "TPEM_NDOC", Conversao::DoisDigitos,
          "CAMPO \"TPEM_NDOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"TIPOCREDOR", "FORN_TIPO", Conversao::DoisDigitos,
          "CAMPO \"FORN_TIPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"NUMEROCREDOR", "FORN_IDENT", Conversao::Texto, "CAMPO \"FORN_IDENT\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"REGIMEDESPESA", "REGIMEDESPESA", Conversao::Texto,
          "CAMPO \"REGIMEDESPESA\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"DESPESASEMLICITACAO", nullptr, Conversao::Texto, nullptr, &semLicitacaoCodigo},
         {"DESPESACOMLICITACAO", nullptr, Conversao::Texto, nullptr, &comLicitacaoCodigo},
         {"NUMEROLICITACAO", nullptr, Conversao::Texto, nullptr, &numeroLicitacao},
         {"DATAEMISSAO", "DATA_XML", Conversao::Data, "CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}});
    return p;
}

// Used whole for descricao and from its twelfth byte on for caudaDiferenca: tipo09 adds 11 to skip
// "EMPENHO >= " (7 letters, a blank, 2 signs, a blank) and puts ") PARA O EMPENHO >= " in front
// instead. Changing the opening words calls for a new offset, and an accented letter there counts
// as more than one byte in UTF-8.
const char* const kDescricao =
    "EMPENHO >= ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}, FUNÇÃO: {FUNCAO}, SUBFUNÇÃO: {SUBFUNCAO}, PROGRAMA: {PROGRAMA}, "
    "AÇÃO: {ACAO}, CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE DE RECURSO: {FONTERECURSOS}, CODIGO APLICACAÇÃO: "
    "{CODIGOAPLICACAO}, EMPENHO: {NUMEROEMPENHO}, ANO EMPENHO: {ANOEMPENHO}, TIPO CREDOR: {TIPOCREDOR}, NUMERO "
    "CREDOR: {NUMEROCREDOR}, TIPO EMPENHO: {TIPOEMPENHO}, DATA EMPENHO: {DATAEMISSAO}, CONTA CONTABIL: "
    "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}";

}  // namespace

// Ties the pieces above into one row: obrigatorios for the empty-field check, chave for the
// grouping of the journal, proprias for the staged columns, conta for the previous-month key and
// emissao for the item. The static is built on the first call and each later call returns the same
// object, so references to it stay valid.
const Tipo& tipo09() {
    // The language requires designated initialisers to follow the order in which Tipo declares its
    // members, so a new field has to go in at its declared place. In emissao, a null column means
    // that the function given writes the element, and the final true leaves out a blank one:
    // DespesaSemLicitacao thus disappears exactly where comLicitacao writes its node.
    static const Tipo t{
        .numero = 9,
        .classeItem = &cc::TXMLCC_EmissaoEmpenho_t::typeInfo,
        .LABEL_TAG = "(9)EMISSAOEMPENHO",
        .LABEL_LOG = "(9)EmissãoEmpenho",
        .PREFIX_ROW = "(9)EMISSÃOEMPENHO - ERRO: ",
        .PREFIX_MSG = "EMISSAOEMPENHO(9): ",
        .palavrasTabela = "EMISSÃO DE EMPENHO",
        .palavrasSolucao = nullptr,
        .rotulosIE = rotulosDeLancamento(),
        .obrigatorios = obrigatorios09(),
        .ordemVerificacao = "ORDER BY 1 ",
        .chave = chave09(),
        .ordenado = true,
        .linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; EMPENHO: {NDOC}; ANO: {ANO_DOC}; TIPO "
            "EMP.: {TPEM_NDOC}; LICIT: {LICIT}; NUMLIC: {NUMLIC}; REGIME: {REGIMEDESPESA}; TIPO FORNEC: "
            "{FORN_TIPO}; FORNECEDOR: {FORN_IDENT}; ORGÃO: {ORGAO}; UO: {UO}; UE: {UE}; FUNÇÃO: {FUNCAO}; "
            "SUBFUNÇÃO: {SUBFUNCAO}; PROGRAMA: {PROGRAMA}; PROJATIV: {PROJATIV}; CATEC: {CATEC}; FONTE: "
            "{FONGRUPO}; VINCULO: {VINGRUPO}.{VINCODIGO}; DATA: {DATA_XML} == SALDO: {SALDO}",
        .juncoes = kJuncoesOrcamento,
        .proprias = proprias09(),
        .chaveAnterior = {"ORGAO",
                          "UO",
                          "UE",
                          "FUNCAO",
                          "SUBFUNCAO",
                          "PROGRAMA",
                          "ACAO",
                          "CLASSIFICACAO",
                          "FONTERECURSOS",
                          "CODIGOAPLICACAO",
                          "NUMEROEMPENHO",
                          "ANOEMPENHO",
                          "TIPOEMPENHO",
                          "TIPOCREDOR",
                          "NUMEROCREDOR",
                          "REGIMEDESPESA",
                          "DESPESASEMLICITACAO",
                          "DESPESACOMLICITACAO",
                          "NUMEROLICITACAO",
                          "DATAEMISSAO"},
        .descricao = guarda(std::string(kDescricao) + " "),
        .caudaDiferenca = guarda(std::string(") PARA O EMPENHO >= ") + (kDescricao + 11) + "!"),
        .comSaldo = "COM SALDO DE ",
        .emissao = {{"EntidadeOrcamentaria", nullptr, Saida::Texto, false, &emiteEntidadeOrcamentaria},
                    {"Funcao", "FUNCAO"},
                    {"SubFuncao", "SUBFUNCAO"},
                    {"Programa", "PROGRAMA"},
                    {"Acao", "ACAO"},
                    {"ClassificacaoDespesa", "CLASSIFICACAO"},
                    {"FonteRecursos", "FONTERECURSOS"},
                    {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                    {"NumeroEmpenho", nullptr, Saida::Texto, false, &emiteNumeroEmpenho},
                    {"TipoEmpenho", "TIPOEMPENHO"},
                    {"Credor", nullptr, Saida::Texto, false, &emiteCredor},
                    {"RegimeDespesa", "REGIMEDESPESA"},
                    {"DespesaSemLicitacao", "DESPESASEMLICITACAO", Saida::Texto, true},
                    {"DespesaComLicitacao", nullptr, Saida::Texto, false, &comLicitacao},
                    {"DataEmissao", "DATAEMISSAO"},
                    {"ContaContabil", "CONTACONTABIL"}},
        .pergunta = Pergunta::AntesDaVerificacao,
        .modoB = true,
        .aposZerados = &totalDespesas,
        .rotuloSemBranco = true,
        .empresaOpcional = true,
        .contaAnterior = &conta,
    };
    return t;
}

namespace {

// What sets kinds 28 and 29 apart; the rest of their row is one.
struct Empenho {
    Identidade id;
    // A separate field because the prefix of kind 28 is not its PREFIX_ROW: it has two blanks
    // before the dash. Kind 29 passes null.
    const char* prefixoEmpenho;  // row-error start of the NDOC and ANO_DOC lines
    bool liquidacao;             // the liquidation date (DATA_XML) in the key, the checks and the item
    const char* palavrasSolucao;
};

// Starts from the defaults of linhaCalculada and fills in what depends on the commitment. The
// liquidation date has to enter the check, the key, the detail line, the staged columns, the
// previous-month key, the description and the item together; a step left out would leave the
// others naming a date that it does not supply, or dropping one that it does.
Tipo empenho(const Empenho& e) {
    Tipo t = linhaCalculada(e.id);
    // linhaCalculada leaves this null, so it must be set after that call.
    t.palavrasSolucao = e.palavrasSolucao;

    // Stays empty for kind 28, and junta adds nothing for an empty list; one call can then keep
    // the date between the budget entity and the commitment number for kind 29.
    std::vector<Obrigatorio> data;
    if (e.liquidacao) data.push_back({"DATA_XML", "**Campo Data de Liquidação (DATA_XML) não pode ser vazio"});
    t.obrigatorios = junta({obrigatoriosEntidadeOrcamentaria(),
                            data,
                            {{"NDOC", "**Campo Número do Empenho (NDOC) não pode ser vazio"},
                             {"ANO_DOC", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio"}},
                            obrigatoriosConta()});

    t.chave = {{nullptr, "UG"}, {"CONDIA_TCE.NDOC", "NDOC"}, {"CONDIA_TCE.ANO_DOC", "ANO_DOC"}, kOrgao, kUO, kUE};
    // The date decides how many records come out. Commitment 120 of 2014 with entries on 5 and 20
    // March in the same account and budget entity forms one group in kind 28 and two in kind 29.
    if (e.liquidacao) t.chave.push_back({"CONDIA_TCE.DATA_XML", "DATA_XML"});
    // Added after the optional date so that the account closes the key in both kinds.
    t.chave.push_back({"CONDIA_TCE.BALCO", "BALCO"});
    t.juncoes = kJuncoesOrcamento;
    t.empresaOpcional = true;

    const QString detalheData = e.liquidacao ? QStringLiteral("; DATA: {DATA_XML}") : QString();
    // The placeholders here are the names from chave, such as {NDOC} and {DATA_XML}. Without the
    // date the text runs straight from {UE} to " == SALDO: ".
    t.linhaDetalhe = guarda(QStringLiteral("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; EMPENHO: {NDOC}; ANO: "
                                           "{ANO_DOC}; ORGÃO.: {ORGAO}; UO: {UO}; UE: {UE}") +
                            detalheData + QStringLiteral(" == SALDO: {SALDO}"));

    t.proprias = colunasOrcamentarias();
    // Written with field names so that prefixo can be set for this column and the next; the date
    // column below gives no prefix.
    t.proprias.push_back({.coluna = "NUMEROEMPENHO",
                          .origem = "NDOC",
                          .conversao = Conversao::Texto,
                          .vazio = campoVazio("NDOC"),
                          .prefixo = e.prefixoEmpenho});
    t.proprias.push_back({.coluna = "ANOEMPENHO",
                          .origem = "ANO_DOC",
                          .conversao = Conversao::Texto,
                          .vazio = campoVazio("ANO_DOC"),
                          .prefixo = e.prefixoEmpenho});
    t.chaveAnterior = {"ORGAO", "UO", "UE", "NUMEROEMPENHO", "ANOEMPENHO"};
    // Staging and previous-month key change together: DATALIQUIDACAO may be named in chaveAnterior
    // only because the line before stages it. The key has five columns for kind 28 and six for
    // kind 29.
    if (e.liquidacao) {
        t.proprias.push_back({"DATALIQUIDACAO", "DATA_XML", Conversao::Data, campoVazio("DATA_XML")});
        t.chaveAnterior.push_back("DATALIQUIDACAO");
    }

    // Unlike linhaDetalhe, this text uses the staged names, so the date is {DATALIQUIDACAO} and
    // not {DATA_XML}. For commitment 120 of 2014 it opens with "EMPENHO >= NUMERO: 120/2014,
    // ORGÃO: ".
    const QString registro =
        QStringLiteral("EMPENHO >= NUMERO: {NUMEROEMPENHO}/{ANOEMPENHO}, ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}") +
        (e.liquidacao ? QStringLiteral(", DATA LIQUIDAÇÃO: {DATALIQUIDACAO}") : QString()) +
        QStringLiteral(", CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + registro + u'!');

    t.emissao = {{.nome = "EntidadeOrcamentaria", .coluna = nullptr, .emite = &emiteEntidadeOrcamentaria},
                 {.nome = "NumeroEmpenho", .coluna = nullptr, .emite = &emiteNumeroEmpenho}};
    // The date belongs between the number and the account, which is why ContaContabil is appended
    // separately afterwards.
    if (e.liquidacao) t.emissao.push_back({"DataLiquidacao", "DATALIQUIDACAO"});
    t.emissao.push_back({"ContaContabil", "CONTACONTABIL"});

    return t;
}

}  // namespace

// prefixoEmpenho and PREFIX_ROW look alike but differ by one blank; using one for both would
// change the error lines of NDOC and ANO_DOC.
const Tipo& tipo28() {
    static const Tipo t = empenho({
        .id =
            {
                .numero = 28,
                .classeItem = &cc::TXMLCC_EmpenhoEmitido_t::typeInfo,
                .LABEL_TAG = "(28)EMPENHOEMITIDO",
                .LABEL_LOG = "(28)EmpenhoEmitido",
                .PREFIX_ROW = "(28)EMPENHOEMITIDO - ERRO: ",
                .PREFIX_MSG = "EMPENHOEMITIDO(28): ",
                .palavrasTabela = "EMPENHO EMITIDO",
            },
        .prefixoEmpenho = "(28)EMPENHOEMITIDO  - ERRO: ",
        .liquidacao = false,
        .palavrasSolucao = nullptr,
    });
    return t;
}

// The liquidacao flag turns on every date step in empenho. This kind also gives a palavrasSolucao,
// "VENCIMENTO DE EMPENHO", where kind 28 leaves it null.
const Tipo& tipo29() {
    static const Tipo t = empenho({
        .id =
            {
                .numero = 29,
                .classeItem = &cc::TXMLCC_LiquidacaoEmpenho_t::typeInfo,
                .LABEL_TAG = "(29)LIQUIDACAOEMPENHO",
                .LABEL_LOG = "(29)LiquidacaoEmpenho",
                .PREFIX_ROW = "(29)LIQUIDAÇÃOEMPENHO - ERRO: ",
                .PREFIX_MSG = "LIQUIDACAOEMPENHO(29): ",
                .palavrasTabela = "LIQUIDAÇÃO DE EMPENHO",
            },
        .prefixoEmpenho = nullptr,
        .liquidacao = true,
        .palavrasSolucao = "VENCIMENTO DE EMPENHO",
    });
    return t;
}

}  // namespace zovran::contascorrentes
