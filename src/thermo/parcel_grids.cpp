// The stability dispatcher and the parcel grids: the profiles of every grid
// point from the levels of the open file, and the parcel engine run at every
// point for CAPE, CIN and the parcel, LCL, CCL, LFC and EL values.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "platform/progress_dialog.h"
#include "settings/state.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/parcel_engine.h"
#include "thermo/state.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {

// Grid marker for a missing value, above 1E30. Every profile field starts at it, and a level that
// cannot be fetched is reset to it.
constexpr float kMissingField = 9.9e31f;

// Hypsometric thickness (m) between p1 and p2 (hPa) for the virtual
// temperatures (deg C) of the two ends: Rd/(2g) (Tv1 + Tv2 + 2 x 273.16) ln(p1/p2).
inline double thickness(double tv1, double tv2, double p1, double p2) {
    // 14.635 is Rd/(2g) and 7995.1006 is that times 2 x 273.16, so Celsius inputs need no
    // conversion. With Tv 0 at both ends from 1000 to 900 hPa: 7995.1 x ln(1000/900) = 842 m.
    return (14.635 * (tv1 + tv2) + 7995.1006) * std::log(p1 / p2);
}

// Fills the missing values (above 1E30) of one point's column x[0..n-1]:
// one or two missing levels between present ones from their neighbours in
// level order, longer gaps linearly in ln p, a missing top from below. A
// missing dew point gap of three or more levels is the temperature less 30.
void fillColumn(float* x, const float* p, const float* t, int n, bool dewPoint) {
    // A gap is handled only from its first missing level after a present one, so levels below the
    // first present value at index 0 stay missing.
    for (int m = 1; m < n; ++m) {
        if (!core::isMissing(x[m]) || core::isMissing(x[m - 1])) continue;
        int above = m;
        while (above < n && core::isMissing(x[above])) ++above;
        const int gap = above - m;
        // With nothing present above, the rest of the column copies the last present value, and no
        // later gap can exist.
        if (above == n) {
            for (int k = m; k < n; ++k) x[k] = x[m - 1];
            return;
        }
        // Each pass sets only level m to T - 30 and moves on, so the gap shrinks from below. Once
        // two levels remain they are interpolated by index. With levels 3 to 6 missing and 7
        // present: 3 and 4 get T - 30, and 5 and 6 lie 1/3 and 2/3 of the way from 4 to 7.
        if (dewPoint && gap >= 3) {
            x[m] = core::isMissing(t[m]) ? kMissingField : t[m] - 30.0f;
            continue;
        }
        for (int k = m; k < above; ++k) {
            double f;
            // Short gaps go by level count: with 3 and 4 missing between 2 and 5, f is 1/3 and
            // 2/3. Longer gaps go by the fraction of ln p between the two present ends.
            if (gap <= 2)
                f = double(k - (m - 1)) / double(above - (m - 1));
            else
                f = std::log(double(p[m - 1]) / p[k]) / std::log(double(p[m - 1]) / p[above]);
            x[k] = float(x[m - 1] + f * (double(x[above]) - x[m - 1]));
        }
        // The loop's increment then steps past the present level at above.
        m = above;
    }
}

}  // namespace

