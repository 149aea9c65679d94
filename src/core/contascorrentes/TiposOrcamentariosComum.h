#pragma once
// What the rows of kinds 3 to 9 share: their row defaults, the budget classification key of the
// journal (kinds 7 to 9), the revenue-code rule (kinds 4 to 6) and the identification texts built
// from label/column pairs.
#include "core/contascorrentes/Comum.h"

#include <string>

namespace zovran::contascorrentes::tipos {

// The row of a kind with the given identity, the long entry-type labels, the empty-field order by
// SEQUENCIA and no inverted-balance SOLUÇÃO line (kinds 4 to 9).
Tipo linhaBase(const Identidade& id);

// A message template: the head, then per pair its label and the column's value ("{COLUNA}"), then
// the tail. identificacao("A: ", {{"", "ORGAO"}, {", UO: ", "UO"}}, " ") = "A: {ORGAO}, UO: {UO} ".
using Peca = std::pair<const char*, const char*>;
const char* identificacao(const char* cabeca, const std::vector<Peca>& pecas, const char* fim);

// The budget classification key from ORGAO to FONGRUPO, CATEC in the form given (kinds 7 to 9,
// whose rows left-join TABEMPRESA: an entry of an unregistered UG is staged with an empty organ).
std::vector<ColunaDiario> classificacaoOrcamentaria(const char* catec);
// Its empty-field lines, ORGAO to CATEC.
std::vector<Obrigatorio> obrigatoriosOrcamento();
// Its staging columns ORGAO to ACAO, with the kind's lines of an empty function and subfunction.
std::vector<ColunaPropria> propriasOrcamento(const char* linhaFuncao, const char* linhaSubfuncao);

// CLASSIFICACAO of kinds 4 to 6: the period row's CODRE as read; a code the court's revenue table
// refuses (but "19909900") gives PREFIX_ROW + "FICHA DA RECEITA" + separator + "CODIGO DE RECEITA "
// + code + " INVÁLIDO PARA ZOVRAN".
db::Value receita(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* separador);

}  // namespace zovran::contascorrentes::tipos
