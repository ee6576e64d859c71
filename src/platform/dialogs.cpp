#include "platform/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

#include "core/log.h"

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

bool displayPresent() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return false;
    QString p = QGuiApplication::platformName();
    return p != "offscreen" && p != "minimal";
}
}  // namespace

bool interactive() { return g_interactive && displayPresent(); }
void setInteractive(bool on) { g_interactive = on; }

Answer messageBox(MessageKind kind, std::string_view title, std::string_view text, Answer defaultAnswer,
                  bool withCancel) {
    if (!interactive()) {
        core::logLine("MESSAGE BOX (" + std::string(title) + "): " + std::string(text) + " -> " +
                      answerName(defaultAnswer) + " (no one to answer)");
        return defaultAnswer;
    }
    QString t = QString::fromStdString(std::string(title));
    QString m = QString::fromStdString(std::string(text));
    if (kind == MessageKind::Question) {
        auto buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel) buttons |= QMessageBox::Cancel;
        auto def = defaultAnswer == Answer::No       ? QMessageBox::No
                   : defaultAnswer == Answer::Cancel ? QMessageBox::Cancel
                                                     : QMessageBox::Yes;
        auto r = QMessageBox::question(nullptr, t, m, buttons, def);
        Answer a = r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
        core::logLine("MESSAGE BOX (" + std::string(title) + "): " + std::string(text) + " -> " +
                      answerName(a));
        return a;
    }
    switch (kind) {
        case MessageKind::Warning:
            QMessageBox::warning(nullptr, t, m);
            break;
        case MessageKind::Error:
            QMessageBox::critical(nullptr, t, m);
            break;
        default:
            QMessageBox::information(nullptr, t, m);
            break;
    }
    return Answer::Ok;
}

std::string askText(std::string_view title, std::string_view prompt, std::string_view defaultText) {
    if (!interactive()) {
        core::logLine("QUESTION (" + std::string(title) + "): " + std::string(prompt) + " -> \"" +
                      std::string(defaultText) + "\" (no one to answer)");
        return std::string(defaultText);
    }
    bool ok = false;
    QString r = QInputDialog::getText(nullptr, QString::fromStdString(std::string(title)),
                                      QString::fromStdString(std::string(prompt)), QLineEdit::Normal,
                                      QString::fromStdString(std::string(defaultText)), &ok);
    return ok ? r.toStdString() : std::string(defaultText);
}

}  // namespace kest::platform
