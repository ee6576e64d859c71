/*
 * Wraps the field, theta-e and map-constant fetches so that each failure writes one not-found line
 * to the log and message row 2 and returns 301. It also reads the level list of the open file,
 * ordering it into pressure levels, and forms whole-grid derivatives and interior advection over
 * the grid-distance field. SAVLVTM is called before every read of the level list.
 */
#include "dynamics/field_access.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "core/textio.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "gridmath/finite_differences.h"
#include "gridmath/state.h"
#include "maps/map_constants.h"
#include "messages/message_rows.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"

namespace kest::dynamics {
namespace {

// The line is padded to 90 characters, and the hour is written three wide, so hour 6 appears as "
// 6".
int32_t notFound(Word code, Word level, int16_t hour) {
    const std::string line = core::fmtA(" ---- " + code.str() + " " + level.str() + " " +
                                            core::fmtI(hour, 3) + " NOT FOUND - TRY AGAIN  ----  ",
                                        90);
    core::logLine(line);
    WTQAVLN(2, line);
    return kFieldNotFound;
}

}  // namespace

int32_t fetchField(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx, int32_t ny) {
    if (thermo::fetchField(code, level, hour, out, nx, ny) == 0) return 0;
    return notFound(code, level, hour);
}

int32_t fetchThetaE(Word level, int16_t hour, int form, std::span<float> out, int32_t nx, int32_t ny) {
    thermo::SelectionGuard keep;
    if (THETAE(out, nx, ny, level, hour, form) == 0) return 0;
    // Form 1 is reported as "THTE"; any other form is reported as "THTS".
    return notFound(Word(form == 1 ? "THTE" : "THTS"), level, hour);
}

int32_t fetchMapField(Word code, std::span<float> out) {
    int32_t status = 0;
    MPFLTN(out, code, status);
    if (status == 0) return 0;
    // Map constants have no level or hour, so the failure is reported at " SFC" and hour 0.
    return notFound(code, Word(" SFC"), 0);
}

float rowInterval() {
    const float d = gridmathState().gridIntervals.ConstantRowInterval;
    // Intervals below 1e-20, including zero, negatives and NaN, give 0, which tells the y
    // derivatives to use the grid-distance field instead.
    return d >= 1.0e-20f ? d : 0.0f;
}

bool fileLevels(std::vector<Word>& levels) {
    char written = '0';
    SAVLVTM(written);
    return griddata::readDisplayLevels(levels);
}

bool pressureLevels(std::vector<Word>& levels, std::vector<float>& pressures) {
    levels.clear();
    pressures.clear();
    std::vector<Word> codes;
    if (!fileLevels(codes)) {
        core::logLine(" ****ERROR OPENING CURRLEV.DSP");
        return false;
    }
    // The buffers are at least kLevelListSize long, so ORDERLEVELNONBL has its full room even when
    // the file lists fewer codes.
    std::vector<LevelCode> list(size_t(std::max<size_t>(kLevelListSize, codes.size())));
    std::vector<LevelCode> ordered(list.size());
    std::vector<int32_t> whole(list.size());
    std::copy(codes.begin(), codes.end(), list.begin());
    int count = 0;
    ORDERLEVELNONBL(list, int(codes.size()), ordered, whole, count, 1);
    // Only the first count ordered entries are kept, and whole supplies their pressures as whole
    // numbers.
    for (int k = 0; k < count; ++k) {
        levels.push_back(ordered[size_t(k)]);
        pressures.push_back(float(whole[size_t(k)]));
    }
    return true;
}

int indexOf(const std::vector<Word>& levels, Word level) {
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? -1 : int(it - levels.begin());
}

bool pressureOfCode(Word code, int32_t& pressure) {
    const std::string s = code.str();
    size_t k = 0;
    while (k < 4 && s[k] == ' ') ++k;
    // A code of four blanks has no digits and is rejected.
    if (k == 4) return false;
    int32_t v = 0;
    for (; k < 4; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
        v = v * 10 + (s[k] - '0');
    }
    // "0000" yields 0 and is rejected; " 850" yields 850.
    if (v <= 0) return false;
    pressure = v;
    return true;
}

}  // namespace kest::dynamics

namespace kest::dynamics {

std::vector<float> ddx(const std::vector<float>& field, const std::vector<float>& d, int32_t nx, int32_t ny) {
    std::vector<float> out(field.size(), kMissing);
    DDX(field.data(), out.data(), d.data(), nx, ny, 1, int16_t(nx), 1, int16_t(ny));
    return out;
}

std::vector<float> ddy(const std::vector<float>& field, const std::vector<float>& d, int32_t nx, int32_t ny) {
    std::vector<float> out(field.size(), kMissing);
    DDY(field.data(), out.data(), d.data(), nx, ny, 1, int16_t(nx), 1, int16_t(ny));
    return out;
}

void advectInterior(std::vector<float>& r, const std::vector<float>& u, const std::vector<float>& v,
                    const std::vector<float>& d, int32_t nx, int32_t ny) {
    const float dyRow = rowInterval();
    // The copy keeps every stencil reading the original R, so the edge rows and columns of the
    // copy still hold R when it is swapped back.
    std::vector<float> a(r);
    // The 1-based (i, j) maps to a row-major index: (2, 3) with nx = 10 gives 21.
    auto at = [nx](int i, int j) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); };
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 1; ++i) {
            const size_t p = at(i, j);
            const float e = r[at(i + 1, j)], w = r[at(i - 1, j)], nn = r[at(i, j + 1)], s = r[at(i, j - 1)];
            // The positive row interval serves in y; otherwise the local grid distance serves in
            // both directions.
            const float dx = d[p], dy = dyRow > 0.0f ? dyRow : d[p];
            // Distances below 1 m, including NaN, which fails the >= test, mark the point missing.
            if (isMissing(e) || isMissing(w) || isMissing(nn) || isMissing(s) || isMissing(u[p]) ||
                isMissing(v[p]) || !(dx >= 1.0f) || !(dy >= 1.0f) || isMissing(dx)) {
                a[p] = kMissing;
                continue;
            }
            // For example, u = 10, e − w = 2 and dx = 1000 give an x term of 0.01, with v = 0 the
            // result is −0.01.
            a[p] = -(u[p] * (e - w) / (2.0f * dx) + v[p] * (nn - s) / (2.0f * dy));
        }
    r.swap(a);
}

}  // namespace kest::dynamics
