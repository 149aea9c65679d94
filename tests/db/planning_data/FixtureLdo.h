#pragma once
// The LDO's data on top of the fixture plan of 2015 (Fixture.h): the register entry codes of the
// laws (100 + CODLEI), the four fiscal targets with an extra code 2 that no file reads (1234.5,
// 1 200 000, a negative primary result with a half cent to round, a nominal result), and both
// debts (funded 850 000, floating 125 000.40).
//
// And the fallback data files of the PPA/LDO module in the data packet's XML form, written by the
// tests into a data folder of their own.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace zovran::test {

inline const char* kLdoSql = R"SQL(
UPDATE PPA_CADASTRO SET CODIGO = 100 + CODLEI;
INSERT INTO LDO_META (COD, VCRRA) VALUES (1, 1234.5);
INSERT INTO LDO_META (COD, VCRRA) VALUES (2, 999.99);
INSERT INTO LDO_META (COD, VCRRA) VALUES (3, 1200000);
INSERT INTO LDO_META (COD, VCRRA) VALUES (5, -35000.125);
INSERT INTO LDO_META (COD, VCRRA) VALUES (6, 42000.0049);
INSERT INTO LDO_ZOVRAN (CODIGO, VALOR) VALUES (1, 850000);
INSERT INTO LDO_ZOVRAN (CODIGO, VALOR) VALUES (2, 125000.40);
)SQL";

// A packet of two fields and its rows (each row the attribute text of one ROW element).
inline QByteArray pacoteLdo(const QString& campos, const QStringList& linhas) {
    QByteArray b = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    b += campos.toUtf8();
    b += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (const QString& l : linhas) b += "<ROW " + l.toUtf8() + "/>";
    b += "</ROWDATA></DATAPACKET>\n";
    return b;
}

inline bool gravaArquivoLdo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

}  // namespace zovran::test
