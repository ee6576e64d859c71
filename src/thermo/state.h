// Storage areas filled by the thermo folder. Each area is one plain struct and
// they make up the folder's aggregate below, reached as
// kest::thermoState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/word.h"

namespace kest {

// How the parcel of the parcel engine is chosen, and what the last profile
// build found. ParcelChoice lasts one command line: the command processor sets
// it back to 1 at the start of each line.
struct ParcelSettings {
    int32_t ParcelChoice = 1;                  // 0 most unstable, 1 surface, 2 mixed layer, 3 given level
    int32_t EstimatedParcelFlag = 0;           // 1 when a profile had to be estimated
    int32_t AglHeightFlag = 0;                 // 1 when the surface height field was found
    int32_t VirtualTemperatureCorrection = 0;  // bit 0: parcels use virtual temperature ("VTMP")
    std::vector<Word> orderedLevels;           // level codes of the last profiles, bottom up (at most 1000)
};

// What the parcel engine CALCCONVECT found for one sounding. The comments give
// the position of each value in the engine's argument list. Pressures in hPa,
// temperatures and dew points in deg C, heights in m, mixing ratios in g/kg,
// theta and OS values in K, energies in J/kg. -9999.0 marks a value not found
// (no parcel, no LFC, no EL), 9.9E31 a parcel whose LCL could not be found,
// -9.9E31 a CCL that was not found, -999.9 a height outside the profile.
struct ParcelResultSet {
    float parcelP = -9999.0f;            // 9
    float parcelT = -9999.0f;            // 10 (virtual temperature with the VTMP correction)
    float parcelTd = -9999.0f;           // 11
    float parcelMixingRatio = -9999.0f;  // 12
    float parcelHeight = -9999.0f;       // 13
    float parcelChoiceValue = -9999.0f;  // 14
    float parcelTheta = -9999.0f;        // 15
    float parcelOS = -9999.0f;           // 16
    float lclP = -9999.0f;               // 17
    float lclHeight = -9999.0f;          // 18
    float lclT = -9999.0f;               // 19
    float lclMixingRatio = -9999.0f;     // 20
    float lclDewPoint = -9999.0f;        // 21 environment dew point at the LCL
    float lclTheta = -9999.0f;           // 22
    float lclOS = -9999.0f;              // 23
    float cclP = -9999.0f;               // 24
    float cclT = -9999.0f;               // 25
    float cclHeight = -9999.0f;          // 26
    float cclTheta = -9999.0f;           // 27
    float cclOS = -9999.0f;              // 28
    float lfcP = -9999.0f;               // 29
    float lfcT = -9999.0f;               // 30 environment temperature at the LFC
    float lfcDewPoint = -9999.0f;        // 31
    float lfcHeight = -9999.0f;          // 32
    float lfcTheta = -9999.0f;           // 33
    float lfcOS = -9999.0f;              // 34
    float elP = -9999.0f;                // 35
    float elT = -9999.0f;                // 36
    float elDewPoint = -9999.0f;         // 37
    float elHeight = -9999.0f;           // 38
    float cape = -9999.0f;               // 39
    float cin = -9999.0f;                // 40
    float maxParcelLevel = -9999.0f;     // 41
};

// The layer of the shear and storm-motion words. The "nnKM" setting word sets
// the depths and raises the flag for its command set; the evaluator clears the
// flag at the start of every set; GETSHEAR writes back the bounds of the layer
// it used (metres, hPa or kelvin).
struct ShearSettings {
    std::array<int32_t, 2> ShearLayerDepths{0, 0};  // bottom and top of the layer
    int32_t ShearLayerFlag = 0;                     // 1: the depths were set for this command set
};

struct ThermoState {
    ParcelSettings parcelSettings;
    ShearSettings shearSettings;
    int32_t StabilitySelector = 0;  // the parcel quantity CALCCAPE stores (1 CAPE, -1 CIN, 2 ... 30)
    int32_t givenLevelIndex = 0;    // CALCCAPE's parcel level for the given-level choice, kept between calls
    ParcelResultSet parcelResultSet;  // the results the sounding displays and grid builders share
};

// The one ThermoState of the program, and its return to the initial state.
ThermoState& thermoState();
void resetThermoState();

}  // namespace kest
