// Free-format log lines of the maps routines: a text followed by each value,
// separated by blanks.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/log.h"

namespace kest::maps_detail {

inline void logValues(std::string_view text, std::initializer_list<double> values) {
    std::string line(text);
    char buf[40];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, " %.7g", v);
        line += buf;
    }
    core::logLine(line);
}

}  // namespace kest::maps_detail
