#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kest::platform {
namespace {

struct HeldLock {
    int fd = -1;
    std::filesystem::path file;
};
HeldLock& held() {
    static HeldLock h;
    return h;
}

}  // namespace

bool lockFolder(const std::filesystem::path& lockFile) {
    auto& h = held();
    if (h.fd >= 0 && h.file == lockFile) return true;
    unlockFolder();
    // Not passed on to the outside programs this one starts: the lock ends
    // with this program.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;  // a folder without a lock file to take: nothing to guard with
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    h.fd = fd;
    h.file = lockFile;
    return true;
}

void unlockFolder() {
    auto& h = held();
    if (h.fd < 0) return;
    ::flock(h.fd, LOCK_UN);
    ::close(h.fd);
    h.fd = -1;
    h.file.clear();
}

}  // namespace kest::platform
