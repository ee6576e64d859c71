#include "command/interfaces.h"

#include <cstdlib>
#include <string>

#include "core/log.h"

namespace kest {
namespace {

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
        logLine(std::string("no ") + what + " bound at start-up");
        std::abort();
    }
    return *p;
}

}  // namespace

CommandSetEvaluator& commandSetEvaluator() { return bound(g_evaluator, "command-set evaluator"); }
GridFiles& gridFiles() { return bound(g_gridFiles, "grid files"); }
FieldSource& fieldSource() { return bound(g_fieldSource, "field source"); }
PlanDisplay& planDisplay() { return bound(g_planDisplay, "plan display"); }
WindowPanels& windowPanels() { return bound(g_windowPanels, "window panels"); }
DisplayModeMenus& displayModeMenus() { return bound(g_displayModeMenus, "display-mode menus"); }
Animations& animations() { return bound(g_animations, "animations"); }

void bindCommandSetEvaluator(CommandSetEvaluator& e) { g_evaluator = &e; }
void bindGridFiles(GridFiles& g) { g_gridFiles = &g; }
void bindFieldSource(FieldSource& f) { g_fieldSource = &f; }
void bindPlanDisplay(PlanDisplay& d) { g_planDisplay = &d; }
void bindWindowPanels(WindowPanels& p) { g_windowPanels = &p; }
void bindDisplayModeMenus(DisplayModeMenus& m) { g_displayModeMenus = &m; }
void bindAnimations(Animations& a) { g_animations = &a; }

}  // namespace kest
