// GRDGET: level and hour modes, the dispatch of one fetch to the stored-field
// reader or a field builder, the layer and hour combinations, the request log
// and the not-found message.
#include "griddata/field_request.h"
#include "maps/state.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/derived_fields.h"
#include "griddata/field_reader.h"
#include "griddata/request_log.h"
#include "griddata/state.h"
#include "messages/message_rows.h"

namespace kest {
namespace {

// Operands above this count as missing in the combinations.
constexpr float kOperandMissing = 1.0e25f;

bool isMoistureCode(Word p) {
    return p.isOneOf(
        {"SPFH", "LVAP", "DPDP", "WBPT", "SVPR", "MIXR", "SMIX", "SDEF", "DWPT", "RELH", "VAPR"});
}

bool isStabilityCode(Word p) {
    return p.isOneOf({"THLF", "TELF", "THCC", "TECC", "BRCH", "TELP", "THLC", "TELC", "HEQL", "MPCL",
                      "DLCL", "THLP", "HLFC", "PEQL", "TEQL", "DEQL", "MLCL", "PLFC", "TLFC", "DLFC",
                      "HLPL", "PLCL", "HLCL", "TLCL", "CNEG", "PLPL", "TLPL", "DLPL", "CPOS", "PCCL",
                      "TCCL", "HCCL", "KINX", "TOTL", "VTOT", "CTOT", "LNDX", "LIFT", "SWET", "SHOW"});
}

bool planView() {
    const auto& s = mapsState().sectionAndDisplayState;
    return s.CrossSectionMode == 1 && s.TimeSectionMode == 1;
}

// How one fetch ended.
enum class Outcome {
    Found,             // the field is in its slot
    Failed,            // the not-found path: message, modes reset
    PathFailed,        // a height or sigma derivation failed: no message, the request is still logged
    IsentropicFailed,  // MAKTHT status 1 to 3: its own message, status 301
    EndNow,            // "THTE" not stored: status returned, nothing else
};
struct Fetch {
    Outcome outcome;
    int32_t status;
};

class Request {
  public:
    Request(Word code, std::span<float> grids, int32_t nx, int32_t ny)
        : P_(code), slots_(grids), nx_(nx), ny_(ny), n_(size_t(nx) * size_t(ny)) {}

    bool hasRoom(int k) const { return slots_.size() >= size_t(k) * n_; }
    std::span<float> slot(int k) { return slots_.subspan(size_t(k - 1) * n_, n_); }
    std::span<float> from(int k) { return slots_.subspan(size_t(k - 1) * n_); }
    bool surfaceFallback = false;  // "CAPE"/"CINH" came from " SFC"
    std::string pathFailure;       // why a height or sigma level could not be made

    // One fetch of the requested code at level L and hour H into slot k. A
    // field the file stores is fetched as stored; potential temperature and
    // the moisture fields are derived only where the file does not hold them.
    Fetch fetch(Word L, int16_t H, int k) {
        const Word P = P_;
        const char letter = L.at(0);
        if ((P == Word("THTA") || isMoistureCode(P)) && stored(P, L, H, k) == 0) return finish(k, 0);
        if (P == Word("THTA")) {
            const int32_t st = derive(DerivedRoutine::THETA, P, L, H, k);
            if (st == 0) return finish(k, 0);
            if (letter == 'H') return heightPath(P, L, H, k);
            if (letter == 'S') return sigmaPath(P, L, H, k);
            return {Outcome::Failed, st};
        }
        if (isMoistureCode(P)) {
            const int32_t st = derive(DerivedRoutine::MIXR, P, L, H, k);
            if (st == 0) return finish(k, 0);
            if (letter == 'H') return heightPath(P, L, H, k);
            if (letter == 'S') return sigmaPath(P, L, H, k);
            if (letter == 'I') return isentropicPath(L, H, k, st);
            return {Outcome::Failed, st};
        }
        const Word storedCode = P == Word("TMPK") ? Word("TEMP") : P;
        int32_t st = stored(storedCode, L, H, k);
        if (st == 0) return finish(k, 0);
        if (letter == 'H') return heightPath(storedCode, L, H, k);
        if (letter == 'S') return sigmaPath(storedCode, L, H, k);
        if (letter == 'I') return isentropicPath(L, H, k, st);
        if (P == Word("CAPE") || P == Word("CINH")) {
            st = stored(P, Word(" SFC"), H, k);
            if (st == 0) surfaceFallback = true;
            return finish(k, st);
        }
        if (P == Word("THTE")) return {Outcome::EndNow, st};
        if (P == Word("VTMK")) {
            // Virtual temperature from the stored temperature and pressure.
            if (!hasRoom(k + 2)) return noRoom(k + 2);
            st = stored(Word("TEMP"), L, H, k + 1);
            if (st == 0) st = stored(Word("PRES"), L, H, k + 2);
            if (st == 0) st = derive(DerivedRoutine::CALCVTEMP, P, L, H, k);
            return finish(k, st);
        }
        if (isStabilityCode(P)) return finish(k, derive(DerivedRoutine::GETSTAB, P, L, H, k));
        if (P.isOneOf({"PWBZ", "TWBZ", "HWBZ"}))
            return finish(k,
                          derive(DerivedRoutine::CALCWBZ, P, L, H, k, modeOf(P, {"PWBZ", "TWBZ", "HWBZ"})));
        if (P.isOneOf({"WBTK", "WBTC", "WBTF"}))
            return finish(k,
                          derive(DerivedRoutine::CALCWBT, P, L, H, k, modeOf(P, {"WBTK", "WBTC", "WBTF"})));
        if (P.isOneOf({"CNPR", "CNPD"}))
            return finish(k, derive(DerivedRoutine::CONDPR, P, L, H, k, modeOf(P, {"CNPR", "CNPD"})));
        if (P == Word("DENS")) return finish(k, derive(DerivedRoutine::CALCDENSITY, P, L, H, k));
        if (P == Word("OMGA")) {
            st = stored(Word("OMEG"), L, H, k);
            if (st != 0) st = derive(DerivedRoutine::GETOMEGAVVEL, P, L, H, k, 1);
            return finish(k, st);
        }
        if (P.isOneOf({"VVEL", "VRTV"}))
            return finish(k, derive(DerivedRoutine::GETOMEGAVVEL, P, L, H, k, 2));
        return {Outcome::Failed, st};
    }

