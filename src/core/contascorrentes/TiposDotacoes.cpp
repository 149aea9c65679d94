// The budget appropriation kinds: 7 (budget appropriation) and 8 (its changes, by the act of the
// change too), one row shape over the budget classification key, its variants chosen by VINC_GERAL
// (application code) and CONVERSAO_DIARIO (the classification's form); 26 and 27 (pre-commitments
// and used appropriation, per budget classification).
#include "core/contascorrentes/TiposOrcamentariosComum.h"
#include "core/contascorrentes/TiposFonteCredorComum.h"
#include "core/contascorrentes/Verificacoes.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace tipos;
using namespace fontecredor;

namespace {

const char* const kCatecInteira = "CONDIA_TCE.CDCATEC";
const char* const kCatecNove = "SUBSTRING(CONDIA_TCE.CDCATEC FROM 1 FOR 9)";

// CLASSIFICACAO: the classification without dots; cut at nine characters (by the queries) and
// closed with "00" when the journal's detail is not kept.
db::Value classificacao(Contexto& ctx, const Tipo& tipo, const db::Row& p) {
    const QString catec = p["CATEC"].toString();
    // The blank test has to come first: with the switch off, a blank category would otherwise
    // leave here as the text "00" and look like a value.
    if (catec.trimmed().isEmpty()) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) +
                     QStringLiteral("CAMPO \"CATEC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"));
        ctx.ERRO_TAG = true;
        return {};
    }
    // QString::remove changes the string in place, so it works on a copy of the const one.
    return QString(catec).remove(u'.') + (ctx.CONVERSAO_DIARIO ? QString() : QStringLiteral("00"));
}

// Kind 8 reads the code joined by its queries: group and breakdown are its two halves.
db::Value aplicacao08(Contexto& ctx, const Tipo& tipo, const db::Row& p) {
    // "110000" gives group "110" and breakdown "000". The split goes by position, so it holds
    // while the group is three characters long, as is the '000' the query puts in for a null
    // group.
    const QString codigo = p["CODIGOAPLICACAO"].toString();
    return codigoAplicacao(ctx, tipo, codigo.left(3), codigo.mid(3, 3), codigo, true);
}

void ato(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    // Number and type belong to one nested element, which an element-and-column pair of the
    // emission list cannot express; that is why the list calls a function here.
    const layouts::TXMLNode a = item.childNode("Ato");
    a.writeText("aux:Numero", r["NUMEROATO"].toString());
    a.setAttribute("Tipo", r["TIPOATO"].toString());
}

// The identification of a staged appropriation, label and column in message order.
const std::vector<Peca> kClassificacao = {{"", "ORGAO"},
                                          {", UO: ", "UO"},
                                          {", UE: ", "UE"},
                                          {", FUNÇÃO: ", "FUNCAO"},
                                          {", SUBFUNÇÃO: ", "SUBFUNCAO"},
                                          {", PROGRAMA: ", "PROGRAMA"},
                                          {", AÇÃO: ", "ACAO"}};

// The pieces after the classification key, per kind, message and VINC_GERAL.
struct Identificacoes {
    std::vector<Peca> registro;   // inverted and not-found lines
    // Stays empty for kind 7, whose difference line is built from registro. linhaDotacao decides
    // that by kind, not by looking for an empty list.
    std::vector<Peca> diferenca;  // previous-month difference line
};

