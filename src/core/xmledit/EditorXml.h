#pragma once
// The editor window's logic that needs no window: the recent list, the text of a loaded file,
// the parse state of the status bar, the search and the selection arithmetic.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace zovran::xmledit {

// The file box's list: the rows of the recent-files list (file, date and time), newest first,
// only names of files that exist, at most six.
QStringList recentesExistentes(QList<std::pair<QString, QDateTime>> rows);

// A file's text: by its byte-order mark when it has one, otherwise Windows-1252.
QString textoDoArquivo(const QByteArray& bytes);

// The status bar's parse panels for the text area's text: panel 1 "OK" or
// "Error in: " + line + "." + position (each only when the parser gives it); panel 2 empty or an
// excerpt of the error line around the position + ": " + reason.
struct EstadoParse {
    bool ok = true;
    int linha = 0;
    int coluna = 0;
    QString painel1 = QStringLiteral("OK");
    QString painel2;
};
EstadoParse estadoParse(const QString& texto);

// Find: the character position of (line index from 0, column from 1) in the text's lines: the
// lengths of the lines before it plus 2 for each of their line breaks, plus the column minus 1.
// -1 when the line index is greater than the number of lines.
int posicaoFind(const QStringList& linhas, int linha, int coluna);

// PROCURA_PROXIMO: from the line after the caret's, the first line holding the text (capitals,
// letters a to z only). Returns the line index and the column (from 1) of its first occurrence.
struct Achado {
    bool achou = false;
    int linha = 1;  // when not found: the caret goes to the start of line index 1
    int coluna = 1;
};
Achado procuraProximo(const QStringList& linhas, int linhaCursor, const QString& texto);

// REDEFINE_LAYOUTS_CONTAS applies when the file holds at least two lines.
bool redefineLayoutsContas(const QString& fileName);

}  // namespace zovran::xmledit
