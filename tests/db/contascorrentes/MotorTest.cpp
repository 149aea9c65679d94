// The builder engine with kinds 1 and 2 over a real embedded database: the run context, the four
// phases' lines, the staged rows and the items of the document.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

#include "ExecucaoCorrentes.h"
#include "MunicipioDisponibilidade.h"
#include "core/contascorrentes/Motor.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/xml/GravaXml.h"
#include "platform/db/StatementCounter.h"
#include "platform/xmlsafe/XmlSafe.h"

using namespace zovran;
using namespace zovran::contascorrentes;
using zovran::test::MunicipioDisponibilidade;

namespace cc = zovran::layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

// One contas-correntes run of the city hall (or of another entity) built without the driver, with
// the items of a kind as lines.
struct Execucao : test::ExecucaoCorrentes {
    // Passes its arguments to the base run in an order of its own, package type before entity, so
    // a call for another entity has to spell out the 0. The court's code tables are left unset,
    // and the kinds run here without them.
    explicit Execucao(MunicipioDisponibilidade& m, int mes, int tipoPacote = 0,
                      const QString& entidade = QStringLiteral("1"), xml::ArquivoXml* arquivo = nullptr)
        : ExecucaoCorrentes(m, mes, {.entidade = entidade, .tipoPacote = tipoPacote, .arquivo = arquivo}) {}

    // Compares whole log lines, so a trailing space or a missing suffix makes it false; tests that
    // know just the start of a line use filter or startsWith instead.
    bool temLinha(const QString& l) const { return erros().contains(l); }

    // The items of a kind, each as "element=text" lines in document order ("MovimentoContabil/x=..").
    std::vector<QStringList> itens(const char* elemento) const {
        // Hides the base class's reader of the same name. It goes one level down and drops
        // attributes, which is enough for the two kinds read here, whose one nested element is
        // MovimentoContabil.
        std::vector<QStringList> r;
        for (pugi::xml_node n : ctx->LISTA_CC.element().children(elemento)) {
            QStringList campos;
            for (pugi::xml_node c : n.children()) {
                // An element with no child at all takes the other branch, so an empty Banco is
                // reported as "Banco=", while an element left out of the item gives no line. Tests
                // rely on that difference.
                if (c.first_child() && c.first_child().type() == pugi::node_element) {
                    for (pugi::xml_node d : c.children())
                        campos << QString::fromUtf8(c.name()) + u'/' + QString::fromUtf8(d.name()) + u'=' +
                                      QString::fromUtf8(d.child_value());
                } else {
                    campos << QString::fromUtf8(c.name()) + u'=' + QString::fromUtf8(c.child_value());
                }
            }
            r.push_back(campos);
        }
        return r;
    }
};

// The kind-1 rows of an entity and month: "tulk|zovran|fonte|aplic|conta|si|ni|mc|md|sf|nf" by CODIGO.
QStringList linhas(MunicipioDisponibilidade& m, const char* tabela, const QString& colunas, const QString& mes,
                   int entidade = 1) {
    // The table and the key columns are joined into the SQL text, while month and entity are
    // bound. The month is the stored two-digit text ("03"), and ordering by CODIGO shows the rows
    // in the order they were numbered. The balances come after the columns passed in, so their
    // position depends on how many those are.
    QStringList r;
    for (const db::Row& row : db::query(m.cn(),
                                        QStringLiteral("SELECT ENTIDADE_TULK, ENTIDADE_ZOVRAN, ") + colunas +
                                            QStringLiteral(", CONTACONTABIL, SALDOINICIAL, NATINICIAL, "
                                                           "MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, NATFINAL "
                                                           "FROM ") +
                                            QString::fromLatin1(tabela) +
                                            QStringLiteral(" WHERE MES = ? AND EXERC = '2015' AND ENTIDADE_TULK = ? "
                                                           "ORDER BY CODIGO"),
                                        {mes, entidade})) {
        QStringList c;
        // Trimming hides the padding of fixed-width columns, and a NULL prints like an empty text:
        // both leave two bars side by side.
        for (int k = 0; k < row.size(); ++k) c << row.value(k).toTrimmed();
        r << c.join(u'|');
    }
    return r;
}

// With two key columns the account is field 4 and the opening balance field 5, counting from 0.
QStringList disponibilidade(MunicipioDisponibilidade& m, const QString& mes, int entidade = 1) {
    return linhas(m, "QVL_CCR_DISPONIBILIDADE", QStringLiteral("FONTERECURSOS, CODIGOAPLICACAO"), mes, entidade);
}

// Five key columns, so a domicile without check digits reads "1|101|001|4321||111||111110104|...",
// with an empty field for each digit.
QStringList bancario(MunicipioDisponibilidade& m, const QString& mes, int entidade = 1) {
    return linhas(m, "QVL_CCR_BANCARIO",
                  QStringLiteral("CODIGOBANCO, CODIGOAGENCIA, DVAGENCIA, CONTACORRENTE, DVCONTACORRENTE"), mes,
                  entidade);
}

// The comparisons are of whole lines, so the length of 97 has to match the log's separator
// exactly.
const QString kIguais(97, u'=');

}  // namespace

// Builds the context for an opening, an ordinary and the two closing months and checks the filters
// that the kinds' queries are put together from. Entry 901 is of type 34, which the closing months
// need in order to be prepared, and its date, 30 December, is what their DATA_FIM is expected to
// be.
TEST(ContextoContasCorrentes, PeriodFiltersAndSwitchesFollowTheMonth) {
    MunicipioDisponibilidade m(
        QString::fromUtf8("UPDATE CADCLI SET VINC_ZOVRAN = 'S', CONVERSAO_DIARIO = 'S';"
                          "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) "
                          "VALUES (901, 1, '2015-12-30', '237110101', 34, 0, 0);"));
    // What one month must give. January starts on the 2nd because the 1st holds the opening
    // entries, yet its period filter has no lower bound: the sums take the opening in and it is
    // subtracted later. In months 13 and 14 the start falls after the end, so there too the filter
    // has just the upper date.
    struct Caso {
        int mes;
        QDate inicio, fim;
        const char* periodo;
        const char* movimento;
        bool filtroConta, verificasaldo;
    };
    for (const Caso& c : {
             Caso{
                 1, {2015, 1, 2}, {2015, 1, 31}, " AND CONDIA_TCE.DATAE<=? ", " AND CONDIA_TCE.IE+0<32 ", false, false},
             Caso{3,
                  {2015, 3, 1},
                  {2015, 3, 31},
                  " AND CONDIA_TCE.DATAE>=? AND CONDIA_TCE.DATAE<=? ",
                  " AND CONDIA_TCE.IE+0<32 ",
                  false,
                  true},
             Caso{13,
                  {2015, 12, 31},
                  {2015, 12, 30},
                  " AND CONDIA_TCE.DATAE<=? ",
                  " AND (CONDIA_TCE.IE+0>=32 AND CONDIA_TCE.IE+0<=33) ",
                  false,
                  true},
             Caso{14,
                  {2015, 12, 31},
                  {2015, 12, 30},
                  " AND CONDIA_TCE.DATAE<=? ",
                  " AND (CONDIA_TCE.IE+0<=34) ",
                  true,
                  true},
         }) {
        SCOPED_TRACE(c.mes);
        // The context is made afresh for each month over one database; no kind runs here, so no
        // staged row carries over from month to month.
        Execucao e(m, c.mes);
        ASSERT_TRUE(e.preparado);
        const Contexto& x = *e.ctx;
        EXPECT_EQ(x.DATA_INICIO, c.inicio);
        EXPECT_EQ(x.DATA_FIM, c.fim);
        EXPECT_EQ(x.FILTRO_PERIODO.sql, QString::fromLatin1(c.periodo));
        // The last parameter is the end date in both shapes of the filter, with one bound
        // (January, 13, 14) or with two (March).
        EXPECT_EQ(x.FILTRO_PERIODO.params.back().toDate(), c.fim);  // dates bound as dates
        // The entry types of the month come first and the entity's condition after them, with the
        // entity bound as a number and not written into the text.
        EXPECT_EQ(x.FILTRO_MOVIMENTO.sql, QString::fromLatin1(c.movimento) + QStringLiteral(" AND CONDIA_TCE.UG=? "));
        EXPECT_EQ(x.FILTRO_MOVIMENTO.params, db::Params{1});
        // Of these months, 14 alone has an account filter. The check on the next line says
        // something just for that month, since a text ends with the empty text whatever it holds.
        EXPECT_EQ(x.FILTRO_CONTA.sql.isEmpty(), !c.filtroConta);
        EXPECT_EQ(x.FILTRO_DETALHAMENTO.sql.endsWith(x.FILTRO_CONTA.sql), true);
        // CONSIDERA_ANOANT = 'N' waives the January comparison.
        EXPECT_EQ(x.verificasaldo, c.verificasaldo);
        // These switches come from the company register, two of whose columns the script sets to
        // 'S', and must not vary with the month.
        EXPECT_TRUE(x.VINC_GERAL);
        EXPECT_FALSE(x.VINC_CRODES);
        EXPECT_TRUE(x.CONVERSAO_DIARIO);
    }
}