// Returns 1 when the display level list cannot be read and 2 with fewer than five ordered levels.
// Otherwise it returns 0, with the profiles sized nx*ny points by the level count and ten fields
// per level.
int GETPARCEL(ParcelProfiles& profiles, int32_t nx, int32_t ny, int16_t hour, int ordering) {
    core::traceStart("GETPARCEL");
    char saved = '0';
    SAVLVTM(saved);
    std::vector<Word> codes;
    if (!griddata::readDisplayLevels(codes)) {
        core::logLine(" ****ERROR OPENING CURRLEV.DSP");
        return 1;
    }
    std::vector<LevelCode> list(kLevelListSize), ordered(kLevelListSize);
    // Codes beyond the fixed list size are dropped, though the full code count is still passed to
    // the ordering.
    std::copy_n(codes.begin(), std::min(codes.size(), list.size()), list.begin());
    int count = 0;
    if (ordering == 1) {
        int surfaceCount = 0;
        ORDERLEVEL(list, int(codes.size()), ordered, count, surfaceCount);
    } else {
        std::vector<int32_t> pressures(kLevelListSize);
        ORDERLEVELNONBL(list, int(codes.size()), ordered, pressures, count, 1);
    }
    core::logLine("GETPARCEL: LEVEL COUNT = " + std::to_string(count));
    if (count < 5) return 2;
    // Only the first kMaxProfileLevels ordered levels are kept.
    if (count > kMaxProfileLevels) {
        core::logLine("GETPARCEL: ONLY THE LOWEST " + std::to_string(kMaxProfileLevels) + " LEVELS ARE USED");
        count = kMaxProfileLevels;
    }
    for (int k = 0; k < count; ++k) core::logLine("GETPARCEL: LEVEL = " + ordered[size_t(k)].str());

    profiles.nx = nx;
    profiles.ny = ny;
    profiles.levels = count;
    const size_t n = profiles.n();
    // The fields per level are 1 pressure, 2 height, 3 temperature, 4 dew point, 5 and 6 wind
    // components, and 10 scratch for a near-surface dew point; each starts missing.
    profiles.values.assign(n * 10 * size_t(count), kMissingField);
    profiles.surfaceHeight.assign(n, 0.0f);

    auto& ps = thermoState().parcelSettings;
    // A stored surface height makes heights above ground and the parcel not estimated. Without it
    // the surface height is zero, heights stay in the frame of the data and the parcel counts as
    // estimated.
    if (storedField(Word("HGHT"), Word(" SFC"), 0, profiles.surfaceHeight, nx, ny) == 0) {
        ps.EstimatedParcelFlag = 0;
        ps.AglHeightFlag = 1;
    } else {
        std::fill(profiles.surfaceHeight.begin(), profiles.surfaceHeight.end(), 0.0f);
        ps.EstimatedParcelFlag = 1;
        ps.AglHeightFlag = 0;
    }
    // Kept so that pointSounding can find the given level by position and can see whether the
    // column starts at the surface.
    ps.orderedLevels.assign(ordered.begin(), ordered.begin() + count);

    bool heightFlag = false, fillFlag = false;
    const Word sfc(" SFC");
    for (int m = 1; m <= count; ++m) {
        const Word L = ordered[size_t(m - 1)];
        auto into = [&](int f) { return std::span<float>(profiles.field(m, f), n); };
        auto fetch = [&](const char* code, Word level, int f) {
            return fetchField(Word(code), level, hour, into(f), nx, ny);
        };
        if (fetch("PRES", L, 1) != 0) std::fill_n(profiles.field(m, 1), n, kMissingField);
        if (fetch("HGHT", L, 2) != 0) {
            // A level code of B and three digits gets its height from the surface: B015 gives 10 x
            // 15 = 150 m above the surface height. Any other level without a height stays missing
            // and is computed hypsometrically later.
            const bool bl = L.at(0) == 'B' && std::isdigit(static_cast<unsigned char>(L.at(1))) &&
                            std::isdigit(static_cast<unsigned char>(L.at(2))) &&
                            std::isdigit(static_cast<unsigned char>(L.at(3)));
            float* z = profiles.field(m, 2);
            if (bl) {
                const float above = 10.0f * float(std::stoi(L.str().substr(1, 3)));
                for (size_t k = 0; k < n; ++k) z[k] = profiles.surfaceHeight[k] + above;
            } else {
                std::fill_n(z, n, kMissingField);
                heightFlag = true;
            }
        }
        int st = fetch("TEMP", L, 3);
        // A surface without temperature falls back to the B015 level.
        if (st != 0 && L == sfc) st = fetch("TEMP", Word("B015"), 3);
        if (st != 0) {
            std::fill_n(profiles.field(m, 3), n, kMissingField);
            fillFlag = true;
        }
        st = fetch("DWPT", L, 4);
        // With a surface dew point present, a 2 m (else 10 m) dew point fetched into scratch field
        // 10 replaces it where it is more than 5 degrees higher. A 10 with 16 becomes 16; a 10
        // with 14 stays 10.
        if (st == 0 && L == sfc) {
            int s2 = fetch("DWPT", Word("  2M"), 10);
            if (s2 != 0) s2 = fetch("DWPT", Word(" 10M"), 10);
            if (s2 == 0) {
                float* td = profiles.field(m, 4);
                const float* td2 = profiles.field(m, 10);
                for (size_t k = 0; k < n; ++k)
                    if (!core::isMissing(td2[k]) && td2[k] > td[k] + 5.0f) td[k] = td2[k];
            }
        } else if (st != 0 && L == sfc) {
            // A missing surface dew point falls back to B015; if that also fails, the level is
            // marked for filling.
            st = fetch("DWPT", Word("B015"), 4);
        }
        if (st != 0) {
            std::fill_n(profiles.field(m, 4), n, kMissingField);
            fillFlag = true;
        }
        for (int f : {5, 6}) {
            const char* code = f == 5 ? "UGRD" : "VGRD";
            st = fetch(code, L, f);
            // Surface wind falls back to the 10 m level.
            if (st != 0 && L == sfc) st = fetch(code, Word(" 10M"), f);
            if (st != 0) {
                std::fill_n(profiles.field(m, f), n, kMissingField);
                fillFlag = true;
            }
        }
    }
    core::logLine("GETPARCEL: # LEVELs = " + std::to_string(count));

    std::vector<float> col(size_t(count) * 6);
    float* P = col.data();
    float* Z = P + count;
    float* T = Z + count;
    float* D = T + count;
    float* U = D + count;
    float* V = U + count;
    // Filled data or computed heights mark the parcel as estimated. Missing pressures set neither
    // flag and are never filled.
    if (fillFlag) {
        core::logLine("GETPARCEL: FILLING DATA");
        ps.EstimatedParcelFlag = 1;
    }
    if (heightFlag) ps.EstimatedParcelFlag = 1;
    // Only then is each point gathered into the scratch column, filled and written back. Pressure
    // is not written back, since nothing changes it.
    if (fillFlag || heightFlag) {
        for (size_t k = 0; k < n; ++k) {
            for (int m = 1; m <= count; ++m) {
                P[m - 1] = profiles.field(m, 1)[k];
                Z[m - 1] = profiles.field(m, 2)[k];
                T[m - 1] = profiles.field(m, 3)[k];
                D[m - 1] = profiles.field(m, 4)[k];
                U[m - 1] = profiles.field(m, 5)[k];
                V[m - 1] = profiles.field(m, 6)[k];
            }
            if (fillFlag) {
                // Temperature is filled first, so the dew-point fill reads filled temperatures for
                // its T - 30 levels.
                fillColumn(T, P, T, count, false);
                fillColumn(D, P, T, count, true);
                fillColumn(U, P, T, count, false);
                fillColumn(V, P, T, count, false);
            }
            if (heightFlag) {
                auto tv = [&](int i) { return double(TV(T[i], D[i], P[i])); };
                auto usable = [&](int i) {
                    return !core::isMissing(P[i]) && !core::isMissing(T[i]) && !core::isMissing(D[i]) &&
                           P[i] > 0.0f;
                };
                // Below the first known height, each level is the one above less the layer
                // thickness, walking down so each new height feeds the next. With no known height
                // at all, nothing is computed.
                int first = 0;
                while (first < count && core::isMissing(Z[first])) ++first;
                // Below the first known height (a surface without a stored
                // height): downward from the level above.
                for (int i = first - 1; i >= 0 && first < count; --i)
                    if (usable(i) && usable(i + 1))
                        Z[i] = float(Z[i + 1] - thickness(tv(i), tv(i + 1), P[i], P[i + 1]));
                // Upward, a missing height is the one below plus the thickness, so a run of
                // missing levels fills in turn. 1000 m at 850 hPa with Tv 0 up to 700 hPa gives
                // 1000 + 7995.1 x ln(850/700) = 2552 m. A level lacking usable p, T or Td stays
                // missing and ends the run.
                for (int i = 1; i < count; ++i)
                    if (core::isMissing(Z[i]) && !core::isMissing(Z[i - 1]) && usable(i - 1) && usable(i))
                        Z[i] = float(Z[i - 1] + thickness(tv(i - 1), tv(i), P[i - 1], P[i]));
            }
            for (int m = 1; m <= count; ++m) {
                profiles.field(m, 2)[k] = Z[m - 1];
                profiles.field(m, 3)[k] = T[m - 1];
                profiles.field(m, 4)[k] = D[m - 1];
                profiles.field(m, 5)[k] = U[m - 1];
                profiles.field(m, 6)[k] = V[m - 1];
            }
        }
    }
    core::traceEnd("GETPARCEL");
    return 0;
}

