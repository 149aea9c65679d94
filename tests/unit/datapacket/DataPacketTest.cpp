// The client-dataset data packet: what is written is read back exactly, outside packets in the
// platform's own form are read, and hostile or broken documents are refused.
#include "platform/datapacket/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran::datapacket;
using zovran::Decimal;

namespace {

// Only the string field has a width that matters to the comparison. A new field type belongs here
// too, or the round trip would not cover it.
QList<FieldDef> allTypes() {
    return {{"S", FieldType::String, 20}, {"B", FieldType::Boolean},  {"I", FieldType::Integer},
            {"L", FieldType::Int64},      {"D", FieldType::Date},     {"T", FieldType::Time},
            {"DT", FieldType::DateTime},  {"C", FieldType::Currency}, {"F", FieldType::Float},
            {"M", FieldType::Memo},       {"BL", FieldType::Blob}};
}

void expectSameTable(const Table& a, const Table& b) {
    ASSERT_EQ(a.fields().size(), b.fields().size());
    // Field order counts as well as content, because the two lists are compared position by
    // position.
    for (int i = 0; i < a.fields().size(); ++i) {
        EXPECT_EQ(a.fields()[i].name, b.fields()[i].name);
        EXPECT_EQ(a.fields()[i].type, b.fields()[i].type) << a.fields()[i].name.toStdString();
        // Width is compared for strings only, so a reader may report another width for the
        // remaining types.
        if (a.fields()[i].type == FieldType::String) EXPECT_EQ(a.fields()[i].width, b.fields()[i].width);
    }
    ASSERT_EQ(a.rowCount(), b.rowCount());
    for (int r = 0; r < a.rowCount(); ++r)
        for (const FieldDef& f : a.fields()) {
            const Value& va = a.value(r, f.name);
            const Value& vb = b.value(r, f.name);
            // The index tells which kind of value is held, so a null that comes back as empty text
            // is caught here even if both would be formatted alike.
            EXPECT_EQ(va.index(), vb.index()) << "row " << r << " field " << f.name.toStdString();
            // Comparing the formatted text gives a readable failure message and one comparison for
            // the different kinds of value.
            EXPECT_EQ(formatValue(f.type, va), formatValue(f.type, vb))
                << "row " << r << " field " << f.name.toStdString();
        }
}

}  // namespace

TEST(DataPacket, EveryFieldKindRoundTripsExactly) {
    QByteArray binary;
    // The values 0 to 255 include zero, so code that treats the blob as a C string would cut it at
    // the first byte.
    for (int i = 0; i < 256; ++i) binary.append(char(i));

    Table t(allTypes());
    // Row 0: values that a careless writer damages (markup characters, line breaks inside an
    // attribute, accents, milliseconds, negative money with four places, every byte value).
    int r = t.append();
    t.setValue(r, "S", QString("D'Ávila & \"Cia\" <1>"));
    t.setValue(r, "B", true);
    t.setValue(r, "I", std::int64_t(-2147483647));
    // This is 2^53 + 1, the first positive integer a double cannot hold. A value passed through
    // floating point would come back as 9007199254740992.
    t.setValue(r, "L", std::int64_t(9007199254740993LL));
    t.setValue(r, "D", QDate(2015, 2, 28));
    // The 7 milliseconds need their leading zeros: written as ".7" they would be read as 700.
    t.setValue(r, "T", QTime(23, 59, 58, 7));
    t.setValue(r, "DT", QDateTime(QDate(2016, 12, 31), QTime(14, 30, 5, 120)));
    // The unscaled number and four places give -12345.6789.
    t.setValue(r, "C", Decimal(-123456789, 4));
    // 0.1 has no exact binary form, so enough digits must be written for the same double to be
    // read back.
    t.setValue(r, "F", 0.1);
    // An XML parser turns raw line breaks and tabs inside an attribute into spaces, so the writer
    // has to escape them for this text to survive.
    t.setValue(r, "M", QString("linha 1\r\nlinha 2\tcom tab\n  espaços  "));
    t.setValue(r, "BL", binary);
    // Row 1: every field null.
    t.append();
    // Row 2: empty text is not null; false is not null; zero is not null.
    r = t.append();
    t.setValue(r, "S", QString(""));
    t.setValue(r, "B", false);
    t.setValue(r, "I", std::int64_t(0));
    t.setValue(r, "M", QString(""));
    // The empty blob must come back as empty bytes and not as null, like the empty texts above.
    t.setValue(r, "BL", QByteArray());

    const Table back = read(write(t));
    expectSameTable(t, back);
    // These checks look at the read table directly, so they do not depend on the comparison helper
    // being right about nulls.
    EXPECT_TRUE(back.isNull(1, "S"));
    EXPECT_FALSE(back.isNull(2, "S"));
    EXPECT_EQ(back.text(0, "M"), QString("linha 1\r\nlinha 2\tcom tab\n  espaços  "));
    EXPECT_EQ(back.bytes(0, "BL"), binary);
    EXPECT_EQ(back.dateTime(0, "DT"), QDateTime(QDate(2016, 12, 31), QTime(14, 30, 5, 120)));
    EXPECT_EQ(back.decimal(0, "C"), Decimal(-123456789, 4));
    // Written a second time the bytes do not drift.
    EXPECT_EQ(write(back), write(t));
}