// The fixture by itself has no closing entry, so preparation fails for 13 and 14 and the
// constructor then skips reading the journal conversion. December on the same database is
// prepared, which ties the refusal to the closing months.
TEST(ContextoContasCorrentes, ClosingMonthWithoutFinalEntryIsRefused) {
    MunicipioDisponibilidade m;
    for (int mes : {13, 14}) {
        Execucao e(m, mes);
        EXPECT_FALSE(e.preparado) << mes;
    }
    Execucao e(m, 12);
    EXPECT_TRUE(e.preparado);
}

// Entity 3 is given the city hall's court code, 101. The run is asked for entity 3, but the
// constructor looks up its code and the filter selects by that, so the context must list entities
// 1 and 3 and leave out the chamber, whose code is 202.
TEST(ContextoContasCorrentes, GroupModeFiltersByTheCourtCodeBound) {
    MunicipioDisponibilidade m(
        "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'FUNDO', '3', 101, 'S');");
    Execucao e(m, 3, 0, QStringLiteral("3"));
    EXPECT_TRUE(e.ctx->FILTRO_VERIFIC.sql.contains(QStringLiteral("Z.CODZOVRAN = ?")));
    EXPECT_EQ(e.ctx->FILTRO_VERIFIC.params, db::Params{101});
    EXPECT_EQ(e.ctx->entidades, (QList<int>{1, 3}));
}

// Follows kind 1 from the journal to the staged rows, then to the document's items, the file-log
// row and the error log. Source 01 opens at 1250.50 debit and has 100.00 of credits, so it closes
// at 1150.50; source 07 opens at nothing and gets 40.00 of debits.
TEST(MotorContasCorrentes, Kind1StagesBalancesAndEmitsItsItems) {
    MunicipioDisponibilidade m;
    Execucao e(m, 3);
    e.gera(1);
    EXPECT_EQ(disponibilidade(m, "03"), (QStringList{"1|101|01|110000|111110103|1250.50|D|100.00|0.00|1150.50|D",
                                                     "1|101|07|11000|111110103|0.00|D|0.00|40.00|40.00|D"}));
    // The items held in memory write decimals with a comma, while the table rows above use a point
    // and so does the saved file. An expectation copied from one place to another has to be
    // adapted.
    const auto itens = e.itens("DisponibilidadeFinanceira");
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0],
              (QStringList{"Entidade=101", "FonteRecursos=01", "CodigoAplicacao=110000", "ContaContabil=111110103",
                           "MovimentoContabil/SaldoInicial=1250,50", "MovimentoContabil/NatInicial=D",
                           "MovimentoContabil/MovimentoCredito=100,00", "MovimentoContabil/MovimentoDebito=0,00",
                           "MovimentoContabil/SaldoFinal=1150,50", "MovimentoContabil/NatFinal=D"}));
    // The five-character code goes out as it was staged, without being padded to six.
    EXPECT_EQ(itens[1][2], QStringLiteral("CodigoAplicacao=11000"));
    // The file-log row of the kind: done, the period's two rows.
    const auto& log = e.run->logArquivos().back();
    EXPECT_EQ(log.descricao, QStringLiteral("(1)DisponibilidadeFinanceira"));
    EXPECT_EQ(log.registros, QStringLiteral("2"));
    // Nothing found in earlier months: the not-found line for the opening balance.
    EXPECT_EQ(e.erros(), (QStringList{"DISPONIBILIDADE(1): AGRUPAMENTO (UG: 1, CONTA: 111110103, FONTE: 01, VINCULO: "
                                      "110000) COM SALDO: 1250,50 E NÃO ENCONTRANDO NO XML ANTERIOR!"}));
    // One line in the error log is enough for this state, even though both rows were stored and
    // emitted.
    EXPECT_EQ(log.estado, monthly::DadosIncorretos);
}

// The first domicile goes from 500.00 debit through 200.00 of credits to 300.00; the second starts
// at zero and receives 10.00. Its check digits are blank: the table row keeps the empty columns,
// but the item has neither of the two elements.
TEST(MotorContasCorrentes, Kind2StagesBankDomicileAndLeavesBlankCheckDigitsOut) {
    MunicipioDisponibilidade m;
    Execucao e(m, 3);
    e.gera(2);
    // A blank bank code is the first bank's, without a message. The rows come in the database's order.
    QStringList rows = bancario(m, "03");
    // No order is promised for these rows, so they are sorted as text, which puts agency 1234
    // before 4321.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"1|101|001|1234|5|98765|X|111110104|500.00|D|200.00|0.00|300.00|D",
                                 "1|101|001|4321||111||111110104|0.00|D|0.00|10.00|10.00|D"}));
    auto itens = e.itens("DomicilioBancario");
    ASSERT_EQ(itens.size(), 2u);
    // Field 2 is the agency, so the items end up in the same order as the sorted rows and can be
    // checked by position.
    std::sort(itens.begin(), itens.end(), [](const QStringList& a, const QStringList& b) { return a[2] < b[2]; });
    EXPECT_EQ(itens[1],
              (QStringList{"Entidade=101", "Banco=001", "Agencia=4321", "ContaCorrente=111", "ContaContabil=111110104",
                           "MovimentoContabil/SaldoInicial=0,00", "MovimentoContabil/NatInicial=D",
                           "MovimentoContabil/MovimentoCredito=0,00", "MovimentoContabil/MovimentoDebito=10,00",
                           "MovimentoContabil/SaldoFinal=10,00", "MovimentoContabil/NatFinal=D"}));
    // The domicile with digits has DVAgencia right after the agency, where the other item already
    // shows its account.
    EXPECT_EQ(itens[0][3], QStringLiteral("DVAgencia=5"));
}

// Both months query the period with an upper date alone, so the sums include what came before and
// it has to be taken off again. January's debits add up to 1005, of which 1000 is the opening,
// leaving 5 as movement.
TEST(MotorContasCorrentes, JanuaryAndMonth14SubtractThePrePeriodFromThePeriodSums) {
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
        "VALUES (301, 1, '2015-01-20', '111110103', 4, 5.00, 0, '1', '110', '000');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
        "VALUES (302, 1, '2015-12-31', '111110103', 34, 0, 1.50, '1', '110', '000');");
    {
        // Each run ends with its block, so its message sink is gone before the next run sets up
        // its own.
        Execucao e(m, 1);
        e.gera(1);
    }
    // January: opening 1000 of the 1st, movement only the 20th's 5.
    EXPECT_EQ(disponibilidade(m, "01"), QStringList{"1|101|01|110000|111110103|1000.00|D|0.00|5.00|1005.00|D"});
    {
        Execucao e(m, 14);
        e.gera(1);
    }
    // Month 14: everything up to the closing before it, the closing entry its only movement.
    EXPECT_EQ(disponibilidade(m, "14"), (QStringList{"1|101|01|110000|111110103|1155.50|D|1.50|0.00|1154.00|D",
                                                     "1|101|07|11000|111110103|40.00|D|0.00|0.00|40.00|D"}));
}

// Entry 311 brings a new key, source 2, whose opening, movements and closing are all zero. The
// second pass repeats the month to show that its rows are replaced and not added to: a run that
// just inserted would give four.
TEST(MotorContasCorrentes, AllZeroRowsLeaveTheTableAndRerunKeepsTheSameRows) {
    // A March movement that nets to zero on a key without opening balance.
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
        "VALUES (311, 1, '2015-03-12', '111110103', 4, 0, 0, '2', '110', '000');");
    QStringList primeira;
    for (int vez = 0; vez < 2; ++vez) {
        Execucao e(m, 3);
        e.gera(1);
        const QStringList agora = disponibilidade(m, "03");
        EXPECT_EQ(agora.size(), 2) << vez;
        // Sources are stored with two digits, so "02" between bars finds the zero key wherever it
        // is in the row.
        EXPECT_FALSE(agora.join(u';').contains(QStringLiteral("|02|")));
        // The first pass sets the reference and compares it with itself; the comparison counts
        // from the second pass on.
        if (vez == 0) primeira = agora;
        EXPECT_EQ(agora, primeira);
        EXPECT_EQ(e.itens("DisponibilidadeFinanceira").size(), 2u);
    }
}

