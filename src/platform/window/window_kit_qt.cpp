// The window kit made of Qt widgets, and the entry the program looks up
// when it loads this library.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>

#include "platform/program_fonts.h"
#include "platform/window/main_window.h"
#include "platform/window/qt_kit.h"
#include "platform/window_kit.h"

namespace kest::platform {
namespace {

class QtWindowKit final : public WindowKit {
  public:
    std::unique_ptr<QGuiApplication> makeApplication(int& argc, char** argv) override {
        auto app = std::make_unique<QApplication>(argc, argv);
        qt::applyProgramLook();
        return app;
    }
    std::unique_ptr<ShellWindow> openMainWindow(ShellListener& listener, bool displayAvailable) override {
        auto w = std::make_unique<MainWindow>(listener, displayAvailable);
        w->show();
        return w;
    }
    Answer messageBox(MessageKind kind, std::string_view title, std::string_view text, Answer defaultAnswer,
                      bool withCancel) override {
        return qt::messageBox(kind, title, text, defaultAnswer, withCancel);
    }
    std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                       std::string_view defaultText) override {
        return qt::askText(title, prompt, defaultText);
    }
    void beep() override { QApplication::beep(); }
    void editTextFile(std::string_view title, const std::filesystem::path& file) override {
        qt::editTextFile(title, file);
    }
    MenuDialogs& menuDialogs() override { return qt::menuDialogs(); }
    DialogPlatform& dialogPlatform() override { return qt::dialogPlatform(); }
    ProgressDialog& progressDialog() override { return qt::progressDialog(); }
    Printer& printer() override { return qt::printer(); }
};

}  // namespace

// One style and the program's own faces: the window's bars, rows and
// panels take the same room on every machine, whatever desktop theme and
// fonts it has, so that its panels have the sizes of the pictures of a run
// without a display.
void qt::applyProgramLook() {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QApplication::setFont(widgetFont(Face::Sans));
}

int qt::titleBarWidth(const QWidget& window) {
    // Window managers write titles in a bold face.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int bar = title.height() + 12;
    return title.horizontalAdvance(window.windowTitle()) + 4 * bar + 16;
}

QWidget* qt::topLevelWidget(const char* objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName) return w;
    return nullptr;
}

}  // namespace kest::platform

extern "C" __attribute__((visibility("default"))) kest::platform::WindowKit* kestovarn_window_kit() {
    static kest::platform::QtWindowKit kit;
    return &kit;
}
