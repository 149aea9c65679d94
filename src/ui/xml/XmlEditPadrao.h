#pragma once
// The editor window's settings as the program supplies them: recent files of path code "D",
// the output folder of the client's section, the XSD folder of ZOVRAN.INI (asked for when it is
// missing), the exercise's layout names and their reset after a load.
#include "ui/xml/XmlEditForm.h"

namespace zovran::ui {

// RETORNA_CAMINHO_ZOVRAN of the validation (data::pastaXsdOficial: ZOVRAN.INI, section PATH, key
// XSDOFICIAL) with the folder dialog "Selecione a Pasta onde os arquivos XML serão salvos" as the
// user's choice when the folder is missing. `escolhePasta` replaces the dialog (tests); empty =
// cancelled.
QString pastaXsdOficial(QWidget* parent, const std::function<QString()>& escolhePasta = {});

// cnpjCliente: the client's section of ZOVRAN.INI (CNPJ_CLIENTE).
XmlEditSettings configuracaoPadraoXmlEdit(const QString& cnpjCliente, const xmledit::CabecalhoCliente& cliente,
                                          QWidget* parent = nullptr);

}  // namespace zovran::ui
