// Placeholders until the plan-view displays and the pen layer land: each call
// is only written to the log.
#include "planview/display_entry.h"

#include <string>

#include "core/log.h"

namespace kest {

void DOQCON(float*, int nx, int ny, float cint, float, Word style, Word extrema, int, char mode) {
    logLine("DOQCON (not drawn yet): " + std::to_string(nx) + " x " + std::to_string(ny) + " interval " +
            std::to_string(cint) + " style " + style.str() + " extrema " + extrema.str() + " mode " +
            std::string(1, mode));
}

void VECTOR(float*, float*, float*, int nx, int ny, int, char mode, int& status) {
    status = 0;
    logLine("VECTOR (not drawn yet): " + std::to_string(nx) + " x " + std::to_string(ny) + " mode " +
            std::string(1, mode));
}

void PLOT(float, float, int16_t) {}

void SETCOLR(int16_t) {}

void PLOTS() { logLine("PLOTS (not drawn yet)"); }

}  // namespace kest