// Builds one point's sounding for the engine: pressure strictly decreasing, temperatures in
// Celsius, and levelIndex the 1-based place of givenLevel in it, or 0 when that level was dropped.
// Returns the number of kept levels, which can be below five.
int thermo::pointSounding(const ParcelProfiles& profiles, size_t point, Word givenLevel, float* p, float* z,
                          float* t, float* td, int& levelIndex) {
    const auto& levels = thermoState().parcelSettings.orderedLevels;
    const bool surfaceFirst = !levels.empty() && levels[0] == Word(" SFC");
    const float ps = profiles.field(1, 1)[point];
    levelIndex = 0;
    int count = 0;
    for (int m = 1; m <= profiles.levels; ++m) {
        const float pm = profiles.field(m, 1)[point];
        float tm = profiles.field(m, 3)[point], dm = profiles.field(m, 4)[point];
        const float zm = profiles.field(m, 2)[point];
        if (core::isMissing(pm) || core::isMissing(tm) || core::isMissing(dm) || core::isMissing(zm) ||
            !(pm > 0.0f))
            continue;
        // When the list starts at the surface, a level whose pressure is not below the surface
        // pressure lies underground and is dropped.
        if (m > 1 && surfaceFirst && !core::isMissing(ps) && !(pm < ps)) continue;  // under the ground
        // Keeps pressure strictly falling, as the engine's searches need; a level out of order is
        // dropped.
        if (count > 0 && !(pm < p[count - 1])) continue;  // not above the level below
        // Values above 180 are taken as Kelvin.
        if (tm > 180.0f) tm -= 273.16f;
        if (dm > 180.0f) dm -= 273.16f;
        p[count] = pm;
        z[count] = zm;
        t[count] = tm;
        td[count] = dm;
        ++count;
        // levels[m-1] is the code of profile level m, since orderedLevels holds the same first
        // count entries.
        if (size_t(m - 1) < levels.size() && levels[size_t(m - 1)] == givenLevel) levelIndex = count;
    }
    return count;
}

