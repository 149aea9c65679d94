#include "platform/files/CheckedFile.h"

#include "platform/files/DeliveredFile.h"

#include <cerrno>

#include <unistd.h>

namespace zovran::files {

qint64 CheckedFile::writeData(const char* data, qint64 size) {
    // Straight to the descriptor: the rest of a short write is written again, so that a full disk
    // answers with its own error instead of a short count.
    const int fd = handle();
    qint64 escritos = 0;
    while (escritos < size) {
        const ssize_t n = fd < 0 ? -1 : ::write(fd, data + escritos, size_t(size - escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            setErrorString(systemReason(fd < 0 ? EBADF : n < 0 ? errno : ENOSPC, fileName()));
            return -1;
        }
        escritos += n;
    }
    return size;
}

}  // namespace zovran::files
