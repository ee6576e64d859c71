// The table of field builders and the one call through it.
#include "griddata/derived_fields.h"

#include <string>

#include "core/log.h"
#include "griddata/state.h"

namespace kest {
namespace {

// The builders that exist. Each owner puts its routine here when it lands,
// for instance
//     t[DerivedRoutine::THETA] = [](const DerivedFieldCall& c) { ... THETA(...) ... };
// An empty entry answers 301 (not found).
void defaultDerivedRoutines(DerivedFieldTable& /*t*/) {}

}  // namespace

DerivedFieldTable::DerivedFieldTable() { defaultDerivedRoutines(*this); }

const char* derivedRoutineName(DerivedRoutine r) {
    static const char* const names[] = {"THETA",     "MIXR",         "GETSTAB",       "CALCWBZ",
                                        "CALCWBT",   "CONDPR",       "CALCDENSITY",   "GETOMEGAVVEL",
                                        "CALCVTEMP", "GETCONSTHGHT", "GETCONSTSIGMA", "MAKTHT",
                                        "DPTEMP",    "PRES",         "HYBRIDB2PRES"};
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(DerivedRoutine::Count));
    const int k = int(r);
    return k >= 0 && k < int(DerivedRoutine::Count) ? names[k] : "?";
}

bool derivedRoutineAvailable(DerivedRoutine r) {
    return int(r) >= 0 && int(r) < int(DerivedRoutine::Count) && bool(griddataState().derivedFields[r]);
}

int deriveField(DerivedRoutine r, const DerivedFieldCall& call) {
    if (int(r) < 0 || int(r) >= int(DerivedRoutine::Count)) return 301;
    const DerivedFieldFunction& fn = griddataState().derivedFields[r];
    if (!fn) return 301;
    const int64_t n = int64_t(call.nx) * call.ny;
    if (call.nx < 1 || call.ny < 1 || int64_t(call.grids.size()) < n) {
        logLine(std::string(derivedRoutineName(r)) + ": NO ROOM FOR THE RESULT GRID");
        return 301;
    }
    return fn(call);
}

}  // namespace kest
