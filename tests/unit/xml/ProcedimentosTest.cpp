// The shared procedures: tables of the edge cases; SQL fragments and the planning years run on a
// real embedded Firebird database; program launch through real processes.
#include "platform/db/Errors.h"
#include "core/comum/Inteiro.h"
#include "core/comum/Procedimentos.h"
#include "platform/launch/Launch.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace zovran;
using namespace zovran::comum;

namespace {

// Decimal takes an unscaled integer and a number of decimal places, so Decimal(12345, 1) is
// 1234.5. The expected text has a dot between thousands, a comma and exactly two decimals,
// whatever the scale of the input.
TEST(Procedimentos, FormataValor) {
    struct Case {
        Decimal v;
        const char* expected;
    };
    // Rounding goes to two places with halves away from zero: Decimal(50, 4) is 0.0050 and gives
    // "0,01". Decimal(-49, 4) is -0.0049, rounds to zero and must lose its sign, while -0.5 keeps
    // it although its integer part is zero.
    const Case cases[] = {
        {Decimal(12345678910LL, 4), "1.234.567,89"},  // 1234567.891
        {Decimal(12345, 1), "1.234,50"},
        {Decimal(-5, 1), "-0,50"},
        {Decimal(0, 0), "0,00"},
        {Decimal(-49, 4), "0,00"},
        {Decimal(50, 4), "0,01"},
        {Decimal(-99999999, 2), "-999.999,99"},
        {Decimal(100000000, 2), "1.000.000,00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FORMATA_VALOR(c.v), c.expected) << c.v.toString().toStdString();
    // A double must print the same text as the Decimal of the same value in the first row.
    EXPECT_EQ(FORMATA_VALOR(1234567.891), "1.234.567,89");
    EXPECT_EQ(FORMATA_VALOR(-0.5), "-0,50");
}

TEST(Procedimentos, TextRoutines) {
    struct Case {
        QString got;
        QString expected;
    };
    // CODIGO_NUMERICO drops what is no digit, then pads or cuts on the left: "1.234-5" becomes
    // 12345 and then "2345", "A1B2" with width 3 becomes "012". COMPLETA_ZEROS only pads, so "123"
    // with width 2 stays whole. TIRA_ACENTOS puts a blank for the comma, hence the two blanks in
    // "Atencao  Sao Paulo", but leaves "Î" and "ñ" as they are, and an emoji becomes a single
    // blank.
    const Case cases[] = {
        {CODIGO_NUMERICO("12345", 4), "2345"},
        {CODIGO_NUMERICO("", 4), "0000"},
        {CODIGO_NUMERICO("A1B2", 3), "012"},
        {CODIGO_NUMERICO("7", 4), "0007"},
        {CODIGO_NUMERICO("1.234-5", 4), "2345"},
        {COMPLETA_ZEROS(2, "7"), "07"},
        {COMPLETA_ZEROS(2, "123"), "123"},
        {COMPLETA_ZEROS(0, ""), ""},
        {ULTIMOS_CARACTERES("abcdef", 2), "ef"},
        {ULTIMOS_CARACTERES("ab", 5), "ab"},
        {ULTIMOS_CARACTERES("ab", 0), ""},
        {REPETE_CARACTER(3, u'*'), "***"},
        {REPETE_CARACTER(0, u'*'), ""},
        {REPETE_CARACTER(-2, u'*'), ""},
        {TROCA_ESPACOS(" a b "), "_a_b_"},
        {ULTIMA_LETRA("abc"), "C"},
        {ULTIMA_LETRA(QString::fromUtf8("maçã")), QString::fromUtf8("ã")},
        {ULTIMA_LETRA("x1"), "1"},
        {ULTIMA_LETRA(""), ""},
        {SOMENTE_DIGITOS("12.345.678/0001-90"), "12345678000190"},
        {SOMENTE_DIGITOS(QString::fromUtf8("a١b")), ""},  // only "0" to "9"
        {TIRA_ACENTOS(QString::fromUtf8("Atenção, São Paulo")), "Atencao  Sao Paulo"},
        {TIRA_ACENTOS(QString::fromUtf8("ÂÃÁÀÄ âãáàäª ÊÉÈË& êéèë ÍÌÏÎ îíìï ÔÕÓÒÖ ôõóòöº° ÛÚÙÜ ûúùü Çç‡")),
         "AAAAA aaaaaa EEEEE eeee IIIÎ iiii OOOOO ooooooo UUUU uuuu Ccc"},
        {TIRA_ACENTOS(QString::fromUtf8("*?!@#´`¨^~\"><§¢¬£³²¹'\f,")), QString(23, u' ')},
        {TIRA_ACENTOS(QString::fromUtf8("Ω-😀-ñ")), QString::fromUtf8(" - -ñ")},
    };
    // The routines already ran while the table was being built, so only the row's index, counted
    // from zero, can tell which call failed.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(Procedimentos, Predicates) {
    struct Case {
        bool got;
        bool expected;
    };
    // Only spaces count as empty for ESTA_VAZIO; a tab is content. The 255 spaces followed by a
    // letter check that the end of a long text is looked at too.
    const Case cases[] = {
        {E_DIGITO("0"), true},
        {E_DIGITO("9"), true},
        {E_DIGITO("a"), false},
        {E_DIGITO(""), false},
        {E_DIGITO(" "), false},
        {ESTA_VAZIO(QString(300, u' ')), true},
        {ESTA_VAZIO(QString(255, u' ') + "x"), false},
        {ESTA_VAZIO("  x"), false},
        {ESTA_VAZIO(""), true},
        {ESTA_VAZIO("\t"), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(Procedimentos, AjustaCodigoAplicacao) {
    struct Case {
        const char* in;
        const char* out;
    };
    // After the prefix 264 or 265 the next four characters are taken as a number and a "2" goes in
    // before them: "2650123" becomes 265, 2, 0123. What follows those four is dropped, as the 9 of
    // "26400019". "2650000" stays unchanged, and so do codes with another prefix.
    const Case cases[] = {
        {"1100000", "1100000"},
        {"2650000", "2650000"},
        {"2650123", "26520123"},
        {"2640001", "26420001"},
        {"26400019", "26420001"},
        {"264 12", "264212"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AJUSTA_CODIGO_APLICACAO(c.in), c.out) << c.in;
    // With prefix 265 there must be a number after it: nothing, blanks and letters all raise
    // ConvertError. ADD_FAILURE catches the case where no exception comes at all.
    for (const char* bad : {"265", "265    ", "265ab12"}) {
        try {
            AJUSTA_CODIGO_APLICACAO(bad);
            ADD_FAILURE() << bad;
        } catch (const db::ConvertError& e) {
            EXPECT_TRUE(e.message().endsWith("is not a valid integer value")) << bad;
        }
    }
}

// The monthly files' last day: from December on always 31, never an error.
TEST(Procedimentos, UltimoDiaDoMesSemFalha) {
    struct Case {
        int month, year, day;
    };
    // 1900 is no leap year because it divides by 100 but not by 400. Year 0 gives day 0 instead of
    // an exception, so a caller has to expect a day that no calendar has.
    const Case cases[] = {
        {2, 2024, 29},  {2, 1900, 28},  {2, 2023, 28},  {4, 2026, 30},  {11, 2026, 30},
        {12, 2026, 31}, {13, 2026, 31}, {14, 2026, 31}, {12, 9999, 31}, {5, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ultimoDiaDoMesSemFalha(c.month, c.year), c.day) << c.month << "/" << c.year;
}

// The one text-to-integer conversion under its two names: the same numbers, and what a text that
// is no number gives.
TEST(Procedimentos, InteiroOuFalhaEInteiroOuZero) {
    struct Case {
        const char* texto;
        int valor;
    };
    // Blanks around the number, a sign and leading zeros are accepted; 2147483647 is the largest
    // 32-bit int.
    const Case numeros[] = {
        {"0", 0}, {"42", 42}, {" 7 ", 7}, {"-12", -12}, {"+5", 5}, {"007", 7}, {"2147483647", 2147483647}};
    for (const auto& c : numeros) {
        EXPECT_EQ(inteiroOuFalha(QString::fromLatin1(c.texto)), c.valor) << c.texto;
        EXPECT_EQ(inteiroOuZero(QString::fromLatin1(c.texto)), c.valor) << c.texto;
    }
    // 2147483648 is one past the largest int and must fail rather than wrap round. The "$10" and
    // "0x10" rows make sure that hexadecimal forms are not read. With inteiroOuZero a caller
    // cannot tell such a text from a real "0"; inteiroOuFalha quotes the text unchanged in its
    // message, blanks included.
    for (const char* bad : {"", "  ", "x1", "1.5", "$10", "0x10", "2147483648", "1 2"}) {
        EXPECT_EQ(inteiroOuZero(QString::fromLatin1(bad)), 0) << bad;
        try {
            inteiroOuFalha(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const db::ConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(bad)));
        }
    }
}

TEST(Procedimentos, UltimoDiaMesAndArredonda) {
    struct Case {
        int month, year, day;
    };
    // A month outside 1 to 12 gives 31, from 0 up to 65535, the largest value the 16-bit parameter
    // can hold.
    const Case cases[] = {
        {2, 2024, 29},  {2, 1900, 28},  {2, 2000, 29},  {2, 2023, 28}, {4, 2026, 30},     {1, 2026, 31},
        {12, 2026, 31}, {13, 2026, 31}, {14, 2026, 31}, {0, 2026, 31}, {65535, 2026, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ULTIMO_DIA_MES(quint16(c.month), quint16(c.year)), c.day) << c.month << "/" << c.year;
    // These two dates separate this function from ultimoDiaDoMesSemFalha, which answers 31 and 0
    // for the same input. November 9999 still works, so in that year the limit concerns December.
    EXPECT_THROW(ULTIMO_DIA_MES(12, 9999), db::ConvertError);
    EXPECT_THROW(ULTIMO_DIA_MES(5, 0), db::ConvertError);
    EXPECT_EQ(ULTIMO_DIA_MES(11, 9999), 30);

    struct R {
        double v;
        int places;
        double expected;
    };
    // Rounding looks at the value the double really holds: 2.675 is stored slightly below the tie
    // and gives 2.67, 2.665 slightly above and gives 2.67 as well. 0.125 is exact, a true tie, and
    // goes away from zero to 0.13. A value too large to have decimals, such as 1e20, must come
    // back unchanged.
    const R rs[] = {
        {2.675, 2, 2.67},        {2.665, 2, 2.67}, {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {1.005, 2, 1.0},
        {1234.5678, 2, 1234.57}, {-1.5, 0, -2},    {1e20, 2, 1e20},  {0.0, 2, 0.0},
    };
    for (const auto& r : rs) EXPECT_DOUBLE_EQ(ARREDONDA(r.v, r.places), r.expected) << r.v;
}

TEST(Procedimentos, FragmentTexts) {
    // An unchecked item adds nothing. A checked item with an empty code becomes IS NULL and takes
    // no parameter, so two conditions come with a single bound value.
    SqlFragment f = FILTRO_CHECKLIST({{"1", true}, {"2", false}, {"", true}}, "ENTIDADE");
    EXPECT_EQ(f.sql, "(  ENTIDADE = ? or  ENTIDADE IS NULL)");
    ASSERT_EQ(f.params.size(), 1u);
    EXPECT_EQ(f.params[0].toString(), "1");
    // With nothing checked the fragment is empty, and a caller must then leave out the WHERE or
    // AND before it.
    EXPECT_TRUE(FILTRO_CHECKLIST({{"1", false}}, "ENTIDADE").sql.isEmpty());
    EXPECT_TRUE(FILTRO_CHECKLIST({}, "ENTIDADE").sql.isEmpty());
    std::vector<ItemChecklist> many;
    for (int i = 0; i < 20; ++i) many.push_back({QString::number(i), true});
    EXPECT_EQ(FILTRO_CHECKLIST(many, "C").params.size(), 20u);  // no limit of 15

    struct Like {
        const char* text;
        std::vector<QString> patterns;
    };
    // The text is split at ";": the first piece is trimmed and must start the column, later pieces
    // keep their blanks and may stand anywhere, so "ab; cd" gives "AB%" and "% CD%". An empty
    // piece leaves only wildcards. Only a to z are put in capitals here, and "%", "_" and the
    // backslash get a backslash in front.
    const Like likes[] = {
        {"abc", {"ABC%"}},
        {"a;b", {"A%", "%B%"}},
        {"ab;", {"AB%", "%%"}},
        {"ab; cd", {"AB%", "% CD%"}},
        {" ab ;cd ", {"AB%", "%CD %"}},
        {"", {"%"}},
        {";;x", {"%", "%%", "%X%"}},
        {"ção", {QString::fromUtf8("çãO%")}},
        {"50%_a\\b", {"50\\%\\_A\\\\B%"}},
    };
    for (const auto& l : likes) {
        SqlFragment s = FILTRO_LIKE("COL", QString::fromUtf8(l.text));
        // This must stop the test on a mismatch, because the loop below indexes the parameters by
        // the expected patterns.
        ASSERT_EQ(s.params.size(), l.patterns.size()) << l.text;
        QString sql;
        for (size_t i = 0; i < l.patterns.size(); ++i) {
            EXPECT_EQ(s.params[i].toString(), l.patterns[i]) << l.text;
            // Each pattern is its own condition, joined by AND. The CAST gives the parameter a
            // length of its own; otherwise the engine would take its type from the column it is
            // compared with.
            sql += QString(i ? " AND " : "") + " (Upper(COL) like CAST(? AS VARCHAR(1000)) ESCAPE '\\')";
        }
        EXPECT_EQ(s.sql, sql) << l.text;
    }
}

// The fragments select the right rows on the engine, with the user's "%" and "_" taken literally
// and an apostrophe harmless.
TEST(Procedimentos, FragmentsOnFirebird) {
    // The rows come in pairs that only correct escaping can tell apart: 3 and 4 for "%", 6 and 7
    // for "_". Row 2 has the NULL that an empty code selects, and row 5 has an apostrophe in both
    // columns.
    auto db = test::TestDatabase::fromSql(
        "CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(40), ENTIDADE VARCHAR(5));"
        "INSERT INTO T VALUES (1, 'ABC LTDA', '1');"
        "INSERT INTO T VALUES (2, 'ABACO CD', NULL);"
        "INSERT INTO T VALUES (3, '50% DESCONTO', '2');"
        "INSERT INTO T VALUES (4, '500 DESCONTO', '3');"
        "INSERT INTO T VALUES (5, 'O''BRIEN', '1''');"
        "INSERT INTO T VALUES (6, 'a_b', '4');"
        "INSERT INTO T VALUES (7, 'axb', '4');");
    // Puts the fragment straight after WHERE and binds its parameters in order, so the SQL text
    // and the list must agree. ORDER BY makes the ids comparable as a list.
    auto ids = [&](const SqlFragment& f) {
        QList<int> out;
        for (const auto& row :
             db::query(db->connection(), "SELECT ID FROM T WHERE " + f.sql + " ORDER BY ID", f.params))
            out << row["ID"].toInt();
        return out;
    };
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", "ab")), (QList<int>{1, 2}));
    // The blank before "cd" belongs to the pattern, so it needs " CD" inside the name, which only
    // 'ABACO CD' has.
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", "ab; cd")), (QList<int>{2}));
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", "50%")), (QList<int>{3}));
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", "a_b")), (QList<int>{6}));
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", "o'b")), (QList<int>{5}));
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", "ab;")), (QList<int>{1, 2}));
    EXPECT_EQ(ids(FILTRO_CHECKLIST({{"1", true}, {"", true}}, "ENTIDADE")), (QList<int>{1, 2}));
    // The values are bound, not written into the SQL: "1'" finds row 5 and "x' OR" is just a code
    // that no row has.
    EXPECT_EQ(ids(FILTRO_CHECKLIST({{"1'", true}, {"x' OR", true}}, "ENTIDADE")), (QList<int>{5}));
    // A search longer than the column does not overflow its type.
    EXPECT_EQ(ids(FILTRO_LIKE("NOME", QString(45, 'A'))), QList<int>{});
}

TEST(Procedimentos, RetornaAnoPpa) {
    const char* ddl =
        "CREATE TABLE PPA_CADASTRO (TIPO_LANC VARCHAR(2), MODULO VARCHAR(3), ANOINI INTEGER, CODLEI INTEGER);";
    struct Case {
        const char* rows;
        const char* campo;
        const char* exerc;
        const char* lei;
        const char* meta;
    };
    // The field number is the LDO year minus the first PPA year plus one: 2016 - 2014 + 1 gives
    // "ANO3" and "META3". The law is the one of the LDO row, 77 and not 5, and it is still
    // returned when the year falls outside the plan.
    const Case cases[] = {
        {"INSERT INTO PPA_CADASTRO VALUES ('NV','LDO',2016,77);INSERT INTO PPA_CADASTRO VALUES ('NV','PPA',2014,5);",
         "ANO3", "2016", "77", "META3"},
        {"INSERT INTO PPA_CADASTRO VALUES ('NV','LDO',2014,8);INSERT INTO PPA_CADASTRO VALUES ('NV','PPA',2014,5);",
         "ANO1", "2014", "8", "META1"},
        {"INSERT INTO PPA_CADASTRO VALUES ('NV','LDO',2017,8);INSERT INTO PPA_CADASTRO VALUES ('NV','PPA',2014,5);",
         "ANO4", "2017", "8", "META4"},
        // LDO outside the PPA's four years
        {"INSERT INTO PPA_CADASTRO VALUES ('NV','LDO',2018,8);INSERT INTO PPA_CADASTRO VALUES ('NV','PPA',2014,5);", "",
         "", "8", ""},
        // no PPA: "0000" and law 0
        {"INSERT INTO PPA_CADASTRO VALUES ('NV','LDO',2016,77);", "0000", "", "0", ""},
        // no LDO: year 1900
        {"INSERT INTO PPA_CADASTRO VALUES ('NV','PPA',2014,5);", "", "", "0", ""},
        // rows of other kinds do not count
        {"INSERT INTO PPA_CADASTRO VALUES ('AT','LDO',2016,1);INSERT INTO PPA_CADASTRO VALUES ('NV','PPA',2014,5);", "",
         "", "0", ""},
    };
    for (const auto& c : cases) {
        // Each case gets a database of its own, so rows of one case cannot change the answer of
        // the next.
        auto db = test::TestDatabase::fromSql(QString(ddl) + c.rows);
        // Declared after db, the transaction is destroyed before the database it runs on.
        db::Transaction tx(db->connection());
        EXPECT_EQ(RETORNA_ANO_PPA(tx, "CAMPO"), c.campo) << c.rows;
        EXPECT_EQ(RETORNA_ANO_PPA(tx, "EXERC"), c.exerc) << c.rows;
        EXPECT_EQ(RETORNA_ANO_PPA(tx, "LEI"), c.lei) << c.rows;
        EXPECT_EQ(RETORNA_ANO_PPA(tx, "META"), c.meta) << c.rows;
        EXPECT_EQ(RETORNA_ANO_PPA(tx, "campo"), "") << c.rows;  // exact, case-sensitive key
    }
    auto empty = test::TestDatabase::fromSql("CREATE TABLE X (A INTEGER);");
    db::Transaction tx(empty->connection());
    EXPECT_THROW(RETORNA_ANO_PPA(tx, "CAMPO"), db::DbError);  // no table: the error reaches the caller
}

TEST(Launch, RunsProgramsWithArgumentsAndFolderWithoutAShell) {
    QTemporaryDir dir;
    // Arguments reach the program as they are: nothing is split, expanded or substituted.
    launch::Result r = launch::run("/bin/echo", {"a b", "$HOME", "`id`", ";", "*"}, dir.path(), 10000);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    // A shell would have replaced $HOME, run id, ended the command at ";" and expanded "*", so the
    // unchanged text shows that none was involved.
    EXPECT_EQ(r.output, QByteArray("a b $HOME `id` ; *\n"));
    r = launch::run("/bin/pwd", {}, dir.path(), 10000);
    // pwd may report the real path when the temporary folder is reached through a symbolic link,
    // hence the comparison with the canonical one.
    EXPECT_EQ(QString::fromLocal8Bit(r.output).trimmed(), QFileInfo(dir.path()).canonicalFilePath());
    // A failing exit code is still a finished run; callers must look at exitCode as well as
    // finished.
    r = launch::run("/bin/false");
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    r = launch::run(dir.filePath("nao-existe"));
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.isEmpty());
    // The 200 ms limit ends the wait for a ten-second program: it did start, but finished stays
    // false.
    r = launch::run("/bin/sleep", {"10"}, {}, 200);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(launch::startDetached(dir.filePath("nao-existe")).started);
    EXPECT_FALSE(launch::openFile(dir.filePath("nao-existe.pdf")).started);
    // The bracket of the IPv6 address is not closed, so the URL is invalid and must be refused.
    EXPECT_FALSE(launch::openUrl(QUrl("http://[::1")).started);
}

TEST(Launch, StartedProgramsBeginWithNoSignalBlocked) {
    // The program blocks SIGINT and SIGTERM in its threads; what it starts must still end on them.
    sigset_t termino, antes;
    sigemptyset(&termino);
    sigaddset(&termino, SIGINT);
    sigaddset(&termino, SIGTERM);
    // A child process inherits the blocked signals of the thread that starts it, also across exec,
    // so blocking them here sets up the situation under test. The previous mask is kept in antes.
    pthread_sigmask(SIG_BLOCK, &termino, &antes);
    QTemporaryDir dir;
    // /proc/self is the grep process itself, so it reports its own mask, in hexadecimal with one
    // bit for each signal. All zeros means none is blocked.
    const launch::Result r = launch::run("/bin/grep", {"^SigBlk:", "/proc/self/status"}, dir.path(), 10000);
    ASSERT_TRUE(r.finished) << r.error.toStdString();
    EXPECT_EQ(QString::fromLatin1(r.output).simplified(), "SigBlk: 0000000000000000");
    // A detached program returns no output here, so a shell writes it to a file in the working
    // folder. The grep inherits the shell's mask.
    ASSERT_TRUE(
        launch::startDetached("/bin/sh", {"-c", "grep ^SigBlk: /proc/self/status > blk.txt"}, dir.path()).started);
    QElapsedTimer t;
    t.start();
    QFile f(dir.filePath("blk.txt"));
    while ((!f.exists() || f.size() == 0) && t.elapsed() < 10000) QThread::msleep(20);
    // The file may be seen before its line is complete; the short pause lets the writer finish.
    QThread::msleep(50);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()).simplified(), "SigBlk: 0000000000000000");
    // The mask belongs to the thread that runs the tests, so later ones would inherit the blocked
    // signals without this.
    pthread_sigmask(SIG_SETMASK, &antes, nullptr);
}

TEST(Launch, AbreProgramaStartsTheCompanionOrSaysItIsMissing) {
    QTemporaryDir dir;
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    // A missing program is reported by both the return value and one message with its full path.
    EXPECT_FALSE(ABRE_PROGRAMA("Comparador.exe", "TFrmComparador", dir.path()));
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].caption, QString::fromUtf8("ATENÇÃO"));
    EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Info);
    EXPECT_EQ(sink.messages()[0].text, QString::fromUtf8("O arquivo ") + dir.path() + "/Comparador.exe" +
                                           QString::fromUtf8(" não foi encontrado!"));

    // A companion that records its argument and working folder.
    const QString exe = dir.filePath("companion");
    {
        // The block closes the file before it is run; Linux refuses to execute a file that is
        // still open for writing.
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$1\" > \"$(pwd)/args.txt\"\n");
    }
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Cleared so that the check for no messages covers the second call alone.
    sink.clear();
    EXPECT_TRUE(ABRE_PROGRAMA("companion", "TFrmComparador", dir.path()));
    EXPECT_TRUE(sink.messages().empty());
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(dir.filePath("args.txt")) && t.elapsed() < 10000) QThread::msleep(20);
    // The shell creates args.txt before echo writes to it, so its existence does not yet mean that
    // the text is there.
    QThread::msleep(50);
    QFile args(dir.filePath("args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The test passes no "ok" itself: ABRE_PROGRAMA hands it to the companion as first argument.
    // Finding the file in dir also proves the working folder.
    EXPECT_EQ(args.readAll(), QByteArray("ok\n"));
}

}  // namespace
