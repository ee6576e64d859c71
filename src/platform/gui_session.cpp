#include "platform/gui_session.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdlib>
#include <system_error>

#include "platform/main_window.h"

namespace kest::platform {
namespace {

bool g_loopRunning = false;
// The application object of a run without a display, not taken down.
QApplication* g_leftForExit = nullptr;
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

}  // namespace

bool eventLoopRunning() { return g_loopRunning; }

GuiSession::GuiSession(int& argc, char** argv) {
    // The first text drawn waits for the system's font configuration: some
    // fifty files of rules parsed and the font caches read, about 5 ms here
    // and most of what a run that saves one picture spends on text. It is
    // read on a thread of its own, beside the start-up, the opening of the
    // grid file and the map; the platform's font database then finds it
    // ready. The font configuration library is thread-safe: should both ask
    // at once, each reads its own and one is kept.
    try {
        fontConfiguration_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the font database reads it when first asked.
    }
    if (!setInEnvironment("QT_QPA_PLATFORM") && !setInEnvironment("DISPLAY") &&
        !setInEnvironment("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietOffscreen);
    app_ = std::make_unique<QApplication>(argc, argv);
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
    auto w = std::make_unique<MainWindow>(listener, displayAvailable());
    w->show();
    return w;
}

int GuiSession::exec() {
    g_loopRunning = true;
    const int status = QApplication::exec();
    g_loopRunning = false;
    return status;
}

}  // namespace kest::platform
