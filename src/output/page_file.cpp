#include "output/page_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace kest {
namespace {

// Records are gathered up to this many bytes before they are written out.
constexpr size_t kPendingLimit = 64 * 1024;

uint32_t frameAt(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

}  // namespace

OpenPageFile::~OpenPageFile() { output::closePageFile(*this); }

void output::closePageFile(OpenPageFile& p) {
    if (!p.file) return;
    writePending(p);
    std::fclose(p.file);
    p.file = nullptr;
    p.pending.clear();
}

bool output::writePending(OpenPageFile& p) {
    if (!p.file) return false;
    bool ok = true;
    if (!p.pending.empty()) {
        ok = std::fwrite(p.pending.data(), 1, p.pending.size(), p.file) == p.pending.size();
        p.pending.clear();
    }
    return std::fflush(p.file) == 0 && ok;
}

void output::appendRecord(OpenPageFile& p, const unsigned char* payload, uint32_t n) {
    unsigned char frame[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    p.pending.insert(p.pending.end(), frame, frame + 4);
    p.pending.insert(p.pending.end(), payload, payload + n);
    p.pending.insert(p.pending.end(), frame, frame + 4);
    if (p.pending.size() >= kPendingLimit) writePending(p);
}

// Cuts the page file at the position given and goes there.
bool output::truncatePageFile(OpenPageFile& p, long position) {
    if (!p.file) return false;
    writePending(p);
    if (std::fseek(p.file, position, SEEK_SET) != 0) return false;
    return ::ftruncate(::fileno(p.file), position) == 0;
}

bool output::readPageBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool output::nextPageRecord(const std::vector<unsigned char>& bytes, size_t& position,
                            std::span<const unsigned char>& payload) {
    const size_t size = bytes.size();
    if (position + 4 > size) return false;
    const uint32_t n = frameAt(bytes, position);
    if (n > size - position - 4 || size - position - 4 - n < 4) return false;
    if (frameAt(bytes, position + 4 + n) != n) return false;
    payload = std::span<const unsigned char>(bytes.data() + position + 4, n);
    position += 8 + size_t(n);
    return true;
}

}  // namespace kest
