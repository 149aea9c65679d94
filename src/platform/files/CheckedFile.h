#pragma once
// A plain file written in place (a private scratch copy, not a delivered file), whose failed
// writes carry the system's reason in Portuguese as their errorString(): Qt's own text is English,
// and a write that the disk takes only in part (a full disk) leaves Qt's "Unknown error".
#include <QFile>

namespace zovran::files {

class CheckedFile : public QFile {
public:
    using QFile::QFile;

protected:
    // Writes every byte, or fails with the system's reason (errorString) and returns -1.
    qint64 writeData(const char* data, qint64 size) override;
};

}  // namespace zovran::files
