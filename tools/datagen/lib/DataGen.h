#pragma once
// Seeded, deterministic generator of a realistic municipality for the demo, the tests and the
// benchmark: the client record, entities, budget organs and executing units, with the rows that
// tell which of them have budget data. The same seed and options give the same rows.
//
// Generators of further areas (chart of accounts, journal, commitments) plug in as stages: each
// stage is a function over a Contexto that writes its tables; etapasPadrao() lists them in order
// (a new generator adds its line there), registraEtapa() adds one at run time.
//
//   datagen::Opcoes op; op.semente = 7; op.ano = 2015; op.entidades = 4;
//   auto inst = datagen::criaInstalacao({.raiz = dir}, op);   // databases + TULK.INI + ZOVRAN.INI
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/text/Decimal.h"

namespace zovran::datagen {

// A small deterministic generator (splitmix64): the same numbers on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    int entre(int lo, int hi);  // lo..hi inclusive
    bool chance(int percent);
    template <typename T>
    const T& escolhe(const std::vector<T>& v) {
        return v[size_t(entre(0, int(v.size()) - 1))];
    }

private:
    std::uint64_t s_;
};

struct Opcoes {
    std::uint64_t semente = 1;
    int ano = 2015;              // exercise year
    int entidades = 3;           // entities of the municipality (the city hall first); at least 1
    int escala = 1;              // multiplies organs and units per entity, and the registers of the stages
    long long linhasDiario = 0;  // journal rows of the year, all entities together; 0: 2000 per entity times the scale
    int indiceMunicipio = -1;    // -1: chosen by the seed
    QStringList somenteEtapas;   // when not empty, only the stages of these names run (in their order)
    QList<int> incorporadas;     // entities another installation produces: GERA_ZOVRAN null, INCORPORADO
                                 // 'S', and no journal, registers or balances of their own here
};

struct Cliente {
    QString cgc, est, clnt1, endere;
    int mexer = 0, empresa = 1, cicloPpa = 0;
};

struct Entidade {
    int empresa = 0;
    QString nome, mnome, cgc, tipo, endereco;
    int codZovran = 0;
};

struct Orgao {
    QString poder, orgao, nome;
    int empresa = 0;
    int codZovran = 0;
};

struct Unidade {
    QString poder, orgao, unidade, codlo, nome;
    int empresa = 0;
    int codZovran = 0;
    Decimal dotacao;  // budget allocation of the unit (a DESORC row)
};

struct Municipio {
    QString nome;  // as the SIAFI list names it (the setting's entry)
    QString codigoSiafi;
    QString localidade;  // the made-up place the generated entities are named after
    Cliente cliente;
    std::vector<Entidade> entidades;
    std::vector<Orgao> orgaos;
    std::vector<Unidade> unidades;
};

// The SIAFI_CODIGO entry of ZOVRAN.INI for the municipality, in the municipality list's form.
QString entradaSiafi(const Municipio& m);

// The municipality's data model, without touching a database.
Municipio geraMunicipio(const Opcoes& op);

// The databases a stage may write.
struct Contexto {
    const Opcoes& opcoes;
    Municipio& municipio;
    Rng& rng;
    db::Connection& exercicio;        // "TULK" + year + ".FDB"
    db::Connection* pcasp = nullptr;  // TCE_PCASP.FDB, when created
    db::Connection* tce = nullptr;    // TCE.FDB, when created
};

struct Etapa {
    QString nome;
    std::function<void(Contexto&)> executa;
};

// The stages in the order they run: "cadastros" (client record, entities, organs, units; every
// entity generates its own files here, GERA_ZOVRAN = 'S') first,
// then "plano-diario" (chart and journal), "conciliacao-fundos" (bank reconciliation and funds),
// "cadastros-contabeis" (the registers of the cadastros contábeis file) and "contas-correntes"
// (the detail kinds of the chart and their journal columns).
std::vector<Etapa> etapasPadrao();
// Adds a stage after the standard ones (for a benchmark or a test of its own).
void registraEtapa(Etapa etapa);
std::vector<Etapa> todasEtapas();

// Writes the municipality into an exercise database that has the suite's schema, running every
// stage in one seeded sequence, then takes out the own rows of the incorporated entities.
void preencheExercicio(db::Connection& exercicio, const Opcoes& op, db::Connection* pcasp = nullptr,
                       db::Connection* tce = nullptr);

// A complete local installation under raiz:
//   raiz/TULK.INI, raiz/ZOVRAN.INI                 (the settings folder: --config raiz)
//   raiz/PPALDO.EXE                                (stand-in of the companion PPA/LDO module)
//   raiz/TULK_8/ARQ<ano>/TULK<ano>.FDB             (exercise database, path code "B")
//   raiz/TULK_8/ARQ<ano-1>/TULK<ano-1>.FDB         (previous exercise, when anterior)
//   raiz/TULK_8/NIVOLE/TCE_PCASP.FDB, TCE.FDB      (path code "TB")
//   raiz/XSD/<folder>/*.XSD                        (the fixture schemas, when xsd)
struct OpcoesInstalacao {
    QString raiz;
    int nroScript = 8577;        // VERSAO.NROSCRIPT of the exercise database (-1: no row)
    int nroVersao = 230;         // VERSAO.NROVERSAO of TCE_PCASP.FDB (-1: no row)
    bool anterior = false;       // also the previous exercise's database
    bool pcasp = true;           // create TCE_PCASP.FDB
    bool tce = true;             // create TCE.FDB
    bool permiteDesign = false;  // TULK.INI PERMITE_DESIGN=S (the "design" parameter is honoured)
    QString schemaDir;           // folder of schema.sql, schema-tce-pcasp.sql, schema-tce.sql (default: the repo's)
    QStringList extraSchemas;    // further schema files run on the exercise database after schema.sql
    bool xsd = false;            // copies the fixture XSD schemas to raiz/XSD and names that folder in
                                 // ZOVRAN.INI (PATH, XSDOFICIAL), so validation works at once
};

struct Instalacao {
    QString raiz, tulk8, exercicio, anterior, pcasp, tce, tulkIni, zovranIni;
    QString xsd;  // the XSD folder, when copied
};

Instalacao criaInstalacao(const OpcoesInstalacao& inst, const Opcoes& op);

// The schema files the generator uses by default.
QString pastaSchemas();
// The fixture XSD schemas of the layouts (tests/fixtures/xsd).
QString pastaXsdFixture();

// A CNPJ with valid check digits, formatted "12.345.678/0001-90".
QString cnpj(Rng& rng, int filial = 1);

}  // namespace zovran::datagen
