// The hand-off from the field requests to the field builders of the
// thermodynamics (thermo/) and the dynamics and vertical coordinates
// (dynamics/). A field the grid file does not hold is derived by one of the
// routines named in DerivedRoutine; every call goes through deriveField, which
// looks the routine up in the registry below.
//
// Plugging a builder in: the folder that owns a routine registers it with
// registerDerivedField from its own registration function, which the program
// calls once at start-up. A routine that nobody has registered answers status
// 301, and the field request then reports the field as not found.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/word.h"

namespace kest {

enum class DerivedRoutine : int {
    THETA,         // potential temperature at the level
    MIXR,          // the moisture parameters (DWPT comes back in kelvin)
    GETSTAB,       // the stability codes
    CALCWBZ,       // wet-bulb-zero fields, mode 1 PWBZ, 2 TWBZ, 3 HWBZ
    CALCWBT,       // wet-bulb temperature, mode 1 WBTK, 2 WBTC, 3 WBTF
    CONDPR,        // condensation pressure, mode 1 CNPR, 2 CNPD
    CALCDENSITY,   // air density
    GETOMEGAVVEL,  // kinematic vertical motion, mode 1 OMGA, 2 VVEL and VRTV
    CALCVTEMP,  // virtual temperature: result slot, temperature in the next slot, pressure in the one after
    GETCONSTHGHT,   // the parameter on a constant-height level ("H" and three digits)
    GETCONSTSIGMA,  // the parameter on a constant-sigma level ("S" and three digits)
    MAKTHT,  // the parameter on an isentropic level ("I" and three digits); status 1, 2, 3 as documented
    DPTEMP,  // dew point (deg C) from a "MIXR" grid (kg/kg) in the slot and the pressure in the next slot
    PRES,    // pressure at a height, sigma or hybrid level
    HYBRIDB2PRES,  // the parameter at a pressure level interpolated from the hybrid levels
    Count
};

// One call of a field builder. The result goes into the first NX*NY values
// of grids; the values after them are the following slots of the caller's
// array (work space, and the inputs of CALCVTEMP and DPTEMP).
struct DerivedFieldCall {
    Word parameter;          // the field asked for (a substitution already applied)
    int32_t mode = 0;        // the routine's mode argument, 0 where it has none
    std::span<float> grids;  // the result slot and every slot after it
    int32_t slot = 1;        // the number of the result slot in the field request's slots (first = 1)
    int32_t nx = 0, ny = 0;
    Word level;  // level code (MAKTHT: characters 2-4 are the potential temperature)
    int16_t hour = 0;
    std::string* reason = nullptr;  // where a builder that fails may say why, when it can
};

// A builder returns its status: 0 the field is in the result slot.
using DerivedFieldFunction = std::function<int(const DerivedFieldCall&)>;

namespace griddata {
// Registers the builder of a routine (an empty function takes it out).
void registerDerivedField(DerivedRoutine routine, DerivedFieldFunction builder);
// Takes every builder out: the state of a program before its start-up
// registrations, and of each test case.
void clearDerivedFields();

// Calls the routine; 301 when none is plugged in (or the call has no room
// for its result slot).
int deriveField(DerivedRoutine routine, const DerivedFieldCall& call);

// Whether a builder is plugged in for the routine.
bool derivedRoutineAvailable(DerivedRoutine routine);

// The routine's name ("THETA", "MAKTHT", ...), for log lines.
const char* derivedRoutineName(DerivedRoutine routine);
}  // namespace griddata

}  // namespace kest
