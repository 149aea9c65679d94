// zovran-cli proc NAME ARGS...: one of the pure shared procedures; prints its result on one line
// (CR and LF escaped). SQL fragments print as the SQL text and each bound value after a "|".
// FILTRO_CHECKLIST takes its items as "+text" (ticked) or "-text" (not ticked).
#include "Cli.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Errors.h"
#include "platform/text/Format.h"

#include <QLocale>
#include <functional>
#include <map>

namespace {

using namespace zovran;

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Values follow in the order of f.params, so a fragment with two of them prints as "sql|v1|v2";
// with none, the SQL stands alone.
QString fragmentText(const comum::SqlFragment& f) {
    QString out = f.sql;
    for (const db::Value& v : f.params) out += u'|' + v.toString();
    return out;
}

int intArg(const QString& s) { return text::strToInt(s); }

// The bounds are inclusive and count the arguments after the procedure's name. The lambdas index
// their list unchecked, so minArgs must cover every position that fn reads unconditionally.
struct Proc {
    int minArgs, maxArgs;
    std::function<QString(const QStringList&)> fn;
};

// Keys must be upper case, because proc() upper-cases the typed name before the look-up. The map
// is built on the first call and then shared, which lets proc() compare an iterator from one call
// with the end() of another.
const std::map<QString, Proc>& procs() {
    static const std::map<QString, Proc> m = {
        {"FORMATA_VALOR",
         {1, 1, [](const QStringList& a) { return comum::FORMATA_VALOR(text::strToDecimal(a[0], 4)); }}},
        {"E_DIGITO", {1, 1, [](const QStringList& a) { return boolText(comum::E_DIGITO(a[0])); }}},
        {"ESTA_VAZIO", {1, 1, [](const QStringList& a) { return boolText(comum::ESTA_VAZIO(a[0])); }}},
        {"ULTIMOS_CARACTERES",
         {2, 2, [](const QStringList& a) { return comum::ULTIMOS_CARACTERES(a[0], intArg(a[1])); }}},
        {"REPETE_CARACTER",
         {2, 2,
          [](const QStringList& a) {
              // An empty second argument stands for a space, which also keeps [0] off an empty
              // string; of a longer one only the first character counts, so "ab" repeats "a".
              return comum::REPETE_CARACTER(intArg(a[0]), a[1].isEmpty() ? QChar(u' ') : a[1][0]);
          }}},
        {"CODIGO_NUMERICO", {2, 2, [](const QStringList& a) { return comum::CODIGO_NUMERICO(a[0], intArg(a[1])); }}},
        {"AJUSTA_CODIGO_APLICACAO", {1, 1, [](const QStringList& a) { return comum::AJUSTA_CODIGO_APLICACAO(a[0]); }}},
        {"TROCA_ESPACOS", {1, 1, [](const QStringList& a) { return comum::TROCA_ESPACOS(a[0]); }}},
        {"ARREDONDA",
         {2, 2,
          [](const QStringList& a) {
              // The shortest form prints the fewest digits that read back as the same double: 0.1
              // stays "0.1", without binary rounding digits.
              return QString::number(comum::ARREDONDA(text::strToFloat(a[0]), intArg(a[1])), 'g',
                                     QLocale::FloatingPointShortest);
          }}},
        {"ULTIMA_LETRA", {1, 1, [](const QStringList& a) { return comum::ULTIMA_LETRA(a[0]); }}},
        {"COMPLETA_ZEROS", {2, 2, [](const QStringList& a) { return comum::COMPLETA_ZEROS(intArg(a[0]), a[1]); }}},
        {"ULTIMO_DIA_MES",
         {2, 2,
          [](const QStringList& a) {
              return QString::number(comum::ULTIMO_DIA_MES(quint16(intArg(a[0])), quint16(intArg(a[1]))));
          }}},
        {"TIRA_ACENTOS", {1, 1, [](const QStringList& a) { return comum::TIRA_ACENTOS(a[0]); }}},
        {"SOMENTE_DIGITOS", {1, 1, [](const QStringList& a) { return comum::SOMENTE_DIGITOS(a[0]); }}},
        {"FILTRO_LIKE", {2, 2, [](const QStringList& a) { return fragmentText(comum::FILTRO_LIKE(a[0], a[1])); }}},
        {"FILTRO_CHECKLIST",
         {1, 1000,
          [](const QStringList& a) {
              std::vector<comum::ItemChecklist> items;
              // a[0] is not an item, so the loop starts at 1. The first character is dropped
              // whatever it is, and only "+" ticks: "+A" "-B" gives A ticked and B not.
              for (int i = 1; i < a.size(); ++i) items.push_back({a[i].mid(1), a[i].startsWith(u'+')});
              return fragmentText(comum::FILTRO_CHECKLIST(items, a[0]));
          }}},
    };
    return m;
}

int proc(cli::Context& ctx) {
    const QString name = ctx.args[0].toUpper();
    const QStringList args = ctx.args.mid(1);
    auto it = procs().find(name);
    // The end() test must come first, since the other two dereference the iterator.
    if (it == procs().end() || args.size() < it->second.minArgs || args.size() > it->second.maxArgs) {
        cli::printErr("uso: proc " + name + ": procedimento ou argumentos inválidos");
        return 64;
    }
    try {
        // fn runs before anything is printed, so a failed conversion or procedure leaves no
        // partial result line.
        cli::printLine(cli::escapeControl(it->second.fn(args)));
    } catch (const db::DbError& e) {
        cli::printErr(e.message());
        return 1;
    } catch (const text::ConvertError& e) {
        cli::printErr(e.message());
        return 1;
    }
    return 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"proc", "NAME ARGS...", 1, -1, {}, proc});
