// The status bar of the main window: field 1 shows the specification line.
#pragma once

namespace kest {

// The empty specification line (shown padded to 92 characters).
inline constexpr const char* kEmptySpecificationLine =
    " LEVEL=****  LAYER=****/****  FHR=***  FHRS=***/***  MODEL=****";

// Puts the specification line (100 characters) into status-bar field 1; a
// line that was never written, or whose 100th character is not a blank,
// gives the empty template instead.
void WRITESTATUSBAR();

}  // namespace kest
