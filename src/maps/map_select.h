// The map selection panels of the set-up dialogs: a world outline in the
// projection of the open grid on which the user picks an area (plan view), a
// line (cross section) or a point (time section and point displays). Each
// panel is a dialog: the drawing pane, then a strip of fields and the
// Clear, zoom and pan buttons. Without an open grid file a panel says "OPEN
// A GRID FILE FIRST" and gives nothing.
#pragma once

namespace kest {

// What a panel returns: magnitudes with hemisphere letters ("N"/"S",
// "W"/"E"), and for an area its north-south distance in degrees; a line's
// second end in latitude2 and longitude2.
struct MapSelectResult {
    float latitude = 0.0f, longitude = 0.0f, distance = 0.0f;
    char latitudeLetter = 'N', longitudeLetter = 'W';
    float latitude2 = 0.0f, longitude2 = 0.0f;
    char latitudeLetter2 = 'N', longitudeLetter2 = 'W';
};

// Each shows its panel until the user accepts or cancels it: 0 accepted
// (result holds the selection kept from the last pick of the run), 1
// cancelled or nothing to show. Only the panel's own buttons and the mouse
// over its pane count.
int MAPSELECTPLAN(MapSelectResult& result);
int MAPSELECTCROS(MapSelectResult& result);
int MAPSELECTTSHBT(MapSelectResult& result);

namespace maps {
// The controls of the three panels' dialogs 134 (area), 135 (line) and 136
// (point).
struct MapSelectControls {
    int dialog;
    int ok, cancel, clear, zoomIn, zoomOut, panLeft, panRight, panUp, panDown;
    int lat1, lat1Letter, lon1, lon1Letter, lat2, lat2Letter, lon2, lon2Letter, distance;
};
inline constexpr MapSelectControls kPlanSelect{134,  1530, 1531, 1460, 1461, 1525, 1526, 1527, 1528, 1529,
                                               1454, 1456, 1457, 1458, 0,    0,    0,    0,    1459};
inline constexpr MapSelectControls kLineSelect{135,  1546, 1547, 1455, 1532, 1533, 1534, 1535, 1536, 1537,
                                               1538, 1545, 1539, 1540, 1541, 1542, 1543, 1544, 0};
inline constexpr MapSelectControls kPointSelect{136,  1558, 1559, 1550, 1551, 1552, 1553, 1554, 1555, 1556,
                                                1453, 1557, 1548, 1549, 0,    0,    0,    0,    0};
inline constexpr int kSelectPane = 1600;  // the drawing pane of each
inline constexpr int kSelectPaneWidth = 560, kSelectPaneHeight = 421;
}  // namespace maps

}  // namespace kest
