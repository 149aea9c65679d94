#pragma once
// Validation of a layout file against the court's schema chosen from the XSD folder: the
// outcome is shown through the message sink as the editor shows it.
#include "core/xmledit/Reconhecimento.h"

#include <QString>
#include <functional>

namespace zovran::xmledit {

struct ValidacaoPedido {
    QString arquivo;    // the file in use
    QString pastaXsd;   // the configured XSD folder (ZOVRAN.INI, PATH, XSDOFICIAL), supplied by the caller
    LayoutNames nomes;  // the exercise's layout names
    // Asks the user for a schema file when the chosen one is missing ("*.XSD"); empty = cancelled.
    std::function<QString()> localizaXsd;
    // Wait window: called with "Carregando Arquivo...", "Validando..." and with an empty text to close.
    std::function<void(const QString&)> aguarde;
};

struct ValidacaoResultado {
    enum Estado {
        SemArquivo,   // no file: the caller opens the file choice
        Valido,       // checked against the layout's schema
        SoForma,      // well formed, but no schema was applied
        Invalido,     // not well formed, refused, or not valid
        ErroEsquema,  // the schema could not be compiled
    } estado = SemArquivo;
    int linha = 0;      // of the error, from 1 (0: none given)
    int coluna = 0;     // of the error, from 1 (0: libxml2 gives none)
    int selLinha = -1;  // where the editor selects: line index from 0 (-1: no line given) ...
    int selColuna = 0;  // ... and column from 1 (line - 1, position - 3, at least 1)
    QString esquema;    // the schema file applied
    QString mensagem;   // the text shown
};

// Runs the validation and shows its outcome (messages through msg::sink()).
ValidacaoResultado validaArquivo(const ValidacaoPedido& pedido);

// The message shown for a file that only had its form checked.
QString mensagemSemEsquema();

}  // namespace zovran::xmledit
