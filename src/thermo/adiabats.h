// Scalar thermodynamic library, second half: dry potential temperature,
// equivalent potential temperature and its inversions, the saturated adiabats
// of two families, wet-bulb temperature, lifting and convective condensation
// levels and the pseudo-adiabatic lapse rate. The conventions of
// thermo_functions.h hold here.
//
// Two saturated-adiabat families stand side by side:
//  - the OS family (Stipanuk 1973): a saturated adiabat is labelled by
//    OS = theta exp(2.6518986 ws/T), ws from the Nordquist vapour pressure,
//    dry exponent 0.286; TSA inverts it;
//  - the Wobus family: a saturated adiabat is labelled by its temperature at
//    1000 hPa through the Wobus function; SATLFT and THW use it.
//
// OW, TW and WOBF write the Celsius value back into the caller's temperature
// when they convert it.
#pragma once

namespace kest {

// ---- Dry potential temperature and its inverses ----
// Poisson: T (1000/p)^0.2857143 (K). T add-below-120. The pressure factor is
// kept and reused while p equals the previous call's p.
float THETAK(float t, float p);
// Poisson: (T + 273.15)(1000/p)^0.2857143 (K); T in deg C only.
float THTA(float t, float p);
// Poisson with kappa 0.286: TK (1000/p)^0.286 - 273.16 (deg C). T add-below-120.
float O(float t, float p);
// Poisson to the reference pressure p0: TK (p0/p)^kappa - 273.15 (deg C),
// kappa = Rd/cp = 2/7; T below 120 gets 273.15.
float THETAFNC(float p, float t, float p0);
// Inverse Poisson: theta (p/1000)^0.2857143 (K). theta add-below-120. The
// pressure factor is kept and reused while p equals the previous call's p.
float TEMPK(float theta, float p);
// Pressure (hPa) at which the dry adiabat theta has temperature T:
// 1000 (T/theta)^3.5. Each argument add-below-120.
float TH2PRS(float theta, float t);
// Temperature (deg C) on the dry adiabat theta at p: thetaK (p/1000)^0.286 - 273.16.
float TDA(float theta, float p);
// Bolton (1980) eq. 7 potential temperature of moist air:
// T (1000/p)^(0.2854 - 7.9912e-5 w), w = 1000 Rd/Rv e/(p - e), e = VP(Td, ice).
// T in K (no test), Td add-below-120; K out.
float POTTEMP(float t, float td, float p, int ice);

// ---- Equivalent potential temperature ----
// Bolton (1980) eq. 43: TK (1000/p)^(0.2854 - 7.9912e-5 w)
//   exp((3.376/TL - 0.00254) w (1 + 0.00081 w)) - 273.16 (deg C),
// w = APXMIXR(p, Td), TL = TCON(T, Td) + 273.16. T add-below-120.
float EPT(float t, float td, float p);
// As EPT with w from AMIXR and the Bolton LCL temperature computed inline;
// writes its working values to the log. deg C.
float THTAE(float p, float t, float td);
// Saturated equivalent potential temperature T exp(2740 ws/T), ws from the
// Clausius-Clapeyron fit ln es = 26.66082 - 6106.396/T - 0.009137902 T. K in, K out.
float ADIABATIC_TE(float t, float p);
// Potential temperature (K) of the saturated parcel at p whose equivalent
// potential temperature is thetaE (K); secant iteration, at most 21 passes.
// guess (K) below 0.1 asks for the built-in first guess.
float THOTHE(float p, float thetaE, float guess, float tolerance);
// Temperature (deg C) on the moist adiabat thetaE (deg C) at p: the T with
// EPT(T, T, p) within 0.1 of thetaE. -9999.0 when no such T is found within
// the step bound.
float TMLAPS(float thetaE, float p);

// ---- Saturated adiabats ----
// Stipanuk (1973): OS = theta exp(2.6518986 ws/TK) - 273.16 (deg C),
// theta = TK (1000/p)^0.286, ws = 622 es/(p - es), es as ESAT. T add-below-120.
float OS(float t, float p);
// Stipanuk (1973): temperature (deg C) at p on the saturated adiabat OS
// (an OS value below 220 gets 273.16); twelve halving steps, last step
// 0.029296875 K.
float TSA(float os, float p);
// The saturated parcel at (p, T deg C) lifted to p2: TSA(OS(T + 273.16, p), p2).
float WETLIFT(float p, float t, float p2);
// Temperature (K) on the saturated adiabat of OS value os (K) at p by Newton
// steps on OS; guess 0 asks for the built-in first guess. -9999.0 when 100
// steps do not converge.
float TMST(float os, float p, float guess);
// Temperature (K) at 1000 hPa on the saturated adiabat through (T, p).
float THWC(float p, float t);
// Wobus function (deg C) of t (deg C): the difference between the wet-bulb
// potential temperatures of a dry and a saturated adiabat of the same
// potential temperature t.
float WOBUS(float t);
// WOBUS with t above 120 made Celsius (273.15) and written back.
float WOBF(float& t);
// Temperature (deg C) at p on the Wobus saturated adiabat whose 1000-hPa
// temperature is thetaM (deg C); secant iteration. -9999.0 when it does not
// converge within its pass bound.
float SATLFT(float p, float thetaM);
// Wet-bulb potential temperature (deg C) by the Wobus method; T, Td in K.
float THW(float t, float p, float td);

// ---- Wet-bulb temperature ----
// Stipanuk (1973): wet-bulb temperature (deg C): lift dry to the LCL (at most
// 10 passes), then down the saturated adiabat to p. T and Td above 200 are
// made Celsius (273.16) and written back.
float TW(float& t, float& td, float p);
// Wet-bulb potential temperature as used by the parcel choice:
// TSA(OS(TW(T, Td, p), p), p) (deg C). T and Td above 200 made Celsius in place.
float OW(float& t, float& td, float p);
// Psychrometric wet-bulb temperature (K) by Newton steps on
// (T - Tw) 0.0006355 p = es(Tw) - es(Td), es from the Clausius-Clapeyron fit;
// T, Td in K.
float MYTW(float t, float td, float p);

// ---- Lifting condensation level ----
// Bolton (1980) eq. 15: LCL temperature (deg C)
// (800 Td - 44800)/((Td - 56) ln(T/Td) + 800) - 217.16; arguments below 180
// get 273.15.
float TCON(float t, float td);
// TCON with 273.15 always added (T, Td in deg C).
float TLCL(float t, float td);
// Empirical LCL temperature (deg C), truncated to a whole number.
int LCLTEMP(float t, float td);
// Pressure (hPa) of the LCL by Poisson with 1/kappa = 3.5037 (Bolton 1980):
// p (TL/T)^3.5037. T and TL add-below-120.
float PCON(float p, float t, float tl);
// Pressure (hPa) of the LCL: p (TL/(T + 273.15))^3.4999998; T deg C, TL K.
float PRLCL(float t, float p, float tl);

// ---- Convective condensation level ----
// Convective temperature (deg C): the surface temperature at ps on the dry
// adiabat through the point where the mixing-ratio line w (g/kg) reaches pc.
float CT(float w, float pc, float ps);
// Pressure (hPa) of the convective condensation level for the layer mean
// mixing ratio from the surface to pm (returned in wbar, g/kg); levels bottom
// up, T and Td in deg C. 0.0 when no crossing is found. Td is made Celsius in
// place where it was above 200.
float PCCL(float pm, const float* p, const float* t, float* td, float& wbar, int n);

// ---- Lapse rate for the numerical moist ascent ----
// Pseudo-adiabatic lapse rate dT/dp (K/Pa), AMS Glossary of Meteorology:
// (Rd T/p + eps L e/p^2)/(cp + eps^2 L^2 e/(Rd p T^2)), L = 2501000 - 2370 Tc,
// e = VP(T, 1). p in Pa; T add-below-120 (273.16).
float PMALRRHS(float p, float t);

}  // namespace kest
