// From grid coordinates to plot units (fractions 0 to 1 of the drawing area)
// for the plan view (CTRANS), the map selection pane (CTRANS1) and overlays
// (CTRANSO, whose other modes turn plot units back into grid coordinates);
// and the longitude range helpers ADJLON and LONGLIM.
#pragma once

namespace kest {

// Converts n points in place. On input xa, ya are grid coordinates counted
// from the first column and row of the plotted window (absolute column =
// xa + IXWST); nc, nr are its column and row counts.
void CTRANS(float* xa, float* ya, int n, int nc, int nr);
void CTRANS1(float* xa, float* ya, int n, int nc, int nr);
// mode 1: as CTRANS with the plot subset window; any other mode: plot units
// back to grid coordinates with the map selection panel's overlay window.
void CTRANSO(float* xa, float* ya, int n, int nc, int nr, int mode);

// Brings a longitude (west-positive) into the range the current projection's
// kernels expect; values above 989 (missing markers) pass unchanged.
void ADJLON(float lonIn, float& lonOut);
// Brings a longitude into -180..180; values of 988 or more pass unchanged.
void LONGLIM(float lonIn, float& lonOut);

}  // namespace kest
