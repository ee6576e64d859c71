// Fields on the other vertical coordinates, built from the pressure levels of
// the open grid file when it does not store them:
//
//   MAKTHT         isentropic levels ("I" and the potential temperature in K):
//                  pressure, temperature, winds, mixing ratio, Montgomery
//                  stream function and height, by a search of each column for
//                  the layer that holds the potential temperature;
//   THTAHGHT       the height of an isentropic surface (linear in theta);
//   GETCONSTHGHT   constant-height levels ("H" and hundreds of metres, or of
//                  feet with the feet setting), linear in height;
//   GETCONSTSIGMA  constant-sigma levels ("S" and thousandths of the surface
//                  pressure, sigma = 1000 p / p_sfc), linear in sigma;
//   HYBRIDB2PRES   pressure levels of a file on hybrid-B levels ("Y" and the
//                  level number from the ground), linear in pressure.
//
// The field request reaches them through the derived-field table
// (registerDynamicsFields). Missing points are 9.9E31.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest {

// Status of MAKTHT: 0 done; 1 the level list cannot be read, or the
// potential temperature is not a number from 220 to 500; 2 fewer than three
// levels with a potential temperature; 3 no pressure or no potential
// temperature at the bottom of the column.
// The field of code ("PRES" hPa, "TEMP" K, "UGRD", "VGRD" m/s, "MIXR" kg/kg,
// "PSYM" Montgomery stream function / g in decametres, "HGHT" m) on the
// isentropic surface theta3 (three digits, kelvin) at the forecast hour into
// slot k (1-based) of grids; points where the surface is not found are
// 9.9E31. On a non-zero status nothing is written. Rewrites the display-state
// files first; CurrentLevelCode is kept.
void MAKTHT(Word code, std::span<float> grids, int k, std::string_view theta3, int16_t hour, int32_t nx,
            int32_t ny, int32_t& status);

// out = f1 + (f2 - f1) (x1 - xt)/(x1 - x2) at every point where x1 > 0 and
// |out| <= 1.0E-20; other points are left as they are.
void VINTRP(const float* f1, const float* f2, const float* x1, const float* x2, const float* xt, float* out,
            int n);

// Montgomery stream function (m) on the theta_t surface at the target
// pressures pt, from the stream functions m1, m2 of the levels below and
// above (pressures p1, p2, potential temperatures th1, th2), at every point
// where pt > 0.001 and |out| <= 1.0E-20.
void VINTSY(const float* m1, const float* m2, const float* p1, const float* p2, const float* pt,
            const float* unused, const float* th1, const float* th2, float thetaT, float* out, int n);

// Copies an NX x NY grid, or n words.
void COPY(const float* source, float* target, int32_t nx, int32_t ny);
void COPY1(const float* source, float* target, int n);

// Height (m) of the isentropic surface theta (K) at every point from the
// ordered level list (" SFC", boundary layer, pressure levels from the
// bottom), read at the current ForecastHour; npoints becomes NX*NY.
void THTAHGHT(std::span<float> result, std::span<const Word> levels, int count, int theta, int& npoints,
              int32_t nx, int32_t ny);

// The field of code on the height level ("Hnnn") or sigma level ("Snnn")
// into slot k of grids ("TEMP" and "TMPK" in kelvin). Status 0 done; 1 no
// surface pressure (sigma); 301 the level list cannot be read; otherwise the
// status of a field that could not be had. On a failure the reason, where
// there is one to give, goes to the log and into reason ("TEMP AT  500
// CANNOT BE READ").
void GETCONSTHGHT(Word code, std::span<float> grids, int k, int32_t nx, int32_t ny, Word level, int16_t hour,
                  int32_t& status, std::string* reason = nullptr);
void GETCONSTSIGMA(Word code, std::span<float> grids, int k, int32_t nx, int32_t ny, Word level, int16_t hour,
                   int32_t& status, std::string* reason = nullptr);

// The field of code at the pressure level (hPa) from the hybrid levels of the
// open file, into grid (NX x NY of the retrieval window). Status 0 done
// (points the levels do not bracket are 9.9E31); 301 the level is not a
// pressure level, the level list cannot be read or no hybrid level holds
// the fields.
void HYBRIDB2PRES(Word code, std::span<float> grid, int32_t nx, int32_t ny, Word level, int16_t hour,
                  int32_t& status);

// Temperature T (K), specific humidity q (kg/kg) and relative humidity rh
// (%) of air of virtual temperature tv (K) and mixing ratio w at p (hPa).
void TV2TQ(float tv, float w, float p, float& t, float& q, float& rh);

// Registers the builders of this folder in the field request's derived-field
// table.
namespace dynamics {
void registerDynamicsFields();
}  // namespace dynamics

}  // namespace kest
