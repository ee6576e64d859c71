// The "Station ID Entry" dialogs: 110 for one station (text "Enter Station
// ID:", field 1041, "OK" 1042, "Cancel" 1043) and 111 for two (text "Enter
// Station IDs:", fields 1045 and 1044, "OK" 1046, "Cancel" 1047). The dialog
// is shown with the current identifiers in its fields and waited on until
// one of its two buttons is pressed; other messages meanwhile are dropped.
//
// Nobody to answer (no display, or the unattended run): the dialog counts as
// cancelled at once and the question goes to the log. Tests install their
// own answers.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace kest::platform {

// The texts of the fields on "OK" (first station, then second; the second is
// empty for dialog 110); nullopt on "Cancel" or a closed window.
using StationIds = std::array<std::string, 2>;
std::optional<StationIds> askStationIds(int count, const StationIds& current);
using StationIdAnswer = std::function<std::optional<StationIds>(int count, const StationIds& current)>;
void setStationIdAnswer(StationIdAnswer answer);  // empty: back to the dialog

}  // namespace kest::platform
