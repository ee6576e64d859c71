#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>

#include "platform/window/command_bar_dialog.h"
#include "platform/window/main_window.h"
#include "platform/window/qt_kit.h"

namespace kest::platform::qt {

namespace {
// The room (pixels) the buttons and the icon of a title bar take.
constexpr int kTitleBarButtons = 120;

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
// Shows the box at least as wide as its title and the buttons of the title
// bar, so that the window manager does not cut the title
// ("Observatio... iles Delete"): a box with a short text is otherwise only
// as wide as its text.
int showWholeTitle(QMessageBox& box) {
    const int wide = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box.exec();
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
        QMessageBox box(QMessageBox::Question, t, m, buttons);
        box.setDefaultButton(def);
        const auto r = QMessageBox::StandardButton(showWholeTitle(box));
        focusCommandField();
        return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
    const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning
                                   : kind == MessageKind::Error ? QMessageBox::Critical
                                                                : QMessageBox::Information;
    QMessageBox box(icon, t, m, QMessageBox::Ok);
    showWholeTitle(box);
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
