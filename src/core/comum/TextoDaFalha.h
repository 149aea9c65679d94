#pragma once
// The text of a failure as the boxes, the error logs and the command line's ERR lines show it.
#include <QString>
#include <exception>

namespace zovran::comum {

// The engine's message for a database error, what() otherwise.
QString textoDaFalha(const std::exception& e);

}  // namespace zovran::comum