TEST(DataPacket, ReadsThePlatformFormWithAnsiTextAndNoEncodingDeclaration) {
    // As a single-byte program writes it: no encoding named, accents in Windows-1252.
    QByteArray xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CONTA\" fieldtype=\"string\" WIDTH=\"18\"/>"
        "<FIELD attrname=\"DESCR\" fieldtype=\"string\" WIDTH=\"90\"/>"
        "<FIELD attrname=\"FUNCAO\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/>"
        "<FIELD attrname=\"QTD\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"QUANDO\" fieldtype=\"dateTime\"/>"
        "</FIELDS><PARAMS LCID=\"1046\"/></METADATA><ROWDATA>"
        "<ROW CONTA=\"111110100\" DESCR=\"CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CONSOLIDA\xC7\xC3O\" "
        "FUNCAO=\"Registra o somat\xF3rio\" QTD=\"3\" VALOR=\"1234.5\" QUANDO=\"20150612T14:30:05\"/>"
        "<ROW CONTA=\"2\"/>"
        "</ROWDATA></DATAPACKET>";
    // The accent bytes do not form valid UTF-8: 0xC7 opens a two-byte sequence, but 0xC3 cannot
    // continue it. A parser that assumes UTF-8 would refuse the document.
    const Table t = read(xml);
    ASSERT_EQ(t.rowCount(), 2);
    // "bin.hex" alone does not settle the type: the subtype "Text" makes it a memo and not a blob.
    EXPECT_EQ(t.fields()[2].type, FieldType::Memo);
    // The field is declared as "DESCR" and asked for in lower case, so the lookup must ignore
    // case.
    EXPECT_EQ(t.text(0, "descr"), QString("CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CONSOLIDAÇÃO"));
    EXPECT_EQ(t.text(0, "FUNCAO"), QString("Registra o somatório"));
    EXPECT_EQ(t.integer(0, "QTD"), 3);
    // The amount keeps the places it was written with: "1234.5" becomes 12345 with one place,
    // although the field is declared as r8, and no binary fraction comes between.
    EXPECT_EQ(t.decimal(0, "VALOR"), Decimal(12345, 1));
    EXPECT_EQ(t.dateTime(0, "QUANDO"), QDateTime(QDate(2015, 6, 12), QTime(14, 30, 5)));
    // An attribute missing from the row means null, not empty text.
    EXPECT_TRUE(t.isNull(1, "DESCR"));
}

