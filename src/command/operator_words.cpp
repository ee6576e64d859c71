// The operator words of a command set: level, hour and layer steps inside a
// set, the hour grid and the station requests, the potential-vorticity
// level checks, winds and kinematics, stability, surface and thickness
// fetches, and the map-constant fields. Whatever none of them takes is a
// parameter code for the field request.
//
// Slots above the top serve as scratch for map-constant fields and
// intermediate grids. A word whose scratch slots lie beyond the stack does
// nothing and hands the evaluator the count it would need, so that the set
// fails with the evaluator's full-stack message.
#include "command/operator_words.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "command/interfaces.h"
#include "command/state.h"
#include "command/step_words.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/field_request.h"
#include "griddata/state.h"
#include "gridmath/distance.h"
#include "gridmath/finite_differences.h"
#include "gridmath/grid_kernels.h"
#include "gridmath/kinematics.h"
#include "gridmath/q_vectors.h"
#include "gridmath/stack_operators.h"
#include "gridmath/vector_diagnostics.h"
#include "gridmath/wind_direction.h"
#include "gridmath/wind_fetch.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "settings/state.h"

namespace kest::command {
namespace {

using O = WordOutcome;

// One operator word at work: the stack, its count and its slots.
class Op {
  public:
    explicit Op(OperatorWordCall& call)
        : call_(call), c(call.count), size_(size_t(std::max(call.nx, 0)) * size_t(std::max(call.ny, 0))) {}

    OperatorWordCall& call_;
    const int c;  // the count when the word was met
    size_t size_;

    float* slot(int k) const { return call_.gridStack.data() + size_t(k - 1) * size_; }
    std::span<float> from(int k) const { return call_.gridStack.subspan(size_t(k - 1) * size_); }
    int32_t nx() const { return call_.nx; }
    int32_t ny() const { return call_.ny; }
    int16_t i2() const { return int16_t(call_.nx); }
    int16_t j2() const { return int16_t(call_.ny); }
    std::span<Word> labels() const { return call_.slotLabels; }

    // Slot k lies inside the stack and the label table.
    bool fits(int k) const {
        return k <= GridStackArea::kLabels && k <= call_.maxSlots &&
               size_t(k) * size_ <= call_.gridStack.size();
    }
    // The word needs slot k: the evaluator reports the full stack.
    O full(int k) const {
        call_.count = k;
        return O::Next;
    }

    // The field of code into slot k; false when the request failed (it has
    // shown its message).
    // A quiet fetch says nothing when the field is not found.
    bool fetch(Word code, int k, bool quiet = false) const {
        int32_t st = quiet ? kQuietRequest : 0;
        fieldSource().fetch(code, from(k), nx(), ny(), st);
        return st == 0;
    }

