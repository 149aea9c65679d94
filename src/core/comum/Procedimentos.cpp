/*
 * Turns values, codes, dates and user text into the forms that layouts, reports and queries need.
 * Nothing here keeps state between calls, so the order of calls is free; a few helpers build on
 * others, as the code filters do on the digit filter. The two filter builders return SQL text and
 * values that grow together, so a caller binds the values in the order given. Only the planning
 * lookup reads the database, and only the program start reaches outside the process.
 */
#include "core/comum/Procedimentos.h"

#include "platform/db/Errors.h"
#include "platform/launch/Launch.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zovran::comum {

QString FORMATA_VALOR(const Decimal& value) {
    QString t = text::formatFloat(QStringLiteral("#,0.00;-#,0.00"), value.rescaled(4));
    // Both separators change places in one pass: "1,234.50" becomes "1.234,50". Two successive
    // replacements would turn the swapped characters back.
    for (QChar& c : t) {
        if (c == u'.')
            c = u',';
        else if (c == u',')
            c = u'.';
    }
    return t;
}

// The double is first brought to four places, so both overloads format the same kind of value.
QString FORMATA_VALOR(double value) { return FORMATA_VALOR(Decimal::fromDouble(value, 4)); }

// The empty text is ruled out first because contains() finds it in any string.
bool E_DIGITO(const QString& text) { return !text.isEmpty() && QStringLiteral("0123456789").contains(text); }

// Only the blank counts as empty, so a tab gives false; a text of no characters gives true.
bool ESTA_VAZIO(const QString& text) {
    for (QChar c : text)
        if (c != u' ') return false;
    return true;
}

QString ULTIMOS_CARACTERES(const QString& text, int count) {
    // QString::right returns the whole text for a negative count, hence this check.
    if (count <= 0) return {};
    return text.size() <= count ? text : text.right(count);
}

QString REPETE_CARACTER(int count, QChar ch) { return count > 0 ? QString(count, ch) : QString(); }

QString SOMENTE_DIGITOS(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.unicode() >= u'0' && c.unicode() <= u'9') out += c;
    return out;
}

// Keeps the rightmost digits: "12.345-6" gives "3456" at width 4 and "00123456" at width 8.
QString CODIGO_NUMERICO(const QString& text, int width) {
    QString d = SOMENTE_DIGITOS(text);
    if (width <= 0) return {};
    if (d.size() > width) return d.right(width);
    return QString(width - d.size(), u'0') + d;
}

// Inserts a "2" after the prefix: "2640012" becomes "26420012". Other prefixes, and a zero in
// characters 4 to 7, return the code unchanged.
QString AJUSTA_CODIGO_APLICACAO(const QString& code) {
    const QString p = code.left(3);
    const QString m = code.mid(3, 4).trimmed();
    if (p != QStringLiteral("264") && p != QStringLiteral("265")) return code;
    auto v = text::tryStrToInt(m);
    if (!v) throw db::ConvertError::notInteger(m);
    if (*v == 0) return code;
    return p + u'2' + m;
}

QString TROCA_ESPACOS(const QString& text) {
    QString t = text;
    t.replace(u' ', u'_');
    return t;
}

double ARREDONDA(double value, int decimals) {
    // Doubles this large have no fractional part left to round; infinities and NaN also pass
    // through.
    if (!std::isfinite(value) || std::fabs(value) >= 1e18) return value;
    const QString t = text::formatFloat(QStringLiteral("0.") + QString(decimals, u'0'), value, text::FormatSettings{});
    return t.toDouble();
}

QString ULTIMA_LETRA(const QString& text) {
    if (text.isEmpty()) return {};
    return text::upperAscii(text.right(1));
}

// Unlike CODIGO_NUMERICO, keeps non-digits and never cuts: a text already at the width or beyond
// returns whole.
QString COMPLETA_ZEROS(int width, const QString& text) {
    if (text.size() >= width) return text;
    return QString(width - text.size(), u'0') + text;
}

// Steps back one day from the first of the next month, which settles leap years: 2/2016 goes to 1
// March and gives 29. December moves on to January of the following year, and the range check
// applies to that year.
int ULTIMO_DIA_MES(quint16 month, quint16 year) {
    int m = int(month) + 1;
    int y = year;
    if (m > 12) {
        m = 1;
        y = int(year) + 1;
    }
    const QDate first(y, m, 1);
    if (y < 1 || y > 9999 || !first.isValid())
        throw db::ConvertError(QStringLiteral("Invalid argument to date encode"));
    // Day 1 of January of year 1 has no day before it in the platform's calendar either: 31.
    return first.addDays(-1).isValid() ? first.addDays(-1).day() : 31;
}

int ultimoDiaDoMesSemFalha(int mes, int ano) {
    // Returning here keeps mes + 1 within the calendar. An invalid date stays invalid through
    // addDays, and its day() is 0.
    if (mes >= 12) return 31;
    return QDate(ano, mes + 1, 1).addDays(-1).day();
}