TEST(DataPacket, AnsiTextIsReadWhateverTheDeclarationLooksLike) {
    // The byte 0xE9 is followed by a quote, which cannot continue a UTF-8 sequence, so the body is
    // recognisable as single-byte text whatever stands before it.
    const QByteArray body =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"9\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW N=\"Jos\xE9\"/></ROWDATA></DATAPACKET>";
    const QByteArray forms[] = {
        body,                                                      // no declaration
        "<?xml version='1.0'?>" + body,                            // single quotes
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n" + body,   // version and standalone
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body,  // declared: taken as declared
    };
    // The forms differ only in what precedes the same body, so a failure points at the handling of
    // the declaration. The message shows the first 40 bytes to tell which one failed.
    for (const QByteArray& xml : forms) {
        const Table t = read(xml);
        ASSERT_EQ(t.rowCount(), 1) << xml.left(40).constData();
        EXPECT_EQ(t.text(0, "N"), QString("José")) << xml.left(40).constData();
    }
    // UTF-8 without a declaration stays UTF-8.
    EXPECT_EQ(read(QByteArray(body).replace("\xE9", "\xC3\xA9")).text(0, "N"), QString("José"));
}

TEST(DataPacket, ChangeLogIsReadAsTheCurrentContent) {
    const QByteArray xml =
        "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"10\"/><FIELD attrname=\"N\" fieldtype=\"i4\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 8 2 0 2 3 0 4\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"1\" A=\"um\" N=\"1\"/><ROW RowState=\"8\" N=\"10\"/>"
        "<ROW RowState=\"2\" A=\"apagado\" N=\"2\"/>"
        "<ROW RowState=\"4\" A=\"novo\" N=\"3\"/>"
        "</ROWDATA></DATAPACKET>";
    const Table t = read(xml);
    // Four stored rows become two. The second carries only N="10" and is merged into the first,
    // which keeps its "um" and loses its old N of 1. The third is dropped as deleted, and the
    // fourth stays as an added row, moving up to index 1.
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.text(0, "A"), QString("um"));
    EXPECT_EQ(t.integer(0, "N"), 10);
    EXPECT_EQ(t.text(1, "A"), QString("novo"));
}

TEST(DataPacket, BrokenOrHostileDocumentsAreRefused) {
    const QByteArray fields =
        "<METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"%1\" WIDTH=\"10\"/></FIELDS></METADATA>";
    // Builds a packet with one field "A" of the given type, so that a case differs from a good
    // document in just one point. The template is copied before the replacement and stays usable
    // for the next case.
    auto packet = [&](const char* type, const char* row) {
        return QByteArray("<DATAPACKET Version=\"2.0\">") + QByteArray(fields).replace("%1", type) + "<ROWDATA>" + row +
               "</ROWDATA></DATAPACKET>";
    };
    // The truncated case stops after 60 bytes: 26 of root tag, 18 of METADATA and FIELDS, and 16
    // more, ending right after "attrname=". The unknown type has no rows, so the field list itself
    // must be checked. "A" and "a" collide because names ignore case.
    struct Case {
        const char* what;
        QByteArray xml;
    } cases[] = {
        {"empty file", ""},
        {"not XML", "ARQUIVO;DATAHORA\r\nx;y"},
        {"truncated", packet("string", "<ROW A=\"x\"/>").left(60)},
        {"other root", "<?xml version=\"1.0\"?><PLANO/>"},
        {"no field list", "<DATAPACKET><ROWDATA/></DATAPACKET>"},
        {"unknown field type", packet("nibble", "")},
        {"integer that is not one", packet("i4", "<ROW A=\"12a\"/>")},
        {"impossible date", packet("date", "<ROW A=\"20150231\"/>")},
        {"bad date-time", packet("dateTime", "<ROW A=\"2015-06-12 10:00\"/>")},
        {"bad boolean", packet("boolean", "<ROW A=\"SIM\"/>")},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"9\"/>"
         "</FIELDS></METADATA><ROWDATA><ROW A=\"&x;\"/></ROWDATA></DATAPACKET>"},
        {"internal entity", "<!DOCTYPE DATAPACKET [<!ENTITY a \"aaaaaaaaaa\">]><DATAPACKET/>"},
        {"duplicate field",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>"
         "<FIELD attrname=\"a\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>"},
    };
    // The type matters: callers can catch PacketError alone, so an error of another kind escaping
    // from a parser or a conversion fails the case.
    for (const Case& c : cases) EXPECT_THROW(read(c.xml), PacketError) << c.what;
}

