// The profile-file behaviour the program relies on, against real files in a temporary folder.
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>

using zovran::ini::IniFile;

namespace {

// Each test works in its own temporary folder, which goes away with the fixture: raw bytes are put
// into one file, IniFile reads or changes it, and the outcome is checked through its readers and
// often byte by byte against the file. Comparing bytes is what shows line ends, blanks and code
// page, which the readers hide. The cache tests also set the modification time by hand, because
// the cache judges a file by its stamp. There the order is put first, then setTime, since writing
// moves the stamp.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("ZOVRAN.INI"); }
    // WriteOnly truncates, so the old content is replaced whole. The file is closed when f goes
    // out of scope, so the bytes are on disk before the caller goes on. Without the Text flag the
    // CR LF pairs stay as given on every platform.
    void put(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::filesystem::path fsPath() const { return QFile::encodeName(path()).toStdString(); }
    // A modification time a minute back: old enough for the cache to trust the file's stamp.
    static std::filesystem::file_time_type aMinuteAgo() {
        // Taken from the file system's own clock, because its epoch need not be that of
        // system_clock.
        return std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    }
    void setTime(std::filesystem::file_time_type t) { std::filesystem::last_write_time(fsPath(), t); }
    // A missing file and an empty one both give an empty array, so tests that care about the
    // difference ask exists().
    QByteArray bytes() const {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
};

// A file as the suite's installer and an older version of the module leave it: comments, blank
// lines, odd spacing, a CNPJ section, an accented value in Windows-1252, LF-only last lines.
const QByteArray kSample =
    "; settings of the module\r\n"
    "[PATH]\r\n"
    "FILETESTE2014=c:\\zovran\\teste\\\r\n"
    "  FileProducao2014 =  c:\\zovran\\prod\\  \r\n"
    "XSDOFICIAL=\"C:\\Arquivos de Programas\\xsd\"\r\n"
    "\r\n"
    "[12.345.678/0001-90]\r\n"
    "DIR2014=C:\\TULK\\ARQ2014\\\r\n"
    "SIAFI_CODIGO=S\xc3O PAULO\r\n"
    "SIAFI_ITEM=12\r\n"
    "linha sem igual\r\n"
    "\r\n"
    "[ Outra Se\xe7\xe3o ]\n"
    "X=1\n"
    "x=2\n"
    "[path]\r\n"
    "FILETESTE2014=segunda\r\n";

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndValuesTrimmedAndUnquoted) {
    put(kSample);
    IniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // Names match without case beyond ASCII too: "[ Outra Seção ]", stored in Windows-1252, is
    // found as "  OUTRA SEÇÃO ", with the blanks dropped on both sides. The stored byte C3 has to
    // come back as "Ã". The text "<default>" occurs nowhere in the sample, so getting it proves
    // that nothing was found.
    const Case cases[] = {
        {"PATH", "FILETESTE2014", "c:\\zovran\\teste\\"},
        {"path", "fileteste2014", "c:\\zovran\\teste\\"},          // first section of the name wins
        {"PATH", "FILEPRODUCAO2014", "c:\\zovran\\prod\\"},        // blanks around name and value
        {"PATH", "XSDOFICIAL", "C:\\Arquivos de Programas\\xsd"},  // enclosing quotes removed
        {"12.345.678/0001-90", "DIR2014", "C:\\TULK\\ARQ2014\\"},  // "/" and "." in the name
        {"12.345.678/0001-90", "SIAFI_CODIGO", QString::fromUtf8("SÃO PAULO")},
        {"outra seção", "x", "1"},  // first key of the name wins
        {"  OUTRA SEÇÃO ", "X", "1"},
        {"PATH", "DIR2014", "<default>"},  // key of another section
        {"12.345.678/0001-90", "linha sem igual", "<default>"},
        {"NENHUMA", "DIR2014", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<default>"), c.expected)
            << c.section << " / " << c.key;
}

// The value -99 doubles as a marker: a case that expects it holds text that is no valid integer,
// so readInteger and readBool must both hand back the caller's default.
TEST_F(IniFileTest, IntegersAndBooleansFollowTheProfileRules) {
    struct Case {
        const char* text;
        int asInt;
        bool asBoolDefaultTrue;
    };
    // Hexadecimal is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1, while decimal is held to
    // the int range: 2147483647 passes and 2147483648, one more, is refused. For booleans any
    // valid number but 0 is true, -1 and 7 included.
    const Case cases[] = {
        {"12", 12, true},          {"-1", -1, true},         {"+7", 7, true},
        {"0", 0, false},           {"1", 1, true},           {"$FF", 255, true},
        {"0x10", 16, true},        {"0XffFFffFF", -1, true}, {"2147483647", 2147483647, true},
        {"2147483648", -99, true},  // out of range: default
        {"12a", -99, true},         // trailing text: default
        {"true", -99, true},        // not a number: default
        {"", -99, true},            // empty: default
        {" 5 ", 5, true},           // trimmed when read
    };
    for (const auto& c : cases) {
        // Several rounds write files of equal size ("12", "-1" and "+7" have two characters each),
        // so the size alone cannot tell a round from the one before.
        put(QByteArray("[A]\r\nK=") + c.text + "\r\n");
        IniFile ini(path());
        EXPECT_EQ(ini.readInteger("A", "K", -99), c.asInt) << c.text;
        EXPECT_EQ(ini.readBool("A", "K", true), c.asBoolDefaultTrue) << c.text;
        // With a default of true, unreadable text looks just like a non-zero number. Asking again
        // with false tells the two apart.
        if (c.asInt == -99) EXPECT_FALSE(ini.readBool("A", "K", false)) << c.text;
    }
    // The file of the last round is still there, so section A exists and only the key is missing.
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("A", "MISSING", 42), 42);
    EXPECT_TRUE(ini.readBool("A", "MISSING", true));
}

TEST_F(IniFileTest, WritingAKeyChangesOnlyItsLine) {
    put(kSample);
    IniFile ini(path());
    // The key is asked in lower case, yet the line must keep its own spelling, SIAFI_ITEM.
    ASSERT_TRUE(ini.writeString("12.345.678/0001-90", "siafi_item", "3"));
    // This copy is carried through the test and changed along with the file, so each comparison
    // also shows that the earlier writes were kept and the other lines left alone.
    QByteArray expected = kSample;
    expected.replace("SIAFI_ITEM=12\r\n", "SIAFI_ITEM=3\r\n");
    EXPECT_EQ(bytes(), expected);

    // A line with odd blanks keeps what stands before "=" and its own (LF) terminator.
    ASSERT_TRUE(ini.writeString("PATH", "FileProducao2014", "d:\\novo\\"));
    // The blanks after "=" and those at the end of the line go with the old value; the two leading
    // blanks and the one before "=" stay.
    expected.replace("  FileProducao2014 =  c:\\zovran\\prod\\  \r\n", "  FileProducao2014 =d:\\novo\\\r\n");
    EXPECT_EQ(bytes(), expected);
    // Only the first of "X=1" and "x=2" is rewritten, which is also the one a read returns;
    // changing the second would leave the new value unseen.
    ASSERT_TRUE(ini.writeInteger("Outra Seção", "X", 5));
    expected.replace("X=1\n", "X=5\n");
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(ini.readInteger("outra seção", "x"), 5);
}

TEST_F(IniFileTest, NewKeysGoAtTheEndOfTheirSectionAndNewSectionsAtTheEndOfTheFile) {
    put(kSample);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("12.345.678/0001-90", "DIR2015", "C:\\TULK\\ARQ2015\\"));
    QByteArray expected = kSample;
    // The key goes after the last line with text and before the blank line, so the blank line
    // still separates the two sections.
    expected.replace("linha sem igual\r\n", "linha sem igual\r\nDIR2015=C:\\TULK\\ARQ2015\\\r\n");
    EXPECT_EQ(bytes(), expected);

    ASSERT_TRUE(ini.writeBool("98.765.432/0001-10", "FLAG", true));
    // The sample ends with a line end, so the header follows directly, with no blank line put
    // between.
    expected += "[98.765.432/0001-10]\r\nFLAG=1\r\n";
    EXPECT_EQ(bytes(), expected);
    ASSERT_TRUE(ini.writeBool("98.765.432/0001-10", "OFF", false));
    expected += "OFF=0\r\n";
    EXPECT_EQ(bytes(), expected);
    EXPECT_TRUE(ini.readBool("98.765.432/0001-10", "FLAG"));
    // The default is the opposite of the stored 0, so false can only come from the file.
    EXPECT_FALSE(ini.readBool("98.765.432/0001-10", "OFF", true));
}

TEST_F(IniFileTest, CreatesTheFileAndWritesWindows1252WithCrLf) {
    // Constructing the object does not create the file. While it is missing, reads give the
    // default, and the first write creates it.
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("PATH", "XSDOFICIAL", "d"), "d");
    EXPECT_FALSE(ini.sectionExists("PATH"));
    ASSERT_TRUE(ini.writeString("PATH", "XSDOFICIAL", QString::fromUtf8("C:\\Coletor Ação\\xsd")));
    EXPECT_TRUE(ini.exists());
    // "ç" and "ã" take one byte each, E7 and E3; UTF-8 would take two for each.
    EXPECT_EQ(bytes(), QByteArray("[PATH]\r\nXSDOFICIAL=C:\\Coletor A\xe7\xe3o\\xsd\r\n"));
    // A value that would break the line apart is kept on one line.
    ASSERT_TRUE(ini.writeString("PATH", "N", "a\r\nb"));
    // CR and LF each become one blank, hence two between "a" and "b". Left as they were, "b" would
    // start a line of its own.
    EXPECT_EQ(ini.readString("PATH", "N"), "a  b");
    EXPECT_EQ(ini.keys("PATH"), (QStringList{"XSDOFICIAL", "N"}));
}

