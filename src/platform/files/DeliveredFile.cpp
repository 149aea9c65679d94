/*
 * Replaces a file in one step, so that the target keeps its old content until the new one is
 * complete. open creates a temporary file beside the target, writeData fills it, and commit syncs,
 * closes and renames it over the target. Without a successful commit, cancel or the destructor
 * deletes the temporary. The first failure is kept and blocks later writes and the rename. The
 * free functions turn system error numbers into failure kinds and Portuguese messages.
 */
#include "platform/files/DeliveredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovran::files {

namespace {

QString folderOf(const QString& file) { return QDir::toNativeSeparators(QFileInfo(file).absolutePath()); }

// The file a target names: a symbolic link is followed to the file it names (a link in a loop
// is left as it is, and its creation fails).
QString resolved(const QString& target) {
    QFileInfo info(target);
    // Following the link matters because a rename onto it would replace the link itself and leave
    // the file behind it unchanged. After 40 steps the chain is given up and the original name
    // kept.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info = QFileInfo(info.symLinkTarget());
    return info.isSymLink() ? target : info.absoluteFilePath();
}

}  // namespace

FailureKind failureKindOf(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return FailureKind::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return FailureKind::NotWritable;
        case EBUSY:
        case ETXTBSY:
            return FailureKind::InUse;
        default:
            return FailureKind::Other;
    }
}

QString systemReason(int systemError, const QString& file) {
    const QString arquivo = QDir::toNativeSeparators(file);
    const QString pasta = folderOf(file);
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("Espaço em disco insuficiente em %1.").arg(pasta);
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("A pasta %1 não permite gravação.").arg(pasta);
        // Opening for delivery creates the file, so a missing name there means that the folder is
        // missing.
        case ENOENT:
            return QStringLiteral("A pasta %1 não existe.").arg(pasta);
        case ENOTDIR:
            return QStringLiteral("O caminho %1 passa por um arquivo que não é uma pasta.").arg(pasta);
        case EISDIR:
            return QStringLiteral("Já existe uma pasta com o nome %1.").arg(arquivo);
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("O arquivo %1 está em uso por outro programa.").arg(arquivo);
        case EFBIG:
            return QStringLiteral("O arquivo passou do tamanho máximo que o sistema permite gravar.");
        case EIO:
            return QStringLiteral("Erro de leitura ou gravação no disco de %1.").arg(pasta);
        case ENAMETOOLONG:
            return QStringLiteral("O nome do arquivo é longo demais.");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("Há arquivos abertos demais no sistema.");
        case ENOMEM:
            return QStringLiteral("Memória insuficiente.");
        case ELOOP:
            return QStringLiteral("O nome %1 é um atalho que não leva a um arquivo.").arg(arquivo);
        default:
            return QStringLiteral("Erro %1 do sistema (%2).")
                .arg(systemError)
                .arg(QString::fromLocal8Bit(std::strerror(systemError)));
    }
}

QString failureText(const QString& file, const QString& reason) {
    // The reason is appended after arg() has run, so a percent sign inside it is not taken for a
    // placeholder.
    return QStringLiteral("Não foi possível gravar o arquivo %1. ").arg(QDir::toNativeSeparators(file)) + reason;
}

DeliveredFile::DeliveredFile(const QString& target) : target_(resolved(target)) {}

DeliveredFile::~DeliveredFile() { cancel(); }

