#include "command/status_bar.h"

#include "command/interfaces.h"
#include "command/state.h"
#include "core/textio.h"

namespace kest {

void WRITESTATUSBAR() {
    auto& cmd = commandState();
    const std::string& written = cmd.SpecificationLine;
    std::string line = core::fmtA(written, 100);
    if (written.empty() || line[99] != ' ') line = core::fmtA(kEmptySpecificationLine, 92);
    // The model identifier carries the grid number in its fourth byte: bytes
    // that are no text are shown as blanks.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
    cmd.statusBarField1 = line;
    command::windowPanels().showStatus(core::trimRight(line));
}

}  // namespace kest
