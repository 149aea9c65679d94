#pragma once
// The function windows the main window opens, registered by class name once the data module exists.

namespace zovran::app {

// Registers the configuration, monthly and XML editor windows; the planning and annual windows
// open empty with their captions until they exist.
void registraJanelas();

}  // namespace zovran::app
