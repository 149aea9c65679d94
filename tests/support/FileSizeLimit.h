#pragma once
// A file-size limit for the process while the object lives (RLIMIT_FSIZE, with SIGXFSZ ignored so
// that a write past the limit fails instead of ending the process): stands in for a full disk.
#include <csignal>
#include <sys/resource.h>

namespace zovran::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    struct rlimit old_ {};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

}  // namespace zovran::test
