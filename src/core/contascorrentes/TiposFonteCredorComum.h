#pragma once
// What the rows of kinds 18 to 35 share: their row defaults, the "**Campo" lines and staging
// columns of the source of funds, the application code, the creditor and the account, and the
// record description of the balance warnings.
#include "core/contascorrentes/Comum.h"

#include <QString>

namespace zovran::contascorrentes::fontecredor {

// A row of kinds 18 to 27 before its journal columns: its identity, the entry-type labels spelled
// out, the empty-field check ordered by its first column and headed without a trailing blank, the
// period movement in the database's order matched by the running key, no inverted-balance
// SOLUÇÃO line, "COM SALDO DE " in the not-found line.
Tipo linha(const Identidade& id);

// A row of kinds 28 to 35 before its journal columns: the same, checked and staged only when the
// run computes the journal, CONTINUA asked before every period row.
Tipo linhaCalculada(const Identidade& id);

// "**Campo" lines of the empty-field check: the source of funds and application code (FONGRUPO,
// VINGRUPO, VINCODIGO), the creditor (FORN_TIPO, FORN_IDENT), and the account and entity that
// close every kind's list (BALCO, UG).
std::vector<Obrigatorio> obrigatoriosVinculo();
std::vector<Obrigatorio> obrigatoriosCredor();
std::vector<Obrigatorio> obrigatoriosConta();
// The lists joined in order.
std::vector<Obrigatorio> junta(std::initializer_list<std::vector<Obrigatorio>> partes);

// "CAMPO "<coluna>" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"
const char* campoVazio(const char* coluna);

// TIPOCREDOR (FORN_TIPO in two digits) and NUMEROCREDOR (FORN_IDENT), in the order given.
std::vector<ColunaPropria> colunasCredor(bool tipoPrimeiro);

// The "**Campo" lines of the application code (VINGRUPO and VINCODIGO); with `soLinha` a null of
// theirs alone does not list the entry.
std::vector<Obrigatorio> obrigatoriosAplicacao(bool soLinha);
// The "**Campo" line of the source of funds (FONGRUPO).
inline const Obrigatorio kObrigatorioFonte{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"};
// FONTERECURSOS: FONGRUPO in two digits; with `semAparar` blank only when empty as read.
ColunaPropria colunaFonte(bool semAparar);
// CodigoAplicacao, left out when blank.
inline const Elemento kEmiteAplicacao{"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true};

// The record as the balance warnings name it ("<subject> >= <pieces>"), put into the
// inverted / not-found description and the tail of the differs line ("PARA O" or "PARA A").
void descreve(Tipo& t, const QString& sujeito, const QString& pecas, const char* artigo);

}  // namespace zovran::contascorrentes::fontecredor
