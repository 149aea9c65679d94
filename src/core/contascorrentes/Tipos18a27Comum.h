#pragma once
// What the rows of kinds 18 to 27 share: the entry-type labels, the budget entity of an entry
// (ORGAO, UO, UE through the organ and unit tables), the creditor and the commitment number, and
// the elements they are written as.
#include "core/contascorrentes/Tipos.h"

#include <QString>

namespace zovran::contascorrentes::parte5 {

// A text built once for a row and kept for the program's run (the rows hold plain texts).
const char* fixa(const QString& texto);

// What names a kind: its number, staging table, item and texts.
struct Identidade {
    int numero;
    const char* tabela;
    const char* elemento;
    const layouts::TypeInfo& (*classeItem)();
    const char* LABEL_TAG;
    const char* LABEL_LOG;
    const char* PREFIX_ROW;
    const char* PREFIX_MSG;
    const char* palavrasTabela;
};

// A row of these kinds before its journal columns: its identity, the entry-type labels spelled
// out, the empty-field check ordered by its first column and headed without a trailing blank, the
// period movement in the database's order matched by the running key, no inverted-balance
// SOLUÇÃO line, "COM SALDO DE " in the not-found line.
Tipo linha(const Identidade& id);

// The joins of the budget entity (after the entity table, which these kinds left-join).
extern const char* const kJuncoesOrcamentarias;
// The SELECT expressions of the budget entity.
extern const char* const kOrgao;
extern const char* const kUO;
extern const char* const kUE;

// "**Campo" lines of the empty-field check: the budget entity (ORGAO, UO, UE), the source of funds
// and application code (FONGRUPO, VINGRUPO, VINCODIGO), the creditor (FORN_TIPO, FORN_IDENT), and
// the account and entity that close every kind's list (BALCO, UG).
std::vector<Obrigatorio> obrigatoriosOrcamentarios();
std::vector<Obrigatorio> obrigatoriosVinculo();
std::vector<Obrigatorio> obrigatoriosCredor();
std::vector<Obrigatorio> obrigatoriosConta();
// The lists joined in order.
std::vector<Obrigatorio> junta(std::initializer_list<std::vector<Obrigatorio>> partes);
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
