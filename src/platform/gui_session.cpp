#include "platform/gui_session.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/headless_window.h"
#include "platform/program_fonts.h"
#include "platform/window_kit.h"

namespace kest::platform {
namespace {

bool g_loopRunning = false;
// The application object of a run without a display, not taken down.
QGuiApplication* g_leftForExit = nullptr;
QtMessageHandler previousHandler = nullptr;

bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The offscreen platform says, for every window, which window-manager hints
// it cannot honour; nobody needs to read that.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    if (previousHandler) previousHandler(type, context, message);
}

// Whether the run needs the window kit: a display, a window asked for
// without a display (only "--open FILE" arguments), or an option that only
// the platform reads. A run without a display whose arguments make it
// unattended (a macro, or nothing at all: the sample run) builds no window,
// asks nobody and does without the widget libraries.
bool windowsWanted(int argc, char** argv) {
    // The platform's name, without the options that may follow a colon.
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    const qsizetype colon = named.indexOf(':');
    const QByteArray platform = colon < 0 ? named : named.left(colon);
    if (platform != "offscreen" && platform != "minimal") return true;
    bool unattended = argc <= 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--open" && i + 1 < argc) {
            ++i;
            continue;
        }
        if (a.size() > 1 && a[0] == '-' && a != "--open") return true;
        unattended = true;
    }
    return !unattended;
}

}  // namespace

bool eventLoopRunning() { return g_loopRunning; }

GuiSession::GuiSession(int& argc, char** argv) {
    // The first text drawn waits for the system's font configuration: some
    // fifty files of rules parsed and the font caches read, about 5 ms here
    // and most of what a run that saves one picture spends on text. It is
    // read on a thread of its own, beside the start-up, the opening of the
    // grid file and the map, with the program's rules for its own faces; the
    // first face asked for waits for it.
    try {
        fontConfiguration_ = std::thread([] { prepareFontConfiguration(); });
    } catch (const std::system_error&) {
        // No thread to be had: the font database reads it when first asked.
    }
    if (!setInEnvironment("QT_QPA_PLATFORM") && !setInEnvironment("DISPLAY") &&
        !setInEnvironment("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietOffscreen);
    if (!windowsWanted(argc, argv)) {
        app_ = std::make_unique<QGuiApplication>(argc, argv);
        return;
    }
    WindowKit* kit = windowKit();
    if (!kit) {
        if (fontConfiguration_.joinable()) fontConfiguration_.join();
        std::fprintf(stderr, "KESTOVARN: the windows cannot be shown: %s\n", windowKitError().c_str());
        std::exit(EXIT_FAILURE);
    }
    app_ = kit->makeApplication(argc, argv);
}

GuiSession::~GuiSession() {
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
    // Without a display there is nothing of the platform's to give back at
    // the end (no windows, no clipboard), and taking it down would cost the
    // run more than all its work: the offscreen platform's font database
    // starts the whole font configuration at its teardown only to discard
    // it, when the run drew no text. The application object is left for the
    // process's end; our own files are closed by then.
    if (app_ && !displayAvailable()) g_leftForExit = app_.release();
}

bool GuiSession::displayAvailable() const {
    const QString p = QGuiApplication::platformName();
    return p != "offscreen" && p != "minimal";
}

std::vector<std::string> GuiSession::arguments() const {
    std::vector<std::string> out;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) out.push_back(args[i].toStdString());
    return out;
}

std::unique_ptr<ShellWindow> GuiSession::createMainWindow(ShellListener& listener) {
    // Without the kit's application (an unattended run without a display)
    // there is no window to open: the panels draw as they do there.
    WindowKit* kit = app_ && app_->inherits("QApplication") ? windowKit() : nullptr;
    if (!kit) return std::make_unique<HeadlessWindow>();
    return kit->openMainWindow(listener, displayAvailable());
}

int GuiSession::exec() {
    g_loopRunning = true;
    const int status = QGuiApplication::exec();
    g_loopRunning = false;
    return status;
}

}  // namespace kest::platform