bool DeliveredFile::open(OpenMode mode) {
    // An object delivers at most one file: it cannot be opened again after a commit or a failure.
    if (isOpen() || committed_ || failed()) return false;
    // ReadWrite contains both flags, so it is refused as well.
    if (!(mode & WriteOnly) || (mode & ReadOnly)) {
        fail(QStringLiteral("O arquivo foi aberto sem ser para gravação."));
        return false;
    }
    const QByteArray alvo = QFile::encodeName(target_);
    struct stat existente {};
    const bool existe = ::stat(alvo.constData(), &existente) == 0;
    // Found now, before any data is written; otherwise only the rename in commit would fail.
    if (existe && S_ISDIR(existente.st_mode)) {
        failWithSystemError(EISDIR);
        return false;
    }
    // A name of its own in the target's folder, created here and nowhere else (O_EXCL), so the
    // rename stays on one file system and never meets another program's file.
    for (int tentativa = 0; tentativa < 64; ++tentativa) {
        // The suffix is padded to six hex digits: for the number 0x2a, "nota.xml" gets the
        // temporary name "nota.xml.00002a".
        const QString nome =
            target_ + u'.' +
            QString::number(QRandomGenerator::global()->generate() % 0x1000000u, 16).rightJustified(6, u'0');
        fd_ = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = nome;
            break;
        }
        // Only a name already taken is worth another try; other errors are reported at once.
        if (errno != EEXIST) {
            failWithSystemError(errno);
            return false;
        }
    }
    if (fd_ < 0) {
        failWithSystemError(EEXIST);
        return false;
    }
    // The delivered file keeps the permissions of the one it replaces.
    if (existe && S_ISREG(existente.st_mode)) (void)::fchmod(fd_, existente.st_mode & 07777);
    // Unbuffered, so that each write reaches writeData at once and its error goes back to the
    // caller who made it, with nothing left in Qt's buffer when commit syncs.
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 DeliveredFile::readData(char*, qint64) { return -1; }

qint64 DeliveredFile::writeData(const char* data, qint64 size) {
    if (fd_ < 0 || failed()) return -1;
    qint64 escritos = 0;
    // A short write is continued where it stopped: if 4096 of 10000 bytes are taken, the next call
    // starts at offset 4096 with 5904 left.
    while (escritos < size) {
        const ssize_t n = ::write(fd_, data + escritos, size_t(size - escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing without an error is a full device.
            failWithSystemError(n < 0 ? errno : ENOSPC);
            return -1;
        }
        escritos += n;
    }
    return size;
}

bool DeliveredFile::commit() {
    if (committed_) return true;
    if (fd_ < 0 && !failed()) fail(QStringLiteral("O arquivo não foi aberto."));
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete content. EINVAL means the descriptor does not support syncing and is no failure.
    if (!failed() && ::fdatasync(fd_) != 0 && errno != EINVAL) failWithSystemError(errno);
    if (fd_ >= 0) {
        // The close may be where a network file system reports a failed write.
        if (::close(fd_) != 0 && errno != EINTR && !failed()) failWithSystemError(errno);
        // Cleared even when close fails, because Linux releases the descriptor anyway and a second
        // close could hit one opened since by other code.
        fd_ = -1;
    }
    if (!failed() && ::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        failWithSystemError(errno);
    if (failed()) {
        dropTemporary();
        QIODevice::close();
        return false;
    }
    // After the rename this name is no longer ours to delete.
    temporary_.clear();
    committed_ = true;
    QIODevice::close();
    return true;
}

// Does nothing after a successful commit. It can be called repeatedly, as the descriptor and the
// temporary name are reset on the first call.
void DeliveredFile::cancel() {
    if (committed_) return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    dropTemporary();
    if (isOpen()) QIODevice::close();
}

void DeliveredFile::dropTemporary() {
    // The name is empty when no temporary was created or it was already renamed or removed.
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

void DeliveredFile::fail(const QString& reason) { record(FailureKind::Other, reason); }

void DeliveredFile::failWithSystemError(int systemError) {
    record(failureKindOf(systemError), systemReason(systemError, target_));
}

void DeliveredFile::record(FailureKind kind, const QString& reason) {
    // The first failure is the cause, so a later one, such as an error from close after a full
    // disk, must not overwrite it.
    if (failed()) return;
    kind_ = kind;
    failure_ = failureText(target_, reason);
    setErrorString(failure_);
}

}  // namespace zovran::files
