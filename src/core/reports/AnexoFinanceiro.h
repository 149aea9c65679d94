#pragma once
// The data of the financial-balance annex (annex 13A): per account group of the extra-budgetary
// accounts its debits, credits, receipts and payments, adjusted by the final balances of the
// accounts of restos a pagar and the class-3 and class-4 corrections. The balances file adds the
// rows' receipts and payments to its extra-budgetary totals.
#include "core/reports/DiarioAgrupado.h"

#include <QString>
#include <vector>

namespace zovran::reports {

struct LinhaAnexo {
    QString N1, N2, N3;
    Decimal DEBIT, CREDI, RECEITA, DESPESA;
    QString CALCULADO = QStringLiteral("N");  // "S" once adjusted
};

struct AnexoFinanceiro {
    std::vector<LinhaAnexo> linhas;  // in N3 order
    Decimal receita;                 // sum of RECEITA
    Decimal despesa;                 // sum of DESPESA
};

// The annex of an entity block from its grouped journal (ano: the exercise year).
AnexoFinanceiro calculaAnexo(const DiarioAgrupado& diario, int ano);

// The entities of the block of entity `empresa` as the annex reads it: those sharing its court
// code when the client's QVL_TIPOBALANC is "G", else the entity alone.
QList<int> entidadesDoAnexo(db::Connection& cn, int empresa);

}  // namespace zovran::reports
