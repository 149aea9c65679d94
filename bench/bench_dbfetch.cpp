// The floor of database reads: a bare streaming fetch of journal-like rows, every column decoded
// (Decimal amounts, text, dates) and nothing kept. Other measurements compare against it.
//
// plainFetch() (BaseBench.h) is the same loop for any SELECT, the floor of a measurement's own
// query.
#include "BaseBench.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace zovran::bench {

long long plainFetch(db::Transaction& tx, const QString& sql, const db::Params& params, double* seconds) {
    QElapsedTimer timer;
    timer.start();
    db::Statement st(tx, sql);
    st.bindAll(params);
    st.open();
    long long rows = 0;
    const int n = st.columns().size();
    while (st.fetch()) {
        const db::Row& r = st.row();
        for (int i = 0; i < n; ++i) (void)r.value(i).isNull();  // values are decoded by fetch()
        ++rows;
    }
    if (seconds) *seconds = double(timer.nsecsElapsed()) / 1e9;
    return rows;
}

namespace {

int benchDbFetch(const Options& opt) {
    const long long rows = linhasDiario(opt);
    const QString path = QDir(opt.workDir).filePath("dbfetch.fdb");
    QFile::remove(path);
    try {
        db::Connection cn;
        db::CreateParams cp;
        cp.database = path;
        cp.forcedWrites = false;
        cn.create(cp);
        db::executeScript(cn, QStringLiteral(R"(
CREATE TABLE DIARIO (ID INTEGER NOT NULL PRIMARY KEY, UG INTEGER, DATA DATE, BALCO VARCHAR(18),
  HISTORICO VARCHAR(120), IE CHAR(1), VALOR NUMERIC(15,2));
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
DECLARE N INTEGER = ROWS_WANTED;
BEGIN
  WHILE (I <= N) DO
  BEGIN
    INSERT INTO DIARIO VALUES (:I, MOD(:I, 5) + 1, DATEADD(MOD(:I, 365) DAY TO DATE '2015-01-01'),
      '1.1.1.1.1.' || MOD(:I, 997), 'Lançamento número ' || :I, IIF(MOD(:I, 2) = 0, 'D', 'C'), MOD(:I, 100000) * 0.37);
    I = I + 1;
  END
END^
SET TERM ; ^
)")
                                  .replace("ROWS_WANTED", QString::number(rows)));
        resetPeakMemory();
        db::Transaction tx(cn, {db::Isolation::Snapshot, true, 0, true});
        double seconds = 0;
        const long long got =
            plainFetch(tx, "SELECT ID, UG, DATA, BALCO, HISTORICO, IE, VALOR FROM DIARIO", {}, &seconds);
        report("dbfetch", got, seconds);
        tx.commit();
        cn.close();
        QFile::remove(path);
        return got == rows ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dbfetch: %s\n", e.what());
        return 1;
    }
}

}  // namespace

ZOVRAN_BENCH("dbfetch", benchDbFetch);

}  // namespace zovran::bench
