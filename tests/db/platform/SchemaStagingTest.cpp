// The suite's staging tables as the incorporation writes and deletes them: rows stored with CODIGO 0
// numbered in writing order, the columns of a load and of a previous-year load, the deletions' index,
// and the court's chart in both court databases.
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {

// The columns of an index, in order.
QStringList segmentos(Connection& cn, const QString& indice) {
    // An index the database does not have gives an empty list, so a caller's comparison fails on
    // the missing columns instead of an error being raised here. The name is compared as stored,
    // hence the capitals in the callers.
    QStringList s;
    for (const Row& r : query(cn,
                              "SELECT TRIM(RDB$FIELD_NAME) AS C FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                              "ORDER BY RDB$FIELD_POSITION",
                              {indice}))
        s << r["C"].toString();
    return s;
}

}  // namespace

TEST(StagingSchema, RegisterTablesNumberTheirRowsAndCarryTheLoadColumns) {
    auto db = TestDatabase::withSchema();
    Connection& cn = db->connection();
    // These suffixes build both the table names (QVL_CAD_...) and the index names
    // (IX_CAD_..._CARGA). The count of nine at the end of the test has to change together with
    // this list.
    const char* const tabelas[] = {"APLICACAO",       "BANCARIO",   "FORNECEDOR",      "GENERICA",  "HISTORICO",
                                   "CONVENIOINICIAL", "ADCONVENIO", "CONTRATOINICIAL", "ADCONTRATO"};
    for (const char* t : tabelas) {
        const QString tabela = QStringLiteral("QVL_CAD_") + t;
        SCOPED_TRACE(tabela.toStdString());
        // Both rows are written with CODIGO 0 and are expected back as 1 and 2, so the zero must
        // be replaced before the row is stored.
        for (const char* op : {"INCLUSAO", "ALTERACAO"})
            exec(
                cn,
                QStringLiteral("INSERT INTO %1 (CODIGO, ENTIDADE_TULK, ENTIDADE_ZOVRAN, MES, EXERC, OPERACAO, REENVIO) "
                               "VALUES (0, '7', 101, '03', '2015', ?, NULL)")
                    .arg(tabela),
                {QString::fromLatin1(op)});
        // A null CODIGO is numbered in the same sequence and becomes 3. ENTIDADE_TULK and EXERC
        // are left out on purpose, which keeps this row out of reach of the deletion below.
        exec(cn, QStringLiteral("INSERT INTO %1 (CODIGO, MES, OPERACAO, REENVIO) VALUES (NULL, '03', 'INCLUSAO', '13')")
                     .arg(tabela));
        QStringList ordem;
        for (const Row& r : query(cn, QStringLiteral("SELECT CODIGO, OPERACAO FROM %1 ORDER BY CODIGO").arg(tabela)))
            ordem << r["CODIGO"].toString() + ":" + r["OPERACAO"].toString();
        // Sorting by CODIGO and pairing it with OPERACAO ties the numbers to the order of writing;
        // the numbers alone would not show which row received which.
        EXPECT_EQ(ordem, QStringList({"1:INCLUSAO", "2:ALTERACAO", "3:INCLUSAO"}));
        // The index covers the three columns the deletion filters on, and the comparison includes
        // their order.
        EXPECT_EQ(segmentos(cn, QStringLiteral("IX_CAD_%1_CARGA").arg(QString::fromLatin1(t))),
                  QStringList({"ENTIDADE_TULK", "MES", "EXERC"}));
        // Two rows go, not three: the row without ENTIDADE_TULK and EXERC does not satisfy an
        // equality on them.
        EXPECT_EQ(
            exec(cn, QStringLiteral("DELETE FROM %1 WHERE ENTIDADE_TULK = ? AND MES = ? AND EXERC = ?").arg(tabela),
                 {QStringLiteral("7"), QStringLiteral("03"), QStringLiteral("2015")}),
            2);
    }
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'QVL_CAD_INSCRICAO'").toInt(),
              0);
    // STARTING WITH takes the underscore literally, where LIKE would read it as a wildcard. A
    // tenth table with this prefix fails here until it joins the list above.
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'QVL_CAD_'").toInt(),
              9);
}

