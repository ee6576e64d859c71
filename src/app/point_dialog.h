// Dialog 133 "Sounding/Hodograph/Bufkit/Trajectory Point Setup": one of six
// point displays (Skew-T, Stuve, tephigram, hodograph, BUFKIT export,
// trajectory) for a point typed as latitude and longitude or as a grid
// location, or taken from the area table, the station table or the map
// panel. It remembers a point per group for the run and, when the file
// GDPNT.INF exists, across runs. OK writes the macro "MACROS\0000.CMD".
#pragma once
#include <string>

namespace kest {

namespace app {
inline constexpr int kPointDialog = 133;
inline constexpr int kPointSkewT = 1434;
inline constexpr int kPointStuve = 1435;
inline constexpr int kPointTrajectory = 1436;
inline constexpr int kPointTephigram = 1437;
inline constexpr int kPointHodograph = 1438;
inline constexpr int kPointBufkit = 1439;
inline constexpr int kPointLatitude = 1440;
inline constexpr int kPointLongitude = 1441;
inline constexpr int kPointLongitudeLetter = 1442;
inline constexpr int kPointLatitudeLetter = 1443;
inline constexpr int kPointGridX = 1444;
inline constexpr int kPointGridY = 1445;
inline constexpr int kPointForward = 1446;
inline constexpr int kPointBackward = 1447;
inline constexpr int kPointLookup = 1448;
inline constexpr int kPointStation = 1449;
inline constexpr int kPointMapSelect = 1450;
inline constexpr int kPointOk = 1451;
inline constexpr int kPointCancel = 1452;

// The radio button of display type 1 ... 6.
int pointTypeButton(int type);
// The point group (1 ... 4) of a display type.
int pointGroup(int type);
}  // namespace app

// Status 0 after OK (the macro written, "0000." at the start of the command
// line), 999 after Cancel or when the macro cannot be written (a message box
// says so). OK with no display type chosen is refused with a message and the
// dialog stays open.
int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string& commandLine);

}  // namespace kest
