#pragma once
// The entity code box of the fund forms: a lookup button opens the entity pick list, and leaving
// the box with a code that no entity has opens it too.
#include "platform/db/Connection.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace zovran::ui {

// The pick list: returns the chosen entity code, empty when closed without a choice.
using PesquisaEmpresa = std::function<QString(QWidget*)>;

// Opens the pick list (the given one, or the shared entity search) and puts its choice in the box;
// the focus goes back to the box when it is enabled.
void escolheEntidade(QLineEdit* caixa, QWidget* dono, const PesquisaEmpresa& pesquisa);
// On leaving the box: a code that is no number or no entity's opens the pick list.
void saidaEntidade(db::Connection& cn, QLineEdit* caixa, QWidget* dono, const PesquisaEmpresa& pesquisa);

}  // namespace zovran::ui
