// Fields on constant-height and constant-sigma levels: each point is placed
// in the layer of pressure levels whose heights (or sigma values) bracket
// the requested one, and the field is interpolated linearly in height (or
// sigma) between the layer's two levels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "dynamics/field_access.h"
#include "dynamics/internal.h"
#include "dynamics/vertical_levels.h"
#include "griddata/field_reader.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "settings/state.h"
#include "thermo/grid_builders.h"

namespace kest {
namespace {

// The codes that fieldAt hands to MIXR together with the code itself, rather than reading them as
// stored.
bool isMoistureCode(Word c) {
    return c.isOneOf(
        {"WBPT", "DPDP", "LVAP", "SPFH", "SDEF", "SMIX", "MIXR", "SVPR", "VAPR", "RELH", "DWPT"});
}

// The display kind passed to ORDERLEVELNONBL. A cross-section mode above 1 is checked before the
// time-section mode, so it wins when both are set; otherwise the kind is 1.
int displayKind() {
    const auto& s = mapsState().sectionAndDisplayState;
    if (s.CrossSectionMode > 1) return kDisplayCrossSection;
    if (s.TimeSectionMode > 1) return kDisplayTimeSection;
    return 1;
}

// The field of code at one listed pressure level, as the two builders read
// it: "PRES" the level's pressure, "THTA" and the moisture codes through
// their routines, anything else as stored ("TEMP" and "TMPK" in kelvin).
int fieldAt(Word code, Word level, int32_t pressure, int16_t hour, std::vector<float>& out, int32_t nx,
            int32_t ny) {
    // out is resized here, so callers may pass empty vectors and reuse them from layer to layer.
    const size_t n = size_t(nx) * size_t(ny);
    out.resize(n);
    // Every point gets the listed pressure of the level, so "PRES" needs no read and never fails.
    if (code == Word("PRES")) {
        std::fill(out.begin(), out.end(), float(pressure));
        return 0;
    }
    if (code == Word("THTA")) return THETA(out, nx, ny, level, hour);
    if (isMoistureCode(code)) return MIXR(out, nx, ny, level, hour, code);
    int32_t st = 0;
    // "TMPK" is read through the "TEMP" entry; the read's status goes back unchanged.
    GETIT(code == Word("TMPK") ? Word("TEMP") : code, out, level, hour, st);
    return st;
}

// The pressure levels of the level list, from the bottom.
bool listedPressureLevels(std::vector<Word>& codes, std::vector<int32_t>& pressures) {
    // On an unreadable level list the error is logged here and false is returned; the caller
    // supplies the reason text.
    std::vector<Word> listed;
    if (!dynamics::fileLevels(listed)) {
        core::logLine(" ****ERROR OPENING CURRLEV.DSP");
        return false;
    }
    // Output buffers of the full list size; only the first count entries are kept below.
    std::vector<LevelCode> ordered(kLevelListSize);
    std::vector<int32_t> p(kLevelListSize);
    int count = 0;
    ORDERLEVELNONBL(listed, int(listed.size()), ordered, p, count, displayKind());
    codes.assign(ordered.begin(), ordered.begin() + count);
    pressures.assign(p.begin(), p.begin() + count);
    return true;
}

// Point classes of the bracketing.
enum : uint8_t { kOpen = 0, kBelowGround = 1, kAboveTop = 2, kBracketed = 3 };

// Interpolates the field into out at the bracketed points of every recorded
// layer, f = f_m + (x_t - x_m)(f_m+1 - f_m)/(x_m+1 - x_m) with x the
// coordinate (height or sigma) of each level at the point. Status 0, or that
// of a field that could not be had.
template <class Coordinate>
int interpolateLayers(Word code, const std::vector<Word>& codes, const std::vector<int32_t>& pressures,
                      const std::vector<int>& layerOf, const std::vector<uint8_t>& cls,
                      const std::vector<bool>& used, double target, Coordinate coordinate, int16_t hour,
                      std::vector<float>& out, int32_t nx, int32_t ny, std::string& why) {
    // n comes from out, so out must already hold nx*ny values.
    const size_t n = out.size();
    // Builds the reason from the code and the level's text and passes the status through, so that
    // each failure returns in one line.
    auto unread = [&](Word c, int m, int st) {
        why = c.str() + " AT " + codes[size_t(m)].str() + " CANNOT BE READ";
        return st;
    };
    std::vector<float> fLo, fUp, xLo, xUp;
    int loaded = -1;  // the level whose field is in fUp
    // Layer m runs from listed level m to m + 1, so the last level only ever serves as a top.
    for (int m = 0; m + 1 < int(codes.size()); ++m) {
        // A layer that brackets no point is skipped, so its fields are never read.
        if (!used[size_t(m)]) continue;
        // When consecutive layers are both used, the upper field of the last layer becomes this
        // layer's lower field. For example, with layers 2 and 3 in use, level 3 is read once. The
        // old fLo lands in fUp and is then overwritten.
        if (loaded == m) {
            fLo.swap(fUp);
        } else {
            const int st = fieldAt(code, codes[size_t(m)], pressures[size_t(m)], hour, fLo, nx, ny);
            if (st != 0) return unread(code, m, st);
        }
        const int st = fieldAt(code, codes[size_t(m + 1)], pressures[size_t(m + 1)], hour, fUp, nx, ny);
        if (st != 0) return unread(code, m + 1, st);
        loaded = m + 1;
        // A failed coordinate is reported as "HGHT" with status 301. sigmaAt always succeeds, so
        // this arises only for heights.
        if (!coordinate(m, xLo)) return unread(Word("HGHT"), m, 301);
        if (!coordinate(m + 1, xUp)) return unread(Word("HGHT"), m + 1, 301);
        for (size_t i = 0; i < n; ++i) {
            // Each bracketed point is written by exactly one layer, the one recorded in layerOf.
            if (cls[i] != kBracketed || layerOf[i] != m) continue;
            if (core::isMissing(fLo[i]) || core::isMissing(fUp[i])) {
                out[i] = kMissing;
                continue;
            }
            // With target 1500, xLo 1000, xUp 2000, fLo 10 and fUp 20, the result is 10 +
            // 500*10/1000 = 15. The strict bracketing keeps the denominator from being zero.
            out[i] =
                float(fLo[i] + (target - xLo[i]) * (double(fUp[i]) - fLo[i]) / (double(xUp[i]) - xLo[i]));
        }
    }
    return 0;
}

}  // namespace

void GETCONSTHGHT(Word code, std::span<float> grids, int k, int32_t nx, int32_t ny, Word level, int16_t hour,
                  int32_t& status, std::string* reason) {
    const size_t n = size_t(nx) * size_t(ny);
    auto& fs = griddataState().fieldSelection;
    // Restored once all level reads are done, on success and on a failed interpolation alike.
    const Word savedLevel = fs.CurrentLevelCode;
    status = 0;
    std::string why;
    // Logs only when a reason was set, so the early argument check fails silently. The reason is
    // copied out only if a pointer was given.
    auto fail = [&](int32_t st) {
        if (!why.empty()) core::logLine(" " + code.str() + " " + level.str() + ": " + why);
        if (reason) *reason = why;
        status = st;
    };
    std::vector<Word> codes;
    std::vector<int32_t> pressures;
    // A negative digit count marks an unusable level. Otherwise the target height is 100 units per
    // digit, so 15 gives 1500.
    const int digits = dynamics::levelDigits(level);
    // grids must hold at least k slots of n values.
    if (digits < 0 || grids.size() < size_t(k) * n) {
        fail(301);
        return;
    }
    if (!listedPressureLevels(codes, pressures)) {
        why = "THE LEVEL LIST CURRLEV.DSP CANNOT BE READ";
        fail(301);
        return;
    }
    if (codes.size() < 2) {
        why = "THE FILE HAS FEWER THAN TWO PRESSURE LEVELS";
        fail(301);
        return;
    }
    // In feet mode every height read is multiplied by 3.28, so heights and the target H are
    // compared in the same unit.
    const bool feet = settingsState().settingsStore.FeetUnitsFlag;
    const double H = 100.0 * digits;
    const float scale = feet ? 3.28f : 1.0f;
    // Reads "HGHT" at listed level m, keeping missing values as they are. It returns false only
    // when the read fails.
    auto heightAt = [&](int m, std::vector<float>& z) {
        z.resize(n);
        int32_t st = 0;
        GETIT(Word("HGHT"), z, codes[size_t(m)], hour, st);
        if (st != 0) return false;
        if (feet)
            for (float& v : z)
                if (!core::isMissing(v)) v *= scale;
        return true;
    };

    // 2-3. The ground (the first listed level where no ground height is
    // stored) and the top.
    std::vector<uint8_t> cls(n, kOpen);
    std::vector<int> layerOf(n, -1);
    std::vector<float> zs(n), zTop;
    int32_t st = 0;
    // The ground is the stored surface height. Failing that it is the height of the bottom listed
    // level, and failing that it is missing everywhere, which puts no point below ground.
    GETIT(Word("HGHT"), zs, Word(" SFC"), hour, st);
    if (st == 0) {
        if (feet)
            for (float& v : zs)
                if (!core::isMissing(v)) v *= scale;
    } else if (!heightAt(0, zs)) {
        zs.assign(n, kMissing);
    }
    // A point is below ground when the ground is higher than the target, e.g. ground 1800 with H
    // 1500.
    for (size_t i = 0; i < n; ++i)
        if (!core::isMissing(zs[i]) && H < zs[i]) cls[i] = kBelowGround;
    // Only open points can be above the top. If the top level's heights cannot be read, no point
    // is.
    if (heightAt(int(codes.size()) - 1, zTop))
        for (size_t i = 0; i < n; ++i)
            if (cls[i] == kOpen && !core::isMissing(zTop[i]) && H > zTop[i]) cls[i] = kAboveTop;

    // 4. The layers.
    std::vector<bool> used(codes.size(), false);
    std::vector<float> zLo, zUp;
    bool haveUp = false;
    // The count of unclassed points lets the loop stop as soon as each point has been placed.
    size_t open = size_t(std::count(cls.begin(), cls.end(), uint8_t(kOpen)));
    for (int m = 0; m + 1 < int(codes.size()) && open > 0; ++m) {
        bool haveLo = false;
        if (haveUp) {
            zLo.swap(zUp);
            haveLo = true;
        } else {
            haveLo = heightAt(m, zLo);
        }
        haveUp = heightAt(m + 1, zUp);
        if (!haveLo || !haveUp) continue;  // a level without heights brackets nothing
        for (size_t i = 0; i < n; ++i) {
            if (cls[i] != kOpen || core::isMissing(zLo[i]) || core::isMissing(zUp[i])) continue;
            // The bracket is strict, so a point whose target equals a level's height belongs to no
            // layer and stays missing. Going from the bottom, the first layer that brackets a
            // point keeps it.
            if (zLo[i] < H && H < zUp[i]) {
                cls[i] = kBracketed;
                layerOf[i] = m;
                used[size_t(m)] = true;
                --open;
            }
        }
    }

    // 5-6. The field.
    std::vector<float> out(n, kMissing);
    st = interpolateLayers(code, codes, pressures, layerOf, cls, used, H, heightAt, hour, out, nx, ny, why);
    // fieldAt reads "HGHT" without the feet scaling, so an interpolated height field is converted
    // here.
    if (st == 0 && code == Word("HGHT") && feet)
        for (size_t i = 0; i < n; ++i)
            if (!core::isMissing(out[i])) out[i] *= scale;
    fs.CurrentLevelCode = savedLevel;
    if (st != 0) {
        fail(st);
        return;
    }
    // Slot k counts from 1, so it starts at (k - 1)*n.
    std::copy(out.begin(), out.end(), grids.begin() + long(size_t(k - 1) * n));
}

void GETCONSTSIGMA(Word code, std::span<float> grids, int k, int32_t nx, int32_t ny, Word level, int16_t hour,
                   int32_t& status, std::string* reason) {
    const size_t n = size_t(nx) * size_t(ny);
    auto& fs = griddataState().fieldSelection;
    const Word savedLevel = fs.CurrentLevelCode;
    status = 0;
    std::string why;
    auto fail = [&](int32_t st) {
        if (!why.empty()) core::logLine(" " + code.str() + " " + level.str() + ": " + why);
        if (reason) *reason = why;
        status = st;
    };
    std::vector<Word> listed;
    // The target sigma is the level's digit count, on the same 1000 p / p_sfc scale as sigmaAt.
    const int sigmaT = dynamics::levelDigits(level);
    if (sigmaT < 0 || grids.size() < size_t(k) * n) {
        fail(301);
        return;
    }
    if (!dynamics::fileLevels(listed)) {
        core::logLine(" ****ERROR OPENING CURRLEV.DSP");
        why = "THE LEVEL LIST CURRLEV.DSP CANNOT BE READ";
        fail(301);
        return;
    }
    std::vector<LevelCode> ordered(kLevelListSize);
    int count = 0;
    // This ordering includes " SFC", which is dropped below. The levels and the target are logged.
    ORDERLEVELSFC(listed, int(listed.size()), ordered, count);
    for (int l = 0; l < count; ++l) core::logLine("LEVELS = " + ordered[size_t(l)].str());
    core::logLine("getconstsigma: IGLVL 1 = " + core::fmtI(sigmaT, 4));
    // The pressure levels, from the bottom.
    std::vector<Word> codes;
    std::vector<int32_t> pressures;
    for (int l = 0; l < count; ++l) {
        if (ordered[size_t(l)] == Word(" SFC")) continue;
        codes.push_back(ordered[size_t(l)]);
        // The pressure is taken from the code's text, so " 850" gives 850.
        pressures.push_back(std::atoi(ordered[size_t(l)].str().c_str()));
    }
    if (codes.size() < 2) {
        why = "THE FILE HAS FEWER THAN TWO PRESSURE LEVELS";
        fail(301);
        return;
    }

    // 3. The surface pressure.
    std::vector<float> ps(n);
    int32_t st = 0;
    GETIT(Word("PRES"), ps, Word(" SFC"), hour, st);
    core::logLine("getconstsigma: IER = " + core::fmtI(st, 6));
    // A missing surface pressure gives status 1, not 301, since no sigma can be formed at any
    // point.
    if (st != 0) {
        core::logLine("NO SURFACE PRESSURE FOUND...UNABLE TO CALCULATE ");
        core::logLine("SIGMA LEVEL");
        fs.CurrentLevelCode = savedLevel;
        why = "THE FILE HAS NO SURFACE PRESSURE";
        fail(1);
        return;
    }
    core::logLine("getconstsigma: BOTTOM PRESSURE = " + codes[0].str());

    // Sigma of level m at every point: 1000 p / p_sfc.
    auto sigmaAt = [&](int m, std::vector<float>& s) {
        s.resize(n);
        const double p = pressures[size_t(m)];
        for (size_t i = 0; i < n; ++i)
            s[i] = (core::isMissing(ps[i]) || !(ps[i] > 0.0f)) ? kMissing : float(1000.0 * p / ps[i]);
        return true;
    };
    const double target = sigmaT;

    // 4. Between the ground and the bottom level: no value.
    std::vector<uint8_t> cls(n, kOpen);
    std::vector<int> layerOf(n, -1);
    std::vector<float> sLo, sUp;
    // Sigma falls upward. When the bottom level's sigma is below the target, the target lies
    // between the ground and that level and gets no value; for example, 925 hPa under 1000 hPa
    // gives 925, below a target of 950. Points with a missing surface pressure land here too.
    sigmaAt(0, sLo);
    for (size_t i = 0; i < n; ++i)
        if (core::isMissing(sLo[i]) || sLo[i] < target) cls[i] = kBelowGround;

    // 5. The layers.
    std::vector<bool> used(codes.size(), false);
    size_t open = size_t(std::count(cls.begin(), cls.end(), uint8_t(kOpen)));
    for (int m = 0; m + 1 < int(codes.size()) && open > 0; ++m) {
        // Both sigmas are recomputed each time; this costs no reads.
        sigmaAt(m, sLo);
        sigmaAt(m + 1, sUp);
        for (size_t i = 0; i < n; ++i) {
            if (cls[i] != kOpen) continue;
            // A strict bracket again: a target equal to a level's sigma, or above the top level,
            // leaves the point missing.
            if (sLo[i] > target && target > sUp[i]) {
                cls[i] = kBracketed;
                layerOf[i] = m;
                used[size_t(m)] = true;
                --open;
            }
        }
    }

    // 6-7. The field.
    std::vector<float> out(n, kMissing);
    st = interpolateLayers(code, codes, pressures, layerOf, cls, used, target, sigmaAt, hour, out, nx, ny,
                           why);
    fs.CurrentLevelCode = savedLevel;
    if (st != 0) {
        fail(st);
        return;
    }
    std::copy(out.begin(), out.end(), grids.begin() + long(size_t(k - 1) * n));
}

}  // namespace kest
