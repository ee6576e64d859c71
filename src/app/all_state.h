// Returns every storage area of the program to its initial state: tests start
// each case with it, and the benchmarks between runs.
#pragma once

namespace kest {

namespace app {
void resetGlobals();
}  // namespace app

}  // namespace kest
