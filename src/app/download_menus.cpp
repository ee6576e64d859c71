/*
 * Two-step download menus. For a menu command, kMenus gives the category list file, which is read
 * from GRIB\USER and shown in a tabbed list dialog. A chosen line that is not a heading names a
 * selection list: the menu's prefix plus the line's number as three digits. That list is shown in
 * a second dialog. The first eight columns of the chosen line, trimmed, form a request code. Once
 * checked, the code is handed to TARVELD as "CODE.DAT". CREATEDLMENU1 reaches CREATEDLMENU2 only
 * when a category was chosen.
 */
#include "app/download_menus.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/outside_programs.h"
#include "app/products_menu.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "platform/program_start.h"
#include "platform/tabbed_dialog.h"

namespace kest {
namespace {

// The cap matches the three-digit "%03d" category numbers that CREATEDLMENU2 puts into a four-byte
// buffer.
constexpr size_t kDownloadMaxLines = 999;

// One menu: its command id, the category list file, the selection file prefix, and for each of its
// two dialogs the dialog, list, OK and Cancel ids and a caption.
struct DownloadMenu {
    int commandId;
    const char* categoryList;
    const char* prefix;
    int categoryDialog, categoryListId, categoryOk, categoryCancel;
    const char* categoryCaption;
    int selectionDialog, selectionListId, selectionOk, selectionCancel;
    const char* selectionCaption;
};

// clang-format off
constexpr DownloadMenu kMenus[] = {
    {40017, "WAFSGDL.LST",  "WAFSGDL.",  115, 1084, 1086, 1087, "GRIB Download Category",
                                         116, 1085, 1088, 1089, "GRIB Download Selection"},
    {40022, "REGGDL.LST",   "REGGDL.",   115, 1084, 1086, 1087, "GRIB Download Category",
                                         116, 1085, 1088, 1089, "GRIB Download Selection"},
    {40021, "MOSGDL.LST",   "MOSGDL.",   115, 1084, 1086, 1087, "GRIB Download Category",
                                         116, 1085, 1088, 1089, "GRIB Download Selection"},
    {40023, "EREGGDL.LST",  "EREGGDL.",  115, 1084, 1086, 1087, "GRIB Download Category",
                                         116, 1085, 1088, 1089, "GRIB Download Selection"},
    {40025, "EWAFSGDL.LST", "EWAFSGDL.", 115, 1084, 1086, 1087, "GRIB Download Category",
                                         116, 1085, 1088, 1089, "GRIB Download Selection"},
    {40034, "OBSDL.LST",    "OBSDL.",    122, 1113, 1114, 1115, "Observation Download Category",
                                         123, 1116, 1117, 1118, "Observation Download Selection"},
    {40039, "FRNTDL.LST",   "FRNTDL.",   138, 1575, 1576, 1577, "Frontal Position Download Category",
                                         139, 1578, 1579, 1580, "Frontal Position Download Selection"},
};
// clang-format on

const DownloadMenu* menuOf(int commandId) {
    // Linear search by command id; an unknown id gives nullptr, and both callers then do nothing.
    for (const auto& m : kMenus)
        if (m.commandId == commandId) return &m;
    return nullptr;
}

// A heading has its first four columns blank, or the line is shorter and blank: "    SURFACE" or
// "" is a heading, "GFS1 ..." is not.
bool isHeading(const std::string& line) {
    return core::trimRight(line.substr(0, std::min<size_t>(4, line.size()))).empty();
}

// A download list: false when it cannot be opened. A list beyond 999 lines
// is read to its 999th and the rest is logged as left out.
bool readDownloadList(const std::string& name, std::vector<std::string>& lines) {
    // A longer list is cut to its first 999 lines before it is shown, so the line numbers that
    // chooseLine returns stay within 1 to 999.
    if (!app::readListFile76(core::mapPath("GRIB\\USER\\" + name), lines)) return false;
    if (lines.size() > kDownloadMaxLines) {
        lines.resize(kDownloadMaxLines);
        core::logLine("DOWNLOAD LIST " + name + " HAS MORE THAN 999 LINES: ONLY THE FIRST 999 ARE SHOWN");
    }
    return true;
}

// Shows a list dialog until a line that is not a heading is chosen with OK
// (its number from 1), or it is cancelled (nullopt). Nobody to answer:
// cancelled.
std::optional<int> chooseLine(int dialogId, const char* caption, int listId, int okId, int cancelId,
                              const std::vector<std::string>& lines) {
    using namespace platform;
    TabbedDialogSpec spec;
    spec.id = dialogId;
    spec.caption = caption;
    spec.okId = okId;
    spec.cancelId = cancelId;
    ControlSpec list;
    list.kind = ControlKind::List;
    list.id = listId;
    list.minimum = 320;
    list.maximum = 640;
    spec.pages.push_back({0, caption, {{"", false, 0, 0, 1, 1, {list}}}});
    // Each time a heading is picked, a fresh dialog is opened with the same list.
    for (;;) {
        auto dialog = dialogPlatform().openTabbedDialog(spec);
        if (!dialog) return std::nullopt;
        dialog->putList(listId, lines, -1);
        int chosen = -1;
        bool ok = false;
        for (;;) {
            const DialogMessage m = dialog->waitMessage();
            // Only button presses end the wait; other messages are skipped.
            if (m.type != DialogMessage::Type::Button) continue;
            if (m.id == okId) {
                ok = true;
                chosen = dialog->getSelected(listId);
            }
            if (m.id == okId || m.id == cancelId) break;
        }
        dialog->close();
        // OK with nothing selected (-1), or an index outside the list, counts as a cancel.
        if (!ok || chosen < 0 || chosen >= int(lines.size())) return std::nullopt;
        if (isHeading(lines[size_t(chosen)])) continue;  // a heading: the list again
        // Converts the zero-based index to a line number from 1: a selection at index 2 returns 3.
        return chosen + 1;
    }
}

// A failed start is logged and shown.
void reportNotStarted(const std::string& tag, const std::string& program, const std::string& error) {
    core::logLine(tag + ": " + program + " ERROR = " + error);
    platform::messageBox(platform::MessageKind::Error, program, program + " WAS NOT STARTED: " + error);
}

}  // namespace

namespace app {

bool validRequestCode(const std::string& code) {
    // The code must be 1 to 8 letters, digits, '_' or '-'. "GFS_003" passes; "GFS 003" fails
    // because trimming removes only the trailing blanks.
    if (code.empty() || code.size() > 8) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace app

void CREATEDLMENU1(int commandId) {
    if (core::tracing()) core::logLine("CreateDLMenu1 START " + std::to_string(commandId));
    const DownloadMenu* menu = menuOf(commandId);
    std::vector<std::string> lines;
    if (menu && readDownloadList(menu->categoryList, lines)) {
        const auto k = chooseLine(menu->categoryDialog, menu->categoryCaption, menu->categoryListId,
                                  menu->categoryOk, menu->categoryCancel, lines);
        if (k) CREATEDLMENU2(*k, commandId);
    }
    if (core::tracing()) core::logLine("CreateDLMenu1 END");
}

void CREATEDLMENU2(int category, int commandId) {
    if (core::tracing()) core::logLine("CreateDLMenu2 START");
    const DownloadMenu* menu = menuOf(commandId);
    // Categories outside 1 to 999 are ignored, so the number always fits three digits plus the
    // terminator.
    if (!menu || category < 1 || category > int(kDownloadMaxLines)) return;
    char number[4];
    // For example, category 7 becomes "007", which gives the file "WAFSGDL.007" for command 40017.
    std::snprintf(number, sizeof number, "%03d", category);
    if (category >= 100)
        core::logLine("CDLM2: CMDMNUNUM 3 = " + std::to_string(category));
    else if (category >= 10)
        core::logLine("CDLM2: CMDMNUNUM 2 = " + std::to_string(category));
    std::vector<std::string> lines;
    // An unreadable selection list leaves the list empty. Any selection is then out of range, so
    // chooseLine returns nothing and no program starts.
    if (!readDownloadList(std::string(menu->prefix) + number, lines)) lines.clear();
    app::cutToLongest(lines);
    const auto k = chooseLine(menu->selectionDialog, menu->selectionCaption, menu->selectionListId,
                              menu->selectionOk, menu->selectionCancel, lines);
    if (k) {
        // k counts from 1, so line k sits at index k-1.
        const std::string& line = lines[size_t(*k - 1)];
        // The request code is the first eight columns with trailing blanks removed: "GFS003  North
        // America" gives "GFS003".
        const std::string code = core::trimRight(line.substr(0, std::min<size_t>(8, line.size())));
        if (!app::validRequestCode(code)) {
            core::logLine("CDLM2: INVALID DOWNLOAD REQUEST CODE \"" + code + "\"");
            platform::messageBox(platform::MessageKind::Error, "Download", "INVALID DOWNLOAD REQUEST CODE");
        } else {
            // A returned error text means TARVELD did not start; it is logged and shown under the
            // tag CDLM2.
            if (const auto error = app::runMenuProgram("TARVELD", {code + ".DAT"}))
                reportNotStarted("CDLM2", "TARVELD", *error);
        }
    }
    if (core::tracing()) core::logLine("CreateDLMenu2 END");
}

}  // namespace kest
