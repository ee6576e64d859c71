// The grid dump file "GRIDS.OUT" (the word "DUMP") and the grid printout to
// the log.
//
// One dump is: a line with the model, level, layer, hours and file; a line
// with the run time and the first 13 words of the command set; a line with
// NX, NY, the parameter, the levels and the hours of the request; the NX*NY
// values, first index fastest, seven to a line as E11.5; and " ----END GRID----".
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest {

// Appends a dump of slot 1 (the first nx*ny values of stack) to GRIDS.OUT.
// words/delims are the command set (word 1 first, nwords of them); the
// parameter named on line 3 is word position + 1. A component ("U", "V")
// names the part of a vector the grid is, after the hours of line 3.
// While a set runs (beginDumpSet), the dump is kept back until the set ends.
void FILDMP(const float* stack, int32_t nx, int32_t ny, std::span<const Word> words, std::string_view delims,
            int32_t nwords, int32_t position, std::string_view component = {});

namespace griddata {
// The text lines of one dump (what FILDMP appends).
std::vector<std::string> gridDumpLines(const float* stack, int32_t nx, int32_t ny,
                                       std::span<const Word> words, std::string_view delims, int32_t nwords,
                                       int32_t position, std::string_view component = {});

// The dumps of a command set: held from beginDumpSet, written to GRIDS.OUT
// by endDumpSet only when the set succeeded, so that a failed set leaves
// the file as it was. endDumpSet gives the number of dumps the set made
// (written or not); a dump that cannot be written says so, an error.
void beginDumpSet();
int endDumpSet(bool succeeded);
}  // namespace griddata

// Writes columns i1..i2 of rows j2 down to j1 of the grid (nx columns) to the
// log, nine values to a line, after a heading with the two words.
void PRTGRD(const float* grid, int32_t nx, int32_t i1, int32_t i2, int32_t j1, int32_t j2, Word first,
            Word second);

}  // namespace kest
