// Scalar thermodynamic library, first half: temperature scales, saturation
// vapour pressure (five formulas), mixing ratio, dew point, relative humidity,
// virtual temperature and precipitable water of one profile.
//
// Conventions of the whole library:
//  - single values in, one value out; pressures in hPa, mixing ratios in g/kg,
//    vapour pressures in hPa, relative humidity in percent unless a routine
//    says otherwise;
//  - most routines accept a temperature in either scale and decide by its
//    size. "add-below-120": a value below 120 is Celsius and gets 273.16
//    added (exactly 120 is kelvin). "subtract-above-120": a value above 120 is
//    kelvin and loses 273.16 (exactly 120 is Celsius). Some routines use other
//    thresholds or 273.15; each says so;
//  - W, DPMIXR and DWPT write the Celsius value back into the caller's
//    temperature when they convert it (hence the reference parameters); a
//    caller that needs its value unchanged passes a copy;
//  - no routine here tests for missing values: callers filter their inputs,
//    except where a zero input would divide by zero, which gives -9999.0.
//
// Several formulas for one quantity stand side by side and each caller is
// bound to one of them: they differ in the third or fourth digit.
#pragma once

namespace kest {

// ---- Temperature scales (no scale test; the caller states the scale) ----
float TMCK(float tc);  // deg C -> K: T + 273.15
float TMKC(float tk);  // K -> deg C: T - 273.15
float TMFK(float tf);  // deg F -> K: 0.5555556 T + 255.37222
float TMFC(float tf);  // deg F -> deg C: 0.5555556 T - 17.777779
float TMCF(float tc);  // deg C -> deg F: 1.8 T + 32
float TMKF(float tk);  // K -> deg F: 1.8 T - 459.66998

// ---- Saturation vapour pressure (hPa) ----
// Sonntag (1990) over water (ICE >= 0) or over ice (ICE < 0). T add-below-120.
// The value in Pa is rounded to single precision before the change to hPa.
float VP(float t, int ice);
// Nordquist (1973) simplification of Goff-Gratch over water. T add-below-120.
float ESAT(float t);
// Tetens (1930): 6.1078 exp(17.26939 T/(T + 237.3)). T subtract-above-120.
float ESUBS(float t);
// Bolton (1980) eq. 10: 6.112 exp(17.67 Td/(Td + 243.5)). Td in deg C only.
float VAPRP(float td);
// Wobus polynomial: 6.1078 / P(T)^8. T subtract-above-120.
float ESW(float t);

// ---- Mixing ratio ----
// 621.97 E/(p - E), E = VP(T, ice) (1 + 5e-7 p), ice below 0 deg C.
// T above 120 is made Celsius (-273.16). With T the dew point this is the
// mixing ratio, with T the air temperature the saturation mixing ratio. g/kg.
float AMIXR(float t, float p);
// Tetens vapour pressure with an enhancement factor; pressure first. g/kg.
float APXMIXR(float p, float t);
// Bolton (1980) eq. 10 vapour pressure with the enhancement factor
// 1.0006223 + 3.777778e-6 p; kg/kg. Td above 120 is made Celsius in place.
float DPMIXR(float& td, float p);
// 1000 Rd/Rv e/(p - e), e = VP(Td, ice); Td below 120 made kelvin. g/kg.
float DMIXR(float td, float p, int ice);
// Stipanuk (1973): 622 es/(p - es), es as ESAT. T above 200 is made Celsius
// (-273.16) in place. g/kg.
float W(float& t, float p);
// Stipanuk (1973): temperature (deg C) on the mixing-ratio line w (g/kg) at p.
float TMR(float w, float p);

// ---- Dew point ----
// Inverse of DPMIXR (Bolton 1980 eq. 11); w below 1e-5 g/kg is taken as 1e-5. deg C.
float DEWPNT(float w, float p);
// Dew point (K) from T and RH (%) by an empirical fit of the dew-point
// depression. T above 200 is made Celsius (-273.16) in place.
float DWPT(float& t, float rh);
// The dew-point depression (K) of DWPT, T in deg C, no scale test.
float DWPTD(float t, float rh);

// ---- Relative humidity (%) ----
// 100 es(Td)/es(T), both by ESAT; each argument below 120 made kelvin.
float HUM(float t, float td);
// T (K), q (kg/kg), p (Pa): 100 q (p - 0.378 es)/(0.622 es), es from the
// Goff-Gratch table (rh_ccm_table.h) interpolated between whole kelvins.
float RH_CCM(float t, float q, float p);

// ---- Virtual temperature ----
// Tv = T (1 + w/0.62197)/(1 + w), w from APXMIXR(p, Td). T add-below-120; deg C out.
float TV(float t, float td, float p);
// As TV with w from AMIXR(Td, p); T always deg C (+273.15); K out.
float TVRK(float t, float td, float p);

// ---- Precipitable water ----
// Trapezoidal sum of q/(1 + q) dp/g (g = 980.616 cm/s2) over a profile
// ordered bottom up, w from APXMIXR. g/cm2, that is cm of water; 0 for n < 2.
float PRECPW(const float* td, const float* p, int n);

}  // namespace kest
