#pragma once
// The headless front of the core. Its output form is fixed (tests and acceptance checks read it):
//
//   zovran-cli [--config DIR] [--answers y,n,...] COMMAND [ARGS]
//
//   MSG <caption>|<icon>|<text>     every message box (CR and LF in the text as \r and \n)
//   ANS yes | ANS no                the answer given to a question box
//   ERR <text>                      a line of a run's error log
//   LOG <col>|<col>|...             a row of a run's file log
//   FILE <path>                     a file the command wrote
//
// --config DIR stands for the executable's folder (TULK.INI, ZOVRAN.INI). Each command lives in
// its own cmd_<name>.cpp and registers itself with ZOVRAN_CLI_COMMAND.
#include <QString>
#include <QStringList>
#include <functional>

namespace zovran::cli {

struct Context {
    QString configDir;    // --config, or the folder of the executable
    QStringList args;     // the command's own arguments
};

// Returns the process exit status.
using Handler = std::function<int(Context&)>;

struct Command {
    const char* name;
    const char* usage;
    Handler handler;
};

bool registerCommand(Command c);

// Output lines of the fixed form.
void printLine(const QString& line);
void printErr(const QString& text);
void printLog(const QStringList& columns);
void printFile(const QString& path);
// CR and LF as the two-character escapes \r and \n.
QString escapeControl(const QString& text);

// Value of "--name VALUE" among the command's arguments (removed from args), or def.
QString takeOption(QStringList& args, const QString& name, const QString& def = {});
bool takeFlag(QStringList& args, const QString& name);

}  // namespace zovran::cli

#define ZOVRAN_CLI_CONCAT2(a, b) a##b
#define ZOVRAN_CLI_CONCAT(a, b) ZOVRAN_CLI_CONCAT2(a, b)
#define ZOVRAN_CLI_COMMAND(NAME, USAGE, FN) \
    static const bool ZOVRAN_CLI_CONCAT(zovran_cli_reg_, __LINE__) = ::zovran::cli::registerCommand({NAME, USAGE, FN})
