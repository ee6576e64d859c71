// The thermodynamic builders in the field request's derived-field table.
#include "core/grid.h"
#include "griddata/derived_fields.h"
#include "thermo/grid_builders.h"

namespace kest {

// Each registration binds one derived-field routine code to a lambda that unpacks the call's
// grids, size, level, hour and parameter or mode in the order that builder takes them. The lambda
// returns the builder's status unchanged.
void thermo::registerThermoFields() {
    griddata::registerDerivedField(DerivedRoutine::THETA, [](const DerivedFieldCall& c) {
        return THETA(c.grids, c.nx, c.ny, c.level, c.hour);
    });
    griddata::registerDerivedField(DerivedRoutine::MIXR, [](const DerivedFieldCall& c) {
        return MIXR(c.grids, c.nx, c.ny, c.level, c.hour, c.parameter);
    });
    griddata::registerDerivedField(DerivedRoutine::GETSTAB, [](const DerivedFieldCall& c) {
        return GETSTAB(c.parameter, c.grids, c.nx, c.ny, c.level, c.hour);
    });
    griddata::registerDerivedField(DerivedRoutine::CALCWBZ, [](const DerivedFieldCall& c) {
        return CALCWBZ(c.grids, c.nx, c.ny, c.hour, c.mode);
    });
    griddata::registerDerivedField(DerivedRoutine::CALCWBT, [](const DerivedFieldCall& c) {
        return CALCWBT(c.grids, c.nx, c.ny, c.level, c.hour, c.mode);
    });
    griddata::registerDerivedField(DerivedRoutine::CONDPR, [](const DerivedFieldCall& c) {
        return CONDPR(c.grids, c.nx, c.ny, c.level, c.hour, c.mode);
    });
    griddata::registerDerivedField(DerivedRoutine::CALCDENSITY, [](const DerivedFieldCall& c) {
        return CALCDENSITY(c.grids, c.nx, c.ny, c.level, c.hour);
    });
    griddata::registerDerivedField(DerivedRoutine::PRES, [](const DerivedFieldCall& c) {
        return PRES(c.grids, c.nx, c.ny, c.level, c.hour);
    });
    griddata::registerDerivedField(DerivedRoutine::CALCVTEMP, [](const DerivedFieldCall& c) {
        const size_t n = size_t(c.nx) * size_t(c.ny);
        // CALCVTEMP works on three consecutive nx*ny slices of c.grids, so fewer than 3n values
        // return 301 before any pointer into the vector is formed; for example, nx 10 and ny 5
        // need 150 floats.
        if (c.grids.size() < 3 * n) return 301;
        CALCVTEMP(c.grids.data(), c.grids.data() + n, c.grids.data() + 2 * n, c.nx, c.ny);
        return 0;
    });
    griddata::registerDerivedField(DerivedRoutine::DPTEMP, [](const DerivedFieldCall& c) {
        // The slot holds a "MIXR" grid (kg/kg); DPTEMP takes g/kg.
        const size_t n = size_t(c.nx) * size_t(c.ny);
        if (c.grids.size() < 2 * n) return 301;
        // The copy is scaled from kg/kg to g/kg, so the slot is left untouched; missing markers
        // are skipped so they stay recognisable.
        std::vector<float> w(c.grids.begin(), c.grids.begin() + long(n));
        for (float& v : w)
            if (!core::isMissing(v)) v *= 1000.0f;
        // DPTEMP reads the scaled copy and the second slice, then writes its result over the first
        // slice, where the mixing ratio was.
        DPTEMP(w.data(), c.grids.data() + n, c.nx, c.ny, c.grids.data());
        return 0;
    });
}

}  // namespace kest
