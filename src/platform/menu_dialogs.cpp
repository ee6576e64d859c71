/*
 * Each free function below passes its question to the MenuDialogs that g_dialogs points at. That
 * pointer starts at g_kit, which looks the window kit up on every call and hands the question to
 * the kit's own dialogs; bindMenuDialogs swaps in another set. Without a kit, each answer is the
 * empty one: nullopt, a ListChoice of line -1 with ok false, false, or nothing done.
 */
#include "platform/menu_dialogs.h"

#include "platform/station_dialog.h"
#include "platform/window_kit.h"

namespace kest::platform {
namespace {

// The dialogs of the window kit, which is loaded on the first question.
// Without the kit nobody can be asked: every question is cancelled.
class KitMenuDialogs final : public MenuDialogs {
  public:
    std::optional<std::string> chooseFile(std::string_view title, std::string_view filter,
                                          const std::filesystem::path& initialDir) override {
        // windowKit() is asked on each call rather than kept, so whichever answer it gives at the
        // moment of the question decides.
        WindowKit* kit = windowKit();
        return kit ? kit->menuDialogs().chooseFile(title, filter, initialDir) : std::nullopt;
    }
    ListChoice chooseFromList(std::string_view title, const std::vector<std::string>& lines) override {
        WindowKit* kit = windowKit();
        return kit ? kit->menuDialogs().chooseFromList(title, lines) : ListChoice{};
    }
    void runMacroHelpDialog(const HelpSearch& search, const HelpMessageLog& onMessage) override {
        if (WindowKit* kit = windowKit()) kit->menuDialogs().runMacroHelpDialog(search, onMessage);
    }
    void showGridFileContents(const std::string& text) override {
        if (WindowKit* kit = windowKit()) kit->menuDialogs().showGridFileContents(text);
    }
    bool confirm(std::string_view title, std::string_view text) override {
        WindowKit* kit = windowKit();
        // The && yields false when there is no kit, so a deletion is never confirmed unless a
        // person answered yes.
        return kit && kit->menuDialogs().confirm(title, text);
    }
    bool openDocument(const std::filesystem::path& file) override {
        WindowKit* kit = windowKit();
        return kit && kit->menuDialogs().openDocument(file);
    }
    std::optional<StationIds> askStationIds(int count, const StationIds& current) override {
        WindowKit* kit = windowKit();
        return kit ? kit->menuDialogs().askStationIds(count, current) : std::nullopt;
    }
};

KitMenuDialogs g_kit;
// Calls made before any bindMenuDialogs still reach the kit, because the pointer starts at g_kit.
MenuDialogs* g_dialogs = &g_kit;

}  // namespace

// Only the address is kept: the bound object must outlive every later question.
void bindMenuDialogs(MenuDialogs& dialogs) { g_dialogs = &dialogs; }
// This returns g_kit even after another set was bound, so a caller can bind the kit's dialogs
// again.
MenuDialogs& qtMenuDialogs() { return g_kit; }

std::optional<std::string> chooseFile(std::string_view title, std::string_view filter,
                                      const std::filesystem::path& initialDir) {
    return g_dialogs->chooseFile(title, filter, initialDir);
}
ListChoice chooseFromList(std::string_view title, const std::vector<std::string>& lines) {
    return g_dialogs->chooseFromList(title, lines);
}
void runMacroHelpDialog(const HelpSearch& search, const HelpMessageLog& onMessage) {
    g_dialogs->runMacroHelpDialog(search, onMessage);
}
void showGridFileContents(const std::string& text) { g_dialogs->showGridFileContents(text); }
bool confirm(std::string_view title, std::string_view text) { return g_dialogs->confirm(title, text); }
bool openDocument(const std::filesystem::path& file) { return g_dialogs->openDocument(file); }
std::optional<StationIds> askStationIds(int count, const StationIds& current) {
    return g_dialogs->askStationIds(count, current);
}

}  // namespace kest::platform
