#pragma once
// The signed-in user received from the suite's main module, kept for the whole run of the program.
// The main window copies the hand-off's values here once the module may open; every part of the
// program that records who did something reads LOGIN_USUARIO.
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

// The process-wide signed-in user (empty until the hand-off succeeds).
SignedInUser& signedInUser();

}  // namespace zovran::signon
