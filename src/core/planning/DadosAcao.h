#pragma once
// The PPA's action data per functional key and its revenue estimates.
//
// Like the other planning loaders (Dados.h): the caller's transaction, read only, a fixed number
// of grouped statements whatever the number of programs, actions or revenue rows (keys are merged
// in a hash), dates bound as DATE.
#include "core/planning/Dados.h"

#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zovran::planning {

// The totals of a PPA document: those of the programs (Sumario) and those of the actions and the
// revenue.
struct SumarioPPA : Sumario {
    Decimal TOTALACAO;
    Decimal TOTALRECEITA;
};

// One functional key UG.UO.UE.PROGRAMA.PROJATIV of the plan's actions (the court codes of entity,
// organ and unit; a missing code is an empty part of the key).
struct LinhaDadosAcao {
    std::optional<int> ORGAO, UO, UE;  // court codes of the key's entity, organ and unit
    QString PROGRAMA;                  // 4
    QString FUNCAO, SUBFUNCAO;         // left empty (the PPA key has no function)
    QString PROJATIV;                  // 4
    Decimal META1, META2, META3, META4;
    Decimal VALOR1, VALOR2, VALOR3, VALOR4;  // two decimals
    QString FUNCIONAL;                       // 30
    // The representative action whose goals the key takes (0 when the goals are summed; empty
    // when no action of the key has a goal).
    std::optional<int> CODACAOMETA;
};

// The court codes of entity, organ and unit of a program's actions.
struct CodigosAcao {
    std::optional<int> UG, UO, UE;
};

// The keys in the order they first come from the action query, and their look-up by program.
class DadosAcao {
public:
    const std::vector<LinhaDadosAcao>& linhas() const { return linhas_; }
    // The keys of one program number, in the rows' order (empty when it has none).
    std::vector<const LinhaDadosAcao*> doPrograma(const QString& programa) const;
    // The money of the plan program (CODPROG) over the four years: its actions among the keys and,
    // in mode "A", their alterations among the keys' (0 for a program without actions).
    Decimal totalDoPrograma(int codprog) const { return totais_.value(codprog); }
    // Of the plan program (CODPROG), whatever its flag: the court codes of the entity, organ and
    // unit of its action with the lowest CODACAO that has each of them registered (as
    // CARREGA_PROGRAMAS gives them to the other documents).
    CodigosAcao codigosDoPrograma(int codprog) const;

private:
    friend DadosAcao CARREGA_DADOS_ACAO(db::Transaction&, const QString&, const QString&, const QString&,
                                        const QString&, bool, SumarioPPA&);
    std::vector<LinhaDadosAcao> linhas_;
    QHash<QString, std::vector<int>> porPrograma_;
    QHash<int, Decimal> totais_;
    // Per program and part (entity, organ, unit): the lowest CODACAO whose part is registered
    // (a null CODACAO first, as the database orders it) and that register's code.
    struct Primeira {
        bool achada = false;
        std::optional<int> CODACAO;
        std::optional<int> codigo;
    };
    QHash<int, std::array<Primeira, 3>> primeiras_;
};

// The plan's actions of the programs flagged for modulo ("PPA" or "LDO") merged per functional key,
// with the money summed and the goals summed (somaMeta) or those of the key's representative
// action (the first by CODACAO whose goals are not all zero). tipo "I": the enacted actions only,
// no alteration; keys in the order of the first year's money (somaMeta: of CODACAO). tipo "A":
// the enacted actions and those included by a law dated up to the period's last day of mes/ano,
// not excluded as of that day, plus the 'AL' alterations dated up to it of every action of the key
// (whatever its program's flag); keys in key order; without a goal the first action of the key
// is the representative. Any other tipo gives no rows and leaves sumario alone. Sets
// sumario.TOTALACAO: the four years of every key, or for another module than "PPA" (mode "A") the
// plan year of the LDO in force only.
DadosAcao CARREGA_DADOS_ACAO(db::Transaction& tx, const QString& modulo, const QString& tipo, const QString& mes,
                             const QString& ano, bool somaMeta, SumarioPPA& sumario);

// One revenue estimate: the court's revenue code, "1" revenue or "2" deduction, "DIRETA" or
// "INDIRETA", and the four plan years (two decimals, with their sign).
struct LinhaReceita {
    QString CODIGO;
    QString RECEITADEDUCAO;
    QString TIPO;
    Decimal ANO1, ANO2, ANO3, ANO4;
};

// The court's revenue code of a heading number of the plan ("90000000" for the deduction 59);
// empty for a heading the PPA does not list.
QString codigoReceitaPPA(const QString& heading);

// The revenue rows (TIPO 'C') of the listed headings, by PPA_RECEITA.ID; heading 59 is the
// deduction "17000000" / "2". Sets sumario.TOTALRECEITA: the four years of the revenue rows
// (deductions not counted).
std::vector<LinhaReceita> CARREGA_RECEITAS_PPA(db::Transaction& tx, SumarioPPA& sumario);

}  // namespace zovran::planning
