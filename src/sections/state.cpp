/*
 * Holds the single process-wide SectionsState; the reset function replaces it with default values.
 */
#include "sections/state.h"

namespace kest {

namespace {
SectionsState g_sections;
}

SectionsState& sectionsState() { return g_sections; }
void resetSectionsState() { g_sections = SectionsState(); }

}  // namespace kest
