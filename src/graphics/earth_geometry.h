// The open grid's map projection as the graphics kernel needs it: how far a
// wind direction turns from earth to grid orientation, and where a
// latitude/longitude point lands in device pixels. The maps folder
// implements it; app/bindings.cpp binds it at start-up.
#pragma once
#include <optional>
#include <string>

namespace kest {

class EarthGeometry {
  public:
    virtual ~EarthGeometry() = default;
    // Degrees a direction at a longitude (west-positive) turns from earth to
    // grid orientation; nothing for a projection without a rule.
    virtual std::optional<float> earthToGridTurn(float longitude) = 0;
    // n latitude/longitude points (degrees, longitude west-positive, within
    // -180..180) as whole device pixels held as reals; takeOrigin: the
    // plotted window's first column and row are taken afresh.
    virtual void earthToDevice(int n, const float* latitude, const float* longitude, float* x, float* y,
                               bool takeOrigin) = 0;
    // The projection code of the open grid, for the log.
    virtual std::string projectionName() = 0;
};

namespace graphics {
EarthGeometry& earthGeometry();
void bindEarthGeometry(EarthGeometry& geometry);
}  // namespace graphics

}  // namespace kest
