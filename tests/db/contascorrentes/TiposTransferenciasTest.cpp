// The contas-correntes kinds 30 to 32 (transfers per receiving organ, social-security transfers,
// transfers per granting organ) over a real embedded database: the records and staged rows of the
// fixture's January and March, each check's exact lines given an entry that breaks it, the
// application codes of kind 31, what an unregistered entity leaves, the joint read-back, kind 32's
// cancel question before its sums, the values that are no whole number, and the part-7 file.
#include <gtest/gtest.h>

#include "MunicipioDriver.h"
#include "LogCorrentes.h"
#include "MunicipioTransferencias.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QFile>
#include <algorithm>

using namespace zovran;
using zovran::test::campo;
using zovran::test::ExecucaoCorrentes;
using zovran::test::kAsteriscos;
using zovran::test::kColunas30;
using zovran::test::kColunas31;
using zovran::test::kColunas32;
using zovran::test::kHifens;
using zovran::test::kIguais;
using zovran::test::lancamentoDaEntidade;
using zovran::test::MunicipioTransferencias;

namespace {

// The kinds' staging tables, with their own columns.
struct Tabela {
    // The kind number, used by tabela() as the lookup key.
    int tipo;
    const char* nome;
    // Spliced into the SELECT of linhas() between the entity and account columns, so this order
    // fixes where each value stands in the joined text. Kinds 30 and 32 have one column of their
    // own and kind 31 has six, which moves its account and balances five places to the right.
    const char* colunas;
    // The XML element of one record, handed to ExecucaoCorrentes::itens() to pick out the kind's
    // items.
    const char* elemento;
};
const Tabela kTabelas[] = {
    {30, "QVL_CCR_ORGAORECEBEDOR", "ORGAO", "OrgaoRecebedor"},
    {31, "QVL_CCR_TRANSFPREVIDENC", "FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTERECURSOS, CODIGOAPLICACAO",
     "TransferenciaPrevidenciaria"},
    {32, "QVL_CCR_ORGAOCONCESSOR", "ORGAO", "OrgaoConcessor"},
};
// Looks a kind up in kTabelas. The kind must be one of the three listed there, because the
// iterator is dereferenced without a comparison with the end. A new kind needs its row before a
// helper is called with it.
const Tabela& tabela(int tipo) {
    return *std::find_if(std::begin(kTabelas), std::end(kTabelas), [&](const Tabela& t) { return t.tipo == tipo; });
}

// The staged rows of a kind, month and entity: "tulk|zovran|<own columns>|conta|si|ni|mc|md|sf|nf"
// by CODIGO ("" for a null column).
QStringList linhas(MunicipioTransferencias& m, int tipo, const char* mes, int entidade = 1) {
    // Counting the parts from 0, kinds 30 and 32 give the organ at 2, the account at 3 and the
    // balances at 4 to 9. Kind 31 gives source at 6, application code at 7, account at 8 and
    // balances at 9 to 14. The tests that cut these lines with section() depend on those
    // positions.
    const Tabela& t = tabela(tipo);
    QStringList r;
    for (const db::Row& row :
         db::query(m.cn(),
                   QStringLiteral("SELECT ENTIDADE_TULK, ENTIDADE_ZOVRAN, ") + QString::fromLatin1(t.colunas) +
                       QStringLiteral(", CONTACONTABIL, SALDOINICIAL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO, "
                                      "SALDOFINAL, NATFINAL FROM ") +
                       QString::fromLatin1(t.nome) +
                       QStringLiteral(" WHERE MES = ? AND EXERC = '2015' AND ENTIDADE_TULK = ? ORDER BY CODIGO"),
                   {QString::fromLatin1(mes), entidade})) {
        QStringList c;
        // Trimmed so that blanks padding a column's text do not enter the comparison. A null and
        // an empty text then look alike, both leaving two bars side by side.
        for (int k = 0; k < row.size(); ++k) c << row.value(k).toTrimmed();
        r << c.join(u'|');
    }
    return r;
}

// The items of a kind, each as its leaves joined by "; ", sorted (the grouped queries are not
// ordered).
QStringList itens(const ExecucaoCorrentes& e, int tipo) {
    // Sorting loses the order in which the records were written, so a test about that order has to
    // read ExecucaoCorrentes::itens() directly, as the joint run's does.
    QStringList r;
    for (const QStringList& item : e.itens(tabela(tipo).elemento)) r << item.join(QStringLiteral("; "));
    r.sort();
    return r;
}

// The lines given, one right after the other, somewhere in the log: empty when found, else the log.
QString seguidas(const QStringList& log, const QStringList& esperadas) {
    // The bound keeps the window inside the log, so a log shorter than the expected lines is not
    // searched at all. Other lines may stand before or after the window; a test that allows no
    // further line has to compare the whole log or its size.
    for (qsizetype k = 0; k + esperadas.size() <= log.size(); ++k)
        if (log.mid(k, esperadas.size()) == esperadas) return {};
    // The whole log is returned on a miss so that the failed comparison prints what was really
    // logged.
    return log.join(u'\n');
}

// Runs a kind over the months given (the earlier ones store what the last one compares with).
struct Meses {
    // A reference, so the municipality has to be declared before the Meses and outlive it. The
    // months share its database, which is how a later month finds what an earlier one staged.
    MunicipioTransferencias& m;
    // The run of the last month in the list, kept alive so that a test can read its log and items.
    // The earlier runs are gone by then and survive just as staged rows.
    std::unique_ptr<ExecucaoCorrentes> ultima;

