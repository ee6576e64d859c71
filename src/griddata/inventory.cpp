// Field inventory lookups over the pages of "GRIDRCTY.DAT".
#include "griddata/inventory.h"

#include <algorithm>
#include <string>

#include "core/binio.h"
#include "core/log.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"

namespace kest {
namespace {

// Reads the inventory lists of the open file from consecutive pages of "GRIDRCTY.DAT", starting at
// pageBase. Hour pages come first, 64 two-byte hours to a page. Level and parameter pages follow,
// 32 four-byte codes to a page. Each hour then has its own slot matrix of 64 two-byte cells to a
// page. SETFHRFL and SETLVLFL leave 1-based hour and level indices in FieldInventory, and SETPRMFL
// uses them to find the matrix record of a field. openFilesHours merges the hours of every open
// file, taking those of files not in use from their table records.
FieldInventory& inv() { return griddataState().fieldInventory; }

// Reads entries 1..min(n, limit) of a list stored perPage to a page from
// record first on; get(page, position) takes one entry.
template <typename T, typename Get>
int readList(std::vector<T>& out, int32_t n, int limit, int32_t firstRecord, int perPage, Get get,
             const char* routine) {
    out.clear();
    // An empty or negative count gives status 9999 with out left empty.
    if (n <= 0) return 9999;
    std::array<uint8_t, kPageLength> page{};
    for (int32_t p = 1;; ++p) {
        const int32_t first = perPage * (p - 1) + 1;
        // With n 130, perPage 64 and limit 100, page 2 covers entries 65 to 128 but stops at 100
        // and returns 100. With limit 200, page 4 starts at 193, which is past n, so the status is
        // 0.
        if (first > n) return 0;
        if (first > limit) return limit;
        const int32_t last = std::min(perPage * p, n);
        if (!griddata::readPage(firstRecord + p - 1, page)) {
            core::logLine(std::string(routine) + ": ERROR READING GRIDRCTY.DAT RECORD " +
                          std::to_string(firstRecord + p - 1));
            out.clear();
            // A failed page read also gives 9999 and an empty list, the same as an empty list
            // does.
            return 9999;
        }
        const int32_t upto = std::min(last, limit);
        for (int32_t e = first; e <= upto; ++e) out.push_back(get(page, e - first));
        if (limit < last) return limit;
    }
}

int16_t hourAt(const std::array<uint8_t, kPageLength>& page, int32_t pos) {
    ByteReader r(page.data(), page.size());
    int16_t h = 0;
    r.i16(size_t(pos) * 2, h);
    return h;
}
Word codeAt(const std::array<uint8_t, kPageLength>& page, int32_t pos) {
    ByteReader r(page.data(), page.size());
    Word w;
    r.word(size_t(pos) * 4, w);
    return w;
}

// Level pages follow the hour pages: with pageBase 5 and 70 hours, the hours take 2 pages and the
// levels start at record 7.
int32_t levelBase() { return inv().pageBase + griddata::pagesOf(inv().hourCount, 64); }
int32_t parameterBase() { return levelBase() + griddata::pagesOf(inv().levelCount, 32); }
int32_t matrixBase() { return parameterBase() + griddata::pagesOf(inv().parameterCount, 32); }

}  // namespace

int32_t griddata::slotMatrixRecord(int32_t ih, int32_t page) {
    // Each hour's matrix takes pagesOf(np * nl, 64) records. With 10 parameters and 20 levels that
    // is 4 records, so hour 3, page 1 is matrixBase + 9.
    return matrixBase() + pagesOf(inv().parameterCount * inv().levelCount, 64) * (ih - 1) + page;
}

int GDFHRS(std::vector<int16_t>& hours, int limit) {
    return readList(hours, inv().hourCount, limit, inv().pageBase, 64, hourAt, "GDFHRS");
}

bool griddata::openFilesHours(std::vector<int16_t>& hours, int& fileCount) {
    const auto& cf = griddataState().currentGridFile;
    hours.clear();
    fileCount = 0;
    for (int k = 1; k <= cf.OpenFileCount; ++k) {
        std::vector<int16_t> some;
        if (k == cf.CurrentFileNumber) {
            if (GDFHRS(some, 100000) == 9999) return false;
        } else {
            FileTableRecord rec;
            // A table record with no entries counts as unreadable, and any one unreadable file
            // fails the whole call.
            if (!readFileTableRecord(k, rec) || rec.NENT == 0 || rec.hourCount <= 0) return false;
            if (readList(some, rec.hourCount, 100000, rec.pageBase, 64, hourAt, "GDFHRS") == 9999) return false;
        }
        hours.insert(hours.end(), some.begin(), some.end());
        ++fileCount;
    }
    // Files sharing an hour list it once after the sort and unique.
    std::sort(hours.begin(), hours.end());
    hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
    return !hours.empty();
}

int GDLVLS(std::vector<Word>& levels, int limit) {
    return readList(levels, inv().levelCount, limit, levelBase(), 32, codeAt, "GDLVLS");
}

int GDPRMS(std::vector<Word>& parameters, int limit) {
    return readList(parameters, inv().parameterCount, limit, parameterBase(), 32, codeAt, "GDPRMS");
}

int SETFHRFL(std::vector<int16_t>& hours, int16_t hour, int limit) {
    if (GDFHRS(hours, limit) == 9999) return 9999;
    for (size_t k = 0; k < hours.size(); ++k)
        if (hours[k] == hour) {
            inv().hourIndex = int16_t(k + 1);
            inv().currentHour = hour;
            return 0;
        }
    // A missing hour leaves the previous hour index and current hour unchanged.
    return inv().hourCount;
}

int SETLVLFL(std::vector<Word>& levels, Word level, int limit) {
    if (GDLVLS(levels, limit) == 9999) return 9999;
    bool hybrid = false;
    // The hybrid flag is set from all levels even when the wanted level is not found.
    for (Word l : levels) hybrid = hybrid || l.at(0) == 'Y';
    inv().HybridLevelFlag = hybrid;
    for (size_t k = 0; k < levels.size(); ++k)
        if (levels[k] == level) {
            inv().levelIndex = int32_t(k + 1);
            inv().currentLevelCode = level;
            return 0;
        }
    return inv().levelCount;
}

int SETPRMFL(std::vector<Word>& parameters, Word parameter, std::array<uint16_t, 64>& page, int limit,
             int32_t& slot) {
    slot = 0;
    if (GDPRMS(parameters, limit) == 9999) return 9999;
    int32_t ip = 0;
    for (size_t k = 0; k < parameters.size() && ip == 0; ++k)
        if (parameters[k] == parameter) ip = int32_t(k + 1);
    if (ip == 0) return inv().parameterCount;
    inv().parameterIndex = ip;
    const int32_t np = inv().parameterCount, nl = inv().levelCount;
    const int32_t il = inv().levelIndex, ih = inv().hourIndex;
    // Without a valid hour and level (lookups not made or failed) the field
    // counts as not stored.
    if (il < 1 || il > nl || ih < 1 || ih > inv().hourCount) return -np;
    // Cells are 1-based: level 7 with 10 parameters and parameter 4 gives c = 64, which is page 0,
    // cell 63, while c = 65 is page 1, cell 0.
    const int64_t c = int64_t(il - 1) * np + ip;
    const int64_t g = (c - 1) / 64;
    const int64_t record = griddata::slotMatrixRecord(ih, int32_t(g));
    std::array<uint8_t, kPageLength> bytes{};
    if (!griddata::readPage(int32_t(record), bytes)) {
        core::logLine("SETPRMFL: ERROR READING GRIDRCTY.DAT RECORD " + std::to_string(record));
        return -np;
    }
    // Each slot takes two bytes, low byte first.
    for (size_t k = 0; k < 64; ++k) page[k] = uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    slot = page[size_t(c - 64 * g - 1)];
    return slot != 0 ? 0 : -np;
}

}  // namespace kest
