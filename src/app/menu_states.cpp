/*
 * Keeps the enabled and checked state of each menu item and toolbar button in
 * appState().menuStates, keyed by command id, and shows every change on the window when there is
 * one. WMenuSetState and WMenuGetState read and write that store; the app::menuStates* functions
 * set the states that each event of a run calls for, such as start, a grid file opened, the switch
 * between one and four panels, a section entered or left, and the return to plan view.
 * showAllMenuStates sends every stored state to the window again.
 */
#include "app/menu_states.h"

#include "app/menu_table.h"
#include "app/state.h"
#include "command/interfaces.h"

namespace kest {
namespace {

// operator[] adds a default entry for an id not seen before, so only writers use it; WMenuGetState
// looks ids up with find and adds nothing.
MenuStates::State& stateOf(int id) { return appState().menuStates.byId[id]; }

void show(int id) {
    // With no window the state is only stored, and showAllMenuStates sends it later.
    if (auto* w = appState().window) {
        const MenuStates::State s = stateOf(id);
        w->setCommandState(id, s.enabled, s.checked);
    }
}

// These helpers go through WMenuSetState, so the store and the window stay in step.
void enable(int id, bool on = true) { WMenuSetState(id, kMenuEnabled, on ? 1 : 0); }
void check(int id, bool on = true) { WMenuSetState(id, kMenuChecked, on ? 1 : 0); }
bool enabled(int id) { return WMenuGetState(id, kMenuEnabled) == 1; }
bool checked(int id) { return WMenuGetState(id, kMenuChecked) == 1; }

void mapButtons(bool on) {
    // Counts on the ids from kZoomOut to kPanSouth being consecutive.
    for (int id = kZoomOut; id <= kPanSouth; ++id) enable(id, on);
}

// The button and the menu item of a section kind.
int sectionButton(int kind) { return kind == 3 ? kChooseTime : kChooseCross; }
// Kind 3 is the time section; any other kind maps to the cross section.
int sectionItem(int kind) { return kind == 3 ? kDisplayTime : kDisplayCross; }

}  // namespace

void WMenuSetState(int id, int kind, int value) {
    MenuStates::State& s = stateOf(id);
    if (kind == kMenuEnabled)
        s.enabled = value != 0;
    else if (kind == kMenuChecked)
        s.checked = value != 0;
    else
        return;
    // Reached only for the enabled and checked kinds; any other kind returns above and changes
    // nothing.
    show(id);
}

int WMenuGetState(int id, int kind) {
    const auto& all = appState().menuStates.byId;
    const auto it = all.find(id);
    // An id never set reads as a default State.
    const MenuStates::State s = it == all.end() ? MenuStates::State{} : it->second;
    if (kind == kMenuEnabled) return s.enabled ? 1 : 0;
    if (kind == kMenuChecked) return s.checked ? 1 : 0;
    return 0;
}

void app::showAllMenuStates() {
    for (const auto& [id, s] : appState().menuStates.byId) show(id);
}

void app::menuStatesAtStart(bool fourPanels) {
    for (const ToolTip& t : toolTips())
        if (t.id != kOpenQavFile) enable(t.id, false);
    enable(kPanelSwitch);
    check(kWindow1);
    for (int id : {kWindow2, kWindow3, kWindow4}) enable(id, false);
    enable(kSurfaceFronts, false);
    // menuStatesFourPanels then checks the panel switch and enables all four window buttons.
    if (fourPanels) menuStatesFourPanels();
}

void app::menuStatesGridFileOpened(int profileSourceMode, bool frontBulletinFound) {
    for (int id : {kChangeForecastFile, kListForecastFile, kPrintScreen, kRedisplay, kChoosePlan}) enable(id);
    check(kChoosePlan);
    // The hour, level and file steps run "FH-1", "FH+1", "LV-1", "LV+1",
    // "FI-1" and "FI+1".
    for (int id : {kHourBack, kHourForward, kLevelDown, kLevelUp, kFileBack, kFileForward}) enable(id);
    mapButtons(true);
    menuStatesObservationButtons(profileSourceMode, frontBulletinFound);
    check(kDisplayPlan);
}

void app::menuStatesObservationButtons(int profileSourceMode, bool frontBulletinFound) {
    enable(kStationPlot, profileSourceMode > 0);
    // Surface fronts need both a profile source and a frontal bulletin for the open file.
    enable(kSurfaceFronts, profileSourceMode > 0 && frontBulletinFound);
}

void app::menuStatesOverlayAvailable() {
    // Both act on the chart shown: with no grid file open there is none,
    // whatever line was refused or button pressed.
    if (command::gridFiles().view().FileOpenFlag == 0) return;
    enable(kOverlay);
    enable(kEraseMap);
}

void app::menuStatesTimeSectionChosen() { enable(kChooseTime); }

void app::menuStatesFourPanels() {
    check(kPanelSwitch);
    check(kWindow1);
    // Window 1 too: otherwise no button leads back to it.
    for (int id : {kWindow1, kWindow2, kWindow3, kWindow4}) enable(id);
}

void app::menuStatesOnePanel(int crossSectionMode, int timeSectionMode, bool crossDefined, bool timeDefined) {
    enable(kPanelSwitch);
    check(kPanelSwitch, false);
    check(kWindow1);
    for (int id : {kWindow1, kWindow2, kWindow3, kWindow4}) enable(id, false);
    // When both modes are 1 the plan view is checked, and each section button is enabled only if
    // its section has been defined.
    if (crossSectionMode == 1 && timeSectionMode == 1) {
        check(kChoosePlan);
        check(kDisplayPlan);
        enable(kChooseCross, crossDefined);
        enable(kChooseTime, timeDefined);
    } else if (timeSectionMode != 1) {
        // A time section also carries the number of levels in the cross
        // section mode; it is the time section that is shown.
        enable(kChooseTime);
        check(kChooseTime);
        check(kDisplayTime);
        enable(kChooseCross, crossDefined);
    } else {
        enable(kChooseCross);
        check(kChooseCross);
        check(kDisplayCross);
        enable(kChooseTime, timeDefined);
    }
}

void app::menuStatesSectionEntered(int kind) {
    // other is the button of the opposite kind: with kind 3 it is the cross section button,
    // otherwise the time section button.
    const int button = sectionButton(kind), other = sectionButton(kind == 3 ? 2 : 3);
    enable(button);
    check(button);
    check(sectionItem(kind));
    mapButtons(false);
    if (checked(kChoosePlan)) {
        check(kChoosePlan, false);
        enable(kChoosePlan);
        check(kDisplayPlan, false);
    }
    enable(kChoosePlan);
    // Clears the opposite kind's button and menu item, so only the section just entered stays
    // checked.
    if (enabled(other) && checked(other)) {
        check(other, false);
        check(sectionItem(kind == 3 ? 2 : 3), false);
    }
}

void app::menuStatesSectionLeft(int kind) {
    const int button = sectionButton(kind);
    // Leaving a section unchecks its button and menu item, then disables the button.
    if (checked(button)) {
        check(button, false);
        check(sectionItem(kind), false);
    }
    if (enabled(button)) enable(button, false);
}

void app::menuStatesPlanView() {
    check(kChoosePlan);
    check(kDisplayPlan);
    mapButtons(true);
    // Kinds 2 and 3 cover both section buttons; any checked one is cleared along with its menu
    // item.
    for (int kind : {2, 3}) {
        const int button = sectionButton(kind);
        if (enabled(button) && checked(button)) {
            check(button, false);
            check(sectionItem(kind), false);
        }
    }
    for (int id : {kHourBack, kHourForward, kLevelDown, kLevelUp}) enable(id);
}

}  // namespace kest
