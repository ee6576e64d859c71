// Grid geometry: the projection of the open grid from the shipped tables or
// the stored grid description, and the compatibility test of a new file.
#include "griddata/directory.h"
#include "griddata/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/inventory_cache.h"
#include "griddata/qav_format.h"
#include "griddata/state.h"
#include "maps/standard_grids.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"

namespace kest {
namespace {

// GRIB longitudes above 180 degrees (in thousandths) are taken west of 0.
int32_t wrap(int32_t x) { return x > 180000 ? x - 360000 : x; }
// GRIB values are in thousandths: 45000 gives 45.0, and wrap turns 270000 into -90000 before
// scaling.
float thousandths(int32_t x) { return float(x) / 1000.0f; }

// The box's text also goes into the log: a box answered at the screen
// leaves no trace there of its own (one answered by nobody is logged).
void errorBox(const std::string& text) {
    if (platform::interactive()) {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        core::logLine(line);
    }
    platform::messageBox(platform::MessageKind::Error, "Error", text);
}

// Logs the 100 words as ten lines of ten, each word right-aligned in ten columns.
void logDescription(const std::string& heading, const std::array<int32_t, 100>& gds) {
    core::logLine(heading);
    for (size_t i = 0; i < 100; i += 10) {
        std::string line;
        for (size_t k = i; k < i + 10; ++k) line += core::fmtI(gds[k], 10);
        core::logLine(line);
    }
}

// Latitude/longitude, Lambert and polar stereographic rules shared by the
// grids of GRID.DAT (version 1) and stored descriptions (version 2).
void projectionFromDescription(int version, const std::array<int32_t, 100>& g, int gridNumber,
                               ProjectionStaging& st, GeometryResult& res) {
    // w(k) is the 1-based word k of the description, as the word numbers in the comments count.
    auto w = [&](int k) { return g[size_t(k - 1)]; };
    const int type = w(1);
    res.gridType = type;
    if (type == 0) {
        st.ProjectionCode = Word("LTLN");
        // The latitude/longitude kernel takes 89 degrees off every longitude
        // before comparing it with ORIENT, so the reference is the first
        // longitude less 89: column 1 then lies on the first longitude.
        st.ORIENT = (version == 1 ? thousandths(w(5)) : -thousandths(w(5))) - 89.0f;
        st.XI = st.YJ = 1.0f;
        // Word 9 is a mesh in thousandths of a degree, turned into kilometres at 111.1 km per
        // degree: 2500 gives about 277.8 km, and a row interval of about 277778 metres.
        st.XMESHL = float(w(9)) * 0.1111111f;
        st.TRULAT = thousandths(w(7));
        st.firstLatitude = st.firstLongitude = 0.0f;
        res.constantRowInterval = st.XMESHL * 1000.0f;
    } else if (type == 1 && version == 2) {
        st.ProjectionCode = Word("MERC");
        st.ORIENT = -thousandths(w(5));
        st.XI = st.YJ = 1.0f;
        st.XMESHL = float(w(13)) * 0.1111111f;
        st.TRULAT = thousandths(w(7));
        st.firstLatitude = st.firstLongitude = 0.0f;
    } else if (type == 3) {
        st.ProjectionCode = Word("NLCC");
        // Only version 2 longitudes are wrapped past 180 degrees. The staging values take
        // longitudes with the sign reversed, hence the negation.
        const int32_t orient = version == 1 ? w(7) : wrap(w(7));
        const int32_t lon1 = version == 1 ? w(5) : wrap(w(5));
        st.ORIENT = -thousandths(orient);
        st.firstLatitude = thousandths(w(4));
        st.firstLongitude = -thousandths(lon1);
        st.XMESHL = thousandths(w(8));
        st.TRULAT = thousandths(w(12));
        // A Lambert grid is placed by its first point (firstLatitude, firstLongitude), not by a
        // pole position, so XI and YJ are zero.
        st.XI = st.YJ = 0.0f;
    } else if (type == 5) {
        // The projection centre flag (word 10, 128: the south pole) says
        // which pole the grid is drawn around; the kernels take a southern
        // grid by the sign of its mesh length.
        const bool south = (w(10) & 128) != 0;
        st.ProjectionCode = Word("NPST");
        st.ORIENT = -thousandths(version == 1 ? w(7) : wrap(w(7)));
        st.XMESHL = south ? -thousandths(w(8)) : thousandths(w(8));
        st.TRULAT = 60.0f;
        st.firstLatitude = st.firstLongitude = 0.0f;
        if (version == 1) {
            // Version 1 takes the pole's grid position from GETPOLE by grid number. Version 2 asks
            // GDSWIZ05 for the grid point of the pole (latitude ±90, longitude 0). XI and YJ are
            // replaced only when that call returns a point; otherwise they keep their earlier
            // values.
            GETPOLE(int16_t(gridNumber), st.XI, st.YJ);
        } else {
            float x = st.XI, y = st.YJ, lat = south ? -90.0f : 90.0f, lon = 0.0f;
            int nret = 0;
            GDSWIZ05(g, -1, 1, &x, &y, nret, &lat, &lon);
            if (nret > 0) {
                st.XI = x;
                st.YJ = y;
            }
        }
    } else {
        return;  // other grid types leave the projection values as they were
    }
    // Columns and rows are set only for the types handled above.
    st.columns = int16_t(w(2));
    st.rows = int16_t(w(3));
}

}  // namespace

// Each line's first four bytes are compared with the whole model identifier. A matching line with
// an unreadable field is logged and skipped, so a later row for the same model can still be used.
// A missing file gives no row.
std::optional<MapTypeRow> griddata::findMapType(Word modelId) {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("DATA\\MAPTYPE.DAT"), lines)) return std::nullopt;
    for (const auto& line : lines) {
        if (line.size() < 4) continue;
        if (Word::fromBytes(line.data()) != modelId) continue;
        auto o = core::readF(line, 6, 15, 4), xi = core::readF(line, 16, 25, 4),
             yj = core::readF(line, 26, 35, 4), xm = core::readF(line, 36, 45, 4),
             tl = core::readF(line, 46, 55, 4);
        auto nx = core::readI(line, 56, 60), ny = core::readI(line, 61, 65);
        if (!o || !xi || !yj || !xm || !tl || !nx || !ny) {
            core::logLine("MAPTYPE.DAT: UNREADABLE LINE: " + line);
            continue;
        }
        MapTypeRow r;
        r.modelId = modelId;
        r.ORIENT = float(*o);
        r.XI = float(*xi);
        r.YJ = float(*yj);
        r.XMESHL = float(*xm);
        r.TRULAT = float(*tl);
        r.columns = int32_t(*nx);
        r.rows = int32_t(*ny);
        r.projectionCode = Word(core::columns(line, 67, 70));
        return r;
    }
    return std::nullopt;
}