// The second column of each piece must name a staged column, since these texts describe a staged
// row and not a journal row.
const Identificacoes kIdent07Com{{{", CLASSIFICAÇÃO: ", "CLASSIFICACAO"},
                                  {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                  {", CODIGO DE APLICAÇÃO: ", "CODIGOAPLICACAO"},
                                  {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                  {", ENTIDADE TULK: ", "ENTIDADE_TULK"}},
                                 {}};
// Without the application code. Unlike the other three sets, this one does not name the
// classification either.
const Identificacoes kIdent07Sem{{{", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                  {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                  {", ENTIDADE TULK: ", "ENTIDADE_TULK"}},
                                 {}};
// The two lists differ on purpose of content: the difference line puts the application code before
// the date and names neither the number nor the type of the act, so neither list can be derived
// from the other.
const Identificacoes kIdent08Com{{{", CLASSIFICAÇÃO: ", "CLASSIFICACAO"},
                                  {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                  {", DATA PUBL.: ", "DATAPUBLICACAOATO"},
                                  {", NUMERO DO ATO: ", "NUMEROATO"},
                                  {", TIPO DO ATO: ", "TIPOATO"},
                                  {", CODIGO APLICAÇÃO: ", "CODIGOAPLICACAO"},
                                  {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                  {", ENTIDADE TULK: ", "ENTIDADE_TULK"}},
                                 {{", CLASSIFICAÇÃO: ", "CLASSIFICACAO"},
                                  {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                  {", CODIGO APLICAÇÃO: ", "CODIGOAPLICACAO"},
                                  {", DATA PUBL.: ", "DATAPUBLICACAOATO"},
                                  {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                  {", ENTIDADE TULK: ", "ENTIDADE_TULK"}}};
// Here the difference line does name the act, with labels of its own ("NUMERO DO ATO.: "), so a
// change to one list does not carry over to the other.
const Identificacoes kIdent08Sem{{{", CLASSIFICAÇÃO: ", "CLASSIFICACAO"},
                                  {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                  {", DATA PUBL.: ", "DATAPUBLICACAOATO"},
                                  {", NUMERO DO ATO: ", "NUMEROATO"},
                                  {", TIPO DO ATO: ", "TIPOATO"},
                                  {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                  {", ENTIDADE TULK: ", "ENTIDADE_TULK"}},
                                 {{", CLASSIFICAÇÃO: ", "CLASSIFICACAO"},
                                  {", FONTE DE RECURSO: ", "FONTERECURSOS"},
                                  {", DATA PUBL.: ", "DATAPUBLICACAOATO"},
                                  {", NUMERO DO ATO.: ", "NUMEROATO"},
                                  {", TIPO DO ATO.: ", "TIPOATO"},
                                  {", CONTA CONTABIL: ", "CONTACONTABIL"},
                                  {", ENTIDADE TULK: ", "ENTIDADE_TULK"}}};

// Builds one message text: head, the seven classification pieces, the pieces of the variant, end.
// The first piece has an empty label because the heads passed in already finish with "ORGÃO: ";
// the text then runs on with ", UO: " and its column.
const char* pecas(const char* cabeca, const std::vector<Peca>& resto, const char* fim) {
    // Works on a copy, as kClassificacao is shared by the texts of both kinds.
    std::vector<Peca> todas = kClassificacao;
    todas.insert(todas.end(), resto.begin(), resto.end());
    return identificacao(cabeca, todas, fim);
}

// What tells kind 7 from kind 8.
struct Dotacao {
    Identidade identidade;
    const char* linhaFuncao;  // row errors of an empty function and subfunction
    const char* linhaSubfuncao;
    bool ato;  // the act of the change (kind 8)
};

// Builds one fixed variant of a kind. The parts depend on each other by column name: the staging
// key selects journal columns, proprias turns them into staged columns, and chaveAnterior, the
// message texts and emissao refer to those staged names. A column added or dropped for one switch
// has to follow through all of them.
Tipo linhaDotacao(const Dotacao& k, bool vinc, bool conversao) {
    // In SQL a null joined to a text gives null, so without COALESCE one missing half would lose
    // the whole code. With it, a null group and breakdown "000" give "000000", the same key as a
    // row that really holds "000" in both.
    const ColunaDiario vinGrupo{"COALESCE(CONDIA_TCE.VINGRUPO, '000')", "VINGRUPO"};
    const ColunaDiario vinCodigo{"COALESCE(CONDIA_TCE.VINCODIGO, '000')", "VINCODIGO"};
    const ColunaDiario codigo{"COALESCE(CONDIA_TCE.VINGRUPO, '000')||COALESCE(CONDIA_TCE.VINCODIGO, '000')",
                              "CODIGOAPLICACAO"};
    // Shared by the staging key and the closing detail of kind 8, so that both tell the changes
    // apart by the same three columns.
    const std::vector<ColunaDiario> atos = {
        {"CONDIA_TCE.DATA_XML", "DATA_XML"}, {"CONDIA_TCE.NUMEROATO", "NUMEROATO"}, {"CONDIA_TCE.TIPOATO", "TIPOATO"}};
    Tipo t = linhaBase(k.identidade);
    t.juncoes = kJuncoesOrcamento;
    t.empresaOpcional = true;
    t.modoB = k.ato;
    t.rotuloSemBranco = true;
    t.anteriorTodasEntidades = k.ato;

    t.obrigatorios = {{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"}};
    // The application code is demanded only in the variants whose key reads it; with VINC_GERAL
    // off an empty one goes unreported by this list.
    if (vinc)
        t.obrigatorios.insert(
            t.obrigatorios.end(),
            {{"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio", nullptr, true},
             {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio", nullptr, true}});
    for (const Obrigatorio& o : obrigatoriosOrcamento()) t.obrigatorios.push_back(o);
    // The act exists only for kind 8; kind 7 never reads these three columns.
    if (k.ato)
        t.obrigatorios.insert(t.obrigatorios.end(),
                              {{"DATA_XML", "**Campo Data da Alteração (DATA_XML) não pode ser vazio"},
                               {"NUMEROATO", "**Campo Numero do Ato (NUMEROATO) não pode ser vazio"},
                               {"TIPOATO", "**Campo Tipo do Ato (TIPOATO) não pode ser vazio"}});
    t.obrigatorios.insert(t.obrigatorios.end(),
                          {{"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                           {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});

    // Staging key: the classification in the form CONVERSAO_DIARIO chooses.
    t.chave = {{nullptr, "UG"}};
    for (const ColunaDiario& c : classificacaoOrcamentaria(conversao ? kCatecInteira : kCatecNove))
        t.chave.push_back(c);
    if (vinc) {
        // Kind 8 selects the code already joined, under the name aplicacao08 reads; kind 7 selects
        // the two halves. Changing the shape here means changing the function chosen for
        // CODIGOAPLICACAO below.
        if (k.ato)
            t.chave.push_back(codigo);
        else
            t.chave.insert(t.chave.end(), {vinGrupo, vinCodigo});
    }
    // Two changes to the same appropriation made by different acts, or on different dates, keep
    // separate keys.
    if (k.ato) t.chave.insert(t.chave.end(), atos.begin(), atos.end());
    t.chave.push_back({"CONDIA_TCE.BALCO", "BALCO"});

    // Closing detail: kind 7 keeps the whole classification with the switch on, kind 8 never.
    t.chaveDetalhe = {{nullptr, "UG"}, {"CONDIA_TCE.BALCO", "BALCO"}};
    // CONVERSAO_DIARIO has no say here. Kind 7 with VINC_GERAL on and CONVERSAO_DIARIO off
    // therefore stages nine characters but details the whole category, so one staged
    // classification may match several detail lines.
    for (const ColunaDiario& c : classificacaoOrcamentaria(vinc && !k.ato ? kCatecInteira : kCatecNove))
        t.chaveDetalhe.push_back(c);
    // Both kinds take the two halves here, even kind 8 with its joined staging column, because the
    // detail line prints them apart as {VINGRUPO}.{VINCODIGO}.
    if (vinc) t.chaveDetalhe.insert(t.chaveDetalhe.end(), {vinGrupo, vinCodigo});
    if (k.ato) t.chaveDetalhe.insert(t.chaveDetalhe.end(), atos.begin(), atos.end());
    // The names in braces are column names of chaveDetalhe, plus SALDO. The optional pieces follow
    // the same tests that added their columns above, so no name is left without a column. The
    // joined string is a temporary that dies with this statement, which is why it goes through
    // guarda.
    t.linhaDetalhe = guarda(std::string("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; ORGAO: {ORGAO}; UO: "
                                        "{UO}; UE: {UE}; FUNÇÃO: {FUNCAO}; SUBFUNÇÃO: {SUBFUNCAO}; PROGRAMA: "
                                        "{PROGRAMA}; PROJATIV: {PROJATIV}; CATEC: {CATEC}; FONTE: {FONGRUPO}") +
                            (vinc ? "; VINCULO: {VINGRUPO}.{VINCODIGO}" : "") +
                            (k.ato ? "; NUMERO ATO: {NUMEROATO}; DATA: {DATA_XML}" : "") + " == SALDO: {SALDO}");

    t.proprias = propriasOrcamento(k.linhaFuncao, k.linhaSubfuncao);
    // CLASSIFICACAO has no source column to copy: its value comes from the function, which reads
    // CATEC and reports the blank case itself, so the message slot stays null.
    t.proprias.insert(t.proprias.end(), {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, &classificacao},
                                         {"FONTERECURSOS", "FONGRUPO", Conversao::DoisCaracteres,
                                          "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}});
    // Must agree with the key: aplicacao08 needs the joined CODIGOAPLICACAO column, which only
    // kind 8 selects.
    if (vinc)
        t.proprias.push_back(
            {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, k.ato ? &aplicacao08 : &codigoAplicacaoSemNeutros});
    if (k.ato)
        t.proprias.insert(t.proprias.end(),
                          {{"DATAPUBLICACAOATO", "DATA_XML", Conversao::Data,
                            "CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
                           {"NUMEROATO", "NUMEROATO", Conversao::Aparado,
                            "CAMPO \"NUMEROATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!", nullptr, "0000000000"},
                           {"TIPOATO", "TIPOATO", Conversao::Aparado,
                            "CAMPO \"TIPOATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!", nullptr, "0"}});

    // These are staged names, not journal names: CLASSIFICACAO is the dotless code and no longer
    // CATEC, FONTERECURSOS no longer FONGRUPO.
    t.chaveAnterior = {"ORGAO",         "UO",           "UE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO",
                       "CLASSIFICACAO", "FONTERECURSOS"};
    // Added under the same test as its entry in proprias; with VINC_GERAL off this function
    // defines no such column.
    if (vinc) t.chaveAnterior.push_back("CODIGOAPLICACAO");
    if (k.ato) t.chaveAnterior.insert(t.chaveAnterior.end(), {"DATAPUBLICACAOATO", "NUMEROATO", "TIPOATO"});

    const Identificacoes& id = k.ato ? (vinc ? kIdent08Com : kIdent08Sem) : (vinc ? kIdent07Com : kIdent07Sem);
    // Kind 7 repeats its registro pieces, as its own diferenca is empty and would end the message
    // right after AÇÃO.
    const std::vector<Peca>& diferenca = k.ato ? id.diferenca : id.registro;
    t.descricao = pecas("DOTAÇÃO >= ORGÃO: ", id.registro, " ");
    t.caudaDiferenca = pecas(") PARA A DOTAÇÃO >= ORGÃO: ", diferenca, "!");
    // One variant out of the four replaces this wording; the others keep what linhaBase gave them.
    if (k.ato && !vinc) t.invertido = "COM SALDO FINAL INVERTIDO EM RELAÇÃO A SUA NATUREZA!";

    // CodigoAplicacao stays in the list with VINC_GERAL off too, although proprias then gets no
    // entry for it here.
    t.emissao = {{"EntidadeOrcamentaria", nullptr, Saida::Texto, false, &emiteEntidadeOrcamentaria},
                 {"Funcao", "FUNCAO"},
                 {"SubFuncao", "SUBFUNCAO"},
                 {"Programa", "PROGRAMA"},
                 {"Acao", "ACAO"},
                 {"ClassificacaoEconomicaDespesa", "CLASSIFICACAO"},
                 {"FonteRecursos", "FONTERECURSOS"},
                 {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true}};
    if (k.ato)
        t.emissao.insert(t.emissao.end(),
                         {{"Ato", nullptr, Saida::Texto, false, &ato}, {"DataPublicacaoAto", "DATAPUBLICACAOATO"}});
    // Appended last so that the act and its date, when present, come between the application code
    // and the account.
    t.emissao.push_back({"ContaContabil", "CONTACONTABIL"});
    return t;
}

// A namespace-level constant because variante takes it as a reference template argument, which
// needs an object with static storage. Its two row errors write "FUNÇÃO" with accents where kind 8
// writes "FUNCAO", hence the separate texts.
const Dotacao kDotacao07{
    {7, &cc::TXMLCC_DotacaoOrcamentaria_t::typeInfo, "(7)DOTACAOORCAMENTÁRIA", "(7)DotaçãoOrçamentária",
     "(7)DOTAÇÃOORÇAMENTÁRIA - ERRO: ", "DOTACAOORCAMENTARIA(7): ", "DOTAÇÃO ORÇAMENTÁRIA"},
    "CAMPO \"FUNÇÃO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
    "CAMPO \"SUBFUNÇÃO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
    false};
const Dotacao kDotacao08{{8, &cc::TXMLCC_AlteracaoDotacaoOrcamentaria_t::typeInfo, "(8)ALTERACAODOTACAOORCAMENTARIA",
                          "(8)AlteraçãoDotaçãoOrçamentária", "(8)ALTERAÇÃODOTAÇÃOORÇAMENTÁRIA - ERRO: ",
                          "ALTERACAODOTACAOORCAMENTARIA(8): ", "ALTERAÇÃO DE DOTAÇÃO"},
                         "CAMPO \"FUNCAO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
                         "CAMPO \"SUBFUNCAO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
                         true};

// The four variants of a kind, built once: [VINC_GERAL][CONVERSAO_DIARIO].
template <const Dotacao& K>
const Tipo& variante(const Contexto& ctx) {
    // Each kind gets its own instance of the template and so its own table. The first call builds
    // all four rows, and the references handed out stay valid until the program ends. The position
    // in the braces must match the arguments: VINC_GERAL on and CONVERSAO_DIARIO off reads
    // linhas[1][0], built with (true, false).
    static const Tipo linhas[2][2] = {{linhaDotacao(K, false, false), linhaDotacao(K, false, true)},
                                      {linhaDotacao(K, true, false), linhaDotacao(K, true, true)}};
    // The two switches serve directly as indexes, so they may hold nothing but 0 or 1.
    return linhas[ctx.VINC_GERAL][ctx.CONVERSAO_DIARIO];
}

}  // namespace

// Returns the row with both switches off plus a hook to the real variants. Code that reads the
// fields without going through variante sees the both-off form whatever the context says. The
// first call must not come from another file's static initializer, since the piece lists above
// might not be constructed yet.
const Tipo& tipo07() {
    // The lambda lets the row be const and still have its hook set before the first caller sees
    // it.
    static const Tipo t = [] {
        Tipo r = linhaDotacao(kDotacao07, false, false);
        r.variante = &variante<kDotacao07>;
        return r;
    }();
    return t;
}

const Tipo& tipo08() {
    // Same construction as tipo07; the both-off row still carries the act, which depends on the
    // kind and not on a switch.
    static const Tipo t = [] {
        Tipo r = linhaDotacao(kDotacao08, false, false);
        r.variante = &variante<kDotacao08>;
        return r;
    }();
    return t;
}

namespace {

QString semPontos(const db::Row& periodo) { return periodo["CATEC"].toString().remove(u'.'); }

// CLASSIFICACAO of kind 26: the category without dots, a summary category accepted.
db::Value categoria26(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString categoria = semPontos(periodo);
    // The last argument is what separates the two kinds: false lets a summary category pass, true
    // in categoria27 does not.
    if (!ctx.codigos->DEVOLVE_CATEC(ctx.run, categoria, false)) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("MÓDULO CONTAS-EMPENHO->(") +
                     periodo["PROCESSO"].toString() + QStringLiteral(") CATEGORIA->") + categoria +
                     QStringLiteral(" INVÁLIDA PARA ZOVRAN OU NECESSÁRIO O DESDOBRO!)"));
        ctx.ERRO_TAG = true;
    }
    // A rejected category is still returned: the error and ERRO_TAG record the failure while the
    // row keeps its value.
    return categoria;
}

// CLASSIFICACAO of kind 27: the category without dots, which may be neither blank nor a summary.
db::Value categoria27(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString categoria = semPontos(periodo);
    const QString prefixo = QString::fromUtf8(tipo.PREFIX_ROW);
    // Tested before the lookup so that a blank gets its own message instead of being reported as
    // an invalid category, and so that no blank text is returned as a value.
    if (categoria.trimmed().isEmpty()) {
        ctx.run.erro(prefixo + QStringLiteral("MÓDULO CONTAS->CATEGORIA NÃO PODE SER VAZIO"));
        ctx.ERRO_TAG = true;
        return {};
    }
    if (!ctx.codigos->DEVOLVE_CATEC(ctx.run, categoria, true)) {
        // The message shows the category twice, as the journal holds it and without dots, since
        // the lookup was made with the second form.
        ctx.run.erro(prefixo + QStringLiteral("MÓDULO CONTAS->(") + periodo["CATEC"].toString() +
                     QStringLiteral(") CATEGORIA->") + categoria +
                     QStringLiteral(" INVÁLIDA PARA ZOVRAN OU NECESSÁRIO O DESDOBRO!)"));
        ctx.ERRO_TAG = true;
    }
    return categoria;
}

// CODIGOAPLICACAO of kind 27: in January an empty code also asks for the opening entries again
// (a notice that does not mark the kind as failed).
db::Value codigoAplicacao27(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    // The common function runs first and its result is returned unchanged, even when empty; the
    // notice is only an addition. A code made of spaces counts as empty.
    db::Value codigo = codigoAplicacaoDoDiario(ctx, tipo, periodo);
    if (codigo.toString().trimmed().isEmpty() && ctx.mes == 1)
        ctx.run.erro(QStringLiteral("DOTACAOUTILIZADA(27): CÓDIGO DE APLICAÇÃO NÃO PODE SER VAZIO!!!") + u'\r' +
                     QStringLiteral("EFETUE NOVAMENTE O LANÇAMENTO DE ABERTURA!!!"));
    return codigo;
}

// Kind 26 (pre-commitment, with its process and issue date) or 27 (used appropriation).
Tipo orcamentario(bool preEmpenho) {
    // Stays empty for kind 27, so joining it below adds nothing.
    std::vector<Obrigatorio> processo;
    if (preEmpenho)
        processo = {{"DATA_XML", "**Campo Data de Emissão (DATA_XML) não pode ser vazio"},
                    {"PROCESSO", "**Campo Processo (PROCESSO) não pode ser vazio"}};
    const std::vector<Obrigatorio> obrigatorios =
        junta({obrigatoriosVinculo(),
               obrigatoriosEntidadeOrcamentaria(),
               {{"CDFUNCAO", "**Campo Função (CDFUNCAO) não pode ser vazio"},
                {"CDSUBFUNCAO", "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio"},
                {"CDPROGRAMA", "**Campo Programa (CDPROGRAMA) não pode ser vazio"},
                {"CDPROJATIV", "**Campo Programa (CDPROJATIV) não pode ser vazio"},
                {"CDCATEC", "**Campo Categoria Econômica (CDCATEC) não pode ser vazio"}},
               processo,
               obrigatoriosConta()});

    std::vector<ColunaDiario> chave{{nullptr, "UG"}};
    // Process and issue date are part of the key, so two pre-commitments against the same
    // appropriation are staged as separate rows.
    if (preEmpenho)
        chave.insert(chave.end(), {{"CONDIA_TCE.PROCESSO", "PROCESSO"}, {"CONDIA_TCE.DATA_XML", "DATA_XML"}});
    const std::vector<ColunaDiario> programatica = classificacaoProgramatica();
    chave.insert(chave.end(), programatica.begin(), programatica.end());
    // Unlike kinds 7 and 8, the category goes in whole and the application code halves go in
    // without COALESCE. Neither VINC_GERAL nor CONVERSAO_DIARIO is consulted in building this row.
    chave.insert(chave.end(), {{"CONDIA_TCE.CDCATEC", "CATEC"},
                               {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                               {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                               {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                               {"CONDIA_TCE.BALCO", "BALCO"}});

    // Each entry pairs a staged name with the journal name it is read from. The empty-field
    // message uses the journal name, so a missing ACAO is reported as PROJATIV, the name the user
    // can look up in the journal.
    std::vector<ColunaPropria> proprias = colunasOrcamentarias();
    proprias.insert(proprias.end(),
                    {{"FUNCAO", "FUNCAO", Conversao::Texto, campoVazio("FUNCAO")},
                     {"SUBFUNCAO", "SUBFUNCAO", Conversao::Texto, campoVazio("SUBFUNCAO")},
                     {"PROGRAMA", "PROGRAMA", Conversao::Texto, campoVazio("PROGRAMA")},
                     {"ACAO", "PROJATIV", Conversao::Texto, campoVazio("PROJATIV")},
                     {"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, preEmpenho ? &categoria26 : &categoria27},
                     {"FONTERECURSOS", "FONGRUPO", Conversao::DoisDigitos, campoVazio("FONGRUPO")},
                     {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr,
                      preEmpenho ? &codigoAplicacaoDoDiario : &codigoAplicacao27}});
    if (preEmpenho)
        proprias.insert(proprias.end(), {{"NUMPROCORGAO", "PROCESSO", Conversao::Texto, campoVazio("PROCESSO")},
                                         {"DATAEMISSAO", "DATA_XML", Conversao::Data, campoVazio("DATA_XML")}});

    // Kind 27 is matched with ORGAO in front; kind 26 goes without it and relies on the process
    // and issue date instead. The record texts below follow the same choice, naming ORGAO only for
    // kind 27.
    std::vector<const char*> chaveAnterior{
        "UO", "UE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "CLASSIFICACAO", "FONTERECURSOS", "CODIGOAPLICACAO"};
    if (preEmpenho)
        chaveAnterior.insert(chaveAnterior.end(), {"NUMPROCORGAO", "DATAEMISSAO"});
    else
        chaveAnterior.insert(chaveAnterior.begin(), "ORGAO");

    // The record as the balance messages name it.
    const QString registro =
        preEmpenho ? QStringLiteral(
                         "PREEMPENHO >= UO: {UO}, UE: {UE}, FUNÇÃO: {FUNCAO}, SUBFUNÇÃO: {SUBFUNCAO}, "
                         "PROGRAMA: {PROGRAMA}, AÇÃO: {ACAO}, CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE: "
                         "{FONTERECURSOS}, CÓDIGO APLICAÇÃO: {CODIGOAPLICACAO}, PROCESSO: {NUMPROCORGAO}, "
                         "DATA DE EMISSÃO: {DATAEMISSAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
                         "{ENTIDADE_TULK}")
                   : QStringLiteral(
                         "DOTAÇÃO >= ORGAO: {ORGAO}, UO: {UO}, UE: {UE}, FUNÇÃO: {FUNCAO}, SUBFUNÇÃO: "
                         "{SUBFUNCAO}, PROGRAMA: {PROGRAMA}, AÇÃO: {ACAO}, CLASSIFICAÇÃO: {CLASSIFICACAO}, "
                         "FONTE DE RECURSO: {FONTERECURSOS}, CODIGO APLICAÇÃO: {CODIGOAPLICACAO}, CONTA "
                         "CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    // The braces here hold journal names such as PROJATIV and CATEC, whereas registro above uses
    // staged names such as ACAO and CLASSIFICACAO. The two sets cannot be swapped.
    const QString detalhe =
        QStringLiteral("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}") +
        (preEmpenho ? QStringLiteral("; PROCESSO: {PROCESSO}") : QString()) +
        QStringLiteral(
            "; ORGÃO: {ORGAO}; UO: {UO}; UE: {UE}; FUNÇÃO: {FUNCAO}; SUBFUNÇÃO: {SUBFUNCAO}; PROGRAMA: "
            "{PROGRAMA}; PROJATIV: {PROJATIV}; CATEC: {CATEC}; FONTE: {FONGRUPO}; VINCULO: "
            "{VINGRUPO}.{VINCODIGO}") +
        (preEmpenho ? QStringLiteral("; DATA: {DATA_XML}") : QString()) + QStringLiteral(" == SALDO: {SALDO}");

    // The two kinds write the same classification column under different element names.
    std::vector<Elemento> emissao{
        {"EntidadeOrcamentaria", nullptr, Saida::Texto, false, &emiteEntidadeOrcamentaria},
        {"Funcao", "FUNCAO"},
        {"SubFuncao", "SUBFUNCAO"},
        {"Programa", "PROGRAMA"},
        {"Acao", "ACAO"},
        {preEmpenho ? "ClassificacaoEconomicaDespesa" : "ClassificacaoDespesa", "CLASSIFICACAO"},
        {"FonteRecursos", "FONTERECURSOS"},
        {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true}};
    if (preEmpenho)
        emissao.insert(emissao.end(), {{"NumeroProcessoNoOrgao", "NUMPROCORGAO"}, {"DataEmissao", "DATAEMISSAO"}});
    emissao.push_back({"ContaContabil", "CONTACONTABIL"});

    Tipo t = preEmpenho
                 ? linha({26, &cc::TXMLCC_PreEmpenho_t::typeInfo, "(26)PREEMPENHO", "(26)PreEmpenho",
                          "(26)PREEMPENHO - ERRO: ", "PREEMPENHO(26): ", "PRÉ-EMPENHO"})
                 : linha({27, &cc::TXMLCC_DotacaoUtilizada_t::typeInfo, "(27)DOTACAOUTILIZADA", "(27)DotacaoUtilizada",
                          "(27)DOTAÇÃOUTILIZADA - ERRO: ", "DOTACAOUTILIZADA(27): ", "DOTAÇÃO UTILIZADA"});
    t.obrigatorios = obrigatorios;
    t.chave = chave;
    // detalhe and registro are local strings that end with this function, while the row lives on;
    // guarda receives each finished text for that reason.
    t.linhaDetalhe = guarda(detalhe);
    t.juncoes = kJuncoesOrcamento;
    t.proprias = proprias;
    t.chaveAnterior = chaveAnterior;
    t.descricao = guarda(registro + u' ');
    // The article follows the gender of the noun that opens registro: ") PARA O PREEMPENHO >= UO:
    // ..." against ") PARA A DOTAÇÃO >= ORGAO: ...".
    t.caudaDiferenca = guarda(QStringLiteral(") PARA ") + (preEmpenho ? QStringLiteral("O ") : QStringLiteral("A ")) +
                              registro + u'!');
    t.emissao = emissao;
    // This setting and mantemZerados are opposites between the kinds: 27 has the first, 26 the
    // second.
    t.continuaPorLinha = !preEmpenho;
    t.empresaOpcional = true;
    t.mantemZerados = preEmpenho;
    return t;
}

}  // namespace

// Built on the first call and shared afterwards. No variante hook is set here or in tipo27, as
// their shape depends on the kind alone.
const Tipo& tipo26() {
    static const Tipo t = orcamentario(true);
    return t;
}

const Tipo& tipo27() {
    static const Tipo t = orcamentario(false);
    return t;
}

}  // namespace zovran::contascorrentes
