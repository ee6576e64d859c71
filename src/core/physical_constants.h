// The physical constants of the program, each in one place with its source.
// Pi is std::numbers::pi (<numbers>), in degrees-to-radians too.
//
// A routine whose own formula fixes a constant at a different rounding (the
// buoyancy sums at g = 9.8, the Ertel potential vorticity at 9.81) uses the
// named value below that says which formula it belongs to, not the program's
// standard one: its results are the formula's, digit for digit.
//
// Each constant is a double; float code takes the float of it, which is the
// float nearest the decimal value as a float literal would be.
#pragma once

#include <numbers>

namespace kest::core {

// Degrees to radians and back.
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The earth: a sphere of radius 6371.2 km, the radius of the NMC/NCEP W3
// library's grid routines (W3FB04 .. W3FB12), on whose polar-stereographic,
// Lambert and Mercator grids the grid files are defined; the observation
// analysis measures its distances on the same sphere.
inline constexpr double kEarthRadiusKm = 6371.2;
inline constexpr double kEarthRadiusM = kEarthRadiusKm * 1000.0;

// The earth's angular velocity (s-1), 2 pi per sidereal day (86164.1 s),
// to four figures: the Coriolis parameter f = 2 Omega sin(latitude).
inline constexpr double kEarthAngularVelocity = 7.292e-5;

// A knot in metres per second: 1852 m an hour, to six places as the
// observation reports' winds are converted.
inline constexpr double kMetresPerSecondPerKnot = 0.514444;

// Gravity (m s-2): 9.80616, the acceleration at sea level at 45 degrees of
// latitude (Smithsonian Meteorological Tables, List 1951), as the NCEP codes
// use it: the geostrophic wind, the static stability, the isobaric potential
// vorticity, the reduction to mean sea level.
inline constexpr double kGravity = 9.80616;

// Gravity rounded to 9.8 in the buoyancy sums of the parcel energies (CAPE,
// convective inhibition) and the sounding's energy deficit, whose published
// values were worked out with it.
inline constexpr double kBuoyancyGravity = 9.8;

// Gravity rounded to 9.81 in the Ertel potential vorticity's hydrostatic
// integration and the lifted-parcel buoyancy sum of the profile utilities,
// as their formulas state it.
inline constexpr double kGravityTwoPlaces = 9.81;

// Gravity 9.807 in the conversion of vertical velocity w to omega of the
// frontogenesis, the conventional standard gravity 9.80665 to three places.
inline constexpr double kGravityThreePlaces = 9.807;

// Poisson's exponent kappa = Rd / cp = 2/7 of dry air, to seven places as the
// dry-adiabatic routines use it (Bolton 1980 takes 0.2854 with his moisture
// term, the Stuve and saturated-adiabat routines 0.286: those stay in their
// formulas).
inline constexpr double kKappa = 0.2857143;

// Kappa to six places, as the temperatures interpolated to hybrid levels
// take it from the virtual potential temperature.
inline constexpr double kKappaSixPlaces = 0.285714;

}  // namespace kest::core
