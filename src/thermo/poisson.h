// Poisson's equation with kappa 0.286 for several temperatures at one
// pressure, as O(t, p) gives it for each, the power worked out once.
#pragma once
#include <cmath>

#include "thermo/thermo_constants.h"

namespace kest::thermo {

class PoissonAt {
  public:
    explicit PoissonAt(float p) : valid_(p > 0.0f), factor_(valid_ ? std::pow(1000.0 / p, 0.286) : 0.0) {}
    // TK (1000/p)^0.286 - 273.16 (deg C); t add-below-120; missing at p <= 0.
    float theta(float t) const { return valid_ ? float(toKelvinBelow(t) * factor_ - kC2K16) : kNoValue; }

  private:
    bool valid_;
    double factor_;
};

}  // namespace kest::thermo
