/*
 * Saves the current plan-area map as a numbered copy of two segment files, plus a fixed-length
 * record describing the map in an index file. Deletion removes the copies and marks the record
 * free. A record's number is three hexadecimal digits of its position less one, and that number
 * names its copies. SAVMAP scans records from 2 on for a duplicate and a free slot, then commits
 * the copies and the index together. DELMAP deletes the copies before rewriting the index, and
 * SAVMAP reuses the freed slots.
 */
#include "maps/saved_maps.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/binio.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "maps/grid_to_plot.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "messages/message_rows.h"
#include "platform/files.h"
#include "settings/state.h"

namespace kest {
namespace maps {
namespace {

constexpr const char* kIndex = "MAPFIL\\MAP.IDX";
constexpr const char* kSegmentFiles[] = {"QCONTEMP", "QCONLTLN"};

// For example, stem QCONTEMP and number 00A give MAPFIL\QCONTEMP.00A.
std::string copyName(const char* stem, const std::string& number) {
    return std::string("MAPFIL\\") + stem + "." + number;
}

// The index's records, whole (a part of a record at the end is not one).
bool readIndex(std::vector<uint8_t>& bytes) {
    bytes.clear();
    const auto p = core::mapPath(kIndex);
    // A missing index counts as empty, so the first save goes to record 1 when n is 1 and to
    // record 2 otherwise.
    if (!std::filesystem::exists(p)) return true;
    if (!core::readWholeFile(p, bytes)) return false;
    // Drops a trailing partial record, so every record counted later decodes.
    bytes.resize(bytes.size() / kIndexRecordLength * kIndexRecordLength);
    return true;
}

// The index with record n (1-based) put in.
std::string indexWith(std::vector<uint8_t> bytes, int n, const std::vector<uint8_t>& record) {
    const size_t at = size_t(n - 1) * kIndexRecordLength;
    // Writing past the end grows the index with zero bytes up to the end of record n.
    if (bytes.size() < at + kIndexRecordLength) bytes.resize(at + kIndexRecordLength, 0);
    std::copy(record.begin(), record.end(), bytes.begin() + std::ptrdiff_t(at));
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Writes record n (1-based) into the index, the index whole through the one
// routine that writes files.
core::WriteOutcome writeRecord(const std::vector<uint8_t>& bytes, int n, const std::vector<uint8_t>& record) {
    return core::writeWhole(core::mapPath(kIndex), indexWith(bytes, n, record));
}

void report(const std::string& text) {
    core::logLine(text);
    WTQAVLN(1, text);
}

SavedMapRecord currentMap() {
    const auto& area = mapsState().planArea;
    const auto& proj = mapsState().mapProjection;
    SavedMapRecord r;
    r.FLAT = area.FLAT;
    LONGLIM(area.FLON, r.FLON);
    r.BLOWUP = area.BLOWUP;
    r.projection = proj.ProjectionCode.str();
    r.ORIENT = proj.ORIENT;
    // Padded to 8 characters, the width decodeSavedMap reads back, so sameMap compares like with
    // like.
    r.mapName = core::fmtA(settingsState().settingsStore.mapFileSelection.MapName, 8);
    return r;
}

bool sameMap(const SavedMapRecord& a, const SavedMapRecord& b) {
    // The strings and ORIENT must match exactly; FLAT, FLON and BLOWUP must match within 0.01.
    return a.mapName == b.mapName && a.ORIENT == b.ORIENT && a.projection == b.projection &&
           std::fabs(a.BLOWUP - b.BLOWUP) <= 0.01f && std::fabs(a.FLAT - b.FLAT) <= 0.01f &&
           std::fabs(a.FLON - b.FLON) <= 0.01f;
}

}  // namespace

// Three hexadecimal digits of record - 1: record 1 gives 000 and record 11 gives 00A; only the low
// 12 bits are kept.
std::string savedMapNumber(int record) {
    static const char* digits = "0123456789ABCDEF";
    const int v = record - 1;
    return {digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
}

// The layout matches the offsets decodeSavedMap reads: FLAT, FLON and BLOWUP at 0, 4 and 8,
// projection at 12, ORIENT at 16, map name at 20, number at 28, then 5 padding bytes.
std::vector<uint8_t> encodeSavedMap(const SavedMapRecord& r) {
    ByteWriter w;
    w.f32(r.FLAT);
    w.f32(r.FLON);
    w.f32(r.BLOWUP);
    for (char c : core::fmtA(r.projection, 4)) w.bytes.push_back(uint8_t(c));
    w.f32(r.ORIENT);
    for (char c : core::fmtA(r.mapName, 8)) w.bytes.push_back(uint8_t(c));
    for (char c : core::fmtA(r.number, 3)) w.bytes.push_back(uint8_t(c));
    w.pad(5);
    return w.bytes;
}

std::optional<SavedMapRecord> decodeSavedMap(const std::vector<uint8_t>& bytes, size_t offset) {
    ByteReader r(bytes);
    if (!r.has(offset, kIndexRecordLength)) return std::nullopt;
    SavedMapRecord m;
    r.f32(offset, m.FLAT);
    r.f32(offset + 4, m.FLON);
    r.f32(offset + 8, m.BLOWUP);
    m.projection.assign(reinterpret_cast<const char*>(bytes.data()) + offset + 12, 4);
    r.f32(offset + 16, m.ORIENT);
    m.mapName.assign(reinterpret_cast<const char*>(bytes.data()) + offset + 20, 8);
    m.number.assign(reinterpret_cast<const char*>(bytes.data()) + offset + 28, 3);
    return m;
}

// Values are printed unsigned, followed by the character RL2DEG sets for each, and the line is
// padded to 90 characters.
std::string savedMapLine(const SavedMapRecord& r) {
    std::string text;
    char lat = ' ', lon = ' ', orient = ' ';
    RL2DEG(r.FLAT, 5, 1, text, lat);
    RL2DEG(r.FLON, 6, 1, text, lon);
    RL2DEG(r.ORIENT, 6, 1, text, orient);
    const std::string line =
        " " + core::fmtA(r.number, 3) + std::string(6, ' ') + core::fmtF(std::fabs(r.FLAT), 4, 1) + " " +
        lat + std::string(4, ' ') + core::fmtF(std::fabs(r.FLON), 5, 1) + " " + lon + std::string(4, ' ') +
        core::fmtF(r.BLOWUP, 5, 1) + std::string(5, ' ') + core::fmtA(r.projection, 4) + std::string(8, ' ') +
        core::fmtF(std::fabs(r.ORIENT), 5, 1) + " " + orient + std::string(3, ' ') + r.mapName;
    return core::fmtA(line, 90);
}

}  // namespace maps

// Returns 0 when the map is saved, 1 when it is already saved, 2 when the index is full, and 3
// when a file cannot be read or written.
int SAVMAP(int n) {
    using namespace maps;
    core::TraceScope trace("savmap");
    std::vector<uint8_t> index;
    std::error_code ec;
    std::filesystem::create_directories(core::mapPath("MAPFIL"), ec);
    if (!readIndex(index)) {
        report("SVMP: CANNOT READ " + std::string(kIndex));
        return 3;
    }
    SavedMapRecord map = currentMap();
    int record = 1;
    // With n equal to 1 the map goes to record 1 with no duplicate check; otherwise records 2 on
    // are scanned.
    if (n != 1) {
        const int count = int(index.size() / kIndexRecordLength);
        int firstFree = 0;
        for (int k = 2; k <= count; ++k) {
            // Every k up to count lies within the whole records readIndex kept, so the result
            // always holds a value.
            const auto r = decodeSavedMap(index, size_t(k - 1) * kIndexRecordLength);
            if (r->FLAT == kFreeRecord) {
                if (firstFree == 0) firstFree = k;
                continue;
            }
            if (sameMap(*r, map)) {
                report("SVMP: MAP ALREADY SAVED AS " + r->number);
                return 1;
            }
        }
        // Takes the first freed record, else the one after the last, and never a record below 2;
        // for example, three records with none free give record 4.
        record = firstFree ? firstFree : std::max(count + 1, 2);
        // Records 2 through kSavedMapLimit + 1 hold saved maps.
        if (record > kSavedMapLimit + 1) {
            report("SVMP: MAP INDEX FULL (" + std::to_string(kSavedMapLimit) + " MAPS)");
            return 2;
        }
    }
    map.number = savedMapNumber(record);
    // The copies of the segment files and the index record that names them
    // go in place together: a failure leaves none of them.
    std::vector<std::unique_ptr<core::PendingFile>> files;
    std::vector<std::string> shown;
    for (const char* stem : kSegmentFiles) {
        std::vector<uint8_t> bytes;
        // Nothing has been written yet, so a failing read leaves the saved maps as they were.
        if (!core::readWholeFile(core::mapPath(std::string(stem) + ".OUT"), bytes)) {
            report("SVMP: CANNOT COPY " + std::string(stem) + ".OUT TO " + copyName(stem, map.number));
            return 3;
        }
        files.push_back(std::make_unique<core::PendingFile>(core::mapPath(copyName(stem, map.number))));
        files.back()->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        shown.push_back(copyName(stem, map.number));
    }
    files.push_back(std::make_unique<core::PendingFile>(core::mapPath(kIndex)));
    files.back()->write(indexWith(index, record, encodeSavedMap(map)));
    shown.push_back(kIndex);
    std::vector<core::PendingFile*> together;
    for (auto& f : files) together.push_back(f.get());
    if (const core::WriteOutcome o = core::commitTogether(together); !o.ok) {
        std::string name = kIndex;
        // Names the file whose path appears in the failure message, or the index if none does.
        for (size_t k = 0; k < files.size(); ++k)
            if (o.message.find(files[k]->target().string()) != std::string::npos) name = shown[k];
        const std::string text = "SVMP: MAP NOT SAVED: CANNOT WRITE " + name + ": " + o.reason;
        core::logLine(text);
        messages::sayError(1, text);
        return 3;
    }
    // Record 1 shows no listing line; other records report their new line.
    if (record == 1) {
        BLQAVLN(0);
    } else {
        report(core::trimRight(savedMapLine(map)));
    }
    return 0;
}

void LSDMAP(int n) {
    core::TraceScope trace("lsdmap");
    SAVMAP(n);
}

void DELMAP(int n, int& status) {
    using namespace maps;
    core::TraceScope trace("delmap");
    status = 0;
    const std::string number = savedMapNumber(n);
    for (const char* stem : kSegmentFiles) {
        const auto copy = core::mapPath(copyName(stem, number));
        // A copy that does not exist is not an error; any failed deletion sets status 1.
        if (std::filesystem::exists(copy) && !platform::deleteFile(copy)) status = 1;
    }
    // The index is left untouched when a copy remains, so its record still names that copy.
    if (status != 0) {
        core::logLine("DELMAP: THE COPIES OF SAVED MAP " + number + " CANNOT BE DELETED");
        return;
    }
    std::vector<uint8_t> index;
    if (!readIndex(index)) {
        status = 1;
        return;
    }
    SavedMapRecord freed;
    // kFreeRecord in FLAT is what SAVMAP's scan treats as a free slot to reuse.
    freed.FLAT = kFreeRecord;
    freed.projection = std::string(4, '\0');
    freed.mapName = core::fmtA(settingsState().settingsStore.mapFileSelection.MapName, 8);
    freed.number = number;
    auto bytes = encodeSavedMap(freed);
    // Bytes 12 to 15, the projection field, are set to zero whatever fmtA made of the four nul
    // characters.
    for (size_t k = 12; k < 16; ++k) bytes[k] = 0;
    if (const core::WriteOutcome o = writeRecord(index, n, bytes); !o.ok) {
        const std::string text = "DELMAP: CANNOT WRITE " + std::string(kIndex) + ": " + o.reason;
        core::logLine(text);
        messages::sayError(1, text);
        status = 1;
    }
}

}  // namespace kest
