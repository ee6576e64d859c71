// The display-mode and resolution letters of the current display.
#pragma once

namespace kest {

// mode out: 1 plan view, 2 cross section, 3 time section; modeChar the
// letter of that mode (message 230 of the message file), resChar the
// thinning step of the plotted grid as one character. Letters that cannot be
// had are left unchanged.
void GETDSRS(int& mode, char& modeChar, char& resChar);
// Shows "Display mode/resolution:" with the two letters on the message line.
void LSTDSRS();

}  // namespace kest