TEST_F(IniFileTest, AppendsAfterALastLineWithoutTerminator) {
    put("[A]\r\nK=1");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("A", "L", "2"));
    // The open last line is closed first; otherwise the two keys would run together as "K=1L=2".
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nK=1\r\nL=2\r\n"));
    put("[A]\r\nK=1");
    ASSERT_TRUE(ini.writeString("A", "K", "9"));
    // Replacing a value keeps the line's ending even when it has none.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nK=9"));
    ASSERT_TRUE(ini.writeString("B", "K", "1"));
    // A new section closes the open last line in the same way, so its header starts at the
    // beginning of a line.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nK=9\r\n[B]\r\nK=1\r\n"));
}

TEST_F(IniFileTest, ListsEraseAndDelete) {
    put(kSample);
    IniFile ini(path());
    // "[PATH]" and "[path]" count as one name, listed once in the spelling that comes first.
    EXPECT_EQ(ini.sections(), (QStringList{"PATH", "12.345.678/0001-90", QString::fromUtf8("Outra Seção")}));
    EXPECT_EQ(ini.keys("path"), (QStringList{"FILETESTE2014", "FileProducao2014", "XSDOFICIAL"}));
    // "X" and "x" are one key, listed once.
    EXPECT_EQ(ini.keys(QString::fromUtf8("OUTRA SEÇÃO")), (QStringList{"X"}));
    EXPECT_TRUE(ini.keys("NENHUMA").isEmpty());
    EXPECT_TRUE(ini.valueExists("12.345.678/0001-90", "dir2014"));
    EXPECT_FALSE(ini.valueExists("12.345.678/0001-90", "DIR2015"));

    // Deleting a key removes all its lines in that section (a second "x" would surface otherwise).
    ASSERT_TRUE(ini.deleteKey(QString::fromUtf8("Outra Seção"), "X"));
    EXPECT_FALSE(ini.valueExists(QString::fromUtf8("Outra Seção"), "X"));
    QByteArray expected = kSample;
    // The section header stays although no key is left under it.
    expected.replace("X=1\nx=2\n", "");
    EXPECT_EQ(bytes(), expected);

    // Erasing a section removes every section of that name with its lines, comments included.
    ASSERT_TRUE(ini.eraseSection("Path"));
    EXPECT_FALSE(ini.sectionExists("PATH"));
    // The comment ahead of the first header belongs to no section and survives, while the blank
    // line that closed the first "[PATH]" goes with it.
    EXPECT_EQ(bytes(), QByteArray("; settings of the module\r\n"
                                  "[12.345.678/0001-90]\r\n"
                                  "DIR2014=C:\\TULK\\ARQ2014\\\r\n"
                                  "SIAFI_CODIGO=S\xc3O PAULO\r\n"
                                  "SIAFI_ITEM=12\r\n"
                                  "linha sem igual\r\n"
                                  "\r\n"
                                  "[ Outra Se\xe7\xe3o ]\n"));
    // Erasing or deleting what is not there counts as success.
    EXPECT_TRUE(ini.eraseSection("NENHUMA"));
    EXPECT_TRUE(ini.deleteKey("NENHUMA", "X"));
}

