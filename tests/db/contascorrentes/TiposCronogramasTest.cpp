// The contas-correntes kinds 33 to 35 (transfer schedules and revenue anticipations) over a real
// embedded database: the records and staged rows of the fixture's January and March, kind 34's
// two key variants and its competence exercise, each check's exact lines given an entry that
// breaks it, the closing-month detail, the application-code cases, values that are no whole
// number, and the joint run's rows.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include "MunicipioCronogramas.h"
#include "LogCorrentes.h"
#include "platform/db/Errors.h"

using namespace zovran;
using zovran::test::campo;
using zovran::test::ExecucaoCorrentes;
using zovran::test::faltando;
using zovran::test::kAsteriscos;
using zovran::test::kHifens;
using zovran::test::kIguais;
using zovran::test::lancamento;
using zovran::test::MunicipioCronogramas;

namespace {

// The statement has no WHERE, so it sets the switch on the whole CADCLI table. It goes into the
// SQL given to MunicipioCronogramas, so it is in place before a run is built.
const char* const kVinculo = "UPDATE CADCLI SET VINC_ZOVRAN = 'S';\n";

// The item of a kind that has the line given.
QStringList itemCom(const ExecucaoCorrentes& e, const char* elemento, const QString& linha) {
    // The match is on a whole line, not on a part of it: "OrgaoConcessor=4" does not find an item
    // with "OrgaoConcessor=40". When several items hold the line, the first one is returned, so a
    // test that wants one certain record must use a line that no other record has.
    for (const QStringList& item : e.itens(elemento))
        if (item.contains(linha)) return item;
    // No match gives an empty list. Callers that go on to read a field from the result should
    // assert that it is not empty, or a missing record looks like a missing field.
    return {};
}

// The journal columns of each kind's entries, after the common ones.
constexpr const char* kCronograma33 = "ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES";
// Same as kind 33's columns with the contribution code and the document's year added at the end.
// The values given to cronograma34 must follow this order, eight in number.
constexpr const char* kCronograma34 =
    "ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES, CODCONTRIBUICAO, ANO_DOC";
// The contract and the supplier take the place of the two bodies and the month. The values given
// to antecipacao follow this order, source and application code first, then contract number and
// year, supplier type and number, and date.
constexpr const char* kAntecipacao =
    "FONGRUPO, VINGRUPO, VINCODIGO, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML";

// Builds a journal entry of kind 33 on its fixed account 821110101. The values are raw SQL text,
// so a test can tell NULL, '' and ' ' apart, which the checks treat differently. The last argument
// is 4 for ordinary entries; the tests here pass 1 for the entries of 2015-01-01 that make up an
// opening balance.
QString cronograma33(int id, const char* data, double debito, double credito, const char* valores, int ie = 4) {
    return lancamento(id, data, "821110101", debito, credito, kCronograma33, valores, ie);
}
// As cronograma33, on account 821210101 and with kind 34's eight columns. A debit lowers the
// balance and a credit raises it, since the account's expected nature is C.
QString cronograma34(int id, const char* data, double debito, double credito, const char* valores, int ie = 4) {
    return lancamento(id, data, "821210101", debito, credito, kCronograma34, valores, ie);
}
// As cronograma33, on account 211210101 and with the contract and supplier columns. The account is
// one for the whole kind, so a test that changes INVERTE_SALDO on it touches the fixture's own
// anticipation as well.
QString antecipacao(int id, const char* data, double debito, double credito, const char* valores, int ie = 4) {
    return lancamento(id, data, "211210101", debito, credito, kAntecipacao, valores, ie);
}

// The empty-field check's line of a routine entry of this file's shape.
QString rotina(int controle) {
    // Only the control number varies, and it is the id the entry was inserted with: rotina(3390)
    // is the line expected for the entry with id 3390. The event and group are constants of the
    // entries that lancamento makes.
    return QStringLiteral(
               "TIPO DE LANÇAMENTO: LANÇAMENTO DE ROTINA MENSAL -- EVENTO: 9.9.9.9 -- GRUPO: Z -- CONTROLE: %1")
        .arg(controle);
}

// The staging table refuses a row of source 07.
QString recusaFonte07(const char* tabela) {
    // The body of the trigger holds semicolons, so the script changes its terminator to ^ and sets
    // it back at the end; without that the statement would be cut at the first semicolon. Only
    // rows whose source is '07' are refused, so an entry with FONGRUPO '7', staged in two digits,
    // fails while the fixture's rows still go in.
    return QStringLiteral(
               "SET TERM ^ ;\nCREATE EXCEPTION RECUSA 'recusada'^\nCREATE TRIGGER RECUSA_07 FOR %1 BEFORE INSERT AS "
               "BEGIN IF (NEW.FONTERECURSOS = '07') THEN EXCEPTION RECUSA; END^\nSET TERM ; ^\n")
        .arg(QString::fromLatin1(tabela));
}

// The staged rows of a table for the city hall and month, the columns given then the amounts, in
// CODIGO order.
QStringList linhas(MunicipioCronogramas& m, const char* tabela, const char* colunas, const char* mes) {
    // Each row becomes one text with its cells joined by '|', which lets a test compare whole rows
    // at once. The entity, month and exercise are fixed in the WHERE, so rows of another entity or
    // month never show up here.
    QStringList r;
    for (const db::Row& row :
         db::query(m.cn(),
                   QStringLiteral("SELECT ENTIDADE_TULK, ENTIDADE_ZOVRAN, %1, CONTACONTABIL, SALDOINICIAL, "
                                  "NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, NATFINAL FROM %2 "
                                  "WHERE MES = ? AND EXERC = '2015' AND ENTIDADE_TULK = 1 ORDER BY CODIGO")
                       .arg(QString::fromLatin1(colunas), QString::fromLatin1(tabela)),
                   {QString::fromLatin1(mes)})) {
        // The table and column names cannot be bound as parameters, so they are put into the text
        // with arg; only the month is a bound value.
        QStringList c;
        // Trimming removes the blank padding of fixed-width columns. A column without value leaves
        // an empty cell, as in "02||4", where the application code is missing between source and
        // month.
        for (int k = 0; k < row.size(); ++k) c << row.value(k).toTrimmed();
        r << c.join(u'|');
    }
    // The sort on the joined text decides the order of the result, whatever order the query gave.
    // Expected lists must therefore be written in text order: the row with body 10 before the one
    // with body 11.
    r.sort();
    return r;
}

// The six amount lines that close a record, in the order the record has them. Both natures are
// fixed at C, so the final balance must be the opening plus credits less debits: 1000,00 + 0,00 -
// 200,00 = 800,00. The amounts are texts with a decimal comma, compared as written.
QStringList movimento(const char* si, const char* mc, const char* md, const char* sf) {
    return {QStringLiteral("MovimentoContabil/SaldoInicial=") + si,
            "MovimentoContabil/NatInicial=C",
            QStringLiteral("MovimentoContabil/MovimentoCredito=") + mc,
            QStringLiteral("MovimentoContabil/MovimentoDebito=") + md,
            QStringLiteral("MovimentoContabil/SaldoFinal=") + sf,
            "MovimentoContabil/NatFinal=C"};
}

// Names of the staging table, not of the journal: FONGRUPO is read back as FONTERECURSOS, the
// group and desdobro as the single CODIGOAPLICACAO, and MES as MESCROTRANFIN, because MES in the
// table is the month of the run.
constexpr const char* kColunas33 = "ORGAOCONCESSOR, ORGAORECEBEDOR, FONTERECURSOS, CODIGOAPLICACAO, MESCROTRANFIN";
// The exercise is staged already turned into its two-digit competence, not as the year of the
// journal entry.
constexpr const char* kColunas34 =
    "ORGAOCONCESSOR, ORGAORECEBEDOR, FONTERECURSOS, CODIGOAPLICACAO, CODIGOCONTRIBUICAO, EXERCICIOCOMPETENCIA, "
    "MESCROTRANPREV";
// The creditor's number comes before its type here, while the journal has the type first; the
// expected rows read "11222333000181|01" for that reason.
constexpr const char* kColunas35 =
    "NUMEROCREDOR, TIPOCREDOR, FONTERECURSOS, CODIGOAPLICACAO, NUMEROCONTRATO, ANOCONTRATO, DATA";

}  // namespace

