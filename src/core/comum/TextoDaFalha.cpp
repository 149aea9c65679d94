/*
 * Tells database errors from others by dynamic type; what() is read as UTF-8.
 */
#include "core/comum/TextoDaFalha.h"

#include "platform/db/Errors.h"

namespace zovran::comum {

QString textoDaFalha(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

}  // namespace zovran::comum
