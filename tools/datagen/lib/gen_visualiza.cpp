/*
 * Replaces the .xtr files of the target folder with those of the directory compiled in as
 * ZOVRAN_DATAGEN_AUXILIARES_DIR.
 */
#include "gen_visualiza.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace zovran::datagen {

void instalaTransformacoes(const QString& pastaAuxiliar) {
    const QDir origem(QStringLiteral(ZOVRAN_DATAGEN_AUXILIARES_DIR));
    QDir().mkpath(pastaAuxiliar);
    for (const QString& nome : origem.entryList({QStringLiteral("*.xtr")}, QDir::Files)) {
        const QString alvo = pastaAuxiliar + QLatin1Char('/') + nome;
        // QFile::copy never overwrites, so a copy left by an earlier run has to go first.
        QFile::remove(alvo);
        if (!QFile::copy(origem.filePath(nome), alvo))
            throw std::runtime_error(("cannot copy " + origem.filePath(nome)).toStdString());
    }
}

}  // namespace zovran::datagen
