// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the bank-reconciliation file (unit ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A):
// one entry per complex type, members in the layout's element order. Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// The year is text in this unit.
ZX_TYPE(Descritor_t_gen, Node)
  ZX_TEXT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_DescritorContabil_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// This unit's copy of the bank account names its members with the "gen:" prefix.
ZX_TYPE(ContaCorrenteBancaria_t_gen, Node)
  ZX_TEXT(Banco, "gen:Banco", One)
  ZX_TEXT(Agencia, "gen:Agencia", One)
  ZX_TEXT(DVAgencia, "gen:DVAgencia", Optional)
  ZX_TEXT(ContaCorrente, "gen:ContaCorrente", One)
  ZX_TEXT(DVContaCorrente, "gen:DVContaCorrente", Optional)
ZX_END

ZX_TYPE(EventoAjuste_t, Node)
  ZX_TEXT(Historico, "Historico", One)
  ZX_TEXT(Data, "Data", One)
  ZX_TEXT(Valor, "Valor", One)
ZX_END
ZX_LIST_CLASS(EventoAjuste_tList, EventoAjuste_t)

ZX_TYPE(Conciliacao_t, Node)
  ZX_NODE(DomicilioBancario, "DomicilioBancario", ContaCorrenteBancaria_t_gen, One)
  ZX_TEXT(SaldoBanco, "SaldoBanco", One)
  ZX_TEXT(SaldoContabil, "SaldoContabil", One)
  ZX_LIST(ValoresCredContabNaoBanco, "ValoresCredContabNaoBanco", EventoAjuste_tList)
  ZX_LIST(ValoresDebContabNaoBanco, "ValoresDebContabNaoBanco", EventoAjuste_tList)
  ZX_LIST(ValoresCredBancoNaoContab, "ValoresCredBancoNaoContab", EventoAjuste_tList)
  ZX_LIST(ValoresDebBancoNaoContab, "ValoresDebBancoNaoContab", EventoAjuste_tList)
ZX_END
ZX_LIST_CLASS(Conciliacao_tList, Conciliacao_t)

ZX_TYPE(ConciliacoesBancarias_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorContabil_t_gen, One)
  ZX_TEXT(DeclaracaoNegativa, "DeclaracaoNegativa", Optional)
  ZX_LIST(Conciliacao, "Conciliacao", Conciliacao_tList)
ZX_END
// clang-format on
