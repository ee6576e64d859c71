#include "core/binio.h"

#include <cstdio>
#include <system_error>

namespace kest {

DirectAccessFile::~DirectAccessFile() { close(); }

bool DirectAccessFile::open(const std::filesystem::path& p, size_t recordLength) {
    close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    f_ = std::fopen(p.c_str(), "rb");
    if (!f_) return false;
    len_ = recordLength;
    auto sz = std::filesystem::file_size(p, ec);
    size_ = ec ? 0 : uint64_t(sz);
    return true;
}

void DirectAccessFile::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
}

bool DirectAccessFile::readAt(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    if (!f_ || offset > size_ || count > size_ - offset) return false;
    out.resize(count);
    if (std::fseek(f_, long(offset), SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, count, f_) == count;
}

bool DirectAccessFile::readRecord(int64_t rec, std::vector<uint8_t>& out) {
    if (rec < 1 || len_ == 0) return false;
    return readAt(uint64_t(rec - 1) * len_, len_, out);
}

bool core::readWholeFile(const std::filesystem::path& p, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace kest
