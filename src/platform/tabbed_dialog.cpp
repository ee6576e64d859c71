#include "platform/tabbed_dialog.h"

#include "platform/window_kit.h"

namespace kest::platform {
namespace {

// The dialogs of the window kit, which is loaded on the first question.
// Without the kit nobody can be asked: every dialog is cancelled.
class KitDialogPlatform final : public DialogPlatform {
  public:
    std::unique_ptr<TabbedDialog> openTabbedDialog(const TabbedDialogSpec& spec) override {
        WindowKit* kit = windowKit();
        return kit ? kit->dialogPlatform().openTabbedDialog(spec) : nullptr;
    }
    std::optional<Colour> chooseColour(std::string_view title, Colour start) override {
        WindowKit* kit = windowKit();
        return kit ? kit->dialogPlatform().chooseColour(title, start) : std::nullopt;
    }
    std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) override {
        WindowKit* kit = windowKit();
        return kit ? kit->dialogPlatform().chooseFolder(title, start) : std::nullopt;
    }
};

DialogPlatform* g_bound = nullptr;

}  // namespace

DialogPlatform& qtDialogPlatform() {
    static KitDialogPlatform platform;
    return platform;
}

void bindDialogPlatform(DialogPlatform& platform) { g_bound = &platform; }

DialogPlatform& dialogPlatform() { return g_bound ? *g_bound : qtDialogPlatform(); }

}  // namespace kest::platform
