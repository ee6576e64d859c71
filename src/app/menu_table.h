// The main window's menu 30001, its main toolbar 30101 and the animation
// toolbar 30102: item texts, command ids, button order and groups, icons and
// tooltips. Only data: the commands behind the ids are in menu_commands.h.
#pragma once
#include <string>
#include <vector>

#include "platform/shell_window.h"

namespace kest {

inline constexpr int kMainToolBar = 30101;
inline constexpr int kAnimationToolBar = 30102;
// The Products popup's placeholder item "empty"; the entries of the Products
// list are inserted above it with ids 50100, 50200, ...
inline constexpr int kProductsPlaceholder = 50000;

// Command ids of the menu and the toolbars.
enum CommandId : int {
    kOpenNewFile = 40006,
    kChangeFile = 40007,
    kListFile = 40008,
    kSpecsForecastHour = 40009,
    kSpecsVerticalLevel = 40010,
    kDisplayPlan = 40011,
    kDisplayCross = 40012,
    kDisplayTime = 40013,
    kExit = 40014,
    kConvertWafs = 40015,
    kDownloadWafs = 40017,
    kConvertRegular = 40018,
    kConvertMos = 40019,
    kDownloadMos = 40021,
    kDownloadRegular = 40022,
    kDownloadEnsembleRegular = 40023,
    kDownloadEnsembleWafs = 40025,
    kMacroHelp = 40026,
    kDocKestovarn = 40027,
    kDocGrib1 = 40028,
    kDocGrib2 = 40029,
    kAbout = 40030,
    kDeleteWafs = 40031,
    kDeleteRegular = 40032,
    kDeleteMos = 40033,
    kDownloadObservations = 40034,
    kConvertObservations = 40035,
    kDeleteObservations = 40036,
    kDisplayPoint = 40037,
    kProperties = 40038,
    kDownloadFronts = 40039,
    kDeleteFronts = 40040,
    kOpenQavFile = 40101,
    kChangeForecastFile = 40102,
    kListForecastFile = 40103,
    kPrintScreen = 40104,
    kOverlay = 40105,
    kHourBack = 40106,
    kLevelDown = 40107,
    kChoosePlan = 40108,
    kChooseCross = 40109,
    kChooseTime = 40110,
    kFileBack = 40111,
    kFileForward = 40112,
    kRedisplay = 40113,
    kAnimationStop = 40114,
    kAnimationStart = 40115,
    kAnimationPause = 40116,
    kAnimationStepBack = 40117,
    kAnimationStepForward = 40118,
    kAnimationSlower = 40119,
    kAnimationFaster = 40120,
    kHourForward = 40121,
    kLevelUp = 40122,
    kEraseMap = 40123,
    kSurfaceFronts = 40124,
    kZoomOut = 40137,
    kZoomIn = 40138,
    kPanWest = 40139,
    kPanEast = 40140,
    kPanNorth = 40141,
    kPanSouth = 40142,
    kStationPlot = 40143,
    kPanelSwitch = 40144,
    kWindow1 = 40145,
    kWindow2 = 40146,
    kWindow3 = 40147,
    kWindow4 = 40148,
};

namespace app {
// Menu 30001.
std::vector<platform::MenuNode> menuBarLayout();
// The 29 buttons of the main toolbar in six groups, and the 7 of the
// animation toolbar, with their icons. The text of a button is its tooltip
// (40124 keeps the text "Display Surface Fronts").
std::vector<platform::ToolButtonSpec> mainToolBarButtons();
std::vector<platform::ToolButtonSpec> animationToolBarButtons();
}  // namespace app

struct ToolTip {
    int id;
    const char* text;
};
namespace app {
// The 35 tooltips set at start, in the order they are set.
const std::vector<ToolTip>& toolTips();

// The text of a menu item or button (without "&"), for messages.
std::string commandText(int id);
}  // namespace app

}  // namespace kest
