// What the files of app/ share among themselves (no other folder includes
// it).
#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/textio.h"

namespace kest::app {

// The first character of a dialog's text upper-cased; a blank when empty.
inline char firstUpper(const std::string& text) {
    return text.empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(text[0])));
}

// A real from the first `width` characters of a table or station text; 0
// when they hold none.
inline double leadingReal(const std::string& text, int width) {
    return core::readF(text.substr(0, std::min(text.size(), size_t(width))), 1, width).value_or(0.0);
}

// Traces a dialog's routine: "<name> start" when made, "<name> <status>"
// with the status it ended with when it goes out of scope.
class StatusTrace {
  public:
    StatusTrace(std::string_view routine, const int& status) : routine_(routine), status_(status) {
        core::traceStart(routine_);
    }
    ~StatusTrace() { core::traceEnd(std::string(routine_) + " " + std::to_string(status_)); }
    StatusTrace(const StatusTrace&) = delete;
    StatusTrace& operator=(const StatusTrace&) = delete;

  private:
    std::string_view routine_;
    const int& status_;
};

}  // namespace kest::app
