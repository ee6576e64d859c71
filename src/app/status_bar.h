// The status bar of the main window.
#pragma once

namespace kest {

// Puts the specification line (100 characters) into status-bar field 1; a
// line without a trailing blank gives the fixed template instead.
void WRITESTATUSBAR();

}  // namespace kest
