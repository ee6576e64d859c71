// Answers of a test's own for the menu dialogs: each answer that is set
// replaces its dialog; the others are the Qt dialogs' (which, with nobody at
// the screen, take their defaults at once). Bound while the fake lives.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "platform/menu_dialogs.h"
#include "platform/station_dialog.h"

namespace kest::test {

// Each call goes to the test's function when that one is set and otherwise to the Qt dialogs, so a
// test replaces only the dialogs it answers.
class MenuDialogsFake final : public platform::MenuDialogs {
  public:
    // Binding here and binding the Qt dialogs back in the destructor makes the fake active for its
    // lifetime; the destructor restores the Qt dialogs, not whatever was bound before.
    MenuDialogsFake() { platform::bindMenuDialogs(*this); }
    ~MenuDialogsFake() override { platform::bindMenuDialogs(platform::qtMenuDialogs()); }
    // Copying is deleted because a copy's destructor would bind the Qt dialogs again while the
    // original is still in use.
    MenuDialogsFake(const MenuDialogsFake&) = delete;
    MenuDialogsFake& operator=(const MenuDialogsFake&) = delete;

    // A set function's result is returned as the dialog's answer; an empty one leaves that dialog
    // to the Qt implementation.
    std::function<std::optional<std::string>(std::string_view, std::string_view,
                                             const std::filesystem::path&)>
        fileChooser;
    std::function<platform::ListChoice(std::string_view, const std::vector<std::string>&)> listChooser;
    // Drives dialog 119: presses "Search" through the function it is given.
    std::function<void(const platform::HelpSearch&, const platform::HelpMessageLog&)> helpScript;
    std::function<void(const std::string&)> contentsViewer;
    std::function<bool(std::string_view, std::string_view)> confirmAnswer;
    std::function<bool(const std::filesystem::path&)> documentOpener;
    std::function<std::optional<platform::StationIds>(int, const platform::StationIds&)> stationIdAnswer;

    std::optional<std::string> chooseFile(std::string_view title, std::string_view filter,
                                          const std::filesystem::path& initialDir) override {
        return fileChooser ? fileChooser(title, filter, initialDir)
                           : qt().chooseFile(title, filter, initialDir);
    }
    platform::ListChoice chooseFromList(std::string_view title,
                                        const std::vector<std::string>& lines) override {
        return listChooser ? listChooser(title, lines) : qt().chooseFromList(title, lines);
    }
    void runMacroHelpDialog(const platform::HelpSearch& search,
                            const platform::HelpMessageLog& onMessage) override {
        if (helpScript)
            helpScript(search, onMessage);
        else
            qt().runMacroHelpDialog(search, onMessage);
    }
    void showGridFileContents(const std::string& text) override {
        if (contentsViewer)
            contentsViewer(text);
        else
            qt().showGridFileContents(text);
    }
    // Only an answer given by confirmAnswer is logged, as a line such as "QUESTION (Quit): Save
    // first? -> NO"; a question left to the Qt dialog is not logged here.
    bool confirm(std::string_view title, std::string_view text) override {
        if (!confirmAnswer) return qt().confirm(title, text);
        const bool yes = confirmAnswer(title, text);
        core::logLine("QUESTION (" + std::string(title) + "): " + std::string(text) +
                      (yes ? " -> YES" : " -> NO"));
        return yes;
    }
    bool openDocument(const std::filesystem::path& file) override {
        return documentOpener ? documentOpener(file) : qt().openDocument(file);
    }

    std::optional<platform::StationIds> askStationIds(int count,
                                                      const platform::StationIds& current) override {
        return stationIdAnswer ? stationIdAnswer(count, current) : qt().askStationIds(count, current);
    }

  private:
    // Looked up on every call rather than stored, so forwarding uses whatever qtMenuDialogs
    // returns at that moment.
    static platform::MenuDialogs& qt() { return platform::qtMenuDialogs(); }
};

}  // namespace kest::test
