// A read-write file of fixed-length records numbered from 1, for the work
// files the program itself keeps (the inventory caches). Reads are checked:
// a record not wholly in the file is not read. Each read or write is one
// call at the record's place: opening a file writes its hundred table
// records one by one.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kest {

class RecordFile {
  public:
    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file for reading and writing, creating it when missing.
    bool openOrCreate(const std::filesystem::path& p, size_t recordLength);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    size_t recordLength() const { return len_; }
    // Number of whole records in the file.
    int64_t recordCount() const;

    bool read(int64_t rec, std::vector<uint8_t>& out);
    // Writes bytes at the start of record rec (at most one record's length);
    // a record beyond the end is reached by filling the gap with zeros.
    bool write(int64_t rec, const uint8_t* data, size_t n);
    bool write(int64_t rec, const std::vector<uint8_t>& data) { return write(rec, data.data(), data.size()); }
    // The system's error of the last open or write: 0 when it succeeded.
    int lastError() const { return error_; }

  private:
    int fd_ = -1;
    size_t len_ = 0;
    uint64_t size_ = 0;
    int error_ = 0;
};

}  // namespace kest
