// Saved map areas: the plan area and the map segment files it produced kept
// under a number in "MAPFIL\". The index "MAPFIL\MAP.IDX" holds 36-byte
// records, record N describing saved map N:
//
//   0  FLAT (real)          4  FLON in -180..180 (real)   8  BLOWUP (real)
//   12 projection code (4)  16 ORIENT (real)              20 map name (8)
//   28 number text NNN (3)  31 padding (5 zero bytes)
//
// NNN is N - 1 in three zero-padded hexadecimal digits; the copies of the
// segment files QCONTEMP.OUT and QCONLTLN.OUT are MAPFIL\QCONTEMP.NNN and
// MAPFIL\QCONLTLN.NNN. A record with FLAT 9999.99 is free; record 1 is only
// written by a save asked for with N = 1, so saves start at record 2, and the
// index holds at most 4095 of them (NNN up to FFF).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kest {

// "SVMP": saves the current plan area (LSDMAP(0)); the outcome is on message
// row 1 and in the log.
void LSDMAP(int n);
// Saves the plan area as map N = 1, or (any other N) in the first free
// record unless the same map is saved already. Status 0 saved; 1 saved
// already; 2 the index is full; 3 the index or a copy cannot be written.
int SAVMAP(int n);
// Frees saved map N and deletes its two copies: status 0, or 1 when a copy
// could not be deleted or the record could not be written (index unchanged).
void DELMAP(int n, int& status);

namespace maps {

inline constexpr int kIndexRecordLength = 36;
inline constexpr int kSavedMapLimit = 4095;
inline constexpr float kFreeRecord = 9999.99f;

// Record N's number text: N - 1 in three hexadecimal digits ("001").
std::string savedMapNumber(int record);

struct SavedMapRecord {
    float FLAT = 0.0f, FLON = 0.0f, BLOWUP = 0.0f;
    std::string projection;  // 4 characters
    float ORIENT = 0.0f;
    std::string mapName;  // 8 characters
    std::string number;   // 3 characters
};
std::vector<uint8_t> encodeSavedMap(const SavedMapRecord& r);
std::optional<SavedMapRecord> decodeSavedMap(const std::vector<uint8_t>& bytes, size_t offset);

// The list line of a saved map (90 characters).
std::string savedMapLine(const SavedMapRecord& r);

}  // namespace maps
}  // namespace kest
