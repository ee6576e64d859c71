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
    float a_;          // the adiabat's OS value in kelvin, as TSA takes it
    double lnA_;       // its logarithm; NaN when a_ is not a positive ordinary number
    int known_ = 0;    // earlier results kept (at most three, the latest first)
    double lnQ_[3]{};  // ln(1000/p) of each
    double t_[3]{};    // its temperature (K)
    void remember(double lnQ, double t);
};

}  // namespace kest::thermo
