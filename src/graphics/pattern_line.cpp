// Driver layer: one visible run of a special line. The run is drawn as a
// plain line in the current attributes; the pattern walker that places the
// pattern elements of the special-line table along it takes this file's place.
#include "graphics/driver.h"

namespace kest {

int IPATLN(int n, const int32_t* x, const int32_t* y) {
    if (n < 2) return 0;
    return ILINE(n, x, y);
}

}  // namespace kest
