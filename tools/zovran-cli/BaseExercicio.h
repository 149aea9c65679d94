#pragma once
// The exercise database a command works on: the file named by --database, opened on its own, or,
// without it, the data module's connection (the installation of --config). A file opened on its
// own has no data module to read the court's address for the layouts' namespaces: it is read here
// from ZOVRAN.INI. Opening errors go to the caller.
#include "Cli.h"
#include "core/data/BaseDados.h"
#include "platform/db/Connection.h"

#include <memory>

namespace zovran::cli {

// Opens the database file an option names (--database, --pcasp, --tce): a file that is not there is
// told in Portuguese ("O banco de dados <arquivo> não foi encontrado.") instead of the engine's
// I/O error; any other failure goes to the caller as the engine reports it.
void abreArquivoBanco(db::Connection& cn, const QString& arquivo);

class BaseExercicio {
public:
    explicit BaseExercicio(const Context& ctx, const QString& opcao = QStringLiteral("--database"));
    BaseExercicio(const BaseExercicio&) = delete;
    BaseExercicio& operator=(const BaseExercicio&) = delete;

    db::Connection& cn() { return *cn_; }
    // True when the file named by the option is used (no data module).
    bool arquivoProprio() const { return !dm_; }

private:
    std::unique_ptr<data::TDM> dm_;
    db::Connection proprio_;
    db::Connection* cn_ = nullptr;
};

}  // namespace zovran::cli
