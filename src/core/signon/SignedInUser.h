#pragma once
// The signed-in user received from the suite's main module: the values the main window copies into
// the data module's variables (LOGIN_USUARIO and the rest) once the module may open.
#include <QString>

namespace zovran::signon {

struct SignedInUser {
    QString LOGIN_USUARIO;
    QString SESSAO_CAMPO2;
    QString NOME_USUARIO;
    QString SESSAO_CAMPO4;
    QString SESSAO_CAMPO5;  // at most 3 characters
    bool SESSAO_INDICADOR = false;
    bool USUARIO_AUTENTICADO = false;
    bool RESPOSTA_MODULO_PRINCIPAL = false;
    bool PERMISSAO_MODULO = false;
};

}  // namespace zovran::signon
