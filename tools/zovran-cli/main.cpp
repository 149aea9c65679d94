#include "Cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "core/data/Aplicacao.h"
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

// The usage of the program and of every command.
QString usageText() {
    QString out = QStringLiteral("usage: zovran-cli [--config DIR] [--answers y,n,...] COMMAND [ARGS]\n"
                                 "       zovran-cli --help\n\ncommands:\n");
    for (const auto& [name, c] : commands()) out += "  " + usageLine(c) + "\n";
    return out;
}

QString commandUsage(const Command& c) {
    return "usage: zovran-cli [--config DIR] [--answers y,n,...] " + usageLine(c) + "\n";
}

// A refused command line: the ERR line naming what was refused, the usage (of the command when
// it is known) on stderr.
int refuse(const QString& text, const Command* c = nullptr) {
    printErr(text);
    std::fputs((c ? commandUsage(*c) : usageText()).toUtf8().constData(), stderr);
    return kStatusUso;
}

const Option* findOption(const Command& c, const QString& name) {
    for (const Option& o : c.options)
        if (name == QLatin1String(o.name)) return &o;
    return nullptr;
}

// Splits the command's arguments into its declared options and its plain words. Empty when
// they are acceptable, otherwise the refusal's text.
QString parseArguments(const Command& c, QStringList args, Context& ctx) {
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (!a.startsWith(QLatin1String("--"))) {
            ctx.args << a;
            continue;
        }
        const Option* o = findOption(c, a);
        if (!o) return "opção desconhecida: " + a;
        if (o->value) {
            if (args.isEmpty()) return "falta o valor de " + a + " (" + QLatin1String(o->value) + ")";
            ctx.options.insert(a, args.takeFirst());
        } else {
            ctx.options.insert(a, QString());
        }
    }
    for (const Option& o : c.options)
        if (o.required && !ctx.options.contains(QLatin1String(o.name)))
            return "falta a opção " + QLatin1String(o.name) + (o.value ? " " + QLatin1String(o.value) : QString());
    if (c.maxWords >= 0 && ctx.args.size() > c.maxWords) return "argumento inesperado: " + ctx.args.at(c.maxWords);
    if (ctx.args.size() < c.minWords) return "faltam argumentos: " + QLatin1String(c.words);
    return {};
}

}  // namespace

bool registerCommand(Command c) {
    const std::string name = c.name;
    commands()[name] = std::move(c);
    return true;
}

QString usageLine(const Command& c) {
    QString line = QLatin1String(c.name);
    if (*c.words) line += u' ' + QLatin1String(c.words);
    for (const Option& o : c.options) {
        QString opt = QLatin1String(o.name);
        if (o.value) opt += u' ' + QLatin1String(o.value);
        line += u' ' + (o.required ? opt : u'[' + opt + u']');
    }
    return line;
}

void printLine(const QString& line) {
    QByteArray b = line.toUtf8();
    b.append('\n');
    std::fwrite(b.constData(), 1, b.size(), stdout);
    std::fflush(stdout);
}
void printErr(const QString& text) { printLine("ERR " + escapeControl(text)); }
void printLog(const QStringList& columns) { printLine("LOG " + escapeControl(columns.join('|'))); }
void printFile(const QString& path) { printLine("FILE " + escapeControl(path)); }

QString escapeControl(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

}  // namespace zovran::cli

int main(int argc, char** argv) {
    using namespace zovran::cli;
    zovran::data::preparaPastaExecucao();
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
        if (opt == "--help") {
            printLine(usageText().chopped(1));
            return 0;
        }
        if (opt != "--config" && opt != "--answers") return refuse("opção desconhecida: " + opt);
        if (args.isEmpty()) return refuse("falta o valor de " + opt);
        const QString value = args.takeFirst();
        if (opt == "--config") {
            ctx.configDir = QDir(value).absolutePath();
        } else {
            for (const QString& a : value.split(',', Qt::SkipEmptyParts))
                answers.push_back(a.trimmed().toLower().startsWith('y') || a.trimmed().toLower().startsWith('s'));
        }
    }
    if (args.isEmpty()) return refuse("falta o comando");
    const std::string name = args.takeFirst().toStdString();
    auto it = commands().find(name);
    if (it == commands().end()) return refuse("comando desconhecido: " + QString::fromStdString(name));
    if (args.contains("--help")) {
        printLine(commandUsage(it->second).chopped(1));
        return 0;
    }
    if (const QString erro = parseArguments(it->second, args, ctx); !erro.isEmpty()) return refuse(erro, &it->second);

    CliSink sink(std::move(answers));
    zovran::msg::ScopedSink guard(sink);
    return it->second.handler(ctx);
}
