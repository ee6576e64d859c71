// Map-constant fields: MPFLTN and the map-factor work file of MPFLTN1.
#include "maps/map_constants.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "gridmath/state.h"
#include "maps/log_values.h"
#include "maps/state.h"
#include "settings/state.h"

namespace kest {
namespace {

constexpr int kMaxPoints = 5000;
constexpr size_t kRecordBytes = 20000;

// The points of the working grid.
int64_t gridPoints() {
    const auto& gg = mapsState().gridGeometry;
    return std::max<int64_t>(0, int64_t(gg.NX) * int64_t(gg.NY));
}

// N: the points of the working grid that a work-file record holds.
int pointCount() { return int(std::min<int64_t>(gridPoints(), kMaxPoints)); }

// The working grid's size, for the work arrays (at least one value).
size_t gridSize() {
    const auto& gg = mapsState().gridGeometry;
    return size_t(std::max<int64_t>(1, int64_t(std::max<int16_t>(gg.NX, 0)) * std::max<int16_t>(gg.NY, 0)));
}

int readStep() { return mapsState().gridGeometry.step; }

void scaleByStep(std::span<float> v, int n) {
    const int step = readStep();
    if (step == 1) return;
    for (int i = 0; i < n; ++i) v[size_t(i)] *= float(step);
}

// 1 where the value is below 0.2, else 0.
void complement(std::span<float> v, int n) {
    for (int i = 0; i < n; ++i) v[size_t(i)] = v[size_t(i)] < 0.2f ? 1.0f : 0.0f;
}

// The geometry of the held grid as the work file's memory keeps it.
MapConstantsGeometry currentGeometry() {
    const auto& mp = mapsState().mapProjection;
    const auto& gg = mapsState().gridGeometry;
    MapConstantsGeometry g;
    g.reals = {mp.workTrulat, mp.workPoleJ, mp.workXmeshl, mp.workPoleI, mp.workOrient};
    g.projectionCode = mp.ProjectionCode;
    g.integers = {int16_t(gg.step),     int16_t(gg.firstColumn), int16_t(gg.lastColumn),
                  int16_t(gg.firstRow), int16_t(gg.lastRow),     int16_t(mp.IXS),
                  int16_t(mp.IXE),      int16_t(mp.IYS),         int16_t(mp.IYE)};
    g.seamTurn = mp.seamTurn;
    return g;
}

bool sameGeometry(const MapConstantsGeometry& a, const MapConstantsGeometry& b) {
    for (size_t i = 0; i < a.reals.size(); ++i)
        if (!(std::fabs(a.reals[i] - b.reals[i]) < 0.01f)) return false;
    return a.projectionCode == b.projectionCode && a.integers == b.integers && a.seamTurn == b.seamTurn;
}

// The work file, created when missing; records are written in place.
class WorkFile {
  public:
    WorkFile() {
        const auto path = core::mapPathExact("MPFLTN.DAT");
        f_.open(path, std::ios::in | std::ios::out | std::ios::binary);
        if (!f_) {
            std::ofstream create(path, std::ios::binary);
            create.close();
            f_.open(path, std::ios::in | std::ios::out | std::ios::binary);
        }
    }
    void write(int record, std::span<const float> v, int n) {
        if (!f_) return;
        ByteWriter w;
        for (int i = 0; i < n; ++i) w.f32(v[size_t(i)]);
        f_.seekp(std::streamoff(record - 1) * std::streamoff(kRecordBytes));
        f_.write(reinterpret_cast<const char*>(w.bytes.data()), std::streamsize(w.bytes.size()));
    }

