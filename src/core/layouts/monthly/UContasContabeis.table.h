// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the conta-contábil (trial-balance) file (unit UContasContabeis): one entry per
// complex type, members in the layout's element order. This older unit names all its types "_t" and
// has a flat header. Expanded by core/layouts/node/LayoutTable.h; no include guard.

ZX_TYPE(DescritorContabil_t, Node)
  ZX_TEXT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
  ZX_INT(MesExercicio, "gen:MesExercicio", One)
ZX_END

ZX_TYPE(CodigoContabil_t, Node)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_INT(EntidadeCtb, "EntidadeCtb", One)
ZX_END

ZX_TYPE(MovimentoContabil_t, Node)
  ZX_TEXT(SaldoInicial, "SaldoInicial", One)
  ZX_TEXT(NatInicial, "NatInicial", One)
  ZX_TEXT(MovimentoCredito, "MovimentoCredito", One)
  ZX_TEXT(MovimentoDebito, "MovimentoDebito", One)
  ZX_TEXT(SaldoFinal, "SaldoFinal", One)
  ZX_TEXT(NatFinal, "NatFinal", One)
ZX_END

// one line of the trial balance
ZX_TYPE(MovimentoMensal_t, Node)
  ZX_NODE(CodigoContabil, "CodigoContabil", CodigoContabil_t, One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(MovimentoMensal_tList, MovimentoMensal_t)

ZX_TYPE(BalanceteContabilGeral_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorContabil_t, One)
  ZX_LIST(MovimentoMensal, "MovimentoMensal", MovimentoMensal_tList)
ZX_END
// clang-format on
