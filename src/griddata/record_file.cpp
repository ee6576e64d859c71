/*
 * Implements fixed-length record input and output over a POSIX file descriptor, with records
 * numbered from 1 at byte offset (rec - 1) times the record length. openOrCreate must succeed
 * before read or write do anything. size_ tracks the file's byte length, so reads stay inside it
 * and writes past the end zero-fill the gap. error_ keeps the errno of the last failed open or
 * write.
 */
#include "griddata/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/binio.h"

namespace kest {

// Any earlier descriptor is closed first, so a failed reopen leaves the object closed.
bool RecordFile::openOrCreate(const std::filesystem::path& p, size_t recordLength) {
    close();
    if (recordLength == 0) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) return false;
    fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        close();
        return false;
    }
    len_ = recordLength;
    // size_ is in bytes and need not be a multiple of the record length.
    size_ = st.st_size > 0 ? uint64_t(st.st_size) : 0;
    error_ = 0;
    return true;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

// A trailing partial record is not counted: 330 bytes of 164-byte records give 2.
int64_t RecordFile::recordCount() const { return len_ ? int64_t(size_ / len_) : 0; }

bool RecordFile::read(int64_t rec, std::vector<uint8_t>& out) {
    if (fd_ < 0 || rec < 1) return false;
    // Example: record 3 of 164-byte records starts at offset 328.
    uint64_t off = uint64_t(rec - 1) * len_;
    // The test subtracts instead of adding, so off + len_ cannot overflow; a record only partly in
    // the file fails.
    if (off > size_ || len_ > size_ - off) return false;
    out.resize(len_);
    return core::readFullyAt(fd_, out.data(), len_, off);
}

bool RecordFile::write(int64_t rec, const uint8_t* data, size_t n) {
    if (fd_ < 0 || rec < 1) return false;
    // Longer data is cut to one record; shorter data leaves the rest of the record's bytes as they
    // were.
    n = std::min(n, len_);
    uint64_t off = uint64_t(rec - 1) * len_;
    // Example: size 164, record 4, length 164 gives off 492, so 328 zero bytes go in at offset
    // 164.
    if (off > size_) {
        // Fill the gap so that every record before this one exists.
        const std::vector<uint8_t> zeros(size_t(off - size_), 0);
        if (!core::writeFullyAt(fd_, zeros.data(), zeros.size(), size_)) {
            error_ = errno ? errno : EIO;
            return false;
        }
        size_ = off;
    }
    if (!core::writeFullyAt(fd_, data, n, off)) {
        error_ = errno ? errno : EIO;
        return false;
    }
    // The size only grows; rewriting a record inside the file leaves it unchanged.
    size_ = std::max<uint64_t>(size_, off + n);
    error_ = 0;  // the last failure is no longer the file's state
    return true;
}

}  // namespace kest