  private:
    std::fstream f_;
};

// Without the grid-data reader (a tool that only projects) no field is
// stored.
class NoStoredFields : public StoredSurfaceFields {
  public:
    void read(Word code, std::span<float>, int32_t& status) override {
        core::logLine("MPFLTN: no grid file reader for " + code.str());
        status = 1;
    }
};

// Longitudes as read from a grid file may run on past 180 degrees where a
// grid crosses the date line (the converters store them without a jump, so
// that their packing keeps them precise); they are handed on as the same
// meridians within (-180, 180]. Missing values stay as they are.
void toHalfTurns(std::span<float> lons, int n) {
    for (int i = 0; i < n; ++i) {
        float& v = lons[size_t(i)];
        if (!(std::fabs(v) <= 1.0e30f)) continue;
        double l = std::fmod(double(v), 360.0);
        if (l > 180.0) l -= 360.0;
        if (l <= -180.0) l += 360.0;
        v = float(l);
    }
}

StoredSurfaceFields* g_fields = nullptr;

}  // namespace

void maps::bindStoredSurfaceFields(StoredSurfaceFields& fields) { g_fields = &fields; }

StoredSurfaceFields& maps::storedSurfaceFields() {
    static NoStoredFields none;
    return g_fields ? *g_fields : none;
}

void maps::refreshRowInterval() {
    const auto& mp = mapsState().mapProjection;
    float interval = 0.0f;
    if (mp.ProjectionCode == Word("LTLN") || mp.ProjectionCode == Word("MERC"))
        interval = float(readStep()) * mp.workXmeshl * 1000.0f;
    gridmathState().gridIntervals.ConstantRowInterval = interval;
}

void MPFLTN(std::span<float> values, Word code, int32_t& status) {
    core::traceStart("mpfltn");
    maps::refreshRowInterval();
    const int n = int(std::min<int64_t>(gridPoints(), int64_t(values.size())));

    if (code == Word("ALAT") || code == Word("FFFF") || code == Word("EDIR") || code == Word("GRDX") ||
        code == Word("GRDY")) {
        maps::storedSurfaceFields().read(code, values, status);
    } else if (code == Word("ALON")) {
        maps::storedSurfaceFields().read(code, values, status);
        toHalfTurns(values, n);
        const bool signSwitch = settingsState().settingsStore.LongitudeSignFlag;
        const bool wafs = mapsState().WafsLatLonFlag == 1;
        if (signSwitch != wafs)
            for (int i = 0; i < n; ++i) values[size_t(i)] = -values[size_t(i)];
    } else if (code == Word("DMAP")) {
        maps::storedSurfaceFields().read(code, values, status);
        scaleByStep(values, n);
    } else if (code == Word("MSG0")) {
        maps::storedSurfaceFields().read(code, values, status);
        if (status != 0) std::fill(values.begin(), values.begin() + n, 1.0f);
    } else if (code == Word("MSG1")) {
        maps::storedSurfaceFields().read(code, values, status);
        if (status != 0) {
            // The substitute is the complement of the first mask, the rule of
            // the work file's last record.
            int32_t st0 = 0;
            maps::storedSurfaceFields().read(Word("MSG0"), values, st0);
            if (st0 != 0) std::fill(values.begin(), values.begin() + n, 1.0f);
            complement(values, n);
        }
    }
    core::traceEnd("mpfltn");
}

void MPFLTN1(int& status) {
    core::traceStart("mpfltn1");
    status = 0;
    const auto& sec = mapsState().sectionAndDisplayState;
    const int block = sec.TimeSectionMode != 1 ? 3 : (sec.CrossSectionMode != 1 ? 2 : 1);
    MapConstantsGeometry& memory = mapsState().mapConstantsGeometry[size_t(block - 1)];
    const MapConstantsGeometry now = currentGeometry();
    if (sameGeometry(memory, now)) {
        core::traceEnd("mpfltn1");
        return;
    }
    const int base = (block - 1) * 8;
    maps_detail::logValues(" ===>>> MPFLTN1 CALLED", {double(base)});

    const int n = pointCount();
    std::vector<float> work(gridSize(), 0.0f);
    WorkFile file;
    int32_t st = 0;
    auto read = [&](const char* code) {
        st = 0;
        maps::storedSurfaceFields().read(Word(code), work, st);
        status = st;
    };
    read("ALAT");
    const std::vector<float> latitudes(work.begin(), work.begin() + std::min<size_t>(size_t(n), work.size()));
    file.write(base + 1, work, n);
    read("ALON");
    toHalfTurns(work, n);
    file.write(base + 2, work, n);
    read("FFFF");
    file.write(base + 3, work, n);
    read("DMAP");
    scaleByStep(work, n);
    file.write(base + 4, work, n);
    read("EDIR");
    file.write(base + 5, work, n);
    read("CLAT");
    if (st != 0)
        for (int i = 0; i < n; ++i)
            work[size_t(i)] = float(std::cos(double(latitudes[size_t(i)]) * std::numbers::pi / 180.0));
    file.write(base + 6, work, n);
    read("MSG0");
    if (st != 0) std::fill(work.begin(), work.begin() + n, 1.0f);
    file.write(base + 7, work, n);
    complement(work, n);
    file.write(base + 8, work, n);

    memory = now;
    core::traceEnd("mpfltn1");
}

}  // namespace kest
