// Directory readers: the directory walk, the field inventory and the
// inventory cache pages.
#include "griddata/directory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/geometry.h"
#include "griddata/inventory.h"
#include "griddata/inventory_cache.h"
#include "griddata/qav_format.h"
#include "griddata/state.h"
#include "gridmath/state.h"
#include "maps/grid_seam.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/state.h"

namespace kest {
namespace {

struct Entry {
    Word p{0u}, l{0u};
    int16_t h = 0;
};
constexpr size_t kExtraRecord = 10;

// "EXTRA.GRD": the field-list entries beyond the first 10,000.
class ExtraFile {
  public:
    ~ExtraFile() { close(); }
    bool append(const Entry& e) {
        if (!f_) {
            f_ = std::fopen(core::mapPathExact("EXTRA.GRD").c_str(), "w+b");
            if (!f_) return false;
        }
        uint8_t b[kExtraRecord];
        put(b, 0, e.p.value);
        put(b, 4, e.l.value);
        b[8] = uint8_t(uint16_t(e.h));
        b[9] = uint8_t(uint16_t(e.h) >> 8);
        if (std::fwrite(b, 1, kExtraRecord, f_) != kExtraRecord) return false;
        ++count_;
        return true;
    }
    // Reads the entries back from the start.
    template <typename F>
    bool forEach(F f) {
        if (!f_) return true;
        std::rewind(f_);
        uint8_t b[kExtraRecord];
        for (int64_t k = 0; k < count_; ++k) {
            if (std::fread(b, 1, kExtraRecord, f_) != kExtraRecord) return false;
            ByteReader r(b, kExtraRecord);
            Entry e;
            r.word(0, e.p);
            r.word(4, e.l);
            r.i16(8, e.h);
            f(e);
        }
        return true;
    }
    void close() {
        if (f_) std::fclose(f_);
        f_ = nullptr;
    }

  private:
    static void put(uint8_t* b, size_t off, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[off + size_t(k)] = uint8_t(v >> (8 * k));
    }
    std::FILE* f_ = nullptr;
    int64_t count_ = 0;
};

// The parameter, level and hour lists in order of first appearance.
template <typename T, typename Key>
struct OrderedList {
    std::vector<T> items;
    std::unordered_map<Key, int32_t> index;  // 1-based
    // Adds x when new; false when the list is full.
    bool add(T x, Key key) {
        if (index.count(key)) return true;
        if (int(items.size()) >= kListLimit) return false;
        items.push_back(x);
        index.emplace(key, int32_t(items.size()));
        return true;
    }
    int32_t find(Key key) const {
        auto it = index.find(key);
        return it == index.end() ? 0 : it->second;
    }
};

const Word kSurface(" SFC");
const Word kSurfaceCode("0000");
Word surfaceFixed(Word l) { return l == kSurfaceCode ? kSurface : l; }

int16_t expandYear(int16_t y) {
    if (y < 50) return int16_t(2000 + y);
    if (y >= 51 && y <= 199) return int16_t(1900 + y);
    return y;
}

std::array<uint8_t, kPageLength> emptyPage() { return {}; }
void pageHour(std::array<uint8_t, kPageLength>& p, int pos, int16_t h) {
    p[size_t(pos) * 2] = uint8_t(uint16_t(h));
    p[size_t(pos) * 2 + 1] = uint8_t(uint16_t(h) >> 8);
}
void pageCode(std::array<uint8_t, kPageLength>& p, int pos, Word w) {
    for (int k = 0; k < 4; ++k) p[size_t(pos) * 4 + size_t(k)] = uint8_t(w.value >> (8 * k));
}

// Writes a list as pages of perPage entries from NextPageRecord on.
template <typename T, typename Put>
bool writeListPages(const std::vector<T>& items, int perPage, T blank, Put put) {
    auto& next = griddataState().inventoryCache.NextPageRecord;
    const int32_t pages = griddata::pagesOf(int32_t(items.size()), perPage);
    for (int32_t p = 0; p < pages; ++p) {
        auto page = emptyPage();
        for (int k = 0; k < perPage; ++k) {
            size_t e = size_t(p) * size_t(perPage) + size_t(k);
            put(page, k, e < items.size() ? items[e] : blank);
        }
        if (!griddata::writePage(next, page)) return false;
        ++next;
    }
    return true;
}

std::string spaces(size_t n) { return std::string(n, ' '); }

class DirectoryReader {
  public:
    DirectoryReader(const std::string& name, int version) : name_(name), version_(version) {}
    ~DirectoryReader() {
        file_.close();
        griddataState().flags.GridFileConnectedFlag = false;
        if (ens_) std::fclose(ens_);
    }
    int run();

