#pragma once
// What the measurements over the fixture schema share: their journal size, a fresh database of
// the suite's tables and the plain-fetch floor.
#include "Bench.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QString>

namespace zovran::bench {

// The journal rows of a measurement: --scale N thousand, --quick 20 000, else a million.
long long linhasDiario(const Options& opt);

// Creates the database file at path (an older one is removed first), forced writes off, with the
// suite's tables of the fixture schema.
void criaBaseFixture(db::Connection& cn, const QString& path);

// The client record of an isolated 2015 exercise and its two entities, the city hall 1 (court
// code 101) and the chamber 2 (202): the trial-balance measurements' municipality.
void insereMunicipioDuasEntidades(db::Connection& cn);

// A bare streaming fetch of a SELECT, every column decoded and nothing kept: the floor of a
// measurement's own reads (bench_dbfetch.cpp).
long long plainFetch(db::Transaction& tx, const QString& sql, const db::Params& params, double* seconds);

}  // namespace zovran::bench
