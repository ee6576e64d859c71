// LineFile: a text file read and written by line number, for the files that
// hold one value per line (the settings file, the user label file, the front
// and directory readers). POSFIL goes back to the start and passes over
// N - 1 lines, so that the next read or write is line N.
//
// The file is held in memory as its lines. Writes follow sequential-file
// rules: a line written at the current position becomes the last line of the
// file (the lines after it are dropped), and further writes append. A changed
// file is written back when it is closed, to a temporary file beside it that
// is then renamed over it, so a failure never leaves half a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kest {

// I/O statuses of LineFile and POSFIL.
inline constexpr int kIoOk = 0;
inline constexpr int kIoEndOfFile = -1;
inline constexpr int kIoFailed = 1;  // cannot be opened, read or written

struct LineFile {
    std::filesystem::path path;
    std::vector<std::string> lines;  // without line ends
    size_t next = 0;                 // 0-based index of the line the next read or write gets
    bool isOpen = false;
    bool modified = false;

    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile();  // closes, writing back a changed file

    // Opens an existing text file named the system's way ("USER\KESTCFG.DAT",
    // mapped into the installation folder). kIoOk, or kIoFailed when it does
    // not exist or cannot be read.
    int open(std::string_view name);
    // Same for a path that is already mapped.
    int openPath(const std::filesystem::path& p);
    // Opens a file for writing that need not exist yet (it starts empty).
    int openOrCreate(std::string_view name);

    void rewind() { next = 0; }
    // Reads the next line: kIoOk, or kIoEndOfFile (line left empty) past the
    // last line or when the file is not open.
    int read(std::string& line);
    // Writes line at the current position; it becomes the last line.
    // kIoFailed when the file is not open.
    int write(std::string_view line);
    // Closes the file; a changed file is written back first. kIoOk, or
    // kIoFailed when the write-back failed (the old file is then unchanged).
    int close();
};

// Positions the open file so that the next read or write gets line n (n of
// 1 or less: the first line). Status 0 when positioned; status 1 when the
// file is not open or has fewer than n - 1 lines, reported in the log under
// the routine name "POSFIL" and the first 12 characters of fileName.
void POSFIL(std::string_view fileName, LineFile& file, int16_t n, int16_t& status);

}  // namespace kest
