#pragma once
// The months of the fund forms' "Mês de Envio" lists, for the values "01".."12".
namespace zovran::ui {

inline const char* const kMesesEnvio[12] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO ",
                                            "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

}  // namespace zovran::ui
