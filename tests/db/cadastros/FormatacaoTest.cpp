// The shared formatting routines of the cadastros file: number-and-year texts, postal codes,
// documents and the contract modality, plus the supplier-document correction on a real database.
#include "db/cadastros/Fixture.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::cadastros;

// The two-digit years pivot between 30 and 31: "7/30" becomes 2030 and "7/31" becomes 1931. One
// digit counts from 2000, so "12/5" gives 2005. The second argument is the year used when the part
// after the slash holds no digits, as in "3/ABC". Without a slash the same digits serve as number
// and year, "88" giving "88/1988".
TEST(Formata, NumberAndYear) {
    const std::pair<const char*, const char*> casos[] = {
        {"45/99", "45/1999"},  {"123/2014", "123/2014"}, {"12/5", "12/2005"},  {"12/14", "12/2014"},
        {"  7/31 ", "7/1931"}, {"7/30", "7/2030"},       {"PROC 12", "/2012"}, {"88", "88/1988"},
        {"3/ABC", "3/2015"},   {"ABC", "0/0000"},        {"", "0/0000"},       {"5", "5/2005"},
        {"A-B", "0/0000"},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(FORMATA(QString::fromUtf8(entrada), QStringLiteral("2015")), QString::fromUtf8(esperado)) << entrada;
}

TEST(Formata, PostalCodeInTheCourtsForm) {
    // The routine edits its argument in place. Exactly eight digits are accepted, whatever the
    // punctuation; on refusal the text must come back as it was, as "0131010" does.
    const std::tuple<const char*, bool, const char*> casos[] = {
        {"01310-100", true, "01310-100"}, {"01.310-100", true, "01310-100"}, {"01310100", true, "01310-100"},
        {"0131010", false, "0131010"},    {"013101000", false, "013101000"}, {"", false, ""},
    };
    for (const auto& [entrada, aceito, esperado] : casos) {
        QString t = QString::fromUtf8(entrada);
        EXPECT_EQ(FORMATA_CEP(t), aceito) << entrada;
        EXPECT_EQ(t, QString::fromUtf8(esperado)) << entrada;
    }
}

TEST(Formata, DocumentsAndModality) {
    // Eleven digits take the CPF mask and fourteen the CNPJ mask. A fifteenth digit is cut off,
    // and twelve digits give an empty text.
    const std::pair<const char*, const char*> docs[] = {
        {"12345678909", "123.456.789-09"},
        {"123.456.789-09", "123.456.789-09"},
        {"12345678000195", "12.345.678/0001-95"},
        {"123456780001951", "12.345.678/0001-95"},
        {"123456789012", ""},
        {"", ""},
    };
    for (const auto& [entrada, esperado] : docs)
        EXPECT_EQ(FORMATA_DOCUMENTO(QString::fromUtf8(entrada)), QString::fromUtf8(esperado)) << entrada;

    // Case and trailing words do not matter for "Dispensa". An empty text shares code 9 with
    // "Outros", while "Leilão" gives 0.
    const std::pair<const char*, int> modalidades[] = {
        {"", 9},
        {"Dispensa de licitação", 5},
        {"DISPENSA ART. 24", 5},
        {"Inexigibilidade", 6},
        {"Outros", 9},
        {"CONCURSO", 1},
        {"Convite", 2},
        {"Tomada de preços", 3},
        {"Concorrência", 4},
        {"Pregão presencial", 7},
        {"BEC", 8},
        {"Leilão", 0},
    };
    for (const auto& [entrada, codigo] : modalidades)
        EXPECT_EQ(codigoModalidade(QString::fromUtf8(entrada)), codigo) << entrada;
}

TEST(Formata, SupplierDocumentsAreRewrittenOnlyWhenTheyChange) {
    // Supplier 22 guards against data loss: its twelve digits format to an empty text, which must
    // not replace the stored value. Only 20 and 21 change, hence the count of 2.
    test::MunicipioCadastros m(
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (20, 'BARE CPF', '98765432100');\n"
                       "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (21, 'BARE CNPJ', '11222333000181');\n"
                       "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (22, 'TWELVE', '123456789012');\n"));
    // Suppliers 10 and 11 are already punctuated; 12 has no document.
    EXPECT_EQ(CORRIGE_DOCUMENTOS_FORNECEDORES(m.cn()), 2);
    std::map<int, QString> docs;
    for (const auto& r : db::query(m.cn(), "SELECT CODIF, INSMF FROM DESFOR"))
        docs[r["CODIF"].toInt()] = r["INSMF"].toString();
    EXPECT_EQ(docs[20], "987.654.321-00");
    EXPECT_EQ(docs[21], "11.222.333/0001-81");
    EXPECT_EQ(docs[22], "123456789012");
    EXPECT_EQ(docs[10], "12.345.678/0001-95");
    EXPECT_EQ(docs[12], "");
}
