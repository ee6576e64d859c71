/*
 * Keeps a page in memory as a byte vector of framed records and moves it to or from disk whole.
 * appendRecord puts a 4-byte little-endian length before and after each payload. nextPageRecord
 * checks both frames when walking the bytes back, so a cut or mismatched record ends the walk.
 * Changes set the changed flag that callers use to decide whether the page must be written.
 */
#include "output/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace kest {
namespace {

// Reads a little-endian 32-bit length at offset at; the caller must make sure four bytes remain.
uint32_t frameAt(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

}  // namespace

void output::closePageFile(OpenPageFile& p) { p = OpenPageFile{}; }

void output::appendRecord(OpenPageFile& p, const unsigned char* payload, uint32_t n) {
    if (!p.open) return;
    const unsigned char frame[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    p.content.insert(p.content.end(), frame, frame + 4);
    p.content.insert(p.content.end(), payload, payload + n);
    p.content.insert(p.content.end(), frame, frame + 4);
    p.changed = true;
}

bool output::truncatePageFile(OpenPageFile& p, long position) {
    if (!p.open || position < 0) return false;
    if (size_t(position) < p.content.size()) {
        p.content.resize(size_t(position));
        p.changed = true;
    }
    return true;
}

core::WriteOutcome output::putPageFile(const std::string& path, const std::vector<unsigned char>& content) {
    return core::writeWhole(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

int output::readPageFile(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // An open that fails with errno 0 still returns a nonzero error (EIO), so callers never take
    // it for success.
    if (fd < 0) return errno ? errno : EIO;
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // Interrupted reads are retried; any other error drops what was read so far.
            if (errno == EINTR) continue;
            const int e = errno ? errno : EIO;
            ::close(fd);
            bytes.clear();
            return e;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return 0;
}

bool output::readPageBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    return readPageFile(path, bytes) == 0;
}

bool output::nextPageRecord(const std::vector<unsigned char>& bytes, size_t& position,
                            std::span<const unsigned char>& payload) {
    const size_t size = bytes.size();
    if (position + 4 > size) return false;
    const uint32_t n = frameAt(bytes, position);
    // Checks, without overflow, that n payload bytes and a 4-byte trailer fit: with 20 bytes at
    // position 0 and n = 12, 20 - 0 - 4 - 12 = 4 passes; n = 13 leaves 3 and fails.
    if (n > size - position - 4 || size - position - 4 - n < 4) return false;
    if (frameAt(bytes, position + 4 + n) != n) return false;
    payload = std::span<const unsigned char>(bytes.data() + position + 4, n);
    position += 8 + size_t(n);
    return true;
}

}  // namespace kest