    // Runs the months in the order given and, within each, the kinds in the order given. Months
    // left out are not staged: with {1, 3} March's opening balance is compared with January's
    // stored final balance, which is how an entry dated in February produces a difference.
    Meses(MunicipioTransferencias& mun, std::initializer_list<int> meses, std::initializer_list<int> tipos) : m(mun) {
        for (int mes : meses) {
            ultima.reset();  // each run's message sink ends before the next one's begins
            // The assignment by itself would build the new run first and destroy the old one
            // afterwards, leaving both alive for a moment; hence the reset before it.
            ultima = std::make_unique<ExecucaoCorrentes>(m, mes);
            for (int t : tipos) ultima->gera(t);
        }
    }
};

// The balance leaves that end an expected item, in the order itens() joins them: opening value and
// nature, credit, debit, final value and nature. Amounts are given as the item shows them, with a
// decimal comma, while the staged rows of linhas() have a point.
QString movimento(const char* si, const char* ni, const char* mc, const char* md, const char* sf, const char* nf) {
    // The six texts go into one arg() call, which replaces the markers in a single pass, so no
    // inserted text is searched for markers again.
    return QStringLiteral(
               "MovimentoContabil/SaldoInicial=%1; MovimentoContabil/NatInicial=%2; "
               "MovimentoContabil/MovimentoCredito=%3; "
               "MovimentoContabil/MovimentoDebito=%4; MovimentoContabil/SaldoFinal=%5; MovimentoContabil/NatFinal=%6")
        .arg(QString::fromLatin1(si), QString::fromLatin1(ni), QString::fromLatin1(mc), QString::fromLatin1(md),
             QString::fromLatin1(sf), QString::fromLatin1(nf));
}

// The leaves of a kind 31 item that come before its balances, for entity 101 and account
// 351220101. It ends in "; " so that movimento() can be appended directly. A null application code
// leaves the CodigoAplicacao leaf out altogether, which is what an entry with neither group nor
// desdobro is expected to give.
QString transferencia(const char* programatica, const char* fonte, const char* aplicacao) {
    return QStringLiteral("Entidade=101; ") + QString::fromUtf8(programatica) + QStringLiteral("; FonteRecursos=") +
           QString::fromLatin1(fonte) +
           (aplicacao ? QStringLiteral("; CodigoAplicacao=") + QString::fromLatin1(aplicacao) : QString()) +
           QStringLiteral("; ContaContabil=351220101; ");
}

// The classification leaves already joined as itens() joins them. In the staged row the same
// values appear as 04|122|0001|2001.
constexpr const char* kClassificacao = "Funcao=04; SubFuncao=122; Programa=0001; Acao=2001";
constexpr const char* kClassificacao2 = "Funcao=09; SubFuncao=272; Programa=0002; Acao=2002";

}  // namespace

// Compares both outputs of a run, the XML items and the staged rows, for the same months. The
// figures chain: kind 30's organ 3 ends January at 1000 + 200 = 1200 D, opens March with that 1200
// and ends it at 1200 - 50 + 300 = 1450 D. On kind 32's credit account the signs turn round: 3500
// + 600 - 100 = 4000 C.
TEST(TiposTransferencias, JanuaryAndMarchRecordsAndStagedRows) {
    MunicipioTransferencias m;
    // January has to be run before March: its opening balances log nothing although no earlier
    // month is stored, while March without a stored month logs a line for such a balance. The run
    // is kept as a variable of its own, not through Meses, because the cases below read the items
    // of both months.
    ExecucaoCorrentes janeiro(m, 1);
    for (int t : {30, 31, 32}) janeiro.gera(t);
    EXPECT_TRUE(janeiro.erros().isEmpty()) << janeiro.erros().join(u'\n').toStdString();
    ExecucaoCorrentes marco(m, 3);
    for (int t : {30, 31, 32}) marco.gera(t);
    // A clean month: no line, every kind's file-log row done.
    EXPECT_TRUE(marco.erros().isEmpty()) << marco.erros().join(u'\n').toStdString();
    // An ASSERT, since the loop below indexes three entries. They are expected in the order the
    // kinds were generated.
    ASSERT_EQ(marco.run->logArquivos().size(), 3u);
    const char* rotulos[] = {"(30)OrgaoRecebedor", "(31)TransferenciaPrevidenciaria", "(32)OrgaoConcessor"};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(marco.run->logArquivos()[k].descricao, QString::fromLatin1(rotulos[k]));
        EXPECT_EQ(marco.run->logArquivos()[k].estado, monthly::Gerado);
    }

    struct Caso {
        int tipo;
        // Points at one of the two runs above, so the cases must not outlive them.
        const ExecucaoCorrentes* execucao;
        // The month as MES stores it, two digits with a leading zero.
        const char* mes;
        QStringList itens;
        QStringList linhas;
    };
    // Staged and written forms differ in more than the decimal sign. Kind 31's third March record
    // is staged with code 264001 and written as 2642001, the extra "2" standing between group 264
    // and desdobro 001. New organs and codes that first appear in March open with 0,00 in the
    // account's own nature, D for kinds 30 and 31 and C for kind 32.
    const Caso casos[] = {
        // January: the opening entries of the 1st are the opening balance, the month's movement the rest.
        {30,
         &janeiro,
         "01",
         {"Entidade=101; Orgao=3; ContaContabil=351120101; " +
          movimento("1000,00", "D", "0,00", "200,00", "1200,00", "D")},
         {"1|101|3|351120101|1000.00|D|0.00|200.00|1200.00|D"}},
        {31,
         &janeiro,
         "01",
         {transferencia(kClassificacao, "01", "110000") + movimento("2000,00", "D", "0,00", "100,00", "2100,00", "D")},
         {"1|101|04|122|0001|2001|01|110000|351220101|2000.00|D|0.00|100.00|2100.00|D"}},
        {32,
         &janeiro,
         "01",
         {"Entidade=101; Orgao=7; ContaContabil=451120102; " +
          movimento("3000,00", "C", "500,00", "0,00", "3500,00", "C")},
         {"1|101|7|451120102|3000.00|C|500.00|0.00|3500.00|C"}},
        // March: everything before the month is the opening balance.
        {30,
         &marco,
         "03",
         {"Entidade=101; Orgao=3; ContaContabil=351120101; " +
              movimento("1200,00", "D", "50,00", "300,00", "1450,00", "D"),
          "Entidade=101; Orgao=4; ContaContabil=351120101; " + movimento("0,00", "D", "0,00", "80,00", "80,00", "D")},
         {"1|101|3|351120101|1200.00|D|50.00|300.00|1450.00|D", "1|101|4|351120101|0.00|D|0.00|80.00|80.00|D"}},
        // Group "001" stores the group-001 code; "264" with a desdobro is written with the "2" inserted.
        {31,
         &marco,
         "03",
         {transferencia(kClassificacao, "01", "11000") + movimento("0,00", "D", "0,00", "250,00", "250,00", "D"),
          transferencia(kClassificacao, "01", "110000") + movimento("2100,00", "D", "0,00", "400,00", "2500,00", "D"),
          transferencia(kClassificacao2, "05", "2642001") + movimento("0,00", "D", "0,00", "75,00", "75,00", "D")},
         {"1|101|04|122|0001|2001|01|11000|351220101|0.00|D|0.00|250.00|250.00|D",
          "1|101|04|122|0001|2001|01|110000|351220101|2100.00|D|0.00|400.00|2500.00|D",
          "1|101|09|272|0002|2002|05|264001|351220101|0.00|D|0.00|75.00|75.00|D"}},
        {32,
         &marco,
         "03",
         {"Entidade=101; Orgao=12; ContaContabil=451120102; " + movimento("0,00", "C", "40,00", "0,00", "40,00", "C"),
          "Entidade=101; Orgao=7; ContaContabil=451120102; " +
              movimento("3500,00", "C", "600,00", "100,00", "4000,00", "C")},
         {"1|101|12|451120102|0.00|C|40.00|0.00|40.00|C", "1|101|7|451120102|3500.00|C|600.00|100.00|4000.00|C"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + " month " + c.mes);
        // Copies are sorted because the case is const. Both sides are sorted as text, so organ 12
        // comes before organ 7, and the order in which rows were staged plays no part in this
        // test.
        QStringList esperados = c.itens, armazenados = linhas(m, c.tipo, c.mes), esperadas = c.linhas;
        esperados.sort();
        armazenados.sort();
        esperadas.sort();
        EXPECT_EQ(itens(*c.execucao, c.tipo), esperados);
        EXPECT_EQ(armazenados, esperadas);
    }
}

