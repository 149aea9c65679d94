// The generator's "planejamento" stage: codes that meet across the planning tables, records the
// updated register finds in every quadrimestre, and the re-send marks the re-send register reads.
#include "DataGen.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;

namespace {

int conta(db::Connection& cn, const char* sql) { return db::scalar(cn, QString::fromUtf8(sql)).toInt(); }

}  // namespace

TEST(GeradorPlanejamento, ConsistentCodesAndRecordsForEveryMode) {
    test::TestDatabase base({test::schemaPath()});
    datagen::Opcoes op;
    op.semente = 5;
    op.somenteEtapas = {QStringLiteral("cadastros"), QStringLiteral("planejamento")};
    datagen::preencheExercicio(base.connection(), op);
    db::Connection& cn = base.connection();

    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM PPA_PROGRAMA"), 20);
    // Nothing dangles: every program, action and goal meets its register, law and unit.
    const char* orfaos[] = {
        "SELECT COUNT(*) FROM PPA_PROGRAMA P WHERE NOT EXISTS (SELECT 1 FROM TABPROGRAMA T WHERE T.PROGRAMA = "
        "P.PROGRAMA)",
        "SELECT COUNT(*) FROM PPA_ACOES A WHERE NOT EXISTS (SELECT 1 FROM TABPROJATIV T WHERE T.PROJATIV = A.PROJATIV)",
        "SELECT COUNT(*) FROM PPA_ACOES A WHERE NOT EXISTS (SELECT 1 FROM PPA_PROGRAMA P WHERE P.CODPROG = A.CODPROG)",
        "SELECT COUNT(*) FROM PPA_ACOES A WHERE NOT EXISTS (SELECT 1 FROM TABUNIDADE U WHERE U.PODER = A.PODER AND "
        "U.ORGAO = A.ORGAO AND U.UNIDADE = A.UNIDADE)",
        "SELECT COUNT(*) FROM PPA_METAS M WHERE NOT EXISTS (SELECT 1 FROM PPA_PROGRAMA P WHERE P.CODPROG = M.CODPROG)",
        "SELECT COUNT(*) FROM PPA_ACAOALT X WHERE NOT EXISTS (SELECT 1 FROM PPA_ACOES A WHERE A.CODACAO = X.CODACAO "
        "AND "
        "A.CODPROG = X.CODPROG)",
        "SELECT COUNT(*) FROM PPA_METAALT X WHERE NOT EXISTS (SELECT 1 FROM PPA_METAS M WHERE M.CODMETA = X.CODMETA)",
        "SELECT COUNT(*) FROM (SELECT CODLEI FROM PPA_PROGRAMA UNION ALL SELECT CODLEI FROM PPA_ACOES UNION ALL SELECT "
        "CODLEI FROM PPA_METAS UNION ALL SELECT CODLEI FROM PPA_ACAOALT UNION ALL SELECT CODLEI FROM PPA_METAALT UNION "
        "ALL "
        "SELECT CODLEI FROM PPA_PROGALT) X WHERE NOT EXISTS (SELECT 1 FROM PPA_CADASTRO L WHERE L.CODLEI = X.CODLEI)",
    };
    for (const char* sql : orfaos) EXPECT_EQ(conta(cn, sql), 0) << sql;

    // Each quadrimestre of the exercise has a law of changes that includes programs.
    const char* quadrimestres[] = {"'2015-01-01' AND '2015-04-30'", "'2015-05-01' AND '2015-08-31'",
                                   "'2015-09-01' AND '2015-12-31'"};
    for (const char* q : quadrimestres)
        EXPECT_GT(
            conta(cn, QStringLiteral("SELECT COUNT(*) FROM PPA_PROGRAMA P JOIN PPA_CADASTRO L ON L.CODLEI = P.CODLEI "
                                     "WHERE P.TIPO_LANC = 'IN' AND L.DTINIALT BETWEEN %1")
                          .arg(QLatin1String(q))
                          .toUtf8()
                          .constData()),
            0)
            << q;
    // Both kinds of alteration, the laws of the initial register, and marks for the re-send register.
    EXPECT_GT(conta(cn, "SELECT COUNT(*) FROM PPA_ACAOALT WHERE SITUACAO = 'EX'") +
                  conta(cn, "SELECT COUNT(*) FROM PPA_PROGALT WHERE SITUACAO = 'EX'"),
              0);
    EXPECT_GT(conta(cn, "SELECT COUNT(*) FROM PPA_ACAOALT WHERE SITUACAO = 'AL'"), 0);
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM PPA_CADASTRO WHERE MODULO IN ('PPA', 'LDO') AND TIPO_LANC = 'NV'"), 2);
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM PARAMORC"), 1);
    for (const char* t : {"TABPROGRAMA", "TABPROJATIV", "PPA_METAS", "LEGIS_ZOVRAN"})
        EXPECT_GT(conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE REENVIO = 'S'")
                                .arg(QLatin1String(t))
                                .toUtf8()
                                .constData()),
                  0)
            << t;
}
