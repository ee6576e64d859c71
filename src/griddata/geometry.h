// Grid geometry of a grid file: the projection code and parameters derived
// from "DATA\MAPTYPE.DAT", "GRIB\GRID.DAT" with the standard grid table, or
// the grid description stored in a version-2 file; and GRIDMATCH, which
// decides whether a new file's grid is compatible with the grid in use.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/word.h"
#include "griddata/state.h"

namespace kest {

// One row of "DATA\MAPTYPE.DAT".
struct MapTypeRow {
    Word modelId{0u};
    float ORIENT = 0.0f, XI = 0.0f, YJ = 0.0f, XMESHL = 0.0f, TRULAT = 0.0f;
    int32_t columns = 0, rows = 0;
    Word projectionCode;
};

namespace griddata {
// The first row of MAPTYPE.DAT for the model identifier (all four bytes).
std::optional<MapTypeRow> findMapType(Word modelId);
// Whether "GRIB\GRID.DAT" lists the grid number.
bool gridListed(int gridNumber);
}  // namespace griddata

// What the derivation yields besides the staging projection values.
struct GeometryResult {
    bool accepted = false;
    int32_t wafsGridFlag = 0;
    std::optional<float> constantRowInterval;  // metres between rows, when the rules set it
    int32_t profileSourceMode = 0;
    int32_t gridType = 0;  // word 1 of the description
};

enum class GeometryCaller { Reader, Match };

namespace griddata {
// Version 1: geometry of model identifier modelId. gds is the grid
// description to fill (words from MAPTYPE.DAT, or the standard grid).
GeometryResult deriveGeometryV1(Word modelId, ProjectionStaging& st, std::array<int32_t, 100>& gds,
                                GeometryCaller caller);
// Version 2: geometry from the stored description gds (WAFS grids may have
// word 5 rewritten).
GeometryResult deriveGeometryV2(Word modelId, ProjectionStaging& st, std::array<int32_t, 100>& gds,
                                GeometryCaller caller);
}  // namespace griddata

// GRIDMATCH: status 10 compatible, 100 other projection or orientation, 999
// a grid the program cannot use (a box says why); a file that cannot be read
// leaves status as it was.
void GRIDMATCH(bool newFile, const std::string& name, const std::string& path, int& status);

}  // namespace kest
