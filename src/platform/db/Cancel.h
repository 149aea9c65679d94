#pragma once
// Interrupting the statement a connection is running, from another thread.
#include "platform/db/Connection.h"

namespace zovran::db {

// Asks the engine to stop the operation that the connection is running now (fb_cancel_raise):
// the statement fails with the engine's "operation was cancelled" error in the thread that runs it.
// Safe to call from any thread while another thread uses the connection; does nothing when the
// connection is closed. Returns false when the engine refused (nothing was running, for example).
bool cancelaOperacao(Connection& cn);

// True for the error a cancelled statement fails with.
bool foiCancelada(const std::exception& e);

}  // namespace zovran::db
