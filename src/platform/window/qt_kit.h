// The pieces of the window kit, each made in its own file of this folder and
// handed out by the kit (window_kit_qt.cpp).
#pragma once
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace kest::platform {
class DialogPlatform;
class MenuDialogs;
class Printer;
class ProgressDialog;
}  // namespace kest::platform

class QWidget;

namespace kest::platform::qt {

// A text of the program as Qt shows it.
inline QString qtText(std::string_view s) { return QString::fromStdString(std::string(s)); }

// The style and faces of every window of the program (set on the
// application once it is made).
void applyProgramLook();

// The top-level widget of that object name: the main window ("mainWindow"),
// the command bar ("dialog101"); null when there is none.
QWidget* topLevelWidget(const char* objectName);

// The width a window needs for its title bar to hold the whole title beside
// the window manager's icon and three buttons, each about as wide as the
// bar is high.
int titleBarWidth(const QWidget& window);

// A message box with OK only, or Yes/No(/Cancel) for a question.
Answer messageBox(MessageKind kind, std::string_view title, std::string_view text, Answer defaultAnswer,
                  bool withCancel);
// One line of text; nullopt when cancelled.
std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view defaultText);
void editTextFile(std::string_view title, const std::filesystem::path& file);

MenuDialogs& menuDialogs();
DialogPlatform& dialogPlatform();
ProgressDialog& progressDialog();
Printer& printer();

}  // namespace kest::platform::qt
