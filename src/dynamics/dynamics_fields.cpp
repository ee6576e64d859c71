// The builders of the dynamics folder in the field request's derived-field
// table: fields on isentropic, constant-height, sigma and hybrid levels, and
// vertical motion.
#include "dynamics/vertical_levels.h"
#include "dynamics/vertical_motion.h"
#include "griddata/derived_fields.h"

namespace kest {

// Each builder writes into c.grids and returns the routine's status as an int. All of them except
// HYBRIDB2PRES write into slot 1.
void dynamics::registerDynamicsFields() {
    griddata::registerDerivedField(DerivedRoutine::MAKTHT, [](const DerivedFieldCall& c) {
        int32_t st = 0;
        // MAKTHT receives the three characters of the level code that follow its first.
        MAKTHT(c.parameter, c.grids, 1, c.level.str().substr(1, 3), c.hour, c.nx, c.ny, st);
        return int(st);
    });
    griddata::registerDerivedField(DerivedRoutine::GETCONSTHGHT, [](const DerivedFieldCall& c) {
        int32_t st = 0;
        // The reason pointer lets the request receive the text of why the level could not be
        // built.
        GETCONSTHGHT(c.parameter, c.grids, 1, c.nx, c.ny, c.level, c.hour, st, c.reason);
        return int(st);
    });
    griddata::registerDerivedField(DerivedRoutine::GETCONSTSIGMA, [](const DerivedFieldCall& c) {
        int32_t st = 0;
        GETCONSTSIGMA(c.parameter, c.grids, 1, c.nx, c.ny, c.level, c.hour, st, c.reason);
        return int(st);
    });
    griddata::registerDerivedField(DerivedRoutine::HYBRIDB2PRES, [](const DerivedFieldCall& c) {
        int32_t st = 0;
        HYBRIDB2PRES(c.parameter, c.grids, c.nx, c.ny, c.level, c.hour, st);
        return int(st);
    });
    griddata::registerDerivedField(DerivedRoutine::GETOMEGAVVEL, [](const DerivedFieldCall& c) {
        // The status starts at 1, so the builder reports 1 unless GETOMEGAVVEL sets it.
        int32_t st = 1;
        GETOMEGAVVEL(c.grids, 1, c.nx, c.ny, c.level, c.hour, c.mode, st);
        return int(st);
    });
}

}  // namespace kest
