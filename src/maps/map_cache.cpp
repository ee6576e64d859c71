// The map segment caches: the pen writer PLOTMP, the replay DMPMAP and the
// start of a new plot on the saved background, DUMPMP.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/hardware.h"
#include "graphics/pen.h"
#include "graphics/text_boxes.h"
#include "maps/map_background.h"
#include "maps/state.h"
#include "platform/draw_surface.h"

namespace kest {
namespace {

constexpr float kEndValue = 9.9e20f;

// One replayed record: a point in plot units and its pen (2 draw, 3 move,
// 4 dot).
struct CacheRecord {
    float x, y;
    int16_t pen;
};

const char* fileOfPlotMode(int mode) {
    switch (mode) {
        case 1:
            return "QCONTEMP.OUT";
        case 2:
            return "QCONLTLN.OUT";
        case 3:
            return "QCONTEMP.XST";
        case 4:
            return "XSCTN.OUT";
        case 5:
            return "TSCTN.OUT";
        default:
            return nullptr;
    }
}

// Whether the first call of a cache with this pen opens the cache of mode.
bool opensCache(int mode, int ipen) {
    switch (mode) {
        case 1:
            return ipen >= 1;
        case 2:
            return ipen == 0;
        case 3:
            return ipen < 0;
        case 4:
        case 5:
            return true;
        default:
            return false;
    }
}

// Replaces the cache file by these records and keeps them for the first
// reader.
void writeCacheRecords(const std::string& fileName, std::vector<uint8_t> records) {
    auto& written = mapsState().mapCacheWriter.written;
    written.erase(fileName);
    if (core::writeFileAtomic(core::mapPathExact(fileName),
                              std::string_view(reinterpret_cast<const char*>(records.data()), records.size()),
                              core::Durability::Work))
        written.emplace(fileName, std::move(records));
}

// The records kept when this run wrote the file, handed over once, if the
// file still holds them: comparing costs far less than a buffer of the
// file's size filled afresh.
bool takeWrittenRecords(const std::string& fileName, const std::filesystem::path& file,
                        std::vector<uint8_t>& bytes) {
    auto& written = mapsState().mapCacheWriter.written;
    const auto it = written.find(fileName);
    if (it == written.end()) return false;
    const bool same = core::fileHolds(file, it->second);
    if (same) bytes = std::move(it->second);
    written.erase(it);
    return same;
}

// Without the shell (a tool or a benchmark that only draws) no background
// picture is kept.
class NoBackgroundPictures : public BackgroundPictures {
  public:
    void XFERMAP(int mode) override {
        core::logLine("XFERMAP " + std::to_string(mode) + ": no window keeps a background");
    }
    void DMPXYMAP() override { core::logLine("DMPXYMAP: no window keeps a background"); }
};

BackgroundPictures* g_pictures = nullptr;

}  // namespace

void maps::bindBackgroundPictures(BackgroundPictures& pictures) { g_pictures = &pictures; }

BackgroundPictures& maps::backgroundPictures() {
    static NoBackgroundPictures none;
    return g_pictures ? *g_pictures : none;
}

std::string maps::mapCacheFileName(int dmpmapMode) {
    switch (dmpmapMode) {
        case 0:
            return "QCONLTLN.OUT";
        case 1:
            return "QCONTEMP.OUT";
        case 2:
            return "QCONTEMP.XST";
        case 3:
            return "XSCTN.OUT";
        case 4:
            return "TSCTN.OUT";
        default:
            return {};
    }
}

void PLOTMP(float x, float y, int ipen) {
    MapCacheWriter& w = mapsState().mapCacheWriter;
    if (w.count < 0) {
        const int mode = mapsState().sectionAndDisplayState.MapPlotMode;
        const char* name = fileOfPlotMode(mode);
        // A call that cannot open the cache of the current mode has nowhere
        // to go and is dropped.
        if (!name || !opensCache(mode, ipen)) return;
        w.fileName = name;
        w.records.bytes.clear();
        // Room for the world map over a usual plan area (some 32,000
        // points) and more, so that the records are not copied as they grow.
        w.records.bytes.reserve(size_t(1) << 19);
        w.count = 0;
        // The old cache goes at once, so that it is never replayed for a new
        // area even when this one is not finished.
        writeCacheRecords(w.fileName, {});
    }
    int code = std::abs(ipen);
    if (ipen == 0 && w.count == 0) code = 4;
    float xr = x, yr = y;
    if (code == 3) {
        xr = x + 1000.0f;
    } else if (code == 4) {
        xr = x + 4000.0f;
    } else if (code == 999) {
        xr = yr = kEndValue;
    }
    w.records.f32(xr);
    w.records.f32(yr);
    ++w.count;
    if (code == 999) {
        writeCacheRecords(w.fileName, std::move(w.records.bytes));
        w.records.bytes.clear();
        w.count = -1;
    }
}

void maps::writeEmptyMapCache(int plotMode) {
    if (const char* name = fileOfPlotMode(plotMode)) {
        ByteWriter end;
        end.f32(kEndValue);
        end.f32(kEndValue);
        writeCacheRecords(name, std::move(end.bytes));
    }
}

bool maps::readMapCache(int mode, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const std::string name = maps::mapCacheFileName(mode);
    if (name.empty()) return false;
    const std::filesystem::path file = core::mapPath(name);
    return takeWrittenRecords(name, file, bytes) || core::readWholeFile(file, bytes);
}

void DMPMAP(int mode, int colour) {
    std::vector<uint8_t> bytes;
    if (maps::readMapCache(mode, bytes)) maps::replayMapCache(mode, colour, bytes);
}

void maps::replayMapCache(int mode, int colour, const std::vector<uint8_t>& bytes) {
    IGrColourN(colour);
    // The net cache holds dots and the strokes of the degree labels. The
    // strokes are drawn solid whatever line pattern the net is drawn in: a
    // digit nine pixels high cannot be read in dots or dashes.
    DrawSurface* surface = platform::currentSurface();
    const LineStyle style = surface ? surface->lineStyle() : LineStyle::Solid;
    if (surface && mode == 0) surface->setLineStyle(LineStyle::Solid);
    const ByteReader r(bytes);
    std::vector<CacheRecord> records;
    for (size_t off = 0; off + 8 <= bytes.size(); off += 8) {
        float x = 0.0f, y = 0.0f;
        r.f32(off, x);
        r.f32(off + 4, y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (x < -190.0f || y < -190.0f) continue;
        if (x > 999.0f && y > 999.0f) break;
        if (x <= 100.0f) {
            records.push_back({x, y, 2});
        } else if (y > 1.0e20f) {
            break;
        } else if (x >= 4000.0f && x <= 5050.0f) {
            records.push_back({x - 4000.0f, y, 4});
        } else {
            records.push_back({x - 1000.0f, y, 3});
        }
    }
    if (mode != 0) {
        for (const CacheRecord& c : records) PLOT(c.x, c.y, c.pen);
        return;
    }
    // In the net, each label is the run of strokes between two dots.
    const MapsState& m = mapsState();
    for (size_t i = 0; i < records.size();) {
        if (records[i].pen == 4) {
            PLOT(records[i].x, records[i].y, 4);
            ++i;
            continue;
        }
        size_t end = i;
        float left = records[i].x, right = left, lowest = records[i].y;
        for (; end < records.size() && records[end].pen != 4; ++end) {
            left = std::min(left, records[end].x);
            right = std::max(right, records[end].x);
            lowest = std::min(lowest, records[end].y);
        }
        float lift = 0.0f;
        if (m.netLabelLeft <= m.netLabelRight && right >= m.netLabelLeft && left <= m.netLabelRight &&
            lowest < m.netLabelFloor)
            lift = m.netLabelFloor - lowest;
        graphics::openTextBox("(net label)");
        for (; i < end; ++i) PLOT(records[i].x, records[i].y + lift, records[i].pen);
        graphics::closeTextBox();
    }
    if (surface) surface->setLineStyle(style);
}

maps::NetLabelsAbove::NetLabelsAbove(float left, float right, float floor) {
    MapsState& m = mapsState();
    m.netLabelLeft = left;
    m.netLabelRight = right;
    m.netLabelFloor = floor;
}

maps::NetLabelsAbove::~NetLabelsAbove() {
    MapsState& m = mapsState();
    m.netLabelLeft = 1.0f;
    m.netLabelRight = 0.0f;
}

void DUMPMP() {
    PLOTPX(0.0f, 0.0f, 18);
    maps::backgroundPictures().DMPXYMAP();
    CLRBAR();
}

}  // namespace kest
