// Numbers drawn in the small built-in stroke font through the pen layer's
// pixel entry, so that they go into display pages like every other stroke.
// The contour labels and the grid-point values use them.
#pragma once

namespace kest {

// Draws the value as an integer with solid lines whatever the line type in
// force: a line-type override or a dashed colour code is suspended while the
// digits are drawn. x, y (plot units) is the lower-left corner of the first
// character; size is the character size in plot units. The sign follows
// the sign option of the colour table ("PMNS", "PPLS").
void PLTDIG(float x, float y, float value, float size);

// Draws trunc(|value| + 0.5) right-justified in nine character places, the
// sign character just before the first digit: sign mode 0 a minus sign for
// negative numbers only, 1 a plus sign for positive numbers only, any other
// mode both; zero gets no sign. A number that does not fit in nine places
// with its sign is not drawn.
void PLOTDG(float x, float y, float value, float size, int signMode);

namespace planview {
// The width and height, in plot units of the pen's window, of the digits
// PLOTDG draws for the value at the size and sign mode.
void digitTextExtent(float value, float size, int signMode, double& width, double& height);
}  // namespace planview

}  // namespace kest
