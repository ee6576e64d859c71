// Stored-field reading: slot lookup, record reading and unpacking, the
// hybrid-level choice, and the pressure and precipitation fall-backs.
#include "griddata/directory.h"
#include "griddata/field_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/derived_fields.h"
#include "griddata/inventory.h"
#include "griddata/packed_grid.h"
#include "griddata/state.h"
#include "maps/grid_seam.h"
#include "maps/state.h"
#include "messages/message_rows.h"

namespace kest {
namespace {

constexpr int kLookupLimit = 2000;

std::string indexLine(const char* tag, int32_t status) {
    const auto& inv = griddataState().fieldInventory;
    return std::string(tag) + core::fmtI(inv.hourIndex, 7) + core::fmtI(inv.levelIndex, 7) +
           core::fmtI(inv.parameterIndex, 7) + core::fmtI(status, 7);
}

// A grid record that cannot be read, or a grid that cannot hold the window:
// a line in the log and a message on row 3 of the message area (rows 1 and
// 2 are cleared by the field request's own message).
int readFailure(const std::string& logText) {
    core::logLine(logText);
    messages::sayError(3, " ERROR READING GRID FILE:  " + core::trim(griddataState().flags.GridFilePath));
    return 1;
}

// The byte buffer of one field's records, kept for the next read.
std::vector<uint8_t>& recordBuffer() {
    static std::vector<uint8_t> buffer;
    return buffer;
}

// Reads the records of the field at slot and unpacks the retrieval window
// into grid. Status 0, or 1 with the reason logged.
int readField(Word parameter, Word level, int32_t slot, std::span<float> grid, int32_t leading,
              int32_t rows) {
    auto& G = griddataState();
    const auto& cf = G.currentGridFile;
    auto& fl = G.flags;
    const RetrievalWindow& rw = G.retrievalWindow;

    UnpackWindow w;
    w.nxt = int32_t(cf.IXEST) - cf.IXWST + 1;
    w.nyt = int32_t(cf.IYNTH) - cf.IYSTH + 1;
    w.col1 = rw.i1 - cf.IXWST + 1;
    w.col2 = rw.i2 - cf.IXWST + 1;
    w.row1 = rw.j1 - cf.IYSTH + 1;
    w.row2 = rw.j2 - cf.IYSTH + 1;
    w.step = rw.step;
    // A global grid that does not repeat its first column may be asked for
    // it once more after its last.
    UnpackWindow reach = w;
    reach.nxt += maps::closingColumns();
    if (!reach.valid())
        return readFailure("GETIT1: RETRIEVAL WINDOW " + std::to_string(rw.i1) + "," + std::to_string(rw.i2) +
                           "," + std::to_string(rw.j1) + "," + std::to_string(rw.j2) + "," +
                           std::to_string(rw.step) + " DOES NOT LIE ON THE GRID");
    const int32_t ncol = w.columns(), nrow = w.rows();
    if (leading < ncol || rows < nrow || int64_t(grid.size()) < int64_t(nrow - 1) * leading + ncol)
        return readFailure("GETIT1: GRID OF " + std::to_string(leading) + " X " + std::to_string(rows) +
                           " CANNOT HOLD THE WINDOW OF " + std::to_string(ncol) + " X " +
                           std::to_string(nrow));

    // Connect the grid file for the duration of this read.
    const int32_t L = cf.GridRecordLength;
    DirectAccessFile file;
    if (L < 12 || !file.open(griddata::gridFileLocation(fl.GridFilePath), size_t(L))) {
        const std::string text = " ERROR OPENING GRID FILE:  " + core::fmtA(fl.GridFilePath, 200);
        core::logLine(text);
        // The file's own error is the reason the field cannot be had: said as
        // an error, it stands before the field's "NOT FOUND".
        messages::sayError(1, core::trimRight(text));
        return 1;
    }
    fl.GridFileConnectedFlag = true;

    // The record of the slot.
    const int64_t O = cf.recordsPerGrid, NENT = cf.NENT, JGL = L / 2;
    const int64_t IGRP = (NENT - 1) * O + 1;
    const int64_t NGRP = NENT > 0 ? (slot - 1) / NENT : 0;
    const int64_t NPST = IGRP * NGRP;
    const int64_t NLFT = slot - NENT * NGRP;
    const int64_t JGNM = O * (NLFT - 2) + NPST + 2;
    core::logLine(" JGNM,IGRP,NGRP,NPST,NLFT,IFL,JGL=" + core::fmtI(JGNM, 7) + core::fmtI(IGRP, 7) +
                  core::fmtI(NGRP, 7) + core::fmtI(NPST, 7) + core::fmtI(NLFT, 7) + core::fmtI(L, 7) +
                  core::fmtI(JGL, 7));
    if (O < 1 || NENT < 1 || NLFT < 2 || JGNM < 1)
        return readFailure("GETIT1: SLOT " + std::to_string(slot) + " HAS NO GRID RECORD");

    // A grid read with its columns turned round the globe, or a window that
    // reaches past the last column to the first again, takes every column of
    // the window's rows and picks its own from them afterwards.
    const bool turned = mapsState().mapProjection.seamTurn != 0 || w.col2 > w.nxt;
    UnpackWindow decoded = w;
    if (turned) {
        decoded.col1 = 1;
        decoded.col2 = w.nxt;
        decoded.step = 1;
    }

    // The field's codes run from byte 12 of its first record over at most O
    // records; only the records up to the last needed code are read.
    const int64_t needed = griddata::wordsNeeded(decoded);
    const int64_t firstWords = JGL - 6;
    if (firstWords < 0 || needed > firstWords + (O - 1) * JGL)
        return readFailure("GETIT1: THE GRID RECORDS OF SLOT " + std::to_string(slot) +
                           " ARE TOO SHORT FOR " + std::to_string(w.nxt) + " X " + std::to_string(w.nyt) +
                           " POINTS");
    const int64_t records = needed <= firstWords ? 1 : 1 + (needed - firstWords + JGL - 1) / JGL;
    std::vector<uint8_t>& buf = recordBuffer();
    if (!file.readAt(uint64_t(JGNM - 1) * uint64_t(L), size_t(records * L), buf))
        return readFailure("GETIT1: RECORDS " + std::to_string(JGNM) + " TO " +
                           std::to_string(JGNM + records - 1) + " ARE NOT IN THE FILE (TRUNCATED GRID FILE)");

    ByteReader r(buf);
    float v0 = 0.0f, a = 0.0f, b = 0.0f;
    r.f32(0, v0);
    r.f32(4, a);
    r.f32(8, b);
    core::logLine(" " + parameter.str() + "/" + level.str() + "/" + core::fmtI(0, 5) + core::fmtI(slot, 5) +
                  " V,GN/X=" + core::fmtE(v0, 11, 4) + core::fmtE(a, 11, 4) + core::fmtE(b, 11, 4) +
                  core::fmtI(rw.i1, 4) + core::fmtI(rw.i2, 4) + core::fmtI(rw.j1, 4) + core::fmtI(rw.j2, 4) +
                  core::fmtI(rw.step, 2));
    if (!std::isfinite(v0) || !std::isfinite(a) || !std::isfinite(b))
        return readFailure("GETIT1: PACKING CONSTANTS OF SLOT " + std::to_string(slot) + " ARE NOT NUMBERS");
    const bool marked = buf[4] == 'A' && buf[8] == 'a';
    const PackingCodes codes = griddata::packingOf(a, b, marked);
    if (!std::isfinite(codes.step))
        return readFailure("GETIT1: PACKING CONSTANTS OF SLOT " + std::to_string(slot) +
                           " OVERFLOW (CORRUPT GRID RECORD)");

    // With an even record length the words of consecutive records follow one
    // another without a gap; otherwise the odd byte of each record is dropped.
    const uint8_t* stream = buf.data() + 12;
    std::vector<uint8_t> joined;
    if (L % 2 != 0) {
        joined.reserve(size_t(needed) * 2);
        for (int64_t k = 0; k < records; ++k) {
            const size_t from = size_t(k * L) + (k == 0 ? 12 : 0);
            const size_t to = size_t(k * L) + size_t(JGL) * 2;
            joined.insert(joined.end(), buf.begin() + long(from), buf.begin() + long(to));
        }
        stream = joined.data();
    }
    if (!turned) {
        griddata::unpackGrid(stream, v0, codes, w, grid.data(), leading, fl.EnsembleProbabilityFlag);
        return 0;
    }
    std::vector<float> rowsRead(size_t(decoded.columns()) * size_t(decoded.rows()));
    griddata::unpackGrid(stream, v0, codes, decoded, rowsRead.data(), decoded.columns(),
                         fl.EnsembleProbabilityFlag);
    for (int32_t row = 0; row < nrow; ++row) {
        const float* from = rowsRead.data() + int64_t(row) * w.step * decoded.columns();
        float* to = grid.data() + int64_t(row) * leading;
        for (int32_t c = 0; c < ncol; ++c) {
            const int32_t read = rw.i1 + c * w.step;
            const int32_t column = int32_t(maps::fileColumnOf(float(read))) - int32_t(cf.IXWST) + 1;
            if (column < 1 || column > decoded.columns())
                return readFailure("GETIT1: TURNED COLUMN " + std::to_string(read) + " IS NOT ON THE GRID");
            to[c] = from[column - 1];
        }
    }
    return 0;
}

}  // namespace

int32_t griddata::retrievedColumns() {
    const auto& rw = griddataState().retrievalWindow;
    return rw.step >= 1 ? (rw.i2 - rw.i1) / rw.step + 1 : 0;
}
int32_t griddata::retrievedRows() {
    const auto& rw = griddataState().retrievalWindow;
    return rw.step >= 1 ? (rw.j2 - rw.j1) / rw.step + 1 : 0;
}

void GETITG(int16_t hour, Word level, Word parameter, int32_t& slot, int32_t& status) {
    auto& G = griddataState();
    auto& inv = G.fieldInventory;
    const int32_t file = G.currentGridFile.CurrentFileNumber;
    status = 0;
    slot = 0;
    // The remembered hour and level belong to one file's inventory.
    if (inv.memoFileNumber != file || inv.memoPageBase != inv.pageBase) {
        inv.hourIndex = -99;
        inv.levelIndex = -99;
        inv.parameterIndex = -99;
        inv.currentLevelCode = Word("....");
        inv.currentHour = -9876;
    }
    if (hour != inv.currentHour) {
        std::vector<int16_t> hours;
        status = SETFHRFL(hours, hour, kLookupLimit);
        core::logLine(" " + core::fmtI(hour, 4));
        core::logLine(indexLine("F-IFH/ILV/IPRFL/IER=", status));
        if (status != 0) return;
    }
    if (level != inv.currentLevelCode) {
        std::vector<Word> levels;
        status = SETLVLFL(levels, level, kLookupLimit);
        core::logLine(" " + level.str());
        core::logLine(indexLine("L-IFH/ILV/IPRFL/IER=", status));
        if (status != 0) return;
    }
    std::vector<Word> parameters;
    std::array<uint16_t, 64> page{};
    status = SETPRMFL(parameters, parameter, page, kLookupLimit, slot);
    core::logLine(" " + parameter.str());
    core::logLine(indexLine("P-IFH/ILV/IPRFL/IER=", status));
    if (status == 0) {
        inv.memoFileNumber = file;
        inv.memoPageBase = inv.pageBase;
    }
}

void GETIT1(Word parameter, std::span<float> grid, int32_t leading, int32_t rows, Word level, int16_t hour,
            int32_t& status) {
    auto& G = griddataState();
    if (G.fieldReader.PresenceCheckSwitch == 1) status = kPresenceCheck;
    const bool presenceOnly = status == kPresenceCheck;
    G.fieldReader.CurrentParameterCode = parameter;
    int32_t slot = 0, found = 0;
    GETITG(hour, level, parameter, slot, found);
    if (found != 0) {
        status = 301;
        return;
    }
    G.currentGridFile.lastFieldSlot = slot;
    status = presenceOnly ? 0 : readField(parameter, level, slot, grid, leading, rows);
    // The grid file is connected only while one field is read.
    G.flags.GridFileConnectedFlag = false;
}

void GETIT(Word parameter, std::span<float> grid, Word level, int16_t hour, int32_t& status) {
    const int32_t ncol = griddata::retrievedColumns(), nrow = griddata::retrievedRows();
    status = 0;
    // Pressure levels of a file with hybrid levels are interpolated from them.
    const auto& inv = griddataState().fieldInventory;
    if (inv.HybridLevelFlag && level.at(0) != 'Y' &&
        !level.isOneOf({"TROP", "B128", " MSL", " SFC", "  5U", " 10M", "  2M"})) {
        DerivedFieldCall call;
        call.parameter = parameter;
        call.grids = grid;
        call.nx = ncol;
        call.ny = nrow;
        call.level = level;
        call.hour = hour;
        status = griddata::deriveField(DerivedRoutine::HYBRIDB2PRES, call);
        return;
    }
    GETIT1(parameter, grid, ncol, nrow, level, hour, status);
}

void GETLVL(Word parameter, std::span<float> grid, int32_t nx, int32_t ny, Word level, int16_t hour,
            int32_t& status) {
    auto& G = griddataState();
    G.fieldSelection.CurrentLevelCode = level;
    G.fieldReader.PrecipitationFieldFlag = 0;
    const int64_t n = int64_t(nx) * ny;
    if (nx < 1 || ny < 1 || int64_t(grid.size()) < n) {
        core::logLine("GETLVL: NO ROOM FOR A GRID OF " + std::to_string(nx) + " X " + std::to_string(ny));
        status = 1;
        return;
    }
    if (G.flags.FileOpenFlag != 0 &&
        (nx != griddata::retrievedColumns() || ny != griddata::retrievedRows())) {
        core::logLine("GETLVL: GRID OF " + std::to_string(nx) + " X " + std::to_string(ny) +
                      " DIFFERS FROM THE RETRIEVAL WINDOW OF " +
                      std::to_string(griddata::retrievedColumns()) + " X " +
                      std::to_string(griddata::retrievedRows()));
        status = 1;
        return;
    }
    std::span<float> g = grid.first(size_t(n));

    int32_t st = 0;
    GETIT(parameter, g, level, hour, st);
    if (st != 0) {
        if (parameter == Word("PRES") || parameter == Word("PMSL")) {
            bool found = false;
            if (level == Word(" MSL")) {
                for (const char* alt : {"PRSR", "PRSE", "PRSS"}) {
                    GETIT(Word(alt), g, level, hour, st);
                    if ((found = st == 0)) break;
                }
            }
            if (!found && parameter == Word("PMSL") && level != Word(" MSL")) {
                for (const char* alt : {"PRES", "PRSR", "PRSE", "PRSS"}) {
                    GETIT(Word(alt), g, Word(" MSL"), hour, st);
                    if ((found = st == 0)) break;
                }
                G.fieldSelection.CurrentLevelCode = level;
            }
            // A mean-sea-level pressure that no file holds is not found: the
            // pressure of the level computed in its place would be another
            // field under its name (500 everywhere at 500 hPa).
            if (!found && parameter == Word("PMSL")) {
                status = st;
                return;
            }
            if (!found) {
                DerivedFieldCall call;
                call.parameter = Word("PRES");
                call.grids = grid;
                call.nx = nx;
                call.ny = ny;
                call.level = level;
                call.hour = hour;
                st = griddata::deriveField(DerivedRoutine::PRES, call);
                if (st != 0) {
                    status = st;
                    return;
                }
            }
        } else if (parameter.isOneOf({"TPCP", "LPCP", "CPCP"})) {
            // The six-, three-, two- and one-hour amounts.
            bool found = false;
            for (char d : {'6', '3', '2', '1'}) {
                std::string code = parameter.str();
                code[3] = d;
                GETIT(Word(code), g, level, hour, st);
                if ((found = st == 0)) break;
            }
            if (!found) {
                status = st;
                return;
            }
        } else {
            status = st;
            return;
        }
    }

    if (parameter.isOneOf({"CPCP", "TPCP", "LPCP"})) G.fieldReader.PrecipitationFieldFlag = 1;
    if (parameter.first3("CPC") || parameter.first3("TPC") || parameter.first3("LPC")) {
        for (float& v : g) v = v > 0.000999f ? v * 100.0f : -1.0e-6f;
    } else if (parameter.isOneOf({"MIXR", "RELH", "SPFH"})) {
        for (float& v : g)
            if (!(v > 1.0e-5f)) v = 1.0e-5f;
    }
    status = 0;
}

int CHEKIT(Word parameter, Word level, int16_t hour) {
    float unused = 0.0f;
    int32_t status = kPresenceCheck;
    GETIT1(parameter, std::span<float>(&unused, 1), 1, 1, level, hour, status);
    return status == 0 ? 0 : 301;
}

void GridFileSurfaceFields::read(Word code, std::span<float> grid, int32_t& status) {
    GETIT(code, grid, Word(" SFC"), 0, status);
    // Where the packing of the longitudes loses precision (a grid with a
    // pole inside), the converters store what it misses as ALOR, added back
    // here; a file without it is read as before, its log untouched.
    auto& G = griddataState();
    if (code != Word("ALON") || status != 0 || G.fieldReader.PresenceCheckSwitch == 1) return;
    std::vector<Word> parameters;
    GDPRMS(parameters, kLookupLimit);
    if (std::find(parameters.begin(), parameters.end(), Word("ALOR")) == parameters.end()) return;
    const Word parameter = G.fieldReader.CurrentParameterCode;
    const int32_t slot = G.currentGridFile.lastFieldSlot;
    std::vector<float> rest(grid.size());
    int32_t st = 0;
    GETIT(Word("ALOR"), rest, Word(" SFC"), 0, st);
    if (st == 0)
        for (size_t k = 0; k < grid.size(); ++k) grid[k] += rest[k];
    G.fieldReader.CurrentParameterCode = parameter;
    G.currentGridFile.lastFieldSlot = slot;
}

}  // namespace kest