// January (its movement: the period less the opening entries) and March of each kind, stored and
// written, with no error line.
TEST(TiposCronogramas, JanuaryAndMarchRecordsAndRows) {
    // One database serves both months. The rows that the January run stages are what the March run
    // compares its openings with, so the runs must share it.
    MunicipioCronogramas m;
    // The lines of a record that identify it. They hold for January and March alike; only the
    // amounts added by movimento differ between the two months.
    const QStringList cabeca33 = {"Entidade=101",           "OrgaoConcessor=10",      "OrgaoRecebedor=20",
                                  "FonteRecursos=01",       "CodigoAplicacao=110000", "Mes=3",
                                  "ContaContabil=821110101"};
    // This schedule has no application code, so its record leaves the CodigoAplicacao line out
    // instead of writing it empty. It appears only in March, with an opening of 0,00.
    const QStringList sem33 = {"Entidade=101", "OrgaoConcessor=11",      "OrgaoRecebedor=21", "FonteRecursos=02",
                               "Mes=4",        "ContaContabil=821110101"};
    // There is no CodigoAplicacao line because the switch is off in the fixture as it stands. An
    // entry of the exercise itself, 2015, gives competence 00.
    const QStringList cabeca34 = {"Entidade=101",
                                  "OrgaoConcessor=10",
                                  "OrgaoRecebedor=30",
                                  "FonteRecursos=01",
                                  "CodigoContribuicao=1",
                                  "ExercicioCompetencia=00",
                                  "Mes=1",
                                  "ContaContabil=821210101"};
    // Same bodies, source and month as the record before. The contribution code 4 and the earlier
    // year make it a record of its own, with competence 01.
    const QStringList de2014 = {"Entidade=101",
                                "OrgaoConcessor=10",
                                "OrgaoRecebedor=30",
                                "FonteRecursos=01",
                                "CodigoContribuicao=4",
                                "ExercicioCompetencia=01",
                                "Mes=1",
                                "ContaContabil=821210101"};
    // The creditor's type selects the element that holds the number: type 01 gives gen:CNPJ here,
    // while other tests see gen:CPF for 02 and gen:InscricaoGenerica for a blank type.
    const QStringList cabeca35 = {"Entidade=101",
                                  "Credor/gen:CNPJ/@Tipo=01",
                                  "Credor/gen:CNPJ/gen:Numero=11222333000181",
                                  "FonteRecursos=01",
                                  "CodigoAplicacao=110000",
                                  "NumeroContrato/gen:Numero=5",
                                  "NumeroContrato/gen:Ano=2014",
                                  "Data=2014-11-10",
                                  "ContaContabil=211210101"};
    // One kind's whole set of records in one month. The lists are compared complete, so a record
    // too many fails as much as one missing.
    struct Caso {
        int mes;
        const char* elemento;
        std::vector<QStringList> itens;  // in any order
    };
    // The March openings equal January's finals, since February moves none of these keys: 800,00,
    // 1500,00 and 45000,00. Keeping that chain matters, because a break in it would log a warning
    // and fail the check for no error lines.
    const Caso casos[] = {
        {1, "CronogramaTransferenciasFinanceiras", {cabeca33 + movimento("1000,00", "0,00", "200,00", "800,00")}},
        {1, "CronogramaTransferenciasPrevidenciarias", {cabeca34 + movimento("2000,00", "0,00", "500,00", "1500,00")}},
        {1, "AntecipacaoReceitaOrcamentaria", {cabeca35 + movimento("50000,00", "0,00", "5000,00", "45000,00")}},
        {3,
         "CronogramaTransferenciasFinanceiras",
         {cabeca33 + movimento("800,00", "0,00", "300,00", "500,00"),
          sem33 + movimento("0,00", "150,00", "0,00", "150,00")}},
        {3,
         "CronogramaTransferenciasPrevidenciarias",
         {cabeca34 + movimento("1500,00", "0,00", "400,00", "1100,00"),
          de2014 + movimento("0,00", "100,00", "0,00", "100,00")}},
        {3, "AntecipacaoReceitaOrcamentaria", {cabeca35 + movimento("45000,00", "0,00", "5000,00", "40000,00")}},
    };
    // January has to come first. Run alone, March would report its openings as not found in an
    // earlier month.
    for (int mes : {1, 3}) {
        ExecucaoCorrentes e(m, mes);
        // The order of the calls is the order of the file-log rows compared below.
        for (int t = 33; t <= 35; ++t) e.gera(t);
        // The log must be empty as a whole, not only free of certain lines, so a new check that
        // reacts to the fixture's entries shows up here first.
        EXPECT_TRUE(e.erros().isEmpty()) << mes << ": " << e.erros().join(u'\n').toStdString();
        // The file-log rows: each kind's label, generated.
        QStringList rotulos;
        // Generating a kind without a logged line leaves its row in the state Gerado. The test of
        // the broken entries expects DadosIncorretos in the same place.
        for (const auto& linha : e.run->logArquivos()) {
            rotulos << linha.descricao;
            EXPECT_EQ(linha.estado, monthly::Gerado);
        }
        EXPECT_EQ(rotulos,
                  (QStringList{"(33)CronogramaTransferenciasFinanceiras", "(34)CronogramaTransferenciasPrevidenciarias",
                               "(35)AntecipaçãoReceitaOrçamentária"}));
        for (const Caso& c : casos) {
            if (c.mes != mes) continue;
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(mes).arg(c.elemento).toStdString());
            // Both lists are copied so that they can be sorted. The order in which the records are
            // written is not part of this test; the joint run's test covers it.
            auto itens = e.itens(c.elemento);
            auto esperados = c.itens;
            std::sort(itens.begin(), itens.end());
            std::sort(esperados.begin(), esperados.end());
            EXPECT_EQ(itens, esperados);
        }
    }
    // The table is read once both months have run. Its amounts have a decimal point where the
    // record has a comma, and the code's column is empty for the schedule that has none.
    EXPECT_EQ(linhas(m, "QVL_CCR_CROTRANFIN", kColunas33, "03"),
              (QStringList{"1|101|10|20|01|110000|3|821110101|800.00|C|0.00|300.00|500.00|C",
                           "1|101|11|21|02||4|821110101|0.00|C|150.00|0.00|150.00|C"}));
    // The fifth cell is empty in both rows: without the switch, kind 34 does not stage the
    // application code even though the column exists.
    EXPECT_EQ(linhas(m, "QVL_CCR_CROTRANPREV", kColunas34, "03"),
              (QStringList{"1|101|10|30|01||01|00|1|821210101|1500.00|C|0.00|400.00|1100.00|C",
                           "1|101|10|30|01||04|01|1|821210101|0.00|C|100.00|0.00|100.00|C"}));
    EXPECT_EQ(linhas(m, "QVL_CCR_ANTECRECEITA", kColunas35, "03"),
              (QStringList{"1|101|11222333000181|01|01|110000|5|2014|2014-11-10|211210101|45000.00|C|0.00|5000.00|"
                           "40000.00|C"}));
    // January's row is still there, with its own figures, after March has run. A run replaces the
    // rows of its own month and leaves earlier ones, which later months need for their comparison.
    EXPECT_EQ(linhas(m, "QVL_CCR_ANTECRECEITA", kColunas35, "01"),
              (QStringList{"1|101|11222333000181|01|01|110000|5|2014|2014-11-10|211210101|50000.00|C|0.00|5000.00|"
                           "45000.00|C"}));
}

