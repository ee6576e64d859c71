// The registry of field builders and the one call through it.
#include "griddata/derived_fields.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/textio.h"

namespace kest {
namespace {

// The builder of each routine; an empty entry answers 301 (not found).
std::array<DerivedFieldFunction, size_t(DerivedRoutine::Count)>& registry() {
    static std::array<DerivedFieldFunction, size_t(DerivedRoutine::Count)> table;
    return table;
}

bool known(DerivedRoutine r) { return int(r) >= 0 && int(r) < int(DerivedRoutine::Count); }

// The derivations under way, outermost first. A builder asks the field
// request for its ingredients, which may be derived in turn; a chain that
// comes back to a derivation already under way (pressure from potential
// temperature from pressure, on a file that holds neither) would never end.
struct Derivation {
    DerivedRoutine routine;
    Word parameter, level;
    int16_t hour;
    int32_t mode;
    bool operator==(const Derivation&) const = default;
};
std::vector<Derivation>& underWay() {
    thread_local std::vector<Derivation> calls;
    return calls;
}
// A bound on chains that never repeat a call exactly but never end either.
constexpr size_t kMaxDerivationDepth = 64;

struct UnderWay {
    explicit UnderWay(const Derivation& d) { underWay().push_back(d); }
    ~UnderWay() { underWay().pop_back(); }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

}  // namespace

void griddata::registerDerivedField(DerivedRoutine r, DerivedFieldFunction builder) {
    if (known(r)) registry()[size_t(r)] = std::move(builder);
}

void griddata::clearDerivedFields() {
    for (auto& f : registry()) f = nullptr;
}

const char* griddata::derivedRoutineName(DerivedRoutine r) {
    static const char* const names[] = {"THETA",     "MIXR",         "GETSTAB",       "CALCWBZ",
                                        "CALCWBT",   "CONDPR",       "CALCDENSITY",   "GETOMEGAVVEL",
                                        "CALCVTEMP", "GETCONSTHGHT", "GETCONSTSIGMA", "MAKTHT",
                                        "DPTEMP",    "PRES",         "HYBRIDB2PRES"};
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(DerivedRoutine::Count));
    const int k = int(r);
    return k >= 0 && k < int(DerivedRoutine::Count) ? names[k] : "?";
}

bool griddata::derivedRoutineAvailable(DerivedRoutine r) { return known(r) && bool(registry()[size_t(r)]); }

int griddata::deriveField(DerivedRoutine r, const DerivedFieldCall& call) {
    if (!known(r)) return 301;
    const DerivedFieldFunction& fn = registry()[size_t(r)];
    if (!fn) return 301;
    const int64_t n = int64_t(call.nx) * call.ny;
    if (call.nx < 1 || call.ny < 1 || int64_t(call.grids.size()) < n) {
        core::logLine(std::string(derivedRoutineName(r)) + ": NO ROOM FOR THE RESULT GRID");
        return 301;
    }
    const Derivation d{r, call.parameter, call.level, call.hour, call.mode};
    auto& calls = underWay();
    const bool repeated = std::find(calls.begin(), calls.end(), d) != calls.end();
    if (repeated || calls.size() >= kMaxDerivationDepth) {
        core::logLine(std::string(derivedRoutineName(r)) + ": " + call.parameter.str() + " " +
                      call.level.str() + " " + core::fmtI(call.hour, 3) +
                      (repeated ? " NEEDS ITSELF - NOT DERIVED" : " NEEDS TOO LONG A CHAIN - NOT DERIVED"));
        return 301;
    }
    UnderWay mark(d);
    return fn(call);
}

}  // namespace kest