TEST_F(IniFileTest, SeesChangesMadeByAnotherWriter) {
    put("[A]\r\nK=1\r\n");
    IniFile reader(path());
    EXPECT_EQ(reader.readString("A", "K"), "1");
    // The new content has the same size as the old, so the reader, which has already read the file
    // once, cannot notice the change by size.
    IniFile(path()).writeString("A", "K", "2");
    EXPECT_EQ(reader.readString("A", "K"), "2");
}

TEST_F(IniFileTest, AnUnchangedFileIsParsedOnce) {
    put(kSample);
    // With a fresh stamp the file would be parsed again, and the count below would not hold.
    setTime(aMinuteAgo());
    // The counter is shared by all instances, so the test measures the difference and not the
    // total.
    const int before = IniFile::parseCount();
    IniFile a(path());
    IniFile b(dir.path() + "/./ZOVRAN.INI");  // another spelling of the same file
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.readString("PATH", "XSDOFICIAL"), "C:\\Arquivos de Programas\\xsd");
        EXPECT_EQ(b.readInteger("12.345.678/0001-90", "SIAFI_ITEM"), 12);
        EXPECT_TRUE(a.sectionExists("Outra Seção"));
        EXPECT_EQ(b.keys("PATH").size(), 3);
    }
    // Eighty lookups through two objects and two spellings of the path cost one parse, so the
    // cache must recognise the file itself and not the text of its path.
    EXPECT_EQ(IniFile::parseCount() - before, 1);
}

