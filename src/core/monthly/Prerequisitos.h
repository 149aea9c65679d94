#pragma once
// What the monthly and the annual runs share of their prerequisites: the client's CNPJ (the
// section of ZOVRAN.INI that holds the output folders and the municipality line), the reporting
// entities (GERA_ZOVRAN = 'S' or the client's own), one of them by code, the client's own entity,
// and the checks both runs make before they write (each shows its warning and answers false).
#include "platform/db/Connection.h"
#include "platform/db/Row.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zovran::monthly {

// {EMPRESA, NOME}
using EntidadeNome = std::pair<QString, QString>;

// The condition on TABEMPRESA that picks the reporting entities (program text, no value in it).
inline constexpr const char* kCondicaoEntidadesRelatorio =
    "(TABEMPRESA.GERA_ZOVRAN = 'S' OR TABEMPRESA.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI))";

// The client's CNPJ: CADCLI.CGC of the client record, trimmed.
QString cnpjCliente(const db::Row& cadcli);

// The reporting entities, by code.
std::vector<EntidadeNome> entidadesRelatorio(db::Connection& cn);
// The reporting entity of that code; none for an empty code, a code that is no number or an
// entity that does not report.
std::optional<EntidadeNome> entidadeRelatorio(db::Connection& cn, const QString& codigo);
// The client's own entity (the TABEMPRESA row of CADCLI.EMPRESA); none when it does not exist.
std::optional<EntidadeNome> entidadeCliente(db::Connection& cn);

// No entity with budget or bank-account rows (DESORC, DESDIS, DESCON) lacks its court code.
bool verificaCodigosZovranEntidades(db::Connection& cn);
// The municipality code (SIAFI) is set.
bool verificaSiafi(const QString& codigo);
// The client record names its accounting entity.
bool verificaEntidadeContabil(const QString& empresaCliente);
// The output folder is set and exists: a missing one is created with its parents when the user
// agrees.
bool verificaPastaXml(const QString& pasta);

}  // namespace zovran::monthly