  private:
    Word P_;
    std::span<float> slots_;
    int32_t nx_, ny_;
    size_t n_;

    static int modeOf(Word p, std::initializer_list<const char*> codes) {
        int m = 1;
        for (const char* c : codes) {
            if (p == Word(c)) return m;
            ++m;
        }
        return 0;
    }

    int32_t stored(Word code, Word L, int16_t H, int k) {
        int32_t st = 0;
        GETLVL(code, from(k), nx_, ny_, L, H, st);
        return st;
    }

    int32_t derive(DerivedRoutine r, Word code, Word L, int16_t H, int k, int mode = 0,
                   std::string* reason = nullptr) {
        DerivedFieldCall call;
        call.reason = reason;
        call.parameter = code;
        call.mode = mode;
        call.grids = from(k);
        call.slot = k;
        call.nx = nx_;
        call.ny = ny_;
        call.level = L;
        call.hour = H;
        return griddata::deriveField(r, call);
    }

    Fetch noRoom(int k) {
        core::logLine("GRDGET: " + P_.str() + " NEEDS " + std::to_string(k) +
                      " GRID SLOTS, THE CALLER GAVE " + std::to_string(n_ ? slots_.size() / n_ : 0));
        return {Outcome::Failed, 1};
    }

    // Success of a fetch: "TEMP" and "DWPT" in degrees Celsius. Missing
    // points stay missing.
    Fetch finish(int k, int32_t st, bool celsius = true) {
        if (st != 0) return {Outcome::Failed, st};
        if (celsius && (P_ == Word("TEMP") || P_ == Word("DWPT"))) {
            for (float& v : slot(k))
                if (!(v > kOperandMissing)) v -= kCelsiusOffset;
        }
        return {Outcome::Found, 0};
    }

    // Height and sigma levels: the builder reports its own failures; while
    // no builder is plugged in the field is simply not found.
    Fetch levelPath(DerivedRoutine r, Word code, Word L, int16_t H, int k) {
        if (!griddata::derivedRoutineAvailable(r)) return {Outcome::Failed, 301};
        pathFailure.clear();
        const int32_t st = derive(r, code, L, H, k, 0, &pathFailure);
        return st == 0 ? finish(k, 0) : Fetch{Outcome::PathFailed, st};
    }
    Fetch heightPath(Word code, Word L, int16_t H, int k) {
        return levelPath(DerivedRoutine::GETCONSTHGHT, code, L, H, k);
    }
    Fetch sigmaPath(Word code, Word L, int16_t H, int k) {
        return levelPath(DerivedRoutine::GETCONSTSIGMA, code, L, H, k);
    }

