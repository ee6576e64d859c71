// The pseudo-adiabat of a saturated parcel worked by numerical integration of
// its lapse rate (AMS Glossary, "pseudoadiabatic lapse rate"):
//   dT/dp = (Rd T + Lv rs) / (p (cpd + Lv^2 rs eps / (Rd T^2))),
// rs the saturation mixing ratio over water (Sonntag 1990), all condensate
// falling out. The parcel analysis with virtual temperatures lifts its
// saturated parcel on it; RK4 steps of at most 2 hPa keep it within 0.001 K.
#pragma once

namespace kest::thermo {

class PseudoAdiabat {
  public:
    // The adiabat through (p0 hPa, t0 deg C).
    PseudoAdiabat(float p0, float t0);
    // Temperature (deg C) at p (hPa) on this adiabat. Pressures asked for in
    // order along it cost one step each from the last one.
    float temperatureAt(float p);

  private:
    double p0_, t0_;  // the start (hPa, K)
    double pLast_, tLast_;
};

}  // namespace kest::thermo
