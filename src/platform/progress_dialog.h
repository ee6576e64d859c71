// A semi-modeless progress dialog: a small window with a line of text above a
// progress bar, shown while a long calculation runs in the program's own
// thread. The calculation goes on while it is shown; the window repaints at
// each new bar value but takes no input, so nothing else can start meanwhile.
//
// It goes through the ProgressDialog bound at start-up (the Qt window); tests
// bind a recorder. Where nobody sits at the screen (no display, or the
// unattended run) the Qt window shows nothing and every call succeeds: the
// message rows carry the progress there.
#pragma once
#include <string>
#include <string_view>

namespace kest::platform {

class ProgressDialog {
  public:
    virtual ~ProgressDialog() = default;
    // Loads dialog `number` titled `title` with `text` above a bar of range
    // minimum ... maximum and shows it at the main window's top left corner.
    // False, with the reason in errorText, when it cannot be shown.
    virtual bool show(int number, std::string_view title, std::string_view text, int minimum, int maximum,
                      std::string& errorText) = 0;
    // Puts the bar at value (held inside the range). False, with the reason
    // in errorText, when no dialog is shown.
    virtual bool setProgress(int value, std::string& errorText) = 0;
    // Hides and unloads the dialog (nothing when none is shown).
    virtual void hide() = 0;
};

// The Qt window of the machine.
ProgressDialog& windowProgressDialog();
void bindProgressDialog(ProgressDialog& dialog);
ProgressDialog& progressDialog();

}  // namespace kest::platform
