// The LDO's data: the fiscal targets and debts from their tables or, when a table is empty, from
// the PPA/LDO module's data file (read hardened, columns by name in any case), the laws of the
// updated file with their dates bound, the quadrimestre's first day and the law number form.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/FixtureLdo.h"

#include "core/planning/Ldo.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zovran;
using namespace zovran::planning;

namespace {

// Expected amounts come from text and not from a double literal, so a value such as 125000.40 is
// compared as an exact decimal.
Decimal dec(const char* text) { return Decimal::parse(QString::fromLatin1(text)); }

class DadosLdo : public ::testing::Test {
protected:
    // Builds a new database from the fixture plan plus the case's SQL and opens the transaction
    // the loaders read through. db_ is replaced before tx_, so a test that calls this more than
    // once must drop tx_ first, or the old transaction would outlive its database.
    void abre(const QString& extra) {
        db_ = test::TestDatabase::withSchema(QString::fromUtf8(test::kPlanejamentoSql) + extra);
        tx_ = std::make_unique<db::Transaction>(db_->connection());
    }
    db::Transaction& tx() { return *tx_; }
    // The closing slash is needed: grava joins the file name straight onto this text.
    QString pasta() const { return dados_.path() + u'/'; }
    void grava(const QString& nome, const QByteArray& bytes) {
        // A fatal assertion leaves only this helper; the test is marked as failed but goes on
        // after the call.
        ASSERT_TRUE(test::gravaArquivoLdo(pasta() + nome, bytes));
    }

    // The order of these members matters: they are destroyed in reverse, so the transaction ends
    // before its database goes, and the folder is removed last.
    QTemporaryDir dados_;
    std::unique_ptr<test::TestDatabase> db_;
    std::unique_ptr<db::Transaction> tx_;
};

// The column names are in mixed case on purpose, while the error for a missing column spells it
// VCRRA; a file built with them is read only if the lookup ignores case.
const char* const kCamposMetas =
    "<FIELD attrname=\"cod\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"Vcrra\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>";

}  // namespace

TEST_F(DadosLdo, TablesGiveTheFirstRowOfEachKeyAndIgnoreTheFiles) {
    abre(QString::fromUtf8(test::kLdoSql));
    // A file beside a table that has rows is not read (not even parsed).
    grava(ARQUIVO_LDO_METAS, "not a packet");
    grava(ARQUIVO_LDO_DIVIDAS, "not a packet");
    const ValoresLdo metas = CARREGA_METAS_FISCAIS_LDO(tx(), pasta());
    EXPECT_EQ(metas.origem, ValoresLdo::Origem::Tabela);
    // The codes are 1, 2, 3, 5 and 6: the loader keeps code 2 as well, and choosing the codes that
    // matter is left to its caller.
    EXPECT_EQ(metas.porCodigo.size(), 5);
    EXPECT_EQ(metas.valor(1), dec("1234.5"));
    EXPECT_EQ(metas.valor(5), dec("-35000.125"));
    // A code without a row gives no value at all, which callers can tell apart from an amount of
    // zero.
    EXPECT_EQ(metas.valor(4), std::nullopt);
    const ValoresLdo dividas = CARREGA_DIVIDAS_LDO(tx(), pasta());
    EXPECT_EQ(dividas.origem, ValoresLdo::Origem::Tabela);
    EXPECT_EQ(dividas.valor(1), dec("850000"));
    EXPECT_EQ(dividas.valor(2), dec("125000.40"));
}

TEST_F(DadosLdo, ANullAmountIsZeroAndARowWithoutKeyKeepsTheFileAway) {
    abre(QStringLiteral("INSERT INTO LDO_ZOVRAN (CODIGO, VALOR) VALUES (2, NULL);\n"));
    grava(ARQUIVO_LDO_DIVIDAS, test::pacoteLdo("<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/>"
                                               "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/>",
                                               {"CODIGO=\"1\" VALOR=\"10\""}));
    const ValoresLdo dividas = CARREGA_DIVIDAS_LDO(tx(), pasta());
    EXPECT_EQ(dividas.origem, ValoresLdo::Origem::Tabela);
    EXPECT_EQ(dividas.valor(2), Decimal());
    // Code 1 is only in the file, with 10. Its absence shows that the two sources are not merged:
    // one row in the table is enough to leave the file out.
    EXPECT_EQ(dividas.valor(1), std::nullopt);
}

TEST_F(DadosLdo, EmptyTablesWithoutFilesGiveNothing) {
    abre({});
    // A missing data file is not an error: the loader returns normally, with an origin that says
    // nothing was found.
    EXPECT_EQ(CARREGA_METAS_FISCAIS_LDO(tx(), pasta()).origem, ValoresLdo::Origem::Nenhuma);
    EXPECT_TRUE(CARREGA_METAS_FISCAIS_LDO(tx(), pasta()).porCodigo.isEmpty());
    EXPECT_EQ(CARREGA_DIVIDAS_LDO(tx(), pasta()).origem, ValoresLdo::Origem::Nenhuma);
}

