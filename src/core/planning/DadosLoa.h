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
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zovran::planning {

// One program of the LOA: a program number present in DESORC and registered in TABPROGRAMA.
struct ProgramaLoa {
    QString PROGRAMA;
    QString TIPOPROGRAMA;              // TABPROGRAMA.TIPO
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

// An action of the plan under a functional key of the appropriations: registered entity, organ and
// unit with court codes, a program of the plan; not yet filtered by the exercise's first day.
struct AcaoPlanoLoa {
    int CODACAO = 0;
    QString TIPO_LANC;
    std::optional<int> CODLEI;
    std::array<Decimal, 4> metas;  // META1..META4, empty as 0
};

// An appropriation whose classification no action of a plan program marked for the LDO has: its
// texts as numbers of OrcamentoLoa::textos (empty when empty), each text held once for all.
struct DotacaoForaDoPpa {
    int FICHA = 0, EMPRESA = 0, CODLO = 0, CFPRO = 0;
};

// The exercise's appropriations (DESORC) as the LOA reads them, in one pass: one plain statement
// over the appropriations, the registers of entities, organs, units and programs and the plan's
// programs and actions read whole, joined in memory (comparisons as the database makes them:
// trailing blanks do not count); each appropriation's key is built once and carries the plan's
// actions of that key. What the loaders below and the initial LOA's checks need of them.
class OrcamentoLoa {
public:
    struct Programa {
        QString PROGRAMA, TIPO;
        bool tipoNulo = false;
        Decimal total;
        // The lowest ID among the program's appropriations whose entity, organ, unit is
        // registered, and that register's court code.
        std::optional<int> idEntidade, idOrgao, idUnidade;
        std::optional<int> UG, UO, UE;
    };
    std::vector<Programa> programas;  // registered in TABPROGRAMA, in no particular order
    // The functional keys, by key, META1 empty; appropriations of unregistered codes left out. A key
    // whose entity, organ or unit has no court code matches no plan action.
    struct Chave {
        AcaoLoa acao;
        bool codigosCompletos = true;
        std::vector<AcaoPlanoLoa> plano;  // the plan's actions of the key (none without complete codes)
    };
    std::vector<Chave> chaves;
    QStringList foraDaLdo;                    // program numbers no LDO program carries, by number (empty first)
    std::vector<DotacaoForaDoPpa> foraDoPpa;  // by FICHA (empty first), then ID
    std::vector<QString> textos;              // the texts foraDoPpa names, by number
    const QString& texto(int n) const { return textos[size_t(n)]; }
};
OrcamentoLoa CARREGA_ORCAMENTO_LOA(db::Transaction& tx);

// The programs, by TABPROGRAMA.TIPO descending then program number; sets QTDPROGRAMAS and
// TOTALPROGRAMA. The check point runs once before the rows and before each row (a cancel
// request throws out of it).
std::vector<ProgramaLoa> CARREGA_PROGRAMAS_LOA(db::Transaction& tx, SumarioLoa& sumario,
                                               const PontoCancelamento& verifica = {});
std::vector<ProgramaLoa> CARREGA_PROGRAMAS_LOA(const OrcamentoLoa& orcamento, SumarioLoa& sumario,
                                               const PontoCancelamento& verifica = {});

// The keys with their goal META1 (the representative or summed goals of the plan's actions of the
// key as of the first day of the exercise, by somaMeta) and VALOR1; adds the appropriations to
// TOTALACAO. Keys in key order (court codes, then function, subfunction, program, project/activity).
// The overloads that take the budget read it from there instead of reading it again.
std::vector<AcaoLoa> CARREGA_ACOES_LOA(db::Transaction& tx, bool somaMeta, SumarioLoa& sumario);
std::vector<AcaoLoa> CARREGA_ACOES_LOA(db::Transaction& tx, const OrcamentoLoa& orcamento, bool somaMeta,
                                       SumarioLoa& sumario);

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
