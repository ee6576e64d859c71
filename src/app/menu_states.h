// The enabled (not greyed) and checked states of the menu items and toolbar
// buttons, and the moments that set them: the start, the opening of a grid
// file, the panel layout switches, a Products entry or dialog button, and
// the display mode (plan view, cross section, time section) as the command
// evaluator changes it. The states live in appState().menuStates; every
// change is shown on the main window.
#pragma once

namespace kest {

// The two states of WMenuSetState and WMenuGetState.
inline constexpr int kMenuEnabled = 1;
inline constexpr int kMenuChecked = 2;

// Sets state kind (kMenuEnabled or kMenuChecked) of a command id to value
// (1 on, 0 off).
void WMenuSetState(int id, int kind, int value);
// 1 when the state is on, else 0. An id never set is enabled and unchecked.
int WMenuGetState(int id, int kind);

namespace app {
// Shows every state on the window again (after the menu bar was rebuilt).
void showAllMenuStates();

// At start: every toolbar command but "Open QAV File" greyed (the animation
// buttons too), the panel switch enabled, "Select Window 1" checked, the
// window buttons greyed (enabled in the four-panel layout, with the panel
// switch checked), "Display Surface Fronts" greyed.
void menuStatesAtStart(bool fourPanels);
// A grid file was opened by the menu or the toolbar.
void menuStatesGridFileOpened(int profileSourceMode, bool frontBulletinFound);
// The station plot and front buttons of the grid file in use: enabled only
// for a file with its observations (the fronts also with its bulletin).
void menuStatesObservationButtons(int profileSourceMode, bool frontBulletinFound);
// After a Products entry and after every dialog button: "Overlay with
// Previous Display" and "Erase Map" enabled.
// While a time section has been chosen in its dialog: "Choose Time Section
// Display" stays available (every pass of the main loop).
void menuStatesTimeSectionChosen();
// "Overlay with Previous Display" and "Erase Map" become available after a
// dialog button or a Products entry, while a grid file is open.
void menuStatesOverlayAvailable();
// The panel layout was switched.
void menuStatesFourPanels();
void menuStatesOnePanel(int crossSectionMode, int timeSectionMode, bool crossDefined, bool timeDefined);

// The display mode as the command evaluator changes it. kind 2 is the cross
// section, 3 the time section.
// A section was entered (its set-up returned below 2).
void menuStatesSectionEntered(int kind);
// The user left the section's set-up (it returned 2).
void menuStatesSectionLeft(int kind);
// Back to the plan view.
void menuStatesPlanView();
}  // namespace app

}  // namespace kest
