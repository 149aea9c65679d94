// The commitment kinds 10, 11 and 14 to 17 and the disbursement schedule (kind 12) over a real
// embedded database: the staged rows and items of a clean month, and each check's line given a
// journal row that breaks it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExecucaoCorrentes.h"
#include "MunicipioEmpenhos.h"
#include "core/contascorrentes/Motor.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "platform/db/Errors.h"

using namespace zovran;
using namespace zovran::contascorrentes;
using zovran::test::MunicipioEmpenhos;

namespace cc = zovran::layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

// One contas-correntes run of an entity built without the driver, with its kinds run in turn and a
// list's items as lines.
struct Corrida : test::ExecucaoCorrentes {
    // The entity stays a text and is not turned into a number, because "01" and "1" give different
    // results in InscriptionOfAnotherEntityIsReportedAndStaged. The month may also be 13, which
    // the closing tests pass. With the defaults a test runs entity "1" with package type 0.
    Corrida(MunicipioEmpenhos& m, int mes, const QString& entidade = QStringLiteral("1"), int tipoPacote = 0)
        : ExecucaoCorrentes(m, mes, entidade, tipoPacote) {}

    // The items of a list, each as its "element=text" leaves joined by ";" in document order.
    QStringList itens(const char* elemento) const {
        // The leaves are joined by position, so an element left out shortens the line instead of
        // leaving a gap. A schedule record with an application code has twelve fields and one
        // without has eleven. Callers that index into the split line depend on this order.
        QStringList r;
        // Selecting by element name picks one kind's records out of the list, which holds those of
        // several kinds when gera ran more than one. A kind that emitted nothing gives an empty
        // list.
        for (pugi::xml_node n : ctx->LISTA_CC.element().children(elemento)) {
            QStringList campos;
            for (pugi::xml_node c : n.children()) {
                // One level of nesting is flattened: a child whose first node is an element gives
                // its own children as fields, and a child holding text gives that text. An empty
                // element has no first child, so it takes the other branch and still adds an empty
                // field, which keeps the later positions in place.
                if (c.first_child() && c.first_child().type() == pugi::node_element) {
                    for (pugi::xml_node d : c.children()) campos << QString::fromUtf8(d.child_value());
                } else {
                    campos << QString::fromUtf8(c.child_value());
                }
            }
            r << campos.join(u';');
        }
        return r;
    }
};

// Kind 13 is not part of this set. The list is a namespace-scope object, so the array behind it
// lasts for the whole program and can be handed on by value, as the default argument of
// mesesAnteriores does.
const std::initializer_list<int> kTipos = {10, 11, 12, 14, 15, 16, 17};

// Months 1 and 2 stored first, as a user runs them: month 3 then compares with them.
void mesesAnteriores(MunicipioEmpenhos& m, std::initializer_list<int> tipos = kTipos) {
    // Each month gets a Corrida of its own, destroyed before the next one starts, so what passes
    // from month to month is what the runs stored in the municipality's database. Callers that
    // want to alter a stored row must do it after this call, as confere does with its SQL.
    for (int mes : {1, 2}) Corrida(m, mes).gera(tipos);
}

// Compared as whole lines, so the lengths matter. The 97 equal signs both open and close an
// empty-field block, and EntriesWithoutCommitmentNumber looks for the last such line to find where
// the staging pass's lines begin.
const QString kIguais(97, u'=');
// The stars end an inverted-balance report and are followed by two empty lines. For kinds 12 and
// 14 a guidance text stands between the message and the stars.
const QString kEstrelas(101, u'*');

}  // namespace

