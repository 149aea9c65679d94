#pragma once
// The editor window's settings as the program supplies them: recent files of path code "D",
// the output folder of the client's section, the XSD folder of ZOVRAN.INI (asked for when it is
// missing), the exercise's layout names and their reset after a load.
#include "ui/xml/XmlEditForm.h"

namespace zovran::ui {

// RETORNA_CAMINHO_ZOVRAN of the validation: ZOVRAN.INI, section PATH, key XSDOFICIAL. Empty when
// ZOVRAN.INI does not exist; when the folder is missing the user is asked for it and the choice is
// written back. `escolhePasta` replaces the folder dialog (tests); empty = cancelled.
QString pastaXsdOficial(QWidget* parent, const std::function<QString()>& escolhePasta = {});

// cnpjCliente: the client's section of ZOVRAN.INI (CNPJ_CLIENTE).
XmlEditSettings configuracaoPadraoXmlEdit(const QString& cnpjCliente, const xmledit::CabecalhoCliente& cliente,
                                          QWidget* parent = nullptr);

} // namespace zovran::ui