// Kind 34 with the application code in its key (VINC_ZOVRAN 'S') and without; the competence
// exercise of entries of earlier years and without year.
TEST(TiposCronogramas, Kind34KeyVariantsAndCompetence) {
    // Entries of 2013 and 2014 on one key, before and in March: one record with their sums.
    const QString anos =
        cronograma34(3410, "2015-01-01", 0, 300, "'40', '50', '2', '110', '000', '02', '02', '2013'", 1) +
        cronograma34(3411, "2015-01-01", 0, 200, "'40', '50', '2', '110', '000', '02', '02', '2014'", 1) +
        cronograma34(3412, "2015-03-02", 0, 30, "'40', '50', '2', '110', '000', '02', '02', '2013'") +
        cronograma34(3413, "2015-03-03", 0, 20, "'40', '50', '2', '110', '000', '02', '02', '2014'") +
        // Without year: competence 00 (and listed by the empty-field check).
        cronograma34(3414, "2015-03-04", 0, 10, "'41', '51', '2', '110', '000', '02', '02', NULL") +
        // Without application code: with the code in the key it matches January's row without one.
        cronograma34(3415, "2015-01-01", 0, 70, "'42', '52', '1', NULL, NULL, '03', '01', '2015'", 1) +
        cronograma34(3416, "2015-03-05", 0, 5, "'42', '52', '1', NULL, NULL, '03', '01', '2015'") +
        // Group 001: the group-001 code.
        cronograma34(3417, "2015-03-06", 0, 8, "'43', '53', '1', '001', '000', '03', '01', '2015'") +
        // An empty contribution code: its row error, the column empty and written 0.
        cronograma34(3418, "2015-03-07", 0, 9, "'44', '54', '1', '110', '000', '03', '', '2015'");
    // The same entries go through both key variants, so what differs between the passes comes from
    // the switch alone.
    for (const bool vinc : {false, true}) {
        SCOPED_TRACE(vinc ? "VINC_ZOVRAN S" : "VINC_ZOVRAN N");
        // Each pass gets a new database; rows staged with one key variant must not serve as the
        // previous month of the other.
        MunicipioCronogramas m((vinc ? QString::fromLatin1(kVinculo) : QString()) + anos);
        // January stages the openings dated 2015-01-01. March needs them for bodies 10, 40 and 42,
        // or it would add lines for openings not found and break the exact log below.
        ExecucaoCorrentes(m, 1).gera(34);
        ExecucaoCorrentes e(m, 3);
        e.gera(34);
        const char* el = "CronogramaTransferenciasPrevidenciarias";
        // Two records come from the fixture, both with body 10, and one each from bodies 40, 41,
        // 42, 43 and 44. The four entries of body 40 count once, since 2013 and 2014 fall on the
        // same competence.
        EXPECT_EQ(e.itens(el).size(), 7u);

        // The sums of both years: the opening is 300 + 200 = 500,00, the credit 30 + 20 = 50,00
        // and the final balance 550,00. If the year itself were in the key, there would be two
        // records with parts of these amounts.
        const QStringList anteriores = itemCom(e, el, "OrgaoConcessor=40");
        EXPECT_EQ(anteriores,
                  (QStringList{"Entidade=101", "OrgaoConcessor=40", "OrgaoRecebedor=50", "FonteRecursos=02"} +
                   (vinc ? QStringList{"CodigoAplicacao=110000"} : QStringList()) +
                   QStringList{"CodigoContribuicao=2", "ExercicioCompetencia=01", "Mes=2", "ContaContabil=821210101"} +
                   movimento("500,00", "50,00", "0,00", "550,00")));
        // An entry without year falls in the same competence as one of the current exercise. It is
        // still written, although the empty-field check lists it.
        EXPECT_EQ(campo(itemCom(e, el, "OrgaoConcessor=41"), "ExercicioCompetencia"), "00");
        // With the switch on there is no code to write for this body, and with it off none is
        // written at all, so both passes give no line.
        EXPECT_EQ(campo(itemCom(e, el, "OrgaoConcessor=42"), "CodigoAplicacao"), "<none>");
        // Group 001 is written as the fixed code 11000, five digits, not as 001000. This happens
        // only when the switch lets the code in.
        EXPECT_EQ(campo(itemCom(e, el, "OrgaoConcessor=43"), "CodigoAplicacao"), vinc ? "11000" : "<none>");
        // The empty text is logged as an error but does not stop the record, which carries 0 in
        // its place.
        EXPECT_EQ(campo(itemCom(e, el, "OrgaoConcessor=44"), "CodigoContribuicao"), "0");
        // Body 10 has two records in March; itemCom looks at the first of them.
        EXPECT_EQ(campo(itemCom(e, el, "OrgaoConcessor=10"), "CodigoAplicacao"), vinc ? "110000" : "<none>");

        // Only the entry without year and the empty contribution code are logged: the row without
        // code found its January row.
        const QStringList esperado = {kIguais,
                                      "ERRO TAG: (34)CRONOGRAMATRANSFERENCIAPREVIDENCIARIA",
                                      "",
                                      "",
                                      "TIPO DE LANÇAMENTO: LANÇAMENTO DE ROTINA MENSAL -- EVENTO: 9.9.9.9 -- GRUPO: Z "
                                      "-- CONTROLE: 3414",
                                      "HISTÓRICO: TESTE",
                                      kHifens,
                                      "**Campo Ano de Referência (ANO_DOC) não pode ser vazio",
                                      kIguais,
                                      "(34)CRONOGRAMATRANSFPREV  - ERRO: CAMPO \"CODCONTRIBUICAO\" DO DIÁRIO RAZÃO "
                                      "NÃO PODE SER VAZIO!!!"};
        // The comparison is on the complete log, in order: the listed entry in its block first,
        // then the row error. It thereby also proves that body 42 raised no warning when its code
        // was missing on both sides of the comparison with January.
        EXPECT_EQ(e.erros(), esperado);
    }
}