// Month 3 after months 1 and 2: every kind's records by its key and order, the commitment kinds'
// budget entity (the journal's own units before the registers'), the schedule month apart from the
// run's month, and no line in the error log.
TEST(TiposEmpenhos, CleanMonthGivesEveryKindsRecords) {
    // One kind's expected records under one setting of the switch. The schedule appears twice,
    // since the switch changes how its rows are grouped.
    struct Caso {
        const char* vinculo;  // VINC_CRODES_ZOVRAN
        const char* elemento;
        QStringList itens;  // Orgao;UO;UE;Numero;Ano;data;conta;SI;NI;MC;MD;SF;NF (kind 12: its own elements)
    };
    // In every record the final balance follows from the opening one and the movements. Commitment
    // 15 opens March with 100,00 C, a debit of 30,00 leaves 70,00 C. For the schedule, group 3,
    // source 01, month 3 is one record of 509,50 with the switch off. With it on, the same amount
    // parts into 500,00 under code 110000 and 9,50 without a code.
    const Caso casos[] = {
        {"N",
         "ReforcoEmpenho",
         {"101;11;111;15;2015;2015-02-10;622920102;100,00;C;0,00;30,00;70,00;C",
          "101;11;111;21;2015;2015-03-12;622920102;0,00;C;250,00;0,00;250,00;C",
          "101;5;7;22;2015;2015-03-13;622920102;0,00;C;12,34;0,00;12,34;C"}},
        {"N", "AnulacaoEmpenho", {"101;11;111;15;2015;2015-03-15;622920103;0,00;C;0,00;40,00;40,00;D"}},
        // Off: the application codes do not part the groups.
        {"N",
         "CronogramaDesembolsoMensal",
         {"101;3;01;3;622130101;0,00;C;509,50;0,00;509,50;C", "101;3;01;4;622130101;0,00;C;200,00;0,00;200,00;C",
          "101;4;07;3;622130101;0,00;C;80,00;0,00;80,00;C"}},
        // On: "999"/"999" is a group without code; "001" is written as the group-001 code.
        {"S",
         "CronogramaDesembolsoMensal",
         {"101;4;07;11000;3;622130101;0,00;C;80,00;0,00;80,00;C",
          "101;3;01;110000;3;622130101;0,00;C;500,00;0,00;500,00;C",
          "101;3;01;110000;4;622130101;0,00;C;200,00;0,00;200,00;C", "101;3;01;3;622130101;0,00;C;9,50;0,00;9,50;C"}},
        {"N", "VencimentoEmpenho", {"101;11;111;5;2014;2015-03-05;631990001;300,00;C;0,00;100,00;200,00;C"}},
        {"N", "InscricaoRPNaoProcessado", {"101;11;111;7;2014;2014-12-31;531100001;400,00;D;50,00;0,00;350,00;D"}},
        // By commitment year, then number; one record per payment date.
        {"N",
         "PagamentoEmpenho",
         {"101;11;111;3;2014;2015-03-26;622920401;0,00;C;15,00;0,00;15,00;C",
          "101;11;111;21;2015;2015-03-20;622920401;0,00;C;120,00;0,00;120,00;C",
          "101;11;111;21;2015;2015-03-25;622920401;0,00;C;30,00;0,00;30,00;C"}},
        {"N", "CancelamentoRP", {"101;11;111;5;2014;2015-03-28;631900001;0,00;C;60,00;0,00;60,00;C"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.elemento) + " VINC_CRODES " + c.vinculo);
        // The switch is set before months 1 and 2 are run, so the stored schedule rows are grouped
        // the same way as those of month 3. Changing it between the months would leave month 3
        // looking for earlier rows under another key.
        MunicipioEmpenhos m(QStringLiteral("UPDATE CADCLI SET VINC_CRODES_ZOVRAN = '%1';").arg(c.vinculo));
        mesesAnteriores(m);
        Corrida r(m, 3);
        // All seven kinds run in each case, not just the one whose records are compared. The empty
        // error log and the file-log states below therefore cover the whole set under both
        // settings of the switch.
        r.gera(kTipos);
        EXPECT_EQ(r.itens(c.elemento), c.itens);
        EXPECT_TRUE(r.erros().isEmpty()) << r.erros().join(u'\n').toStdString();
        // A check that reports a line also turns its kind's file-log row to error, so the state is
        // looked at here besides the log's text. The row's description names the kind that failed.
        for (const monthly::LinhaArquivo& l : r.run->logArquivos())
            EXPECT_EQ(l.estado, monthly::Gerado) << l.descricao.toStdString();
    }
}

