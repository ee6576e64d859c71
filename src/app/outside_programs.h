// The outside programs of the installation that menu entries run (the
// downloader, the observation and GRIB converters): each is waited for, and
// the message rows say how it ended and name its log.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kest::app {

// Runs BIN\<name> with args in the installation folder and waits for it,
// writing "<name> IS RUNNING...PLEASE WAIT" first. When it ran, the message
// rows show how it ended (its exit status) with its last line of output
// (on a row of its own when the two do not fit on one) and "<name>.LOG",
// the log every such program writes in the installation folder, and nullopt
// is returned; otherwise why it did not start.
std::optional<std::string> runMenuProgram(const std::string& name, const std::vector<std::string>& args);

// The text of the last non-blank line of a program's output, without the
// "<name>: " its lines begin with.
std::string lastOutputLine(const std::string& output, const std::string& name);

}  // namespace kest::app