namespace {

// The argument of the engine's result list each selector stores.
int resultArgument(int selector) {
    // Indexed by selector. Entries 0 and 1 hold 0, as CAPE and CIN are read directly; selector 8
    // (PLCL) stores argument 17.
    static const int args[] = {0,  0,  9,  10, 11, 13, 15, 16, 17, 18, 19, 21, 20, 22, 23, 24,
                               25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41};
    return selector >= 2 && selector <= 30 ? args[selector] : 0;
}

// These are the selectors of HLPL, HLCL, HCCL, HLFC and HEQL, the heights that get converted to
// feet.
bool heightSelector(int s) { return s == 5 || s == 9 || s == 17 || s == 23 || s == 29; }

// CAPE and CIN get their own text and every other selector the AGL or ASL one. ESTIMATED is added
// to CAPE and CIN only.
std::string progressText(int selector) {
    const auto& ps = thermoState().parcelSettings;
    const char* heights = ps.AglHeightFlag == 1 ? "  CALCULATING (AGL) - PLEASE WAIT --"
                                                : "  CALCULATING (ASL) - PLEASE WAIT --";
    if (ps.EstimatedParcelFlag == 0) {
        if (selector == 1) return " CALCULATING CAPE - PLEASE WAIT --";
        if (selector < 0) return "  CALCULATING CINH - PLEASE WAIT --";
        return heights;
    }
    if (selector == 1) return "  CALCULATING ESTIMATED CAPE - PLEASE WAIT --";
    if (selector < 0) return "  CALCULATING ESTIMATED CINH - PLEASE WAIT --";
    return heights;
}

}  // namespace