TEST_F(DadosLdo, EmptyTablesReadTheDataFiles) {
    abre({});
    // Columns named in other cases; key 3 twice (the first row counts), a row without a key, a
    // key written as text, a currency with more than four places rounded as the currency reading
    // does.
    grava(ARQUIVO_LDO_METAS, test::pacoteLdo(QString::fromLatin1(kCamposMetas),
                                             {"cod=\"1\" Vcrra=\"1234.5\"", "cod=\"3\" Vcrra=\"77.125\"",
                                              "cod=\"3\" Vcrra=\"1\"", "Vcrra=\"9\"", "cod=\"6\" Vcrra=\"0.00005\""}));
    grava(ARQUIVO_LDO_DIVIDAS,
          test::pacoteLdo("<FIELD attrname=\"Codigo\" fieldtype=\"string\" WIDTH=\"5\"/>"
                          "<FIELD attrname=\"valor\" fieldtype=\"r8\"/>",
                          {"Codigo=\" 2\" valor=\"125000.4\"", "Codigo=\"1\"", "Codigo=\"X\" valor=\"5\""}));
    const ValoresLdo metas = CARREGA_METAS_FISCAIS_LDO(tx(), pasta());
    EXPECT_EQ(metas.origem, ValoresLdo::Origem::Arquivo);
    // Five rows leave three codes, 1, 3 and 6: the second row of code 3 and the row without a code
    // are dropped.
    EXPECT_EQ(metas.porCodigo.size(), 3);
    EXPECT_EQ(metas.valor(1), dec("1234.5"));
    EXPECT_EQ(metas.valor(3), dec("77.125"));
    // 0.00005 has five places and is rounded to four, the half going up to 0.0001; cut off
    // instead, it would be zero.
    EXPECT_EQ(metas.valor(6), dec("0.0001"));
    const ValoresLdo dividas = CARREGA_DIVIDAS_LDO(tx(), pasta());
    EXPECT_EQ(dividas.origem, ValoresLdo::Origem::Arquivo);
    // The key \" 2\" is read as 2 in spite of its blank, and \"X\", which is no number, loses its
    // row without an error.
    EXPECT_EQ(dividas.porCodigo.size(), 2);
    EXPECT_EQ(dividas.valor(2), dec("125000.4"));
    EXPECT_EQ(dividas.valor(1), Decimal());  // a null amount
}

TEST_F(DadosLdo, BadDataFilesAreRefused) {
    abre({});
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* trecho;  // a piece of the error's text
    };
    // The amount column is a string here, so the entity's content could be taken as a value if the
    // DOCTYPE were accepted; the loader must stop with an error that names the data file.
    const QByteArray entidade =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"VCRRA\" fieldtype=\"string\" WIDTH=\"200\"/></FIELDS></METADATA>"
        "<ROWDATA><ROW COD=\"1\" VCRRA=\"&x;\"/></ROWDATA></DATAPACKET>";
    // The last case is one byte over the size limit and holds only blanks; the word expected in
    // its error is about the size, so the refusal does not come from parsing the content.
    const std::vector<Caso> casos{
        {"a DOCTYPE with an outside entity", entidade, "LDOMETAS.XML"},
        {"not XML", "COD;VCRRA\n1;10\n", "LDOMETAS.XML"},
        {"no amount column", test::pacoteLdo("<FIELD attrname=\"COD\" fieldtype=\"i4\"/>", {"COD=\"1\""}),
         "Field 'VCRRA' not found"},
        {"an amount that is not a number",
         test::pacoteLdo("<FIELD attrname=\"COD\" fieldtype=\"i4\"/><FIELD attrname=\"VCRRA\" fieldtype=\"string\" "
                         "WIDTH=\"10\"/>",
                         {"COD=\"1\" VCRRA=\"muito\""}),
         "VCRRA"},
        {"too big", QByteArray(int(kTamanhoMaximoArquivoLdo) + 1, ' '), "bytes"},
    };
    // grava truncates the file, so the cases can share one folder and one database with empty
    // tables.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        grava(ARQUIVO_LDO_METAS, c.bytes);
        // The exception is caught by hand because its text is checked too. An exception of another
        // type is not caught here and fails the test.
        try {
            CARREGA_METAS_FISCAIS_LDO(tx(), pasta());
            ADD_FAILURE() << "accepted";
        } catch (const datapacket::PacketError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.trecho))) << e.text().toStdString();
        }
    }
}