// Each case brings one cause into the March journal or the staging table and looks for the lines
// it must print. The expected texts are whole log lines, so a change in spacing or accents in a
// message shows up here.
TEST(MotorContasCorrentes, EachBrokenRowPrintsItsLine) {
    // The values of each case follow this column order. Kind 1 reads the source and application
    // columns and kind 2 the bank ones, so a case leaves the other group NULL.
    const QString campos =
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, BANCO, "
        "AGENCIA, "
        "CONTA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES ";
    struct Caso {
        const char* nome;
        int tipo;
        QString sql;
        QStringList linhas;  // each must appear in the error log, in this order
    };
    // Some cases hang on a number or a near miss. Bank '01' is part of the accepted '001' and must
    // still be refused, so codes are matched whole. The inverted case has 1250.50 - 100.00 -
    // 5000.00 = -3849.50, printed without its sign. The stored February closing of 900 differs
    // from the opening of 1250.50. The save error comes from a trigger that refuses source 07.
    const Caso casos[] = {
        {"required fields",
         1,
         campos + "(401, 1, '2015-03-15', '111110103', 4, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 77, '9.9.9', "
                  "'G', 'SEM FONTE');",
         {kIguais, "ERRO TAG: (1)DISPONIBILIDADEFINANCEIRA ", "", "",
          "TIPO DE LANÇAMENTO: LANÇ.ROTINA MENSAL -- EVENTO: 9.9.9 -- GRUPO: G -- CONTROLE: 77", "HISTÓRICO: SEM FONTE",
          QString(97, u'-'), "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
          "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
          "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio", kIguais,
          "(1)DISPONIBILIDADEFINANCEIRA - ERRO: CAMPO \"FONGRUPO\" DO DIÁRIO NÃO PODE SER VAZIO",
          "(1)DISPONIBILIDADEFINANCEIRA - ERRO: CAMPO \"VINGRUPO\" E/OU \"VINCODIGO\" DO DIÁRIO RAZÃO NÃO PODE SER "
          "VAZIO"}},
        {"invalid application group",
         1,
         campos +
             "(402, 1, '2015-03-15', '111110103', 4, 1, 0, '1', '999', '000', NULL, NULL, NULL, 78, 'E', 'G', 'H');",
         {"(1)DISPONIBILIDADEFINANCEIRA - ERRO: GRUPO DO VINCULO 999INVÁLIDO PARA O ZOVRAN",
          "ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDOGRUPO DO VINCULO 999INVÁLIDO PARA O ZOVRAN"}},
        {"desdobro of a group without one",
         1,
         campos +
             "(403, 1, '2015-03-15', '111110103', 4, 1, 0, '1', '110', '005', NULL, NULL, NULL, 79, 'E', 'G', 'H');",
         {"(1)DISPONIBILIDADEFINANCEIRA - ERRO: VINCULO 110 005 NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é "
          "permitido desdobro p/ os códigos(100,130,131,200,210,220,230,240,300,400,500,600)."}},
        {"refused bank",
         2,
         campos +
             "(404, 1, '2015-03-15', '111110104', 4, 1, 0, NULL, NULL, NULL, '999', '1', '555', 80, 'E', 'G', 'H');",
         {"(2)DOMICILIOBANCARIO - ERRO: MÓDULO CONTAS - CONTA CORRENTE - 555 BANCO INVÁLIDO->999"}},
        {"fragment of a bank code",
         2,
         campos +
             "(405, 1, '2015-03-15', '111110104', 4, 1, 0, NULL, NULL, NULL, '01', '1', '556', 81, 'E', 'G', 'H');",
         {"(2)DOMICILIOBANCARIO - ERRO: MÓDULO CONTAS - CONTA CORRENTE - 556 BANCO INVÁLIDO->01"}},
        {"blank agency and account",
         2,
         campos + "(406, 1, '2015-03-15', '111110104', 4, 1, 0, NULL, NULL, NULL, '001', ' ', ' ', 82, 'E', 'G', 'H');",
         {"(2)DOMICILIOBANCARIO - ERRO: CAMPO \"AGENCIA\" DO DIÁRIO NÃO PODE SER VAZIO",
          "(2)DOMICILIOBANCARIO - ERRO: CAMPO \"CONTA_XML\" DO DIÁRIO NÃO PODE SER VAZIO"}},
        {"inverted balance",
         1,
         campos +
             "(407, 1, '2015-03-15', '111110103', 4, 0, 5000, '1', '110', '000', NULL, NULL, NULL, 83, 'E', 'G', 'H');",
         {"DISPONIBILIDADE(1): AGRUPAMENTO (UG: 1, CONTA: 111110103, FONTE: 01, VINCULO: 110000) COM SALDO FINAL DE "
          "3849,50 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E AJUSTE DE SALDOS "
          "<DISPONIBILIDADE FINANCEIRA>\" E EFETUE OS DEVIDOS ACERTOS",
          QString(101, u'*'), "", ""}},
        {"previous month differs",
         1,
         "INSERT INTO QVL_CCR_DISPONIBILIDADE (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, FONTERECURSOS, "
         "CODIGOAPLICACAO, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, "
         "NATFINAL) VALUES (0, 1, 101, '02', '2015', '01', '110000', '111110103', 0, 'D', 0, 0, 900, 'D');",
         {"DISPONIBILIDADE(1): SALDO DO XML ANTERIOR (900,00) DIFERENTE DO SALDO DO DIÁRIO (1250,50) (UG: 1, CONTA: "
          "111110103, FONTE: 01, VINCULO: 110000)!"}},
        {"previous month of kind 2 not found",
         2,
         "",
         {"DOMICILIOBANCARIO(2): DOMICILIO BANCÁRIO >= BANCO: 001, AGENCIA: 1234, CONTA CORRENTE: 98765, CONTA "
          "CONTABIL: 111110104, ENTIDADE TULK: 1 COM SALDO DE 500,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"}},
        {"save error",
         1,
         "SET TERM ^ ;\nCREATE EXCEPTION RECUSA 'recusada'^\nCREATE TRIGGER RECUSA_07 FOR QVL_CCR_DISPONIBILIDADE "
         "BEFORE INSERT AS BEGIN IF (NEW.FONTERECURSOS = '07') THEN EXCEPTION RECUSA; END^\nSET TERM ; ^\n",
         {"DISPONIBILIDADE(1): ERRO AO GRAVAR A TABELA DE DISPONIBILIDADE (QVL_CCR_DISPONIBILIDADE)!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A database per case, since several of them store rows or add a trigger that would change
        // the results of the others.
        MunicipioDisponibilidade m(c.sql);
        Execucao e(m, 3);
        e.gera(c.tipo);
        const QStringList& log = e.erros();
        // The search restarts after each line found, which keeps the order and lets a repeated
        // line, such as the separator or an empty one, match a later occurrence. A line not found
        // leaves the start where it was, so the rest are still checked from there.
        qsizetype desde = 0;
        for (const QString& l : c.linhas) {
            const qsizetype k = log.indexOf(l, desde);
            EXPECT_GE(k, 0) << "missing: " << l.toStdString() << "\nlog:\n" << log.join(u'\n').toStdString();
            if (k >= 0) desde = k + 1;
        }
        EXPECT_EQ(e.run->logArquivos().back().estado, monthly::DadosIncorretos);
    }
}

// A value that fails its rule does not cost the row its money: source 3 keeps its 3.00 with an
// empty application code, and the domicile with bank 999 is still delivered. Dropping either would
// take its amount out of the account's total.
TEST(MotorContasCorrentes, RowErrorsKeepTheRowWithTheColumnEmpty) {
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, CONTA_XML) "
        "VALUES (501, 1, '2015-03-15', '111110104', 4, 7, 0, '999', '1', '555');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
        "VALUES (502, 1, '2015-03-15', '111110103', 4, 3, 0, '3', ' ', ' ');");
    Execucao e(m, 3);
    // Two kinds in one run write into the same list of the document; the readers tell them apart
    // by element name.
    e.gera(1);
    e.gera(2);
    EXPECT_TRUE(disponibilidade(m, "03").contains("1|101|03||111110103|0.00|D|0.00|3.00|3.00|D"));
    // Without this flag the loop would pass when no item of source 03 exists, since the check
    // inside it would never run.
    bool achou = false;
    for (const QStringList& item : e.itens("DisponibilidadeFinanceira"))
        if (item.contains("FonteRecursos=03")) {
            achou = true;
            // Here the empty column leaves its element out altogether, unlike the bank below.
            EXPECT_FALSE(item.join(u';').contains(QStringLiteral("CodigoAplicacao")));
        }
    EXPECT_TRUE(achou);
    // A refused bank: the row is kept and its item carries an empty Banco (the layout requires it).
    achou = false;
    for (const QStringList& item : e.itens("DomicilioBancario"))
        if (item.contains("ContaCorrente=555")) {
            achou = true;
            EXPECT_EQ(item[1], QStringLiteral("Banco="));
        }
    EXPECT_TRUE(achou);
}

