#pragma once
// What the rows of kinds 3 to 9 share: the long entry-type labels, the budget classification key
// of the journal (kinds 7 to 9), the application-code rule, the revenue-code rule (kinds 4 to 6),
// the identification texts built from label/column pairs, and the nested elements of the items.
#include "core/contascorrentes/Tipos.h"

#include <string>

namespace zovran::contascorrentes::tipos {

// The texts of a kind's row; linhaBase gives the row with them, the long entry-type labels, the
// empty-field order by SEQUENCIA and no inverted-balance SOLUÇÃO line (kinds 4 to 9).
struct Rotulos {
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
Tipo linhaBase(const Rotulos& r);

// IE 1, 2, 4, 10, 32, 33, 34 in words, as kinds 2 to 9 name them in the empty-field check.
std::vector<std::pair<int, const char*>> rotulosLongos();

// A text built while a row is made, kept for the program's life (the rows hold plain pointers).
const char* guarda(std::string texto);

// A message template: the head, then per pair its label and the column's value ("{COLUNA}"), then
// the tail. identificacao("A: ", {{"", "ORGAO"}, {", UO: ", "UO"}}, " ") = "A: {ORGAO}, UO: {UO} ".
using Peca = std::pair<const char*, const char*>;
const char* identificacao(const char* cabeca, const std::vector<Peca>& pecas, const char* fim);

// The outer joins of the budget classification key: the budget organ by the first four
// characters of the entry's CODLO, the executing unit by CODLO.
extern const char* const kJuncoesOrcamento;
// ORGAO, UO, UE of the key (TABEMPRESA is joined by every grouped query).
inline constexpr ColunaDiario kOrgao{"TABEMPRESA.CODZOVRAN", "ORGAO"};
inline constexpr ColunaDiario kUO{"COALESCE(CONDIA_TCE.UO, TABORGAO.CODZOVRAN)", "UO"};
inline constexpr ColunaDiario kUE{"COALESCE(CONDIA_TCE.UE, TABUNIDADE.CODZOVRAN)", "UE"};
// The same three in the empty-field check, which joins no TABEMPRESA.
inline constexpr const char* kOrgaoVerificacao =
    "(SELECT TABEMPRESA.CODZOVRAN FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = CONDIA_TCE.UG)";

// The budget classification key from ORGAO to FONGRUPO, CATEC in the form given (kinds 7 to 9).
std::vector<ColunaDiario> classificacaoOrcamentaria(const char* catec);
// Its empty-field lines, ORGAO to CATEC.
std::vector<Obrigatorio> obrigatoriosOrcamento();
// Its staging columns ORGAO to ACAO, with the kind's lines of an empty function and subfunction.
std::vector<ColunaPropria> propriasOrcamento(const char* linhaFuncao, const char* linhaSubfuncao);

// The application code of a group and its breakdown: with `neutros`, "999999" and "000000" leave it
// empty with no check; otherwise the group and breakdown checks (each false sets ERRO_TAG), then
// group "001" gives the group-001 code and any other the code as `lido`.
db::Value codigoAplicacao(Contexto& ctx, const Tipo& tipo, const QString& grupo, const QString& desdobro,
                          const QString& lido, bool neutros);

// CLASSIFICACAO of kinds 4 to 6: the period row's CODRE as read; a code the court's revenue table
// refuses (but "19909900") gives PREFIX_ROW + "FICHA DA RECEITA" + separator + "CODIGO DE RECEITA "
// + code + " INVÁLIDO PARA ZOVRAN".
db::Value receita(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* separador);

// The creditor node: TIPO "01" gen:CNPJ, "02" gen:CPF, "03" gen:IdentificacaoEspecial, any other
// gen:InscricaoGenerica; its Tipo attribute and Numero.
void credor(const layouts::TXMLNode& item, const QString& tipo, const QString& numero);
// EntidadeOrcamentaria from ORGAO, UO, UE (a null column gives 0).
void entidadeOrcamentaria(Contexto&, const layouts::TXMLNode& item, const db::Row& registro);

}  // namespace zovran::contascorrentes::tipos
