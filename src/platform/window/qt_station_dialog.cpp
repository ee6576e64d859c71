/*
 * Asks for one or two station identifiers in a modal dialog and returns what was typed, or nothing
 * when the dialog is cancelled or no one can answer. The dialog has one field per station and OK
 * and Cancel buttons. Its window, fields and buttons get different number-based names depending on
 * whether one or two stations are asked for. exec blocks until OK, Cancel or closing the window
 * ends the dialog. Only an accepted dialog returns identifiers.
 */
#include "platform/station_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/log.h"
#include "platform/dialogs.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {
namespace {

// A field shows its identifier without the blanks that pad it to four
// characters, so that four typed characters fit.
QLineEdit* idField(int number, const std::string& text, QWidget* parent) {
    auto* f = new QLineEdit(QString::fromStdString(text).trimmed(), parent);
    f->setObjectName(QString("field%1").arg(number));
    // The limit applies to typing as well as to the trimmed start text.
    f->setMaxLength(4);
    f->setMaximumWidth(80);
    return f;
}

// Named from a number, the same way the fields are named.
QPushButton* button(const QString& text, int number, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString("button%1").arg(number));
    return b;
}

}  // namespace

std::optional<StationIds> showStationIdDialog(int count, const StationIds& current) {
    if (!interactive()) {
        core::logLine("DIALOG (Station ID Entry): cancelled at once (no one to answer)");
        return std::nullopt;
    }
    // Any count other than 2 shows a single field, and current[1] is then never read.
    const bool two = count == 2;
    QDialog d(qt::topLevelWidget("mainWindow"));
    d.setObjectName(two ? "dialog111" : "dialog110");
    d.setWindowTitle("Station ID Entry");
    auto* col = new QVBoxLayout(&d);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(two ? "Enter Station IDs:" : "Enter Station ID:", &d));
    QLineEdit* first = idField(two ? 1045 : 1041, current[0], &d);
    top->addWidget(first);
    QLineEdit* second = nullptr;
    if (two) {
        second = idField(1044, current[1], &d);
        top->addWidget(second);
    }
    col->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = button("OK", two ? 1046 : 1042, &d);
    ok->setDefault(true);
    QPushButton* cancel = button("Cancel", two ? 1047 : 1043, &d);
    row->addWidget(ok);
    row->addWidget(cancel);
    col->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // exec runs its own event loop until the dialog ends; closing the window or pressing Escape
    // rejects it, just as Cancel does.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // The text is returned as typed, with no padding back to four characters; with a single field
    // the second identifier is empty.
    StationIds ids{first->text().toStdString(), second ? second->text().toStdString() : std::string()};
    return ids;
}

}  // namespace kest::platform
