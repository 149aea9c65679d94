#pragma once
// What the core asks of the application object: to end the program, to let pending window
// messages run, to tell whether a debugger is attached. The program (src/ui/app) and the
// command-line front install their own handlers; by default a termination request is only
// recorded, so a headless caller can read it.
#include <functional>

namespace zovran::data {

// Exit status of a program that the start-up or a handler has told to end.
constexpr int kStatusFinalizado = 3;

// Asks the application to terminate (it ends when control returns to its message loop).
void pedeTermino(int status = kStatusFinalizado);
bool terminoPedido();
int statusTermino();
// Forgets an earlier request (tests; a new start-up).
void limpaTermino();
void setTerminoHandler(std::function<void(int)> handler);

// Lets pending window messages run (before a box of the database-error translator).
void processaMensagens();
void setProcessaMensagensHandler(std::function<void()> handler);

// True while the process runs under a debugger (TracerPid of /proc/self/status).
bool sobDepurador();

// Qt warns on stderr ("XDG_RUNTIME_DIR not set") when the session gives no runtime folder (a
// service, a container, a test run) and then makes one of its own. Called first in main, before
// the application object: names a private folder of the user's (mode 0700, under the temporary
// folder) in XDG_RUNTIME_DIR, so nothing stray reaches the terminal. A set variable is kept.
void preparaPastaExecucao();

}  // namespace zovran::data

#include <QString>
#include <QStringList>

namespace zovran::data {

// The program's command-line parameters without the executable and without our own options
// (--config DIR): parametro(1) is the first, parametro(2) the second ("design").
void setParametros(const QStringList& parametros);
QString parametro(int n);

}  // namespace zovran::data