TEST(DataPacket, TableChecksFieldsAndKindsAndFiltersByExactValue) {
    Table t({{"ARQUIVO", FieldType::String, 255}, {"N", FieldType::Integer}});
    for (const char* name : {"c:\\a.xml", "C:\\A.XML", "c:\\a.xml", "c:\\b.xml"}) {
        // append returns the new row's index, and N stores it, so N equals the row's position, 0
        // to 3, until rows are removed.
        const int r = t.append();
        t.setValue(r, "arquivo", QString(name));  // field names ignore case
        t.setValue(r, "N", std::int64_t(r));
    }
    EXPECT_THROW(t.setValue(0, "NADA", QString("x")), PacketError);
    EXPECT_THROW(t.setValue(0, "N", QString("1")), PacketError);  // text into an integer field
    // The table has four rows, so 9 is out of range and must raise the error, not read past the
    // end.
    EXPECT_THROW(t.value(9, "N"), PacketError);
    // Names that cannot be ROW attributes.
    for (const char* bad : {"", "DATA HORA", "1CAMPO", "a\"b", "RowState"})
        EXPECT_THROW(Table({{bad, FieldType::String, 1}}), PacketError) << bad;

    // Exact match: case and every character count.
    EXPECT_EQ(t.rowsWhere("ARQUIVO", QString("c:\\a.xml")), (std::vector<int>{0, 2}));
    // The filter narrows what rows() returns, and the results are still positions in the whole
    // table: the capital name is found at 1, not at 0.
    t.setFilter("ARQUIVO", QString("C:\\A.XML"));
    EXPECT_EQ(t.rows(), (std::vector<int>{1}));
    // A new filter replaces the former one, and a value that no row has gives an empty list, not
    // an error.
    t.setFilter("N", std::int64_t(7));
    EXPECT_TRUE(t.rows().empty());
    t.clearFilter();
    EXPECT_EQ(t.rows().size(), 4u);

    // Rows 0 and 2 go, and the remaining ones close the gap: old rows 1 and 3 become 0 and 1.
    // Indexes taken before a removal are therefore no longer valid.
    EXPECT_EQ(t.removeWhere("ARQUIVO", QString("c:\\a.xml")), 2);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.text(0, "ARQUIVO"), QString("C:\\A.XML"));
    EXPECT_EQ(t.text(1, "ARQUIVO"), QString("c:\\b.xml"));
}

TEST(DataPacket, FilesAreWrittenWholeAndMissingFilesFail) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ARQZOVRANRECENTE.XML");
    // A missing file is an error, not an empty table, so a caller that accepts a first run without
    // the file has to handle it.
    EXPECT_THROW(loadFromFile(path), PacketError);

    Table t({{"ARQUIVO", FieldType::String, 255}, {"DATAHORA", FieldType::DateTime}});
    int r = t.append();
    t.setValue(r, "ARQUIVO", QString("/saida/ZOVRAN_CONTASCONTABEIS.xml"));
    t.setValue(r, "DATAHORA", QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5)));
    saveToFile(t, path);
    expectSameTable(t, loadFromFile(path));
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ARQZOVRANRECENTE.XML"});

    // A folder that does not exist: the save fails loudly.
    EXPECT_THROW(saveToFile(t, dir.filePath("nao/existe/X.XML")), PacketError);
}