// Each case starts from a fresh fixture, adds one disturbance in SQL, generates a single kind and
// looks for the exact lines of the check it should set off. The texts are compared letter by
// letter, with their missing blanks and spellings, so a change to a message in the program has to
// be repeated here.
TEST(TiposTransferencias, ChecksPrintTheirLines) {
    // A script that makes the database refuse chosen rows: %1 is the staging table, %2 the
    // condition on the new row. SET TERM changes the statement terminator so that the semicolons
    // inside the trigger body do not cut it short. The conditions used pick organ 4, code 264001
    // and organ 12, which the fixture stages in March but not in January, so the earlier month is
    // still stored.
    const QString recusa = QStringLiteral(
        "SET TERM ^ ;\nCREATE EXCEPTION RECUSA 'recusada'^\nCREATE TRIGGER RECUSA_LINHA FOR %1 BEFORE INSERT AS "
        "BEGIN IF (%2) THEN EXCEPTION RECUSA; END^\nSET TERM ; ^\n");
    // One single log line that contains carriage returns; splitting it into several list entries
    // would make seguidas() miss it.
    const QString solucao =
        QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ") + u'\r' +
        QStringLiteral("EM SEGUIDA NA OPÇÃO \"AJUSTE DE DETALHAMENTO NO 13º <TODOS>\" ") + u'\r' +
        QStringLiteral("E EFETUE OS ACERTOS");
    // Put first in the script of the closing cases, which run month 13 alone.
    const QString encerramento = QString::fromUtf8(test::kEncerramentoSql);
    // Adds an account for the closing cases, with its nature and the kind it belongs to in
    // ESPECIFIC. Two entries of 10,00, one debit and one credit under different details, then
    // cancel out in the account's total but not in its details. The log shows them as 10,00 and
    // -10,00, debit positive, even for kind 32's credit account.
    const auto conta = [](const char* balco, const char* dc, const char* tipo) {
        return QStringLiteral(
                   "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('%1', 'OUTRA', 'A', "
                   "'%2', '%3');\n")
            .arg(QString::fromLatin1(balco), QString::fromLatin1(dc), QString::fromLatin1(tipo));
    };
    // Forbids the account to end against its nature, which the inverted-balance cases need for
    // their line. For kind 30, organ 9 gets a single credit of 70,00 on a debit account, so it
    // ends at 70 C and the log prints 70,00 without a sign.
    const auto semInversao = [](const char* balco) {
        return QStringLiteral("UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '%1';\n")
            .arg(QString::fromLatin1(balco));
    };
    // The entry's own heading in a check block. It ends in control 3901, so a case that expects
    // this line has to insert its faulty entry under that number.
    const QString lancamentoMensal = QStringLiteral(
        "TIPO DE LANÇAMENTO: LANÇAMENTO DE ROTINA MENSAL -- EVENTO: 9.9.9.9 -- GRUPO: Z -- CONTROLE: 3901");
    // Shared start of kind 31's second group of lines, the ones that follow the block about the
    // entry.
    const QString prefixo31 = QStringLiteral("(31)TRANSFERENCIAPREVIDENCIARIA - ERRO: ");
    // The tail of the desdobro line, after the group and desdobro. Group 999 with desdobro 001 is
    // refused on both counts and gives the group line first, then this one.
    const QString desdobro = QStringLiteral(
        " NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é permitido desdobro p/ os "
        "códigos(100,130,131,200,210,220,230,240,300,400,500,600).");
    struct Caso {
        const char* nome;
        QString sql;
        // The list just refers to its numbers and does not own them. They live as long as the
        // table below because Caso is an aggregate filled in braces, so Caso should not be given a
        // constructor that stores such a list.
        std::initializer_list<int> meses;
        // The one kind generated, in each month of the case.
        int tipo;
        QStringList linhas;  // one right after the other
    };
    // The months choose the check. {1, 3} stores January first; {3} alone leaves March's opening
    // balance without an earlier month to match; {13} is the closing. For the differing balances
    // January stores 1200,00 for organ 3 and an entry of 100,00 in February raises the journal's
    // opening to 1300,00, so both figures appear in the line.
    const Caso casos[] = {
        {"kind 30 without receiving organ",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351120101", 10, 0, kColunas30, "NULL"),
         {1, 3},
         30,
         {kIguais, "ERRO TAG: (30)ORGAORECEBEDOR", "", "", lancamentoMensal, "HISTÓRICO: TESTE", kHifens,
          "**Campo Orgão Recebedor (ORGAORECEBEDOR) não pode ser vazio", kIguais,
          "(30)ORGÃRECEBEDOR - ERRO: CAMPO \"ORGAORECEBEDOR\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"kind 32 without granting organ",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "451120102", 0, 10, kColunas32, "NULL"),
         {1, 3},
         32,
         {kIguais, "ERRO TAG: (32)ORGAOCONCESSOR", "", "", lancamentoMensal, "HISTÓRICO: TESTE", kHifens,
          "**Campo Orgão Concessor (ORGAOCONCESSOR) não pode ser vazio", kIguais,
          "(32)ORGÃOCONCESSOR - ERRO: CAMPO \"ORGAOCONCESSOR\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"kind 31 without any of its columns: the action's label is Programa",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "NULL, NULL, NULL, NULL, NULL, NULL, NULL"),
         {1, 3},
         31,
         {kIguais,
          "ERRO TAG: (31)TRANSFERENCIAPREVIDENCIARIA",
          "",
          "",
          lancamentoMensal,
          "HISTÓRICO: TESTE",
          kHifens,
          "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio",
          "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio",
          "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio",
          "**Campo Função (CDFUNCAO) não pode ser vazio",
          "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio",
          "**Campo Programa (CDPROGRAMA) não pode ser vazio",
          "**Campo Programa (CDPROJATIV) não pode ser vazio",
          kIguais,
          prefixo31 + "CAMPO \"FUNCAO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          prefixo31 + "CAMPO \"SUBFUNCAO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          prefixo31 + "CAMPO \"PROGRAMA\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          prefixo31 + "CAMPO \"PROJATIV\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          prefixo31 + "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          prefixo31 + "CAMPO \"VINGRUPO\" E/OU \"VINCODIGO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"}},
        {"kind 31 group outside the court's list",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', '3', '150', '000'"),
         {1, 3},
         31,
         {prefixo31 + "GRUPO DO VINCULO 150INVÁLIDO PARA O ZOVRAN"}},
        {"kind 31 desdobro of a group that has none",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', '3', '110', '005'"),
         {1, 3},
         31,
         {prefixo31 + "VINCULO 110 005" + desdobro}},
        {"kind 31 group and desdobro both refused: both lines",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', '3', '999', '001'"),
         {1, 3},
         31,
         {prefixo31 + "GRUPO DO VINCULO 999INVÁLIDO PARA O ZOVRAN", prefixo31 + "VINCULO 999 001" + desdobro}},
        {"kind 30 inverted balance",
         semInversao("351120101") + lancamentoDaEntidade(3901, 1, "2015-03-05", "351120101", 0, 70, kColunas30, "'9'"),
         {1, 3},
         30,
         {"ORGAORECEBEDOR(30): ORGÃO RECEBEDOR >= ORGÃO ZOVRAN: 9, CONTA CONTABIL: 351120101, ENTIDADE TULK: 1 COM "
          "SALDO FINAL DE 70,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""}},
        {"kind 31 inverted balance: no blank before the source",
         semInversao("351220101") + lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 0, 30, kColunas31,
                                                         "'04', '122', '0001', '2001', '2', '110', '000'"),
         {1, 3},
         31,
         {"TRANSFERENCIAPREVIDENCIARIA(31): TRANSF. PREVIDÊNCIARIA >= FUNÇÃO: 04, SUBFUNÇÃO: 122, PROGRAMA: 0001, "
          "AÇÃO: "
          "2001, CÓDIGO DE APLICAÇÃO: 110000,FONTE DE RECURSO: 02, CONTA CONTABIL: 351220101, ENTIDADE TULK: 1 COM "
          "SALDO "
          "FINAL DE 30,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""}},
        {"kind 30 opening differs from the month stored before",
         lancamentoDaEntidade(3901, 1, "2015-02-10", "351120101", 100, 0, kColunas30, "'3'"),
         {1, 3},
         30,
         {"ORGAORECEBEDOR(30): SALDO DO XML ANTERIOR (1200,00) DIFERENTE DO SALDO DO DIÁRIO (1300,00) PARA O ORGÃO "
          "RECEBEDOR >= ORGÃO ZOVRAN: 3, CONTA CONTABIL: 351120101, ENTIDADE TULK: 1!"}},
        {"kind 31 opening differs from the month stored before",
         lancamentoDaEntidade(3901, 1, "2015-02-10", "351220101", 100, 0, kColunas31,
                              "'04', '122', '0001', '2001', '1', '110', '000'"),
         {1, 3},
         31,
         {"TRANSFERENCIAPREVIDENCIARIA(31): SALDO DO XML ANTERIOR (2100,00) DIFERENTE DO SALDO DO DIÁRIO (2200,00) "
          "PARA A "
          "TRANSF. PREVIDÊNCIARIA >= FUNÇÃO: 04, SUBFUNÇÃO: 122, PROGRAMA: 0001, AÇÃO: 2001, CÓDIGO DE APLICAÇÃO: "
          "110000,FONTE DE RECURSO: 01, CONTA CONTABIL: 351220101, ENTIDADE TULK: 1!"}},
        {"kind 32 opening differs from the month stored before",
         lancamentoDaEntidade(3901, 1, "2015-02-10", "451120102", 0, 100, kColunas32, "'7'"),
         {1, 3},
         32,
         {"ORGAOCONCESSOR(32): SALDO DO XML ANTERIOR (3500,00) DIFERENTE DO SALDO DO DIÁRIO (3600,00) PARA O ORGÃO "
          "CONCESSOR >= ORGÃO: 7, CONTA CONTABIL: 451120102, ENTIDADE TULK: 1!"}},
        {"kind 30 opening not in any earlier month",
         QString(),
         {3},
         30,
         {"ORGAORECEBEDOR(30): ORGÃO RECEBEDOR >= ORGÃO ZOVRAN: 3, CONTA CONTABIL: 351120101, ENTIDADE TULK: 1 COM "
          "SALDO "
          "DE 1200,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"}},
        {"kind 31 opening not in any earlier month",
         QString(),
         {3},
         31,
         {"TRANSFERENCIAPREVIDENCIARIA(31): TRANSF. PREVIDÊNCIARIA >= FUNÇÃO: 04, SUBFUNÇÃO: 122, PROGRAMA: 0001, "
          "AÇÃO: "
          "2001, CÓDIGO DE APLICAÇÃO: 110000,FONTE DE RECURSO: 01, CONTA CONTABIL: 351220101, ENTIDADE TULK: 1 COM "
          "SALDO "
          "DE 2100,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"}},
        {"kind 32 opening not in any earlier month",
         QString(),
         {3},
         32,
         {"ORGAOCONCESSOR(32): ORGÃO CONCESSOR >= ORGÃO: 7, CONTA CONTABIL: 451120102, ENTIDADE TULK: 1 COM SALDO DE "
          "3500,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"}},
        {"kind 30 row refused by the database",
         recusa.arg("QVL_CCR_ORGAORECEBEDOR", "NEW.ORGAO = 4"),
         {1, 3},
         30,
         {"ORGAORECEBEDOR(30): ERRO AO GRAVAR A TABELA DE ORGÃO RECEBEDOR (QVL_CCR_ORGAORECEBEDOR)!"}},
        {"kind 31 row refused by the database",
         recusa.arg("QVL_CCR_TRANSFPREVIDENC", "NEW.CODIGOAPLICACAO = '264001'"),
         {1, 3},
         31,
         {"TRANSFERENCIAPREVIDENCIARIA(31): ERRO AO GRAVAR A TABELA DE TRANSF. PREVIDÊNCIARIA "
          "(QVL_CCR_TRANSFPREVIDENC)!"}},
        {"kind 32 row refused by the database",
         recusa.arg("QVL_CCR_ORGAOCONCESSOR", "NEW.ORGAO = 12"),
         {1, 3},
         32,
         {"ORGAOCONCESSOR(32): ERRO AO GRAVAR A TABELA DE ORGÃO CONCESSOR (QVL_CCR_ORGAOCONCESSOR)!"}},
        {"kind 30 detail of a zero-total account at the closing",
         encerramento + conta("351120102", "D", "(30)") +
             lancamentoDaEntidade(3901, 1, "2015-04-02", "351120102", 10, 0, kColunas30, "'5'") +
             lancamentoDaEntidade(3902, 1, "2015-04-03", "351120102", 0, 10, kColunas30, "'6'"),
         {13},
         30,
         {"", kIguais, "ERRO TAG: (30)ORGAORECEBEDOR ", "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ", "",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 351120102; ORGÃO RECEBEDOR: 5 == SALDO: 10,00",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 351120102; ORGÃO RECEBEDOR: 6 == SALDO: -10,00", "", solucao, kIguais,
          ""}},
        {"kind 31 detail of a zero-total account at the closing",
         encerramento + conta("351220102", "D", "(31)") +
             lancamentoDaEntidade(3901, 1, "2015-04-02", "351220102", 10, 0, kColunas31,
                                  "'04', '122', '0001', '2001', '1', '110', '000'") +
             lancamentoDaEntidade(3902, 1, "2015-04-03", "351220102", 0, 10, kColunas31,
                                  "'04', '122', '0001', '2001', '1', '130', '000'"),
         {13},
         31,
         {"", kIguais, "ERRO TAG: (31)TRANSFERENCIAPREVIDENCIARIA ", "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ",
          "",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 351220102; FUNÇÃO: 04; SUBFUNÇÃO: 122; PROGRAMA: 0001; PROJATIV: "
          "2001; "
          "FONTE: 1; VINCULO: 110.000 == SALDO: 10,00",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 351220102; FUNÇÃO: 04; SUBFUNÇÃO: 122; PROGRAMA: 0001; PROJATIV: "
          "2001; "
          "FONTE: 1; VINCULO: 130.000 == SALDO: -10,00",
          "", solucao, kIguais, ""}},
        {"kind 32 detail of a zero-total account at the closing",
         // The municipality's account of transfers, its entries and closing (a zero total) under organ 9.
         encerramento +
             "UPDATE CONPLA_TCE SET ESPECIFIC = '(32)' WHERE BALCO = '451120101';\n"
             "UPDATE CONDIA_TCE SET ORGAOCONCESSOR = '9' WHERE ID IN (4, 6, 101);\n" +
             lancamentoDaEntidade(3901, 1, "2015-04-02", "451120101", 10, 0, kColunas32, "'5'") +
             lancamentoDaEntidade(3902, 1, "2015-04-03", "451120101", 0, 10, kColunas32, "'6'"),
         {13},
         32,
         {"", kIguais, "ERRO TAG: (32)ORGAOCONCESSOR ", "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ", "",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 451120101; ORGÃO CONCESSOR: 5 == SALDO: 10,00",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 451120101; ORGÃO CONCESSOR: 6 == SALDO: -10,00", "", solucao, kIguais,
          ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new municipality for each case, so one case's entries, triggers and stored months
        // cannot reach the next, and number 3901 can be used again.
        MunicipioTransferencias m(c.sql);
        Meses meses(m, c.meses, {c.tipo});
        const ExecucaoCorrentes& e = *meses.ultima;
        // The lines have to be consecutive but need not be the whole log: an empty column, for
        // instance, may set off more than the case is about.
        EXPECT_EQ(seguidas(e.erros(), c.linhas), QString());
        // Guards the back() below. A failure here leaves the test at once, so the cases after it
        // are not run.
        ASSERT_FALSE(e.run->logArquivos().empty());
        // Whatever the check, from an empty column to a row the database refused, the kind's
        // file-log row ends in this state instead of Gerado.
        EXPECT_EQ(e.run->logArquivos().back().estado, monthly::DadosIncorretos);
    }
}

TEST(TiposTransferencias, InvertedGrantingOrganClosesTheLog) {
    // Account 451120101 of kind 32, whose balance may not invert: organ 7 received 100,00 in
    // February and 500,00 in March and gave back 750,00, a final balance of 150,00 against the
    // account's credit nature.
    MunicipioTransferencias m(
        "UPDATE CONPLA_TCE SET ESPECIFIC = '(32)', INVERTE_SALDO = 'N' WHERE BALCO = '451120101';\n"
        "UPDATE CONDIA_TCE SET ORGAOCONCESSOR = '7' WHERE ID IN (4, 6);\n" +
        lancamentoDaEntidade(3901, 1, "2015-03-20", "451120101", 750, 0, kColunas32, "'7'"));
    // February has to be run too. It stores the 100,00 that March opens with; without it that
    // opening balance would have no stored match and the log would have a line more than the
    // inverted balance.
    Meses meses(m, {1, 2, 3}, {32});
    // The whole log is compared, which shows that the line of asterisks and the two blank lines
    // come once, after the inverted balance, with nothing following.
    EXPECT_EQ(
        meses.ultima->erros(),
        (QStringList{"ORGAOCONCESSOR(32): ORGÃO CONCESSOR >= ORGÃO: 7, CONTA CONTABIL: 451120101, ENTIDADE TULK: 1 "
                     "COM SALDO FINAL DE 150,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
                     kAsteriscos, "", ""}));
    EXPECT_EQ(meses.ultima->run->logArquivos().back().estado, monthly::DadosIncorretos);
}

// An empty column is reported but does not stop the record: the row is staged with the column
// empty and the item is still written. The three added entries belong to one kind each, so all
// kinds can be run over the same database.
TEST(TiposTransferencias, EmptyOrganAndApplicationCodeAreStagedEmptyAndWritten) {
    MunicipioTransferencias m(lancamentoDaEntidade(3901, 1, "2015-03-05", "351120101", 10, 0, kColunas30, "NULL") +
                              lancamentoDaEntidade(3902, 1, "2015-03-05", "451120102", 0, 10, kColunas32, "NULL") +
                              lancamentoDaEntidade(3903, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                                                   "'04', '122', '0001', '2001', '3', '', ''"));
    Meses meses(m, {1, 3}, {30, 31, 32});
    const ExecucaoCorrentes& e = *meses.ultima;
    // The organ stays empty and is written 0.
    for (int tipo : {30, 32}) {
        SCOPED_TRACE(tipo);
        // The two kinds differ in account and nature: the entry of 10,00 is a debit on kind 30's
        // account and a credit on kind 32's, so it ends as 10 D and 10 C.
        const QString conta = tipo == 30 ? QStringLiteral("351120101") : QStringLiteral("451120102");
        // The two bars after 101 enclose the empty organ.
        EXPECT_TRUE(linhas(m, tipo, "03")
                        .contains(QStringLiteral("1|101||%1|0.00|%2")
                                      .arg(conta, tipo == 30 ? "D|0.00|10.00|10.00|D" : "C|10.00|0.00|10.00|C")))
            << linhas(m, tipo, "03").join(u'\n').toStdString();
        // The same record as an item: where the staged row has nothing, the file has Orgao=0.
        EXPECT_TRUE(itens(e, tipo).contains(QStringLiteral("Entidade=101; Orgao=0; ContaContabil=") + conta + "; " +
                                            (tipo == 30 ? movimento("0,00", "D", "0,00", "10,00", "10,00", "D")
                                                        : movimento("0,00", "C", "10,00", "0,00", "10,00", "C"))))
            << itens(e, tipo).join(u'\n').toStdString();
    }
    // Group and desdobro both blank: one line, the code empty, no CodigoAplicacao element.
    EXPECT_EQ(
        e.erros().count(QStringLiteral(
            "(31)TRANSFERENCIAPREVIDENCIARIA - ERRO: CAMPO \"VINGRUPO\" E/OU \"VINCODIGO\" DO DIÁRIO RAZÃO NÃO PODE "
            "SER VAZIO")),
        1);
    // The application code between source and account is empty. The source given as '3' is staged
    // with two digits, as 03.
    EXPECT_TRUE(linhas(m, 31, "03").contains("1|101|04|122|0001|2001|03||351220101|0.00|D|0.00|10.00|10.00|D"));
    // The null argument asks for an item without a CodigoAplicacao leaf, not one with an empty
    // leaf.
    EXPECT_TRUE(itens(e, 31).contains(transferencia(kClassificacao, "03", nullptr) +
                                      movimento("0,00", "D", "0,00", "10,00", "10,00", "D")))
        << itens(e, 31).join(u'\n').toStdString();
}

// Follows one group and desdobro from the journal to the staged code and on to the written code.
// The added entry uses source '3', which no March record of the fixture has, so filtering by
// source 03 leaves that entry's row and item alone.
TEST(TiposTransferencias, ApplicationCodesOfKind31) {
    struct Caso {
        const char* grupo;
        const char* desdobro;
        QStringList armazenados;  // CODIGOAPLICACAO of the source's rows
        QStringList escritos;     // their CodigoAplicacao
        bool comLinha;            // a check logged its line
    };
    // In general the code is group followed by desdobro: 130 and 005 give 130005. Group 001 gives
    // 11000 instead. Groups 264 and 265 gain a "2" when written, but just with a desdobro other
    // than 000: 265/001 is staged 265001 and written 2652001, while 264/000 stays 264000. For
    // 110/005 the check logs its line, and the row is staged and written all the same.
    const Caso casos[] = {
        {"001", "000", {"11000"}, {"11000"}, false},    {"130", "005", {"130005"}, {"130005"}, false},
        {"110", "005", {"110005"}, {"110005"}, true},   {"264", "000", {"264000"}, {"264000"}, false},
        {"265", "001", {"265001"}, {"2652001"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.grupo) + "/" + c.desdobro);
        // The text built here is a temporary whose bytes last until the end of this full
        // statement, long enough for the call to read the pointer; it could not be kept in a
        // variable in this form.
        MunicipioTransferencias m(lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                                                       QStringLiteral("'04', '122', '0001', '2001', '3', '%1', '%2'")
                                                           .arg(c.grupo, c.desdobro)
                                                           .toUtf8()
                                                           .constData()));
        Meses meses(m, {1, 3}, {31});
        const ExecucaoCorrentes& e = *meses.ultima;
        QStringList armazenados, escritos;
        for (const db::Row& r : db::query(m.cn(),
                                          "SELECT CODIGOAPLICACAO FROM QVL_CCR_TRANSFPREVIDENC WHERE MES = "
                                          "'03' AND FONTERECURSOS = '03'"))
            armazenados << r["CODIGOAPLICACAO"].toTrimmed();
        // Read from the run directly because single leaves are wanted; campo() picks a leaf of the
        // item by its name.
        for (const QStringList& item : e.itens("TransferenciaPrevidenciaria"))
            if (campo(item, "FonteRecursos") == QLatin1String("03")) escritos << campo(item, "CodigoAplicacao");
        EXPECT_EQ(armazenados, c.armazenados);
        EXPECT_EQ(escritos, c.escritos);
        // The log as a whole has to be empty for the codes without a line, so this also shows that
        // the added entry sets off no other check.
        EXPECT_EQ(!e.erros().isEmpty(), c.comLinha) << e.erros().join(u'\n').toStdString();
    }
}

// The journal's group and desdobro tell records apart, not the code they lead to. 001/001 and
// 001/000 both become 11000, yet their debits of 250,00 and 5,00 stay in two rows and two items
// and are not added up to 255,00.
TEST(TiposTransferencias, Group001WithEitherDesdobroGivesTwoRowsOfOneCode) {
    // Beside the fixture's 001/001 of source 1, the same classification and source with 001/000.
    MunicipioTransferencias m(lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 5, 0, kColunas31,
                                                   "'04', '122', '0001', '2001', '1', '001', '000'"));
    Meses meses(m, {1, 3}, {31});
    QStringList codigos;
    // Part 7 of a kind 31 line is the application code.
    for (const QString& l : linhas(m, 31, "03")) codigos << l.section(u'|', 7, 7);
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"11000", "11000", "110000", "264001"}));
    QStringList escritos;
    // The debit is joined to the code because the two records of code 11000 could not be told
    // apart otherwise.
    for (const QStringList& item : meses.ultima->itens("TransferenciaPrevidenciaria"))
        escritos << campo(item, "CodigoAplicacao") + u'/' + campo(item, "MovimentoContabil/MovimentoDebito");
    escritos.sort();
    // Text order: "11000/" comes before "110000" because the slash sorts before the digit 0, and
    // 250,00 before 5,00 because 2 sorts before 5.
    EXPECT_EQ(escritos, (QStringList{"11000/250,00", "11000/5,00", "110000/400,00", "2642001/75,00"}));
    EXPECT_TRUE(meses.ultima->erros().isEmpty()) << meses.ultima->erros().join(u'\n').toStdString();
}

TEST(TiposTransferencias, SourceOfFundsKeysByTheJournalsText) {
    // Source "01" beside the fixture's "1" on the same classification and code: two journal keys,
    // both staged as source "01", only the key of the opening entries with its opening balance.
    MunicipioTransferencias m(lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 5, 0, kColunas31,
                                                   "'04', '122', '0001', '2001', '01', '110', '000'"));
    // January stores the final 2100,00 of source "1", which March opens with.
    Meses meses(m, {1, 3}, {31});
    QStringList fonte01;
    // Parts 6 and 7 are source and code, 9 to 14 the six balance values. Cutting the line there
    // leaves what differs between two rows that otherwise read the same.
    for (const QString& l : linhas(m, 31, "03"))
        if (l.section(u'|', 6, 7) == QLatin1String("01|110000")) fonte01 << l.section(u'|', 9, 14);
    fonte01.sort();
    // The entry of "01" stands alone with 0 + 5 = 5 D. The fixture's key keeps its opening
    // balance: 2100 + 400 = 2500 D. Had the two been merged, there would be one row ending at
    // 2505.
    EXPECT_EQ(fonte01, (QStringList{"0.00|D|0.00|5.00|5.00|D", "2100.00|D|0.00|400.00|2500.00|D"}));
}

// The check of empty columns reads the journal and so still sees the entity, while staging and
// writing leave it out. The complete entry of each kind matters: without it the missing rows could
// be put down to the empty column.
TEST(TiposTransferencias, UnregisteredEntityShowsInTheCheckButIsNeitherStagedNorWritten) {
    // Entity 9 has no TABEMPRESA row; each kind has an entry of it with an empty column and one
    // complete entry.
    MunicipioTransferencias m(lancamentoDaEntidade(3901, 9, "2015-03-05", "351120101", 10, 0, kColunas30, "NULL") +
                              lancamentoDaEntidade(3902, 9, "2015-03-06", "351120101", 10, 0, kColunas30, "'3'") +
                              lancamentoDaEntidade(3903, 9, "2015-03-05", "351220101", 10, 0, kColunas31,
                                                   "'04', '122', '0001', NULL, '1', '110', '000'") +
                              lancamentoDaEntidade(3904, 9, "2015-03-06", "351220101", 10, 0, kColunas31,
                                                   "'04', '122', '0001', '2001', '1', '110', '000'") +
                              lancamentoDaEntidade(3905, 9, "2015-03-05", "451120102", 0, 10, kColunas32, "NULL") +
                              lancamentoDaEntidade(3906, 9, "2015-03-06", "451120102", 0, 10, kColunas32, "'7'"));
    // Kind 31's faulty entry lacks just CDPROJATIV, so its block has a single field line like
    // those of the other two kinds. That line says Programa, the label the check prints for this
    // column.
    const struct {
        int tipo;
        const char* tag;
        const char* campo;
    } casos[] = {{30, "ERRO TAG: (30)ORGAORECEBEDOR", "**Campo Orgão Recebedor (ORGAORECEBEDOR) não pode ser vazio"},
                 {31, "ERRO TAG: (31)TRANSFERENCIAPREVIDENCIARIA", "**Campo Programa (CDPROJATIV) não pode ser vazio"},
                 {32, "ERRO TAG: (32)ORGAOCONCESSOR", "**Campo Orgão Concessor (ORGAOCONCESSOR) não pode ser vazio"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Runs entity 9 by itself in March. The three kinds use the same database, each with its
        // own run and log.
        ExecucaoCorrentes e(m, 3, {.entidade = QStringLiteral("9")});
        e.gera(c.tipo);
        EXPECT_EQ(seguidas(e.erros(), {QString::fromUtf8(c.tag), "", ""}), QString());
        EXPECT_EQ(seguidas(e.erros(), {QString::fromUtf8(c.campo), kIguais}), QString());
        // The nine are the line of equals signs, the tag, two blanks, the entry, its history, the
        // hyphens, the field and the closing equals signs. The line that starts with the kind's
        // number and "ERRO: CAMPO", which follows the block for a registered entity, is not there.
        EXPECT_EQ(e.erros().size(), 9) << e.erros().join(u'\n').toStdString();  // the block alone
        // The last argument is the entity; with the default of 1 this would look at the city
        // hall's rows instead.
        EXPECT_TRUE(linhas(m, c.tipo, "03", 9).isEmpty());
        EXPECT_TRUE(e.itens(tabela(c.tipo).elemento).empty());
    }
}

// An isolated run writes the records of its own entity, a joint run those the other entities have
// staged as well. The three runs share one database and their order matters, as it decides the
// CODIGO order of the rows.
TEST(TiposTransferencias, JointRunReadsEveryEntitysRowsInCodigoOrder) {
    MunicipioTransferencias m;
    {
        // The chamber is entity 2, written as 202. The run ends with its block; its staged row
        // stays for the joint run.
        ExecucaoCorrentes camara(m, 3, {.entidade = QStringLiteral("2")});
        camara.gera(30);
        EXPECT_EQ(linhas(m, 30, "03", 2), QStringList{"2|202|3|351120101|0.00|D|0.00|60.00|60.00|D"});
    }
    {
        ExecucaoCorrentes isolado(m, 3);
        isolado.gera(30);
        // The chamber's row is already in the table for the same month, yet the count is two:
        // organs 3 and 4 of entity 101.
        EXPECT_EQ(isolado.itens("OrgaoRecebedor").size(), 2u);  // its own rows only
    }
    // The joint run restages the city hall's month after the chamber's rows: CODIGO order puts the
    // chamber first.
    ExecucaoCorrentes conjunto(m, 3, {.tipoPacote = 1});
    conjunto.gera(30);
    QStringList entidades;
    // Taken straight from the run, since the sorting helper itens() would hide the order under
    // test. Leaf 0 is the entity.
    for (const QStringList& item : conjunto.itens("OrgaoRecebedor")) entidades << item[0];
    EXPECT_EQ(entidades, (QStringList{"Entidade=202", "Entidade=101", "Entidade=101"}));
}

TEST(TiposTransferencias, Kind32AsksBeforeItsPreviousSums) {
    // The pre-period query cannot run; "Cancelar?" answered yes before it ends kind 32 quietly,
    // while kind 30 asks only after reading its sums.
    for (int tipo : {30, 32}) {
        SCOPED_TRACE(tipo);
        MunicipioTransferencias m;
        ExecucaoCorrentes e(m, 3);
        // A condition on a column that does not exist makes the query fail as soon as it is
        // executed. That turns the question of whether the sums were read into something a test
        // can see.
        e.ctx->FILTRO_ANTERIOR = {QStringLiteral(" AND CONDIA_TCE.NAO_EXISTE = 1 "), {}};
        // The answer is queued before the kind starts, so the question finds its yes waiting.
        e.caixas.queueAnswer(true);
        // Set by hand in place of the button, before the kind begins.
        e.run->cancelFlag = 1;
        if (tipo == 30) {
            // The control case: kind 30 reaches the broken query with the same flag and answer,
            // which proves that the filter does break it and that kind 32's quiet end comes from
            // asking earlier.
            EXPECT_THROW(e.gera(tipo), db::DbError);
            continue;
        }
        e.gera(tipo);
        // The kind ends before it adds its row to the file log, and without an exception.
        EXPECT_TRUE(e.run->logArquivos().empty());
        EXPECT_TRUE(e.itens("OrgaoConcessor").empty());
    }
}

// A cancel in the middle of the rows must leave the month as the previous complete run staged it.
// The first run stores March, the second is cancelled, and the rows are compared before and after.
TEST(TiposTransferencias, CancelDuringTheRowsIsAskedAndKeepsTheStoredMonth) {
    MunicipioTransferencias m;
    { ExecucaoCorrentes(m, 3).gera(30); }
    const QStringList antes = linhas(m, 30, "03");
    // The journal is changed between the two runs so that a month staged anew could be told from
    // the one kept. With the same data, equal rows would prove nothing.
    m.sqlScript("UPDATE CONDIA_TCE SET DEBIT = 301 WHERE ID = 3003;");
    ExecucaoCorrentes e(m, 3);
    // The cancel button pressed once the period rows are read: the next row asks.
    struct Aperta : monthly::RunObserver {
        // Set after construction, once the run exists; the observer does not own it.
        monthly::MonthlyRun* r;
        // The row added to the file log is used as a signal from inside gera(): it comes at a
        // moment when the flag can still be noticed while the rows are processed.
        void linhaArquivoAdicionada(int, const monthly::LinhaArquivo&) override { r->cancelFlag = 1; }
    } aperta;
    aperta.r = e.run.get();
    e.run->setObserver(&aperta);
    e.caixas.queueAnswer(true);
    e.gera(30);
    // The observer is declared after the execution and so destroyed before it. Detaching it keeps
    // the run from holding a pointer to an object that no longer exists.
    e.run->setObserver(nullptr);
    // Without this, the comparison below could pass for a run that was never asked to cancel.
    EXPECT_TRUE(e.caixas.texts().contains(QStringLiteral("Cancelar?"))) << e.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(linhas(m, 30, "03"), antes);
}

// Such values are not reported as a line of the log but leave gera() as a ConvertError. At this
// level nobody catches it; the driver's test at the end shows what a full run makes of it.
TEST(TiposTransferencias, ValuesThatAreNoWholeNumberEndTheKind) {
    struct Caso {
        const char* nome;
        QString sql;
        int tipo;
    };
    // Blank and unreadable are treated differently. With group and desdobro both blank the record
    // goes through with an empty code, as tested above, but a blank group beside desdobro 001 is
    // converted and fails. Group 001 or 110 as digits in a text column is fine; 'ABC' is not.
    const Caso casos[] = {
        {"receiving organ", lancamentoDaEntidade(3901, 1, "2015-03-05", "351120101", 10, 0, kColunas30, "'X'"), 30},
        {"granting organ", lancamentoDaEntidade(3901, 1, "2015-03-05", "451120102", 0, 10, kColunas32, "'AB'"), 32},
        {"source of funds",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', 'A', '110', '000'"),
         31},
        {"application-code group",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', '1', 'ABC', '000'"),
         31},
        {"blank group with a desdobro",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', '1', '', '001'"),
         31},
        // Staged as "265", written through the adjustment, which wants a number after it.
        {"group 265 without desdobro",
         lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                              "'04', '122', '0001', '2001', '1', '265', ''"),
         31},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioTransferencias m(c.sql);
        // March alone is enough, since the exception is expected whether or not an earlier month
        // is stored.
        ExecucaoCorrentes e(m, 3);
        EXPECT_THROW(e.gera(c.tipo), db::ConvertError);
    }
}

// Writes the three kinds to a real file, then checks its record counts, one amount and its
// validity against the schema.
TEST(TiposTransferencias, StreamedFileOfKinds30To32IsValid) {
    MunicipioTransferencias m;
    { Meses janeiro(m, {1}, {30, 31, 32}); }
    const QString caminho = m.pastaXml() + QStringLiteral("/BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML");
    {
        // Declared before the execution, which holds a pointer to it, so it is destroyed after it.
        // The block ends before the file is opened for reading, so the writer is gone by then.
        xml::ArquivoXml arquivo(caminho, QString());
        ExecucaoCorrentes e(m, 3, {.arquivo = &arquivo});
        for (int t : {30, 31, 32}) e.gera(t);
        // Called once after the last kind, with the same document and file that the kinds were
        // generated into.
        layouts::gravaDocumento(e.doc, arquivo);
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The counts are those of the March cases in the first test: two receiving organs, three
    // transfers and two granting organs.
    EXPECT_EQ(bytes.count("<OrgaoRecebedor>"), 2);
    EXPECT_EQ(bytes.count("<TransferenciaPrevidenciaria>"), 3);
    EXPECT_EQ(bytes.count("<OrgaoConcessor>"), 2);
    // Organ 7's final balance. The file has a decimal point where the items read through itens()
    // show 4000,00.
    EXPECT_TRUE(bytes.contains("<SaldoFinal>4000.00</SaldoFinal>"));
    const QString pasta = test::fixturePath("xsd");
    auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD", pasta);
    // An ASSERT because the schema is dereferenced in the next statement.
    ASSERT_TRUE(schema);
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
}

// The same kinds through the complete driver instead of gera(kind): once with the fixture as it
// is, once with a value that cannot be converted.
TEST(TiposTransferencias, PartSevenThroughTheDriver) {
    using Resultado = monthly::MonthlyRun::Resultado;
    {
        // The clean fixture: January stored, then March's part-7 file with the three kinds.
        test::MunicipioDriver m(QString::fromUtf8(test::kTransferenciasSql));
        msg::RecordingSink rec;
        // Declared after the recorder it refers to, so it is destroyed first and the recorder
        // outlives its use as the sink.
        msg::ScopedSink guard(rec);
        // January has to succeed first, because March's opening balances are looked for in the
        // stored month.
        for (int mes : {1, 3}) {
            auto r = m.corrente(mes, test::soParte(7));
            ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join(u'\n').toStdString();
        }
        QFile f(m.pastaXml() + QStringLiteral("/BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML_Parte7"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.count("<OrgaoRecebedor>"), 2);
        EXPECT_EQ(bytes.count("<OrgaoConcessor>"), 2);
        // A lower bound here; the exact count of three is checked on the streamed file above.
        EXPECT_GE(bytes.count("<TransferenciaPrevidenciaria>"), 2);
    }
    {
        // An application-code group that is no number ends the run through the driver's handler:
        // its line, its box, no file.
        test::MunicipioDriver m(QString::fromUtf8(test::kTransferenciasSql) +
                                lancamentoDaEntidade(3901, 1, "2015-03-05", "351220101", 10, 0, kColunas31,
                                                     "'04', '122', '0001', '2001', '1', 'ABC', '000'"));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(3, test::soParte(7));
        // The conversion error that gera(kind) lets out is turned into a result here, so the
        // caller gets ComErros and no exception.
        EXPECT_EQ(r->gera(), Resultado::ComErros);
        // Looks for the handler's line by its start and the offending value, leaving the wording
        // between them free.
        EXPECT_TRUE(std::any_of(r->logErros().begin(), r->logErros().end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("ERRO: ")) && l.contains("ABC");
        })) << r->logErros().join(u'\n').toStdString();
        EXPECT_FALSE(rec.messages().empty());
        // The failed run must not list a file as generated, even though the kinds before the error
        // may already have produced records.
        EXPECT_TRUE(r->arquivosGerados().isEmpty());
    }
}