// The grid number is columns 1 to 3; a missing file gives false.
bool griddata::gridListed(int gridNumber) {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("GRIB\\GRID.DAT"), lines)) return false;
    for (const auto& line : lines) {
        auto n = core::readI(line, 1, 3);
        if (n && *n == gridNumber && !core::trim(core::columns(line, 1, 3)).empty()) return true;
    }
    return false;
}

GeometryResult griddata::deriveGeometryV1(Word modelId, ProjectionStaging& st, std::array<int32_t, 100>& gds,
                                          GeometryCaller caller) {
    GeometryResult res;
    // A MAPTYPE.DAT row wins over GRID.DAT. Its values also fill words 2, 3, 5, 7 and 9 of gds,
    // with ORIENT and TRULAT truncated to whole degrees and the mesh scaled by 1000 (1.25 gives
    // 1250).
    if (auto row = findMapType(modelId)) {
        core::logLine(caller == GeometryCaller::Reader ? "GRDDRX1: WAFS GRID" : "GRIDMATCH - WAFS GRID");
        st.ProjectionCode = row->projectionCode;
        st.ORIENT = row->ORIENT;
        st.XI = row->XI;
        st.YJ = row->YJ;
        st.XMESHL = row->XMESHL;
        st.TRULAT = row->TRULAT;
        st.columns = int16_t(row->columns);
        st.rows = int16_t(row->rows);
        gds[1] = row->columns;
        gds[2] = row->rows;
        gds[4] = int32_t(std::trunc(row->ORIENT));
        gds[6] = int32_t(std::trunc(row->TRULAT));
        gds[8] = int32_t(std::trunc(double(row->XMESHL) * 1000.0));
        // A latitude/longitude mesh in MAPTYPE.DAT is in degrees and becomes kilometres: 1.25
        // gives about 138.9 km, and a row interval of about 138889 metres.
        if (st.ProjectionCode == Word("LTLN")) {
            st.XMESHL = st.XMESHL * 111.1111f;
            res.constantRowInterval = st.XMESHL * 1000.0f;
        }
        // This branch does not set word 1, so gridType is whatever the caller's gds held there.
        res.gridType = gds[0];
        res.wafsGridFlag = 1;
        res.accepted = true;
        return res;
    }
    errorBox("GRID TYPE IS NOT LISTED IN MAPTYPE.DAT,\nLOOKING IN GRID.DAT");
    // The grid number is the fourth byte of the model identifier, 0 to 255.
    const int grid = int(modelId.at(3)) & 0xff;
    bool listed = gridListed(grid);
    if (listed) {
        // A number the standard grid table does not know gives no usable
        // description: the grid counts as not listed.
        std::array<int32_t, 100> standard{};
        int32_t ierr = 0;
        W3FI71(grid, standard, ierr);
        if (ierr != 0) {
            core::logLine("W3FI71: NO STANDARD GRID " + std::to_string(grid));
            listed = false;
        } else {
            gds = standard;
        }
    }
    if (!listed) {
        errorBox("GRID TYPE IS NOT LISTED IN \nGRID.DAT OR MAPTYPE.DAT");
        return res;
    }
    projectionFromDescription(1, gds, grid, st, res);
    if (caller == GeometryCaller::Reader) logDescription("GRDDRX1: GRID DESCRIPTION SECTION =", gds);
    // Version 1 grids always use profile source mode 0.
    res.profileSourceMode = 0;
    res.accepted = true;
    return res;
}

