// Helpers private to the thermodynamic library.
#include "thermo/thermo_constants.h"

#include <cstdio>

namespace kest::thermo {

std::string freeValue(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " %.9g", v);
    return buf;
}

}  // namespace kest::thermo
