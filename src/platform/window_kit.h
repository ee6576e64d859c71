// The window kit: everything of the platform that a person sees and answers
// (the main window, the dialogs, message boxes, the text editor, the beep)
// and the printer. It lives in a library of its own beside the program,
// loaded when first needed: a run without a display that asks nobody
// anything and prints nothing never loads the widget and printing libraries
// at all, which is a good part of such a run's start-up.
//
// The rest of the platform reaches the kit only through windowKit(); the
// interfaces it serves (MenuDialogs, DialogPlatform, ProgressDialog,
// Printer) are bound at start-up to forwarders that load it on their first
// call. Tests link the kit into their program and bind it.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/shell_window.h"

class QGuiApplication;

namespace kest::platform {

class DialogPlatform;
class MenuDialogs;
class Printer;
class ProgressDialog;

class WindowKit {
  public:
    virtual ~WindowKit() = default;
    // The application object of a run with windows (a QApplication).
    virtual std::unique_ptr<QGuiApplication> makeApplication(int& argc, char** argv) = 0;
    // Opens and shows the main window, reporting to the listener.
    virtual std::unique_ptr<ShellWindow> openMainWindow(ShellListener& listener, bool displayAvailable) = 0;
    // What platform/dialogs.h promises, once a person can answer.
    virtual Answer messageBox(MessageKind kind, std::string_view title, std::string_view text,
                              Answer defaultAnswer, bool withCancel) = 0;
    virtual std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                               std::string_view defaultText) = 0;
    virtual void beep() = 0;
    // The editor of platform/text_editor.h.
    virtual void editTextFile(std::string_view title, const std::filesystem::path& file) = 0;
    virtual MenuDialogs& menuDialogs() = 0;
    virtual DialogPlatform& dialogPlatform() = 0;
    virtual ProgressDialog& progressDialog() = 0;
    virtual Printer& printer() = 0;
};

// The kit: the one bound, or else the library beside the program, loaded on
// the first call. Null when it cannot be loaded; the reason is then in
// windowKitError() and, once, in the log.
WindowKit* windowKit();
std::string windowKitError();
void bindWindowKit(WindowKit& kit);

// The file name of the kit's library, in the program's own folder.
inline constexpr const char* kWindowKitLibrary = "kestovarn-window.so";
// The function the library exports; it returns the kit.
inline constexpr const char* kWindowKitEntry = "kestovarn_window_kit";

}  // namespace kest::platform

// Defined by the kit's library (and by the tests that link the kit in).
extern "C" kest::platform::WindowKit* kestovarn_window_kit();
