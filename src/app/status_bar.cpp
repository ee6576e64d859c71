#include "app/status_bar.h"

#include "app/state.h"
#include "command/state.h"
#include "core/textio.h"
#include "platform/shell_window.h"
#include "platform/user_input.h"

namespace kest {

void WRITESTATUSBAR() {
    const std::string& written = commandState().SpecificationLine;
    std::string line = fmtA(written, 100);
    if (written.empty() || line[99] != ' ') line = fmtA(kEmptySpecificationLine, 92);
    // The model identifier carries the grid number in its fourth byte: bytes
    // that are no text are shown as blanks.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
    auto& app = appState();
    app.statusBarField1 = line;
    if (app.window) app.window->setStatusText(trimRight(line));
}

void DIRIKEYS(int& code, int& extended) {
    const int first = platform::readRawKeyChar("DIRIKEYS");
    if (first == 0 || first == 224) {
        code = platform::readRawKeyChar("DIRIKEYS");
        extended = 1;
    } else {
        code = first;
        extended = 0;
    }
}

}  // namespace kest
