// The Skew-T and Stuve diagram: its log-pressure rows, skewed or upright
// temperature columns and the background line families, all placed in whole
// window pixels within the DiagramFrame.
#pragma once

namespace kest {

// Pixel row of pressure p (hPa): 1050 hPa on the base row 20 y0/x0 above
// the frame's bottom, 100 hPa at 0.97994 of its top, linear in ln p between.
float PRES_TO_PIX(float p);
// Pixel column of temperature t (deg C) at pressure p (hPa): skewed for the
// Skew-T (DiagramKind 1), upright for the Stuve.
float TEMP_TO_PIX(float t, float p);

// Chooses span, skew and Tr for the frame, then draws the enabled families:
// isobars, isotherms, dry adiabats, saturated adiabats, mixing-ratio lines.
void DRAW_SKEWT();

namespace soundings {
// DRAW_SKEWT under the sounding it is drawn for: the temperature axis takes
// the sounding. Where its temperatures, virtual temperatures and dew points
// between 1050 and 100 hPa leave the frame, Tr moves by whole tens of
// degrees (centred where tens do not fit) and the Stuve's span widens to the
// next ten that holds them.
void drawSkewTBackgroundFor(const float* p, const float* t, const float* td, int n);
}  // namespace soundings
void ISOBAR(int mode);
void ISOTHERM();
void DRY_ADIABAT();
void SAT_ADIABAT();
void DRAW_MIX_RATIO();

}  // namespace kest
