// The PPA's revenue estimates per heading.
#include "core/planning/DadosAcao.h"

#include "platform/db/Statement.h"

namespace zovran::planning {

namespace {

// The plan's heading numbers and the court's revenue codes. 68 and 70 both give "72000000"; 59 is
// the revenue deduction.
struct Rubrica {
    // Matched as exact text against PPA_RECEITA.CODIGO: "2" is found, "02" is not.
    const char* heading;
    const char* codigo;
};
// Each heading must appear once, because inserting a repeated key into the hash replaces the
// earlier code.
constexpr Rubrica kRubricas[] = {
    {"2", "11000000"},  {"6", "12000000"},  {"9", "13000000"},  {"14", "14000000"}, {"15", "15000000"},
    {"16", "16000000"}, {"17", "17000000"}, {"39", "19000000"}, {"45", "21000000"}, {"49", "22000000"},
    {"50", "23000000"}, {"51", "24000000"}, {"58", "25000000"}, {"59", "90000000"}, {"68", "72000000"},
    {"69", "71000000"}, {"70", "72000000"}, {"71", "73000000"}, {"72", "74000000"}, {"73", "75000000"},
    {"74", "76000000"}, {"75", "77000000"}, {"76", "79000000"}, {"78", "81000000"}, {"79", "82000000"},
    {"80", "83000000"}, {"81", "84000000"}, {"82", "85000000"},
};

// The hash is built on the first call and kept for the life of the program.
const QHash<QString, QString>& rubricas() {
    static const QHash<QString, QString> mapa = [] {
        QHash<QString, QString> m;
        for (const Rubrica& r : kRubricas) m.insert(QLatin1String(r.heading), QLatin1String(r.codigo));
        return m;
    }();
    return mapa;
}

}  // namespace

// An unknown heading gives an empty string, which CARREGA_RECEITAS_PPA takes as the sign to skip
// the row.
QString codigoReceitaPPA(const QString& heading) { return rubricas().value(heading); }

std::vector<LinhaReceita> CARREGA_RECEITAS_PPA(db::Transaction& tx, SumarioPPA& sumario) {
    // The estimate rows of registered headings; a heading outside the table is not listed.
    const QString q = QStringLiteral(
        "SELECT R.ID, R.CODIGO, C.DESCRICAO, C.NIVEL, R.ADM, "
        "CAST(R.ANO1 AS NUMERIC(15,2)) AS ANO1, CAST(R.ANO2 AS NUMERIC(15,2)) AS ANO2, "
        "CAST(R.ANO3 AS NUMERIC(15,2)) AS ANO3, CAST(R.ANO4 AS NUMERIC(15,2)) AS ANO4 "
        "FROM PPA_RECEITA R JOIN PPA_CADREC C ON C.CODIGO = R.CODIGO WHERE R.TIPO = 'C' ORDER BY R.ID");
    std::vector<LinhaReceita> receitas;
    Decimal total(0, 2);
    db::forEachRow(tx, q, {}, [&](const db::Row& r) {
        const QString codigo = codigoReceitaPPA(r["CODIGO"].toString());
        if (codigo.isEmpty()) return;
        LinhaReceita l;
        // Any value other than "D" counts as INDIRETA.
        l.TIPO = r["ADM"].toString() == QLatin1String("D") ? QStringLiteral("DIRETA") : QStringLiteral("INDIRETA");
        const bool deducao = codigo == QLatin1String("90000000");
        // A deduction (heading 59) goes out under 17000000, the code heading 17 also gives.
        // RECEITADEDUCAO is then what tells the two apart: "2" for the deduction, "1" for the
        // revenue.
        l.CODIGO = deducao ? QStringLiteral("17000000") : codigo;
        l.RECEITADEDUCAO = deducao ? QStringLiteral("2") : QStringLiteral("1");
        l.ANO1 = r["ANO1"].toDecimal();
        l.ANO2 = r["ANO2"].toDecimal();
        l.ANO3 = r["ANO3"].toDecimal();
        l.ANO4 = r["ANO4"].toDecimal();
        // Deductions are listed but neither added nor subtracted: a revenue of 100 a year and a
        // deduction of 20 a year total 400.
        if (!deducao) total = total + l.ANO1 + l.ANO2 + l.ANO3 + l.ANO4;
        receitas.push_back(std::move(l));
    });
    sumario.TOTALRECEITA = total;
    return receitas;
}

}  // namespace zovran::planning
