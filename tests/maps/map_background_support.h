// Helpers of the map background tests: hand-made map background files, the
// grids and windows they are projected on, and the decoded segment caches.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/binio.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "maps/map_background.h"
#include "maps/map_fixtures.h"
#include "maps/state.h"
#include "planview/state.h"
#include "settings/state.h"

namespace kest::test {

// One stored pair of a map file, as written (pen-up offsets included).
struct RawPair {
    int32_t lat, lon;
};

// Writes the pairs into records of 250 pairs (1000 bytes with 16-bit values,
// 2000 with 32-bit), zero-filled after the last pair.
inline void writeMapPairs(const std::string& relative, const std::vector<RawPair>& pairs, bool list = false) {
    ByteWriter w;
    size_t n = 0;
    for (const RawPair& p : pairs) {
        if (list) {
            w.i32(p.lat);
            w.i32(p.lon);
        } else {
            w.i16(int16_t(p.lat));
            w.i16(int16_t(p.lon));
        }
        ++n;
    }
    while (n % 250 != 0) {
        w.pad(list ? 8 : 4);
        ++n;
    }
    writeText(relative, std::string(w.bytes.begin(), w.bytes.end()));
}

// A map line of (latitude, longitude west-positive) points in degrees, in
// the pairs of the world form (tenths) or the list form (hundredths): the
// last point carries the pen-up mark.
struct LatLon {
    double lat, lon;
};
inline void appendLine(std::vector<RawPair>& pairs, const std::vector<LatLon>& line, bool list = false) {
    const double unit = list ? 100.0 : 10.0;
    const int32_t offset = list ? 50000 : 5000;
    for (size_t k = 0; k < line.size(); ++k) {
        int32_t lat = int32_t(std::lround(line[k].lat * unit));
        const int32_t lon = int32_t(std::lround(line[k].lon * unit));
        if (k + 1 == line.size()) lat = lat >= 0 ? lat + offset : lat - offset;
        pairs.push_back({lat, lon});
    }
}
inline void endMap(std::vector<RawPair>& pairs, bool list = false) {
    pairs.push_back({list ? 666666 : 6666, 0});
}

inline void writeWorldMap(const std::string& relative, const std::vector<std::vector<LatLon>>& lines) {
    std::vector<RawPair> pairs;
    for (const auto& l : lines) appendLine(pairs, l);
    endMap(pairs);
    writeMapPairs(relative, pairs);
}

// The plan view draws the world form from "DATA\WORLD.MAP".
inline void useWorldMap(const std::string& name = "DATA\\WORLD.MAP") {
    auto& s = settingsState().settingsStore;
    s.mapSourceFlags.WorldMapFlag = true;
    s.mapSourceFlags.HighResolutionMapFlag = false;
    s.mapFileSelection.MapFileName = core::fmtA(name, 80);
}

// The latitude/longitude grid of the bundled sample: 72 x 37 points every
// 5 degrees, column 1 on 0 degrees east, row 1 on the South Pole.
inline void useSampleGrid() {
    MapsState& m = mapsState();
    MapProjection& mp = m.mapProjection;
    mp = MapProjection{};
    mp.ProjectionCode = Word("LTLN");
    mp.ORIENT = -89.0f;  // first longitude (0) less 89
    mp.XMESHL = 5000.0f * 0.1111111f;
    mp.TRULAT = -90.0f;
    mp.poleI = mp.poleJ = 1.0f;
    mp.workOrient = mp.ORIENT;
    mp.workPoleI = mp.poleI;
    mp.workPoleJ = mp.poleJ;
    mp.workXmeshl = mp.XMESHL;
    mp.workTrulat = mp.TRULAT;
    mp.nx = mp.projColumns = 72;
    mp.ny = mp.projRows = 37;
    mp.nx16 = 72;
    mp.ny16 = 37;
    mp.IXS = 1;
    mp.IXE = 72;
    mp.IYS = 1;
    mp.IYE = 37;
    m.WafsLatLonFlag = 0;
}

// The plotted window and the plan window: columns ixw..ixe, rows iys..iyn,
// the window's edges on those columns and rows; the plan area's longitude.
inline void useWindow(int ixw, int ixe, int iys, int iyn, float flon = 0.0f) {
    auto& ps = graphicsState().plotState;
    ps.IXWST = int16_t(ixw);
    ps.IXEST = int16_t(ixe);
    ps.IYSTH = int16_t(iys);
    ps.IYNTH = int16_t(iyn);
    mapsState().planWindow = GridWindow{float(ixw), float(iys), float(ixe), float(iyn)};
    mapsState().planArea.FLON = flon;
}

inline void projectWindow() {
    const auto& ps = graphicsState().plotState;
    QCNMP1(ps.IYSTH, ps.IYNTH, ps.IXWST, ps.IXEST);
}

// The records of a cache file (x, y), empty when it is missing.
struct CacheRecord {
    float x, y;
};
inline std::vector<CacheRecord> readCache(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::vector<CacheRecord> out;
    if (!core::readWholeFile(core::mapPath(name), bytes)) return out;
    ByteReader r(bytes);
    for (size_t off = 0; off + 8 <= bytes.size(); off += 8) {
        CacheRecord c{};
        r.f32(off, c.x);
        r.f32(off + 4, c.y);
        out.push_back(c);
    }
    return out;
}
inline bool isEnd(const CacheRecord& c) { return c.x > 1e20f && c.y > 1e20f; }

// Counts the map background's calls for the background picture and hands
// them on to the shell's; bound while it lives.
class CountingPictures : public BackgroundPictures {
  public:
    CountingPictures() : shell_(maps::backgroundPictures()) { maps::bindBackgroundPictures(*this); }
    ~CountingPictures() override { maps::bindBackgroundPictures(shell_); }
    void XFERMAP(int mode) override {
        ++transfers;
        shell_.XFERMAP(mode);
    }
    void DMPXYMAP() override {
        ++reloads;
        shell_.DMPXYMAP();
    }
    int transfers = 0;  // the map background drawn and saved
    int reloads = 0;    // the saved background loaded again

  private:
    BackgroundPictures& shell_;
};

// The polylines of a line cache (moves start them, draws extend them) and
// its dots; true when it ends with the end record.
struct DecodedCache {
    std::vector<std::vector<CacheRecord>> lines;
    std::vector<CacheRecord> dots;
    bool ended = false;
};
inline DecodedCache decodeCache(const std::string& name) {
    DecodedCache d;
    for (const CacheRecord& c : readCache(name)) {
        if (isEnd(c)) {
            d.ended = true;
            break;
        }
        if (c.x <= 100.0f) {
            if (d.lines.empty()) d.lines.emplace_back();
            d.lines.back().push_back(c);
        } else if (c.x >= 4000.0f && c.x <= 5050.0f) {
            d.dots.push_back({c.x - 4000.0f, c.y});
        } else {
            d.lines.push_back({{c.x - 1000.0f, c.y}});
        }
    }
    return d;
}

}  // namespace kest::test
