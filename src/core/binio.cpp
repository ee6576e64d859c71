/*
 * Reads fixed-length records from a read-only file, keeps a read-write work file open across
 * accesses, and reads or compares whole files. DirectAccessFile and KeptFile each own one
 * descriptor, closed before a new open and on destruction. DirectAccessFile notes the file's size
 * when it opens and checks every read against it, so a read beyond that size fails without
 * touching the file. Its reads, like readFullyAt and writeFullyAt, go through wholeAt, which
 * repeats pread or pwrite until every byte has moved.
 */
#include "core/binio.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/paths.h"

namespace kest {
namespace {

// The system's words for an error, in capitals as the program says them.
std::string upperReason(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

DirectAccessFile::~DirectAccessFile() { close(); }

bool DirectAccessFile::open(const std::filesystem::path& p, size_t recordLength) {
    close();
    problem_.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    // is_regular_file follows links; when it says no, the link itself and its target are looked at
    // separately to name the cause, and the error from fs::status replaces the first one.
    if (!fs::is_regular_file(p, ec)) {
        std::error_code lec;
        const fs::file_status link = fs::symlink_status(p, lec);
        const fs::file_status target = fs::status(p, ec);
        if (fs::is_symlink(link) && !fs::exists(target))
            problem_ = "IT IS A LINK TO NO FILE";
        else if (fs::is_directory(target))
            problem_ = "IT IS A FOLDER";
        else if (fs::exists(target))
            problem_ = fs::is_fifo(target) ? "IT IS A FIFO, NOT A FILE" : "IT IS NO REGULAR FILE";
        else if (ec && ec != std::errc::no_such_file_or_directory)
            problem_ = upperReason(ec.message());
        else
            problem_ = "NO SUCH FILE";
        return false;
    }
    fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = upperReason(std::strerror(errno));
        return false;
    }
    len_ = recordLength;
    auto sz = std::filesystem::file_size(p, ec);
    // A size that cannot be read counts as 0, so every later read of one byte or more fails.
    size_ = ec ? 0 : uint64_t(sz);
    return true;
}

void DirectAccessFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool DirectAccessFile::readAt(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    // Written as count > size_ - offset so that the sum cannot overflow: with size_ 100, offset 90
    // and count 20, 20 > 10 refuses the read.
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    out.resize(count);
    return core::readFullyAt(fd_, out.data(), count, offset);
}

bool DirectAccessFile::readRecord(int64_t rec, std::vector<uint8_t>& out) {
    if (rec < 1 || len_ == 0) return false;
    // Record 1 starts at byte 0: with a length of 512, record 3 is bytes 1024 to 1535.
    return readAt(uint64_t(rec - 1) * len_, len_, out);
}

KeptFile::~KeptFile() { close(); }

int KeptFile::fd(bool create) {
    const std::string as = core::mapPathExact(name_).string();
    if (fd_ >= 0) {
        struct stat st {};
        // The descriptor is reused only while the name resolves as it did at the open and the open
        // file still has a link; a file removed or replaced since has st_nlink 0 and is opened
        // afresh.
        if (as == openedAs_ && ::fstat(fd_, &st) == 0 && st.st_nlink > 0) return fd_;
        close();
    }
    errno = 0;
    fd_ = ::open(core::mapPath(name_).c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd_ >= 0) openedAs_ = as;
    return fd_;
}

bool KeptFile::size(uint64_t& out) const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    out = uint64_t(st.st_size);
    return true;
}

void KeptFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    openedAs_.clear();
}

namespace {

// All of n bytes at offset through pread or pwrite, as many calls as it
// takes; false at an error or the end of the file.
template <class Byte, class Transfer>
bool wholeAt(int fd, Byte* data, size_t n, uint64_t offset, Transfer transfer) {
    while (n > 0) {
        const ssize_t done = transfer(fd, data, n, off_t(offset));
        if (done < 0 && errno == EINTR) continue;
        // A return of 0 means the end of the file, or a write that took nothing, and it fails the
        // whole transfer instead of looping for ever.
        if (done <= 0) return false;
        data += done;
        n -= size_t(done);
        offset += uint64_t(done);
    }
    return true;
}

}  // namespace

bool core::readFullyAt(int fd, uint8_t* data, size_t n, uint64_t offset) {
    return wholeAt(fd, data, n, offset, ::pread);
}

bool core::writeFullyAt(int fd, const uint8_t* data, size_t n, uint64_t offset) {
    return wholeAt(fd, data, n, offset, ::pwrite);
}

bool core::readWholeFile(const std::filesystem::path& p, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;
    // Read straight into a buffer of the file's size: growing it as the
    // chunks come would touch about twice the memory, and on a large file
    // the page faults cost more than the reading.
    out.clear();
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        out.resize(size_t(st.st_size));
        // Trims the buffer to what fread really gave when the file shrank after fstat.
        out.resize(std::fread(out.data(), 1, out.size(), f));
    }
    // The rest, should the file have grown since.
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool core::fileHolds(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    // A size that differs decides at once, without reading.
    bool same = ::fstat(::fileno(f), &st) == 0 && uint64_t(st.st_size) == bytes.size();
    uint8_t piece[16384];
    size_t at = 0;
    while (same) {
        const size_t n = std::fread(piece, 1, sizeof piece, f);
        if (n == 0) break;
        // The at + n test keeps memcmp inside bytes when the file has grown past the size fstat
        // gave.
        same = at + n <= bytes.size() && std::memcmp(piece, bytes.data() + at, n) == 0;
        at += n;
    }
    // at == bytes.size() catches a file that shrank below its stat size, since the loop then ends
    // early.
    same = same && at == bytes.size() && !std::ferror(f);
    std::fclose(f);
    return same;
}

}  // namespace kest
