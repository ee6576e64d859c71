// All shared storage areas of the program live in one Globals object, one
// member per source folder. The program is single-threaded; tests start each
// case with a fresh object (resetGlobals).
#pragma once
#include "app/state.h"
#include "command/state.h"
#include "dynamics/state.h"
#include "export/state.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "gridmath/state.h"
#include "maps/state.h"
#include "observations/state.h"
#include "output/state.h"
#include "planview/state.h"
#include "sections/state.h"
#include "settings/state.h"
#include "soundings/state.h"
#include "thermo/state.h"

namespace kest {

struct Globals {
    GridDataState griddata;
    CommandState command;
    GridMathState gridmath;
    GraphicsState graphics;
    PlanViewState planview;
    MapsState maps;
    OutputState output;
    ThermoState thermo;
    DynamicsState dynamics;
    SectionsState sections;
    SoundingsState soundings;
    ExportState exportState;
    ObservationsState observations;
    AppState app;
    SettingsState settings;
};

Globals& globals();
// Replaces every storage area with its initial state.
void resetGlobals();

}  // namespace kest
