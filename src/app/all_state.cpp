/*
 * Returns the program's storage areas to their initial state with one call, `app::resetGlobals`,
 * which calls each area's own reset in a fixed order, clears griddata's derived fields along the
 * way, and clears core's chosen folders last.
 */
#include "app/all_state.h"

#include "core/chosen_folders.h"

#include "app/state.h"
#include "command/state.h"
#include "dynamics/state.h"
#include "export/state.h"
#include "graphics/state.h"
#include "griddata/derived_fields.h"
#include "griddata/state.h"
#include "gridmath/state.h"
#include "maps/state.h"
#include "messages/state.h"
#include "observations/state.h"
#include "output/state.h"
#include "planview/state.h"
#include "sections/state.h"
#include "settings/state.h"
#include "soundings/state.h"
#include "thermo/state.h"

namespace kest {

void app::resetGlobals() {
    resetGridDataState();
    resetCommandState();
    resetGridMathState();
    resetGraphicsState();
    resetPlanViewState();
    resetMapsState();
    resetMessagesState();
    resetOutputState();
    resetThermoState();
    // The derived fields are held apart from the state areas, so they are cleared here by their
    // own call rather than by any area's reset.
    griddata::clearDerivedFields();
    resetDynamicsState();
    resetSectionsState();
    resetSoundingsState();
    resetExportState();
    resetObservationsState();
    resetAppState();
    resetSettingsState();
    core::clearChosenFolders();
}

}  // namespace kest
