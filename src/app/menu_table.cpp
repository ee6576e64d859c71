/*
 * Builds the menu bar tree and the two toolbars' button lists from fixed tables, and turns a
 * command id into readable text for messages. The main toolbar comes from mainGroups, where the
 * first button of every group after the first is flagged to start a new group. Each button's text
 * is its tooltip from toolTips, except 40124, which has its own text. commandText looks in the
 * menu texts first, which are collected once with "&" removed, then in the button texts, and
 * finally falls back to the id's digits.
 */
#include "app/menu_table.h"

#include <map>

namespace kest {
namespace {

using platform::MenuNode;
using platform::ToolButtonSpec;

// The third member is true only in separator(); popups and separators carry id 0, which
// collectTexts uses to skip them.
MenuNode item(const char* text, int id) { return MenuNode{text, id, false, {}}; }
MenuNode separator() { return MenuNode{"", 0, true, {}}; }
MenuNode popup(const char* text, std::vector<MenuNode> items) {
    return MenuNode{text, 0, false, std::move(items)};
}

// An entry of the toolbar tables: the command id and the icon name passed on unchanged in
// ToolButtonSpec.
struct Button {
    int id;
    const char* icon;
};

// The main toolbar's groups, left to right.
const std::vector<std::vector<Button>>& mainGroups() {
    // Built on the first call and kept for the program's life. The 4+3+8+6+3+5 buttons give the 29
    // of the main toolbar.
    static const std::vector<std::vector<Button>> groups = {
        {{kOpenQavFile, "open_file"},
         {kChangeForecastFile, "change_file"},
         {kListForecastFile, "list_file"},
         {kPrintScreen, "print"}},
        {{kOverlay, "overlay"}, {kRedisplay, "redisplay"}, {kEraseMap, "erase_map"}},
        {{kHourBack, "hour_back"},
         {kHourForward, "hour_forward"},
         {kLevelDown, "level_down"},
         {kLevelUp, "level_up"},
         {kFileBack, "file_back"},
         {kFileForward, "file_forward"},
         {kStationPlot, "station_plot"},
         {kSurfaceFronts, "fronts"}},
        {{kZoomOut, "zoom_out"},
         {kZoomIn, "zoom_in"},
         {kPanWest, "pan_west"},
         {kPanEast, "pan_east"},
         {kPanNorth, "pan_north"},
         {kPanSouth, "pan_south"}},
        {{kChoosePlan, "plan_view"}, {kChooseCross, "cross_section"}, {kChooseTime, "time_section"}},
        {{kPanelSwitch, "panels"},
         {kWindow1, "window_1"},
         {kWindow2, "window_2"},
         {kWindow3, "window_3"},
         {kWindow4, "window_4"}},
    };
    return groups;
}

const std::vector<Button>& animationButtons() {
    // The toolbar order here differs from the tooltip order: Faster comes before Slower.
    static const std::vector<Button> buttons = {
        {kAnimationStop, "anim_stop"},
        {kAnimationStart, "anim_start"},
        {kAnimationPause, "anim_pause"},
        {kAnimationStepBack, "anim_step_back"},
        {kAnimationStepForward, "anim_step_forward"},
        {kAnimationFaster, "anim_faster"},
        {kAnimationSlower, "anim_slower"},
    };
    return buttons;
}

// Drops every '&', so "&Open New Processed Data File" becomes "Open New Processed Data File".
std::string withoutAccessKeys(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out.push_back(c);
    return out;
}

// Depth-first walk through all popups. Popups and separators (id 0) add no text, but their
// children are still visited. If an id appeared twice, operator[] would keep the later text. The
// two "Regular GRIB" items have different ids, so both are kept.
void collectTexts(const std::vector<MenuNode>& nodes, std::map<int, std::string>& out) {
    for (const MenuNode& n : nodes) {
        if (n.id != 0) out[n.id] = withoutAccessKeys(n.text);
        collectTexts(n.items, out);
    }
}

}  // namespace

// Built anew on every call. The Products popup holds only its placeholder, and entries are
// inserted above it elsewhere.
std::vector<MenuNode> app::menuBarLayout() {
    return {
        popup("&File",
              {popup("&Download GRIB Files",
                     {item("WAFS GRIB", kDownloadWafs), item("Regular GRIB", kDownloadRegular),
                      item("MOS GRIB", kDownloadMos),
                      popup("Ensemble GRIB", {item("Regular GRIB", kDownloadEnsembleRegular),
                                              item("WAFS GRIB", kDownloadEnsembleWafs)})}),
               item("Download &Observation Files", kDownloadObservations),
               item("Download Frontal Position Files", kDownloadFronts),
               separator(),
               item("Convert &WAFS GRIB Files", kConvertWafs),
               popup("Convert &Non-WAFS GRIB Files", {item("Convert &Regular GRIB Files", kConvertRegular),
                                                      item("Convert &MOS GRIB Files", kConvertMos)}),
               item("Convert Observation Files", kConvertObservations),
               separator(),
               item("&Delete WAFS GRIB Files", kDeleteWafs),
               item("Delete Regular GRIB &Files", kDeleteRegular),
               item("Delete MOS GRIB Files", kDeleteMos),
               item("Delete Observation Files", kDeleteObservations),
               item("Delete Frontal Position Files", kDeleteFronts),
               separator(),
               item("&Properties", kProperties),
               separator(),
               item("&Open New Processed Data File", kOpenNewFile),
               item("&Change Processed Data File", kChangeFile),
               item("&List Processed Data File Contents", kListFile),
               item("&Exit", kExit)}),
        popup("&Products", {item("empty", kProductsPlaceholder)}),
        popup("&Specs",
              {item("&Forecast Hour", kSpecsForecastHour), item("&Vertical Level", kSpecsVerticalLevel)}),
        popup("&Display", {item("Plan View", kDisplayPlan), item("Cross Section", kDisplayCross),
                           item("Time Section", kDisplayTime), separator(),
                           item("Sounding/Hodograph/Bufkit/Trajectory", kDisplayPoint)}),
        popup("&Help",
              {item("Macro Help", kMacroHelp), separator(), item("KESTOVARN Documentation", kDocKestovarn),
               item("GRIB 1 Documentation", kDocGrib1), item("GRIB 2 Documentation", kDocGrib2), separator(),
               item("About", kAbout)}),
    };
}

const std::vector<ToolTip>& app::toolTips() {
    // There is no entry for kSurfaceFronts, which is why buttonText handles 40124 itself.
    static const std::vector<ToolTip> tips = {
        {kOpenQavFile, "Open QAV File"},
        {kChangeForecastFile, "Change Forecast File"},
        {kListForecastFile, "List Forecast File Contents"},
        {kPrintScreen, "Print Screen"},
        {kOverlay, "Overlay with Previous Display"},
        {kRedisplay, "Redisplay Previous Command"},
        {kEraseMap, "Erase Map"},
        {kHourBack, "Decrement Forecast Hour"},
        {kHourForward, "Increment Forecast Hour"},
        {kLevelDown, "Decrement Grid Level"},
        {kLevelUp, "Increment Grid Level"},
        {kFileBack, "Decrement Forecast File"},
        {kFileForward, "Increment Forecast File"},
        {kChoosePlan, "Choose Plan Display"},
        {kChooseCross, "Choose Cross Section Display"},
        {kChooseTime, "Choose Time Section Display"},
        {kAnimationStop, "Stop Animation"},
        {kAnimationStart, "Start/Restart Animation"},
        {kAnimationPause, "Pause Animation"},
        {kAnimationStepBack, "Step Backward Animation Frames"},
        {kAnimationStepForward, "Step Foreward Animation Frames"},
        {kAnimationSlower, "Decrease Animation Speed"},
        {kAnimationFaster, "Increase Animation Speed"},
        {kZoomOut, "Map Zoom Out"},
        {kZoomIn, "Map Zoom In"},
        {kPanWest, "Map Pan West"},
        {kPanEast, "Map Pan East"},
        {kPanNorth, "Map Pan North"},
        {kPanSouth, "Map Pan South"},
        {kStationPlot, "Station Observation Data Plot"},
        {kPanelSwitch, "Switch between 1 Panel/4 Panel Display"},
        {kWindow1, "Select Window 1"},
        {kWindow2, "Select Window 2"},
        {kWindow3, "Select Window 3"},
        {kWindow4, "Select Window 4"},
    };
    return tips;
}

namespace {
std::string buttonText(int id) {
    if (id == kSurfaceFronts) return "Display Surface Fronts";
    // Linear search over the 35 tooltips. An id that is in neither place yields its digits, e.g.
    // 40999 gives "40999".
    for (const ToolTip& t : app::toolTips())
        if (t.id == id) return t.text;
    return std::to_string(id);
}
}  // namespace

std::vector<ToolButtonSpec> app::mainToolBarButtons() {
    std::vector<ToolButtonSpec> out;
    bool first = true;
    for (const auto& group : mainGroups()) {
        // The first group gets no gap flag. In each later group only the first button gets it,
        // e.g. kOverlay and kHourBack are flagged, but kOpenQavFile and kRedisplay are not.
        bool gap = !first;
        for (const Button& b : group) {
            out.push_back(ToolButtonSpec{b.id, b.icon, buttonText(b.id), gap});
            gap = false;
        }
        first = false;
    }
    return out;
}

std::vector<ToolButtonSpec> app::animationToolBarButtons() {
    std::vector<ToolButtonSpec> out;
    for (const Button& b : animationButtons())
        out.push_back(ToolButtonSpec{b.id, b.icon, buttonText(b.id), false});
    return out;
}

std::string app::commandText(int id) {
    // The immediately invoked lambda fills the map once, on the first call, from a fresh
    // menuBarLayout().
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> m;
        collectTexts(menuBarLayout(), m);
        return m;
    }();
    // Menu texts win: kChangeFile gives "Change Processed Data File". kChangeForecastFile, which
    // is not in the menu, gets its tooltip. The placeholder 50000 gives "empty", while Products
    // entries such as 50100 are not in this layout and come back as digits.
    if (auto it = texts.find(id); it != texts.end()) return it->second;
    return buttonText(id);
}

}  // namespace kest
