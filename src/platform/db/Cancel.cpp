/*
 * Pairs a cancel request on a connection's attachment with a test that recognizes the resulting
 * error by its engine code, not its text.
 */
#include "platform/db/Cancel.h"

#include "platform/db/Internal.h"

namespace zovran::db {

bool cancelaOperacao(Connection& cn) {
    const auto impl = cn.impl();
    if (!impl || !impl->att) return false;
    detail::Status st;
    impl->att->cancelOperation(&st, fb_cancel_raise);
    return !st.failed();
}

bool foiCancelada(const std::exception& e) {
    const auto* d = dynamic_cast<const EngineError*>(&e);
    return d && d->hasCode(isc_cancelled);
}

}  // namespace zovran::db