    // Fields on an isentropic level ("I" and the potential temperature).
    Fetch isentropicPath(Word L, int16_t H, int k, int32_t storedStatus) {
        const Word P = P_;
        if (P.isOneOf({"UGRD", "VGRD", "PSYM", "HGHT", "PRES", "TEMP", "MIXR"})) {
            const int32_t ist = derive(DerivedRoutine::MAKTHT, P, L, H, k);
            if (ist == 0) return finish(k, 0);
            if (ist >= 1 && ist <= 3) return {Outcome::IsentropicFailed, ist};
            return {Outcome::Failed, ist};
        }
        if (P == Word("DWPT") || P == Word("RELH")) {
            // Dew point (deg C) from the mixing ratio and pressure on the
            // surface; relative humidity from it and the temperature.
            if (!hasRoom(k + 1)) return noRoom(k + 1);
            int32_t st = derive(DerivedRoutine::MAKTHT, Word("MIXR"), L, H, k);
            if (st == 0) st = derive(DerivedRoutine::MAKTHT, Word("PRES"), L, H, k + 1);
            if (st == 0) st = derive(DerivedRoutine::DPTEMP, Word("DWPT"), L, H, k);
            if (st != 0) return {Outcome::Failed, st};
            if (P == Word("RELH")) {
                st = derive(DerivedRoutine::MAKTHT, Word("TEMP"), L, H, k + 1);
                if (st != 0) return {Outcome::Failed, st};
                auto es = [](double x) { return std::exp(26.66082 - 0.009137902 * x - 6106.396 / x); };
                std::span<float> td = slot(k), t = slot(k + 1);
                for (size_t i = 0; i < td.size(); ++i) {
                    if (td[i] > kOperandMissing || t[i] > kOperandMissing || !(t[i] > 0.0f)) {
                        td[i] = kMissing;
                        continue;
                    }
                    const double rh = 100.0 * es(double(td[i]) + kCelsiusOffset) / es(double(t[i]));
                    td[i] = rh > 100.0 ? 100.1f : float(rh);
                }
            }
            return finish(k, 0, false);
        }
        return {Outcome::Failed, storedStatus};
    }
};

// a = (b op a) point by point; a point missing in either operand is missing.
void combine(std::span<float> a, std::span<const float> b, char op, float factor) {
    const float sign = op == '-' ? -1.0f : 1.0f;
    float* pa = a.data();
    const float* pb = b.data();
    for (size_t i = 0, n = a.size(); i < n; ++i) {
        const bool missing = pa[i] > kOperandMissing || pb[i] > kOperandMissing;
        const float v = (pb[i] + sign * pa[i]) * factor;
        pa[i] = missing ? kMissing : v;
    }
}

// The not-found message: " ---- HGHT  500  24 NOT FOUND - TRY AGAIN  ----  ".
std::string notFoundLine(Word P, Word L, int16_t H) {
    return core::fmtA(
        " ---- " + P.str() + " " + L.str() + " " + core::fmtI(H, 3) + " NOT FOUND - TRY AGAIN  ----  ", 90);
}

}  // namespace

void GRDGET(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) {
    auto& G = griddataState();
    FieldSelection& fs = G.fieldSelection;
    RequestedFieldRecord& rec = G.requestedFieldRecord;

    // 1.
    const Word entryLevel = fs.CurrentLevelCode;
    rec.hour1 = rec.hour2 = -999;
    rec.level1 = rec.level2 = Word("-999");
    rec.fileNumber = G.currentGridFile.CurrentFileNumber;
    const bool quiet = status == kQuietRequest;
    status = 0;

    auto publish = [&] {
        rec.published = FieldRequest{rec.hour1, rec.hour2, rec.level1, rec.level2, rec.fileNumber};
    };
    auto failed = [&](int32_t st, const std::string& line) {
        if (quiet) rec.quietMiss = code;
        if (!quiet) {
            core::logLine(line);
            WTQAVLN(2, line);
            if (G.fieldRequestControl.NotFoundPauseSwitch == 1 && planView()) TWAIT(-1);
        }
        fs.LevelMode = 0;
        fs.HourMode = 0;
        fs.CurrentLevelCode = entryLevel;
        status = st;
        publish();
    };

    const int16_t levelMode = fs.LevelMode, hourMode = fs.HourMode;
    const bool layer = levelMode >= 3 && levelMode <= 5;
    const bool twoHours = hourMode >= 3 && hourMode <= 6;

    // The slots the modes need (the field builders check their own).
    const int resultSlots = (twoHours ? 2 : 1) + (layer ? 1 : 0);
    Request rq(code, grids, nx, ny);
    if (nx < 1 || ny < 1 || !rq.hasRoom(resultSlots)) {
        core::logLine("GRDGET: " + code.str() + " NEEDS " + std::to_string(resultSlots) + " GRID SLOTS OF " +
                      std::to_string(nx) + " X " + std::to_string(ny) + ", THE CALLER GAVE " +
                      std::to_string(grids.size()) + " VALUES");
        failed(1, core::fmtA(" ---- " + code.str() + " NO ROOM FOR THE GRID  ----  ", 90));
        return;
    }

    // 2. Animation frames take the frame's hour.
    const auto& anim = griddataState().animationFrameState;
    if (anim.active == 1 && anim.holdWord == 0) fs.ForecastHour = anim.ForecastHour;

    // 3. Hours.
    int16_t hours[2] = {fs.ForecastHour, fs.ForecastHour};
    if (hourMode == 1 || twoHours) hours[0] = fs.HourPair[0];
    if (hourMode == 2) hours[0] = fs.HourPair[1];
    if (twoHours) hours[1] = fs.HourPair[1];

    // 4. One or two hours, each of one level or a layer.
    bool derivationFailed = false;
    for (int h = 1; h <= (twoHours ? 2 : 1) && !derivationFailed; ++h) {
        const int16_t H = hours[h - 1];
        (h == 1 ? rec.hour1 : rec.hour2) = H;
        Word L = entryLevel;
        if (levelMode == 1 || layer) L = fs.LayerLevels[0];
        if (levelMode == 2) L = fs.LayerLevels[1];
        rec.level1 = L;

        const int levels = layer ? 2 : 1;
        for (int v = 0; v < levels; ++v) {
            const int k = h + v;
            const Word level = v == 0 ? L : fs.LayerLevels[1];
            if (v == 1) rec.level2 = level;
            const Fetch f = rq.fetch(level, H, k);
            switch (f.outcome) {
                case Outcome::Found:
                    break;
                case Outcome::Failed:
                    failed(f.status, notFoundLine(code, level, H));
                    return;
                case Outcome::IsentropicFailed: {
                    static const char* const texts[] = {
                        " NO ISENTROPIC DATA CALCULATED ",
                        " NO ISENTROPIC DATA CALCULATED - NOT ENOUGH DATA ",
                        " NO ISENTROPIC DATA CALCULATED -                    BOTTOM PRESSURE MISSING "};
                    if (!quiet) {
                        const std::string line = core::fmtA(texts[f.status - 1], 90);
                        core::logLine(line);
                        WTQAVLN(0, line);
                    }
                    // Then the field itself is not found.
                    failed(301, notFoundLine(code, level, H));
                    return;
                }
                case Outcome::EndNow:
                    fs.CurrentLevelCode = entryLevel;
                    status = f.status;
                    publish();
                    return;
                case Outcome::PathFailed:
                    // The field could not be built on the level: say why.
                    if (!quiet) {
                        const std::string why =
                            rq.pathFailure.empty() ? std::string() : ": " + rq.pathFailure;
                        const std::string line =
                            core::fmtA(" ---- " + code.str() + " " + level.str() + " " + core::fmtI(H, 3) +
                                           " CANNOT BE MADE" + why + "  ----  ",
                                       90);
                        core::logLine(line);
                        WTQAVLN(2, line);
                    }
                    status = f.status;
                    derivationFailed = true;
                    break;
            }
            if (derivationFailed) break;
        }
        if (derivationFailed || !layer) continue;

        if (code.first3("FRT")) {
            // These builders leave the second level's field one slot further.
            if (!rq.hasRoom(h + 2)) {
                failed(1, notFoundLine(code, fs.LayerLevels[1], H));
                return;
            }
            std::copy_n(rq.slot(h + 2).begin(), rq.slot(h + 1).size(), rq.slot(h + 1).begin());
        }
        combine(rq.slot(h), rq.slot(h + 1), levelMode == 4 ? '-' : '+', levelMode == 3 ? 0.5f : 1.0f);
    }

    // 5. Hour combinations.
    if (!derivationFailed && twoHours) {
        float factor = 1.0f;
        if (hourMode == 3) factor = 0.5f;
        if (hourMode == 5) {
            const double h1 = hours[0] == -1 ? 0.0 : hours[0], h2 = hours[1] == -1 ? 0.0 : hours[1];
            const double dt = (h2 - h1) * 3600.0;
            if (std::fabs(dt) > 0.001) factor = float(1.0 / dt);
        }
        combine(rq.slot(1), rq.slot(2), (hourMode == 4 || hourMode == 5) ? '-' : '+', factor);
    }

    // 6. The request log: the requests of the pass that was current when
    // the label routines last cleared the logged flag.
    if (!rec.requestLogged) {
        rec.loggedHourPass = rec.hourPass;
        rec.loggedLevelPass = rec.levelPass;
    }
    const auto& sec = mapsState().sectionAndDisplayState;
    const bool sectionPressure =
        code == Word("PRES") && (sec.CrossSectionMode > 1 || sec.TimeSectionMode > 1);
    if (rec.hourPass == rec.loggedHourPass && rec.levelPass == rec.loggedLevelPass && !sectionPressure) {
        if (!griddata::appendFieldRequestLine(
                FieldRequest{rec.hour1, rec.hour2, rec.level1, rec.level2, rec.fileNumber}))
            core::logLine("GRDGET: ERROR WRITING KESTLBL.GRD");
        rec.requestLogged = true;
    }

    // 7.
    fs.CurrentLevelCode = rq.surfaceFallback ? Word(" SFC") : entryLevel;
    publish();
}

}  // namespace kest