// The balances of sources 1 and 2, 1234.56 and -1234.56, cancel out in the account's total, so a
// check by account would see nothing. Entry 603 is of type 34 and sits on another account: it lets
// month 13 be prepared without touching these sums.
TEST(MotorContasCorrentes, ClosingMonthListsTheDetailOfZeroTotalAccounts) {
    // Account 111110105 nets to zero but its two sources do not; in group mode the entity is the
    // court code.
    for (const char* modo : {"I", "G"}) {
        SCOPED_TRACE(modo);
        // The lines name the entity under UG, which in group mode is the court code, 101, and not
        // the entity number.
        const QString ug =
            QString::fromLatin1(modo) == QLatin1String("G") ? QStringLiteral("101") : QStringLiteral("1");
        MunicipioDisponibilidade m(
            QStringLiteral("UPDATE CADCLI SET QVL_TIPOBALANC = '%1';").arg(QString::fromLatin1(modo)) +
            "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('111110105', 'APLICACAO', 'A', "
            "'D', '(1)');"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
            "VALUES (601, 1, '2015-06-01', '111110105', 4, 1234.56, 0, '1', '110', '000');"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
            "VALUES (602, 1, '2015-06-02', '111110105', 4, 0, 1234.56, '2', '110', '000');"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
            "VALUES (603, 1, '2015-12-31', '237110101', 34, 0, 0, '1', '110', '000');");
        Execucao e(m, 13);
        ASSERT_TRUE(e.preparado);
        e.gera(1);
        // The values here are as the journal has them, "1" and "110.000", and not the padded "01"
        // and "110000" of the staged rows. The carriage returns belong to the text of a single
        // line.
        const QStringList esperadas{"",
                                    kIguais,
                                    "ERRO TAG: (1)DISPONIBILIDADEFINANCEIRA ",
                                    "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ",
                                    "",
                                    "CONTA CORRENTE: UG: " + ug +
                                        "; CONTA CONTABIL: 111110105; FONTE: 1; VINCULO: 110.000 == SALDO: "
                                        "1234,56",
                                    "CONTA CORRENTE: UG: " + ug +
                                        "; CONTA CONTABIL: 111110105; FONTE: 2; VINCULO: 110.000 == SALDO: "
                                        "-1234,56",
                                    "",
                                    "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", \rEM "
                                    "SEGUIDA NA OPÇÃO \"AJUSTE DE DETALHAMENTO NO 13º <TODOS>\" \rE EFETUE OS ACERTOS",
                                    kIguais,
                                    ""};
        // Taking the first lines of the log also checks that this report comes before whatever
        // else the kind writes.
        EXPECT_EQ(e.erros().mid(0, esperadas.size()), esperadas);
    }
}

// Entry 701 does two jobs: being of type 34 it lets month 14 be prepared, and having no source of
// funds it is the one to be reported. It falls on the closing date itself, so an upper bound that
// left that day out would miss it.
TEST(MotorContasCorrentes, ClosingMonthChecksTheClosingEntriesUpToTheClosingDate) {
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, SEQUENCIA, EVENTO, GRUPO, "
        "DISCRI) VALUES (701, 1, '2015-12-31', '111110103', 34, 0, 1, NULL, 701, '8.0.0.1', 'F', 'FINAL');");
    Execucao e(m, 14);
    ASSERT_TRUE(e.preparado);
    e.gera(1);
    // The label changes with the entry type: 34 prints as the 14th month's routine, while ordinary
    // entries print as LANÇ.ROTINA MENSAL.
    EXPECT_TRUE(e.temLinha("TIPO DE LANÇAMENTO: LANÇ.ROTINA 14º -- EVENTO: 8.0.0.1 -- GRUPO: F -- CONTROLE: 701"));
    EXPECT_TRUE(e.temLinha("**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"));
}

TEST(MotorContasCorrentes, ClosingDetailIsListedWhereAZeroTotalAccountHasADetailWithABalance) {
    // Whether the closing-detail check has anything to list comes from the kind's one read of the
    // journal; what it lists comes from the check's own query. Account 111110105 of kind 1, its
    // entries by source of funds, in month 13.
    const QString conta =
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('111110105', 'APLICACAO', 'A', 'D', "
        "'(1)');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (603, 1, '2015-12-31', "
        "'237110101', 34, 0, 0);";
    // Debit and credit are given as SQL text, which lets a case write NULL as well as a number.
    // Entity and entry type default to the city hall and an ordinary entry.
    const auto entrada = [](int id, const char* fonte, const char* debito, const char* credito, int ug = 1,
                            int ie = 4) {
        return QStringLiteral(
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                   "VINCODIGO) VALUES (%1, %2, '2015-06-01', '111110105', %3, %4, %5, '%6', '110', '000');")
            .arg(id)
            .arg(ug)
            .arg(ie)
            .arg(QLatin1String(debito), QLatin1String(credito), QLatin1String(fonte));
    };
    struct Caso {
        const char* nome;
        QString sql;
        int linhas;  // the account's detail lines listed
    };
    // The total of the account must be zero while some source is not. With 100 against 60 the
    // total is 40, so nothing is listed. With NULLs the account still sums to 100 - 100 = 0, but
    // each source has one side NULL and so no difference to compare. Entity 2's credit and the
    // type 34 credit are outside the sums, leaving a total of 100. In the last case source 3 has 5
    // - 5 = 0 and is left out of the two lines.
    const Caso casos[] = {
        {"two sources of opposite balances", entrada(611, "1", "100", "0") + entrada(612, "2", "0", "100"), 2},
        {"a total that is not zero", entrada(611, "1", "100", "0") + entrada(612, "2", "0", "60"), 0},
        {"every source nets to zero", entrada(611, "1", "100", "0") + entrada(612, "1", "0", "100"), 0},
        {"trailing blanks make no source of their own", entrada(611, "1", "100", "0") + entrada(612, "1 ", "0", "100"),
         0},
        {"a source without debits or without credits has no balance",
         entrada(611, "1", "NULL", "100") + entrada(612, "2", "100", "NULL"), 0},
        {"another entity's entries do not make the total zero",
         entrada(611, "1", "100", "0") + entrada(612, "2", "0", "100", 2), 0},
        {"the closing entries do not count", entrada(611, "1", "100", "0") + entrada(612, "2", "0", "100", 1, 34), 0},
        {"two sources of opposite balances and a third at zero",
         entrada(611, "1", "100", "0") + entrada(612, "2", "0", "100") + entrada(613, "3", "5", "5"), 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDisponibilidade m(conta + c.sql);
        Execucao e(m, 13);
        ASSERT_TRUE(e.preparado);
        e.gera(1);
        // The pattern is tied to the start of the line and to this account, so detail lines of the
        // fixture's own accounts would not be counted.
        const QStringList linhas =
            e.erros().filter(QRegularExpression(QStringLiteral("^CONTA CORRENTE: UG: 1; CONTA CONTABIL: 111110105;")));
        EXPECT_EQ(linhas.size(), c.linhas) << e.erros().join(u'\n').toStdString();
        // The heading must come and go with the detail: no heading is printed over an empty list.
        EXPECT_EQ(e.temLinha(QStringLiteral("OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ")), c.linhas > 0);
    }
}

TEST(MotorContasCorrentes, EmptyFieldCheckListsTheEntriesOfItsDatesAndTypes) {
    // Entries of kind 1 without a source of funds; the check lists those of its dates and entry
    // types, whether the kind's one read holds the period alone (March), the period and its
    // opening day (January) or the whole exercise (the closing months).
    const auto entrada = [](int id, const char* data, int ie) {
        // The number given fills both ID and SEQUENCIA, and the log prints the latter as CONTROLE,
        // so the expected lists below are simply the entries' IDs.
        return QStringLiteral(
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                   "VINCODIGO, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (%1, 1, '%2', '111110103', %3, 1, "
                   "0, NULL, '110', '000', %1, 'E', 'G', 'SEM FONTE');")
            .arg(id)
            .arg(QLatin1String(data))
            .arg(ie);
    };
    // The entries sit on both sides of each limit. For March, 804 and 805 are its first and last
    // day, with 803 and 806 just outside. For January, 801 is the opening entry of the 1st and is
    // not listed. The three of 31 December share a date, so type alone separates month 13 (32 and
    // 33) from month 14 (34).
    const QString sql = entrada(801, "2015-01-01", 1) + entrada(802, "2015-01-02", 4) + entrada(803, "2015-02-28", 4) +
                        entrada(804, "2015-03-01", 4) + entrada(805, "2015-03-31", 4) + entrada(806, "2015-04-01", 4) +
                        entrada(807, "2015-12-31", 32) + entrada(808, "2015-12-31", 33) +
                        entrada(809, "2015-12-31", 34);
    struct Caso {
        int mes;
        QStringList controles;
    };
    const Caso casos[] = {
        {1, {"802"}},
        {3, {"804", "805"}},
        {13, {"807", "808"}},
        {14, {"809"}},
    };
    MunicipioDisponibilidade m(sql);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        Execucao e(m, c.mes);
        ASSERT_TRUE(e.preparado);
        e.gera(1);
        QStringList controles;
        // The text after the CONTROLE mark is the control number; keeping the log's order lets the
        // comparison check the order of the report too.
        for (const QString& l : e.erros().filter(QStringLiteral("TIPO DE LANÇAMENTO: ")))
            controles << l.section(QStringLiteral(" -- CONTROLE: "), 1);
        EXPECT_EQ(controles, c.controles);
    }
}

// Entry 901 is complete and entry 902 lacks its source, so the two checks meet different
// conditions on one entity: neither is staged, but 902 is still reported.
TEST(MotorContasCorrentes, EntriesOfAnEntityWithoutItsRegisterRowAreNotStaged) {
    // The movement is the entries whose entity has its row in TABEMPRESA (kind 1 joins it inner):
    // entity 9 has entries but no row, so it stages nothing; its entries without a source of funds
    // are listed all the same (the empty-field check does not join the register).
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, SEQUENCIA, "
        "EVENTO, GRUPO, DISCRI) VALUES (901, 9, '2015-03-15', '111110103', 4, 10, 0, '1', '110', '000', 901, 'E', "
        "'G', 'H');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, SEQUENCIA, "
        "EVENTO, GRUPO, DISCRI) VALUES (902, 9, '2015-03-16', '111110103', 4, 5, 0, NULL, '110', '000', 902, 'E', "
        "'G', 'SEM FONTE');");
    Execucao e(m, 3, 0, QStringLiteral("9"));
    // Preparation succeeds without the register row, so the empty result below comes from the
    // kind's own query and not from a refused run.
    ASSERT_TRUE(e.preparado);
    e.gera(1);
    EXPECT_TRUE(disponibilidade(m, "03", 9).isEmpty());
    EXPECT_TRUE(e.itens("DisponibilidadeFinanceira").empty());
    EXPECT_TRUE(e.temLinha("TIPO DE LANÇAMENTO: LANÇ.ROTINA MENSAL -- EVENTO: E -- GRUPO: G -- CONTROLE: 902"));
    // The file-log row is written even when nothing was staged, with a count of zero.
    EXPECT_EQ(e.run->logArquivos().back().registros, QStringLiteral("0"));
}

