/*
 * Defines SETGRAPHICSPARMS, which only traces its start and its end.
 */
#include "app/graphics_parms.h"

#include "core/log.h"

namespace kest {

void SETGRAPHICSPARMS() {
    traceStart("SETGRAPHICSPARMS");
    traceEnd("SETGRAPHICSPARMS");
}

}  // namespace kest
