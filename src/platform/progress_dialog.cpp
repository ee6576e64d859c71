#include "platform/progress_dialog.h"

#include "platform/window_kit.h"

namespace kest::platform {
namespace {

// The window of the window kit, which is loaded when a dialog is first
// shown. Without the kit no dialog can be shown.
class KitProgressDialog final : public ProgressDialog {
  public:
    bool show(int number, std::string_view title, std::string_view text, int minimum, int maximum,
              std::string& errorText) override {
        WindowKit* kit = windowKit();
        if (!kit) {
            errorText = "THE DIALOG CANNOT BE SHOWN: " + windowKitError();
            return false;
        }
        return kit->progressDialog().show(number, title, text, minimum, maximum, errorText);
    }
    bool setProgress(int value, std::string& errorText) override {
        WindowKit* kit = windowKit();
        if (!kit) {
            errorText = "NO PROGRESS DIALOG IS SHOWN";
            return false;
        }
        return kit->progressDialog().setProgress(value, errorText);
    }
    void hide() override {
        if (WindowKit* kit = windowKit()) kit->progressDialog().hide();
    }
};

ProgressDialog* g_dialog = nullptr;

}  // namespace

ProgressDialog& windowProgressDialog() {
    static KitProgressDialog d;
    return d;
}

void bindProgressDialog(ProgressDialog& dialog) { g_dialog = &dialog; }

ProgressDialog& progressDialog() { return g_dialog ? *g_dialog : windowProgressDialog(); }

}  // namespace kest::platform
