// Little-endian binary records with checked lengths. Nothing here reads past
// the end of a buffer or a file: every read reports whether it had the bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest {

// Reads numbers from a byte buffer at explicit offsets (0-based).
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : d_(data), n_(size) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : d_(v.data()), n_(v.size()) {}
    size_t size() const { return n_; }
    bool has(size_t off, size_t len) const { return off <= n_ && len <= n_ - off; }
    // Each getter returns false (and leaves out unchanged) when the bytes are missing.
    bool i16(size_t off, int16_t& out) const {
        if (!has(off, 2)) return false;
        out = int16_t(uint16_t(d_[off] | (d_[off + 1] << 8)));
        return true;
    }
    bool u16(size_t off, uint16_t& out) const {
        if (!has(off, 2)) return false;
        out = uint16_t(d_[off] | (d_[off + 1] << 8));
        return true;
    }
    bool i32(size_t off, int32_t& out) const {
        uint32_t u;
        if (!u32(off, u)) return false;
        out = int32_t(u);
        return true;
    }
    bool u32(size_t off, uint32_t& out) const {
        if (!has(off, 4)) return false;
        out = uint32_t(d_[off]) | uint32_t(d_[off + 1]) << 8 | uint32_t(d_[off + 2]) << 16 |
              uint32_t(d_[off + 3]) << 24;
        return true;
    }
    bool f32(size_t off, float& out) const {
        uint32_t u;
        if (!u32(off, u)) return false;
        std::memcpy(&out, &u, 4);
        return true;
    }
    bool word(size_t off, Word& out) const {
        uint32_t u;
        if (!u32(off, u)) return false;
        out = Word(u);
        return true;
    }
    const uint8_t* data() const { return d_; }

  private:
    const uint8_t* d_;
    size_t n_;
};

// Appends or patches little-endian numbers in a byte buffer.
class ByteWriter {
  public:
    std::vector<uint8_t> bytes;
    void i16(int16_t v) { u16(uint16_t(v)); }
    void u16(uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    }
    void f32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        u32(u);
    }
    void word(Word w) { u32(w.value); }
    void pad(size_t n, uint8_t fill = 0) { bytes.insert(bytes.end(), n, fill); }
    void putI16(size_t off, int16_t v) {
        bytes[off] = uint8_t(uint16_t(v));
        bytes[off + 1] = uint8_t(uint16_t(v) >> 8);
    }
    void putI32(size_t off, int32_t v) {
        for (int k = 0; k < 4; ++k) bytes[off + k] = uint8_t(uint32_t(v) >> (8 * k));
    }
    void putF32(size_t off, float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        putI32(off, int32_t(u));
    }
};

// A file of fixed-length records numbered from 1, opened read-only.
// readRecord fails (false) for a record that is not wholly in the file.
class DirectAccessFile {
  public:
    DirectAccessFile() = default;
    ~DirectAccessFile();
    DirectAccessFile(const DirectAccessFile&) = delete;
    DirectAccessFile& operator=(const DirectAccessFile&) = delete;

    bool open(const std::filesystem::path& p, size_t recordLength);  // never creates
    // Why the last open failed, in the system's terms ("NO SUCH FILE", "IT IS
    // A FOLDER"); empty after an open that worked.
    const std::string& openProblem() const { return problem_; }
    void close();
    bool isOpen() const { return fd_ >= 0; }
    void setRecordLength(size_t n) { len_ = n; }
    size_t recordLength() const { return len_; }
    uint64_t fileSize() const { return size_; }
    // Reads record rec (1-based) of the current length into out.
    bool readRecord(int64_t rec, std::vector<uint8_t>& out);
    // Reads count bytes at a byte offset.
    bool readAt(uint64_t offset, size_t count, std::vector<uint8_t>& out);

  private:
    // Each read is one call at its place, with no buffer of ours between:
    // what it gives is what the file holds at that moment.
    int fd_ = -1;
    size_t len_ = 0;
    uint64_t size_ = 0;
    std::string problem_;
};

// A work file of the program's that is read and written many times a
// display (the label store, the request log), kept open for the run rather
// than opened for every access. It is opened afresh when its name comes to
// mean another file: another installation folder, or a file removed or
// replaced since (the open one then has no name left), so that a removed
// file is missing as before. Reads and writes are positioned, with no
// buffer of ours between: what a read gives is what the file holds.
class KeptFile {
  public:
    explicit KeptFile(std::string name) : name_(std::move(name)) {}
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // The file, open for reading and writing (made when create is set and
    // it is missing); -1 with errno set when it cannot be opened.
    int fd(bool create = false);
    // Its size in bytes now; false when it is not open.
    bool size(uint64_t& out) const;
    // Closed, for the program to remove or remake the file.
    void close();

  private:
    std::string name_;
    std::string openedAs_;  // the name as it was resolved when opened
    int fd_ = -1;
};

namespace core {
// Whole-file helpers.
bool readWholeFile(const std::filesystem::path& p, std::vector<uint8_t>& out);

// All of n bytes at a byte offset of an open file descriptor, through as
// many calls as it takes; false at an error or the end of the file.
bool readFullyAt(int fd, uint8_t* data, size_t n, uint64_t offset);
bool writeFullyAt(int fd, const uint8_t* data, size_t n, uint64_t offset);

// Whether the file holds exactly these bytes. Read in small pieces, so
// that the check costs no memory of the file's size.
bool fileHolds(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);
}  // namespace core

}  // namespace kest
