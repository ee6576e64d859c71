// qavwrite: the project's writer of QAV grid files (versions 1 and 2).
//
// A QavFile describes one file: its version, model identifier (three
// characters and the GRIB grid number in the fourth byte), grid bounds,
// directory size NENT, records per grid, run date, stored grid description
// (version 2), probability flag and the fields. buildQav lays the file out as
// a chain of directory blocks (one directory record followed by the grids of
// its entries) and packs every grid into the running-difference code stream
// that the reader unpacks:
//
//   first record of a grid: V0, A, B (32-bit reals), then 16-bit words 7..JGL
//   further records:        16-bit words 1..JGL
//   two codes a word: first = w / base, second = w mod base
//   base 100 (A <= B): difference = c * (B - A) / 87 + A
//   base 181 (A > B):  difference = c * (A - B) / 179 + B, c = 180 is exactly 0
//                      (/ 178 when the lowest byte of A is 'A' and of B is 'a')
//   values are running sums in 32-bit reals along each row; the first point of
//   a row adds its difference to the first point of the row below.
//
// Every difference is quantised against the reconstruction the reader makes
// in 32-bit reals, so rounding never accumulates along a row: each decoded
// value lies within half a packing step of the value given.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest::qav {

enum class Packing {
    Base100,        // A <= B, 100 codes a position, step = range / 87
    Base181,        // A > B, 181 codes, step = range / 179, code 180 = exact 0
    Base181Marked,  // as Base181 with the 'A'/'a' marker bytes: step = range / 178
};

// How an empty directory slot is written.
enum class EmptySlot { Zero, Code9999, Blank };

struct Field {
    Word param;
    Word level;
    int16_t hour = 0;
    std::vector<float> values;  // NX * NY, first index fastest, row 1 first
    Packing packing = Packing::Base181;
    // Ensemble-probability entries only (version 2 files with probability set).
    int16_t event = 0;
    float threshold1 = 0.0f;
    float threshold2 = 0.0f;
};

struct QavFile {
    int version = 2;
    Word modelId{"AVN "};  // use modelWord() to put the grid number in byte 4
    // Grid bounds; NX = ixest - ixwst + 1, NY = iynth - iysth + 1.
    int16_t ixwst = 1, ixest = 0, iysth = 1, iynth = 0;
    int32_t nent = 0;                 // slots per directory record (header included); 0: as many as fit
    int32_t recordsPerGrid = 0;       // O; 0: one record per grid when it fits, else the fewest that do
    std::optional<int32_t> sizeWord;  // override of the header's size word
    int16_t year = 1987, month = 1, day = 2, hour = 0;
    std::array<int32_t, 100> gds{};  // version 2: grid description words 1..100 at [0..99]
    bool probability = false;        // version 2 ensemble-probability file (20-byte entries)
    std::vector<Field> fields;

    // Controls for deliberately odd files (tests).
    EmptySlot emptySlot = EmptySlot::Blank;
    bool padLastBlock = false;                 // also write the grid records of empty trailing slots
    std::optional<int32_t> nrecOverride;       // NREC written in every header
    std::optional<int32_t> lastStampOverride;  // version 1: record stamp of every empty slot
    // Version 1 recognises its files by the parameter of the second slot
    // ("ALAT" or "MSG0"); when set, the first such field is moved there.
    bool arrangeVersion1Probe = true;
};

// Where a field went: its slot number m (slots counted from 1 in file order,
// directory headers included) and its first record.
struct Placement {
    int32_t slot = 0;
    int64_t record = 0;
    size_t fieldIndex = 0;  // index of the field in QavFile::fields as given
};

struct Layout {
    int32_t nx = 0, ny = 0;
    int32_t sizeWord = 0;
    int32_t recordsPerGrid = 1;
    int32_t packedWords = 0;       // W
    int32_t gridRecordLength = 0;  // bytes
    int32_t nent = 0;
    int32_t nrec = 0;
    int32_t directoryRecords = 0;
    std::vector<Placement> placements;
};

struct BuildResult {
    bool ok = false;
    std::string error;
    std::vector<uint8_t> bytes;
    Layout layout;
};

// The model identifier word: three characters and the grid number byte.
Word modelWord(std::string_view three, uint8_t gridNumber);

// Record layout rules shared with the reader: N, O, W and the record length.
struct RecordGeometry {
    int32_t n = 0;       // point count used for W (version 2: at least 2000)
    int32_t o = 1;       // records per grid
    int32_t w = 0;       // packed 16-bit words
    int32_t length = 0;  // GridRecordLength in bytes
};
RecordGeometry recordGeometry(int version, int32_t nx, int32_t ny, int32_t recordsPerGrid);

// The packed form of one grid.
struct PackedGrid {
    float v0 = 0.0f, a = 0.0f, b = 0.0f;
    std::vector<int16_t> words;  // words 7 onward of the code stream
    float step = 0.0f;           // the step the reader will use
};
// Packs nx * ny values; false (with a reason) for values that cannot be
// packed (not finite, or a range beyond 32-bit reals). readBack, when
// given, receives the values the program's reader forms from the codes.
bool packGrid(const std::vector<float>& values, int32_t nx, int32_t ny, Packing packing, PackedGrid& out,
              std::string* error = nullptr, std::vector<float>* readBack = nullptr);

BuildResult buildQav(QavFile file);
// Builds and writes the file (replacing it); false with a reason on failure.
bool writeQav(const QavFile& file, const std::filesystem::path& path, std::string* error = nullptr,
              Layout* layout = nullptr);

}  // namespace kest::qav
