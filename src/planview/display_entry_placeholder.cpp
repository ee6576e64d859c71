// Placeholder until the vector displays (arrows, barbs, streamlines) land:
// the call is only written to the log.
#include <string>

#include "core/log.h"
#include "planview/display_entry.h"

namespace kest {

void VECTOR(float*, float*, float*, int nx, int ny, int, char mode, int& status) {
    status = 0;
    logLine("VECTOR (not drawn yet): " + std::to_string(nx) + " x " + std::to_string(ny) + " mode " +
            std::string(1, mode));
}

}  // namespace kest
