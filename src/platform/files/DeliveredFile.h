#pragma once
// Every file the program delivers (the court's XML files, PDFs, spreadsheets) is written the same
// way: into a temporary file in the target's folder, checked, synced, and renamed over the target
// only then. A failure, a cancel or an object destroyed before commit() removes the temporary file
// and leaves an earlier file of that name byte for byte. The first failure is kept with the
// system's reason, said in Portuguese: "Não foi possível gravar o arquivo <arquivo>." and the
// reason ("Espaço em disco insuficiente em <pasta>.", "A pasta <pasta> não permite gravação.", ...).
//
// The bytes go through the device (QIODevice::write, from one thread at a time), or a library that
// writes a file by its name writes temporaryPath() and reports its own failure with fail().
#include <QIODevice>
#include <QString>

namespace zovran::files {

// What stopped a delivery.
enum class FailureKind {
    None,
    DiskFull,     // no room left on the disk, or the user's quota
    NotWritable,  // the folder (or the disk) does not allow writing
    InUse,        // the file is held by another program
    Other,
};

// The kind of a system error number (errno).
FailureKind failureKindOf(int systemError);
// The system's reason for a failed write of `file`, in Portuguese (one sentence).
QString systemReason(int systemError, const QString& file);
// "Não foi possível gravar o arquivo <file>. " + reason.
QString failureText(const QString& file, const QString& reason);

class DeliveredFile : public QIODevice {
public:
    // The target as the file system takes it (a symbolic link: the file it names).
    explicit DeliveredFile(const QString& target);
    ~DeliveredFile() override;
    DeliveredFile(const DeliveredFile&) = delete;
    DeliveredFile& operator=(const DeliveredFile&) = delete;

    // Creates the temporary file beside the target (write only; the target's permissions when it
    // exists). False: failed() and failure() say why.
    bool open(OpenMode mode = WriteOnly) override;
    // Syncs and closes the temporary file and renames it over the target. False when any write,
    // fail(), the sync, the close or the rename failed: the temporary file is gone, the target
    // untouched.
    bool commit();
    // Drops what was written: the temporary file is removed (nothing happens after commit()).
    void cancel();

    // Records a failure the writer found itself (the first one is kept): reason in Portuguese.
    void fail(const QString& reason);
    // The same from a system error number.
    void failWithSystemError(int systemError);

    bool failed() const { return kind_ != FailureKind::None; }
    FailureKind failureKind() const { return kind_; }
    // The failure's whole text (empty while nothing failed).
    const QString& failure() const { return failure_; }

    const QString& target() const { return target_; }
    const QString& temporaryPath() const { return temporary_; }
    // The temporary file's descriptor while open (-1 otherwise), for syncing ranges of it.
    int handle() const { return fd_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void record(FailureKind kind, const QString& reason);
    void dropTemporary();

    QString target_;
    QString temporary_;
    int fd_ = -1;
    bool committed_ = false;
    FailureKind kind_ = FailureKind::None;
    QString failure_;
};

}  // namespace zovran::files