void CALCCAPE(std::span<float> out, const ParcelProfiles& profiles, Word level, int selector) {
    core::traceStart("CALCCAPE");
    auto& ps = thermoState().parcelSettings;
    const char mode = mapsState().sectionAndDisplayState.DisplayModeChar;
    // In display modes X and T the parcel is always the given level.
    if (mode == 'X' || mode == 'T') ps.ParcelChoice = 3;
    // The dialog is a window of its own over the panel, so the panel's
    // picture needs no saving and restoring around it. Whether it could be
    // shown does not matter to the calculation.
    auto& dialog = platform::progressDialog();
    std::string dialogError;
    dialog.show(118, "Convective Parameter Progress", "Calculating Convective Parameters...Please Wait", 1,
                100, dialogError);
    WTQAVLN(5, core::fmtA("CALCULATING - PLEASE WAIT...", 80));
    const bool feet = settingsState().settingsStore.FeetUnitsFlag;
    const size_t n = profiles.n();
    const int levels = profiles.levels;
    // At least one level is allocated, so the column has storage even for an empty profile set.
    std::vector<float> col(size_t(std::max(levels, 1)) * 4);
    float* p = col.data();
    float* z = p + levels;
    float* t = z + levels;
    float* td = t + levels;
    const std::string text = progressText(selector);
    int shown = -1;
    ParcelResultSet r;
    size_t done = 0;
    // The first index in the outer loop, as the progress counts the points.
    for (int i = 1; i <= profiles.nx; ++i) {
        for (int j = 1; j <= profiles.ny; ++j) {
            // Points are stored row by row with i fastest but visited with i outermost. The
            // progress counts visits, so the order does not change it.
            const size_t k = size_t(j - 1) * size_t(profiles.nx) + size_t(i - 1);
            ++done;
            // Percent of points done, redrawn only when it changes: 3 of 300 points gives int(1.1)
            // = 1.
            const int percent = int(100.0 * double(done) / double(n) + 0.1);
            if (percent != shown) {
                shown = percent;
                if (!dialog.setProgress(percent, dialogError))
                    core::logLine("CALCCAPE: ERROR WDialogPutProgressBar = " + dialogError);
                WTQAVLN(5, text + core::fmtI(percent, 3) + "% COMPLETED");
            }
            int index = 0;
            const int count = pointSounding(profiles, k, level, p, z, t, td, index);
            // givenLevelIndex is shared state that keeps the last index found, so a point without
            // the level gets an earlier point's index. The engine reads it only for ParcelChoice
            // 3, which is caught next.
            if (index > 0) thermoState().givenLevelIndex = index;
            if (ps.ParcelChoice == 3 && index == 0) {
                out[k] = kMissingField;  // the given level lies under the ground here
                continue;
            }
            const int st =
                CALCCONVECT(selector, ps.AglHeightFlag, p, t, td, z, count, thermoState().givenLevelIndex, r);
            float v;
            if (selector == 1) {
                // No LFC gives -1 for CAPE and 1 for CIN, whatever was computed.
                v = st == 1 ? -1.0f : r.cape;
            } else if (selector < 0) {
                v = st == 1 ? 1.0f : r.cin;
            } else {
                v = parcelResult(r, resultArgument(selector));
                // Only heights that were found are converted at 3.28 ft per m; -9999.0 and the
                // missing field pass unchanged.
                if (feet && heightSelector(selector) && v > -999.0f && v < 1.0e30f) v *= 3.28f;
            }
            out[k] = v;
        }
    }
    dialog.hide();
    // The result set kept is that of the last point analysed; points skipped above do not change
    // it.
    thermoState().parcelResultSet = r;
    core::traceEnd("CALCCAPE");
}

