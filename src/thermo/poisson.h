// Poisson's equation with kappa 0.286 for several temperatures at one
// pressure, as O(t, p) gives it for each, the power worked out once.
#pragma once
#include <cmath>

#include "thermo/thermo_constants.h"

namespace kest::thermo {

class PoissonAt {
  public:
    // The factor as exp(0.286 ln(1000/p)): within 1e-15 of pow's, at half
    // its cost.
    explicit PoissonAt(float p)
        : p_(p), valid_(!(p <= 0.0f)), factor_(valid_ ? std::exp(0.286 * std::log(1000.0 / p)) : 0.0) {}
    // TK (1000/p)^0.286 - 273.16 (deg C); t add-below-120; missing at p <= 0.
    // The same single-precision value as with pow's factor: the double
    // result lies within `slack` of pow's, so wherever both ends of that
    // interval round to one float, so does pow's; otherwise (one value in
    // millions, and NaN) pow's factor is worked out.
    float theta(float t) const {
        if (!valid_) return kNoValue;
        const double tk = toKelvinBelow(t);
        const double scaled = tk * factor_;
        const double r = scaled - kC2K16;
        const double slack = 4.0e-15 * std::fabs(scaled) + 1.0e-12;
        const float lo = float(r - slack), hi = float(r + slack);
        if (lo == hi) return lo;
        return float(tk * std::pow(1000.0 / p_, 0.286) - kC2K16);
    }

  private:
    float p_;
    bool valid_;
    double factor_;
};

}  // namespace kest::thermo
