// The commitment kinds of one shape (Empenhos.h): 10 (commitment reinforcement), 11 (commitment
// annulment), 14 (commitment due dates), 15 (inscription of unprocessed payables), 16 (commitment
// payments) and 17 (cancellation of payables).
#include "core/contascorrentes/Empenhos.h"
#include "platform/messages/MessageSink.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

// A null and an empty number both count as missing, but the text is not trimmed: a number made of
// spaces counts as present.
bool semEmpenho(const db::Row& periodo) { return periodo["NDOC"].toString().isEmpty(); }

// Kind 14: a period row without commitment number (payables entered by hand in the journal's
// opening) is left out after the warning box, once per such row.
bool vencimentoComEmpenho(Contexto&, const Tipo&, const db::Row& periodo) {
    // The result tells whether the row goes on: true keeps it, false leaves it out. The warning
    // does not touch ERRO_TAG, so a skipped row does not by itself mark the kind as failed.
    if (!semEmpenho(periodo)) return true;
    msg::warning(
        QStringLiteral("Existem lançamentos de restos a pagar inscritos manualmente na abertura do "
                       "diário, isso não é permitido! Verifique!"));
    return false;
}

// Kind 15: a period row without commitment number is left out silently; in an isolated package of
// one entity (by its own code) a row of another entity is reported and staged.
bool inscricaoDaEntidade(Contexto& ctx, const Tipo&, const db::Row& periodo) {
    // This test comes before the entity check so that a row without a number is dropped without
    // raising an error about an entity.
    if (semEmpenho(periodo)) return false;
    monthly::MonthlyRun& run = ctx.run;
    const QString ug = periodo["UG"].toString();
    // The four conditions must hold together: isolated package, an entity selected,
    // GERA_CODIGO_ZOVRAN off, and a different UG. With "01" selected, a row of "02" is reported.
    // The comparison is textual, so "1" and "01" count as different entities.
    if (run.tipoPacote == 0 && !run.estado().ENTIDADE_SELECIONADA.isEmpty() && !run.estado().GERA_CODIGO_ZOVRAN &&
        ug != run.estado().ENTIDADE_SELECIONADA) {
        ctx.ERRO_TAG = true;
        run.erro(QStringLiteral("ERRO:InscricaoRPNaoProcessado - MÓDULO CONTAS -  CODIGO LOCAL ") +
                 periodo["UO"].toString() + QStringLiteral("  ") + periodo["UE"].toString() +
                 QStringLiteral("  DO EMPENHO DE RESTOS A PAGAR NUMERO ") + periodo["NDOC"].toString() +
                 QStringLiteral(" DE ") + periodo["ANO_DOC"].toString() + QStringLiteral(" NÃO PERTENCE A ENTIDADE ") +
                 ug + QStringLiteral(" DEFINIDA NA FICHA DE RESTOS A PAGAR EM QUE O EMPENHO ESTÁ LANÇADO!"));
    }
    // Reached by reported rows as well: the error marks the kind through ERRO_TAG, but the row is
    // still staged.
    return true;
}

}  // namespace

