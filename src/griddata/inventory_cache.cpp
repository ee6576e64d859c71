/*
 * Keeps the grid-file inventory cache in two fixed-record files, using the open handles held in
 * the run-wide griddata state. The open-file table records and the inventory pages both live in
 * the rcty file, and grid descriptions live in the gds file. Every public function checks its
 * record number and calls openInventoryCaches first, so the files open on first use. Values are
 * stored little-endian by the put helpers and read back through ByteReader at the same byte
 * offsets, so the offset lists in writeFileTableRecord and readFileTableRecord must be changed
 * together.
 */
#include "griddata/inventory_cache.h"

#include <cstring>

#include "core/binio.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"

namespace kest {
namespace {

// All helpers reach the files through the shared state, so a file opened by one call stays open
// for the next.
InventoryCache& cache() { return griddataState().inventoryCache; }

void putName(std::vector<uint8_t>& b, const std::string& name) {
    std::string n = griddata::tableName(name);
    // tableName always returns exactly kFileNameLength characters, so this copies 60 bytes; b must
    // already hold at least 60 bytes, as the 164-byte records from recordBytes do.
    std::memcpy(b.data(), n.data(), kFileNameLength);
}

void put16(std::vector<uint8_t>& b, size_t off, int32_t v) {
    // Going through int16_t keeps only the low 16 bits: -1 is stored as FF FF, and 70000 (0x11170)
    // as 70 11, low byte first.
    uint16_t u = uint16_t(int16_t(v));
    b[off] = uint8_t(u);
    b[off + 1] = uint8_t(u >> 8);
}
void put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    // Little-endian order: 0x01020304 is stored as 04 03 02 01.
    for (int k = 0; k < 4; ++k) b[off + size_t(k)] = uint8_t(v >> (8 * k));
}
void putF(std::vector<uint8_t>& b, size_t off, float f) {
    uint32_t u;
    // memcpy copies the float's bit pattern unchanged, so ByteReader::f32 gets back the same
    // value.
    std::memcpy(&u, &f, 4);
    put32(b, off, u);
}

// The current bytes of table record k, or zeros when it does not exist yet.
std::vector<uint8_t> recordBytes(int k) {
    std::vector<uint8_t> b;
    // When the read fails, the write starts from a 164-byte record of zeros.
    if (!cache().rcty.read(k, b)) b.assign(kCacheRecordLength, 0);
    return b;
}

}  // namespace

bool griddata::openInventoryCaches() {
    auto& c = cache();
    bool ok = true;
    // Each file is opened only when it is not already open; the trailing && ok still tries the
    // second file after the first fails, and the error is logged once.
    if (!c.rcty.isOpen())
        ok = c.rcty.openOrCreate(core::mapPathExact("GRIDRCTY.DAT"), kCacheRecordLength) && ok;
    if (!c.gds.isOpen()) ok = c.gds.openOrCreate(core::mapPathExact("GRIDGDS.DAT"), kGdsRecordLength) && ok;
    if (!ok) core::logLine("ERROR OPENING INVENTORY CACHE FILES GRIDRCTY.DAT / GRIDGDS.DAT");
    return ok;
}

std::string griddata::inventoryCacheWriteFailure() {
    auto& c = cache();
    // GRIDRCTY.DAT is named when it has an error or when neither file has one; GRIDGDS.DAT only
    // when it alone reports a nonzero error.
    const bool rcty = c.rcty.lastError() != 0 || c.gds.lastError() == 0;
    const int error = rcty ? c.rcty.lastError() : c.gds.lastError();
    return std::string(rcty ? "GRIDRCTY.DAT" : "GRIDGDS.DAT") + ": " +
           (error != 0 ? core::writeFailureReason(error) : std::string("THE SYSTEM GAVE NO REASON"));
}

std::string griddata::tableName(const std::string& name) {
    // "AB" becomes "AB" and 58 blanks; a 70-character name keeps its first 60.
    std::string n = name.substr(0, kFileNameLength);
    n.resize(kFileNameLength, ' ');
    return n;
}

std::string griddata::shownFileName(const std::string& name) {
    std::string n = core::trimRight(name);
    // Trailing blanks go first, then everything up to the last slash or backslash:
    // "C:\DATA\ETA.GRB   " becomes "ETA.GRB".
    if (const size_t cut = n.find_last_of("/\\"); cut != std::string::npos) n.erase(0, cut + 1);
    return n;
}

bool griddata::readFileTableName(int k, std::string& name, int16_t& nentLow) {
    // Table records are 1 to kFileTableRecords; inventory pages use the records after these.
    if (k < 1 || k > kFileTableRecords || !openInventoryCaches()) return false;
    std::vector<uint8_t> b;
    if (!cache().rcty.read(k, b)) return false;
    name.assign(reinterpret_cast<const char*>(b.data()), kFileNameLength);
    ByteReader r(b);
    // The i16 at 60 is the low half of the little-endian 32-bit NENT written at that offset.
    r.i16(60, nentLow);
    return true;
}

