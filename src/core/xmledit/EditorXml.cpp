#include "core/xmledit/EditorXml.h"

#include "core/xmledit/ErroXml.h"
#include "core/xmledit/Reconhecimento.h"
#include "platform/text/Caminho.h"
#include "platform/text/Cp1252.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace zovran::xmledit {

QStringList recentesExistentes(QList<std::pair<QString, QDateTime>> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList out;
    for (const auto& [file, when] : rows) {
        Q_UNUSED(when);
        if (const QString sys = text::caminhoSistema(file); QFileInfo(sys).isFile()) out << sys;
        if (out.size() == 6) break;
    }
    return out;
}

QString textoDoArquivo(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    return text::decodeCp1252(bytes);
}

namespace {

// The line (from 1) of a text, without its line break; empty when there is none.
QStringView linhaDoTexto(QStringView texto, int linha) {
    if (linha <= 0) return {};
    qsizetype start = 0;
    for (int i = 1; i < linha; ++i) {
        start = texto.indexOf(u'\n', start);
        if (start < 0) return {};
        ++start;
    }
    qsizetype end = texto.indexOf(u'\n', start);
    QStringView l = texto.mid(start, end < 0 ? texto.size() - start : end - start);
    if (l.endsWith(u'\r')) l.chop(1);
    return l;
}

}  // namespace

EstadoParse estadoParse(const QString& texto) {
    // The text goes back to bytes in the encoding its declaration names, so that the parser reads
    // what the file holds.
    const QString head = texto.left(200);
    const auto m = encodingDeclarado(head);
    const QString enc = m.hasMatch() ? m.captured(1).toUpper() : QString();
    const bool singleByte = encodingDeUmByte(enc);
    QString t = texto;
    if (!singleByte && !enc.isEmpty() && !enc.startsWith(QLatin1String("UTF-8")))
        t.replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("UTF-8"));
    const QByteArray bytes = singleByte ? text::encodeCp1252(t) : t.toUtf8();

    // Streamed: the text is checked, never built into a tree. A DOCTYPE is refused at its start
    // by the tree parse, which names the DOCTYPE's own line.
    EstadoParse e;
    xmlsafe::ValidationResult r = xmlsafe::checkWellFormed(bytes);
    if (r.doctypeRefused) xmlsafe::parseMemorySafe(bytes, &r);
    if (r.wellFormed) return e;
    const xmlsafe::ValidationError err = r.firstError();
    e.ok = false;
    e.linha = err.line;
    e.coluna = err.column;
    e.painel1 = err.line <= 0     ? QStringLiteral("Error in: ")
                : err.column <= 0 ? QStringLiteral("Error in: %1").arg(err.line)
                                  : QStringLiteral("Error in: %1.%2").arg(err.line).arg(err.column);
    // Only an excerpt of the error line: a line can be as long as the whole text.
    e.painel2 = trechoDaLinha(linhaDoTexto(texto, err.line), err.column) + QStringLiteral(": ") + err.message;
    return e;
}

int posicaoFind(const QStringList& linhas, int linha, int coluna) {
    if (linha > linhas.size() || linha < 0) return -1;
    int pos = 0;
    for (int i = 0; i < linha && i < linhas.size(); ++i) pos += static_cast<int>(linhas[i].size()) + 2;
    return pos + coluna - 1;
}

Achado procuraProximo(const QStringList& linhas, int linhaCursor, const QString& texto) {
    Achado a;
    const QString alvo = upperAscii(texto);
    if (alvo.isEmpty()) return a;
    for (int i = linhaCursor + 1; i < linhas.size(); ++i) {
        const int at = upperAscii(linhas[i]).indexOf(alvo);
        if (at >= 0) {
            a.achou = true;
            a.linha = i;
            a.coluna = at + 1;
            return a;
        }
    }
    return a;
}

bool redefineLayoutsContas(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    int lines = 0;
    while (!f.atEnd() && lines < 2) {
        f.readLine();
        ++lines;
    }
    return lines >= 2;
}

}  // namespace zovran::xmledit