// CPOS gives 1 and CNEG -1. The list gives 2 to 30 in order (PLCL 8, MPCL 30), and anything else
// gives 0.
int thermo::stabilitySelectorOf(Word code) {
    static const char* const codes[] = {"PLPL", "TLPL", "DLPL", "HLPL", "THLP", "TELP", "PLCL", "HLCL",
                                        "TLCL", "DLCL", "MLCL", "THLC", "TELC", "PCCL", "TCCL", "HCCL",
                                        "THCC", "TECC", "PLFC", "TLFC", "DLFC", "HLFC", "THLF", "TELF",
                                        "PEQL", "TEQL", "DEQL", "HEQL", "MPCL"};
    if (code == Word("CPOS")) return 1;
    if (code == Word("CNEG")) return -1;
    for (int s = 0; s < 29; ++s)
        if (code == Word(codes[s])) return s + 2;
    return 0;
}

int GETSTAB(Word code, std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour) {
    core::traceStart("GETSTAB");
    WTQAVLN(0, core::fmtA("CALCULATING - PLEASE WAIT...", 80));
    auto& pause = griddataState().fieldRequestControl.NotFoundPauseSwitch;
    // The not-found pause is held off for the whole calculation and set again on every path before
    // returning.
    pause = 0;
    int st = 0;
    if (code == Word("LIFT") || code == Word("LNDX")) {
        st = CALCLIFT(out, nx, ny, hour);
    } else if (code == Word("SHOW")) {
        st = CALCSHOW(out, nx, ny, hour);
    } else if (code == Word("SWET")) {
        st = CALCSWET(out, nx, ny, hour);
    } else if (code == Word("KINX")) {
        st = CALCKINDX(out, nx, ny, hour);
    } else if (code == Word("TOTL")) {
        st = CALCTOTL(out, nx, ny, hour);
    } else if (code == Word("CTOT")) {
        st = CALCCTOTL(out, nx, ny, hour);
    } else if (code == Word("VTOT")) {
        st = CALCVTOTL(out, nx, ny, hour);
    } else {
        const int selector = stabilitySelectorOf(code);
        // BRCH has no selector but needs the same profiles.
        if (selector != 0 || code == Word("BRCH")) {
            ParcelProfiles profiles;
            // Profiles are built anew on each call, and a status of 1 or 2 is returned unchanged;
            // after CALCCAPE the status stays 0.
            st = GETPARCEL(profiles, nx, ny, hour, 1);
            if (st == 1) {
                core::logLine("UNABLE TO CALCULATE PARAMETER - ");
                core::logLine("UNABLE TO OPEN FILE");
            } else if (st == 2) {
                core::logLine("UNABLE TO CALCULATE PARAMETER - ");
                core::logLine("NOT ENOUGH LEVELS");
            } else if (code == Word("BRCH")) {
                st = CALCBRCH(out, profiles, level, hour);
            } else {
                thermoState().StabilitySelector = selector;
                CALCCAPE(out, profiles, level, selector);
            }
        } else {
            // 301 is returned for a code that no branch handles.
            st = 301;
        }
    }
    pause = 1;
    core::traceEnd("GETSTAB");
    return st;
}

}  // namespace kest
