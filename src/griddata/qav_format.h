// The byte layout of QAV grid files: the file header, the record layout of a
// grid (records per grid, packed words, record length), empty directory
// entries, and the record at which the grid of a numbered slot starts.
#pragma once
#include <cstdint>

#include "core/binio.h"
#include "core/word.h"

namespace kest {

// The header at the start of every directory record (20 bytes in version 1,
// 24 in version 2).
struct GridFileHeader {
    Word modelId{0u};
    int32_t sizeWord = 0;
    int16_t IXWST = 0, IXEST = 0, IYSTH = 0, IYNTH = 0;
    int32_t NENT = 0;
    int32_t NREC = 0;

    friend bool operator==(const GridFileHeader&, const GridFileHeader&) = default;
};

inline constexpr size_t kProbeLength = 500;       // bytes of record 1 read before the version is known
inline constexpr size_t kV2DirectoryFixed = 442;  // version 2: bytes before the first entry
inline constexpr int32_t kMaxSizeWord = 999999;
inline constexpr int32_t kMaxRecordLength = 32767;
namespace griddata {
// the record length is kept in 16 bits

size_t headerLength(int version);
// Reads the header at byte offset off; false when the bytes are missing.
bool readHeader(const ByteReader& r, size_t off, int version, GridFileHeader& h);

// The header test of the open: the bounds give at least two columns and two
// rows, and the size word is at most 999999 and above 0.
bool headerValid(const GridFileHeader& h);
}  // namespace griddata

// Records per grid O, packed words W and record length in bytes.
struct RecordLayout {
    int32_t n = 0;       // point count (version 2: at least 2000)
    int32_t o = 0;       // records per grid
    int32_t w = 0;       // 16-bit words of one grid's codes
    int32_t length = 0;  // GridRecordLength
    bool ok = false;     // the header gives at least one record per grid and a usable record length
};
namespace griddata {
RecordLayout recordLayout(int version, const GridFileHeader& h);

// Directory record size in bytes for nent slots (version 2: entries of
// entrySize bytes after the fixed part).
int64_t directoryLength(int version, int32_t nent, int entrySize);

// An entry whose parameter is 0, 9999 or four blanks, or whose level is four
// blanks, is empty.
inline bool parameterValid(Word p) { return p.value != 0u && p.value != 9999u && !p.isBlank(); }
inline bool entryEmpty(Word p, Word l) { return !parameterValid(p) || l.isBlank(); }

// First record of the grid of slot number m (slots counted from 1, the
// directory headers included): O * (NLFT - 2) + IGRP * NGRP + 2.
int64_t recordOfSlot(int64_t slot, int32_t nent, int32_t recordsPerGrid);
}  // namespace griddata

}  // namespace kest