// Each check of the kinds prints its exact lines given an entry (or a setting) that breaks it.
TEST(TiposCronogramas, EachBrokenEntryPrintsItsLines) {
    // Takes the account with arg. Setting INVERTE_SALDO to 'N' is what makes a final balance of
    // the opposite nature worth a warning; the cases then debit 40 on a credit account with a new
    // key, which ends at 40,00 inverted.
    const QString semInversao = QStringLiteral("UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '%1';\n");
    // The common end of the desdobro error, put after the group and desdobro of the case. It is
    // also used in the lists of absent lines, to prove that a bad group with desdobro 000 gives
    // only the group error.
    const QString desdobro = QStringLiteral(
        " NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é permitido desdobro p/ os "
        "códigos(100,130,131,200,210,220,230,240,300,400,500,600).");
    // One broken entry or setting with the lines it must give.
    struct Caso {
        const char* nome;
        // Run on top of the fixture when the database is made. An empty text means that the
        // fixture itself breaks the rule once the earlier month is left out.
        QString sql;
        // {1, 3} stages January first, so the openings of March have something to be compared
        // with. {3} alone leaves them without it.
        std::vector<int> meses;  // run in order; the lines are those of the last
        int tipo;
        // The lines that must be in the log. It need not be the complete log: cases run with {3}
        // alone also get warnings about the fixture's openings, which they do not list.
        QStringList linhas;
        // Whole lines that must not be in the log; empty for the cases that have nothing to
        // exclude.
        QStringList ausentes = {};
    };
    // The differing openings are made by a February entry between the two runs: a debit of 50
    // takes kind 33's March opening to 750,00 while January's staged final stays 800,00. In the
    // same way 1500 - 50 gives 1450,00 for kind 34, and 45000 - 1000 gives 44000,00 for kind 35.
    // February itself is not run, so January is the month compared.
    const std::vector<Caso> casos = {
        {"schedule without receiving body, month and group",
         cronograma33(3390, "2015-03-02", 0, 5, "'12', NULL, '1', NULL, '000', NULL"),
         {3},
         33,
         {kIguais, "ERRO TAG: (33)CRONOGRAMATRANSFERENCIASFINANCEIRAS", "", "", rotina(3390), "HISTÓRICO: TESTE",
          kHifens, "**Campo Orgão Recebedor (ORGAORECEBEDOR) não pode ser vazio",
          "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
          "**Campo Mês de Referência (MES) não pode ser vazio", kIguais,
          "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: CAMPO \"ORGAORECEBEDOR\" DO DIÁRIO RAZÃO NÃO PODE SER "
          "VAZIO!!!",
          "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"},
         {"**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio"}},
        {"schedule of blank bodies and an empty source",
         cronograma33(3390, "2015-03-02", 0, 5, "' ', '', '', '110', '000', '03'"),
         {3},
         33,
         {"(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: CAMPO \"ORGAOCONCESSOR\" DO DIÁRIO RAZÃO NÃO PODE SER "
          "VAZIO!!!",
          "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: CAMPO \"ORGAORECEBEDOR\" DO DIÁRIO RAZÃO NÃO PODE SER "
          "VAZIO!!!",
          "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"schedule of group 150: only the group line",
         cronograma33(3390, "2015-03-02", 0, 5, "'12', '22', '1', '150', '000', '05'"),
         {1, 3},
         33,
         {"(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: GRUPO DO VINCULO 150INVÁLIDO PARA O ZOVRAN"},
         {"(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: VINCULO 150 000" + desdobro}},
        {"schedule of group 999 with desdobro 001: both lines",
         cronograma33(3390, "2015-03-02", 0, 5, "'12', '22', '1', '999', '001', '05'"),
         {1, 3},
         33,
         {"(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: GRUPO DO VINCULO 999INVÁLIDO PARA O ZOVRAN",
          "(33)CRONOGRAMATRANSFERENCIAFINANCEIRAS - ERRO: VINCULO 999 001" + desdobro}},
        {"schedule with an inverted balance, after the kind's separator",
         semInversao.arg("821110101") + cronograma33(3390, "2015-03-02", 40, 0, "'12', '22', '1', '110', '000', '05'"),
         {1, 3},
         33,
         {"", "", kIguais,
          "CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): CRONOGRAMA TRANSF. FINANC. >= ORGÃO CONCESSOR: 12, ORGÃO "
          "RECEBEDOR: 22, CÓDIGO DE APLICAÇÃO: 110000, FONTE DE RECURSO: 01, MÊS REF.: 5, CONTA CONTABIL: 821110101, "
          "ENTIDADE TULK: 1 COM SALDO FINAL DE 40,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""}},
        {"schedule whose opening differs from January's",
         cronograma33(3390, "2015-02-10", 50, 0, "'10', '20', '1', '110', '000', '03'"),
         {1, 3},
         33,
         {"", "", kIguais,
          "CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): SALDO DO XML ANTERIOR (800,00) DIFERENTE DO SALDO DO DIÁRIO "
          "(750,00) PARA O CRONOGRAMA TRANSF. FINANC. >= ORGÃO CONCESSOR: 10, ORGÃO RECEBEDOR: 20, CÓDIGO DE "
          "APLICAÇÃO: 110000, FONTE DE RECURSO: 01, MÊS REF.: 3, CONTA CONTABIL: 821110101, ENTIDADE TULK: 1!"}},
        {"schedule not in any earlier month",
         QString(),
         {3},
         33,
         {"", "", kIguais,
          "CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): CRONOGRAMA TRANSF. FINANC. >= ORGÃO CONCESSOR: 10, ORGÃO "
          "RECEBEDOR: 20, CÓDIGO DE APLICAÇÃO: 110000, FONTE DE RECURSO: 01, MÊS REF.: 3, CONTA CONTABIL: 821110101, "
          "ENTIDADE TULK: 1 COM SALDO DE 800,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"}},
        {"schedule the table refuses",
         recusaFonte07("QVL_CCR_CROTRANFIN") +
             cronograma33(3390, "2015-03-02", 0, 5, "'12', '22', '7', '110', '000', '05'"),
         {1, 3},
         33,
         {"CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): ERRO AO GRAVAR A TABELA DE CRONOGRAMA DE TRANSF. FINANCEIRA "
          "(QVL_CCR_CROTRANFIN)!"}},
        {"social-security schedule without month and year: no application-code lines without the switch",
         cronograma34(3490, "2015-03-02", 0, 5, "'12', '32', '1', NULL, NULL, NULL, '01', NULL"),
         {1, 3},
         34,
         {kIguais, "ERRO TAG: (34)CRONOGRAMATRANSFERENCIAPREVIDENCIARIA", "", "", rotina(3490), "HISTÓRICO: TESTE",
          kHifens, "**Campo Mês de Referência (MES) não pode ser vazio",
          "**Campo Ano de Referência (ANO_DOC) não pode ser vazio", kIguais,
          "(34)CRONOGRAMATRANSFPREV  - ERRO: CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio"}},
        {"social-security schedule without month, year and application code, with the switch",
         kVinculo + cronograma34(3490, "2015-03-02", 0, 5, "'12', '32', '1', NULL, NULL, NULL, '01', NULL"),
         {1, 3},
         34,
         {"ERRO TAG: (34)CRONOGRAMATRANSFERENCIAPREVIDENCIARIA", kHifens,
          "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
          "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
          "**Campo Mês de Referência (MES) não pode ser vazio",
          "**Campo Ano de Referência (ANO_DOC) não pode ser vazio", kIguais}},
        {"social-security schedule of blank bodies and source",
         cronograma34(3490, "2015-03-02", 0, 5, "'', ' ', ' ', '110', '000', '02', '01', '2015'"),
         {1, 3},
         34,
         {"(34)CRONOGRAMATRANSFPREV  - ERRO: CAMPO \"ORGAOCONCESSOR\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(34)CRONOGRAMATRANSFPREV  - ERRO: CAMPO \"ORGAORECEBEDOR\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(34)CRONOGRAMATRANSFPREV  - ERRO: CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"social-security schedule of group 150 with the switch",
         kVinculo + cronograma34(3490, "2015-03-02", 0, 5, "'12', '32', '1', '150', '000', '02', '01', '2015'"),
         {1, 3},
         34,
         {"(34)CRONOGRAMATRANSFPREV  - ERRO: GRUPO DO VINCULO 150INVÁLIDO PARA O ZOVRAN"}},
        {"social-security schedule with an inverted balance: no separator",
         semInversao.arg("821210101") +
             cronograma34(3490, "2015-03-02", 40, 0, "'12', '32', '1', '110', '000', '02', '01', '2015'"),
         {1, 3},
         34,
         {"CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): CRONOGRAMA TRANSF. PREV. >= ORGÃO CONCESSOR: 12, ORGÃO "
          "RECEBEDOR: 32, FONTE DE RECURSO: 01, MÊS REF.: 2, EXERCICIO COMPETENCIA : 00, CONTA CONTABIL: 821210101, "
          "ENTIDADE TULK: 1 COM SALDO FINAL DE 40,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""},
         {kIguais}},
        {"social-security schedule whose opening differs from January's",
         cronograma34(3490, "2015-02-10", 50, 0, "'10', '30', '1', '110', '000', '01', '01', '2015'"),
         {1, 3},
         34,
         {"CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): SALDO DO XML ANTERIOR (1500,00) DIFERENTE DO SALDO DO DIÁRIO "
          "(1450,00) PARA O CRONOGRAMA TRANSF. PREV. >= ORGÃO CONCESSOR: 10, ORGÃO RECEBEDOR: 30, FONTE DE RECURSO: "
          "01, MÊS REF.: 1, EXERCICIO COMPETENCIA : 00, CONTA CONTABIL: 821210101, ENTIDADE TULK: 1!"}},
        {"social-security schedule not in any earlier month, with the switch",
         kVinculo,
         {3},
         34,
         {"CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): CRONOGRAMA TRANSF. PREV. >= ORGÃO CONCESSOR: 10, ORGÃO "
          "RECEBEDOR: 30, CÓDIGO DE APLICAÇÃO: 110000, FONTE DE RECURSO: 01, MÊS REF.: 1, EXERCICIO COMPETENCIA : 00, "
          "CONTA CONTABIL: 821210101, ENTIDADE TULK: 1 COM SALDO DE 1500,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         {kIguais}},
        {"social-security schedule the table refuses",
         recusaFonte07("QVL_CCR_CROTRANPREV") +
             cronograma34(3490, "2015-03-02", 0, 5, "'12', '32', '7', '110', '000', '02', '01', '2015'"),
         {1, 3},
         34,
         {"CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS(34): ERRO AO GRAVAR A TABELA DE CRONOGRAMA DE TRANSF. "
          "PREVID.(QVL_CCR_CROTRANPREV)!"}},
        {"anticipation lacking every column",
         antecipacao(3590, "2015-03-02", 0, 5, "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"),
         {1, 3},
         35,
         {kIguais,
          "ERRO TAG: (35)ANTECIPACAORECEITAORCAMENTARIA",
          "",
          "",
          rotina(3590),
          "HISTÓRICO: TESTE",
          kHifens,
          "**Campo Número do Contrato (NUMCONTRATO) não pode ser vazio",
          "**Campo Ano do contrato (ANO_CONTRATO) não pode ser vazio",
          "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
          "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
          "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio",
          "**Campo Tipo do Fornecedor (FORN_TIPO) não pode ser vazio",
          "**Campo Número do Fornecedor (FORN_IDENT) não pode ser vazio",
          "**Campo Data da Antecipação (DATA_XML) não pode ser vazio",
          kIguais,
          "(35)ANTECRECEITAOR - ERRO: CAMPO \"FORN_IDENT\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(35)ANTECRECEITAOR - ERRO: CAMPO \"FORN_TIPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(35)ANTECRECEITAOR - ERRO: CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(35)ANTECRECEITAORC - ERRO: CAMPO \"VINGRUPO\" E/OU \"VINCODIGO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO",
          "(35)ANTECRECEITAOR - ERRO: CAMPO \"NUMCONTRATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(35)ANTECRECEITAOR - ERRO: CAMPO \"ANO_CONTRATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(35)ANTECRECEITAOR - ERRO: CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"anticipation of group 999 with desdobro 999: both lines",
         antecipacao(3590, "2015-03-02", 0, 5, "'1', '999', '999', '6', '2015', '2', '12345678909', '2015-03-02'"),
         {1, 3},
         35,
         {"(35)ANTECRECEITAOR - ERRO: GRUPO DO VINCULO 999INVÁLIDO PARA O ZOVRAN",
          "(35)ANTECRECEITAOR - ERRO: VINCULO 999 999" + desdobro}},
        {"anticipation of group 000 with desdobro 000: only the group line",
         antecipacao(3590, "2015-03-02", 0, 5, "'1', '000', '000', '6', '2015', '2', '12345678909', '2015-03-02'"),
         {1, 3},
         35,
         {"(35)ANTECRECEITAOR - ERRO: GRUPO DO VINCULO 000INVÁLIDO PARA O ZOVRAN"},
         {"(35)ANTECRECEITAOR - ERRO: VINCULO 000 000" + desdobro}},
        {"anticipation with an inverted balance",
         semInversao.arg("211210101") +
             antecipacao(3590, "2015-03-07", 40, 0, "'1', '110', '000', '6', '2015', '2', '12345678909', '2015-03-07'"),
         {1, 3},
         35,
         {"ANTECIPACAORECEITAORCAMENTARIA(35): ANTECIPAÇÃO RECEITA >= CONTRATO: 6/2015, FONTE DE RECURSO: 01, CÓDIGO "
          "DE APLICAÇÃO: 110000, DATA: 2015-03-07, TIPO CREDOR: 02, NUMERO CREDOR: 12345678909, CONTA CONTABIL: "
          "211210101, ENTIDADE TULK: 1 COM SALDO FINAL DE 40,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""}},
        {"anticipation whose opening differs from January's",
         antecipacao(3590, "2015-02-10", 1000, 0,
                     "'1', '110', '000', '5', '2014', '1', '11222333000181', '2014-11-10'"),
         {1, 3},
         35,
         {"ANTECIPACAORECEITAORCAMENTARIA(35): SALDO DO XML ANTERIOR (45000,00) DIFERENTE DO SALDO DO DIÁRIO "
          "(44000,00) PARA A ANTECIPAÇÃO RECEITA >= CONTRATO: 5/2014, FONTE DE RECURSO: 01, CÓDIGO DE APLICAÇÃO: "
          "110000, DATA: 2014-11-10, TIPO CREDOR: 01, NUMERO CREDOR: 11222333000181, CONTA CONTABIL: 211210101, "
          "ENTIDADE TULK: 1!"}},
        {"anticipation not in any earlier month",
         QString(),
         {3},
         35,
         {"ANTECIPACAORECEITAORCAMENTARIA(35): ANTECIPAÇÃO RECEITA >= CONTRATO: 5/2014, FONTE DE RECURSO: 01, CÓDIGO "
          "DE APLICAÇÃO: 110000, DATA: 2014-11-10, TIPO CREDOR: 01, NUMERO CREDOR: 11222333000181, CONTA CONTABIL: "
          "211210101, ENTIDADE TULK: 1 COM SALDO DE 45000,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"}},
        {"anticipation the table refuses",
         recusaFonte07("QVL_CCR_ANTECRECEITA") +
             antecipacao(3590, "2015-03-02", 0, 5, "'7', '110', '000', '6', '2015', '2', '12345678909', '2015-03-02'"),
         {1, 3},
         35,
         {"ANTECIPACAORECEITAORCAMENTARIA(35): ERRO AO GRAVAR A TABELA DE ANTECIPAÇÃO DE RECEITA "
          "(QVL_CCR_ANTECRECEITA)!"}},
    };
    // A new database for each case, so that one case's entry or trigger cannot reach the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioCronogramas m(c.sql);
        // Runs every month but the last, each in a temporary execution whose log is dropped.
        // Writing k + 1 < size avoids subtracting from an unsigned size. The list must hold at
        // least one month, since back() is called on it next.
        for (size_t k = 0; k + 1 < c.meses.size(); ++k) ExecucaoCorrentes(m, c.meses[k]).gera(c.tipo);
        ExecucaoCorrentes e(m, c.meses.back());
        e.gera(c.tipo);
        // An empty result means that no expected line is missing; otherwise the complete log is
        // printed to show what came instead.
        EXPECT_EQ(faltando(e.erros(), c.linhas), QString()) << e.erros().join(u'\n').toStdString();
        // contains compares whole lines, so an absent line must be spelled exactly as the run
        // would print it; a misspelt one would pass without testing anything.
        for (const QString& a : c.ausentes) EXPECT_FALSE(e.erros().contains(a)) << a.toStdString();
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(e.run->logArquivos().empty());
        // Each of these cases, even those with only a warning on balances, must leave the kind's
        // file-log row marked as having incorrect data.
        EXPECT_EQ(e.run->logArquivos().back().estado, monthly::DadosIncorretos);
    }
}

// Kind 33's separator opens only its first warning: an opening not found and an inverted balance
// come after one separator.
TEST(TiposCronogramas, Kind33SeparatorOpensOnlyTheFirstWarning) {
    // Two warnings of different checks in one run: body 12 ends at 40,00 on the wrong side, and
    // body 10's opening of 800,00 is not found because January is not run. The fixture's body 11
    // opens at zero and adds none.
    MunicipioCronogramas m(QStringLiteral("UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '821110101';\n") +
                           cronograma33(3390, "2015-03-02", 40, 0, "'12', '22', '1', '110', '000', '05'"));
    ExecucaoCorrentes e(m, 3);
    e.gera(33);
    const QStringList& log = e.erros();
    // Three opening lines, two warnings and three closing lines make eight. The size is asserted
    // first because the indexes below would be out of range on a shorter log.
    ASSERT_EQ(log.size(), 8) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.mid(0, 3), (QStringList{"", "", kIguais}));
    // A set, since the order of the two warnings is not part of the rule; what counts is that both
    // follow the one separator directly.
    EXPECT_EQ((QSet<QString>{log[3], log[4]}),
              (QSet<QString>{"CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): CRONOGRAMA TRANSF. FINANC. >= ORGÃO CONCESSOR: "
                             "10, ORGÃO RECEBEDOR: 20, CÓDIGO DE APLICAÇÃO: 110000, FONTE DE RECURSO: 01, MÊS REF.: 3, "
                             "CONTA CONTABIL: 821110101, ENTIDADE TULK: 1 COM SALDO DE 800,00 E NÃO ENCONTRANDO NO XML "
                             "ANTERIOR!",
                             "CRONOGRAMATRANSFERENCIASFINANCEIRAS(33): CRONOGRAMA TRANSF. FINANC. >= ORGÃO CONCESSOR: "
                             "12, ORGÃO RECEBEDOR: 22, CÓDIGO DE APLICAÇÃO: 110000, FONTE DE RECURSO: 01, MÊS REF.: 5, "
                             "CONTA CONTABIL: 821110101, ENTIDADE TULK: 1 COM SALDO FINAL DE 40,00 INVERTIDO EM "
                             "RELAÇÃO A SUA NATUREZA!"}));
    // The closing lines come once as well, after the last warning.
    EXPECT_EQ(log.mid(5), (QStringList{kAsteriscos, "", ""}));
}

// Month 13: the zero-total account of kind 33 lists its detail; kinds 34 and 35 have no such check.
TEST(TiposCronogramas, ClosingMonthListsKind33sDetailOnly) {
    // A second account for each kind, tied to it by the kind's number in ESPECIFIC. The fixture's
    // own accounts are left alone, so the details below come from entries made here.
    const char* contas =
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('821110102', 'CRONOGRAMA 2', 'A', 'C', "
        "'(33)');\n"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('821210102', 'CRONOGRAMA 2', 'A', 'C', "
        "'(34)');\n"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('211210102', 'ANTECIPACAO 2', 'A', 'C', "
        "'(35)');\n";
    // Each account gets a debit of 70 on one detail and a credit of 70 on another. The account
    // closes at zero while its details stand at 70 and -70, which is the state the closing-month
    // check looks for. Kinds 34 and 35 get the same shape so that their silence means something.
    MunicipioCronogramas m(
        QString::fromUtf8(test::kEncerramentoSql) + contas +
        lancamento(3391, "2015-04-02", "821110102", 70, 0, kCronograma33, "'10', '20', '1', '110', '000', '03'") +
        lancamento(3392, "2015-04-03", "821110102", 0, 70, kCronograma33, "'11', '21', '1', NULL, NULL, '04'") +
        lancamento(3491, "2015-04-02", "821210102", 70, 0, kCronograma34,
                   "'10', '30', '1', '110', '000', '01', '01', '2015'") +
        lancamento(3492, "2015-04-03", "821210102", 0, 70, kCronograma34,
                   "'11', '31', '1', '110', '000', '01', '01', '2015'") +
        lancamento(3591, "2015-04-02", "211210102", 70, 0, kAntecipacao,
                   "'1', '110', '000', '5', '2014', '1', '1', '2014-11-10'") +
        lancamento(3592, "2015-04-03", "211210102", 0, 70, kAntecipacao,
                   "'1', '110', '000', '6', '2014', '1', '1', '2014-11-10'"));
    ExecucaoCorrentes e(m, 13);
    // The three kinds share one execution and one log, so the counts at the end cover them
    // together.
    for (int t = 33; t <= 35; ++t) e.gera(t);
    const QStringList& log = e.erros();
    // The solution text is one entry of the log with carriage returns inside it, not three lines.
    // It must be compared as one string; splitting it would find nothing.
    EXPECT_EQ(
        faltando(log, {"", kIguais, "ERRO TAG: (33)CRONOGRAMATRANSFERENCIASFINANCEIRAS ",
                       "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ", "", "",
                       QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ") +
                           u'\r' + QStringLiteral("EM SEGUIDA NA OPÇÃO \"AJUSTE DE DETALHAMENTO NO 13º <TODOS>\" ") +
                           u'\r' + QStringLiteral("E EFETUE OS ACERTOS"),
                       kIguais, ""}),
        QString())
        << log.join(u'\n').toStdString();
    // The signs follow debit less credit: body 10 with its debit shows 70,00 and body 11 with its
    // credit -70,00. The detail without application code prints 000.000, and the source stays as
    // in the journal, 1 and not 01.
    for (const char* linha :
         {"CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 821110102; ORGÃO CONCESSOR: 10; ORGÃO RECEBEDOR: 20; MÊS: 03; "
          "FONTE: 1; VINCULO: 110.000 == SALDO: 70,00",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 821110102; ORGÃO CONCESSOR: 11; ORGÃO RECEBEDOR: 21; MÊS: 04; "
          "FONTE: 1; VINCULO: 000.000 == SALDO: -70,00"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha;
    // A second heading would mean that kind 34 or 35 ran the check too.
    EXPECT_EQ(log.count(QStringLiteral("OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ")), 1);
    // Two details in the whole log, those of the two bodies of kind 33. The entries of the other
    // kinds would raise this number if they were listed.
    EXPECT_EQ(log.filter(QStringLiteral("CONTA CORRENTE: ")).size(), 2);
}

// What the application code, the source and the schedule's month give in the records.
TEST(TiposCronogramas, RecordValuesOfTheirColumns) {
    // Each entry has its own granting body or contract number, which is the line that itemCom
    // later finds its record by. They are all March entries of 1,00 in credit, with no opening, so
    // January need not be run.
    MunicipioCronogramas m(
        cronograma33(3380, "2015-03-02", 0, 1, "'60', '1', '1', '264', '001', '03'") +
        cronograma33(3381, "2015-03-02", 0, 1, "'61', '1', '1', '264', '000', '03'") +
        cronograma33(3382, "2015-03-02", 0, 1, "'62', '1', '1', '001', '005', '03'") +
        cronograma33(3383, "2015-03-02", 0, 1, "'63', '1', '1', '999', '999', '03'") +
        cronograma33(3384, "2015-03-02", 0, 1, "'64', '1', '91', '110', '000', NULL") +
        // Only the group without value: no entry of the empty-field check.
        cronograma33(3385, "2015-03-02", 0, 1, "'65', '1', '1', NULL, '000', '03'") +
        antecipacao(3580, "2015-03-02", 0, 1, "'1', '999', '999', '60', '2015', '2', '1', '2015-03-07'") +
        antecipacao(3581, "2015-03-02", 0, 1, "'1', '000', '000', '61', '2015', '2', '1', '2015-03-07'") +
        antecipacao(3582, "2015-03-02", 0, 1, "'1', NULL, NULL, '62', '2015', ' ', '1', '2015-03-07'"));
    ExecucaoCorrentes e(m, 3);
    // Run apart from kind 35 so that the two checks of the log below see kind 33's lines only.
    e.gera(33);
    // The entry without month is listed, the one lacking only its group is not.
    EXPECT_TRUE(e.erros().contains(rotina(3384))) << e.erros().join(u'\n').toStdString();
    // The empty-field check does list a missing group when the entry is caught for another column,
    // as in the case without receiving body. The missing group alone does not bring the entry into
    // the list.
    EXPECT_FALSE(e.erros().contains(rotina(3385)));
    e.gera(35);
    // Names a record by one of its lines, then a field of it and the value that field must have.
    struct Caso {
        const char* elemento;
        const char* linha;  // the record's
        const char* nome;
        const char* valor;
    };
    const Caso casos[] = {
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=60", "CodigoAplicacao", "2642001"},
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=61", "CodigoAplicacao", "264000"},
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=62", "CodigoAplicacao", "11000"},
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=63", "CodigoAplicacao", "<none>"},
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=64", "FonteRecursos", "91"},
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=64", "Mes", "0"},
        {"CronogramaTransferenciasFinanceiras", "OrgaoConcessor=65", "CodigoAplicacao", "<none>"},
        {"AntecipacaoReceitaOrcamentaria", "NumeroContrato/gen:Numero=60", "CodigoAplicacao", "999999"},
        {"AntecipacaoReceitaOrcamentaria", "NumeroContrato/gen:Numero=61", "CodigoAplicacao", "000000"},
        {"AntecipacaoReceitaOrcamentaria", "NumeroContrato/gen:Numero=62", "CodigoAplicacao", "<none>"},
        {"AntecipacaoReceitaOrcamentaria", "NumeroContrato/gen:Numero=62", "Credor/gen:InscricaoGenerica/@Tipo", ""},
        {"AntecipacaoReceitaOrcamentaria", "NumeroContrato/gen:Numero=60", "Credor/gen:CPF/@Tipo", "02"},
        {"AntecipacaoReceitaOrcamentaria", "NumeroContrato/gen:Numero=60", "Data", "2015-03-07"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const QStringList item = itemCom(e, c.elemento, QString::fromUtf8(c.linha));
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(campo(item, QString::fromUtf8(c.nome)), QString::fromUtf8(c.valor)) << item.join(u'|').toStdString();
    }
    // The table holds 264001 where the record has 2642001, so the extra digit is put in when the
    // record is written and not when the row is staged. The filter with bars on both sides matches
    // a complete cell.
    EXPECT_EQ(linhas(m, "QVL_CCR_CROTRANFIN", kColunas33, "03").filter(QStringLiteral("|60|")),
              (QStringList{"1|101|60|1|01|264001|3|821110101|0.00|C|1.00|0.00|1.00|C"}));
}

// A value read as a whole number that is none ends the kind through the driver's handler.
TEST(TiposCronogramas, ValuesThatAreNoWholeNumberEndTheKind) {
    // One value that cannot be converted, with the kind that reads it.
    struct Caso {
        const char* nome;
        QString sql;
        int tipo;
    };
    // These values get past the checks for empty fields. A source of '' is logged as empty by kind
    // 33, but ' ' is not equal to the empty text, so it goes on to the conversion and fails there.
    // Kind 34 differs: it logs a blank source as empty. The blank group of kind 34 needs the
    // switch, since without it the application code is not used.
    const Caso casos[] = {
        {"granting body", cronograma33(3390, "2015-03-02", 0, 5, "'X', '1', '1', '110', '000', '03'"), 33},
        {"source of blanks, tested untrimmed",
         cronograma33(3390, "2015-03-02", 0, 5, "'1', '1', ' ', '110', '000', '03'"), 33},
        {"schedule's month of blanks", cronograma33(3390, "2015-03-02", 0, 5, "'1', '1', '1', '110', '000', ' '"), 33},
        {"code 264 without desdobro", cronograma33(3390, "2015-03-02", 0, 5, "'1', '1', '1', '264', '', '03'"), 33},
        {"group of blanks with the switch",
         kVinculo + cronograma34(3490, "2015-03-02", 0, 5, "'1', '1', '1', '   ', '000', '01', '01', '2015'"), 34},
        {"blank group beside a desdobro",
         antecipacao(3590, "2015-03-02", 0, 5, "'1', ' ', '001', '6', '2015', '2', '1', '2015-03-02'"), 35},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioCronogramas m(c.sql);
        ExecucaoCorrentes e(m, 3);
        // The exception must leave gera and be of this type; another type, or a kind that ends
        // normally with a logged line, fails the case.
        EXPECT_THROW(e.gera(c.tipo), db::ConvertError);
    }
}

// A joint run reads every entity's rows of the month in CODIGO order; an isolated one only the
// selected entity's.
TEST(TiposCronogramas, JointRunReadsEveryEntitysRows) {
    // Rows of entity 2 go straight into the staging tables, with no journal entries behind them.
    // CODIGO 0 places them before the rows that the run stages for the city hall, which makes the
    // order visible in the result.
    MunicipioCronogramas m(
        "INSERT INTO QVL_CCR_CROTRANFIN (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, ORGAOCONCESSOR, "
        "ORGAORECEBEDOR, FONTERECURSOS, MESCROTRANFIN, CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, "
        "MOVIMENTODEBITO, SALDOFINAL, NATFINAL) VALUES (0, 2, 202, '03', '2015', 20, 10, '01', 3, '821110101', 0, 'C', "
        "9, 0, 9, 'C');\n"
        "INSERT INTO QVL_CCR_ANTECRECEITA (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, NUMEROCREDOR, "
        "TIPOCREDOR, FONTERECURSOS, NUMEROCONTRATO, ANOCONTRATO, DATA, CONTACONTABIL, SALDOINICIAL, NATINICIAL, "
        "MOVIMENTOCREDITO, MOVIMENTODEBITO, SALDOFINAL, NATFINAL) VALUES (0, 2, 202, '03', '2015', '1', '02', '01', "
        "'9', '2015', '2015-03-01', '211210101', 0, 'C', 9, 0, 9, 'C');\n");
    // Reduces each record to its first line, the entity, and keeps the order in which the records
    // were written.
    const auto entidades = [](const ExecucaoCorrentes& e, const char* elemento) {
        QStringList r;
        for (const QStringList& item : e.itens(elemento)) r << item[0];
        return r;
    };
    {
        // The default execution is the isolated one. The block ends it before the joint run starts
        // on the same database.
        ExecucaoCorrentes isolado(m, 3);
        isolado.gera(33);
        isolado.gera(35);
        // Both records belong to the city hall; the row of entity 2 is in the table but is not
        // written.
        EXPECT_EQ(entidades(isolado, "CronogramaTransferenciasFinanceiras"),
                  (QStringList{"Entidade=101", "Entidade=101"}));
        EXPECT_EQ(entidades(isolado, "AntecipacaoReceitaOrcamentaria"), (QStringList{"Entidade=101"}));
    }
    // The joint run restages the city hall's month after the chamber's rows.
    ExecucaoCorrentes conjunto(m, 3, {.tipoPacote = 1});
    // Kind 33 stages the city hall's March again. The result has each of its records once, so the
    // rows of the isolated run were replaced and not added to, while those of entity 2 stayed.
    conjunto.gera(33);
    conjunto.gera(35);
    // The lists are not sorted here, because the order is what is tested: entity 202 with CODIGO 0
    // first, then the city hall's rows.
    EXPECT_EQ(entidades(conjunto, "CronogramaTransferenciasFinanceiras"),
              (QStringList{"Entidade=202", "Entidade=101", "Entidade=101"}));
    EXPECT_EQ(entidades(conjunto, "AntecipacaoReceitaOrcamentaria"), (QStringList{"Entidade=202", "Entidade=101"}));
}

// Guards the shortcut by which an isolated run writes its records from the rows it has just
// staged. A column default works only when the INSERT leaves the column out, so the value exists
// in the table without the run having supplied it, and the shortcut must still pick it up.
TEST(TiposCronogramas, IsolatedRunEmitsWhatTheTableFillsByItself) {
    // Without the application-code switch kind 34 stages no code. A table that fills the column by
    // itself gives its rows one all the same: the isolated run, which emits the rows it staged
    // without reading them back, writes the items a read of the table gives (the city hall's joint
    // run, alone in the month, reads them back).
    MunicipioCronogramas m("ALTER TABLE QVL_CCR_CROTRANPREV ALTER CODIGOAPLICACAO SET DEFAULT '110000';");
    // Declared outside the block because the items are needed after the isolated execution has
    // ended.
    std::vector<QStringList> isolado;
    {
        ExecucaoCorrentes e(m, 3);
        // With the switch on, kind 34 would stage a code of its own and the default would play no
        // part, so the test would prove nothing.
        ASSERT_FALSE(e.ctx->VINC_GERAL);
        e.gera(34);
        isolado = e.itens("CronogramaTransferenciasPrevidenciarias");
    }
    ExecucaoCorrentes conjunto(m, 3, {.tipoPacote = 1});
    // Stages the month again and reads the table back. Only the city hall has rows in this month,
    // so the two runs should write the same records.
    conjunto.gera(34);
    // Two empty lists would be equal too; this makes sure that there is something to compare.
    ASSERT_FALSE(isolado.empty());
    // Compares item by item and line by line, order included.
    EXPECT_EQ(isolado, conjunto.itens("CronogramaTransferenciasPrevidenciarias"));
    // Equality alone would also hold if both runs left the code out. Exactly one such line in each
    // item shows that the default reached the records, and that it was not written twice.
    for (const QStringList& item : isolado)
        EXPECT_EQ(item.filter(QStringLiteral("CodigoAplicacao=")).size(), 1) << item.join(u';').toStdString();
}
