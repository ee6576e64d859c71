// The graphics kernel's view of the open grid's map projection.
#pragma once
#include "graphics/earth_geometry.h"

namespace kest {

class ProjectionEarthGeometry final : public EarthGeometry {
  public:
    // Polar stereographic: longitude minus orientation; Lambert conformal:
    // that times the cone factor of the true latitude; Mercator and
    // latitude/longitude grids: 0; any other projection: nothing.
    std::optional<float> earthToGridTurn(float longitude) override;
    // On the plan view the chain is the map background's own (W3FB04, the
    // pole's grid position less the plotted window's first column and row,
    // CTRANS, KitUnitsToPixels); without an open grid and plotted window,
    // plot units stand for degrees of a plate carree map.
    void earthToDevice(int n, const float* latitude, const float* longitude, float* x, float* y,
                       bool takeOrigin) override;
    std::string projectionName() override;
};

}  // namespace kest
