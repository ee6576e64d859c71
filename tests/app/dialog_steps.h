// Driving the program's own dialogs in the window tests: finding a shown
// window by name, clicking its buttons, and answering the dialogs a command
// brings up, one step per dialog, while the command runs.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kest::test {

// The visible top-level window of the object name, or nullptr.
inline QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

inline void click(QWidget& d, const QString& name) {
    auto* b = d.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
}

// One dialog's answer: the step runs once the window of its name is up.
struct DialogStep {
    QString dialog;
    std::function<void(QWidget&)> act;
};

// Runs `command` (which returns once its dialogs are gone), answering the
// dialogs in turn as they come up, looked for every pollMs; fails the test
// when not every dialog came up.
inline void withDialogSteps(const std::function<void()>& command, std::vector<DialogStep> steps, int pollMs) {
    size_t next = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (next >= steps.size()) return;
        if (QWidget* d = shownWindow(steps[next].dialog)) steps[next++].act(*d);
    });
    poll.start(pollMs);
    command();
    poll.stop();
    EXPECT_EQ(next, steps.size()) << "not every dialog came up";
}

}  // namespace kest::test
