// One saturated adiabat of the OS family followed through many pressures, as
// the parcel engine follows its parcel: temperatureAt(p) is exactly
// TSA(os, p), found with fewer steps when the pressures come in order along
// the adiabat, because each result starts the next search.
#pragma once

namespace kest::thermo {

class SaturatedAdiabat {
  public:
    explicit SaturatedAdiabat(float os);
    // Temperature (deg C) at p on this adiabat: TSA(os, p), bit for bit.
    float temperatureAt(float p);

  private:
    float a_;     // the adiabat's OS value in kelvin, as TSA takes it
    double lnA_;  // its logarithm; NaN when a_ is not a positive ordinary number
    // The parabola in ln(1000/p) through the last three roots found:
    // t0 + (x - x0)(slope + (x - x1) curve).
    int known_ = 0;    // roots that went into it (at most three count)
    double lnQ_[2]{};  // x0 (the latest) and x1
    double t0_ = 0.0;  // the latest root (K)
    double slope_ = 0.0, curve_ = 0.0;
    void remember(double lnQ, double t);
};

}  // namespace kest::thermo
