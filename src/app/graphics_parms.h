// Graphics area, user units and text metrics of the current window layout:
// SETGRAPHICSPARMS of the settings folder, measured on the current panel
// (app/panels.h keeps the window metrics in step with it).
#pragma once
#include "settings/graphics_parameters.h"
