#pragma once
// A delivered file against its golden file under tests/golden: the bytes equal, and a missing
// golden file a failure (a golden file is never written by a test).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zovran::test {

// The bytes of a file; empty when it cannot be read.
QByteArray leArquivo(const QString& caminho);

// Absolute path of a file under tests/golden, e.g. golden("planning/expected/X.XML").
QString golden(const QString& relativo);

// The file gerado byte for byte equal to the golden file esperado (an absolute path). A missing
// golden file is a fatal failure of this check.
void confereGolden(const QString& gerado, const QString& esperado);

// The text lines of a golden file (UTF-8, empty lines left out); a missing golden file fails.
QStringList linhasGolden(const QString& esperado);

}  // namespace zovran::test