TEST(MotorContasCorrentes, IsolatedRunEmitsItsRowsAsTheTableHoldsThem) {
    // The isolated run emits the rows it staged without reading the table back; its items are
    // those a read of the table gives (the city hall's joint run, alone in the month, reads them
    // back), whatever the staging columns make of the values bound to them.
    struct Caso {
        const char* nome;
        const char* sql;
        const char* fonte;  // FonteRecursos of the first item
    };
    // The stored value can differ from the bound one: CHAR(4) pads "01" to four places and INTEGER
    // turns it into 1, and the isolated run must emit those forms although it does not read them
    // back. A column default must not win over a bound value, and a column the kind does not fill
    // must not reach the items.
    const Caso casos[] = {
        {"as the suite creates it", "", "01"},
        {"a source of funds in a CHAR column",
         "ALTER TABLE QVL_CCR_DISPONIBILIDADE DROP FONTERECURSOS;"
         "ALTER TABLE QVL_CCR_DISPONIBILIDADE ADD FONTERECURSOS CHAR(4);",
         "01  "},
        {"a source of funds in a whole-number column",
         "ALTER TABLE QVL_CCR_DISPONIBILIDADE DROP FONTERECURSOS;"
         "ALTER TABLE QVL_CCR_DISPONIBILIDADE ADD FONTERECURSOS INTEGER;",
         "1"},
        {"a source of funds the table fills by itself",
         "ALTER TABLE QVL_CCR_DISPONIBILIDADE ALTER FONTERECURSOS SET DEFAULT '99';", "01"},
        {"a column the kind does not stage, filled by the table",
         "ALTER TABLE QVL_CCR_DISPONIBILIDADE ADD ORIGEM VARCHAR(6) DEFAULT 'DIARIO';", "01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDisponibilidade m(QString::fromLatin1(c.sql));
        std::vector<QStringList> isolado, lidos;
        {
            Execucao e(m, 3);
            e.gera(1);
            isolado = e.itens("DisponibilidadeFinanceira");
        }
        {
            // Package type 1 is the joint run. It restages the same March on the same database, so
            // the two lists differ only if emitting from memory and emitting from the table
            // disagree.
            Execucao e(m, 3, 1);
            e.gera(1);
            lidos = e.itens("DisponibilidadeFinanceira");
        }
        ASSERT_EQ(isolado.size(), 2u);
        EXPECT_EQ(isolado, lidos);
        // The reader of items does not trim, so the padding of the CHAR case is really compared.
        EXPECT_EQ(isolado[0][1], QStringLiteral("FonteRecursos=") + QString::fromLatin1(c.fonte));
    }
}

// The earlier month is found by what is stored and not by subtracting one from the month. While
// only January is there its closing of 1000.00 is the reference; once February is stored with
// 1250.50, March's opening agrees with it.
TEST(MotorContasCorrentes, PreviousMonthIsTheNewestStoredBeforeTheCurrentOne) {
    MunicipioDisponibilidade m;
    {
        Execucao e(m, 1);
        e.gera(1);
    }
    // February never generated: March compares with January's closing balance (1000), against its
    // opening of 1250.50.
    Execucao e(m, 3);
    e.gera(1);
    EXPECT_TRUE(
        e.temLinha("DISPONIBILIDADE(1): SALDO DO XML ANTERIOR (1000,00) DIFERENTE DO SALDO DO DIÁRIO "
                   "(1250,50) (UG: 1, CONTA: 111110103, FONTE: 01, VINCULO: 110000)!"))
        << e.erros().join(u'\n').toStdString();
    {
        Execucao fev(m, 2);
        fev.gera(1);
    }
    // The second March run has its own error log, so an empty one means that no complaint is left.
    // March's rows from the first run are already stored by then and must not serve as the earlier
    // month.
    Execucao de_novo(m, 3);
    de_novo.gera(1);
    EXPECT_TRUE(de_novo.erros().isEmpty()) << de_novo.erros().join(u'\n').toStdString();
}

// Joined together, both keys read "123", and a lookup by that text would give the second one the
// 70.00 of the first. The expected opening of 0.00 shows that the columns are compared one by one.
TEST(MotorContasCorrentes, KeyValuesAreComparedNotTheirJoinedText) {
    // Agency "12" + digit "3" and agency "1" + digit "23": only the first has an opening balance.
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (801, 1, '2015-01-01', '111110104', 1, 70, 0, '104', '12', '3', '9');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (802, 1, '2015-03-02', '111110104', 4, 1, 0, '104', '1', '23', '9');");
    Execucao e(m, 3);
    e.gera(2);
    EXPECT_TRUE(bancario(m, "03").contains("1|101|104|1|23|9||111110104|0.00|D|0.00|1.00|1.00|D"))
        << bancario(m, "03").join(u'\n').toStdString();
}

// Both kinds ask for the opening balance of the same account and key within one run. If the first
// used up or overwrote what was gathered for the period before, the second would open at zero.
TEST(MotorContasCorrentes, AnAccountOfTwoKindsWithOneKeyHasItsOpeningBalanceInBoth) {
    // One account tagged for two kinds that run one after the other with the same key columns: its
    // opening entry of 1 January and a March movement, every column of the four pairs filled; the
    // closing entry that months 13 and 14 need on another account.
    const auto municipio = [](int primeiro, int segundo) {
        // The same text serves the opening and the movement: the markers are ID, date, entry type,
        // debit and credit. The remaining columns are fixed, so that both entries fall on one key
        // whichever pair of kinds reads them.
        const QString lancamento = QStringLiteral(
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML, "
            "FORN_TIPO, FORN_IDENT, NUMCONV, ANO_CONV) VALUES (%1, 1, '%2', '631010203', %3, %4, %5, '010101', '15', "
            "'2015', '2015-01-01', '1', '11222333000181', '7', '2014');");
        return std::make_unique<MunicipioDisponibilidade>(
            QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('631010203', "
                           "'DUAS ESPECIFICACOES', 'A', 'C', '(%1)(%2)');")
                .arg(primeiro)
                .arg(segundo) +
            lancamento.arg(1001).arg("2015-01-01").arg(1).arg("0", "4609.67") +
            lancamento.arg(1002).arg("2015-03-20").arg(4).arg("100.00", "0") +
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (1003, 1, '2015-12-31', "
            "'237110101', 34, 0, 0);");
    };
    struct Par {
        int primeiro, segundo;
        const char* tabelas[2];
    };
    const Par pares[] = {
        {10, 11, {"QVL_CCR_REFORCOEMPENHO", "QVL_CCR_ANULACAOEMPENHO"}},
        {14, 15, {"QVL_CCR_VENCIMENTOEMPENHO", "QVL_CCR_RPNPROCESSADO"}},
        {20, 21, {"QVL_CCR_UTILADIANTAMENTO", "QVL_CCR_DEVOLADIANTAMENTO"}},
        {22, 23, {"QVL_CCR_CONCESSAOCONVENIO", "QVL_CCR_RECEBCONVENIO"}},
    };
    struct Mes {
        int mes;
        const char* mm;
        const char* saldos;  // SALDOINICIAL|NATINICIAL|MOVIMENTOCREDITO|MOVIMENTODEBITO|SALDOFINAL|NATFINAL
    };
    // The account is of credit nature: 4609.67 less the 100.00 debit of March leaves 4509.67. In
    // month 14 that debit is already part of the opening, so opening and closing are equal and
    // both movements are zero.
    const Mes meses[] = {
        {3, "03", "4609.67|C|0.00|100.00|4509.67|C"},
        // Everything up to the closing is the opening balance; no closing entry moves the account.
        {14, "14", "4509.67|C|0.00|0.00|4509.67|C"},
    };
    for (const Par& p : pares) {
        for (const Mes& mes : meses) {
            SCOPED_TRACE(
                QStringLiteral("kinds %1 and %2, month %3").arg(p.primeiro).arg(p.segundo).arg(mes.mes).toStdString());
            // Each pair and month gets its own database, because the account's kinds are written
            // in its register and a stored March would become month 14's earlier month.
            const auto m = municipio(p.primeiro, p.segundo);
            Execucao e(*m, mes.mes);
            ASSERT_TRUE(e.preparado);
            e.gera(p.primeiro);
            e.gera(p.segundo);
            for (const char* tabela : p.tabelas) {
                SCOPED_TRACE(tabela);
                QStringList saldos;
                // The account is passed as the key column and so appears twice, in fields 2 and 3;
                // what starts at field 4 is the six balance fields.
                for (const QString& l : linhas(*m, tabela, QStringLiteral("CONTACONTABIL"), mes.mm))
                    saldos << l.section(u'|', 4);
                // The list has one element, so a second row for the key would fail as well as a
                // wrong balance.
                EXPECT_EQ(saldos, QStringList{QString::fromLatin1(mes.saldos)});
            }
        }
    }
}

// The sums of earlier entries are matched to the period's keys outside a single grouping query, so
// they must follow the database's idea of equality. Splitting "12" from "12 " would lose part of
// an opening balance, and merging NULL with '' would give one key the balance of another.
TEST(MotorContasCorrentes, PrePeriodEntriesAreSummedByKeyAsTheDatabaseGroupsThem) {
    // Agency "12" and "12 " are one key (trailing spaces do not count); a NULL check digit is a key
    // of its own, apart from an empty one.
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (811, 1, '2015-01-01', '111110104', 1, 70, 0, '104', '12', '3', '9');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (812, 1, '2015-02-10', '111110104', 4, 30, 0.50, '104', '12 ', '3', '9');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (813, 1, '2015-03-02', '111110104', 4, 1, 0, '104', '12', '3', '9');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (814, 1, '2015-02-10', '111110104', 4, 8, 0, '104', '77', NULL, '9');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML) "
        "VALUES (815, 1, '2015-03-02', '111110104', 4, 2, 0, '104', '77', '', '9');");
    Execucao e(m, 3);
    e.gera(2);
    const QStringList rows = bancario(m, "03");
    // The opening is 70.00 + 30.00 - 0.50 = 99.50, the February entry with the trailing space
    // included, and March's 1.00 takes it to 100.50.
    EXPECT_TRUE(rows.contains("1|101|104|12|3|9||111110104|99.50|D|0.00|1.00|100.50|D"))
        << rows.join(u'\n').toStdString();
    // The 8.00 of the NULL digit must not show up here. Both forms print as an empty field, so it
    // is the opening of 0.00 that tells this row from the other.
    EXPECT_TRUE(rows.contains("1|101|104|77||9||111110104|0.00|D|0.00|2.00|2.00|D")) << rows.join(u'\n').toStdString();
}

