#include "Cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "platform/messages/MessageSink.h"

namespace zovran::cli {
namespace {

std::map<std::string, Command>& commands() {
    static std::map<std::string, Command> c;
    return c;
}

// Prints every box as a MSG line; answers questions from --answers, then with the default.
class CliSink : public msg::MessageSink {
public:
    explicit CliSink(std::deque<bool> answers) : answers_(std::move(answers)) {}
    void show(const QString& caption, msg::Icon icon, const QString& text) override {
        printLine("MSG " + caption + "|" + msg::iconName(icon) + "|" + escapeControl(text));
    }
    bool ask(const QString& caption, const QString& text, bool defaultYes, msg::Icon icon) override {
        show(caption, icon, text);
        bool yes = defaultYes;
        if (!answers_.empty()) {
            yes = answers_.front();
            answers_.pop_front();
        }
        printLine(yes ? "ANS yes" : "ANS no");
        return yes;
    }

private:
    std::deque<bool> answers_;
};

int usage() {
    std::fprintf(stderr, "usage: zovran-cli [--config DIR] [--answers y,n,...] COMMAND [ARGS]\n\ncommands:\n");
    for (const auto& [name, c] : commands()) std::fprintf(stderr, "  %s\n", c.usage);
    return 64;
}

}  // namespace

bool registerCommand(Command c) {
    commands()[c.name] = std::move(c);
    return true;
}

void printLine(const QString& line) {
    QByteArray b = line.toUtf8();
    b.append('\n');
    std::fwrite(b.constData(), 1, b.size(), stdout);
    std::fflush(stdout);
}
void printErr(const QString& text) { printLine("ERR " + escapeControl(text)); }
void printLog(const QStringList& columns) { printLine("LOG " + escapeControl(columns.join('|'))); }
void printFile(const QString& path) { printLine("FILE " + path); }

QString escapeControl(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

QString takeOption(QStringList& args, const QString& name, const QString& def) {
    int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size()) return def;
    QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool takeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

}  // namespace zovran::cli

int main(int argc, char** argv) {
    using namespace zovran::cli;
    // A GUI application object without a window: the report and PDF code needs QtGui, and the
    // offscreen platform keeps it headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    Context ctx;
    ctx.configDir = QCoreApplication::applicationDirPath();
    std::deque<bool> answers;
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString opt = args.takeFirst();
        if (opt == "--config" && !args.isEmpty()) {
            ctx.configDir = QDir(args.takeFirst()).absolutePath();
        } else if (opt == "--answers" && !args.isEmpty()) {
            for (const QString& a : args.takeFirst().split(',', Qt::SkipEmptyParts))
                answers.push_back(a.trimmed().toLower().startsWith('y') || a.trimmed().toLower().startsWith('s'));
        } else {
            return usage();
        }
    }
    if (args.isEmpty()) return usage();
    const std::string name = args.takeFirst().toStdString();
    auto it = commands().find(name);
    if (it == commands().end()) return usage();
    ctx.args = args;

    CliSink sink(std::move(answers));
    zovran::msg::ScopedSink guard(sink);
    return it->second.handler(ctx);
}
