// The Brunt-Vaisala frequency of a layer and its three operator words.
#include "dynamics/brunt_vaisala.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "dynamics/internal.h"
#include "dynamics/vertical_levels.h"
#include "griddata/field_request.h"
#include "griddata/state.h"
#include "language/word_registry.h"
#include "maps/state.h"
#include "settings/state.h"

namespace kest {
namespace {

// Used as dz = kHypsometric * T * dp / pm, the hypsometric depth in metres of a layer from its
// mean temperature T in K.
constexpr double kHypsometric = 29.271399;  // R/g, m/K
// Turns N into its period 2π/N for mode 3.
constexpr double kTwoPi = 6.2831855;

enum class Kind { Pressure, Isentropic, Height };
// Only the first character decides: 'I' means isentropic, 'H' means height, and every other level
// is a pressure level.
Kind kindOf(Word level) {
    if (level.at(0) == 'I') return Kind::Isentropic;
    if (level.at(0) == 'H') return Kind::Height;
    return Kind::Pressure;
}

// One field at one level, single level and hour, through the field request.
int fetch(Word code, Word level, std::vector<float>& out, int32_t nx, int32_t ny, bool quiet) {
    auto& fs = griddataState().fieldSelection;
    const size_t n = size_t(nx) * size_t(ny);
    // The request is given room for four grids, but only the first n values are kept.
    std::vector<float> slots(4 * n);
    // These writes change the shared field selection; CALCBVF saves it and restores it on each
    // exit after it is saved.
    fs.CurrentLevelCode = level;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    // st goes in carrying the quiet flag and comes back as the request's status.
    int32_t st = quiet ? kQuietRequest : 0;
    GRDGET(code, slots, nx, ny, st);
    out.assign(slots.begin(), slots.begin() + long(n));
    return st;
}

}  // namespace

// Writes into the k-th grid (1-based) of grids: mode 1 gives N², mode 2 gives N, and mode 3 gives
// the period 2π/N. Any other mode computes but writes nothing. The layer comes from the field
// selection or from the section level list.
void CALCBVF(std::span<float> grids, int32_t nx, int32_t ny, int mode, int k, int levelPass,
             int32_t& status) {
    auto& fs = griddataState().fieldSelection;
    const FieldSelection saved = fs;
    const size_t n = size_t(nx) * size_t(ny);
    status = 0;
    // Bad sizes return status 0 with grids untouched.
    if (nx < 1 || ny < 1 || k < 1 || grids.size() < size_t(k) * n) return;
    std::span<float> out = grids.subspan(size_t(k - 1) * n, n);
    // Fills the output with missing values only for modes 1..3, restores the selection and leaves
    // status at 0.
    auto allMissing = [&](const std::string& why) {
        core::logLine("CALCBVF: " + why);
        if (mode >= 1 && mode <= 3) std::fill(out.begin(), out.end(), kMissing);
        fs = saved;
    };

    // 2. The layer.
    Word l1 = fs.LayerLevels[0], l2 = fs.LayerLevels[1];
    const auto& sd = mapsState().sectionAndDisplayState;
    // Unless both section modes are 1, the layer is two consecutive entries of the section level
    // list. Example: levelPass 2 takes list[1] and list[2], so the list must hold at least three
    // levels.
    if (!(sd.CrossSectionMode == 1 && sd.TimeSectionMode == 1)) {
        const auto& list = griddataState().sectionLevelList.levels;
        if (levelPass < 1 || size_t(levelPass) + 1 > list.size()) {
            allMissing("SECTION LEVEL " + std::to_string(levelPass + 1) +
                       " IS NOT IN THE SECTION'S LEVEL LIST");
            return;
        }
        l1 = list[size_t(levelPass - 1)];
        l2 = list[size_t(levelPass)];
        fs.LayerLevels = {l1, l2};
    }
    const Kind kind = kindOf(l1);
    // A layer whose two levels are of different kinds has no single depth rule.
    if (kind != kindOf(l2)) {
        allMissing("THE LAYER " + l1.str() + "/" + l2.str() + " JOINS LEVELS OF TWO KINDS");
        return;
    }

    // 3-4. Depth, and the potential temperature of the upper level less
    // that of the lower one, at every point.
    std::vector<float> dz(n, kMissing), dTheta(n, kMissing), meanTheta(n, kMissing);
    int32_t st = 0;
    if (kind == Kind::Height) {
        const int h1 = dynamics::levelDigits(l1), h2 = dynamics::levelDigits(l2);
        if (h1 < 0 || h2 < 0) {
            allMissing("THE LAYER " + l1.str() + "/" + l2.str() + " HAS NO HEIGHTS");
            return;
        }
        // Each unit of the level digits counts 30.48 m in feet units, else 100 m. Example:
        // H010/H020 is 10 × 100 = 1000 m deep.
        const double unit = settingsState().settingsStore.FeetUnitsFlag ? 30.48 : 100.0;
        std::fill(dz.begin(), dz.end(), float(std::abs(h1 - h2) * unit));
    } else if (kind == Kind::Isentropic) {
        const int t1 = dynamics::levelDigits(l1), t2 = dynamics::levelDigits(l2);
        if (t1 < 0 || t2 < 0) {
            allMissing("THE LAYER " + l1.str() + "/" + l2.str() + " HAS NO POTENTIAL TEMPERATURES");
            return;
        }
        std::vector<float> p1(n), p2(n);
        int32_t s1 = 0, s2 = 0;
        // MAKTHT is given the three characters after 'I', so "I300" passes "300".
        MAKTHT(Word("PRES"), p1, 1, l1.str().substr(1, 3), fs.ForecastHour, nx, ny, s1);
        MAKTHT(Word("PRES"), p2, 1, l2.str().substr(1, 3), fs.ForecastHour, nx, ny, s2);
        if (s1 != 0 || s2 != 0) {
            allMissing("NO PRESSURE ON THE ISENTROPIC LEVELS " + l1.str() + "/" + l2.str());
            return;
        }
        // The depth is hypsometric, with the mean temperature taken as thetaMean ×
        // (pm/1000)^kappa, the layer's temperature on the mean potential temperature.
        const double thetaMean = 0.5 * (t1 + t2);
        for (size_t i = 0; i < n; ++i) {
            if (core::isMissing(p1[i]) || core::isMissing(p2[i])) continue;
            const double pm = 0.5 * (p1[i] + p2[i]), dp = std::fabs(double(p1[i]) - p2[i]);
            if (pm > 0.0)
                dz[i] = float(dp / pm * std::pow(0.001 * pm, core::kKappa) * kHypsometric * thetaMean);
        }
        // The difference is unsigned, so the order of the two levels does not matter for
        // isentropic layers.
        std::fill(dTheta.begin(), dTheta.end(), float(std::abs(t1 - t2)));
        std::fill(meanTheta.begin(), meanTheta.end(), float(thetaMean));
    }
    if (kind != Kind::Isentropic) {
        // upperSecond: +1 where the second level lies above the first, -1
        // where below, 0 where that cannot be told.
        std::vector<float> upperSecond(n, 0.0f);
        if (kind == Kind::Height) {
            std::fill(upperSecond.begin(), upperSecond.end(),
                      float(dynamics::levelDigits(l2) > dynamics::levelDigits(l1) ? 1 : -1));
        } else {
            std::vector<float> z1, z2;
            // Heights are asked for quietly. If either is lacking, the depth comes from pressure
            // and temperature instead, and those failures are reported.
            if (fetch(Word("HGHT"), l1, z1, nx, ny, true) == 0 &&
                fetch(Word("HGHT"), l2, z2, nx, ny, true) == 0) {
                for (size_t i = 0; i < n; ++i) {
                    if (core::isMissing(z1[i]) || core::isMissing(z2[i])) continue;
                    dz[i] = std::fabs(z1[i] - z2[i]);
                    upperSecond[i] = z2[i] > z1[i] ? 1.0f : z2[i] < z1[i] ? -1.0f : 0.0f;
                }
            } else {
                std::vector<float> p1, p2, t1, t2;
                fetch(Word("PRES"), l1, p1, nx, ny, false);
                fetch(Word("PRES"), l2, p2, nx, ny, false);
                fetch(Word("TMPK"), l1, t1, nx, ny, false);
                fetch(Word("TMPK"), l2, t2, nx, ny, false);
                for (size_t i = 0; i < n; ++i) {
                    if (core::isMissing(p1[i]) || core::isMissing(p2[i]) || core::isMissing(t1[i]) ||
                        core::isMissing(t2[i]))
                        continue;
                    const double pm = 0.5 * (p1[i] + p2[i]), tm = 0.5 * (t1[i] + t2[i]);
                    if (pm > 0.0) dz[i] = float(kHypsometric * tm * std::fabs(double(p1[i]) - p2[i]) / pm);
                    // The level with the lower pressure is the upper one.
                    upperSecond[i] = p2[i] < p1[i] ? 1.0f : p2[i] > p1[i] ? -1.0f : 0.0f;
                }
            }
        }
        std::vector<float> th1, th2;
        fetch(Word("THTA"), l1, th1, nx, ny, false);
        st = fetch(Word("THTA"), l2, th2, nx, ny, false);
        if (th1.size() == n && th2.size() == n) {
            for (size_t i = 0; i < n; ++i) {
                if (core::isMissing(th1[i]) || core::isMissing(th2[i])) continue;
                meanTheta[i] = 0.5f * (th1[i] + th2[i]);
                // Multiplying by upperSecond makes the difference upper minus lower. Where the
                // order is unknown it is 0, so N² is 0: mode 1 writes 0, and modes 2 and 3 write
                // missing.
                dTheta[i] = (th2[i] - th1[i]) * upperSecond[i];
            }
        }
    }

    // 5-6. N^2, N, the period.
    long unusable = 0;
    for (size_t i = 0; i < n; ++i) {
        float r = kMissing;
        if (!core::isMissing(dz[i]) && !core::isMissing(dTheta[i]) && !core::isMissing(meanTheta[i]) &&
            dz[i] != 0.0f && meanTheta[i] != 0.0f) {
            // Example: θ 300 K and 303 K over 1000 m gives N² = 9.80616 × 3 / (1000 × 301.5) ≈
            // 9.76e-5 s⁻², N ≈ 0.00988 s⁻¹, and a period of about 636 s.
            const double n2 = core::kGravity * dTheta[i] / (double(dz[i]) * meanTheta[i]);
            // Mode 1 keeps a negative N² (an unstable layer); N and the period need a positive N²
            // and are missing otherwise.
            if (mode == 1)
                r = float(n2);
            else if (n2 > 0.0)
                r = float(mode == 2 ? std::sqrt(n2) : kTwoPi / std::sqrt(n2));
        } else {
            ++unusable;
        }
        if (mode >= 1 && mode <= 3) out[i] = r;
    }
    if (unusable > 0)
        core::logLine("CALCBVF: " + std::to_string(unusable) + " POINTS OF THE LAYER " + l1.str() + "/" +
                      l2.str() + " HAVE NO DEPTH OR NO MEAN POTENTIAL TEMPERATURE");
    // The status is that of the upper level's potential temperature request; it stays 0 for
    // isentropic layers.
    status = st;
    fs = saved;
}

}  // namespace kest

