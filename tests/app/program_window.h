// Starting the whole program as its main does, in a main window of its own:
// for the tests that run it whole, unattended or with the window open.
#pragma once
#include <filesystem>
#include <QSize>
#include <memory>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"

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

// The panels have followed the window's size: each panel's drawing surface
// is the size of the panel widget it draws on.
inline bool panelsFollowTheWindow(const platform::MainWindow& window) {
    for (int k = 1; k <= app::panelCount(); ++k)
        if (QSize(app::panelSurface(k)->width(), app::panelSurface(k)->height()) !=
            window.graphicsArea()->panel(k)->drawingSize())
            return false;
    return true;
}

}  // namespace kest::test
