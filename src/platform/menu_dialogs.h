// The dialogs and outside services that the menu and toolbar commands use:
// the file chooser, the "Command Window" list of the Products menu (dialog
// 114), the "Command Macro Help" dialog (119), the "Grid File Contents"
// dialog (102) and the document viewer.
//
// Each asks the person at the screen only when one can answer (a display and
// an interactive run); otherwise it takes its default at once (nothing
// chosen, nothing shown) and writes the question to the log, so that a run
// without a display never waits. They go through the MenuDialogs bound at
// start-up (the Qt dialogs); tests bind answers of their own.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kest::platform {

// The file chooser: the chosen file's full path, nullopt when cancelled or
// when nobody can answer. filter is written "All files|*.*|" (pairs of a
// description and patterns).
std::optional<std::string> chooseFile(std::string_view title, std::string_view filter,
                                      const std::filesystem::path& initialDir);

// A list to choose one line from (dialog 114 "Command Window": list 1081,
// "OK" 1082, "Cancel" 1083; the lines in a fixed-pitch font so that their
// columns line up). line is the chosen line (from 0) or -1 when none is
// selected; ok is false for Cancel or a closed window.
struct ListChoice {
    int line = -1;
    bool ok = false;
};
ListChoice chooseFromList(std::string_view title, const std::vector<std::string>& lines);

// Dialog 119 "Command Macro Help": field 1092 for the name (label "Enter
// Command Macro Name"), "Search" (1094), "Close" (1093) and the text 1095.
// It runs a wait of its own until closed; each press of "Search" calls
// search with the field's text and shows what it returns; every message the
// dialog takes is reported to onMessage (type 3 and the button number for a
// button).
struct HelpReply {
    std::optional<std::string> text;  // the new text of field 1095; nullopt: unchanged
    bool close = false;               // the dialog is to close
};
using HelpSearch = std::function<HelpReply(const std::string& name)>;
using HelpMessageLog = std::function<void(int type, int button)>;
void runMacroHelpDialog(const HelpSearch& search, const HelpMessageLog& onMessage);

// Dialog 102 "Grid File Contents": the listing in the read-only text field
// 1122, shown modally until its "OK" (1003) closes it.
void showGridFileContents(const std::string& text);

// Asks a yes/no question whose safe answer is no (deleting files): true only
// when the person answers yes; false at once when nobody can answer.
bool confirm(std::string_view title, std::string_view text);

// Opens a document with the desktop's viewer for its type. The caller has
// checked the path. False when the viewer could not be started.
bool openDocument(const std::filesystem::path& file);

// The dialogs and services above, as the program binds them.
class MenuDialogs {
  public:
    virtual ~MenuDialogs() = default;
    virtual std::optional<std::string> chooseFile(std::string_view title, std::string_view filter,
                                                  const std::filesystem::path& initialDir) = 0;
    virtual ListChoice chooseFromList(std::string_view title, const std::vector<std::string>& lines) = 0;
    virtual void runMacroHelpDialog(const HelpSearch& search, const HelpMessageLog& onMessage) = 0;
    virtual void showGridFileContents(const std::string& text) = 0;
    virtual bool confirm(std::string_view title, std::string_view text) = 0;
    virtual bool openDocument(const std::filesystem::path& file) = 0;
    // Dialogs 110 and 111 (platform/station_dialog.h).
    virtual std::optional<std::array<std::string, 2>> askStationIds(
        int count, const std::array<std::string, 2>& current) = 0;
};

void bindMenuDialogs(MenuDialogs& dialogs);
// The Qt dialogs (what the program binds).
MenuDialogs& qtMenuDialogs();

}  // namespace kest::platform