namespace kest::dynamics {
namespace {

// Handles BVFS, BVFQ and BVFP by computing the frequency into the next free grid of the
// evaluator's stack and labelling that slot with the word.
WordOutcome bruntVaisalaWord(OperatorWordCall& call) {
    const int c = call.count;
    const size_t n = size_t(std::max(call.nx, 0)) * size_t(std::max(call.ny, 0));
    const int mode = call.word == Word("BVFS") ? 1 : call.word == Word("BVFQ") ? 2 : 3;
    // The count is advanced before the room test, so the evaluator sees the overflow and reports
    // it.
    call.count = c + 1;
    // A stack without room: the evaluator reports it.
    if (c + 1 > int(call.slotLabels.size()) || c + 1 > call.maxSlots ||
        size_t(c + 1) * n > call.gridStack.size())
        return WordOutcome::Next;
    int32_t st = 0;
    // Slot c + 1 is 1-based, which is the grid at index c of the stack.
    CALCBVF(call.gridStack, call.nx, call.ny, mode, c + 1, griddataState().requestedFieldRecord.levelPass,
            st);
    call.slotLabels[size_t(c)] = call.word;
    return WordOutcome::Next;
}

}  // namespace

// Binds the three words to one handler; the word itself chooses the mode.
void registerBruntVaisalaWords() {
    auto& r = language::wordRegistry().operatorWords;
    for (const char* w : {"BVFS", "BVFQ", "BVFP"}) r.add(language::WordKey::word(w), bruntVaisalaWord);
}

}  // namespace kest::dynamics
