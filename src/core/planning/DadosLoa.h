#pragma once
// The budget-law (LOA) data: the programs and functional keys of the exercise's appropriations
// (DESORC) and the plan's physical goals of each key and program, as of a date.
//
// Like the other planning loaders (Dados.h): the caller's transaction, read only, a fixed number
// of grouped statements whatever the number of programs, keys or goals, dates bound as DATE.
#include "core/planning/Dados.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace zovran::planning {

// One program of the LOA: a program number present in DESORC and registered in TABPROGRAMA.
struct ProgramaLoa {
    QString PROGRAMA;
    QString TIPOPROGRAMA;             // TABPROGRAMA.TIPO
    std::optional<int> ORGAO, UO, UE;  // court codes of one appropriation's entity, organ, unit
    Decimal TOTALPROG;                 // sum of DOTAC over the program's appropriations
};

// One functional key UG.UO.UE.FUNCAO.SUBFUNCAO.PROGRAMA.PROJATIV of the appropriations.
struct AcaoLoa {
    int ORGAO = 0, UO = 0, UE = 0;
    QString FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV;
    std::optional<Decimal> META1;  // the exercise year's physical goal; empty outside ANO1..ANO4
    Decimal VALOR1;                // sum of DOTAC of the key
};

// The totals of the LOA documents.
struct SumarioLoa {
    int QTDPROGRAMAS = 0;
    Decimal TOTALPROGRAMA;
    Decimal TOTALACAO;
};

// The programs, by TABPROGRAMA.TIPO descending then program number; sets QTDPROGRAMAS and
// TOTALPROGRAMA. The check point runs once before the rows and before each row (a cancel
// request throws out of it).
std::vector<ProgramaLoa> CARREGA_PROGRAMAS_LOA(db::Transaction& tx, SumarioLoa& sumario,
                                               const PontoCancelamento& verifica = {});

// The keys with their goal META1 (the representative or summed goals of the plan's actions of the
// key as of the first day of the exercise, by somaMeta) and VALOR1; adds the appropriations to
// TOTALACAO. Keys in the order of the grouped appropriation query.
std::vector<AcaoLoa> CARREGA_ACOES_LOA(db::Transaction& tx, bool somaMeta, SumarioLoa& sumario);

// The goals of every program number as in force on one date, loaded once and answered per
// program number (rows of all plan programs that share the number are merged per goal).
class MetasLoa {
public:
    const std::vector<LinhaMeta>& doPrograma(const QString& programa) const;
    QDate data() const { return data_; }

private:
    friend MetasLoa CARREGA_METAS_LOA(db::Transaction&, const QDate&);
    QHash<QString, std::vector<LinhaMeta>> porPrograma_;
    QDate data_;
};
MetasLoa CARREGA_METAS_LOA(db::Transaction& tx, const QDate& data);

}  // namespace zovran::planning
