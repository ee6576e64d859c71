#include "platform/dialogs.h"

#include <QGuiApplication>
#include <QString>

#include "core/log.h"
#include "core/said.h"
#include "platform/window_kit.h"

namespace kest::platform {
namespace {
bool g_interactive = true;

const char* answerName(Answer a) {
    switch (a) {
        case Answer::Ok:
            return "OK";
        case Answer::Yes:
            return "YES";
        case Answer::No:
            return "NO";
        case Answer::Cancel:
            return "CANCEL";
    }
    return "?";
}

// A person can see the program's windows: the application has widgets (the
// window kit made it) and the platform is a real display.
bool displayPresent() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("QApplication")) return false;
    const QString p = QGuiApplication::platformName();
    return p != "offscreen" && p != "minimal";
}
}  // namespace

bool interactive() { return g_interactive && displayPresent(); }
void setInteractive(bool on) { g_interactive = on; }

Answer messageBox(MessageKind kind, std::string_view title, std::string_view text, Answer defaultAnswer,
                  bool withCancel) {
    // A box of the error or warning kind may report a problem: the table of
    // texts said decides whether the set that showed it failed.
    if (kind == MessageKind::Error) core::noteSaid(text, core::SaidAs::Error);
    if (kind == MessageKind::Warning) core::noteSaid(text, core::SaidAs::Notice);
    WindowKit* kit = interactive() ? windowKit() : nullptr;
    if (!kit) {
        core::logLine("MESSAGE BOX (" + std::string(title) + "): " + std::string(text) + " -> " +
                      answerName(defaultAnswer) + " (no one to answer)");
        return defaultAnswer;
    }
    const Answer a = kit->messageBox(kind, title, text, defaultAnswer, withCancel);
    if (kind == MessageKind::Question)
        core::logLine("MESSAGE BOX (" + std::string(title) + "): " + std::string(text) + " -> " +
                      answerName(a));
    return a;
}

std::string askText(std::string_view title, std::string_view prompt, std::string_view defaultText) {
    WindowKit* kit = interactive() ? windowKit() : nullptr;
    if (!kit) {
        core::logLine("QUESTION (" + std::string(title) + "): " + std::string(prompt) + " -> \"" +
                      std::string(defaultText) + "\" (no one to answer)");
        return std::string(defaultText);
    }
    return kit->askText(title, prompt, defaultText).value_or(std::string(defaultText));
}

}  // namespace kest::platform
