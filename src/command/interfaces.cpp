/*
 * Keeps one pointer per command-folder interface and hands out the bound object by reference. Each
 * bind function stores the address it is given and replaces any earlier one. Each accessor logs
 * which piece is missing and aborts when nothing was bound, so binding must come before the first
 * use.
 */
#include "command/interfaces.h"

#include <cstdlib>
#include <string>

#include "core/log.h"

namespace kest {
namespace {

// These pointers do not own their objects: a bound object must stay alive as long as it can still
// be reached through its accessor.
CommandSetEvaluator* g_evaluator = nullptr;
GridFiles* g_gridFiles = nullptr;
FieldSource* g_fieldSource = nullptr;
PlanDisplay* g_planDisplay = nullptr;
WindowPanels* g_windowPanels = nullptr;
DisplayModeMenus* g_displayModeMenus = nullptr;
Animations* g_animations = nullptr;

template <class T>
T& bound(T* p, const char* what) {
    if (!p) {
        core::logLine(std::string("no ") + what + " bound at start-up");
        std::abort();
    }
    return *p;
}

}  // namespace

CommandSetEvaluator& command::commandSetEvaluator() { return bound(g_evaluator, "command-set evaluator"); }
GridFiles& command::gridFiles() { return bound(g_gridFiles, "grid files"); }
FieldSource& command::fieldSource() { return bound(g_fieldSource, "field source"); }
PlanDisplay& command::planDisplay() { return bound(g_planDisplay, "plan display"); }
WindowPanels& command::windowPanels() { return bound(g_windowPanels, "window panels"); }
DisplayModeMenus& command::displayModeMenus() { return bound(g_displayModeMenus, "display-mode menus"); }
Animations& command::animations() { return bound(g_animations, "animations"); }

void command::bindCommandSetEvaluator(CommandSetEvaluator& e) { g_evaluator = &e; }
void command::bindGridFiles(GridFiles& g) { g_gridFiles = &g; }
void command::bindFieldSource(FieldSource& f) { g_fieldSource = &f; }
void command::bindPlanDisplay(PlanDisplay& d) { g_planDisplay = &d; }
void command::bindWindowPanels(WindowPanels& p) { g_windowPanels = &p; }
void command::bindDisplayModeMenus(DisplayModeMenus& m) { g_displayModeMenus = &m; }
void command::bindAnimations(Animations& a) { g_animations = &a; }

}  // namespace kest
