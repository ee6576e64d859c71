// The "Station ID Entry" dialogs: 110 for one station (text "Enter Station
// ID:", field 1041, "OK" 1042, "Cancel" 1043) and 111 for two (text "Enter
// Station IDs:", fields 1045 and 1044, "OK" 1046, "Cancel" 1047). The dialog
// is shown with the current identifiers in its fields and waited on until
// one of its two buttons is pressed; other messages meanwhile are dropped.
//
// Nobody to answer (no display, or the unattended run): the dialog counts as
// cancelled at once and the question goes to the log. The program's
// questions go through the bound MenuDialogs (platform/menu_dialogs.h), whose
// Qt form shows this dialog; tests bind answers of their own.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace kest::platform {

// The texts of the fields on "OK" (first station, then second; the second is
// empty for dialog 110); nullopt on "Cancel" or a closed window.
using StationIds = std::array<std::string, 2>;
std::optional<StationIds> askStationIds(int count, const StationIds& current);
// The Qt dialog itself.
std::optional<StationIds> showStationIdDialog(int count, const StationIds& current);

}  // namespace kest::platform
