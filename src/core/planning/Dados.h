#pragma once
// The planning data: the programs, goals, actions and indicators the planning generators write,
// gathered from the exercise database into typed rows.
//
// Each loader reads the database through the caller's transaction and never writes to it; it runs
// a fixed number of grouped statements whatever the number of programs, actions or goals, and
// gives its rows in a fixed order (the order the rules state, else the rows' key). Database and
// conversion errors reach the caller. Dates are bound as DATE parameters.
//
// Selection rules shared by the loaders:
// - record kinds: TIPO_LANC 'NV' an item of the plan as enacted, 'IN' an item a later law
//   (CODLEI) included; an alteration row has SITUACAO 'AL' (values added) or 'EX' (excluded);
// - a row's law date is PPA_CADASTRO.DTINIALT of its CODLEI;
// - an item is excluded as of a date D when it has an 'EX' alteration whose law date is on or
//   before D;
// - the first day of the exercise is 1 January of CADCLI.MEXER.
#include "platform/db/Connection.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zovran::planning {

// ---- periods ----

// A four-month report's period: the closing month MES ("04", "08", "12") of year ANO. The first
// day is 1 January, 1 May or 1 September (null for any other month); the last day is the last
// day of month MES. Both are null unless MES and ANO are both given.
struct Periodo {
    QDate inicio;
    QDate fim;
};
Periodo PERIODO_QUADRIMESTRE(const QString& mes, const QString& ano);

// 1 January of the exercise year CADCLI.MEXER (one statement).
QDate PRIMEIRO_DIA_EXERCICIO(db::Transaction& tx);

// ---- rows ----

// The totals of a planning document. A total the loaders do not compute stays empty.
struct Sumario {
    int QTDPROGRAMAS = 0;
    std::optional<Decimal> TOTALPROGRAMA;
};

// One program of a planning document. Texts are cut to their field sizes: PROGRAMA 4,
// NOMEPROGRAMA 100, OBJETIVO 255, JUSTIFICATIVA 255, TIPOPROGRAMA 1.
struct LinhaPrograma {
    int CODPROG = 0;
    QString PROGRAMA;
    QString NOMEPROGRAMA;
    QString OBJETIVO;
    QString JUSTIFICATIVA;
    QString TIPOPROGRAMA;              // mode "A" only: TABPROGRAMA.TIPO
    QString OPERACAO;                  // left empty
    std::optional<int> UG, UO, UE;     // court codes of entity, organ and unit of the program's action
    std::optional<Decimal> TOTALPROG;  // "PPA" only
};

// One goal (indicator) of a program, with its alterations added. INDICADOR 255, UNIDADEMEDIDA 100.
struct LinhaMeta {
    int CODMETA = 0;
    std::optional<int> codtce;
    QString INDICADOR;
    QString UNIDADEMEDIDA;
    Decimal INDICER, INDICEF, ANO1, ANO2, ANO3, ANO4;
};

// One project/activity of the register. PROJATIV 4, NOME 100, TIPOACAO 20, INDICADOR 100,
// UNIDADEMEDIDA 100.
struct LinhaAcao {
    QString PROJATIV;
    QString NOME;
    QString TIPOACAO;
    QString INDICADOR;
    QString UNIDADEMEDIDA;
    QString OPERACAO;  // left empty
};

// One indicator of the register's indicator section. CodigoIndicador 20, NumeroPrograma 4,
// NomeIndicador 100, UnidadeMedida 15.
struct LinhaIndicador {
    QString CodigoIndicador;
    QString NumeroPrograma;
    QString NomeIndicador;
    QString UnidadeMedida;
};

// The programs that have register indicators, by program number, each with its indicators in
// goal order.
struct IndicadoresPrograma {
    QString NumeroPrograma;
    std::vector<LinhaIndicador> indicadores;
};

// A check point of the caller: throws to abandon the load (the planning run's cancel).
using PontoCancelamento = std::function<void()>;

