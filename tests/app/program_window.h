// Starting the whole program as its main does, in a main window of its own:
// for the tests that run it whole, unattended or with the window open.
#pragma once
#include <filesystem>
#include <memory>

#include "app/main_loop.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "platform/window/main_window.h"

namespace kest::test {

// Every file of the shipped installation (the project's data folder), as a
// fresh installation has them.
inline void installEveryShippedFile() {
    const auto data = sourceDir() / "data";
    for (const auto& e : std::filesystem::recursive_directory_iterator(data))
        if (e.is_regular_file()) installShipped(e.path().lexically_relative(data).generic_string());
}

// KESTOVARN with a main window that it opens when it needs one (shown, as
// the program shows it on a display, when `show` is set); the window is kept
// in `window` for the test to look at. KESTOVARN's status.
inline int startInMainWindow(const ProgramStart& start, MainLoop& loop,
                             std::unique_ptr<platform::MainWindow>& window, bool show) {
    return KESTOVARN(
        start,
        [&]() -> platform::ShellWindow* {
            window = std::make_unique<platform::MainWindow>(loop, false);
            if (show) window->show();
            return window.get();
        },
        loop);
}

}  // namespace kest::test
