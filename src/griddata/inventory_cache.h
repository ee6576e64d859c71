// The inventory cache files of a run.
//
// "GRIDRCTY.DAT" (164-byte records): records 1-99 are the open-file table,
// one record per grid file opened in the run (its name and the values needed
// to reuse its inventory); from record 100 on lie 128-byte inventory pages:
// for each file its hour pages (64 16-bit hours), level pages (32 codes),
// parameter pages (32 codes) and, for each hour, the pages of its slot-number
// matrix (64 16-bit slot numbers, cell (level - 1) * parameters + parameter).
// "GRIDGDS.DAT" (400-byte records): record k holds the 100-word grid
// description of file k.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/word.h"
#include "griddata/state.h"

namespace kest {

inline constexpr int kFileTableRecords = 99;
inline constexpr int kCacheRecordLength = 164;
inline constexpr int kPageLength = 128;
inline constexpr int kGdsRecordLength = 400;
inline constexpr int kFileNameLength = 60;

// One record of the open-file table.
struct FileTableRecord {
    std::string name;  // 60 characters, blank-padded
    int32_t NENT = 0;
    int32_t pageBase = 0;
    Word modelId{0u};
    int16_t runYear = 0, runMonth = 0, runDay = 0, runHour = 0;
    int32_t sizeWord = 0;
    int16_t IXWST = 0, IXEST = 0, IYSTH = 0, IYNTH = 0;
    int32_t lastRecord = 0;
    int16_t gridRecordLength = 0;
    int16_t recordsPerGrid = 0;
    int16_t reserved = 0;
    ProjectionStaging projection;
    int32_t parameterCount = 0, levelCount = 0, hourCount = 0;
    int32_t WafsGridFlag = 0;
    int32_t ProfileSourceMode = 0;
    bool EnsembleProbabilityFlag = false;
};

namespace griddata {
// Connects both cache files for the run (created when missing). The main
// program calls it at start; the readers call it before first use.
bool openInventoryCaches();
// Which cache file a write failed on, with the system's reason
// ("GRIDRCTY.DAT: NO SPACE LEFT ON THE DISK").
std::string inventoryCacheWriteFailure();

// Blank-padded (or cut) to the table's 60 characters.
std::string tableName(const std::string& name);
// The file's own name, as labels show it: the name after its folder for a
// file opened by its path, the name itself otherwise.
std::string shownFileName(const std::string& name);

bool readFileTableRecord(int k, FileTableRecord& rec);
bool writeFileTableRecord(int k, const FileTableRecord& rec);
// The name of table record k and the low 16 bits of its NENT.
bool readFileTableName(int k, std::string& name, int16_t& nentLow);
// Writes 60 blanks and an NENT of 0 into record k, keeping the rest.
bool clearFileTableRecord(int k);
// Writes an NENT of 0 into record k, keeping its name: the file's inventory
// is read from the file again the next time it is opened.
bool forgetCachedInventory(int k);

bool readGridDescription(int k, std::array<int32_t, 100>& gds);
bool writeGridDescription(int k, const std::array<int32_t, 100>& gds);

// Inventory pages (128 bytes) at a record of GRIDRCTY.DAT.
bool readPage(int32_t record, std::array<uint8_t, kPageLength>& page);
bool writePage(int32_t record, const std::array<uint8_t, kPageLength>& page);
}  // namespace griddata

}  // namespace kest
