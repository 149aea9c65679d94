#pragma once
// What the kinds' rows share: the texts kept for the program's life, a kind's identity, the
// entry-type labels of the empty-field check, the budget entity of an entry (ORGAO, UO, UE through
// the organ and unit tables), the application-code rule and the elements written from them
// (EntidadeOrcamentaria, NumeroEmpenho, Credor).
#include "core/contascorrentes/Tipos.h"

#include <QString>
#include <string>

namespace zovran::contascorrentes {

// A text built once for a row, kept for the program's life (the rows hold plain pointers).
const char* guarda(const QString& texto);
const char* guarda(const std::string& texto);

// What names a kind: its number (its staging table and item element come with it), item class
// and texts.
struct Identidade {
    int numero;
    const layouts::TypeInfo& (*classeItem)();
    const char* LABEL_TAG;
    const char* LABEL_LOG;
    const char* PREFIX_ROW;
    const char* PREFIX_MSG;
    const char* palavrasTabela;
};
// Puts the identity into the row.
void identifica(Tipo& t, const Identidade& id);

// IE 1, 2, 4, 10, 32, 33, 34 in words, as the empty-field check names them (all kinds but 1).
std::vector<std::pair<int, const char*>> rotulosDeLancamento();

// The outer joins of the budget entity: the budget organ by the first four characters of the
// entry's CODLO, the executing unit by CODLO (after TABEMPRESA, which every grouped query joins).
extern const char* const kJuncoesOrcamento;
// ORGAO, UO, UE of the budget entity.
inline constexpr ColunaDiario kOrgao{"TABEMPRESA.CODZOVRAN", "ORGAO"};
inline constexpr ColunaDiario kUO{"COALESCE(CONDIA_TCE.UO, TABORGAO.CODZOVRAN)", "UO"};
inline constexpr ColunaDiario kUE{"COALESCE(CONDIA_TCE.UE, TABUNIDADE.CODZOVRAN)", "UE"};
// The journal key of the budget entity and the functional and programmatic classification:
// ORGAO, UO, UE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV.
std::vector<ColunaDiario> classificacaoProgramatica();
// The empty-field lines of the budget entity, the organ by the expression given.
std::vector<Obrigatorio> obrigatoriosEntidadeOrcamentaria(const char* orgao = kOrgao.expressao);
// Its staging columns, whole numbers with their row errors; the UO and UE errors with their own
// start when it is given.
std::vector<ColunaPropria> colunasOrcamentarias(const char* prefixoUnidades = nullptr);

// The application code of a group and its breakdown: with `neutros`, "999999" and "000000" leave it
// empty with no check; otherwise the group and breakdown checks (each false sets ERRO_TAG), then
// group "001" gives the group-001 code and any other the code as `lido`.
db::Value codigoAplicacao(Contexto& ctx, const Tipo& tipo, const QString& grupo, const QString& desdobro,
                          const QString& lido, bool neutros);
// CODIGOAPLICACAO from VINGRUPO and VINCODIGO: both blank is a row error (its own start when
// given, else PREFIX_ROW); otherwise the group and desdobro are checked (with PREFIX_ROW) and group
// "001" is written as the group-001 code.
db::Value codigoAplicacaoDoDiario(Contexto& ctx, const Tipo& tipo, const db::Row& periodo);
db::Value codigoAplicacaoComVazio(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* prefixoVazio);
// CODIGOAPLICACAO from VINGRUPO and VINCODIGO where the pairs "999999" and "000000" stand for no
// code: those leave it empty with no check.
db::Value codigoAplicacaoSemNeutros(Contexto& ctx, const Tipo& tipo, const db::Row& periodo);

// EntidadeOrcamentaria from ORGAO, UO, UE (a null column gives 0).
void emiteEntidadeOrcamentaria(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r);
// NumeroEmpenho from NUMEROEMPENHO and ANOEMPENHO.
void emiteNumeroEmpenho(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r);
// The creditor node: TIPO "01" gen:CNPJ, "02" gen:CPF, "03" gen:IdentificacaoEspecial, any other
// gen:InscricaoGenerica; its Tipo attribute and Numero.
void credor(const layouts::TXMLNode& item, const QString& tipo, const QString& numero);
// The creditor from TIPOCREDOR and NUMEROCREDOR.
void emiteCredor(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r);

}  // namespace zovran::contascorrentes
