#include <QInputDialog>
#include <QMessageBox>
#include <QString>

#include "platform/window/qt_kit.h"

namespace kest::platform::qt {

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
