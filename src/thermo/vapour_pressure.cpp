// Saturation vapour pressure by five formulas. Each caller is bound to one of
// them; they differ in the third or fourth digit.
#include <cmath>

#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// Sonntag (1990), Meteorol. Z. 70, 340-344: ln e(Pa) over water or over ice.
// T add-below-120 (273.16), works in K; result hPa.
float VP(float t, int ice) {
    const double tk = toKelvinBelow(t);
    if (tk <= 0.0) return kNoValue;
    double lnE;
    if (ice < 0) {
        lnE = -6024.5283 / tk + 29.32707 + 0.010613868 * tk - 1.3198825e-5 * tk * tk -
              0.49382576 * std::log(tk);
    } else {
        lnE = -6096.9385 / tk + 21.240965 - 0.02711193 * tk + 1.673952e-5 * tk * tk + 2.433502 * std::log(tk);
    }
    const float ePa = float(std::exp(lnE));  // rounded to single precision, Pa
    return ePa * 0.01f;
}

// Nordquist (1973) form of Goff-Gratch over water:
// log10 e = 23.832241 - 5.02808 log10 T - 1.3816e-7 10^(11.344 - 0.0303998 T)
//           + 8.1328e-3 10^(3.49149 - 1302.8844/T) - 2949.076/T.
// T add-below-120 (273.16), works in K; result hPa.
float ESAT(float t) {
    const double tk = toKelvinBelow(t);
    if (tk <= 0.0) return kNoValue;
    const double log10e = 23.832241 - 5.02808 * std::log10(tk) -
                          1.3816e-7 * std::pow(10.0, 11.344 - 0.0303998 * tk) +
                          8.1328e-3 * std::pow(10.0, 3.49149 - 1302.8844 / tk) - 2949.076 / tk;
    return float(std::pow(10.0, log10e));
}

// Tetens (1930): 6.1078 exp(17.26939 T/(T + 237.3)).
// T subtract-above-120 (273.16), works in deg C; result hPa.
float ESUBS(float t) {
    const double tc = toCelsiusAbove(t);
    if (tc + 237.3 == 0.0) return kNoValue;
    return float(6.1078 * std::exp(17.26939 * tc / (tc + 237.3)));
}

// Bolton (1980), Mon. Wea. Rev. 108, eq. 10: 6.112 exp(17.67 Td/(Td + 243.5)).
// Td in deg C only; result hPa.
float VAPRP(float td) {
    const double t = td;
    if (t + 243.5 == 0.0) return kNoValue;
    return float(6.112 * std::exp(17.67 * t / (t + 243.5)));
}

// Wobus polynomial fit: 6.1078 / P(T)^8, T subtract-above-120 (273.16),
// works in deg C; result hPa.
float ESW(float t) {
    const double x = toCelsiusAbove(t);
    const double pol =
        0.99999684 +
        x * (-0.0090826955 +
             x * (7.873617e-5 +
                  x * (-6.111796e-7 +
                       x * (4.3884185e-9 +
                            x * (-2.9883884e-11 +
                                 x * (2.1874425e-13 +
                                      x * (-1.7892322e-15 + x * (1.1112018e-17 - 3.099457e-20 * x))))))));
    if (pol == 0.0) return kNoValue;
    return float(6.1078 / std::pow(pol, 8));
}

}  // namespace kest
