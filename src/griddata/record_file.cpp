#include "griddata/record_file.h"

#include <algorithm>
#include <system_error>

namespace kest {

bool RecordFile::openOrCreate(const std::filesystem::path& p, size_t recordLength) {
    close();
    if (recordLength == 0) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) return false;
    f_ = std::fopen(p.c_str(), "r+b");
    if (!f_) f_ = std::fopen(p.c_str(), "w+b");
    if (!f_) return false;
    len_ = recordLength;
    std::fseek(f_, 0, SEEK_END);
    long end = std::ftell(f_);
    size_ = end > 0 ? uint64_t(end) : 0;
    return true;
}

void RecordFile::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    size_ = 0;
}

int64_t RecordFile::recordCount() const { return len_ ? int64_t(size_ / len_) : 0; }

bool RecordFile::read(int64_t rec, std::vector<uint8_t>& out) {
    if (!f_ || rec < 1) return false;
    uint64_t off = uint64_t(rec - 1) * len_;
    if (off > size_ || len_ > size_ - off) return false;
    out.resize(len_);
    if (std::fseek(f_, long(off), SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, len_, f_) == len_;
}

bool RecordFile::write(int64_t rec, const uint8_t* data, size_t n) {
    if (!f_ || rec < 1) return false;
    n = std::min(n, len_);
    uint64_t off = uint64_t(rec - 1) * len_;
    if (off > size_) {
        // Fill the gap so that every record before this one exists.
        if (std::fseek(f_, long(size_), SEEK_SET) != 0) return false;
        std::vector<uint8_t> zeros(size_t(off - size_), 0);
        if (std::fwrite(zeros.data(), 1, zeros.size(), f_) != zeros.size()) return false;
        size_ = off;
    }
    if (std::fseek(f_, long(off), SEEK_SET) != 0) return false;
    if (std::fwrite(data, 1, n, f_) != n) return false;
    size_ = std::max<uint64_t>(size_, off + n);
    return true;
}

}  // namespace kest
