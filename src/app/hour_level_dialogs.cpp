/*
 * Runs the Specs menu's forecast-hour and vertical-level dialogs. Each routine first reads the
 * open file's display list (CURRTIM.DSP or CURRLEV.DSP, 4-byte text records). A missing or empty
 * list is reported on the message rows, and the dialog is not opened. The dialog is filled from
 * the field selection and waits for OK in a loop. A value the file does not offer is written on
 * the rows, and the dialog stays up for another try. Accepted values go straight into the field
 * selection with status 0. The specification line is written again on every path.
 */
#include "app/hour_level_dialogs.h"
#include "app/main_loop.h"

#include <algorithm>
#include <cstdint>

#include "command/spec_line.h"
#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/tabbed_dialog.h"

namespace kest {
namespace app {
namespace {

using namespace platform;

// Builds a control at the given row and column; every other ControlSpec member keeps its default.
ControlSpec control(ControlKind kind, int id, int row, int column, const std::string& text = "") {
    ControlSpec c;
    c.kind = kind;
    c.id = id;
    c.row = row;
    c.column = column;
    c.text = text;
    return c;
}

// An integer spinner from -9999 to 9999, the same bounds for every hour field.
ControlSpec hourSpin(int id, int row, int column) {
    ControlSpec c = control(ControlKind::IntegerSpin, id, row, column);
    c.minimum = -9999;
    c.maximum = 9999;
    return c;
}

// Level fields take at most 4 characters, the width of a level code.
ControlSpec levelText(int id, int row, int column) {
    ControlSpec c = control(ControlKind::TextField, id, row, column);
    c.maxLength = 4;
    return c;
}

ControlSpec list(int id, int row, int column, const char* title) {
    ControlSpec c = control(ControlKind::List, id, row, column, title);
    c.minimum = 180;
    c.maximum = 90;
    return c;
}

// Labels (id 0) sit in column 0 and their spinners in column 1, on rows 0 to 2. The list of
// available times has its own titled box.
TabbedDialogSpec hourSpec() {
    TabbedDialogSpec s;
    s.id = kHourDialog;
    s.caption = "FORECAST HOUR";
    s.okId = kHourOk;
    s.cancelId = kHourCancel;
    BoxSpec fields{"", false, 0, 0, 1, 1, {}};
    fields.controls = {control(ControlKind::Label, 0, 0, 0, "Forecast hour (FHR):"),
                       hourSpin(kHourField, 0, 1),
                       control(ControlKind::Label, 0, 1, 0, "Time range (FHRS):  Start"),
                       hourSpin(kHourPairStart, 1, 1),
                       control(ControlKind::Label, 0, 2, 0, "End"),
                       hourSpin(kHourPairEnd, 2, 1)};
    BoxSpec times{"Available Times", true, 0, 1, 1, 1, {list(kHourList, 0, 0, "Available Times")}};
    s.pages.push_back({0, "FORECAST HOUR", {fields, times}});
    return s;
}

TabbedDialogSpec levelSpec() {
    TabbedDialogSpec s;
    s.id = kLevelDialog;
    s.caption = "Vertical Level";
    s.okId = kLevelOk;
    s.cancelId = kLevelCancel;
    // The level dialog shows the hour only for reference; it never writes the hour back.
    ControlSpec hour = hourSpin(kLevelHour, 0, 1);
    hour.readOnly = true;
    BoxSpec fields{"", false, 0, 0, 1, 1, {}};
    fields.controls = {control(ControlKind::Label, 0, 0, 0, "Current Forecast Hour"),
                       hour,
                       control(ControlKind::Label, 0, 1, 0, "LEVEL:"),
                       levelText(kLevelField, 1, 1),
                       control(ControlKind::Label, 0, 2, 0, "LAYER:  Bottom Level"),
                       levelText(kLayerBottom, 2, 1),
                       control(ControlKind::Label, 0, 3, 0, "Top Level"),
                       levelText(kLayerTop, 3, 1)};
    BoxSpec levels{"Available Levels", true, 0, 1, 1, 1, {list(kLevelList, 0, 0, "Available Levels")}};
    s.pages.push_back({0, "Vertical Level", {fields, levels}});
    return s;
}

// Reads the list; a record that cannot be read is reported in a box, a list
// that is missing or empty on the message rows.
bool listOrReport(const char* file, int width, const char* logTag, const char* failure,
                  std::vector<std::string>& items) {
    // One text serves both the missing-file case and the empty-list case.
    const std::string missing = std::string(" NO LIST ") + file + ": OPEN OR LIST A GRID FILE FIRST";
    if (!fileExists(core::mapPath(file))) {
        core::logLine(std::string(logTag) + missing);
        BLQAVLN(0);
        WTQAVLN(1, missing);
        return false;
    }
    // Reading fails on a partial record or a byte that is not printable text; this is reported in
    // a box rather than on the rows.
    if (!readDisplayList(file, width, items)) {
        core::logLine(failure);
        messageBox(MessageKind::Error, "Error", std::string(failure) + "\n(" + file + ")");
        return false;
    }
    for (const auto& item : items) core::logLine(std::string(logTag) + "TIME 1 = " + item);
    if (items.empty()) {
        core::logLine(std::string(logTag) + missing);
        BLQAVLN(0);
        WTQAVLN(1, missing);
    }
    // True only when at least one item was read.
    return !items.empty();
}

// An hour of the list (blanks around the digits allowed).
bool readHour(const std::string& item, int& hour) {
    // After trimming, the text must hold 1 to 5 characters: an optional leading minus, then digits
    // only. " -12 " gives -12; "+6", "1.5" and "-" are refused.
    const std::string t = core::trim(item);
    if (t.empty() || t.size() > 5) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    hour = std::stoi(t);
    return true;
}

// Whether the file holds the level: one of its listed levels; in a file of
// hybrid levels one of the pressure levels they are stepped through; or a
// height, isentropic, sigma or hybrid level, which is built from the file's
// levels rather than read.
bool levelInFile(Word level, const std::vector<std::string>& items) {
    // Items are compared as right-justified codes, so a list item "500 " and a typed "500" both
    // become " 500".
    for (const auto& item : items)
        if (Word(levelCodeText(item)) == level) return true;
    // Preset pressure levels are accepted only in a file flagged as holding hybrid levels.
    if (griddataState().fieldInventory.HybridLevelFlag) {
        const auto& preset = griddata::presetPressureLevels();
        if (std::find(preset.begin(), preset.end(), level) != preset.end()) return true;
    }
    // Because codes are right-justified, a plain number such as " 500" starts with a blank and
    // never passes here. "H100" passes, while "HABC" and "H   " (no digit) do not.
    const char first = level.at(0);
    const std::string number = level.str().substr(1);
    return (first == 'H' || first == 'I' || first == 'S' || first == 'Y') &&
           number.find_first_not_of(" 0123456789") == std::string::npos &&
           number.find_first_of("0123456789") != std::string::npos;
}

// The trace ends in the destructor, so every return from the dialog routines closes the trace that
// opened it.
struct DialogTrace {
    explicit DialogTrace(const char* name) : name_(name) { core::traceStart(name_); }
    ~DialogTrace() { core::traceEnd(name_); }
    const char* name_;
};

// Waits for OK (true) or the other button (false).
bool confirmed(TabbedDialog& d, int ok, int cancel) {
    // Messages that are not buttons, and buttons other than the two given, are ignored; the loop
    // ends only on OK or Cancel.
    for (;;) {
        const DialogMessage m = d.waitMessage();
        if (m.type != DialogMessage::Type::Button) continue;
        if (m.id == ok) return true;
        if (m.id == cancel) return false;
    }
}

}  // namespace

// Text longer than 4 characters keeps its first 4 ("10000" gives "1000"); shorter text is padded
// on the left ("sfc" gives " SFC"). An empty entry gives four blanks.
std::string levelCodeText(const std::string& typed) {
    const std::string t = core::upper(core::trim(typed));
    if (t.size() >= 4) return t.substr(0, 4);
    return std::string(4 - t.size(), ' ') + t;
}

bool readDisplayList(const char* file, int width, std::vector<std::string>& items) {
    items.clear();
    std::vector<uint8_t> bytes;
    if (!core::readWholeFile(core::mapPath(file), bytes)) return false;
    // A length that is not a multiple of 4 holds a partial record, and the whole list is refused.
    if (bytes.size() % 4 != 0) return false;
    // Records past kDisplayListLimit are ignored, not refused.
    const size_t n = std::min(bytes.size() / 4, size_t(kDisplayListLimit));
    for (size_t k = 0; k < n; ++k) {
        std::string record(reinterpret_cast<const char*>(bytes.data()) + 4 * k, 4);
        for (char c : record)
            if (c < ' ' || c > '~') return false;
        // The hour list keeps 3 characters of each record, and the level list keeps all 4.
        items.push_back(record.substr(0, size_t(width)));
    }
    return true;
}

}  // namespace app

void MENUSPECSFORECASTENTRY(int& status) {
    using namespace app;
    DialogTrace trace("MenuSpecsForecastEntry (MSFE)");
    // Status is set to 999 first, so Cancel, a missing list, and a dialog that fails to open all
    // report no change.
    status = 999;
    auto& fs = griddataState().fieldSelection;
    std::vector<std::string> items;
    if (listOrReport("CURRTIM.DSP", 3, "MSFE: ", " ****ERROR READING PARMETERS FROM TIME", items)) {
        if (auto d = platform::dialogPlatform().openTabbedDialog(hourSpec())) {
            d->putInteger(kHourField, fs.ForecastHour);
            d->putInteger(kHourPairStart, fs.HourPair[0]);
            d->putInteger(kHourPairEnd, fs.HourPair[1]);
            d->putList(kHourList, items, -1);
            // The hours of the list; an hour the file does not have is
            // refused, the dialog stays up and the rows say which it has.
            std::vector<int> hours;
            std::string hourText;
            for (const auto& item : items) {
                int h = 0;
                // List items that are not readable hours are left out of both the check and the
                // message.
                if (!readHour(item, h)) continue;
                hours.push_back(h);
                hourText += (hourText.empty() ? "" : " ") + std::to_string(h);
            }
            bool refused = false;
            while (confirmed(*d, kHourOk, kHourCancel)) {
                const int hour = d->getInteger(kHourField);
                // When no item reads as an hour, the hours vector is empty and any typed hour is
                // accepted.
                if (!hours.empty() && std::find(hours.begin(), hours.end(), hour) == hours.end()) {
                    const std::string text = " FORECAST HOUR " + std::to_string(hour) +
                                             " IS NOT IN THE FILE: ITS HOURS ARE " + hourText;
                    core::logLine("MSFE:" + text);
                    messages::clearMessageArea();
                    WTQAVLN(1, text);
                    MainLoop::showOnWindow();  // in view while the dialog stays up
                    refused = true;
                    continue;
                }
                core::logLine("MSFE: GET NEW PARAMETERS");
                // A refusal of an earlier hour no longer holds.
                if (refused) {
                    messages::clearMessageArea();
                    MainLoop::showOnWindow();
                }
                // The spinner bounds keep the hours within int16_t.
                fs.ForecastHour = int16_t(hour);
                fs.HourPair = {int16_t(d->getInteger(kHourPairStart)), int16_t(d->getInteger(kHourPairEnd))};
                status = 0;
                break;
            }
            d->close();
        }
    }
    // Written after the dialog closes, also after Cancel or a missing list.
    WTSPECLN();
}

void MENUSPECSVERTICALENTRY(int& status) {
    using namespace app;
    DialogTrace trace("MenuSpecsVerticalEntry (MSVE)");
    status = 999;
    auto& fs = griddataState().fieldSelection;
    // The levels of the hour in use: a line's hour word may have changed the
    // hour since the list was written. A list that is missing stays missing.
    if (griddataState().flags.FileOpenFlag != 0 && fileExists(core::mapPath("CURRLEV.DSP"))) {
        char written = '0';
        SAVLVTM(written);
    }
    std::vector<std::string> items;
    if (listOrReport("CURRLEV.DSP", 4, "MSVE: ", " ****ERROR READING PARMETERS FROM LEVEL", items)) {
        if (auto d = platform::dialogPlatform().openTabbedDialog(levelSpec())) {
            d->putInteger(kLevelHour, fs.ForecastHour);
            d->putText(kLevelField, levelCodeText(fs.CurrentLevelCode.str()));
            d->putText(kLayerBottom, levelCodeText(fs.LayerLevels[0].str()));
            d->putText(kLayerTop, levelCodeText(fs.LayerLevels[1].str()));
            d->putList(kLevelList, items, -1);
            // A level the file does not hold is refused as an hour is: the
            // dialog stays up and the rows say which levels the file has. A
            // layer level is looked at only where it was changed.
            const Word shownBottom(levelCodeText(fs.LayerLevels[0].str()));
            const Word shownTop(levelCodeText(fs.LayerLevels[1].str()));
            std::string levelText;
            for (const auto& item : items) levelText += (levelText.empty() ? "" : " ") + core::trim(item);
            bool refused = false;
            // Checks run in order: level, then bottom, then top, and only the first level that is
            // lacking is named. A blank layer level is never checked.
            while (confirmed(*d, kLevelOk, kLevelCancel)) {
                const Word level(levelCodeText(d->getText(kLevelField)));
                const Word bottom(levelCodeText(d->getText(kLayerBottom)));
                const Word top(levelCodeText(d->getText(kLayerTop)));
                Word lacking;
                if (!levelInFile(level, items))
                    lacking = level;
                else if (bottom != shownBottom && !bottom.isBlank() && !levelInFile(bottom, items))
                    lacking = bottom;
                else if (top != shownTop && !top.isBlank() && !levelInFile(top, items))
                    lacking = top;
                // A blank level fails levelInFile but leaves lacking blank. The second test
                // catches that case and reports "NO LEVEL GIVEN".
                if (!lacking.isBlank() || level.isBlank()) {
                    const std::string text =
                        (level.isBlank() ? std::string(" NO LEVEL GIVEN")
                                         : " LEVEL " + core::trim(lacking.str()) + " IS NOT IN THE FILE") +
                        ": ITS LEVELS ARE " + levelText;
                    core::logLine("MSVE:" + text);
                    messages::clearMessageArea();
                    WTQAVLN(1, text);
                    MainLoop::showOnWindow();  // in view while the dialog stays up
                    refused = true;
                    continue;
                }
                if (refused) {
                    messages::clearMessageArea();
                    MainLoop::showOnWindow();
                }
                // The level is stored as the normalized 4-character code; blank layer levels are
                // stored blank.
                fs.CurrentLevelCode = level;
                fs.LayerLevels = {bottom, top};
                status = 0;
                break;
            }
            d->close();
        }
    }
    WTSPECLN();
}

}  // namespace kest
