#pragma once
// The exercise database of these tests: the suite's schema (with the columns and the log trigger the
// stored-file, chart-import and court-code routines use), in a private folder that also stands for
// the folders of the path codes "D" and "TD".
#include "support/Golden.h"
#include "support/Municipio.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

namespace zovran::test {

inline std::unique_ptr<TestDatabase> baseExercicio(const QString& sql = {}) {
    return MontagemMunicipio().base(sql).banco();
}

inline void gravaArquivo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(bytes);
}

}  // namespace zovran::test
