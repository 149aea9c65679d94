#pragma once
// One package of the monthly run. The driver runs every ticked package through this interface, in
// the run's fixed order, so a new generator plugs in without touching the driver:
//
//   verifica()  the package's own checks before anything is deleted; false ends the package
//               without a file (the reason is already in the error log or was shown);
//   apagaDescritor(run, tipo) by default (the driver does it): the month's earlier bookkeeping rows
//               of the package, for every entity the recording would write, deleted in the run's
//               transaction when the run ends (a cancelled run keeps them);
//   gera()      builds and writes the files, adding file-log rows and error-log lines through the
//               run services; returns the files written (empty: none).
#include <QString>
#include <QStringList>

namespace zovran::monthly {

class MonthlyRun;

// Packages in the order of the window's check list.
enum class Pacote { Cadastros = 0, Contabil = 1, Correntes = 2, Conciliacao = 3, Fundos = 4 };
inline constexpr int kPacotes = 5;

class PacoteMensal {
public:
    virtual ~PacoteMensal() = default;
    virtual Pacote pacote() const = 0;
    virtual bool verifica(MonthlyRun& run) {
        (void)run;
        return true;
    }
    virtual QStringList gera(MonthlyRun& run) = 0;
};

}  // namespace zovran::monthly
