#pragma once
// Long work of a window on a thread of its own, so that the window keeps painting and answering
// while a query runs (the monthly run, and any package it runs).
//
//   executaForaDaJanela(janela, [&] { r = run.gera(); }, [&] { ...after each event... });
//
// The calling (window) thread keeps handling its events until the work is done: the clock, the
// progress bars, the cancel button. Every message box the work shows goes through the sink that
// was installed on the window thread, shown there, and the work waits for the answer. What the
// work reports to the window goes through naJanela (queued, or waited for). Widgets are touched
// on the window thread only; the window must not use the work's database connection meanwhile.
// The call returns when the work is done and throws what the work threw.
#include <QObject>
#include <functional>

namespace zovran::ui {

void executaForaDaJanela(QObject* contexto, const std::function<void()>& trabalho,
                         const std::function<void()>& aCadaVolta = {});

// Runs fn on contexto's thread: at once when already there; from another thread queued, or, with
// espera, waiting until it ran (an exception of fn is thrown to the waiting thread).
void naJanela(QObject* contexto, std::function<void()> fn, bool espera = false);

}  // namespace zovran::ui
