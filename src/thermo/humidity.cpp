// Dew point, relative humidity, virtual temperature and precipitable water.
#include <cmath>

#include "thermo/rh_ccm_table.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// Inverse of DPMIXR (Bolton 1980 eq. 11): e = 0.001 w p/(0.62197 + 0.001 w);
// L = ln(e/(6.112 (1.0006223 + 3.777778e-6 p))); Td = 243.5 L/(17.67 - L).
// w in g/kg (below 1e-5 taken as 1e-5), p in hPa; deg C.
float DEWPNT(float w, float p) {
    if (p <= 0.0f) return kNoValue;
    const double wk = w < 1.0e-5f ? 1.0e-5 : double(w);
    const double e = 0.001 * wk * p / (0.62197 + 0.001 * wk);
    const double l = std::log(0.16361256 * e / (1.0006223 + 3.777778e-6 * p));
    if (17.67 - l == 0.0) return kNoValue;
    return float(243.5 * l / (17.67 - l));
}

// Dew-point depression of DWPT: with x = 1 - RH/100,
// D = (14.55 + 0.114 T) x + ((2.5 + 0.007 T) x)^3 + (15.9 + 0.117 T) x^14, T in deg C.
float DWPTD(float t, float rh) {
    const double x = 1.0 - 0.01 * rh;
    const double tc = t;
    const double a = (2.5 + 0.007 * tc) * x;
    return float((14.55 + 0.114 * tc) * x + a * a * a + (15.9 + 0.117 * tc) * std::pow(x, 14));
}

// Dew point in K: T - D + 273.16 with D from DWPTD. T above 200 is made
// Celsius (273.16) and written back.
float DWPT(float& t, float rh) {
    if (t > 200.0f) t = float(t - kC2K16);
    return float(double(t) - DWPTD(t, rh) + kC2K16);
}

// 100 es(Td)/es(T), both by ESAT; each argument below 120 made kelvin.
float HUM(float t, float td) {
    const double es = ESAT(float(toKelvinBelow(t)));
    if (es <= 0.0) return kNoValue;
    return float(100.0 * ESAT(float(toKelvinBelow(td))) / es);
}

// Relative humidity (%) from T (K), specific humidity q (kg/kg) and p (Pa):
// 100 q (p - 0.378 es)/(0.622 es), es from the Goff-Gratch table interpolated
// linearly between whole kelvins (T limited to 173.16 ... 375.16 K).
float RH_CCM(float t, float q, float p) {
    double tk = t;
    if (tk < 173.16) tk = 173.16;
    if (tk > 375.16) tk = 375.16;
    int i = int(tk - 173.16);  // 0 ... 202
    if (i < 0) i = 0;
    if (i > 202) i = 202;
    const double es = 0.1 * ((i + 174.16 - tk) * kRhCcmTable[size_t(i)] +
                             (tk - 173.16 - i) * kRhCcmTable[size_t(i) + 1]);  // Pa
    return float(100.0 * q * (p - 0.378 * es) / (0.622 * es));
}

// Virtual temperature Tv = T (1 + w/eps)/(1 + w), 1/eps = 1.6077946,
// w = APXMIXR(p, Td)/1000 (kg/kg). T add-below-120 (273.16); deg C out.
float TV(float t, float td, float p) {
    const double tk = toKelvinBelow(t);
    const double w = 0.001 * APXMIXR(p, td);
    return float(tk * (1.0 + 1.6077946 * w) / (1.0 + w) - kC2K16);
}

// Virtual temperature as TV with w = AMIXR(Td, p)/1000; T always deg C
// (+273.15); K out.
float TVRK(float t, float td, float p) {
    const double tk = double(t) + kC2K15;
    const double w = 0.001 * AMIXR(td, p);
    return float(tk * (1.0 + 1.6077946 * w) / (1.0 + w));
}

// Precipitable water (g/cm2 = cm of water): sum over layers of
// q/(g (1 + q)) dp with q the layer mean mixing ratio (kg/kg), g = 980.616
// cm/s2 and dp in dyn/cm2 (hPa x 1000). Levels bottom up; w from APXMIXR.
float PRECPW(const float* td, const float* p, int n) {
    double pw = 0.0;
    if (n < 2) return 0.0f;
    double wLow = APXMIXR(p[0], td[0]);
    for (int i = 1; i < n; ++i) {
        const double wUp = APXMIXR(p[i], td[i]);
        const double q = 0.0005 * (wLow + wUp);
        pw += q / (980.616 * (1.0 + q)) * (double(p[i - 1]) - p[i]) * 1000.0;
        wLow = wUp;
    }
    return float(pw);
}

}  // namespace kest