TEST(StagingSchema, PreviousYearAccountsAndTheClosingJournals) {
    auto db = TestDatabase::withSchema();
    Connection& cn = db->connection();
    // Every contas-correntes table has the previous exercise's account beside its own.
    EXPECT_EQ(
        scalar(
            cn,
            "SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME STARTING WITH 'QVL_CCR_' AND RF.RDB$FIELD_NAME = 'CONTA_ANTERIOR' "
            "AND F.RDB$CHARACTER_LENGTH = 21")
            .toInt(),
        34);
    // A column name occurs once per table, so 34 matching columns above and 34 tables here mean
    // that no table lacks CONTA_ANTERIOR or has it in another length.
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'QVL_CCR_'").toInt(),
              34);

    // The trial balance keeps its key; the previous account may be empty.
    exec(cn,
         "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, BALCO_ANTERIOR, SALDO_FINAL) VALUES (-1, 3, '111', 'F', "
         "'11101', 5)");
    // BALCO_ANTERIOR is omitted here. A different MES keeps the key apart from the row before, so
    // the insert can succeed.
    exec(cn, "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_FINAL) VALUES (-888, 3, '111', 'F', 5)");
    // MES, UG, BALCO and ISF repeat the first row and BALCO_ANTERIOR alone differs; the refusal
    // shows that the previous account does not make a row distinct.
    EXPECT_THROW(
        exec(cn, "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, BALCO_ANTERIOR) VALUES (-1, 3, '111', 'F', '222')"),
        DbError);
    // The index behind the primary key is looked up through its constraint, so the check does not
    // depend on the name that index was given.
    EXPECT_EQ(
        segmentos(cn, scalar(cn,
                             "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = "
                             "'CONPLA_TCE_MES' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")
                          .toString()),
        QStringList({"MES", "UG", "BALCO", "ISF"}));

    // The journals a reload of an entity's closing deletes by entity.
    for (const char* t : {"CONDIA_TULK_PCASP", "CONDIA_ANTERIOR"}) {
        const QString tabela = QString::fromLatin1(t);
        // Two entities get one row apiece. Deleting for entity 3 must report 1, which leaves the
        // row of entity 4 in place.
        exec(cn, QStringLiteral("INSERT INTO %1 (ID, EMPRESA) VALUES (1, 3)").arg(tabela));
        exec(cn, QStringLiteral("INSERT INTO %1 (ID, EMPRESA) VALUES (2, 4)").arg(tabela));
        EXPECT_EQ(exec(cn, QStringLiteral("DELETE FROM %1 WHERE EMPRESA = ?").arg(tabela), {3}), 1) << t;
    }
}

TEST(StagingSchema, CourtChartInBothCourtDatabases) {
    for (const char* esquema : {"schema-tce.sql", "schema-tce-pcasp.sql"}) {
        SCOPED_TRACE(esquema);
        // A new database is built from each script, so the row inserted for one schema cannot
        // collide with the same row in the other.
        TestDatabase db({zovran::test::fixturePath(QString::fromLatin1(esquema))});
        exec(db.connection(), "INSERT INTO PLANO_TCE (UF, ANO, CONTA, TIPO) VALUES ('SP', '2014', '111110100', 'S')");
        // The second row differs in TIPO alone, so it is refused because UF, ANO and CONTA already
        // identify an account.
        EXPECT_THROW(exec(db.connection(),
                          "INSERT INTO PLANO_TCE (UF, ANO, CONTA, TIPO) VALUES ('SP', '2014', '111110100', 'A')"),
                     DbError);
        // The stored TIPO is still 'S': the refused insert did not overwrite the first row.
        EXPECT_EQ(scalar(db.connection(), "SELECT TIPO FROM PLANO_TCE WHERE UF = ? AND ANO = ? AND CONTA = ?",
                         {QStringLiteral("SP"), QStringLiteral("2014"), QStringLiteral("111110100")})
                      .toString(),
                  "S");
    }
}