    // The map-constant field of code into slot k. A missing "EDIR" counts as
    // 0 on latitude/longitude and Mercator grids, whose east is grid east;
    // any other missing field fails with the request's not-found message.
    bool mapField(Word code, int k) const {
        int32_t st = 0;
        fieldSource().mapField(slot(k), int32_t(size_), code, st);
        if (st == 0) return true;
        const Word projection = mapsState().mapProjection.ProjectionCode;
        if (code == Word("EDIR") && projection.isOneOf({"LTLN", "MERC"})) {
            std::fill_n(slot(k), size_, 0.0f);
            return true;
        }
        const auto& fs = griddataState().fieldSelection;
        const std::string line =
            core::fmtA(" ---- " + code.str() + " " + fs.CurrentLevelCode.str() + " " +
                           core::fmtI(fs.ForecastHour, 3) + " NOT FOUND - TRY AGAIN  ----  ",
                       90);
        core::logLine(line);
        WTQAVLN(2, line);
        return false;
    }
};

// Whether the wind is asked for at the surface: WIND and FVCT then look for
// it at the 2 m, 10 m and lowest boundary-layer levels as well.
bool atSurface() {
    const auto& fs = griddataState().fieldSelection;
    return fs.CurrentLevelCode == Word(" SFC") && fs.LevelMode == 0;
}

// No level near the ground holds the wind: said once, with the levels
// looked at, in place of the last level's "NOT FOUND".
void sayNoSurfaceWind() {
    const auto& fs = griddataState().fieldSelection;
    messages::sayError(2, "NO SURFACE WIND AT HOUR " + std::to_string(fs.ForecastHour) +
                              ": UGRD AND VGRD ARE AT NONE OF SFC, 2M, 10M, B015");
}

bool isSurfaceWord(Word w) {
    return w.isOneOf({"PSFC", "CPC0", "CRAN", "CPEL", "CZRN", "LFTB", "PMSL", "PWAT", "LIFT", "LFTX"}) ||
           w.first3("LPC") || w.first3("CPC") || w.first3("TPC");
}

bool isMapConstant(Word w) {
    return w.isOneOf({"GRDY", "GRDX", "DMAP", "FFFF", "MSG1", "MSG0", "ALON", "EDIR", "ALAT"});
}

// Keeps the level mode of the field requests and puts it back on leaving.
struct KeepLevelMode {
    int16_t saved = griddataState().fieldSelection.LevelMode;
    ~KeepLevelMode() { griddataState().fieldSelection.LevelMode = saved; }
};

// The geostrophic wind of the height (or, failing that, the pressure-
// surface height) at slot c+1; "DMAP" and "FFFF" in slots c+4, c+5.
O geostrophic(const Op& op) {
    const int c = op.c;
    if (!op.fits(c + 5)) return op.full(c + 5);
    auto& fs = griddataState().fieldSelection;
    const int16_t mode = fs.LevelMode;
    if (!op.fetch(Word("HGHT"), c + 1)) {
        fs.LevelMode = mode;
        if (!op.fetch(Word("PSYM"), c + 1)) return O::Fail;
    }
    if (!op.mapField(Word("DMAP"), c + 4) || !op.mapField(Word("FFFF"), c + 5)) return O::Fail;
    int32_t count = c + 1, st = 0;
    WGEOSX(op.call_.gridStack, op.labels(), op.nx(), op.ny(), count, op.slot(c + 4), op.slot(c + 5), 1,
           op.i2(), 1, op.j2(), st);
    if (st != 0) return O::Fail;
    op.call_.count = count;
    return O::Next;
}

// dt of the hour pair in seconds, or 1 when the hours coincide.
float inverseHourPairSeconds() {
    const auto& pair = griddataState().fieldSelection.HourPair;
    const float dt = float(pair[1] - pair[0]) * 3600.0f;
    return std::fabs(dt) > 0.001f ? 1.0f / dt : 1.0f;
}

// A surface field: fetched at " SFC" in level mode 0 ("PSFC" as "PRES"),
// else once more as an ordinary code at the current level.
O surfaceField(const Op& op, Word w) {
    const int c = op.c;
    if (!op.fits(c + 1)) return op.full(c + 1);
    auto& fs = griddataState().fieldSelection;
    const Word level = fs.CurrentLevelCode;
    const int16_t mode = fs.LevelMode;
    fs.LevelMode = 0;
    fs.CurrentLevelCode = Word(" SFC");
    // The surface is only the first place looked at: the field at the
    // current level may be there, and only a field found at neither is
    // reported (at the current level).
    bool ok = op.fetch(w == Word("PSFC") ? Word("PRES") : w, c + 1, true);
    fs.CurrentLevelCode = level;
    fs.LevelMode = mode;
    if (!ok && !op.fetch(w, c + 1)) return O::Fail;
    if (w.isOneOf({"LFTB", "LIFT", "LFTX"})) {
        float* g = op.slot(c + 1);
        for (size_t k = 0; k < op.size_; ++k)
            if (g[k] > 100.0f && g[k] < 1.0e25f) g[k] -= 273.16f;
    }
    op.labels()[size_t(c)] = w;
    op.call_.count = c + 1;
    return O::Next;
}

// d/dx or d/dy of slot k over the grid distance in slot k+2 (slot k+1 is
// the work grid).
bool differentiate(const Op& op, int k, bool x) {
    if (!op.mapField(Word("DMAP"), k + 2)) return false;
    if (x)
        DDX(op.slot(k), op.slot(k + 1), op.slot(k + 2), op.nx(), op.ny(), 1, op.i2(), 1, op.j2());
    else
        DDY(op.slot(k), op.slot(k + 1), op.slot(k + 2), op.nx(), op.ny(), 1, op.i2(), 1, op.j2());
    SGRCPY(op.slot(k + 1), op.slot(k), op.nx(), op.ny());
    return true;
}

O operatorWord(OperatorWordCall& call) {
    const Word w = call.word;
    Op op(call);
    const int c = op.c;
    auto& fs = griddataState().fieldSelection;
    auto& ev = commandState().evaluator;
    const int32_t nx = call.nx, ny = call.ny;
    const int16_t i2 = op.i2(), j2 = op.j2();
    std::span<float> stack = call.gridStack;
    int32_t st = 0;

    // Level, layer and hour steps.
    if (w.first3("LS+") || w.first3("LS-") || w.first3("LV+") || w.first3("LV-")) {
        stepLevel(w);
        return O::Next;
    }
    if (w.first3("LY+") || w.first3("LY-")) {
        stepLayer(w);
        return O::Next;
    }
    if (w == Word("LVL0")) {
        returnToStartLevel();
        return O::Next;
    }
    if (w.first3("FH+") || w.first3("FH-")) {
        stepHour(w);
        return O::Next;
    }
    if (w == Word("HOUR")) {
        if (!op.fits(c + 1)) return op.full(c + 1);
        ACONST(op.slot(c + 1), nx, ny, hourGridValue());
        call.count = c + 1;
        return O::Next;
    }
    if (w.isOneOf({"STID", "STWX", "FRNT"})) {
        // Nothing is fetched: the placeholder lets the drawing stage run,
        // which plots what was asked for.
        if (!op.fits(c + 1)) return op.full(c + 1);
        ev.StationRequest[w == Word("STID") ? 0 : w == Word("STWX") ? 1 : 2] = 1;
        call.count = c + 1;
        return O::Next;
    }
    if (w == Word("TRAJ") && call.index > 1) {
        if (!op.fits(c + 1)) return op.full(c + 1);
        call.count = c + 1;
        return O::Next;
    }

    // The Q-vector and the frontogenesis vector.
    if (w.isOneOf({"QVCT", "FVCT"})) {
        ev.ShapeMode = w == Word("QVCT") ? 2 : 1;
        if (!op.fits(c + 12)) return op.full(c + 12);
        // The surface wind of FVCT is looked for as WIND looks for it.
        const bool surface = ev.ShapeMode == 1 && atSurface();
        st = surface ? kQuietRequest : 0;
        QFVECTOR(stack, nx, ny, ev.ShapeMode, c, 0, 0, st);
        if (st == 1 && surface) sayNoSurfaceWind();
        if (st != 0) return O::Fail;
        call.count = c + 2;
        return O::Next;
    }
    if (w.at(1) == 'V' && w.at(2) == 'C' && w.at(3) == 'T') {
        ev.ShapeMode = 0;
        return O::NotTaken;
    }

    // Winds and kinematics.
    if (w == Word("GEOS")) return geostrophic(op);
    if (w == Word("WGEO")) {
        if (c < 1) return O::Fail;
        if (!op.fits(c + 5)) return op.full(c + 5);
        if (!op.mapField(Word("DMAP"), c + 4) || !op.mapField(Word("FFFF"), c + 5)) return O::Fail;
        int32_t count = c;
        WGEOSX(stack, op.labels(), nx, ny, count, op.slot(c + 4), op.slot(c + 5), 1, i2, 1, j2, st);
        if (st != 0) return O::Fail;
        call.count = count;
        return O::Next;
    }
    if (w == Word("TWND")) {
        KeepLevelMode keep;
        fs.LevelMode = 4;
        return geostrophic(op);
    }
    if (w == Word("DDFF")) {
        if (c < 2) return O::Fail;
        if (!op.fits(c + 2)) return op.full(c + 2);
        GMGNTD(op.slot(c - 1), op.slot(c), op.slot(c + 1), nx, ny, 1, i2, 1, j2);
        if (!op.mapField(Word("EDIR"), c + 2)) return O::Fail;
        GDRCTN(op.slot(c - 1), op.slot(c), op.slot(c + 2), op.slot(c - 1), nx, ny, 1, nx, 1, ny);
        F2DDFF(op.slot(c + 1), op.slot(c - 1), op.slot(c - 1), nx, ny, 1, nx, 1, ny);
        call.displayStyleWord = Word("DATB");
        call.count = c - 1;
        return O::Next;
    }
    if (w.isOneOf({"DRCT", "DDDD"})) {
        if (c < 2) return O::Fail;
        if (!op.fits(c + 1)) return op.full(c + 1);
        if (!op.mapField(Word("EDIR"), c + 1)) return O::Fail;
        GDRCTN(op.slot(c - 1), op.slot(c), op.slot(c + 1), op.slot(c - 1), nx, ny, 1, nx, 1, ny);
        op.labels()[size_t(c - 2)] = w;
        if (w == Word("DDDD")) call.displayStyleWord = Word("DATB");
        call.count = c - 1;
        return O::Next;
    }
    if (w == Word("WIND")) {
        int32_t count = c;
        // In a section a level the file does not hold leaves a hole: the
        // request says nothing of it. At the surface each level looked at
        // in turn is asked quietly: a level the user did not type is not
        // named, and a wind found at the next one is no error.
        const auto& sd = mapsState().sectionAndDisplayState;
        const bool section = sd.CrossSectionMode > 1 || sd.TimeSectionMode > 1;
        const bool surface = atSurface();
        st = section || surface ? kQuietRequest : 0;
        WIND(stack, nx, ny, count, op.labels(), st);
        if (st == 11) return op.full(c + 2);
        if (st == 1 && surface && !section) sayNoSurfaceWind();
        if (st != 0) return O::Fail;
        call.count = count;
        return O::Next;
    }
    if (w.isOneOf({"VDIF", "VTND"})) {
        int32_t count = c;
        VSUMDF(stack, nx, ny, count, -1, op.labels(), st);
        if (st != 0) return O::Fail;
        if (w == Word("VTND")) {
            const float f = inverseHourPairSeconds();
            GMULTC(op.slot(count - 1), op.slot(count - 1), f, nx, ny, 1, i2, 1, j2);
            GMULTC(op.slot(count), op.slot(count), f, nx, ny, 1, i2, 1, j2);
        }
        call.count = count;
        return O::Next;
    }
    if (w.isOneOf({"SDIF", "STND"})) {
        int32_t count = c;
        SSUMDF(stack, nx, ny, count, -1, op.labels(), st);
        if (st != 0) return O::Fail;
        if (w == Word("STND"))
            GMULTC(op.slot(count), op.slot(count), inverseHourPairSeconds(), nx, ny, 1, i2, 1, j2);
        call.count = count;
        return O::Next;
    }
    if (w == Word("FLUX")) {
        int32_t count = c;
        SVMLDV(stack, nx, ny, count, op.labels(), st);
        if (st != 0) return O::Fail;
        call.count = count;
        return O::Next;
    }
    if (w == Word("ADVT")) {
        if (c < 3) return O::Fail;
        if (!op.fits(c + 2)) return op.full(c + 2);
        if (!op.mapField(Word("DMAP"), c + 2)) return O::Fail;
        int32_t count = c;
        ADVECT(stack, op.labels(), nx, ny, op.slot(c + 2), count, 1, i2, 1, j2, st);
        if (st != 0) return O::Fail;
        call.count = count;
        return O::Next;
    }
    if (w.isOneOf({"SHDF", "RVRT", "DVRG", "STDF"})) {
        if (c < 2) return O::Fail;
        if (!op.fits(c + 2)) return op.full(c + 2);
        if (!op.mapField(Word("DMAP"), c + 2)) return O::Fail;
        int32_t count = c;
        KNMTCS(stack, nx, ny, op.slot(c + 2), count, 1, i2, 1, j2, w, st);
        if (st != 0) return O::Fail;
        op.labels()[size_t(count - 1)] = w;
        call.count = count;
        return O::Next;
    }
    if (w.isOneOf({"DFCP", "DFRM"})) {
        if (c < 2) return O::Fail;
        if (!op.fits(c + 4)) return op.full(c + 4);
        if (w == Word("DFCP")) op.fetch(Word("HGHT"), c + 1);  // its status is not needed
        if (!op.mapField(Word("DMAP"), c + 2)) return O::Fail;
        CALGRIDINT(op.slot(c + 2), op.slot(c + 2), op.slot(c + 3), nx, ny);
        if (!op.mapField(Word("FFFF"), c + 4)) return O::Fail;
        // The results are made in free slots above the stack, never over
        // the wind they are made from (the routines preset the border of
        // their outputs), and then take the wind's place.
        const size_t n = size_t(nx) * size_t(ny);
        if (w == Word("DFCP")) {
            ev.ShapeMode = 10;
            G2G10(op.slot(c - 1), op.slot(c), op.slot(c + 4), op.slot(c + 2), op.slot(c + 3), nx, ny,
                  op.slot(c + 1));
            std::copy_n(op.slot(c + 1), n, op.slot(c - 1));
            std::copy_n(op.slot(c + 4), n, op.slot(c));
            op.labels()[size_t(c - 2)] = w;
            op.labels()[size_t(c - 1)] = w;
            call.count = c;
            return O::Next;
        }
        ev.ShapeMode = 9;
        G2G9(op.slot(c - 1), op.slot(c), op.slot(c + 4), op.slot(c + 2), op.slot(c + 3), nx, ny,
             op.slot(c + 1));
        std::copy_n(op.slot(c + 1), n, op.slot(c - 1));
        op.labels()[size_t(c - 2)] = w;
        call.count = c - 1;
        return O::Next;
    }
    if (w == Word("TRVC")) {
        if (!op.fits(5)) return op.full(5);
        if (!op.fetch(Word("HGHT"), 5)) return O::Fail;
        if (!op.mapField(Word("DMAP"), 3)) return O::Fail;
        CALGRIDINT(op.slot(3), op.slot(3), op.slot(4), nx, ny);
        TROFRIDGEVECTOR(op.slot(1), op.slot(2), op.slot(3), op.slot(4), nx, ny, op.slot(5));
        call.count = 2;
        return O::Next;
    }
    if (w == Word("GRAD")) {
        if (c < 1) return O::Fail;
        if (!op.fits(c + 3)) return op.full(c + 3);
        if (!op.mapField(Word("DMAP"), c + 3)) return O::Fail;
        int32_t count = c;
        GRAD(stack, nx, ny, count, op.slot(c + 3), 1, i2, 1, j2, st);
        if (st != 0) return O::Fail;
        call.count = count;
        return O::Next;
    }
    if (w.isOneOf({"DSDX", "DSDY"})) {
        if (c < 1) return O::Fail;
        if (!op.fits(c + 2)) return op.full(c + 2);
        return differentiate(op, c, w == Word("DSDX")) ? O::Next : O::Fail;
    }
    if (w.isOneOf({"DVDX", "DVDY"})) {
        if (c < 2) return O::Fail;
        if (!op.fits(c + 2)) return op.full(c + 2);
        const bool x = w == Word("DVDX");
        if (!differentiate(op, c, x)) return O::Fail;
        SGRSWP(op.slot(c - 1), op.slot(c), nx, ny);
        if (!differentiate(op, c, x)) return O::Fail;
        SGRSWP(op.slot(c - 1), op.slot(c), nx, ny);
        return O::Next;
    }

    // Stability, surface fields and thickness.
    if (w.isOneOf({"STAB", "IMAS"})) {
        if (!op.fits(c + 2)) return op.full(c + 2);
        KeepLevelMode keep;
        fs.LevelMode = 4;
        if (!op.fetch(Word("PRES"), c + 1)) return O::Fail;
        GMULTC(op.slot(c + 1), op.slot(c + 1), -1.0f, nx, ny, 1, i2, 1, j2);
        fs.LevelMode = 4;
        if (!op.fetch(Word("THTA"), c + 2)) return O::Fail;
        int32_t count = c + 2;
        SMLTDV(stack, nx, ny, count, -1, op.labels(), st);
        if (st != 0) return O::Fail;
        if (w == Word("IMAS")) {
            float* g = op.slot(c + 1);
            GADDC(g, g, -0.01f, nx, ny, 1, i2, 1, j2);
            ZEROPM(g, nx, ny, 1, i2, 1, j2, -1);
            GADDC(g, g, 0.01f, nx, ny, 1, i2, 1, j2);
            GMATH(g, g, Word("INVS"), nx, ny, 1, i2, 1, j2);
        }
        op.labels()[size_t(c)] = w;
        call.count = c + 1;
        return O::Next;
    }
    if (isSurfaceWord(w)) return surfaceField(op, w);
    if (w == Word("THCK")) {
        if (!op.fits(c + 1)) return op.full(c + 1);
        bool ok = false;
        {
            KeepLevelMode keep;
            fs.LevelMode = 4;
            ok = op.fetch(Word("HGHT"), c + 1);
        }
        if (!ok && !op.fetch(w, c + 1)) return O::Fail;
        op.labels()[size_t(c)] = w;
        call.count = c + 1;
        return O::Next;
    }

    // Map constants, the distance field and the end of a set.
    if (isMapConstant(w)) {
        if (!op.fits(c + 1)) return op.full(c + 1);
        if (!op.mapField(w, c + 1)) return O::Fail;
        op.labels()[size_t(c)] = w;
        call.count = c + 1;
        return O::Next;
    }
    if (w == Word("DIST")) {
        // From the first end point of the cross-section path.
        if (!op.fits(c + 2)) return op.full(c + 2);
        if (!op.mapField(Word("ALAT"), c + 1) || !op.mapField(Word("ALON"), c + 2)) return O::Fail;
        const auto& ends = mapsState().sectionAndDisplayState.CrossSectionEndPoints;
        westPositiveLongitudes(op.slot(c + 2), size_t(nx) * size_t(ny));
        HDIST(op.slot(c + 1), op.slot(c + 2), ends[0], ends[1], op.slot(c + 1), nx, ny);
        op.labels()[size_t(c)] = w;
        call.count = c + 1;
        return O::Next;
    }
    if (w == Word("WAIT")) return O::Finish;
    return O::NotTaken;
}

}  // namespace

void westPositiveLongitudes(float* lons, size_t n) {
    if (!settingsState().settingsStore.LongitudeSignFlag) return;
    for (size_t k = 0; k < n; ++k)
        if (std::abs(lons[k]) <= 1.0e30f) lons[k] = -lons[k];
}

void registerOperatorWords() {
    language::wordRegistry().operatorWords.add(language::WordKey::wholeClass(), operatorWord);
}

}  // namespace kest::command