TEST_F(DadosLdo, LawsOfTheQuadrimestreAndTheLdoInCodeOrder) {
    abre(QString::fromUtf8(test::kLdoSql));
    // Keeps the loader's order, so the comparisons below check the sorting as well as the
    // selection.
    auto codigos = [](const std::vector<LeiLdo>& leis) {
        std::vector<int> out;
        for (const auto& l : leis) out.push_back(l.CODLEI);
        return out;
    };
    // Both days included: law 5 starts on the last day, law 6 the day after, law 3 before.
    EXPECT_EQ(codigos(CARREGA_LEIS_LDO(tx(), QDate(2015, 1, 1), QDate(2015, 4, 30))), (std::vector<int>{2, 4, 5}));
    // Ending one day earlier drops law 5, which starts on 30 April.
    EXPECT_EQ(codigos(CARREGA_LEIS_LDO(tx(), QDate(2015, 3, 1), QDate(2015, 4, 29))), (std::vector<int>{2, 4}));
    // Law 6 starts on 1 May, the first day of this range. Law 2, the LDO's entry, is in the result
    // whatever the range.
    EXPECT_EQ(codigos(CARREGA_LEIS_LDO(tx(), QDate(2015, 5, 1), QDate(2015, 8, 31))), (std::vector<int>{2, 6}));
    // A null first day selects no alteration (the LDO's entry stays).
    EXPECT_EQ(codigos(CARREGA_LEIS_LDO(tx(), QDate(), QDate(2015, 4, 30))), (std::vector<int>{2}));
    const auto leis = CARREGA_LEIS_LDO(tx(), QDate(2015, 1, 1), QDate(2015, 4, 30));
    // Fatal, because the elements are indexed below.
    ASSERT_EQ(leis.size(), 3u);
    EXPECT_EQ(leis[0].MODULO, QStringLiteral("LDO"));
    EXPECT_EQ(leis[0].LEI, QStringLiteral("210"));
    EXPECT_EQ(leis[0].DTLEI, QDate(2014, 7, 10));
    EXPECT_EQ(leis[1].MODULO, QStringLiteral("ALT"));
    // The register code comes back as text: the fixture sets it to 100 + CODLEI, so law 4 has 104.
    EXPECT_EQ(leis[1].CODIGO, QStringLiteral("104"));
}

TEST_F(DadosLdo, FirstDayOfTheQuadrimestre) {
    // mes is the last month of the quadrimestre. For 04 the LDO's start of effect counts, with 1
    // January when it or the entry is missing; for 08 an earlier start of effect is ignored and
    // the answer is 1 May.
    struct Caso {
        const char* nome;
        const char* sql;
        const char* mes;
        QDate inicio;
    } casos[] = {
        {"the LDO's start of effect", "", "04", QDate(2015, 1, 1)},
        {"an earlier start of effect", "UPDATE PPA_CADASTRO SET VIGINI = '2014-11-15' WHERE CODLEI = 2;", "04",
         QDate(2014, 11, 15)},
        {"no start of effect", "UPDATE PPA_CADASTRO SET VIGINI = NULL WHERE CODLEI = 2;", "04", QDate(2015, 1, 1)},
        {"no LDO entry", "DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO';", "04", QDate(2015, 1, 1)},
        {"second quadrimestre", "UPDATE PPA_CADASTRO SET VIGINI = '2014-11-15' WHERE CODLEI = 2;", "08",
         QDate(2015, 5, 1)},
        {"third quadrimestre", "", "12", QDate(2015, 9, 1)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abre(QString::fromLatin1(c.sql));
        EXPECT_EQ(inicioQuadrimestreLdo(tx(), QString::fromLatin1(c.mes), QStringLiteral("2015")), c.inicio);
        // The transaction must go before the next abre replaces the database it belongs to.
        tx_.reset();
    }
}

// Everything but the digits is dropped from the number, and the year is that of the law's date:
// 12.345-A of 2014 gives 12345/2014. A text without digits leaves the part before the slash empty;
// nothing is put in its place here.
TEST(NumeroLeiLdo, DigitsAndTheLawsYear) {
    struct Caso {
        const char* lei;
        QDate data;
        const char* numero;
    } casos[] = {
        {"12.345-A", QDate(2014, 6, 1), "12345/2014"},
        {"210", QDate(2014, 7, 10), "210/2014"},
        {"S/N", QDate(2015, 2, 1), "/2015"},
        {"77", QDate(), "77/1899"},  // no date: the year of the empty date
    };
    for (const Caso& c : casos)
        EXPECT_EQ(numeroLeiAtualizada(QString::fromLatin1(c.lei), c.data), QString::fromLatin1(c.numero)) << c.lei;
}