  private:
    bool lookupCache();
    bool walk();
    bool buildInventory();
    bool writeHeaderPages();
    void complete();
    void directoryError() { messages::sayError(1, " ERROR READING GRID FILE DIRECTORY:  " + name_); }
    // The cache beside the program could not take the inventory: the
    // system's reason is said, not the grid file, which is not at fault.
    void cacheError() {
        core::logLine("ERROR WRITING INVENTORY CACHE WHILE OPENING " + name_);
        messages::sayError(1, " ERROR WRITING INVENTORY CACHE " + griddata::inventoryCacheWriteFailure());
    }

    std::string name_;
    int version_;
    const char* who() const { return version_ == 1 ? "GRDDRX1" : "GRDDRX2"; }

    int tableRecord_ = 0;
    bool cacheLoaded_ = false;
    FileTableRecord cached_;
    GridFileHeader header_;
    RecordLayout layout_;
    DirectAccessFile file_;
    std::FILE* ens_ = nullptr;
    int entrySize_ = 10;

    std::vector<Entry> fieldList_;
    ExtraFile extra_;
    int64_t slots_ = 0;
    OrderedList<Word, uint32_t> parameters_, levels_;
    OrderedList<int16_t, int16_t> hours_;
};

// Whether a table record can describe an inventory this reader wrote: counts
// that a directory can give (at most 65536 distinct hours, a slot matrix
// within the limit), at least one slot per directory record, and every page
// of its lists and matrices inside the cache file. A record that cannot (a
// damaged cache) is not used: the file's directory is read again.
bool cachedInventoryUsable(const FileTableRecord& r) {
    const int64_t np = r.parameterCount, nl = r.levelCount, nh = r.hourCount;
    if (np < 0 || nl < 0 || nh < 0 || nh > 65536 || r.NENT < 1) return false;
    const int64_t pagesPerHour = (np * nl + 63) / 64;
    if (pagesPerHour * 64 > kMatrixCellLimit) return false;
    const int64_t pages = (nh + 63) / 64 + (nl + 31) / 32 + (np + 31) / 32 + nh * pagesPerHour;
    return r.pageBase > kFileTableRecords &&
           int64_t(r.pageBase) + pages - 1 <= griddataState().inventoryCache.rcty.recordCount();
}

bool DirectoryReader::lookupCache() {
    const std::string want = griddata::tableName(name_);
    for (int k = 1; k <= kFileTableRecords; ++k) {
        std::string nm;
        int16_t nentLow = 0;
        if (!griddata::readFileTableName(k, nm, nentLow)) {
            nm = spaces(kFileNameLength);
            nentLow = 0;
        }
        if (nm == spaces(kFileNameLength)) {
            tableRecord_ = k;
            return true;
        }
        // The whole name decides: files whose names share their first
        // characters keep their own records.
        if (nm == want) {
            tableRecord_ = k;
            if (nentLow > 2 && griddata::readFileTableRecord(k, cached_)) {
                cacheLoaded_ = cachedInventoryUsable(cached_);
                if (!cacheLoaded_)
                    core::logLine(std::string(who()) + ": CACHED INVENTORY OF " + name_ +
                                  " DAMAGED - READ AGAIN");
            }
            return true;
        }
    }
    platform::messageBox(platform::MessageKind::Error, "Error", "ERROR - FILE NOT FOUND - LIMIT 99");
    return false;
}

int DirectoryReader::run() {
    auto& G = griddataState();
    auto& cf = G.currentGridFile;
    auto& fl = G.flags;
    auto& mp = mapsState().mapProjection;

    // 1. The projection before the call decides the status at the end.
    const Word beforeCode = mp.ProjectionCode;
    const float before[5] = {mp.ORIENT, mp.poleI, mp.poleJ, mp.XMESHL, mp.TRULAT};
    cf.name = name_;
    fl.WafsGridFlag = 0;

    // 2-3. The file's table record, and its cached inventory.
    if (!lookupCache()) return 999;
    if (cacheLoaded_) {
        cf.NENT = cached_.NENT;
        cf.modelId = cached_.modelId;
        cf.sizeWord = cached_.sizeWord;
        cf.IXWST = cached_.IXWST;
        cf.IXEST = cached_.IXEST;
        cf.IYSTH = cached_.IYSTH;
        cf.IYNTH = cached_.IYNTH;
        cf.lastRecord = cached_.lastRecord;
        cf.GridRecordLength = cached_.gridRecordLength;
        cf.recordsPerGrid = cached_.recordsPerGrid;
        G.fieldInventory.parameterCount = cached_.parameterCount;
        G.fieldInventory.levelCount = cached_.levelCount;
        G.fieldInventory.hourCount = cached_.hourCount;
        G.projectionStaging = cached_.projection;
        fl.WafsGridFlag = cached_.WafsGridFlag;
        fl.ProfileSourceMode = cached_.ProfileSourceMode;
        fl.EnsembleProbabilityFlag = cached_.EnsembleProbabilityFlag;
        griddata::readGridDescription(tableRecord_, mapsState().GridDescription);
    }

    // 4-5. Path and header.
    fl.GridFilePath = griddata::gridFilePath(name_);
    const auto path = griddata::gridFileLocation(fl.GridFilePath);
    std::vector<uint8_t> head;
    if (!file_.open(path, 36) || !file_.readRecord(1, head)) {
        messages::sayError(1, " ERROR OPENING GRID FILE:  " + name_);
        return 999;
    }
    file_.close();
    ByteReader hr(head);
    griddata::readHeader(hr, 0, version_, header_);
    const size_t dateAt = version_ == 1 ? 28 : 24;
    hr.i16(dateAt, cf.runYear);
    hr.i16(dateAt + 2, cf.runMonth);
    hr.i16(dateAt + 4, cf.runDay);
    hr.i16(dateAt + 6, cf.runHour);
    cf.modelId = header_.modelId;
    cf.sizeWord = header_.sizeWord;
    cf.IXWST = header_.IXWST;
    cf.IXEST = header_.IXEST;
    cf.IYSTH = header_.IYSTH;
    cf.IYNTH = header_.IYNTH;
    if (version_ == 2) {
        cf.NENT = header_.NENT;
        cf.lastRecord = header_.NREC;
    }

    // 6. Record layout; the file is read with records of its grid length.
    layout_ = griddata::recordLayout(version_, header_);
    if (!griddata::headerValid(header_) || !layout_.ok) {
        directoryError();
        return 999;
    }
    cf.packedWordsPerGrid = layout_.w;
    cf.GridRecordLength = int16_t(layout_.length);
    cf.recordsPerGrid = int16_t(layout_.o);
    if (!file_.open(path, size_t(layout_.length))) {
        messages::sayError(1, " ERROR OPENING GRID FILE:  " + name_);
        return 999;
    }
    // A file shorter than the records its header counts has lost grids at
    // its end: it cannot be read whole, and does not open.
    if (version_ == 2 && header_.NREC > 0) {
        const uint64_t whole = uint64_t(header_.NREC) * uint64_t(layout_.length);
        if (file_.fileSize() < whole) {
            core::logLine(std::string(who()) + ": " + name_ + " HOLDS " + std::to_string(file_.fileSize()) +
                          " BYTES; ITS " + std::to_string(header_.NREC) + " RECORDS OF " +
                          std::to_string(layout_.length) + " BYTES NEED " + std::to_string(whole));
            messages::sayError(1, " ERROR READING GRID FILE:  " + name_ + " IS CUT SHORT: " +
                                      std::to_string(file_.fileSize()) + " OF ITS " + std::to_string(whole) +
                                      " BYTES");
            return 999;
        }
    }

    // 7. A cached inventory serves while the file has not grown.
    const bool useCache = cacheLoaded_ && cached_.lastRecord == header_.NREC && cached_.lastRecord != -9876 &&
                          !(version_ == 2 && fl.EnsembleProbabilityFlag);
    if (useCache) {
        core::logLine(std::string(who()) + ": USING CACHED INVENTORY OF " + name_);
        cf.runYear = cached_.runYear;
        cf.runMonth = cached_.runMonth;
        cf.runDay = cached_.runDay;
        cf.runHour = cached_.runHour;
        G.fieldInventory.pageBase = cached_.pageBase;
    } else {
        if (!walk()) return 999;
        if (!buildInventory()) return 999;
    }

    // 14. Completion.
    complete();
    if (useCache) {
        // The row interval is not cached: it follows from the cached projection.
        const bool wafs2 = version_ == 2 && fl.WafsGridFlag == 1 && mapsState().GridDescription[99] == 2;
        gridmathState().gridIntervals.ConstantRowInterval =
            (mp.ProjectionCode == Word("LTLN") && !wafs2) ? mp.XMESHL * 1000.0f : 0.0f;
    }
    int status = 0;
    const float after[5] = {mp.ORIENT, mp.poleI, mp.poleJ, mp.XMESHL, mp.TRULAT};
    if (mp.ProjectionCode != beforeCode) status = -1;
    for (int k = 0; k < 5; ++k)
        if (after[k] != before[k]) status = -1;
    file_.close();
    fl.GridFileConnectedFlag = false;
    if (ens_) {
        std::fclose(ens_);
        ens_ = nullptr;
    }
    if (version_ == 2 && (fl.ProfileSourceMode == 1 || fl.ProfileSourceMode == 3)) {
        griddata::findFrontBulletin(name_);
    } else {
        // A file without surface observations has no front bulletin: the
        // one found for a file opened before is not this file's.
        fl.FrontBulletinFlag = 0;
        G.frontBulletinChoice = FrontBulletinChoice{};
    }
    return status;
}

bool DirectoryReader::walk() {
    auto& G = griddataState();
    auto& cf = G.currentGridFile;
    auto& fl = G.flags;
    auto& gds = mapsState().GridDescription;

    // 8. Set-up.
    fl.GridFileConnectedFlag = true;
    const bool probability = version_ == 2 && fl.EnsembleProbabilityFlag;
    entrySize_ = probability ? 20 : 10;
    if (probability) {
        platform::deleteFile(core::mapPathExact("ENSPROB.DSP"));
        ens_ = std::fopen(core::mapPathExact("ENSPROB.DSP").c_str(), "w");
    }
    gridmathState().gridIntervals.ConstantRowInterval = 0.0f;

    // 9. The chain of directory records.
    const GridFileHeader first = header_;
    const int64_t o = layout_.o;
    std::vector<uint8_t> rec;
    for (int64_t d = 1;;) {
        if (!file_.readRecord(d, rec)) {
            core::logLine(std::string(who()) + ": CANNOT READ DIRECTORY RECORD " + std::to_string(d));
            directoryError();
            return false;
        }
        ByteReader r(rec);
        GridFileHeader h;
        griddata::readHeader(r, 0, version_, h);
        if (version_ == 1 && h != first) {
            // Every directory record repeats the file header; another header
            // means the chain is broken.
            core::logLine("GRDDRX1: DIRECTORY RECORD " + std::to_string(d) +
                          " DOES NOT REPEAT THE FILE HEADER");
            directoryError();
            return false;
        }
        if (version_ == 2 &&
            (h.NENT != first.NENT || h.sizeWord != first.sizeWord || h.IXWST != first.IXWST ||
             h.IXEST != first.IXEST || h.IYSTH != first.IYSTH || h.IYNTH != first.IYNTH)) {
            // Slots map to records through one NENT and one record layout.
            core::logLine("GRDDRX2: DIRECTORY RECORD " + std::to_string(d) + " CHANGES THE FILE LAYOUT");
            directoryError();
            return false;
        }
        const int32_t nent = h.NENT;
        if (nent < 1 || griddata::directoryLength(version_, nent, entrySize_) > layout_.length) {
            core::logLine(std::string(who()) + ": NENT " + std::to_string(nent) +
                          " DOES NOT FIT RECORD LENGTH " + std::to_string(layout_.length));
            directoryError();
            return false;
        }
        if (version_ == 2) {
            for (size_t k = 0; k < 100; ++k) r.i32(32 + 4 * k, gds[k]);
            if (d == 1) {
                r.i16(24, cf.runYear);
                r.i16(26, cf.runMonth);
                r.i16(28, cf.runDay);
                r.i16(30, cf.runHour);
            }
        }
        cf.modelId = h.modelId;
        cf.sizeWord = h.sizeWord;
        cf.IXWST = h.IXWST;
        cf.IXEST = h.IXEST;
        cf.IYSTH = h.IYSTH;
        cf.IYNTH = h.IYNTH;
        cf.NENT = nent;

        if (version_ == 1 && d == 1 && nent >= 2) {
            // Every entry carries the run date: month, day and hour of the
            // first entry, the year of the last slot.
            int16_t y = 0;
            r.i16(20 + 10, cf.runMonth);
            r.i16(20 + 12, cf.runDay);
            r.i16(20 + 14, cf.runHour);
            r.i16(size_t(nent - 1) * 20 + 8, y);
            cf.runYear = expandYear(y);
        }
        if (version_ == 1) {
            int16_t stamp = 0;
            r.i16(size_t(nent - 1) * 20 + 18, stamp);
            cf.lastRecord = stamp;
        } else {
            cf.lastRecord = h.NREC;
        }

        for (int32_t j = 1; j <= nent; ++j) {
            Entry e;
            if (version_ == 1) {
                const size_t off = size_t(j - 1) * 20;
                r.word(off, e.p);
                r.word(off + 4, e.l);
                r.i16(off + 16, e.h);
            } else if (j == 1) {
                e.p = h.modelId;
                e.l = Word(uint32_t(h.sizeWord));
                e.h = h.IYNTH;
            } else {
                const size_t off = kV2DirectoryFixed + size_t(j - 2) * size_t(entrySize_);
                r.word(off, e.p);
                r.word(off + 4, e.l);
                r.i16(off + 8, e.h);
                if (probability && ens_ && !griddata::entryEmpty(e.p, e.l)) {
                    int16_t event = 0;
                    float t1 = 0.0f, t2 = 0.0f;
                    r.i16(off + 10, event);
                    r.f32(off + 12, t1);
                    r.f32(off + 16, t2);
                    std::string line = core::fmtI(e.h, 4) + " " + e.p.str() + " " + e.l.str() + " " +
                                       core::fmtI(event, 1) + " " + core::fmtF(t1, 10, 4) +
                                       core::fmtF(t2, 10, 4) + "\n";
                    std::fputs(line.c_str(), ens_);
                }
            }
            if (j > 1 && !griddata::entryEmpty(e.p, e.l)) {
                const Word lv = surfaceFixed(e.l);
                if (!parameters_.add(e.p, e.p.value) || !levels_.add(lv, lv.value) || !hours_.add(e.h, e.h)) {
                    core::logLine(std::string(who()) + ": MORE THAN " + std::to_string(kListLimit) +
                                  " PARAMETERS, LEVELS OR HOURS");
                    directoryError();
                    return false;
                }
            }
            // Every slot keeps its place: the slot number is its position in
            // the file, so the record of a field never depends on empty slots
            // before it.
            ++slots_;
            if (slots_ > kSlotLimit) {
                core::logLine(" MAX DIRECTORY SIZE EXCEEDED >>" + core::fmtI(kSlotLimit, 8) + " SLOTS");
                directoryError();
                return false;
            }
            if (int64_t(fieldList_.size()) < kFieldListLimit) {
                fieldList_.push_back(e);
            } else if (!extra_.append(e)) {
                core::logLine(std::string(who()) + ": CANNOT WRITE EXTRA.GRD");
                directoryError();
                return false;
            }
        }

        const int64_t next = d + int64_t(nent - 1) * o + 1;
        const int64_t nrec = version_ == 1 ? first.NREC : h.NREC;
        if (next > nrec) break;
        d = next;
    }
    return true;
}

bool DirectoryReader::writeHeaderPages() {
    auto& G = griddataState();
    auto& cf = G.currentGridFile;
    auto& fl = G.flags;
    auto& inv = G.fieldInventory;
    auto& ic = G.inventoryCache;

    inv.pageBase = ic.NextPageRecord;
    FileTableRecord t;
    t.name = name_;
    t.NENT = cf.NENT;
    t.pageBase = inv.pageBase;
    t.modelId = cf.modelId;
    t.runYear = cf.runYear;
    t.runMonth = cf.runMonth;
    t.runDay = cf.runDay;
    t.runHour = cf.runHour;
    t.sizeWord = cf.sizeWord;
    t.IXWST = cf.IXWST;
    t.IXEST = cf.IXEST;
    t.IYSTH = cf.IYSTH;
    t.IYNTH = cf.IYNTH;
    t.lastRecord = cf.lastRecord;
    t.gridRecordLength = cf.GridRecordLength;
    t.recordsPerGrid = cf.recordsPerGrid;
    t.projection = G.projectionStaging;
    t.parameterCount = inv.parameterCount;
    t.levelCount = inv.levelCount;
    t.hourCount = inv.hourCount;
    t.WafsGridFlag = fl.WafsGridFlag;
    t.ProfileSourceMode = fl.ProfileSourceMode;
    t.EnsembleProbabilityFlag = fl.EnsembleProbabilityFlag;
    if (!griddata::writeFileTableRecord(tableRecord_, t) ||
        !griddata::writeGridDescription(tableRecord_, mapsState().GridDescription))
        return false;
    return writeListPages(hours_.items, 64, int16_t(0), pageHour) &&
           writeListPages(levels_.items, 32, Word(), pageCode) &&
           writeListPages(parameters_.items, 32, Word(), pageCode);
}

bool DirectoryReader::buildInventory() {
    auto& G = griddataState();
    auto& inv = G.fieldInventory;
    auto& fl = G.flags;
    auto& ic = G.inventoryCache;

    // 10. Counts; hours ascending, parameters and levels as first seen.
    std::vector<int16_t> sorted = hours_.items;
    std::stable_sort(sorted.begin(), sorted.end());
    hours_.items = sorted;
    hours_.index.clear();
    for (size_t k = 0; k < sorted.size(); ++k) hours_.index[sorted[k]] = int32_t(k + 1);
    inv.parameterCount = int32_t(parameters_.items.size());
    inv.levelCount = int32_t(levels_.items.size());
    inv.hourCount = int32_t(hours_.items.size());

    // 11. One matrix of parameters x levels, whole pages of 64 cells.
    const int64_t np = inv.parameterCount, nl = inv.levelCount;
    const int64_t pagesPerHour = (np * nl + 63) / 64;
    if (pagesPerHour * 64 > kMatrixCellLimit) {
        core::logLine(" MAX DIRECTORY SIZE EXCEEDED >>" + core::fmtI(kMatrixCellLimit, 8));
        if (version_ == 1)
            platform::messageBox(platform::MessageKind::Error, "Error",
                                 "MAX DIRECTORY SIZE EXCEEDED >>" + core::fmtI(kMatrixCellLimit, 8));
        directoryError();
        return false;
    }

    // 12.1 Geometry of the grid, then the file's table record and list pages.
    // The file's header names its grid: a file whose header names a grid
    // the program cannot use is not opened, whatever its directory says.
    auto& st = G.projectionStaging;
    GeometryResult g = version_ == 1
                           ? griddata::deriveGeometryV1(header_.modelId, st, mapsState().GridDescription,
                                                        GeometryCaller::Reader)
                           : griddata::deriveGeometryV2(header_.modelId, st, mapsState().GridDescription,
                                                        GeometryCaller::Reader);
    if (!g.accepted) return false;
    fl.WafsGridFlag = g.wafsGridFlag;
    if (g.constantRowInterval) gridmathState().gridIntervals.ConstantRowInterval = *g.constantRowInterval;
    fl.ProfileSourceMode = version_ == 1 ? 0 : g.profileSourceMode;
    if (!writeHeaderPages()) {
        cacheError();
        return false;
    }

    // 12.2 The slot matrix of every hour: slot 1 of a directory record (the
    // header) never enters it.
    const int32_t nent = G.currentGridFile.NENT;
    std::vector<std::vector<std::pair<int32_t, uint16_t>>> byHour(size_t(inv.hourCount));
    int64_t m = 0;
    bool inventoryError = false;
    auto place = [&](const Entry& e) {
        ++m;
        if ((m - 1) % nent == 0 || griddata::entryEmpty(e.p, e.l)) return;
        const Word lv = surfaceFixed(e.l);
        const int32_t ip = parameters_.find(e.p.value), il = levels_.find(lv.value), ih = hours_.find(e.h);
        if (ip == 0 || il == 0 || ih == 0) {
            core::logLine("ERROR CREATING FIELD INVENTORY -- ");
            core::logLine("FILE= " + name_);
            if (!inventoryError)
                platform::messageBox(platform::MessageKind::Error, "Error", "ERROR CREATING FIELD INVENTORY");
            inventoryError = true;
            core::logLine("FIELD:  NAME,LEVEL,HOUR= " + e.p.str() + " " + lv.str() + " " +
                          core::fmtI(e.h, 6));
            return;
        }
        const int32_t cell = int32_t((il - 1) * np + ip);
        byHour[size_t(ih - 1)].emplace_back(cell, uint16_t(m));
    };
    for (const Entry& e : fieldList_) place(e);
    if (!extra_.forEach(place)) {
        core::logLine(std::string(who()) + ": CANNOT READ EXTRA.GRD");
        directoryError();
        return false;
    }
    extra_.close();  // 13.

    std::vector<uint16_t> matrix(size_t(pagesPerHour * 64));
    for (int32_t h = 0; h < inv.hourCount; ++h) {
        std::fill(matrix.begin(), matrix.end(), uint16_t(0));
        for (const auto& [cell, slot] : byHour[size_t(h)]) matrix[size_t(cell - 1)] = slot;
        for (int64_t p = 0; p < pagesPerHour; ++p) {
            std::array<uint8_t, kPageLength> page{};
            for (int k = 0; k < 64; ++k) {
                const uint16_t v = matrix[size_t(p * 64 + k)];
                page[size_t(k) * 2] = uint8_t(v);
                page[size_t(k) * 2 + 1] = uint8_t(v >> 8);
            }
            if (!griddata::writePage(ic.NextPageRecord, page)) {
                cacheError();
                return false;
            }
            ++ic.NextPageRecord;
        }
    }
    return true;
}

void DirectoryReader::complete() {
    auto& G = griddataState();
    auto& cf = G.currentGridFile;
    auto& st = G.projectionStaging;
    auto& mp = mapsState().mapProjection;
    const int32_t nx = int32_t(cf.IXEST) - cf.IXWST + 1, ny = int32_t(cf.IYNTH) - cf.IYSTH + 1;
    // A file on the grid already open keeps the turn of its columns, with
    // the plan area and map that go with it; any other grid starts unturned.
    const bool sameGrid = mp.ProjectionCode == st.ProjectionCode && mp.ORIENT == st.ORIENT &&
                          mp.workXmeshl == st.XMESHL && mp.workTrulat == st.TRULAT && mp.workPoleI == st.XI &&
                          mp.workPoleJ == st.YJ && mp.nx == nx && mp.ny == ny && mp.IXS == cf.IXWST &&
                          mp.IYS == cf.IYSTH && mapsState().WafsLatLonFlag == G.flags.WafsGridFlag;

    mp.ProjectionCode = st.ProjectionCode;
    mp.projectionCodeCopy = st.ProjectionCode;
    mp.ORIENT = st.ORIENT;
    mp.poleI = st.XI;
    mp.poleJ = st.YJ;
    mp.XMESHL = st.XMESHL;
    mp.TRULAT = st.TRULAT;
    mp.LAT1 = st.firstLatitude;
    mp.LON1 = st.firstLongitude;
    mp.projColumns = st.columns;
    mp.projRows = st.rows;
    mp.IXS = cf.IXWST;
    mp.IXE = cf.IXEST;
    mp.IYS = cf.IYSTH;
    mp.IYE = cf.IYNTH;
    mp.modelId = cf.modelId;
    mp.nx = nx;
    mp.ny = ny;
    mp.nx16 = int16_t(nx);
    mp.ny16 = int16_t(ny);
    // The working copies serve the whole grid until a subset is chosen.
    mp.workOrient = mp.ORIENT;
    mp.workPoleI = mp.poleI;
    mp.workPoleJ = mp.poleJ;
    mp.workXmeshl = mp.XMESHL;
    mp.workTrulat = mp.TRULAT;
    mapsState().WafsLatLonFlag = G.flags.WafsGridFlag;
    maps::setSeamTurn(sameGrid ? mp.seamTurn : 0);

    auto& gg = mapsState().gridGeometry;
    gg = GridGeometry{gg.NX, gg.NY, cf.IXWST, cf.IXEST, cf.IYSTH, cf.IYNTH, 1};
    G.retrievalWindow = RetrievalWindow{cf.IXWST, cf.IXEST, cf.IYSTH, cf.IYNTH, 1};
}

}  // namespace

std::string griddata::gridFilePath(const std::string& name) {
    if (name.find(':') != std::string::npos || name.find('\\') != std::string::npos) return core::trim(name);
    if (name.find('/') != std::string::npos) {
        // A name written with "/" is a path as the user typed it, relative
        // to the working directory: the table keeps it short as typed, the
        // file is read where it lies.
        std::error_code ec;
        const std::filesystem::path whole =
            std::filesystem::absolute(std::filesystem::path(core::trim(name)), ec);
        return ec ? core::trim(name) : whole.lexically_normal().generic_string();
    }
    std::string dir = core::trimRight(settingsState().settingsStore.GridDataDirectory);
    size_t b = name.find_first_not_of(' ');
    return dir + (b == std::string::npos ? std::string() : core::trimRight(name.substr(b)));
}

std::filesystem::path griddata::gridFileLocation(const std::string& path) {
    const std::string p = core::trim(path);
    // A path the user typed with its folder is taken as written; a bare
    // name's file is found whatever its case.
    return griddataState().typedGridPaths.count(p) ? core::mapPathExact(p) : core::mapPath(p);
}

int GRDDIR(const std::string& name, int32_t NX, int32_t NY, int version) {
    auto& ic = griddataState().inventoryCache;
    if (!griddata::openInventoryCaches()) {
        messages::sayError(1, " ERROR OPENING INVENTORY CACHE GRIDRCTY.DAT");
        return 999;
    }
    if (!ic.tableReset) {
        // First call of the run: inventories of earlier runs are never reused.
        for (int k = 1; k <= kFileTableRecords; ++k) griddata::clearFileTableRecord(k);
        ic.NextPageRecord = 100;
        ic.tableReset = true;
    }
    if (version == 1) return GRDDRX1(name, NX, NY);
    if (version == 2) return GRDDRX2(name, NX, NY);
    return 999;
}

int GRDDRX1(const std::string& name, int32_t, int32_t) {
    DirectoryReader r(name, 1);
    return r.run();
}

int GRDDRX2(const std::string& name, int32_t, int32_t) {
    DirectoryReader r(name, 2);
    return r.run();
}

}  // namespace kest
