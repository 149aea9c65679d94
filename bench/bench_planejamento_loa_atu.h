#pragma once
// The updated budget-law file of the third quadrimestre (LOA_ATUAL) on a large municipality's
// budget, for the planning measurement: what it adds to a generated installation and how it is
// timed (bench_planejamento_loa_atu.cpp).
#include "Bench.h"

#include "platform/db/Connection.h"

#include <QMap>
#include <QString>

namespace zovran::bench {

// In a child: adds to the generated installation at raiz (its plan already generated) the budget
// of the updated file: five expenditure lines per plan action, `decretos` supplementation decrees
// through the year with 50 alteration rows each, the revenue forecast's alterations. Returns the
// counts ("appropriations", "decrees", "alterations"). The same on an open connection.
QMap<QString, QString> geraOrcamentoLoaAtual(const QString& raiz, int decretos);
void geraOrcamentoLoaAtual(db::Connection& cn, int decretos);

// The LOA_ATUAL measurement of the installation at raiz, next to its floor (a plain fetch of the
// DESDIS, DESALD, PPA_ACOES and PPA_METAS rows plus a plain write of the delivered bytes), each in
// a child process; prints its lines under the name nome and returns the statements it ran
// ("prepared/executed", empty when it failed).
QString medeLoaAtual(const QString& raiz, const QString& nome);

}  // namespace zovran::bench

#if __has_include("BenchPlanejamentoLoa.h")
#include "BenchPlanejamentoLoa.h"
namespace zovran::bench {
// The same file as one mode of the budget-law measurement (BenchPlanejamentoLoa.h): the updated
// type, third quadrimestre, the floor with DESDIS and DESALD, the budget above made with the plan.
ModoLoa modoLoaAtual();

}  // namespace zovran::bench
#endif