GeometryResult griddata::deriveGeometryV2(Word modelId, ProjectionStaging& st, std::array<int32_t, 100>& gds,
                                          GeometryCaller caller) {
    GeometryResult res;
    // w returns a reference, so the rewrite of word 5 below changes the caller's gds.
    auto w = [&](int k) -> int32_t& { return gds[size_t(k - 1)]; };
    if (caller == GeometryCaller::Reader) logDescription(" GRID DESCRIPTION SECTION =        ", gds);
    const bool ecm = modelId.first3("ECM");
    // A word 100 of 1 takes this branch only for models other than ECM and only when word 9 is not
    // 2500. Here ORIENT and TRULAT are taken as stored, without scaling by a thousand.
    if (!ecm && w(100) == 1 && w(9) != 2500) {
        core::logLine("WAFS GRID VERSION 1");
        st.ProjectionCode = Word("LTLN");
        st.columns = int16_t(w(2));
        st.rows = int16_t(w(3));
        st.ORIENT = float(w(5));
        st.TRULAT = float(w(7));
        st.XMESHL = float(w(9)) * 0.1111111f;
        st.XI = st.YJ = 1.0f;
        res.constantRowInterval = st.XMESHL * 1000.0f;
        res.wafsGridFlag = 1;
    } else if (w(100) == 2) {
        core::logLine("WAFS GRID VERSION 2");
        // Three stored first longitudes are replaced before use: 59640 or 60000 becomes -300000
        // (ORIENT 300.0), and 150000 becomes -210000 (ORIENT 210.0).
        if (w(5) == 59640 || w(5) == 60000)
            w(5) = -300000;
        else if (w(5) == 150000)
            w(5) = -210000;
        st.ProjectionCode = Word("LTLN");
        st.columns = int16_t(w(2));
        st.rows = int16_t(w(3));
        st.ORIENT = -thousandths(w(5));
        st.XMESHL = float(w(9)) * 0.1111111f;
        st.TRULAT = thousandths(w(4));
        st.XI = st.YJ = 1.0f;
        res.wafsGridFlag = 1;
    } else {
        // Every other stored description needs its grid number listed in GRID.DAT. The standard
        // grid table is not consulted, because the description itself is used.
        const int grid = int(modelId.at(3)) & 0xff;
        if (!gridListed(grid)) {
            errorBox("GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: " + std::to_string(grid));
            return res;
        }
        projectionFromDescription(2, gds, grid, st, res);
    }
    // Every accepted version 2 branch takes the grid type and profile source mode from words 1 and
    // 99 of the description.
    res.gridType = w(1);
    res.profileSourceMode = w(99);
    res.accepted = true;
    return res;
}