TEST_F(IniFileTest, AChangedFileIsParsedAgain) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        QByteArray next;
        const char* value;
        std::chrono::nanoseconds later;  // the second modification time, after the first
        bool fresh;                      // the first modification time is now, not a minute ago
    } cases[] = {
        {"same size, later time", "[A]\r\nK=2\r\n", "2", 1s, false},
        {"other size, same time", "[A]\r\nK=22\r\n", "22", 0ns, false},
        {"same size, time a nanosecond later", "[A]\r\nK=3\r\n", "3", 1ns, false},
        {"same size and time, written just now", "[A]\r\nK=4\r\n", "4", 0ns, true},
    };
    // The first content has 10 bytes. "K=22" makes 11, so the size gives it away under an equal
    // stamp; the nanosecond case would be missed if stamps were compared in whole seconds. In the
    // last case size and stamp are both equal, and only the stamp's being recent makes the file be
    // read again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("[A]\r\nK=1\r\n");
        // Fresh: two writes within one tick of the file system's clock leave the same stamp.
        const auto first = c.fresh ? std::filesystem::last_write_time(fsPath()) : aMinuteAgo();
        setTime(first);
        // A temporary object fills the cache and another one reads below, so what is tested is
        // shared between instances.
        EXPECT_EQ(IniFile(path()).readString("A", "K"), "1");
        put(c.next);
        setTime(first + c.later);
        EXPECT_EQ(IniFile(path()).readString("A", "K"), c.value);
    }
}

TEST_F(IniFileTest, AWriteIsSeenByEveryReader) {
    put("[A]\r\nK=1\r\n");
    // The old stamp allows the first read to be cached, so the later reads show that cached
    // content gives way to a write, a deletion and the loss of the file.
    setTime(aMinuteAgo());
    IniFile reader(path());
    EXPECT_EQ(reader.readString("A", "K"), "1");
    ASSERT_TRUE(IniFile(path()).writeString("A", "K", "2"));
    EXPECT_EQ(reader.readString("A", "K"), "2");
    ASSERT_TRUE(IniFile(path()).deleteKey("A", "K"));
    EXPECT_FALSE(reader.valueExists("A", "K"));
    QFile::remove(path());
    EXPECT_EQ(reader.readString("A", "K", "gone"), "gone");
}

TEST_F(IniFileTest, AFailedWriteReportsAndLeavesNothing) {
    // Writing creates a missing file but not a missing folder, which makes this a failure that can
    // be had on any platform.
    IniFile ini(dir.filePath("missing-folder/ZOVRAN.INI"));
    EXPECT_FALSE(ini.writeString("A", "K", "1"));
    EXPECT_FALSE(ini.lastError().isEmpty());
    EXPECT_FALSE(ini.exists());
}

}  // namespace
