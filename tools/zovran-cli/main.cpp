#include "Cli.h"
#include "platform/db/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/data/Aplicacao.h"
#include "platform/messages/MessageSink.h"

namespace zovran::cli {
namespace {

std::map<std::string, Command>& commands() {
    static std::map<std::string, Command> c;
    return c;
}

// Prints every box as a MSG line; answers questions and choice boxes from --answers, then with
// the box's default. An answer is a word: y/s (yes, the first button) or anything else (no, the
// second button); for a choice box a number 1, 2, 3 ... picks that button.
class CliSink : public msg::MessageSink {
public:
    explicit CliSink(std::deque<QString> answers) : answers_(std::move(answers)) {}
    void show(const QString& caption, msg::Icon icon, const QString& text) override {
        printLine("MSG " + caption + "|" + msg::iconName(icon) + "|" + escapeControl(text));
    }
    bool ask(const QString& caption, const QString& text, bool defaultYes, msg::Icon icon) override {
        show(caption, icon, text);
        bool yes = defaultYes;
        if (!answers_.empty()) {
            yes = sim(answers_.front());
            answers_.pop_front();
        }
        printLine(yes ? "ANS yes" : "ANS no");
        return yes;
    }
    int choose(const QString& caption, msg::Icon icon, const QString& text, const QStringList& buttons,
               int defaultIndex) override {
        show(caption, icon, text);
        int escolha = defaultIndex;
        if (!answers_.empty()) {
            const QString a = answers_.front();
            answers_.pop_front();
            bool numero = false;
            const int n = a.toInt(&numero);
            if (numero)
                escolha = n - 1;
            else
                escolha = sim(a) ? 0 : 1;
        }
        if (escolha < 0 || escolha >= buttons.size()) escolha = defaultIndex;
        printLine("ANS " +
                  (escolha >= 0 && escolha < buttons.size() ? msg::plainLabel(buttons.at(escolha)) : QString()));
        return escolha;
    }

private:
    static bool sim(const QString& a) { return a.startsWith(u'y') || a.startsWith(u's'); }
    std::deque<QString> answers_;
};

// A text of a command's table (its name, words, options and their values): the source's UTF-8.
QString texto(const char* t) { return QString::fromUtf8(t); }

// The program's own options, before the command.
const std::vector<Option> kGlobais = {{"--config", "DIR"}, {"--answers", "y,n,..."}, {"--help"}};

QString opcoesTexto(const std::vector<Option>& options) {
    QString out;
    for (const Option& o : options) {
        QString opt = texto(o.name);
        if (o.value) opt += u' ' + texto(o.value);
        out += u' ' + (o.required ? opt : u'[' + opt + u']');
    }
    return out;
}

QString prefixoUso() { return "usage: zovran-cli" + opcoesTexto({kGlobais[0], kGlobais[1]}) + u' '; }

// The usage of the program and of every command.
QString usageText() {
    QString out = prefixoUso() + "COMMAND [ARGS]\n       zovran-cli --help\n\ncommands:\n";
    for (const auto& [name, c] : commands()) out += "  " + usageLine(c) + "\n";
    return out;
}

QString commandUsage(const Command& c) { return prefixoUso() + usageLine(c) + "\n"; }

// A refused command line: the ERR line naming what was refused, the usage (of the command when
// it is known) on stderr.
int refuse(const QString& text, const Command* c = nullptr) {
    printErr(text);
    std::fputs((c ? commandUsage(*c) : usageText()).toUtf8().constData(), stderr);
    return kStatusUso;
}

// Takes the declared options from the front of args into given; a plain word goes to words, or,
// without words (the program's own options), ends the options there. Empty when what was taken
// is acceptable, otherwise the refusal's text.
QString takeOptions(const std::vector<Option>& options, QStringList& args, QMap<QString, QString>& given,
                    QStringList* words) {
    while (!args.isEmpty()) {
        if (!args.first().startsWith(QLatin1String("--"))) {
            if (!words) break;
            *words << args.takeFirst();
            continue;
        }
        const QString a = args.takeFirst();
        const auto o =
            std::find_if(options.begin(), options.end(), [&](const Option& x) { return a == texto(x.name); });
        if (o == options.end()) return "opção desconhecida: " + a;
        if (o->value) {
            if (args.isEmpty()) return "falta o valor de " + a + " (" + texto(o->value) + ")";
            given.insert(a, args.takeFirst());
        } else {
            given.insert(a, QString());
        }
    }
    for (const Option& o : options)
        if (o.required && !given.contains(texto(o.name)))
            return "falta a opção " + texto(o.name) + (o.value ? " " + texto(o.value) : QString());
    return {};
}

// The command's options and plain words, against its table.
QString parseArguments(const Command& c, QStringList args, Context& ctx) {
    if (QString erro = takeOptions(c.options, args, ctx.options, &ctx.args); !erro.isEmpty()) return erro;
    if (c.maxWords >= 0 && ctx.args.size() > c.maxWords) return "argumento inesperado: " + ctx.args.at(c.maxWords);
    if (ctx.args.size() < c.minWords) return "faltam argumentos: " + texto(c.words);
    return {};
}

}  // namespace

bool registerCommand(Command c) {
    const std::string name = c.name;
    commands()[name] = std::move(c);
    return true;
}

QString usageLine(const Command& c) {
    QString line = texto(c.name);
    if (*c.words) line += u' ' + texto(c.words);
    return line + opcoesTexto(c.options);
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
    QMap<QString, QString> globais;
    if (const QString erro = takeOptions(kGlobais, args, globais, nullptr); !erro.isEmpty()) return refuse(erro);
    if (globais.contains("--help")) {
        printLine(usageText().chopped(1));
        return 0;
    }
    ctx.configDir = globais.contains("--config") ? QDir(globais.value("--config")).absolutePath()
                                                 : QCoreApplication::applicationDirPath();
    std::deque<QString> answers;
    for (const QString& a : globais.value("--answers").split(',', Qt::SkipEmptyParts))
        answers.push_back(a.trimmed().toLower());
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