bool griddata::readFileTableRecord(int k, FileTableRecord& rec) {
    if (k < 1 || k > kFileTableRecords || !openInventoryCaches()) return false;
    std::vector<uint8_t> b;
    if (!cache().rcty.read(k, b)) return false;
    ByteReader r(b);
    FileTableRecord x;
    x.name.assign(reinterpret_cast<const char*>(b.data()), kFileNameLength);
    r.i32(60, x.NENT);
    r.i32(64, x.pageBase);
    r.word(68, x.modelId);
    r.i16(72, x.runYear);
    r.i16(74, x.runMonth);
    r.i16(76, x.runDay);
    r.i16(78, x.runHour);
    r.i32(80, x.sizeWord);
    // Offsets follow writeFileTableRecord; bytes 100-101 are read into reserved but the writer
    // leaves them as they were.
    r.i16(84, x.IXWST);
    r.i16(86, x.IXEST);
    r.i16(88, x.IYSTH);
    r.i16(90, x.IYNTH);
    r.i32(92, x.lastRecord);
    r.i16(96, x.gridRecordLength);
    r.i16(98, x.recordsPerGrid);
    r.i16(100, x.reserved);
    r.word(102, x.projection.ProjectionCode);
    r.f32(106, x.projection.ORIENT);
    r.f32(110, x.projection.XI);
    r.f32(114, x.projection.YJ);
    r.f32(118, x.projection.XMESHL);
    r.f32(122, x.projection.TRULAT);
    r.f32(126, x.projection.firstLatitude);
    r.f32(130, x.projection.firstLongitude);
    r.i16(134, x.projection.columns);
    r.i16(136, x.projection.rows);
    r.i32(138, x.parameterCount);
    r.i32(142, x.levelCount);
    r.i32(146, x.hourCount);
    r.i32(150, x.WafsGridFlag);
    r.i32(154, x.ProfileSourceMode);
    int32_t ens = 0;
    r.i32(158, ens);
    // Any nonzero word reads as set; the writer stores all ones.
    x.EnsembleProbabilityFlag = ens != 0;
    rec = x;
    return true;
}

bool griddata::writeFileTableRecord(int k, const FileTableRecord& x) {
    if (k < 1 || k > kFileTableRecords || !openInventoryCaches()) return false;
    std::vector<uint8_t> b = recordBytes(k);  // keeps the reserved and unwritten bytes
    putName(b, x.name);
    put32(b, 60, uint32_t(x.NENT));
    put32(b, 64, uint32_t(x.pageBase));
    put32(b, 68, x.modelId.value);
    put16(b, 72, x.runYear);
    put16(b, 74, x.runMonth);
    put16(b, 76, x.runDay);
    put16(b, 78, x.runHour);
    put32(b, 80, uint32_t(x.sizeWord));
    put16(b, 84, x.IXWST);
    put16(b, 86, x.IXEST);
    put16(b, 88, x.IYSTH);
    put16(b, 90, x.IYNTH);
    put32(b, 92, uint32_t(x.lastRecord));
    put16(b, 96, x.gridRecordLength);
    put16(b, 98, x.recordsPerGrid);
    put32(b, 102, x.projection.ProjectionCode.value);
    putF(b, 106, x.projection.ORIENT);
    putF(b, 110, x.projection.XI);
    putF(b, 114, x.projection.YJ);
    putF(b, 118, x.projection.XMESHL);
    putF(b, 122, x.projection.TRULAT);
    putF(b, 126, x.projection.firstLatitude);
    putF(b, 130, x.projection.firstLongitude);
    put16(b, 134, x.projection.columns);
    put16(b, 136, x.projection.rows);
    put32(b, 138, uint32_t(x.parameterCount));
    put32(b, 142, uint32_t(x.levelCount));
    put32(b, 146, uint32_t(x.hourCount));
    put32(b, 150, uint32_t(x.WafsGridFlag));
    put32(b, 154, uint32_t(x.ProfileSourceMode));
    put32(b, 158, x.EnsembleProbabilityFlag ? 0xffffffffu : 0u);
    return cache().rcty.write(k, b);
}

bool griddata::clearFileTableRecord(int k) {
    if (k < 1 || k > kFileTableRecords || !openInventoryCaches()) return false;
    std::vector<uint8_t> b = recordBytes(k);
    // An empty name is padded to 60 blanks.
    putName(b, "");
    put32(b, 60, 0);
    return cache().rcty.write(k, b);
}

bool griddata::forgetCachedInventory(int k) {
    if (k < 1 || k > kFileTableRecords || !openInventoryCaches()) return false;
    std::vector<uint8_t> b = recordBytes(k);
    put32(b, 60, 0);
    return cache().rcty.write(k, b);
}

bool griddata::readGridDescription(int k, std::array<int32_t, 100>& gds) {
    // Unlike the table functions, there is no upper bound on k here.
    if (k < 1 || !openInventoryCaches()) return false;
    std::vector<uint8_t> b;
    if (!cache().gds.read(k, b)) return false;
    ByteReader r(b);
    // Word i sits at byte 4 * i, so the 100 words fill the 400-byte record.
    for (size_t i = 0; i < 100; ++i) r.i32(4 * i, gds[i]);
    return true;
}

bool griddata::writeGridDescription(int k, const std::array<int32_t, 100>& gds) {
    if (k < 1 || !openInventoryCaches()) return false;
    // The whole record is rebuilt from zeros, so nothing of the old record survives.
    std::vector<uint8_t> b(kGdsRecordLength, 0);
    for (size_t i = 0; i < 100; ++i) put32(b, 4 * i, uint32_t(gds[i]));
    return cache().gds.write(k, b);
}

bool griddata::readPage(int32_t record, std::array<uint8_t, kPageLength>& page) {
    // Any positive record number is accepted; pages share the rcty file with the table records.
    if (record < 1 || !openInventoryCaches()) return false;
    std::vector<uint8_t> b;
    if (!cache().rcty.read(record, b)) return false;
    // Only the first 128 of the record's 164 bytes are the page.
    std::memcpy(page.data(), b.data(), kPageLength);
    return true;
}

bool griddata::writePage(int32_t record, const std::array<uint8_t, kPageLength>& page) {
    if (record < 1 || !openInventoryCaches()) return false;
    // The 36 bytes after the page are written as zeros.
    std::vector<uint8_t> b(kCacheRecordLength, 0);
    std::memcpy(b.data(), page.data(), kPageLength);
    return cache().rcty.write(record, b);
}

}  // namespace kest