// Turns the short description of a kind into a full row. What the six kinds share is fixed here;
// what differs comes from f. The argument is a temporary in the callers below, so the row may keep
// the pointers held in f but never a pointer to f itself.
Tipo tipoEmpenho(const Empenho& f) {
    // Value-initialised, so pointers and flags not assigned below start from a defined state
    // instead of leftover memory.
    Tipo t{};
    identifica(t, f.identidade);
    t.palavrasSolucao = nullptr;
    const QString nome = QString::fromUtf8(f.nome), registro = QString::fromUtf8(f.registro);
    // Kinds that give no text of their own get nome + registro. For kind 16 the description begins
    // "EMPENHO >= NUMERO: {NUMEROEMPENHO}/{ANOEMPENHO}" and the tail begins ") PARA O EMPENHO >=
    // NUMERO: ". Kind 14 supplies both texts, so nome, artigo and registro play no part in it.
    t.descricao = f.descricao ? f.descricao : guarda(nome + registro + u' ');
    t.caudaDiferenca = f.caudaDiferenca
                           ? f.caudaDiferenca
                           : guarda(QStringLiteral(") PARA ") + QString::fromUtf8(f.artigo) + nome + registro + u'!');
    t.comSaldo = f.comSaldo;
    t.naoEncontrado = f.naoEncontrado;
    t.PREFIX_GRAVACAO = f.PREFIX_GRAVACAO;
    t.solucaoInvertido = f.solucaoInvertido;
    t.pergunta = f.pergunta;
    t.comparaSoComSaldo = f.comparaSoComSaldo;
    t.antesDaLinha = f.antesDaLinha;
    t.rotulosIE = rotulosDeLancamento();
    // The entity fields come first, then the commitment's own. Only the date message varies,
    // because DATA_XML holds a different date for each kind: issue, due date, inscription, payment
    // or cancellation.
    t.obrigatorios = obrigatoriosEntidadeOrcamentaria();
    t.obrigatorios.insert(t.obrigatorios.end(),
                          {{"DATA_XML", f.linhaData},
                           {"NDOC", "**Campo Número do Empenho (NDOC) não pode ser vazio"},
                           {"ANO_DOC", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio"},
                           {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                           {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}});
    // Sorts by position, so it follows whatever column the check query selects first.
    t.ordemVerificacao = "ORDER BY 1 ";
    // Select order is sort order: by commitment number (10, 11) or by year, then number.
    const ColunaDiario ndoc{"CONDIA_TCE.NDOC", "NDOC"}, ano{"CONDIA_TCE.ANO_DOC", "ANO_DOC"}, ug{nullptr, "UG"};
    // With the year first, commitment 200 of 2013 comes before commitment 5 of 2014. Moving a
    // column within these braces changes the order of the rows, not just the layout of the query.
    t.chave = f.porAno ? std::vector<ColunaDiario>{ano, ndoc, ug} : std::vector<ColunaDiario>{ndoc, ug, ano};
    // The date is part of the key, so one commitment with two due dates or two payments on
    // different days gives two rows.
    t.chave.insert(t.chave.end(),
                   {kOrgao, kUO, kUE, {"CONDIA_TCE.DATA_XML", "DATA_XML"}, {"CONDIA_TCE.BALCO", "BALCO"}});
    t.ordenado = true;
    // A plain literal lives as long as the program, so unlike the composed texts above it needs no
    // guarda. Its names in braces are the key's column names.
    t.linhaDetalhe =
        "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; EMPENHO: {NDOC}; ANO: {ANO_DOC}; ORGÃO.: "
        "{ORGAO}; UO: {UO}; UE: {UE}; DATA: {DATA_XML} == SALDO: {SALDO}";
    t.juncoes = kJuncoesOrcamento;
    t.proprias = colunasOrcamentarias();
    // prefixoAnoData is passed to the year and date columns but not to the number, so a kind that
    // sets it reports those two under another prefix. The designated initializers must keep the
    // order in which the fields are declared.
    t.proprias.insert(t.proprias.end(), {{"NUMEROEMPENHO", "NDOC", Conversao::Texto,
                                          "CAMPO \"NDOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
                                         {.coluna = "ANOEMPENHO",
                                          .origem = "ANO_DOC",
                                          .conversao = Conversao::Texto,
                                          .vazio = "CAMPO \"ANO_DOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
                                          .prefixo = f.prefixoAnoData},
                                         {.coluna = f.colunaData,
                                          .origem = "DATA_XML",
                                          .conversao = Conversao::Data,
                                          .vazio = "CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
                                          .prefixo = f.prefixoAnoData}});
    // colunaData is used in three places here: as the staged column, in this key and in emissao.
    // The kind's message text names the same column in braces, so renaming it means changing that
    // text as well.
    t.chaveAnterior = {"ORGAO", "UO", "UE", "NUMEROEMPENHO", "ANOEMPENHO", f.colunaData};
    // Entity and number are written by functions and have no single column; the date element takes
    // its name from the kind.
    t.emissao = {{.nome = "EntidadeOrcamentaria", .coluna = nullptr, .emite = &emiteEntidadeOrcamentaria},
                 {.nome = "NumeroEmpenho", .coluna = nullptr, .emite = &emiteNumeroEmpenho},
                 {f.elementoData, f.colunaData},
                 {"ContaContabil", "CONTACONTABIL"}};
    t.modoB = true;
    t.rotuloSemBranco = true;
    t.empresaOpcional = true;
    return t;
}

// Kinds 10 and 11, twins: their differences are their texts, their date and where they ask to go on.
const Tipo& tipo10() {
    // The name in braces for the date must equal colunaData, here DATAEMISSAOREFORCO, or the
    // message would refer to a column the row does not have. This is the only one of the six kinds
    // that sets PREFIX_GRAVACAO, whose text spells the cedilla that PREFIX_MSG leaves out.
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
    // Shares with kind 10 the order by number (porAno false), and asks its question after the
    // check instead of after the detailing.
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

const Tipo& tipo14() {
    // The kind with the most wording of its own: complete texts replace the composed ones, so a
    // due date reads "VENCIMENTO DO EMPENHO N.º 123/2014 ...". It is also the only kind here to
    // set comparaSoComSaldo, and its antesDaLinha drops rows without a commitment number after a
    // warning.
    static const Tipo t = tipoEmpenho({
        .identidade =
            {
                .numero = 14,
                .classeItem = &cc::TXMLCC_VencimentoEmpenho_t::typeInfo,
                .LABEL_TAG = "(14)VENCIMENTOEMPENHO",
                .LABEL_LOG = "(14)VencimentoEmpenho",
                .PREFIX_ROW = "(14)VENCIMENTOEMPENHO - ERRO: ",
                .PREFIX_MSG = "VENCIMENTOEMPENHO (14): ",
                .palavrasTabela = "VENCIMENTO DE EMPENHO",
            },
        .colunaData = "DATAVENCIMENTO",
        .elementoData = "DataVencimento",
        .linhaData = "**Campo Data de Vencimento (DATA_XML) não pode ser vazio",
        .descricao = "VENCIMENTO DO EMPENHO N.º {NUMEROEMPENHO}/{ANOEMPENHO} CONTA CONTÁBIL: {CONTACONTABIL} "
                     "ORGÃO:{ORGAO} UO:{UO} UE:{UE} VENCIMENTO {DATAVENCIMENTO} ",
        .caudaDiferenca = ") >= EMPENHO N.º {NUMEROEMPENHO}/{ANOEMPENHO} VENCIMENTO {DATAVENCIMENTO}!",
        .comSaldo = "COM SALDO: ",
        .naoEncontrado = "VENCIMENTO DO EMPENHO N.º {NUMEROEMPENHO}/{ANOEMPENHO} ORGÃO:{ORGAO} UO:{UO} UE:{UE} "
                         "VENCIMENTO {DATAVENCIMENTO} COM SALDO: {SALDOINICIAL} E NÃO ENCONTRANDO NO XML ANTERIOR!",
        .solucaoInvertido = "ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E "
                            "AJUSTE DE SALDOS <VENCIMENTO DE EMPENHO>\" E EFETUE OS DEVIDOS ACERTOS",
        .comparaSoComSaldo = true,
        .antesDaLinha = &vencimentoComEmpenho,
    });
    return t;
}

const Tipo& tipo15() {
    // nome ends in "NUMERO: ", so registro starts straight at the number; the two must be edited
    // together. antesDaLinha both filters and reports: unnumbered rows are dropped, rows of
    // another entity are kept with an error.
    static const Tipo t = tipoEmpenho({
        .identidade =
            {
                .numero = 15,
                .classeItem = &cc::TXMLCC_InscricaoRPNaoProcessado_t::typeInfo,
                .LABEL_TAG = "(15)INSCRICAORPNAOPROCESSADO",
                .LABEL_LOG = "(15)InscricaoRPNaoProcessado",
                .PREFIX_ROW = "(15)INSCRICAORPNAOPROCESSADO - ERRO: ",
                .PREFIX_MSG = "INSCRICAORPNAOPROCESSADO(15): ",
                .palavrasTabela = "INSCRIÇÃO DE RESTOS À PAGAR NÃO PROCESSADOS",
            },
        .colunaData = "DATAINSCRICAO",
        .elementoData = "DataInscricao",
        .linhaData = "**Campo Data de Inscrição (DATA_XML) não pode ser vazio",
        .nome = "EMPENHO DE RESTOS >= NUMERO: ",
        .artigo = "O ",
        .registro = "{NUMEROEMPENHO}/{ANOEMPENHO}, ORGAO: {ORGAO}, UO{UO}, UE: {UE}, DATA DE INSCRIÇÃO: "
                    "{DATAINSCRICAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}",
        .antesDaLinha = &inscricaoDaEntidade,
    });
    return t;
}

const Tipo& tipo16() {
    // The plainest of the six: no hook, question or text of its own is given, so it shows what
    // tipoEmpenho does with the defaults.
    static const Tipo t = tipoEmpenho({
        .identidade =
            {
                .numero = 16,
                .classeItem = &cc::TXMLCC_PagamentoEmpenho_t::typeInfo,
                .LABEL_TAG = "(16)PAGAMENTOEMPENHO",
                .LABEL_LOG = "(16)PagamentoEmpenho",
                .PREFIX_ROW = "(16)PAGAMENTOEMPENHO - ERRO: ",
                .PREFIX_MSG = "PAGAMENTOEMPENHO(16): ",
                .palavrasTabela = "PAGAMENTO DE EMPENHO",
            },
        .colunaData = "DATAPAGAMENTO",
        .elementoData = "DataPagamento",
        .linhaData = "**Campo Data de Pagamento (DATA_XML) não pode ser vazio",
        .nome = "EMPENHO >= NUMERO: ",
        .artigo = "O ",
        .registro = "{NUMEROEMPENHO}/{ANOEMPENHO}, ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}, DATA DE PAGAMENTO: "
                    "{DATAPAGAMENTO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}",
    });
    return t;
}

const Tipo& tipo17() {
    // The only kind to set prefixoAnoData: its year and date errors carry that prefix, while its
    // other texts use those of identidade.
    static const Tipo t = tipoEmpenho({
        .identidade =
            {
                .numero = 17,
                .classeItem = &cc::TXMLCC_CancelamentoRP_t::typeInfo,
                .LABEL_TAG = "(17)CANCELAMENTORP",
                .LABEL_LOG = "(17)CancelamentoRP",
                .PREFIX_ROW = "(17)CANCELAMENTORP - ERRO: ",
                .PREFIX_MSG = "CANCELAMENTORP(17): ",
                .palavrasTabela = "CANCELAMENTO DE RESTOS À PAGAR",
            },
        .colunaData = "DATACANCELAMENTO",
        .elementoData = "DataCancelamento",
        .linhaData = "**Campo Data de Cancelamento (DATA_XML) não pode ser vazio",
        .nome = "EMPENHO >= NUMERO: ",
        .artigo = "O ",
        .registro = "{NUMEROEMPENHO}/{ANOEMPENHO}, ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}, DATA DE CANCELAMENTO: "
                    "{DATACANCELAMENTO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}",
        .prefixoAnoData = "(17)CANCELAMENTORR - ERRO: ",
    });
    return t;
}

}  // namespace zovran::contascorrentes
