/*
 * Turns a parser's error position into the texts and caret positions shown for an invalid XML
 * file. An excerpt comes either from a line already in memory or from the file on disk; the disk
 * path gathers only a window around the column and hands it to the in-memory one, so both cut,
 * trim and escape alike. The declared encoding decides how the disk bytes are decoded. The
 * remaining functions format the message and convert the parser's line and column, where zero or
 * less means unknown. Nothing is shared between calls except constants.
 */
#include "core/xmledit/ErroXml.h"

#include "platform/text/Cp1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace zovran::xmledit {

namespace {

const QString kCorte = QStringLiteral("[...]");

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

QStringView trimLeft(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
    return s;
}

QStringView trimRight(QStringView s) {
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    return s;
}

// A control character of the excerpt (C0 but the tab, DEL, C1) written as "\xNN": a message box
// shows the bytes that broke the file instead of passing them on to the screen.
QString escapaControles(QString s) {
    // The index jumps past the inserted text, so an escape is never scanned again. Byte value 0x1F
    // becomes the four characters \x1F, which is why an escaped excerpt can be longer than the cut
    // that produced it.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F)) {
            const QString escrito =
                QStringLiteral("\\x") + QStringLiteral("%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
            s.replace(i, 1, escrito);
            i += escrito.size() - 1;
        }
    }
    return s;
}

// True when the file's declaration names a single-byte encoding.
bool singleByte(const QByteArray& head) {
    // Latin-1 maps each byte to one character, so the ASCII declaration can be read before the
    // real encoding is known.
    const auto m = encodingDeclarado(QString::fromLatin1(head));
    return m.hasMatch() && encodingDeUmByte(m.captured(1).toUpper());
}

}  // namespace

// Capture 1 is the name without its quotes, in the case the file uses; callers upper-case it
// before encodingDeUmByte, whose comparison is case-sensitive.
QRegularExpressionMatch encodingDeclarado(const QString& head) {
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(head);
}

bool encodingDeUmByte(const QString& upperName) {
    return upperName.startsWith(QLatin1String("ISO-8859-1")) || upperName.startsWith(QLatin1String("WINDOWS-1252")) ||
           upperName.startsWith(QLatin1String("LATIN1")) || upperName.startsWith(QLatin1String("CP1252"));
}

// The column counts from 1 and is clamped to the line, so one past the end yields the line's tail.
// Without a column the excerpt is the line's beginning. Blanks are trimmed only at a true line
// end, and the cut mark appears only where text was dropped.
QString trechoDaLinha(QStringView linha, int coluna) {
    if (coluna <= 0) {
        const QStringView s = trimLeft(linha);
        if (s.size() > 2 * kTrechoLado) return escapaControles(s.left(2 * kTrechoLado).toString()) + kCorte;
        return escapaControles(trimRight(s).toString());
    }
    const qsizetype pos = std::clamp<qsizetype>(coluna - 1, 0, linha.size());
    const qsizetype from = std::max<qsizetype>(0, pos - kTrechoLado);
    const qsizetype to = std::min<qsizetype>(linha.size(), pos + kTrechoLado);
    QStringView s = linha.mid(from, to - from);
    if (from == 0) s = trimLeft(s);
    if (to == linha.size()) s = trimRight(s);
    return (from > 0 ? kCorte : QString()) + escapaControles(s.toString()) + (to < linha.size() ? kCorte : QString());
}

QString trechoDoArquivo(const QString& path, int linha, int coluna) {
    if (linha <= 0) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // peek leaves the read position at the start, so line counting below still sees the first
    // bytes.
    const bool latin = singleByte(f.peek(256));
    // Kept outside the loop because it holds state: a multi-byte character split between two
    // chunks is completed by the next decode.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // What is kept of the line: without a column, its first characters (leading blanks skipped);
    // with one, up to one more than an excerpt's side before it and from it, so that the excerpt
    // knows whether the line goes on.
    const qsizetype pos = coluna > 0 ? coluna - 1 : -1;
    const qsizetype keepBefore = kTrechoLado + 1;
    const qsizetype keepFrom = coluna > 0 ? kTrechoLado + 1 : 2 * kTrechoLado + 1;
    QString before, from;
    qsizetype index = 0;  // characters of the line seen
    int line = 1;
    bool done = false;
    bool found = false;
    while (!done && !f.atEnd()) {
        const QByteArray chunk = f.read(1 << 16);
        qsizetype start = 0;
        if (line < linha) {
            // Skip to the line's start without decoding.
            for (qsizetype i = 0; i < chunk.size() && line < linha; ++i)
                if (chunk[i] == '\n') {
                    ++line;
                    start = i + 1;
                }
            if (line < linha) continue;
        }
        found = true;
        const QByteArray rest = chunk.mid(start);
        const qsizetype nl = rest.indexOf('\n');
        const QByteArray part = nl >= 0 ? rest.left(nl) : rest;
        const QString text = latin ? text::decodeCp1252(part) : utf8.decode(part);
        for (QChar c : text) {
            if (pos < 0) {
                if (from.isEmpty() && isBlank(c)) continue;
                from += c;
            } else if (index < pos) {
                before += c;
                // Trimming only once the buffer has doubled avoids shifting it for every character
                // of a very long line.
                if (before.size() > 2 * keepBefore) before.remove(0, before.size() - keepBefore);
            } else {
                from += c;
            }
            ++index;
            if (from.size() >= keepFrom) break;
        }
        done = nl >= 0 || from.size() >= keepFrom;
    }
    // The file ended before the requested line began.
    if (!found) return {};
    if (before.size() > keepBefore) before.remove(0, before.size() - keepBefore);
    // Below keepFrom the line was read to its end, so a final CR belongs to the line break; at the
    // limit it may be mid-line.
    if (from.endsWith(u'\r') && from.size() < keepFrom) from.chop(1);
    if (pos < 0) return trechoDaLinha(from, 0);
    const QString window = before + from;
    // The error character sits right after the kept prefix, so its column in the window is that
    // length plus 1: 10 characters before it give column 11. The extra character kept on each side
    // makes trechoDaLinha add its cut marks.
    return trechoDaLinha(window, static_cast<int>(before.size()) + 1);
}

// The excerpt is appended directly after the reason, so any separator must already be in it.
// Column 10 is shown as 8, and columns 1 to 3 as 1.
QString mensagemArquivoInvalido(const xmlsafe::ValidationError& e, const QString& trecho) {
    QString m = QStringLiteral("Arquivo inválido! \r");
    if (e.line > 0) m += QStringLiteral("LINHA:%1\r").arg(e.line);
    if (e.line > 0 && e.column > 0) m += QStringLiteral("CARACTER NA POSIÇÃO:%1\r").arg(std::max(1, e.column - 2));
    return m + QStringLiteral("CAUSA DO ERRO:") + e.message + trecho;
}

// Converts to a line index from 0, with -1 for an unknown line.
int linhaSelecao(const xmlsafe::ValidationError& e) { return e.line > 0 ? e.line - 1 : -1; }

// Stays counted from 1: column 10 gives 7, and columns up to 4, or an unknown one, give 1.
int colunaSelecao(const xmlsafe::ValidationError& e) { return e.column > 0 ? std::max(1, e.column - 3) : 1; }

QString descricaoComPosicao(const xmlsafe::ValidationError& e) {
    if (e.line <= 0) return e.message;
    if (e.column <= 0) return QStringLiteral("%1 (linha %2)").arg(e.message).arg(e.line);
    return QStringLiteral("%1 (linha %2, coluna %3)").arg(e.message).arg(e.line).arg(e.column);
}

}  // namespace zovran::xmledit
