#pragma once
// The text of an error in an outside file: its position, as far as the parser gives one, and a
// bounded excerpt of its line. A line of an outside file can be as long as the file (a gigabyte
// without a line break), so a message never carries a whole line.
#include "platform/xmlsafe/XmlSafe.h"

#include <QRegularExpressionMatch>
#include <QString>
#include <QStringView>

namespace zovran::xmledit {

// The encoding the declaration at the start of a text names: group 1 of the match is its name.
QRegularExpressionMatch encodingDeclarado(const QString& head);
// True for the name (in capitals) of an encoding read one byte a character: ISO-8859-1 or
// Windows-1252.
bool encodingDeUmByte(const QString& upperName);

// Characters kept on each side of the position; "[...]" marks a side that was cut.
constexpr int kTrechoLado = 80;
// The excerpt of a line around a column (from 1). Without a column (0), the line's start. A side
// that was not cut is trimmed of blanks; control characters other than the tab are written "\x01".
QString trechoDaLinha(QStringView linha, int coluna);
// The same excerpt of a line (from 1) of a file, streamed: only the excerpt is ever held. The file
// is read as its declaration says (ISO-8859-1 or Windows-1252 as one byte a character, otherwise
// UTF-8). Empty when the line is 0 or past the end.
QString trechoDoArquivo(const QString& path, int linha, int coluna);

// The warning of a file that failed the validation: "Arquivo inválido! ", the line ("LINHA:") and the
// position ("CARACTER NA POSIÇÃO:", the column less two, at least 1) when the parser gives them, and
// "CAUSA DO ERRO:" with the reason followed by the excerpt.
QString mensagemArquivoInvalido(const xmlsafe::ValidationError& e, const QString& trecho);

// Where the excerpt's character is selected: line index from 0 (-1: no line given) and column
// from 1 (the column less three, at least 1; 1 without a column).
int linhaSelecao(const xmlsafe::ValidationError& e);
int colunaSelecao(const xmlsafe::ValidationError& e);

// The reason of an error with its position, for the refusal of a file that cannot be read:
// reason + " (linha L, coluna C)", each part only when given.
QString descricaoComPosicao(const xmlsafe::ValidationError& e);

}  // namespace zovran::xmledit
