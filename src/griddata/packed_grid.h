// Decoding of one packed grid record of a QAV file.
//
// A field is a stream of codes, two in each 16-bit word, one code for every
// point of the file's grid, rows first (row 1 first, within a row column 1
// first). The first record of a field begins with three 32-bit reals V0, A, B
// and holds words from its byte 12 on; further records hold words from their
// first byte. A word w holds first code w / base and second code w mod base,
// split from |w|, except the grid's very first code, which keeps the sign of
// its word (integer division truncating towards zero).
//
// Packing, chosen per field by the stored A and B:
//   A <= B: base 100, a code c stands for the difference c * (B - A) / 87 + A;
//   A > B:  base 181, minimum B, step (A - B) / 179, or / 178 when the lowest
//           byte of A is 'A' and that of B is 'a'; c stands for c * step + B,
//           except c = 180, which stands for exactly 0.0.
// Values are running sums in 32-bit reals: the first point is V0 plus its
// difference, each further point of a row the point before it plus its
// difference, the first point of a row the first point of the row below plus
// its difference.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kest {

struct PackingCodes {
    int base = 100;
    float minimum = 0.0f;
    float step = 0.0f;
};

namespace griddata {
// The packing of a field from its stored constants; marked: the lowest bytes
// of A and B are 'A' and 'a'.
PackingCodes packingOf(float a, float b, bool marked);
}  // namespace griddata

// The part of the file grid to unpack, in 1-based columns and rows of the
// file grid (nxt x nyt): columns col1, col1 + step, ... up to col2 of the rows
// row1, row1 + step, ... up to row2.
struct UnpackWindow {
    int32_t nxt = 0, nyt = 0;
    int32_t col1 = 1, col2 = 1, row1 = 1, row2 = 1, step = 1;
    int32_t columns() const { return (col2 - col1) / step + 1; }
    int32_t rows() const { return (row2 - row1) / step + 1; }
    bool valid() const {
        return nxt >= 1 && nyt >= 1 && step >= 1 && col1 >= 1 && col1 <= col2 && col2 <= nxt && row1 >= 1 &&
               row1 <= row2 && row2 <= nyt;
    }
};

namespace griddata {
// The number of stream words the window needs: up to the word that holds
// the code of its last point (codes after it are never read).
int64_t wordsNeeded(const UnpackWindow& w);

// Unpacks the window from the code stream (words as little-endian 16-bit
// pairs of bytes, stream word 1 first; at least wordsNeeded(w) words) into
// out: output row r (0-based) begins at out + r * leading. In a probability
// file an exact 0.0 is stored as -0.0001.
void unpackGrid(const uint8_t* stream, float v0, const PackingCodes& codes, const UnpackWindow& w, float* out,
                int32_t leading, bool probability);
}  // namespace griddata

}  // namespace kest
