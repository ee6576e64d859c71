#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include "platform/window/command_bar_dialog.h"
#include "platform/window/main_window.h"
#include "platform/window/qt_kit.h"

namespace kest::platform::qt {

namespace {
// A box has no parent, so nothing hands the keyboard back when it closes
// (at start-up the main window was never active before it): unless another
// dialog is still open, the command field takes the typing again.
void focusCommandField() {
    if (QApplication::activeModalWidget()) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = dynamic_cast<MainWindow*>(w);
        if (!main || !main->isVisible() || !main->commandBar()) continue;
        main->activateWindow();
        main->commandBar()->field()->setFocus(Qt::OtherFocusReason);
        return;
    }
}
}  // namespace

Answer messageBox(MessageKind kind, std::string_view title, std::string_view text, Answer defaultAnswer,
                  bool withCancel) {
    QString t = QString::fromStdString(std::string(title));
    QString m = QString::fromStdString(std::string(text));
    if (kind == MessageKind::Question) {
        auto buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel) buttons |= QMessageBox::Cancel;
        auto def = defaultAnswer == Answer::No       ? QMessageBox::No
                   : defaultAnswer == Answer::Cancel ? QMessageBox::Cancel
                                                     : QMessageBox::Yes;
        auto r = QMessageBox::question(nullptr, t, m, buttons, def);
        focusCommandField();
        return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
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
    focusCommandField();
    return Answer::Ok;
}

std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view defaultText) {
    bool ok = false;
    QString r = QInputDialog::getText(nullptr, QString::fromStdString(std::string(title)),
                                      QString::fromStdString(std::string(prompt)), QLineEdit::Normal,
                                      QString::fromStdString(std::string(defaultText)), &ok);
    if (!ok) return std::nullopt;
    return r.toStdString();
}

}  // namespace kest::platform::qt
