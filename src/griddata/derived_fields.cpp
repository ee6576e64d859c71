// The registry of field builders and the one call through it.
#include "griddata/derived_fields.h"

#include <array>
#include <string>

#include "core/log.h"

namespace kest {
namespace {

// The builder of each routine; an empty entry answers 301 (not found).
std::array<DerivedFieldFunction, size_t(DerivedRoutine::Count)>& registry() {
    static std::array<DerivedFieldFunction, size_t(DerivedRoutine::Count)> table;
    return table;
}

bool known(DerivedRoutine r) { return int(r) >= 0 && int(r) < int(DerivedRoutine::Count); }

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
    return fn(call);
}

}  // namespace kest