// The table is filled by normal runs first, and then made to refuse rows. What is checked is that
// the month is replaced as a whole or not at all, and that the document does not fall back on the
// old rows.
TEST(MotorContasCorrentes, FailedSaveReportsEveryRefusedRowAndDeliversNoneOfTheEarlierOnes) {
    // The city hall's March of kind 1 stored by an earlier run (and, for the joint run, the
    // chamber's); then the journal changes and the table refuses the rows of the city hall's
    // sources given.
    struct Caso {
        const char* nome;
        int tipoPacote;
        const char* recusadas;     // FONTERECURSOS the trigger refuses
        QStringList linhasRecusa;  // one line per refused row, in the rows' order
        QStringList entidades;     // the items' Entidade
    };
    // Just the start of the line: the database's own message follows it. The markers are the
    // source and the application code.
    const QString recusa =
        "DISPONIBILIDADE(1): AGRUPAMENTO (UG: 1, CONTA: 111110103, FONTE: %1, VINCULO: %2) NÃO "
        "GRAVADO NA TABELA QVL_CCR_DISPONIBILIDADE: ";
    const Caso casos[] = {
        {"isolated, one row refused", 0, "'07'", {recusa.arg("07", "11000")}, {}},
        {"isolated, every row refused", 0, "'01', '07'", {recusa.arg("01", "110000"), recusa.arg("07", "11000")}, {}},
        {"joint: the chamber's rows only",
         1,
         "'01', '07'",
         {recusa.arg("01", "110000"), recusa.arg("07", "11000")},
         {"Entidade=202"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioDisponibilidade m;
        {
            // The chamber's month goes in first and is not refused later, since the trigger looks
            // at entity 1 alone. The isolated cases must ignore these rows and the joint one must
            // still deliver them.
            Execucao camara(m, 3, 0, QStringLiteral("2"));
            camara.gera(1);
            Execucao e(m, 3);
            e.gera(1);
        }
        const QStringList antes = disponibilidade(m, "03");
        ASSERT_EQ(antes.size(), 2);
        // The trigger comes after the first runs, or they could not store anything. The change to
        // entry 204 makes the new rows differ from the stored ones; without it, equal rows
        // afterwards would not prove that the old ones had survived.
        m.sqlScript(QStringLiteral("SET TERM ^ ;\nCREATE EXCEPTION RECUSA 'recusada'^\nCREATE TRIGGER RECUSA_FONTE FOR "
                                   "QVL_CCR_DISPONIBILIDADE BEFORE INSERT AS BEGIN IF (NEW.ENTIDADE_TULK = 1 AND "
                                   "NEW.FONTERECURSOS IN (%1)) THEN EXCEPTION RECUSA; END^\nSET TERM ; ^\n"
                                   "UPDATE CONDIA_TCE SET DEBIT = 41 WHERE ID = 204;")
                        .arg(QString::fromLatin1(c.recusadas)));
        Execucao e(m, 3, c.tipoPacote);
        e.gera(1);

        // Each refused row: its line, naming the table and the refusal, and its translator's box.
        const QStringList linhas = e.erros().filter(QStringLiteral(" NÃO GRAVADO NA TABELA "));
        // Stops the test when the counts differ, because the loop below indexes both lists
        // together. One line per refused row also shows that the save goes on after the first
        // refusal.
        ASSERT_EQ(linhas.size(), c.linhasRecusa.size()) << e.erros().join(u'\n').toStdString();
        for (qsizetype k = 0; k < linhas.size(); ++k) {
            EXPECT_TRUE(linhas[k].startsWith(c.linhasRecusa[k])) << linhas[k].toStdString();
            EXPECT_TRUE(linhas[k].contains(QStringLiteral("recusada"))) << linhas[k].toStdString();
        }
        // The boxes were recorded by this run's own sink, so those of the two earlier runs are not
        // among them.
        ASSERT_EQ(e.caixas.messages().size(), size_t(c.linhasRecusa.size()));
        for (const auto& caixa : e.caixas.messages())
            EXPECT_TRUE(caixa.text.contains("recusada")) << caixa.text.toStdString();
        // The general failure line closes the log, after the lines of the single rows.
        EXPECT_EQ(e.erros().last(),
                  "DISPONIBILIDADE(1): ERRO AO GRAVAR A TABELA DE DISPONIBILIDADE (QVL_CCR_DISPONIBILIDADE)!");
        EXPECT_EQ(e.run->logArquivos().back().estado, monthly::DadosIncorretos);
        // The earlier rows stay stored as they were, but the file gets none of them.
        EXPECT_EQ(disponibilidade(m, "03"), antes);
        QStringList entidades;
        // Field 0 of an item is its Entidade. In the first case source 01 was not refused, and yet
        // no item is expected: one refusal keeps the entity's whole month out of the file.
        for (const QStringList& item : e.itens("DisponibilidadeFinanceira")) entidades << item[0];
        EXPECT_EQ(entidades, c.entidades);
    }
}

// Stops the kind at two points and checks both times that the stored month is the old one:
// replacing it must not begin with a deletion that a cancelled run leaves behind.
TEST(MotorContasCorrentes, CancelInsideTheKindKeepsTheEarlierRows) {
    MunicipioDisponibilidade m;
    {
        Execucao e(m, 3);
        e.gera(1);
    }
    const QStringList antes = disponibilidade(m, "03");
    // With the journal changed, rows staged by a run that was not stopped would differ from the
    // ones saved in antes.
    m.sqlScript("UPDATE CONDIA_TCE SET DEBIT = 41 WHERE ID = 204;");
    {
        // "Cancelar?" answered yes after the pre-period sums.
        Execucao e(m, 3);
        // The answer has to be waiting before the kind runs, as the question comes up in the
        // middle of it. Setting the flag stands for the button having been pressed.
        e.caixas.queueAnswer(true);
        e.run->cancelFlag = 1;
        e.gera(1);
        EXPECT_TRUE(e.itens("DisponibilidadeFinanceira").empty());
    }
    EXPECT_EQ(disponibilidade(m, "03"), antes);
    {
        // Answered no, then the button pressed again during the rows: the loop leaves at once.
        Execucao e(m, 3);
        e.caixas.queueAnswer(false);
        e.run->cancelFlag = 1;
        monthly::MonthlyRun* run = e.run.get();
        // Presses the button again from inside the run, at the moment a file-log line is added,
        // which is after the first question has been answered.
        struct Aperta : monthly::RunObserver {
            monthly::MonthlyRun* r;
            void linhaArquivoAdicionada(int, const monthly::LinhaArquivo&) override { r->cancelFlag = 1; }
        } aperta;
        aperta.r = run;
        run->setObserver(&aperta);
        e.gera(1);
        // The observer is declared after the run and so is destroyed before it; detaching it keeps
        // the run from holding a pointer to an object that is gone.
        run->setObserver(nullptr);
    }
    EXPECT_EQ(disponibilidade(m, "03"), antes);
}

// A period query that fails must be reported and then stop the run, not pass for a month without
// entries, which would replace the stored rows with none.
TEST(MotorContasCorrentes, FailedPeriodQueryEndsTheRunAfterItsReport) {
    MunicipioDisponibilidade m;
    {
        Execucao e(m, 3);
        e.gera(1);
    }
    const QStringList antes = disponibilidade(m, "03");
    Execucao e(m, 3);
    // The period query only: its filter names a column the journal lacks.
    e.ctx->FILTRO_MOVIMENTO = {QStringLiteral(" AND CONDIA_TCE.NAO_EXISTE = 1 "), {}};
    // The filter is changed after the context is prepared, so the failure comes from the kind and
    // not from the set-up. The exception type says that the error has already been written, which
    // the next line confirms in the log.
    EXPECT_THROW(e.gera(1), ConsultaRelatada);
    EXPECT_TRUE(e.erros().last().startsWith(QStringLiteral("ERRO: ")));
    EXPECT_EQ(disponibilidade(m, "03"), antes);
}

TEST(MotorContasCorrentes, GroupModeStoresUnderTheCityHallAndReplacesEveryMembersMonth) {
    // Entity 3 shares court code 101 with the city hall and has one March entry of 9.00. The row
    // stored for entity 3 is left from an earlier state and holds amounts that the group's sums do
    // not contain.
    MunicipioDisponibilidade m(
        "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'FUNDO', '3', 101, 'S');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
        "VALUES (901, 3, '2015-03-20', '111110103', 4, 9, 0, '1', '110', '000');"
        // A stale row of the member for the month.
        "INSERT INTO QVL_CCR_DISPONIBILIDADE (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, "
        "CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, NATFINAL) "
        "VALUES (0, 3, 101, '03', '2015', '111110103', 1, 'D', 0, 0, 1, 'D');");
    Execucao e(m, 3, 0, QStringLiteral("3"));
    e.gera(1);
    // The run was asked for entity 3, but its rows go under entity 1; the member's old row must
    // go, or the month would hold its amount beside the group's.
    EXPECT_TRUE(disponibilidade(m, "03", 3).isEmpty());
    // The group's sums (the city hall's and the fund's) under the court code, stored for the city hall.
    EXPECT_EQ(disponibilidade(m, "03", 1), (QStringList{"1|101|01|110000|111110103|1250.50|D|100.00|9.00|1159.50|D",
                                                        "1|101|07|11000|111110103|0.00|D|0.00|40.00|40.00|D"}));
    EXPECT_EQ(e.itens("DisponibilidadeFinanceira").size(), 2u);
}

// An isolated run emits what it staged, while a joint one emits what the table holds for the
// month. The chamber's row in the last list was stored by a run of its own and is not computed
// again.
TEST(MotorContasCorrentes, JointRunEmitsEveryEntitysRowsInCodigoOrder) {
    MunicipioDisponibilidade m;
    {
        Execucao camara(m, 3, 0, QStringLiteral("2"));
        camara.gera(1);
    }
    {
        Execucao isolado(m, 3);
        isolado.gera(1);
        EXPECT_EQ(isolado.itens("DisponibilidadeFinanceira").size(), 2u);  // its own rows only
    }
    // The joint run restages the city hall's month after the chamber's rows: CODIGO order puts the
    // chamber first (entity order would not).
    Execucao conjunto(m, 3, 1);
    conjunto.gera(1);
    QStringList entidades;
    for (const QStringList& item : conjunto.itens("DisponibilidadeFinanceira")) entidades << item[0];
    EXPECT_EQ(entidades, (QStringList{"Entidade=202", "Entidade=101", "Entidade=101"}));
}

// Runs each kind over a small and a large journal and compares the database work. A query made per
// row would make the difference grow with the rows, whatever the time taken.
TEST(MotorContasCorrentes, StatementsPerKindDoNotGrowWithTheRows) {
    // N and 10N keys of group 100 (any desdobro) in March.
    const auto chaves = [](int n) {
        return QStringLiteral(
                   "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                   "VINCODIGO, BANCO, AGENCIA, CONTA_XML) VALUES (10000 + :I, 1 + MOD(:I, 2), '2015-03-03', "
                   "IIF(MOD(:I, 3) = 0, '111110104', '111110103'), 4, 1, 0, '1', '100', "
                   "LPAD(:I, 3, '0'), '001', '1', :I); I = I + 1; END END^\nSET TERM ; ^\n")
            .arg(n);
    };
    struct Medida {
        db::StatementCounts contagem;
        qsizetype linhas = 0;
    };
    const auto mede = [&](int n, int tipo) {
        MunicipioDisponibilidade m(chaves(n));
        Execucao e(m, 3);
        // The counters restart after the database and the context are built, so just the kind's
        // own statements are measured. They are read before the COUNT below, which would otherwise
        // be added to them.
        db::resetStatementCounts();
        e.gera(tipo);
        Medida r{db::statementCounts(), 0};
        r.linhas = db::scalar(m.cn(), "SELECT COUNT(*) FROM " +
                                          QString(tipo == 1 ? "QVL_CCR_DISPONIBILIDADE" : "QVL_CCR_BANCARIO"))
                       .toInt();
        return r;
    };
    // The staging rows go in runs through one statement, a row of the run per 32 rows (1 to 16),
    // the rows left over through its INSERT one by one.
    const auto emLotes = [](qsizetype r) {
        // For 68 rows k is 2, giving 34 executions and none left over; for 8 rows k is 1, giving
        // 8. For 200 rows k is 6: 33 runs and 2 single rows make 35. This has to follow the
        // staging code's own rule for the size of a run.
        const qsizetype k = std::clamp<qsizetype>(r / 32, 1, 16);
        return r / k + r % k;
    };
    for (int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        const Medida n = mede(20, tipo), dezN = mede(200, tipo);
        // With the fixture's two rows, kind 1 stores 8 and then 68, and kind 2 stores 6 and then
        // 36. Both pass five times the smaller number, which makes sure that the larger journal
        // really reaches the table.
        EXPECT_GT(dezN.linhas, 5 * n.linhas);
        // Equal preparations mean that statements are reused and not prepared again for each row.
        EXPECT_EQ(n.contagem.prepared, dezN.contagem.prepared);
        // The staging inserts follow the rows; everything else runs as often on both.
        EXPECT_EQ(n.contagem.executed - emLotes(n.linhas), dezN.contagem.executed - emLotes(dezN.linhas));
    }
}

// Grouping the inserts must not show in the log: the lines of a row stay together and in the order
// they would have if it were inserted alone. The test builds the expected log beside the data, row
// by row.
TEST(MotorContasCorrentes, RowsInRunsKeepTheLinesOfRowsInsertedOneByOne) {
    // 144 keys of kind 1 in March: groups in key order, those the court does not take among the
    // others (their column rule writes lines while the row's values are made, its end-of-row check
    // another), and every third row inverted (a line after its insert).
    const QStringList grupos{"050", "100", "130", "150", "200", "210", "220", "230", "240",
                             "260", "264", "265", "300", "350", "400", "500", "600", "700"};
    const QStringList recusados{"050", "150", "350", "700"};
    QString sql;
    QStringList esperadas, aplicacoes;
    int i = 0;
    for (const QString& g : grupos)
        for (int k = 0; k < 8; ++k, ++i) {
            // Rows come in key order, so the fixture's own key 110000 falls after group 100 and
            // before 130, and its line about the earlier month belongs at that point.
            if (g == u"130" && k == 0)  // the municipality's own key of group 110 comes between
                esperadas << "DISPONIBILIDADE(1): AGRUPAMENTO (UG: 1, CONTA: 111110103, FONTE: 01, VINCULO: 110000) "
                             "COM SALDO: 1250,50 E NÃO ENCONTRANDO NO XML ANTERIOR!";
            const QString d = QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
            // The index runs on across the groups, so inverted rows fall on different desdobros
            // and on refused and accepted groups alike.
            const bool invertida = i % 3 == 0;
            sql += QStringLiteral(
                       "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO) "
                       "VALUES (%1, 1, '2015-03-15', '111110103', 4, %2, %3, '1', '%4', '%5');\n")
                       .arg(5000 + i)
                       .arg(invertida ? 0 : 1)
                       .arg(invertida ? 5 : 0)
                       .arg(g, d);
            // Kept in the order of creation, which is also key order, to be compared with the
            // stored rows at the end.
            aplicacoes << g + d;
            const bool recusado = recusados.contains(g);
            if (recusado) {
                // A refused group writes first about the group and then, when the desdobro is not
                // 000, about the desdobro. For 050 and 003, where i is 3 and the row is inverted,
                // four lines are expected: group, desdobro, inversion and the end-of-row check.
                esperadas << "(1)DISPONIBILIDADEFINANCEIRA - ERRO: GRUPO DO VINCULO " + g + "INVÁLIDO PARA O ZOVRAN";
                if (k > 0)
                    esperadas << "(1)DISPONIBILIDADEFINANCEIRA - ERRO: VINCULO " + g + ' ' + d +
                                     " NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é permitido desdobro p/ os "
                                     "códigos(100,130,131,200,210,220,230,240,300,400,500,600).";
            }
            // A credit of 5 alone on a debit account gives -5.00, printed as 5,00. This line comes
            // after the insert, so it has to fall between the column lines and the end-of-row one.
            if (invertida)
                esperadas << "DISPONIBILIDADE(1): AGRUPAMENTO (UG: 1, CONTA: 111110103, FONTE: 01, VINCULO: " + g + d +
                                 ") COM SALDO FINAL DE 5,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!";
            if (recusado)
                esperadas << "ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDOGRUPO DO VINCULO " + g +
                                 "INVÁLIDO PARA O ZOVRAN";
        }
    MunicipioDisponibilidade m(sql);
    Execucao e(m, 3);
    db::resetStatementCounts();
    e.gera(1);
    const db::StatementCounts contagem = db::statementCounts();
    QStringList vistas;
    // Keeps the three families of lines a row can write here and leaves the rest of the log out of
    // the comparison.
    for (const QString& l : e.erros())
        if (l.startsWith(QStringLiteral("(1)DISPONIBILIDADEFINANCEIRA - ERRO: ")) ||
            l.startsWith(QStringLiteral("DISPONIBILIDADE(1): AGRUPAMENTO")) ||
            l.startsWith(QStringLiteral("ERRO: MÓDULO CONTAS")))
            vistas << l;
    EXPECT_EQ(vistas, esperadas);
    // The rows stored in their order, and most of them through runs.
    QStringList gravadas;
    for (const db::Row& r : db::query(m.cn(), "SELECT CODIGOAPLICACAO FROM QVL_CCR_DISPONIBILIDADE WHERE MES = '03' "
                                              "AND ENTIDADE_TULK = 1 AND CONTACONTABIL = '111110103' ORDER BY CODIGO"))
        if (aplicacoes.contains(r.value(0).toTrimmed())) gravadas << r.value(0).toTrimmed();
    EXPECT_EQ(gravadas, aplicacoes);
    // Inserting one by one would take at least 144 executions for these keys alone. The 146 rows
    // in runs of 4 need 36 and 2 single ones, which leaves ample room for the kind's other
    // statements.
    EXPECT_LT(contagem.executed, aplicacoes.size());
}

// Calls the two rules directly, without running a kind. A balance that is not zero takes its
// nature from its sign, debit above zero and credit below, whatever the account; at zero the
// account decides.
TEST(MotorContasCorrentes, NaturesOfZeroFollowTheAccountAndInversionIsCheckedFrom2014) {
    MunicipioDisponibilidade m(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('911110101', 'CONTROLE', 'A', 'C');");
    Execucao e(m, 3);
    struct Caso {
        const char* conta;
        qint64 centavos;
        const char* natureza;
    };
    // At zero, accounts starting with 1 and 3 are debit and those with 2 and 8 credit. The one
    // starting with 9 takes the C of its entry in the chart of accounts, and 999999999, which gets
    // no entry here, falls to D. The amounts are in cents, so 1 is 0.01.
    for (const Caso& c :
         {Caso{"111110101", 0, "D"}, Caso{"211110101", 0, "C"}, Caso{"311110101", 0, "D"}, Caso{"811110101", 0, "C"},
          Caso{"911110101", 0, "C"}, Caso{"999999999", 0, "D"}, Caso{"211110101", 1, "D"}, Caso{"111110101", -1, "C"}})
        EXPECT_EQ(DEVOLVE_NATUREZA(*e.ctx, c.conta, Decimal(c.centavos, 2)), QString::fromLatin1(c.natureza))
            << c.conta << ' ' << c.centavos;
    // 111110103 (nature "D") may not invert; 111110104 may.
    EXPECT_TRUE(VERIFICA_SALDO_INVERTIDO(*e.ctx, "111110103", "C", Decimal(1, 2)));
    EXPECT_FALSE(VERIFICA_SALDO_INVERTIDO(*e.ctx, "111110103", "D", Decimal(1, 2)));
    // Decimal(4, 3) is 0.004: the amount is rounded to two places before it is judged, so a
    // remainder under half a cent is no inversion.
    EXPECT_FALSE(VERIFICA_SALDO_INVERTIDO(*e.ctx, "111110103", "C", Decimal(4, 3)));  // 0.00 at two places
    EXPECT_FALSE(VERIFICA_SALDO_INVERTIDO(*e.ctx, "111110104", "C", Decimal(1, 2)));
    // Changing the year in the context turns off the check that was true above for the same
    // account, nature and amount.
    e.ctx->ano = 2013;
    EXPECT_FALSE(VERIFICA_SALDO_INVERTIDO(*e.ctx, "111110103", "C", Decimal(1, 2)));
}

// Runs both kinds as streamed output, where items are written and released along the way, so the
// result is read from the saved file and not from the document in memory.
TEST(MotorContasCorrentes, StreamedFileOfKinds1And2IsValid) {
    // A refused bank among the rows: its Banco stays, empty.
    MunicipioDisponibilidade m(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, CONTA_XML) "
        "VALUES (951, 1, '2015-03-15', '111110104', 4, 7, 0, '999', '1', '555');");
    const QString caminho = m.pastaXml() + QStringLiteral("/BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML");
    {
        // The file is declared before the run that holds a pointer to it, so it outlives that run,
        // and both are gone before the file is opened for reading.
        xml::ArquivoXml arquivo(caminho, QString());
        Execucao e(m, 3, 0, QStringLiteral("1"), &arquivo);
        e.gera(1);
        e.gera(2);
        // Finishes the document once the last kind is done; the items streamed so far need the
        // rest of the file around them.
        layouts::gravaDocumento(e.doc, arquivo);
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("<Banco/>"));
    // In the file the decimal sign is a point, where the items in memory show 1250,50.
    EXPECT_TRUE(bytes.contains("<SaldoInicial>1250.50</SaldoInicial>"));
    EXPECT_EQ(bytes.count("<DisponibilidadeFinanceira>"), 2);
    // The fixture's two domiciles and the one with the refused bank.
    EXPECT_EQ(bytes.count("<DomicilioBancario>"), 3);
    const QString pasta = test::fixturePath("xsd");
    auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD", pasta);
    ASSERT_TRUE(schema);
    // The whole file is checked against the layout's schema, which also covers what the counts
    // above do not: the order of the elements and the empty Banco.
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
}
