// Vertical motion where the grid file holds none: the estimate OMEGAKEST of
// one level from horizontal diagnostics of that level (divergence, the
// divergence of the geostrophic and of the full-wind Q vector, and a
// frontogenesis term), and GETOMEGAVVEL, which gathers its inputs from the
// open file and turns it into omega ("OMGA") or vertical velocity ("VVEL",
// "VRTV").
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Extends the values of the rectangle i1..i2 x j1..j2 over the first nxUse
// columns and nyUse rows of each of the nz grids (nxDim x nyDim) of a: rows
// first, then columns, so that the corners take the rectangle's corners.
void FILLIT(float* a, int32_t nxDim, int32_t nyDim, int32_t nz, int32_t nxUse, int32_t nyUse, int32_t i1,
            int32_t i2, int32_t j1, int32_t j2);

// The estimate on level ireq (1-based) of the column levels (level 1 the
// surface) into omega. f Coriolis parameter, dmap the distance (m) of one
// index step, ps surface pressure (hPa), u and v NX x NY x nlev winds (level
// 1 the surface wind), mesh the grid length (km), itop the index of the
// reference top (0 none). The potential temperature and the height of the
// level come through the field request at the current field selection.
// Status 0; 1 when the potential temperature cannot be had (omega then
// untouched).
int OMEGAKEST(const float* f, const float* dmap, const float* ps, const float* u, const float* v, float mesh,
              int32_t nx, int32_t ny, int32_t nlev, int32_t itop, int32_t ireq, std::span<const Word> levels,
              float* omega);

// Omega (kind 1: the estimate times the seconds to the next hour of the
// file) or vertical velocity (kind 2: the estimate) at the level and hour
// into slot k (1-based) of grids. status 0 done; 1 with a log line saying
// why (the level or hour lists cannot be read, the level is not in the
// column, the hour is not in the file, no surface pressure or surface wind,
// no potential temperature); the grid is then untouched.
void GETOMEGAVVEL(std::span<float> grids, int k, int32_t nx, int32_t ny, Word level, int16_t hour, int kind,
                  int32_t& status);

}  // namespace kest