QString TIRA_ACENTOS(const QString& text) {
    struct Row {
        const char16_t* from;
        char16_t to;
    };
    // The first row holding the character decides; a character in no row is kept. Note that "&"
    // becomes "E", not a blank.
    static const Row rows[] = {
        {u"âãáàäª", u'a'},
        {u"êéèë", u'e'},
        {u"îíìï", u'i'},
        {u"ôõóòöº°", u'o'},
        {u"ûúùü", u'u'},
        {u"ç‡", u'c'},
        {u"ÀÂÃÁÄ", u'A'},
        {u"ÊÉÈË&", u'E'},
        {u"ÍÌÏ", u'I'},
        {u"ÔÕÓÒÖ", u'O'},
        {u"ÛÚÙÜ", u'U'},
        {u"Ç", u'C'},
        {u"*?!@#´`¨^~\"><§¢¬£³²¹'\f,", u' '},
    };
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        // Skipping the low half makes a surrogate pair yield one blank instead of two.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) ++i;
        // What the code page cannot hold arrives as "?", which becomes a blank.
        if (text::cp1252Byte(QChar::isSurrogate(c) ? 0xFFFF : c) < 0) c = u'?';
        char16_t r = c;
        for (const Row& row : rows) {
            if (std::u16string_view(row.from).find(c) != std::u16string_view::npos) {
                r = row.to;
                break;
            }
        }
        out += QChar(r);
    }
    return out;
}

SqlFragment FILTRO_CHECKLIST(const std::vector<ItemChecklist>& itens, const QString& coluna) {
    SqlFragment f;
    QString joined;
    bool first = true;
    for (const ItemChecklist& item : itens) {
        if (!item.marcado) continue;
        QString part;
        // An empty text stands for a null column, which "= ?" would never match; it adds no value,
        // so placeholders and values stay in step.
        if (item.texto.isEmpty()) {
            part = u' ' + coluna + QStringLiteral(" IS NULL");
        } else {
            part = u' ' + coluna + QStringLiteral(" = ?");
            f.params.push_back(item.texto);
        }
        // Two blanks before every condition: "(  A = ? or  B IS NULL)".
        if (!first) joined += QStringLiteral(" or");
        joined += u' ' + part;
        first = false;
    }
    if (!joined.isEmpty()) f.sql = u'(' + joined + u')';
    return f;
}

namespace {
// The backslash is escaped too, since it is the ESCAPE character of the condition.
QString escapeLike(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}
}  // namespace

// "ana;silva" gives the patterns "ANA%" and "%SILVA%", joined by AND. An empty search still yields
// one condition, with the pattern "%". The column name goes into the SQL as it stands, so it must
// come from the program.
SqlFragment FILTRO_LIKE(const QString& coluna, const QString& texto) {
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u';') {
            words << texto.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    words << texto.mid(start);
    SqlFragment f;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString w = escapeLike(text::upperAscii(words[i]));
        const QString pattern = i == 0 ? w + u'%' : u'%' + w + u'%';
        if (i > 0) f.sql += QStringLiteral(" AND ");
        // The pattern is longer than the text it finds ("%" on both sides): bound as a wide text of
        // its own so that a long search does not overflow the column's type.
        f.sql += QStringLiteral(" (Upper(") + coluna + QStringLiteral(") like CAST(? AS VARCHAR(1000)) ESCAPE '\\')");
        f.params.push_back(pattern);
    }
    return f;
}

bool ABRE_PROGRAMA(const QString& executavel, const QString& /*classeJanela*/, const QString& pasta) {
    // The companion programs are separate processes: there is no window of ours to bring forward,
    // so the program is started (a companion that allows one instance brings itself forward).
    QString folder = pasta.isEmpty() ? QCoreApplication::applicationDirPath() : text::caminhoSistema(pasta);
    // Either separator is accepted at the end, so the file name can be appended directly.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += QDir::separator();
    const QString path = folder + executavel;
    if (!QFileInfo(path).isFile()) {
        msg::sink().show(QStringLiteral("ATENÇÃO"), msg::Icon::Info,
                         QStringLiteral("O arquivo ") + path + QStringLiteral(" não foi encontrado!"));
        return false;
    }
    // Started like the shell's "open", without waiting; a failure is reported by the result.
    return launch::startDetached(path, {QStringLiteral("ok")}, folder).started;
}

// Finds the LDO's year among the four years from the PPA's first: LDO 2016 with PPA 2014 matches
// at j = 2, giving "ANO3", "META3" and "2016". Only the first row of each query counts.
QString RETORNA_ANO_PPA(db::Transaction& tx, const QString& oQue) {
    int ldoYear = 1900;
    int lei = 0;
    const auto ldo = db::query(tx, QStringLiteral("SELECT * FROM PPA_CADASTRO WHERE TIPO_LANC = ? AND MODULO = ?"),
                               {QStringLiteral("NV"), QStringLiteral("LDO")});
    if (!ldo.empty()) {
        ldoYear = ldo.front()["ANOINI"].toInt();
        lei = ldo.front()["CODLEI"].toInt();
    }
    QString campo, meta, exerc;
    const auto ppa = db::query(tx, QStringLiteral("SELECT * FROM PPA_CADASTRO WHERE TIPO_LANC = ? AND MODULO = ?"),
                               {QStringLiteral("NV"), QStringLiteral("PPA")});
    if (!ppa.empty()) {
        const int a = ppa.front()["ANOINI"].toInt();
        for (int j = 0; j <= 3; ++j) {
            if (ldoYear == a + j) {
                campo = QStringLiteral("ANO") + QString::number(j + 1);
                meta = QStringLiteral("META") + QString::number(j + 1);
                exerc = QString::number(a + j);
            }
        }
    } else {
        // Without a PPA row the law code is dropped even if an LDO was found, so "LEI" gives "0".
        campo = QStringLiteral("0000");
        lei = 0;
    }
    if (oQue == QStringLiteral("CAMPO")) return campo;
    if (oQue == QStringLiteral("EXERC")) return exerc;
    if (oQue == QStringLiteral("LEI")) return QString::number(lei);
    if (oQue == QStringLiteral("META")) return meta;
    return {};
}

}  // namespace zovran::comum