// ---- programs ----

class DadosAcao;

// The programs of the register ("CADASTRO"), the PPA or the LDO ("PPA", "LDO": also the
// PPA_PROGRAMA flag column that puts a program into that document), in mode tipo "I" initial,
// "A" updated by the period of mes/ano, "R" re-send; sets sumario.QTDPROGRAMAS and, for "PPA", each
// program's TOTALPROG and sumario.TOTALPROGRAMA: the money of the program's actions in the PPA's
// action data of the same mode and period (CARREGA_DADOS_ACAO). UG, UO, UE come from the program's
// action with the lowest CODACAO that has the entity, organ or unit registered. Throws
// std::invalid_argument for another module.
std::vector<LinhaPrograma> CARREGA_PROGRAMAS(db::Transaction& tx, const QString& modulo, const QString& tipo,
                                             const QString& mes, const QString& ano, Sumario& sumario);
// CARREGA_PROGRAMAS of the PPA with the totals taken from its action data already loaded.
std::vector<LinhaPrograma> CARREGA_PROGRAMAS_PPA(db::Transaction& tx, const QString& tipo, const QString& mes,
                                                 const QString& ano, const DadosAcao& acoes, Sumario& sumario);

// The programs of the initial LDO: flagged LDO, enacted or included by the first day of the
// exercise, not excluded as of that day; by program type descending, then program number.
std::vector<LinhaPrograma> CARREGA_PROGRAMAS_LDO(db::Transaction& tx, Sumario& sumario);

// ---- goals ----

// The goals of every program as in force on one limit date, loaded once and answered per program.
class MetasProgramas {
public:
    // The goals of the program (CODPROG), in goal order; empty when it has none.
    const std::vector<LinhaMeta>& doPrograma(int codprog) const;
    int programas() const { return int(porPrograma_.size()); }

private:
    friend MetasProgramas CARREGA_METAS(db::Transaction&, const QString&, const QString&, const QString&,
                                        const QString&, const QString&, bool);
    QHash<int, std::vector<LinhaMeta>> porPrograma_;
    QDate limite_;
};

// Goals enacted or included up to the limit date and not excluded as of it, each plus the sums of
// its alterations up to that date. tipo "I": the limit is the first day of the exercise; "A": the
// period's last day of mes/ano when porPeriodo, else the law date of codlei; any other tipo gives
// no goals. modulo is accepted and has no effect.
MetasProgramas CARREGA_METAS(db::Transaction& tx, const QString& modulo, const QString& tipo, const QString& codlei,
                             const QString& mes, const QString& ano, bool porPeriodo);

// ---- the register's actions and indicators ----

// One row per project/activity code, by code: "I" enacted or included by the first day of the
// exercise and not excluded as of it; "A" included by a law dated within the period, for codes
// that had no enacted action and no action included before the period; "R" those marked for
// re-sending. In modes "I" and "R" the check point runs before the rows and before each row.
std::vector<LinhaAcao> CARREGA_ACOES_CADASTRO(db::Transaction& tx, const QString& modulo, const QString& tipo,
                                              const QString& mes, const QString& ano,
                                              const PontoCancelamento& verifica = {});

// The register's indicator section: "I" goals enacted or included by the first day of the exercise,
// "A" goals included by a law dated from inicio to fim, both without an exclusion as of the first
// day of the exercise; "R" goals marked for re-sending whose program is not among programas (a
// re-sent program carries its goals). A goal whose law is not registered is not listed. Leaves
// programas ordered by program number (equal numbers keep their order), the order the register
// walks them in.
std::vector<IndicadoresPrograma> CARREGA_INDICADORES_CADASTRO(db::Transaction& tx, const QString& tipo,
                                                              const QDate& inicio, const QDate& fim,
                                                              std::vector<LinhaPrograma>& programas);

}  // namespace zovran::planning