// Only record 1 is probed. An open or read failure is shown as an error and leaves status
// untouched.
void GRIDMATCH(bool /*newFile*/, const std::string& name, const std::string& path, int& status) {
    DirectAccessFile f;
    if (!f.open(griddata::gridFileLocation(path), kProbeLength)) {
        messages::sayError("ERROR OPENING FORECAST FILE", name, 1, 1);
        return;
    }
    std::vector<uint8_t> probe;
    if (!f.readRecord(1, probe)) {
        messages::sayError("ERROR READING FORECAST FILE", name, 1, 1);
        return;
    }
    f.close();
    ByteReader r(probe);
    Word tag;
    r.word(40, tag);
    // The four bytes at offset 40 tell the layout: "MSG0" or "ALAT" marks version 1, and anything
    // else version 2.
    const int version = (tag == Word("MSG0") || tag == Word("ALAT")) ? 1 : 2;
    core::logLine(version == 1 ? "GRIDMATCH - FILE IS VERSION 1" : "FILE IS VERSION 2");
    GridFileHeader h;
    if (!griddata::readHeader(r, 0, version, h)) {
        messages::sayError("ERROR READING FORECAST FILE", name, 1, 1);
        return;
    }
    ProjectionStaging st;
    std::array<int32_t, 100> gds{};
    GeometryResult g;
    if (version == 1) {
        g = griddata::deriveGeometryV1(h.modelId, st, gds, GeometryCaller::Match);
    } else {
        // A version 2 description is 100 32-bit words starting at byte 32 of the record.
        for (size_t k = 0; k < 100; ++k) r.i32(32 + 4 * k, gds[k]);
        g = griddata::deriveGeometryV2(h.modelId, st, gds, GeometryCaller::Match);
    }
    // A grid that cannot be used (the box said why) cannot be matched: the
    // open fails.
    if (!g.accepted) {
        status = 999;
        return;
    }

    const int current = griddataState().currentGridFile.CurrentFileNumber;
    core::logLine("GRIDMATCH: NUMFIL = " + core::fmtI(current, 6));
    FileTableRecord rec;
    Word inUse;
    // When the table record cannot be read, inUse stays a default Word and the projections are
    // compared against it.
    if (griddata::readFileTableRecord(current, rec)) inUse = rec.projection.ProjectionCode;

    // Logs the message up to and including "DIFFERENT ", shows it on the message line, waits and
    // sets status 100.
    auto differ = [&](const std::string& text) {
        core::logLine("GRIDMATCH: " + text.substr(0, text.find("DIFFERENT ") + 10));
        BLQAVLN(0);
        WTQAVLN(0, text);
        TWAIT(-1);
        status = 100;
    };
    if (inUse != st.ProjectionCode) {
        differ("GRID PROJECTION DIFFERENT - RECALCULATING GRID ");
        return;
    }
    // Orientations are compared in whole degrees. Latitude/longitude and Mercator grids allow 4
    // degrees, while Lambert and polar grids allow 1. Example: map 105.4 and file 100.6 round to
    // 105 and 101, a difference of 4, which passes for latitude/longitude but differs for Lambert.
    // Other grid types always give status 10.
    const long d = std::lround(mapsState().mapProjection.ORIENT) - std::lround(st.ORIENT);
    const int type = g.gridType;
    if ((type == 0 || type == 1) && std::labs(d) > 4) {
        differ("LATLON/MERCATOR LONGITUDE DIFFERENT - RECALCULATING GRID ");
    } else if (type == 3 && std::labs(d) > 1) {
        differ("NLCC LONGITUDE DIFFERENT - RECALCULATING GRID ");
    } else if (type == 5 && std::labs(d) > 1) {
        differ("POLAR LONGITUDE DIFFERENT - RECALCULATING GRID ");
    } else {
        status = 10;
    }
}

}  // namespace kest