namespace {

// A check of the kinds and the lines it prints.
struct Verificacao {
    // The label shown in the trace of a failing case, as the cases share one loop and differ in
    // data alone.
    const char* nome;
    // Run after the earlier months are stored, so it breaks what month 3 reads and not what those
    // months wrote. It may change journal rows, the account plan, the entity's register or the
    // stored QVL_CCR rows themselves, and it is empty where the missing earlier months are the
    // fault being tested.
    const char* sql;
    // The one kind that is run, both for the earlier months and for month 3, so lines of other
    // kinds cannot mix into the log.
    int tipo;
    QStringList linhas;         // in this order among the error log's lines
    bool anteriores = true;     // months 1 and 2 stored before month 3
    const char* vinculo = "N";  // VINC_CRODES_ZOVRAN
};

// Runs each case on a municipality of its own (months 1 and 2 of the kind stored first, unless the
// case says otherwise) and finds its lines, in order, among the error log's lines. A row a check
// reports is still staged and emitted, and the kind's file-log row ends in error.
void confere(const std::vector<Verificacao>& casos) {
    // Each case starts from a new municipality, because the scripts leave lasting changes such as
    // a nulled court code or an added constraint that would spoil the cases after it.
    for (const Verificacao& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioEmpenhos m(QStringLiteral("UPDATE CADCLI SET VINC_CRODES_ZOVRAN = '%1';").arg(c.vinculo));
        // Storing the case's kind is enough, since a kind compares its balances with its own table
        // of stored rows. Without this step, a balance carried into month 3 is reported as not
        // found in the earlier month.
        if (c.anteriores) mesesAnteriores(m, {c.tipo});
        // The order against the line above carries the meaning of many cases. Setting SALDOFINAL
        // to 99 for month 02, for instance, needs that row to exist already, and month 3 then
        // finds 99,00 stored against 100,00 in the journal.
        m.sqlScript(QString::fromUtf8(c.sql));
        // The month is fixed at 3, which is why the rows added by the cases are dated March when
        // they are movements and February when they must form an opening balance.
        const QStringList erros = test::verificaTipo(m, 3, c.tipo, c.linhas);
        // None of these kinds writes the common inverted-balance SOLUÇÃO line.
        EXPECT_FALSE(std::any_of(erros.begin(), erros.end(), [](const QString& l) {
            // The prefix has to include the first word. Kinds 12 and 14 print guidance of their
            // own that begins at "ENTRE NO MÓDULO DIÁRIO RAZÃO", and a shorter search text placed
            // anywhere in the line would take it for the common one.
            return l.startsWith(QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO RAZÃO"));
        }));
    }
}

}  // namespace

// The empty-field check and the row errors of the staging pass, each with its exact lines.
TEST(TiposEmpenhos, EachFieldCheckPrintsItsLine) {
    // One nulled column shows up twice: first as a "**Campo" line inside the empty-field block,
    // then as an "ERRO:" line from the staging pass. A single edit can hit several fields: CODLO
    // '019999' on row 371 leaves both the budget unit and the executing unit unresolved, giving
    // two lines of each sort. The two passes need not list fields in the same order. For the
    // cancellation, the block names DATA_XML before ANO_DOC and the staging pass names them the
    // other way round. Spelling and spacing are part of the expected text.
    confere({
        {"reinforcement without number",
         "UPDATE CONDIA_TCE SET NDOC = NULL WHERE ID = 303;",
         10,
         {kIguais, "ERRO TAG: (10)REFORCOEMPENHO", "", "",
          "TIPO DE LANÇAMENTO: LANÇAMENTO DE ROTINA MENSAL -- EVENTO: 5.1.2.1 -- GRUPO: R -- CONTROLE: 303",
          "HISTÓRICO: REFORCO", QString(97, u'-'), "**Campo Número do Empenho (NDOC) não pode ser vazio", kIguais,
          "(10)REFORÇOEMPENHO - ERRO: CAMPO \"NDOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"entity without court code",
         "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 1;",
         11,
         {"ERRO TAG: (11)ANULACAOEMPENHO", "**Campo Orgão (UG) não pode ser vazio",
          "(11)ANULAÇÃOEMPENHO - ERRO: CAMPO \"COD. ZOVRAN\" DA ENTIDADE 1 NÃO INFORMADO NAS CLASSIFICAÇÕES "
          "INICIAIS!!!"}},
        {"budget location without units",
         "UPDATE CONDIA_TCE SET CODLO = '019999' WHERE ID = 371;",
         17,
         {"ERRO TAG: (17)CANCELAMENTORP", "**Campo Unidade Orçamentária (UO) não pode ser vazio",
          "**Campo Unidade Executora (UE) não pode ser vazio",
          "(17)CANCELAMENTORP - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE ORÇAMENTÁRIA NÃO INFORMADO NAS "
          "CLASSIFICAÇÕES INICIAIS!!!",
          "(17)CANCELAMENTORP - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE EXECUTORA NÃO INFORMADO NAS CLASSIFICAÇÕES "
          "INICIAIS!!!"}},
        {"cancellation without year and date",
         "UPDATE CONDIA_TCE SET ANO_DOC = NULL, DATA_XML = NULL WHERE ID = 371;",
         17,
         {"**Campo Data de Cancelamento (DATA_XML) não pode ser vazio",
          "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio",
          "(17)CANCELAMENTORR - ERRO: CAMPO \"ANO_DOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(17)CANCELAMENTORR - ERRO: CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"due date without date",
         "UPDATE CONDIA_TCE SET DATA_XML = NULL WHERE ID = 342;",
         14,
         {"ERRO TAG: (14)VENCIMENTOEMPENHO", "**Campo Data de Vencimento (DATA_XML) não pode ser vazio",
          "(14)VENCIMENTOEMPENHO - ERRO: CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"payment without year",
         "UPDATE CONDIA_TCE SET ANO_DOC = NULL WHERE ID = 363;",
         16,
         {"ERRO TAG: (16)PAGAMENTOEMPENHO", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio",
          "(16)PAGAMENTOEMPENHO - ERRO: CAMPO \"ANO_DOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"inscription with the date line of its own",
         "UPDATE CONDIA_TCE SET DATA_XML = NULL WHERE ID = 352;",
         15,
         {"ERRO TAG: (15)INSCRICAORPNAOPROCESSADO", "**Campo Data de Inscrição (DATA_XML) não pode ser vazio",
          "(15)INSCRICAORPNAOPROCESSADO - ERRO: CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"schedule without group and month",
         "UPDATE CONDIA_TCE SET GRUPO_DES = NULL, MES = NULL WHERE ID = 322;",
         12,
         {"ERRO TAG: (12)CRONOGAMADESEMBOLSOMENSAL", "**Campo Grupo da Despesa (GRUPO_DES) não pode ser vazio",
          "**Campo Mês de Referência (MES) não pode ser vazio",
          "(12)CRONOGRAMADESEMBOLSOMENSAL - ERRO: CAMPO \"GRUPO_DES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(12)CRONOGRAMADESEMBOLSOMENSAL - ERRO: CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"schedule without source, code lines with the switch on",
         "UPDATE CONDIA_TCE SET FONGRUPO = NULL, VINGRUPO = NULL, VINCODIGO = NULL WHERE ID = 322;",
         12,
         {"**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio",
          "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
          "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
          "(12)CRONOGRAMADESEMBOLSOMENSAL - ERRO: CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         true,
         "S"},
        {"schedule with an invalid code group",
         "UPDATE CONDIA_TCE SET VINGRUPO = '777' WHERE ID = 322;",
         12,
         {"(12)CRONOGRAMADESEMBOLSOMENSAL - ERRO: GRUPO DO VINCULO 777INVÁLIDO PARA O ZOVRAN"},
         true,
         "S"},
    });
}

// The balance checks: inverted balances with each kind's guidance, earlier months not found or
// different, and the failed save.
TEST(TiposEmpenhos, EachBalanceCheckPrintsItsLine) {
    // An inverted balance needs two things: INVERTE_SALDO 'N' on the account and a movement
    // against its nature. The inscription opens with 400,00 D, so a credit raised to 450.00 leaves
    // 50,00 on the wrong side. A difference comes from editing a stored row, or from inserting one
    // for a key that has no opening balance in the journal, hence 5,00 against 0,00. A missing
    // month comes from storing none: 20.00 dated February is March's opening balance with nothing
    // to match. The refused save uses a constraint that rejects commitment 21, one of March's
    // records.
    confere({
        {"due date inverted",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '631990001';"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML) "
         "VALUES (901, 1, '2015-03-09', '631990001', 4, 500.00, 0, '010101', '6', '2014', '2015-03-09');",
         14,
         {"VENCIMENTOEMPENHO (14): VENCIMENTO DO EMPENHO N.º 6/2014 CONTA CONTÁBIL: 631990001 ORGÃO:101 UO:11 UE:111 "
          "VENCIMENTO 2015-03-09 COM SALDO FINAL DE 500,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          "ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E AJUSTE DE SALDOS "
          "<VENCIMENTO DE EMPENHO>\" E EFETUE OS DEVIDOS ACERTOS",
          kEstrelas, "", ""}},
        {"schedule inverted, the account glued to its sign",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '622130101';"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, GRUPO_DES, MES, VINGRUPO, "
         "VINCODIGO) VALUES (901, 1, '2015-03-09', '622130101', 4, 20.00, 0, '1', '3', '05', '110', '000');",
         12,
         {"CRONOGRAMADESEMBOLSOMENSAL(12): CRONOGRAMA >=622130101 GRUPO DESPESA: 3, FONTE DE RECURSO: 01, CÓD. "
          "APLICAÇÃO: 110000, MÊS DE REF.: 5 COM SALDO FINAL DE 20,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          "ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E AJUSTE DE SALDOS "
          "<CRONOGRAMA DE DESEMBOLSO>\" E EFETUE OS DEVIDOS ACERTOS",
          kEstrelas, "", ""},
         true,
         "S"},
        {"payment inverted: the stars alone",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '622920401';"
         "UPDATE CONDIA_TCE SET DEBIT = 15.00, CREDI = 0 WHERE ID = 363;",
         16,
         {"PAGAMENTOEMPENHO(16): EMPENHO >= NUMERO: 3/2014, ORGÃO: 101, UO: 11, UE: 111, DATA DE PAGAMENTO: "
          "2015-03-26, CONTA CONTABIL: 622920401, ENTIDADE TULK: 1 COM SALDO FINAL DE 15,00 INVERTIDO EM RELAÇÃO A "
          "SUA NATUREZA!",
          kEstrelas, "", ""}},
        {"reinforcement inverted: the stars alone",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '622920102';"
         "UPDATE CONDIA_TCE SET DEBIT = 12.34, CREDI = 0 WHERE ID = 304;",
         10,
         {"REFORCOEMPENHO(10): REFORÇO >= ORGÃO: 101, UO: 5, UE: 7, EMPENHO: 22, ANO EMPENHO: 2015, DATA: 2015-03-13, "
          "CONTA CONTABIL: 622920102, ENTIDADE TULK: 1 COM SALDO FINAL DE 12,34 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kEstrelas, "", ""}},
        {"annulment inverted",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '622920103';"
         "UPDATE CONDIA_TCE SET DEBIT = 0, CREDI = 40 WHERE ID = 311;",
         11,
         {"ANULACAOEMPENHO(11): ANULAÇÃO >= ORGÃO: 101, UO: 11, UE: 111, EMPENHO: 15, ANO EMPENHO: 2015, DATA: "
          "2015-03-15, CONTA CONTABIL: 622920103, ENTIDADE TULK: 1 COM SALDO FINAL DE 40,00 INVERTIDO EM RELAÇÃO A SUA "
          "NATUREZA!",
          kEstrelas, "", ""}},
        {"inscription inverted",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '531100001';"
         "UPDATE CONDIA_TCE SET CREDI = 450.00 WHERE ID = 352;",
         15,
         {"INSCRICAORPNAOPROCESSADO(15): EMPENHO DE RESTOS >= NUMERO: 7/2014, ORGAO: 101, UO11, UE: 111, DATA DE "
          "INSCRIÇÃO: 2014-12-31, CONTA CONTABIL: 531100001, ENTIDADE TULK: 1 COM SALDO FINAL DE 50,00 INVERTIDO EM "
          "RELAÇÃO A SUA NATUREZA!",
          kEstrelas, "", ""}},
        {"cancellation inverted",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '631900001';"
         "UPDATE CONDIA_TCE SET DEBIT = 60, CREDI = 0 WHERE ID = 371;",
         17,
         {"CANCELAMENTORP(17): EMPENHO >= NUMERO: 5/2014, ORGÃO: 101, UO: 11, UE: 111, DATA DE CANCELAMENTO: "
          "2015-03-28, CONTA CONTABIL: 631900001, ENTIDADE TULK: 1 COM SALDO FINAL DE 60,00 INVERTIDO EM RELAÇÃO A SUA "
          "NATUREZA!",
          kEstrelas, "", ""}},
        {"reinforcement differs from the month stored",
         "UPDATE QVL_CCR_REFORCOEMPENHO SET SALDOFINAL = 99 WHERE MES = '02';",
         10,
         {"REFORCOEMPENHO(10): SALDO DO XML ANTERIOR (99,00) DIFERENTE DO SALDO DO DIÁRIO (100,00) PARA O REFORÇO >= "
          "ORGÃO: 101, UO: 11, UE: 111, EMPENHO: 15, ANO EMPENHO: 2015, DATA: 2015-02-10, CONTA CONTABIL: 622920102, "
          "ENTIDADE TULK: 1!"}},
        {"inscription differs from the month stored",
         "UPDATE QVL_CCR_RPNPROCESSADO SET SALDOFINAL = 401 WHERE MES = '01';",
         15,
         {"INSCRICAORPNAOPROCESSADO(15): SALDO DO XML ANTERIOR (401,00) DIFERENTE DO SALDO DO DIÁRIO (400,00) PARA O "
          "EMPENHO DE RESTOS >= NUMERO: 7/2014, ORGAO: 101, UO11, UE: 111, DATA DE INSCRIÇÃO: 2014-12-31, CONTA "
          "CONTABIL: 531100001, ENTIDADE TULK: 1!"}},
        {"reinforcement not stored before",
         "",
         10,
         {"REFORCOEMPENHO(10): REFORÇO >= ORGÃO: 101, UO: 11, UE: 111, EMPENHO: 15, ANO EMPENHO: 2015, DATA: "
          "2015-02-10, CONTA CONTABIL: 622920102, ENTIDADE TULK: 1 COM SALDO DE 100,00 E NÃO ENCONTRANDO NO XML "
          "ANTERIOR!"},
         false},
        {"due date not stored before",
         "",
         14,
         {"VENCIMENTOEMPENHO (14): VENCIMENTO DO EMPENHO N.º 5/2014 ORGÃO:101 UO:11 UE:111 VENCIMENTO 2015-03-05 "
          "COM SALDO: 300,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         false},
        {"inscription not stored before",
         "",
         15,
         {"INSCRICAORPNAOPROCESSADO(15): EMPENHO DE RESTOS >= NUMERO: 7/2014, ORGAO: 101, UO11, UE: 111, DATA DE "
          "INSCRIÇÃO: 2014-12-31, CONTA CONTABIL: 531100001, ENTIDADE TULK: 1 COM SALDO DE 400,00 E NÃO ENCONTRANDO "
          "NO XML ANTERIOR!"},
         false},
        {"due date differs from the month stored",
         "UPDATE QVL_CCR_VENCIMENTOEMPENHO SET SALDOFINAL = 299 WHERE MES = '01';",
         14,
         {"VENCIMENTOEMPENHO (14): SALDO DO XML ANTERIOR (299,00) DIFERENTE DO SALDO DO DIÁRIO (300,00) >= EMPENHO "
          "N.º 5/2014 VENCIMENTO 2015-03-05!"}},
        {"cancellation differs from the month stored",
         "INSERT INTO QVL_CCR_CANCELRP (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, ORGAO, UO, UE, "
         "NUMEROEMPENHO, ANOEMPENHO, DATACANCELAMENTO, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, "
         "MOVIMENTODEBITO, SALDOFINAL, NATFINAL) VALUES (0, 1, 101, '02', '2015', 101, 11, 111, '5', '2014', "
         "'2015-03-28', '631900001', 0, 'C', 1234.56, 0, 1234.56, 'C');",
         17,
         {"CANCELAMENTORP(17): SALDO DO XML ANTERIOR (1234,56) DIFERENTE DO SALDO DO DIÁRIO (0,00) PARA O EMPENHO >= "
          "NUMERO: 5/2014, ORGÃO: 101, UO: 11, UE: 111, DATA DE CANCELAMENTO: 2015-03-28, CONTA CONTABIL: 631900001, "
          "ENTIDADE TULK: 1!"}},
        {"annulment differs from the month stored",
         "INSERT INTO QVL_CCR_ANULACAOEMPENHO (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, ORGAO, UO, UE, "
         "NUMEROEMPENHO, ANOEMPENHO, DATAEMISSAOANULACAO, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, "
         "MOVIMENTODEBITO, SALDOFINAL, NATFINAL) VALUES (0, 1, 101, '02', '2015', 101, 11, 111, '15', '2015', "
         "'2015-03-15', '622920103', 0, 'D', 0, 8, 8, 'D');",
         11,
         {"ANULACAOEMPENHO(11): SALDO DO XML ANTERIOR (8,00) DIFERENTE DO SALDO DO DIÁRIO (0,00) PARA A ANULAÇÃO >= "
          "ORGÃO: 101, UO: 11, UE: 111, EMPENHO: 15, ANO EMPENHO: 2015, DATA: 2015-03-15, CONTA CONTABIL: 622920103, "
          "ENTIDADE TULK: 1!"}},
        {"payment differs from the month stored",
         "INSERT INTO QVL_CCR_PAGEMPENHO (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, ORGAO, UO, UE, "
         "NUMEROEMPENHO, ANOEMPENHO, DATAPAGAMENTO, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, "
         "MOVIMENTODEBITO, SALDOFINAL, NATFINAL) VALUES (0, 1, 101, '02', '2015', 101, 11, 111, '21', '2015', "
         "'2015-03-20', '622920401', 0, 'C', 5, 0, 5, 'C');",
         16,
         {"PAGAMENTOEMPENHO(16): SALDO DO XML ANTERIOR (5,00) DIFERENTE DO SALDO DO DIÁRIO (0,00) PARA O EMPENHO >= "
          "NUMERO: 21/2015, ORGÃO: 101, UO: 11, UE: 111, DATA DE PAGAMENTO: 2015-03-20, CONTA CONTABIL: 622920401, "
          "ENTIDADE TULK: 1!"}},
        {"schedule differs from the month stored, switch off",
         "INSERT INTO QVL_CCR_CRODES (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, GRUPODESPESA, FONTERECURSOS, "
         "MESCRODES, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, "
         "NATFINAL) VALUES (0, 1, 101, '02', '2015', 3, '01', 4, '622130101', 0, 'C', 7, 0, 7, 'C');",
         12,
         {"CRONOGRAMADESEMBOLSOMENSAL(12): SALDO DO XML ANTERIOR (7,00) DIFERENTE DO SALDO DO DIÁRIO (0,00) PARA O "
          "CRONOGRAMA >= GRUPO DESPESA: 3, FONTE DE RECURSO: 01, MÊS DE REF.: 4, CONTA CONTABIL: 622130101, "
          "ENTIDADE TULK: 1!"}},
        {"schedule differs from the month stored, switch on",
         "INSERT INTO QVL_CCR_CRODES (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, GRUPODESPESA, FONTERECURSOS, "
         "CODIGOAPLICACAO, MESCRODES, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, "
         "SALDOFINAL, NATFINAL) VALUES (0, 1, 101, '02', '2015', 3, '01', '110000', 4, '622130101', 0, 'C', 7, 0, 7, "
         "'C');",
         12,
         {"CRONOGRAMADESEMBOLSOMENSAL(12): SALDO DO XML ANTERIOR (7,00) DIFERENTE DO SALDO DO DIÁRIO (0,00) PARA O "
          "CRONOGRAMA >= GRUPO DESPESA: 3, FONTE DE RECURSO: 01, CODIGO DE APLICAÇÃO: 110000, MÊS DE REF.: 4, CONTA "
          "CONTABIL: 622130101, ENTIDADE TULK: 1!"},
         true,
         "S"},
        {"schedule not stored before, the code left out with the switch on",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, GRUPO_DES, MES, VINGRUPO, "
         "VINCODIGO) VALUES (901, 1, '2015-02-09', '622130101', 4, 0, 20.00, '1', '3', '05', '110', '000');"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, GRUPO_DES, MES, VINGRUPO, "
         "VINCODIGO) VALUES (902, 1, '2015-03-09', '622130101', 4, 0, 1.00, '1', '3', '05', '110', '000');",
         12,
         {"CRONOGRAMADESEMBOLSOMENSAL(12): CRONOGRAMA >=622130101 GRUPO DESPESA: 3, FONTE DE RECURSO: 01, MÊS DE "
          "REF.: 5 COM SALDO DE 20,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         false,
         "S"},
        {"save refused",
         "ALTER TABLE QVL_CCR_REFORCOEMPENHO ADD CONSTRAINT CK_TESTE CHECK (NUMEROEMPENHO <> '21');",
         10,
         {"REFORÇOEMPENHO(10): ERRO AO GRAVAR A TABELA DE REFORÇO DE EMPENHO (QVL_CCR_REFORCOEMPENHO)!"}},
    });
}

// Payables entered by hand in the journal's opening carry no commitment number: the due-date kind
// warns once per grouped row and leaves it out, the inscription kind leaves it out silently, the
// payment kind stages it with an empty number and its line.
TEST(TiposEmpenhos, EntriesWithoutCommitmentNumber) {
    // Each arg call fills every occurrence of the lowest marker left, so the calls must come in
    // the order id, day, account, credit. The id also serves as SEQUENCIA, and the day goes into
    // both the entry date and DATA_XML, which is what puts entries of one day into one group.
    const char* semNumero =
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, "
        "EVENTO, GRUPO, DISCRI) VALUES (%1, 1, '2015-03-%2', '%3', 4, 0, %4, '010101', NULL, '2014', '2015-03-%2', %1, "
        "'1.0.0.9', 'M', 'RP MANUAL');";
    struct Caso {
        // The kind under test, run alone so that the boxes and lines counted below are its own.
        int tipo;
        // The account of that kind, into which the three entries without number are inserted.
        const char* conta;
        const char* elemento;
        int caixas;          // warning boxes
        QStringList itens;   // the items' commitment number and amount moved
        QStringList linhas;  // lines of the staging pass
    };
    // The test compares the boxes' full text, so this must match the message word for word,
    // including the break between the two joined literals.
    const QString caixa = QStringLiteral(
        "Existem lançamentos de restos a pagar inscritos manualmente na abertura do "
        "diário, isso não é permitido! Verifique!");
    // The entries are 3.00 and 5.00 on day 10 and 9.00 on day 11, so they group into 8,00 and
    // 9,00. The due-date kind therefore warns twice, not three times. Payments keep both groups,
    // and their empty number sorts before number 3 within 2014, ahead of the 2015 commitments.
    const Caso casos[] = {
        {14, "631990001", "VencimentoEmpenho", 2, {"5;100,00"}, {}},
        {15, "531100001", "InscricaoRPNaoProcessado", 0, {"7;50,00"}, {}},
        {16,
         "622920401",
         "PagamentoEmpenho",
         0,
         {";8,00", ";9,00", "3;15,00", "21;120,00", "21;30,00"},
         {"(16)PAGAMENTOEMPENHO - ERRO: CAMPO \"NDOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(16)PAGAMENTOEMPENHO - ERRO: CAMPO \"NDOC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elemento);
        // Two entries of one group (the same date) and one of another date: two period rows.
        MunicipioEmpenhos m(QString::fromUtf8(semNumero).arg(901).arg("10").arg(c.conta).arg("3.00") +
                            QString::fromUtf8(semNumero).arg(902).arg("10").arg(c.conta).arg("5.00") +
                            QString::fromUtf8(semNumero).arg(903).arg("11").arg(c.conta).arg("9.00"));
        // The entries are already in the journal when months 1 and 2 run, but they are dated
        // March. The assertions below read the run of month 3.
        mesesAnteriores(m, {c.tipo});
        Corrida r(m, 3);
        r.gera({c.tipo});
        QStringList itens;
        for (const QString& i : r.itens(c.elemento)) {
            // The split keeps empty parts, which is needed here: a payment without number has
            // nothing in the fourth field, and dropping it would shift every later index by one.
            const QStringList f = i.split(u';');
            // Field 3 is the commitment number, 9 the credit and 10 the debit movement. Whichever
            // one moved is kept: the due-date record has credit 0,00 and so gives its debit,
            // "5;100,00", while the inscription gives its credit, "7;50,00". This works because no
            // expected record moves on both sides.
            itens << f[3] + u';' + (f[9] == QLatin1String("0,00") ? f[10] : f[9]);
        }
        EXPECT_EQ(itens, c.itens);
        // The list constructor repeats the text the given number of times, so a count of 0 demands
        // that no box at all was shown.
        EXPECT_EQ(r.caixas.texts(), QStringList(c.caixas, caixa));
        // The empty-field check lists the three entries whatever the kind.
        EXPECT_EQ(r.erros().count(QStringLiteral("**Campo Número do Empenho (NDOC) não pode ser vazio")), 3);
        // The last line of equal signs closes the empty-field block, and what follows it belongs
        // to the staging pass. If there were no such line, the index would be -1 and the whole log
        // would be compared.
        const qsizetype fim = r.erros().lastIndexOf(kIguais);
        // An exact comparison of the rest of the log: kinds 14 and 15 must add nothing after the
        // block, and payments add one line per group, not one per entry.
        EXPECT_EQ(r.erros().mid(fim + 1), c.linhas);
    }
}

// The inscription kind in an isolated package of one entity compares the entry's entity with the
// selected one as texts: "01" selects the city hall, whose entries then belong to another.
TEST(TiposEmpenhos, InscriptionOfAnotherEntityIsReportedAndStaged) {
    // The entity as typed, the package type, and whether the ownership line is expected.
    struct Caso {
        const char* entidade;
        int tipoPacote;
        bool linha;
    };
    // The message quotes entity 1 while "01" was the one selected. They are equal as numbers, so
    // the line can appear only through a comparison of texts.
    const QString linha = QStringLiteral(
        "ERRO:InscricaoRPNaoProcessado - MÓDULO CONTAS -  CODIGO LOCAL 11  111  DO EMPENHO DE RESTOS A PAGAR NUMERO 7 "
        "DE 2014 NÃO PERTENCE A ENTIDADE 1 DEFINIDA NA FICHA DE RESTOS A PAGAR EM QUE O EMPENHO ESTÁ LANÇADO!");
    // The second and third cases each change one condition of the first. With "1" the texts agree,
    // and with package type 1 the same "01" is not reported, so both the isolated package and the
    // differing text are needed.
    for (const Caso& c : {Caso{"01", 0, true}, Caso{"1", 0, false}, Caso{"01", 1, false}}) {
        SCOPED_TRACE(std::string(c.entidade) + " type " + std::to_string(c.tipoPacote));
        MunicipioEmpenhos m;
        // Month 1 is used without storing anything before it. The whole error log is compared
        // below, so a line about an earlier month would make the test fail.
        Corrida r(m, 1, QString::fromLatin1(c.entidade), c.tipoPacote);
        r.gera({15});
        EXPECT_EQ(r.erros(), c.linha ? QStringList{linha} : QStringList{});
        // The record is there in all three cases, which shows that the ownership check reports the
        // entry without filtering it out.
        EXPECT_EQ(r.itens("InscricaoRPNaoProcessado").size(), 1u);
    }
}

// Kind 11 asks to go on after the empty-field check, kind 10 after the closing-detail check (month
// 13): a stop there leaves the checks' lines, adds no file-log row and no item, and keeps the
// month's rows stored before.
TEST(TiposEmpenhos, CancelAtTheKindsQuestion) {
    struct Caso {
        int tipo;
        const char* elemento;
        // The table in which the kind stores its rows, counted before and after the cancelled run.
        const char* tabela;
        const char* bloco;  // the last block written before the question
    };
    // The two tags differ by more than the kind. The header of the closing-detail block ends in a
    // space and that of the empty-field block does not, and the log is searched for whole lines.
    // The space after REFORCOEMPENHO is thus what proves that kind 10 got as far as the closing
    // check.
    const Caso casos[] = {
        {11, "AnulacaoEmpenho", "QVL_CCR_ANULACAOEMPENHO", "ERRO TAG: (11)ANULACAOEMPENHO"},
        {10, "ReforcoEmpenho", "QVL_CCR_REFORCOEMPENHO", "ERRO TAG: (10)REFORCOEMPENHO "},
    };
    // The inserted debit of 332.34 equals the March balances 70,00 + 250,00 + 12,34 of account
    // 622920102 but is booked on commitment 99. The account's total becomes zero while the single
    // commitments keep theirs, which is the condition the closing-detail check reports. Rows 304
    // and 311 lose their number so that each kind also has an empty-field block to write.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elemento);
        // A commitment without number on each account, and a closing that zeroes the reinforcement
        // account's total but not its commitments.
        MunicipioEmpenhos m(
            QString::fromUtf8(test::kEncerramentoSql) +
            "UPDATE CONDIA_TCE SET NDOC = NULL WHERE ID IN (304, 311);"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, "
            "DATA_XML) VALUES (901, 1, '2015-12-31', '622920102', 33, 332.34, 0, '010101', '99', '2015', "
            "'2015-12-31');");
        // Kind 10 puts its question after a check that belongs to the closing, so it must run in
        // month 13. Kind 11 reaches its question in an ordinary month.
        const int mes = c.tipo == 10 ? 13 : 3;
        // A complete run without the cancel flag, there to store the month's rows that the
        // cancelled run must leave alone.
        Corrida(m, mes).gera({c.tipo});
        const int antes = db::scalar(m.cn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.tabela)).toInt();
        // Without stored rows the final comparison would be zero against zero and prove nothing,
        // so the test stops here in that case.
        ASSERT_GT(antes, 0);
        Corrida r(m, mes);
        // The answer and the flag must both be in place before gera, because the question is put
        // and answered inside that call. Together they lead to the stop that the assertions below
        // describe.
        r.caixas.queueAnswer(true);
        r.run->cancelFlag = 1;
        r.gera({c.tipo});
        // Shows that the kind had started and written its checks' lines. Without it, a run that
        // stopped before doing anything would satisfy the three assertions that follow.
        EXPECT_TRUE(r.erros().contains(QString::fromUtf8(c.bloco)));
        EXPECT_TRUE(r.run->logArquivos().empty());
        EXPECT_TRUE(r.itens(c.elemento).isEmpty());
        // The count is the same as after the complete run, so the stop came before the month's
        // stored rows were removed and not replaced.
        EXPECT_EQ(db::scalar(m.cn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.tabela)).toInt(), antes);
    }
}

// Month 13: an account of the commitment kinds whose total is zero while its commitments are not
// gives one detail line per commitment.
TEST(TiposEmpenhos, ClosingDetailLinesOfACommitmentAccount) {
    // Commitment 5 of 2014 holds a credit of 60,00 on this account. The closing row debits 60.00
    // on commitment 8 of 2015, so the account adds up to zero while each commitment is off by
    // 60,00 in opposite directions.
    MunicipioEmpenhos m(
        QString::fromUtf8(test::kEncerramentoSql) +
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML) "
        "VALUES (901, 1, '2015-12-31', '631900001', 33, 60.00, 0, '010101', '8', '2015', "
        "'2015-12-31');");
    Corrida r(m, 13);
    r.gera({17});
    // The balances are printed as debit minus credit: -60,00 for the credited commitment 5 and
    // 60,00 for the debited commitment 8. The tag and the remark below it end in a space that
    // belongs to the expected text.
    const QStringList esperado{"",
                               kIguais,
                               "ERRO TAG: (17)CANCELAMENTORP ",
                               "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ",
                               "",
                               "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 631900001; EMPENHO: 5; ANO: 2014; ORGÃO.: 101; "
                               "UO: 11; UE: 111; DATA: 2015-03-28 == SALDO: -60,00",
                               "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 631900001; EMPENHO: 8; ANO: 2015; ORGÃO.: 101; "
                               "UO: 11; UE: 111; DATA: 2015-12-31 == SALDO: 60,00",
                               ""};
    // Stops the test on a log that is too short, before its beginning is compared.
    ASSERT_GE(r.erros().size(), esperado.size());
    // The block must stand at the very start of the log. Lines of later checks may follow it and
    // are not looked at here.
    EXPECT_EQ(r.erros().mid(0, esperado.size()), esperado);
}

// A budget unit or an expense group that is not a whole number ends the kind with the conversion
// failure (the driver's handler reports it).
TEST(TiposEmpenhos, ConversionFailureEndsTheKind) {
    // Row 361 is broken for the payment kind and row 321 for the schedule. These are separate
    // conversions, so each statement gets a municipality of its own.
    for (const char* sql :
         {"UPDATE CONDIA_TCE SET UO = 'AB' WHERE ID = 361;", "UPDATE CONDIA_TCE SET GRUPO_DES = 'X' WHERE ID = 321;"}) {
        SCOPED_TRACE(sql);
        MunicipioEmpenhos m(QString::fromUtf8(sql));
        Corrida r(m, 3);
        // Both kinds are run for either statement, so one call covers the two: a bad expense group
        // fails in kind 12, a bad budget unit in kind 16. The run is built without the driver, so
        // the exception reaches the test instead of being reported by a handler.
        EXPECT_THROW(r.gera({12, 16}), db::ConvertError);
    }
}

// The due-date kind compares only a non-zero opening balance; the payment kind reports a zero one
// whose earlier month held a balance.
TEST(TiposEmpenhos, ZeroOpeningBalanceComparedByPaymentsOnly) {
    // Sets up both sides of the comparison for commitment 6 of 2014: a stored February row ending
    // in 40, and a journal entry of 7.00 dated March. As that entry is the commitment's first
    // movement, its opening balance in March is zero. The markers stand for the table, its date
    // column, the account and the journal row's id.
    const char* anterior =
        "INSERT INTO %1 (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, ORGAO, UO, UE, NUMEROEMPENHO, ANOEMPENHO, "
        "%2, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, NATFINAL) VALUES "
        "(0, 1, 101, '02', '2015', 101, 11, 111, '6', '2014', '2015-03-09', '%3', 0, 'C', 40, 0, 40, 'C');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML) VALUES "
        "(%4, 1, '2015-03-09', '%3', 4, 0, 7.00, '010101', '6', '2014', '2015-03-09');";
    MunicipioEmpenhos m;
    // The stored February rows are added after this, so they are not among the rows that the run
    // of month 2 writes itself.
    mesesAnteriores(m, {14, 16});
    // The first arg call fills three markers at once and the second the remaining id. The ids 901
    // and 902 must differ, since both entries go into the same journal table.
    m.sqlScript(QString::fromUtf8(anterior).arg("QVL_CCR_VENCIMENTOEMPENHO", "DATAVENCIMENTO", "631990001").arg(901) +
                QString::fromUtf8(anterior).arg("QVL_CCR_PAGEMPENHO", "DATAPAGAMENTO", "622920401").arg(902));
    Corrida r(m, 3);
    r.gera({14, 16});
    // The prefix with the space before "(14)" is how this kind's balance lines begin, whether
    // inverted, different or not found, so none of the three may appear.
    EXPECT_FALSE(std::any_of(r.erros().begin(), r.erros().end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("VENCIMENTOEMPENHO (14): "));
    }));
    // The 40,00 is the final balance stored for February and the 0,00 the opening balance in the
    // journal. The March credit of 7.00 plays no part in the comparison.
    EXPECT_TRUE(r.erros().contains(QStringLiteral(
        "PAGAMENTOEMPENHO(16): SALDO DO XML ANTERIOR (40,00) DIFERENTE DO SALDO DO DIÁRIO (0,00) PARA O EMPENHO >= "
        "NUMERO: 6/2014, ORGÃO: 101, UO: 11, UE: 111, DATA DE PAGAMENTO: 2015-03-09, CONTA CONTABIL: 622920401, "
        "ENTIDADE TULK: 1!")));
}
