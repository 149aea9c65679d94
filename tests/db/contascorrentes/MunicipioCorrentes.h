#pragma once
// The contas-correntes package as the tests run it: the run given that package alone, its driver
// reaching the court's tables in a test database, and the part boxes ticked. MunicipioCorrentes is
// the monthly tests' municipality with the court's code tables in a journal-events database of
// their own (opened and closed through AcessoPcasp, counted) and its runs of the package alone; a
// batch's municipality is its data over it.
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/monthly/ContaCorrente.h"
#include "support/Municipio.h"
#include "support/TestDatabase.h"

#include <array>

namespace zovran::test {

// The court's tables of a test database, opened and closed by the package as it needs them.
inline contascorrentes::AcessoPcasp acessoPcasp(TestDatabase& pcasp) {
    return {[&pcasp]() -> db::Connection& { return pcasp.connection(); }, [] {}};
}

// Every part ticked: the whole file.
inline constexpr std::array<bool, 7> kTodasAsPartes{true, true, true, true, true, true, true};

// Only part N ticked (1 to 7).
inline std::array<bool, 7> soParte(int parte) {
    std::array<bool, 7> p{};
    p[size_t(parte - 1)] = true;
    return p;
}

// The run given the contas-correntes package alone, with the parts ticked (all seven: the whole
// file).
inline void marcaCorrentes(monthly::MonthlyRun& r, contascorrentes::AcessoPcasp acesso,
                           std::array<bool, 7> partes = kTodasAsPartes) {
    r.setPacote(std::make_unique<monthly::PacoteContaCorrente>(
        std::make_unique<contascorrentes::DriverContasCorrentes>(std::move(acesso)), std::function<void()>()));
    r.marcados[size_t(monthly::Pacote::Correntes)] = true;
    r.partesContasCorrentes = partes;
}

class MunicipioCorrentes : public Municipio {
public:
    // The municipality built from m, the court's tables filled by pcaspSql.
    explicit MunicipioCorrentes(const MontagemMunicipio& m, const QString& pcaspSql = {})
        : Municipio(m), pcasp({fixturePath("schema-tce-pcasp.sql")}, pcaspSql) {}

    // The court's tables, each opening and closing counted.
    contascorrentes::AcessoPcasp acesso() {
        return {[this]() -> db::Connection& {
                    ++aberturas;
                    return pcasp.connection();
                },
                [this] { ++fechamentos; }};
    }

    // A run of the contas-correntes package alone with the parts given (all seven: the whole
    // file), of the type given (0 isolated, 1 joint), for the entity given (none: the city hall).
    std::unique_ptr<monthly::MonthlyRun> corrente(int mes, std::array<bool, 7> partes = kTodasAsPartes, int tipo = 0,
                                                  const QString& entidade = {}) {
        auto r = run(mes, tipo);
        if (!entidade.isEmpty()) r->escolheEntidade(entidade);
        marcaCorrentes(*r, acesso(), partes);
        return r;
    }

    TestDatabase pcasp;
    int aberturas = 0;
    int fechamentos = 0;
};

}  // namespace zovran::test
