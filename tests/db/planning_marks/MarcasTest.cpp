// Marking and unmarking the planning registers for re-sending, and the lists of marked records.
#include "Base.h"

#include <gtest/gtest.h>

#include "core/planning/Marcas.h"

using namespace zovran;
using planning::TipoCadastro;

namespace {

// Joins the columns of each marked record with bars, as in "0001|SAUDE|A". The number of columns
// depends on the register; goals have no status letter at the end.
QStringList linhas(db::Connection& cn, TipoCadastro tipo) {
    QStringList out;
    for (const db::Row& r : planning::marcados(cn, tipo)) {
        QStringList c;
        for (int i = 0; i < r.size(); ++i) c << r.value(i).toString();
        out << c.join(u'|');
    }
    return out;
}

}  // namespace

// Takes each register through the same cycle: mark one record, mark all, unmark one, unmark all.
// The table and the list are both checked, since a record outside the plan can be marked without
// being listed.
TEST(PlanningMarks, OneRecordTheWholeTableAndBackForEveryRegister) {
    auto base = test::basePlanejamento();
    db::Connection& cn = base->connection();
    struct Caso {
        TipoCadastro tipo;
        QStringList chave;
        const char* tabela;
        // The SQL expression that identifies a row in marcasDe. For acts it joins number, year and
        // type, because two of them share the number 10.
        const char* colunas;
        bool comStatus;
        QStringList umMarcado;   // the table after marking the key with "A"
        QStringList listaUm;     // the list then
        QStringList listaTodos;  // the list after marking every record with "I"
    };
    const Caso casos[] = {
        {TipoCadastro::Programas,
         {"0001"},
         "TABPROGRAMA",
         "PROGRAMA",
         true,
         {"0001=S/A", "0002=-/-", "0009=-/-"},
         {"0001|SAUDE|A"},
         {"0001|SAUDE|I", "0002|EDUCACAO|I"}},
        {TipoCadastro::Acoes,
         {"2001"},
         "TABPROJATIV",
         "PROJATIV",
         true,
         {"1001=-/-", "2001=S/A", "9001=-/-"},
         {"2001|MANUTENCAO DE ESCOLA|A"},
         {"1001|CONSTRUCAO DE POSTO|I", "2001|MANUTENCAO DE ESCOLA|I"}},
        // Only the act of that number, year and type: the other act numbered 10 stays unmarked.
        {TipoCadastro::Legislacao,
         {"10", "2015", "03 - LEI"},
         "LEGIS_ZOVRAN",
         "NUMERO || '/' || ANO || '/' || TIPO",
         true,
         {"10/2014/03 - LEI=-/-", "10/2015/03 - LEI=S/A", "7/2015/06 - DECRETO=-/-"},
         {"10|2015|03 - LEI|2015-03-01|2015-03-02|A"},
         {"10|2014|03 - LEI|2014-03-01|2014-03-02|I", "10|2015|03 - LEI|2015-03-01|2015-03-02|I",
          "7|2015|06 - DECRETO|2015-04-01|2015-04-01|I"}},
        // Goals carry REENVIO alone.
        {TipoCadastro::Indicadores,
         {"3"},
         "PPA_METAS",
         "CODMETA",
         false,
         {"1=-", "2=-", "3=S"},
         {"3|0002|VAGAS|UN"},
         {"1|0001|LEITOS|UN", "2|0001|CONSULTAS|UN", "3|0002|VAGAS|UN"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString tabela = QString::fromLatin1(c.tabela), colunas = QString::fromLatin1(c.colunas);
        // The count is of register rows, so program 0001 gives 1 although the plan holds it twice,
        // and act 10 of 2015 gives 1 although 2014 has a 10 too.
        EXPECT_EQ(planning::marca(cn, c.tipo, planning::chave(c.tipo, c.chave), QStringLiteral("A")), 1);
        EXPECT_EQ(test::marcasDe(cn, tabela, colunas, c.comStatus), c.umMarcado);
        EXPECT_EQ(linhas(cn, c.tipo), c.listaUm);

        // Every row of the table, also those the plan does not use (they stay out of the list).
        EXPECT_EQ(planning::marcaTodos(cn, c.tipo, QStringLiteral("I")), 3);
        // The "A" set on one record above must have become "I" as well, so marking all overwrites
        // the status of records already marked.
        for (const QString& m : test::marcasDe(cn, tabela, colunas, c.comStatus))
            EXPECT_TRUE(m.endsWith(c.comStatus ? QStringLiteral("=S/I") : QStringLiteral("=S"))) << m.toStdString();
        EXPECT_EQ(linhas(cn, c.tipo), c.listaTodos);

        // Unmarking the list's first row, then every row.
        const std::vector<db::Row> lista = planning::marcados(cn, c.tipo);
        EXPECT_EQ(planning::desmarca(cn, c.tipo, planning::chaveDaLinha(c.tipo, lista.front())), 1);
        EXPECT_EQ(int(planning::marcados(cn, c.tipo).size()), int(lista.size()) - 1);
        // Has to reach rows that are not in the list too, such as program 0009. The loop below
        // therefore reads the table, where both columns must be null again, not just REENVIO.
        planning::desmarcaTodos(cn, c.tipo);
        for (const QString& m : test::marcasDe(cn, tabela, colunas, c.comStatus))
            EXPECT_TRUE(m.endsWith(c.comStatus ? QStringLiteral("=-/-") : QStringLiteral("=-"))) << m.toStdString();
        EXPECT_TRUE(planning::marcados(cn, c.tipo).empty());
    }
}

// An unusable key becomes an empty parameter set, and marca and desmarca must take that as no
// record. Treating it as a missing condition would mark or clear the whole table.
TEST(PlanningMarks, ABlankOrWrongKeyChangesNothing) {
    auto base = test::basePlanejamento();
    db::Connection& cn = base->connection();
    // The keys are empty, made of spaces, not numeric where goals have a numeric code, short of a
    // part, or blank in the middle part. An act needs all three parts.
    const struct {
        TipoCadastro tipo;
        QStringList chave;
    } casos[] = {
        {TipoCadastro::Programas, {""}},
        {TipoCadastro::Programas, {"  "}},
        {TipoCadastro::Indicadores, {"X1"}},
        {TipoCadastro::Legislacao, {"10", "2015"}},
        {TipoCadastro::Legislacao, {"10", "", "03 - LEI"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave.join(u'|').toStdString());
        const db::Params k = planning::chave(c.tipo, c.chave);
        EXPECT_TRUE(k.empty());
        EXPECT_EQ(planning::marca(cn, c.tipo, k, QStringLiteral("I")), 0);
        EXPECT_EQ(planning::desmarca(cn, c.tipo, k), 0);
    }
    // The database starts with no marks, so one non-null value here would mean that a blank
    // program key had reached a row.
    EXPECT_EQ(db::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM TABPROGRAMA WHERE REENVIO IS NOT NULL")).toInt(), 0);
}

// A key of any length: wider than its column it names no record (no truncation error), blank it
// names none either, of the column's width it marks its record.
TEST(PlanningMarks, AKeyOfAnyLengthIsTakenAsItIs) {
    // The cases share this database, but each one unmarks what it marked, so they do not affect
    // each other.
    auto base = test::basePlanejamento();
    db::Connection& cn = base->connection();
    // The keys 00011 and 10011 extend existing codes by one digit. A result of 0 shows that they
    // are not cut to the column's width, which would have marked 0001 or 1001.
    const struct {
        TipoCadastro tipo;
        QStringList chave;
        int marcados;
    } casos[] = {
        {TipoCadastro::Programas, {""}, 0},
        {TipoCadastro::Programas, {"0001"}, 1},
        {TipoCadastro::Programas, {"00011"}, 0},
        {TipoCadastro::Programas, {QString(200, u'1')}, 0},
        {TipoCadastro::Acoes, {""}, 0},
        {TipoCadastro::Acoes, {"1001"}, 1},
        {TipoCadastro::Acoes, {"10011"}, 0},
        {TipoCadastro::Acoes, {QString(200, u'1')}, 0},
        {TipoCadastro::Legislacao, {"10", "20155", "03 - LEI"}, 0},
        {TipoCadastro::Legislacao, {QString(200, u'1'), "2015", QString(200, u'L')}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave.join(u'|').toStdString());
        const db::Params k = planning::chave(c.tipo, c.chave);
        EXPECT_EQ(planning::marca(cn, c.tipo, k, QStringLiteral("I")), c.marcados);
        // Unmarking returns the same count as marking: 1 for the record just marked, 0 where the
        // key named nothing.
        EXPECT_EQ(planning::desmarca(cn, c.tipo, k), c.marcados);
    }
}

// Covers the wording for none, one and several records, and the letters for status positions 0 and
// 1.
TEST(PlanningMarks, TheWindowsTextsAndStatusLetters) {
    EXPECT_EQ(planning::textoMarcados(0), QStringLiteral("Nenhum Registro Selecionado pra Reenvio"));
    EXPECT_EQ(planning::textoMarcados(1), QStringLiteral("1 Registro Selecionado para Reenvio"));
    EXPECT_EQ(planning::textoMarcados(12), QStringLiteral("12 Registros Selecionados para Reenvio"));
    EXPECT_EQ(planning::letraStatus(0), QStringLiteral("I"));
    EXPECT_EQ(planning::letraStatus(1), QStringLiteral("A"));
    EXPECT_EQ(planning::perguntaMarcaTodos(TipoCadastro::Legislacao, QStringLiteral("ALTERAÇÃO")),
              QStringLiteral("Deseja adicionar todo o cadastro de Legislação com o status ALTERAÇÃO?"));
    // The status passed in is left out of the question for goals, whose table is marked with
    // REENVIO alone.
    EXPECT_EQ(planning::perguntaMarcaTodos(TipoCadastro::Indicadores, QStringLiteral("INCLUSÃO")),
              QStringLiteral("Deseja adicionar todo o cadastro de Indicadores?"));
}
