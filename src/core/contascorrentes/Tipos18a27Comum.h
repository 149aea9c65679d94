#pragma once
// What the rows of kinds 18 to 27 share: the entry-type labels, the budget entity of an entry
// (ORGAO, UO, UE through the organ and unit tables), the creditor and the commitment number, and
// the elements they are written as.
#include "core/contascorrentes/Tipos.h"

#include <QString>

namespace zovran::contascorrentes::parte5 {

// A text built once for a row and kept for the program's run (the rows hold plain texts).
const char* fixa(const QString& texto);

// The entry-type labels of the empty-field check, spelled out.
std::vector<std::pair<int, const char*>> rotulosIE();

// The joins of the budget entity (after the entity table, which these kinds left-join).
extern const char* const kJuncoesOrcamentarias;
// The SELECT expressions of the budget entity.
extern const char* const kOrgao;
extern const char* const kUO;
extern const char* const kUE;

// The three "**Campo" lines of the budget entity, for the empty-field check.
std::vector<Obrigatorio> obrigatoriosOrcamentarios();
// ORGAO, UO and UE as whole numbers with their row errors; the UO and UE errors with their own
// start when it is given.
std::vector<ColunaPropria> colunasOrcamentarias(const char* prefixoUnidades = nullptr);

// "CAMPO "<coluna>" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"
const char* campoVazio(const char* coluna);

// TIPOCREDOR (FORN_TIPO in two digits) and NUMEROCREDOR (FORN_IDENT), in the order given.
std::vector<ColunaPropria> colunasCredor(bool tipoPrimeiro);

// Elements: EntidadeOrcamentaria (an empty column gives 0), NumeroEmpenho, Credor (the child by
// TIPOCREDOR: "01" CNPJ, "02" CPF, "03" IdentificacaoEspecial, any other InscricaoGenerica).
void emiteEntidadeOrcamentaria(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r);
void emiteNumeroEmpenho(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r);
void emiteCredor(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r);

}  // namespace zovran::contascorrentes::parte5
