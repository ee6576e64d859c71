#include "platform/gui_session.h"

#include <QApplication>
#include <cstdlib>

#include "platform/main_window.h"

namespace kest::platform {
namespace {

bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

GuiSession::GuiSession(int& argc, char** argv) {
    if (!setInEnvironment("QT_QPA_PLATFORM") && !setInEnvironment("DISPLAY") &&
        !setInEnvironment("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc, argv);
}

GuiSession::~GuiSession() = default;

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
    w->animationWindow()->show();
    return w;
}

int GuiSession::exec() { return QApplication::exec(); }

}  // namespace kest::platform
