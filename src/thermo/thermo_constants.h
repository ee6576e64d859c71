// Constants and small helpers private to the thermodynamic library.
#pragma once
#include <cmath>
#include <string>

namespace kest::thermo {

// The library's Celsius-kelvin offsets. Most routines use 273.16; a few use
// 273.15. Each routine keeps its own, as its formula was fitted with it.
inline constexpr double kC2K16 = 273.16;
inline constexpr double kC2K15 = 273.15;

inline constexpr float kNoValue = -9999.0f;     // profile and parcel missing value
inline constexpr float kNoHeight = -999.9f;     // height outside the profile
inline constexpr float kGridMissing = 9.9e31f;  // grid missing value

// add-below-120 (Celsius below 120 gets the offset) and its mirror.
inline double toKelvinBelow(double t, double limit = 120.0, double offset = kC2K16) {
    return t < limit ? t + offset : t;
}
inline double toCelsiusAbove(double t, double limit = 120.0, double offset = kC2K16) {
    return t > limit ? t - offset : t;
}

// A value a routine can work with: finite and not a missing marker.
inline bool usable(double v) { return std::isfinite(v) && std::fabs(v) < 1.0e29; }

// One value in the free format of the log lines: a blank and the value with
// its significant digits.
std::string freeValue(double v);

}  // namespace kest::thermo
