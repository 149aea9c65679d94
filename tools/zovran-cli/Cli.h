#pragma once
// The headless front of the core. Its output form is fixed (tests and acceptance checks read it):
//
//   zovran-cli [--config DIR] [--answers y,n,1,...] COMMAND [ARGS]
//   zovran-cli --help                usage on stdout, exit 0
//
//   MSG <caption>|<icon>|<text>     every message box (CR and LF in the text as \r and \n)
//   ANS yes | ANS no                the answer given to a question box
//   ANS <label>                     the button pressed in a choice box (its label without "&")
//   ERR <text>                      a line of a run's error log
//   LOG <col>|<col>|...             a row of a run's file log
//   FILE <path>                     a file the command wrote
//
// --config DIR stands for the executable's folder (TULK.INI, ZOVRAN.INI). Each command lives in
// its own cmd_<name>.cpp and registers itself with ZOVRAN_CLI_COMMAND, declaring its options and
// how many plain words it takes. An option the command does not declare, a declared option
// without its value, a missing required option or a word too many is refused before the command
// runs: an ERR line naming it, the usage on stderr, exit 64.
#include <QMap>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

namespace zovran::cli {

constexpr int kStatusUso = 64;

struct Context {
    QString configDir;               // --config, or the folder of the executable
    QStringList args;                // the command's plain words
    QMap<QString, QString> options;  // the command's options that were given (a flag: empty)

    QString option(const QString& name, const QString& def = {}) const { return options.value(name, def); }
    bool has(const QString& name) const { return options.contains(name); }
};

// Returns the process exit status.
using Handler = std::function<int(Context&)>;

struct Option {
    const char* name;             // "--month"
    const char* value = nullptr;  // its value in the usage ("M"); nullptr: a flag without value
    bool required = false;
};

struct Command {
    const char* name;
    const char* words;  // the plain words in the usage ("FILE", "NAME ARGS..."), or ""
    int minWords = 0;
    int maxWords = 0;  // -1: any number
    std::vector<Option> options;
    Handler handler;
};

bool registerCommand(Command c);

// "monthly --type isolado|conjunto [--month M] ...": the command's usage line, from its table.
QString usageLine(const Command& c);

// Output lines of the fixed form.
void printLine(const QString& line);
void printErr(const QString& text);
void printLog(const QStringList& columns);
void printFile(const QString& path);
// CR and LF as the two-character escapes \r and \n (MSG, ERR, LOG and FILE lines alike), so a
// value never breaks the one-line form.
QString escapeControl(const QString& text);

}  // namespace zovran::cli

#define ZOVRAN_CLI_CONCAT2(a, b) a##b
#define ZOVRAN_CLI_CONCAT(a, b) ZOVRAN_CLI_CONCAT2(a, b)
#define ZOVRAN_CLI_COMMAND(...) \
    static const bool ZOVRAN_CLI_CONCAT(zovran_cli_reg_, __LINE__) = ::zovran::cli::registerCommand(__VA_ARGS__)
