/*
 * Implements MenuDialogs with Qt dialogs through the single object g_qt handed out by
 * qt::menuDialogs. When interactive() is false, each dialog method logs a line and returns an
 * empty answer without showing anything; for openDocument that answer is true. File choice and
 * confirmation use stock dialogs. The list, macro help and grid file windows are built here with
 * fixed object names. All run modally except the macro help, which runs its own event loop. Child
 * widgets are parented to the dialog on the stack, so they go when it does.
 */
#include "platform/menu_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/log.h"
#include "platform/dialogs.h"
#include "platform/program_fonts.h"
#include "platform/station_dialog.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {
namespace {

// "All files|*.*|" in Qt's form "All files (*)"; "*.*" matches every name
// here, as it does on the system the filters were written for.
QString qtFilter(std::string_view filter) {
    // Pieces come in label/patterns pairs: "Text|*.txt;*.log|All|*.*|" splits into five pieces and
    // gives "Text (*.txt *.log);;All (*)"; the odd last piece is dropped by the i + 1 bound.
    const QStringList parts = qt::qtText(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace("*.*", "*").replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

QPushButton* numberedButton(const QString& text, int number, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString("button%1").arg(number));
    // Without autoDefault, only the button marked default answers Enter, not whichever button has
    // focus.
    b->setAutoDefault(false);
    return b;
}

// ---------------------------------------------------------------------------

class QtMenuDialogs final : public MenuDialogs {
  public:
    std::optional<std::string> chooseFile(std::string_view title, std::string_view filter,
                                          const std::filesystem::path& initialDir) override;
    ListChoice chooseFromList(std::string_view title, const std::vector<std::string>& lines) override;
    void runMacroHelpDialog(const HelpSearch& search, const HelpMessageLog& onMessage) override;
    void showGridFileContents(const std::string& text) override;
    bool confirm(std::string_view title, std::string_view text) override;
    bool openDocument(const std::filesystem::path& file) override;
    std::optional<StationIds> askStationIds(int count, const StationIds& current) override {
        return showStationIdDialog(count, current);
    }
};

QtMenuDialogs g_qt;

std::optional<std::string> QtMenuDialogs::chooseFile(std::string_view title, std::string_view filter,
                                                     const std::filesystem::path& initialDir) {
    if (!interactive()) {
        core::logLine("FILE CHOOSER (" + std::string(title) + "): nothing chosen (no one to answer)");
        return std::nullopt;
    }
    const QString chosen =
        QFileDialog::getOpenFileName(qt::topLevelWidget("mainWindow"), qt::qtText(title),
                                     QString::fromStdString(initialDir.string()), qtFilter(filter));
    // A cancelled dialog gives an empty name.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

// ---------------------------------------------------------------------------

ListChoice QtMenuDialogs::chooseFromList(std::string_view title, const std::vector<std::string>& lines) {
    if (!interactive()) {
        core::logLine("LIST (" + std::string(title) + "): nothing chosen (no one to answer)");
        return {};
    }
    QDialog d(qt::topLevelWidget("mainWindow"));
    d.setObjectName("dialog114");
    d.setWindowTitle(qt::qtText(title));
    auto* col = new QVBoxLayout(&d);
    auto* list = new QListWidget(&d);
    list->setObjectName("list1081");
    list->setFont(widgetFont(Face::Mono));
    for (const std::string& l : lines) list->addItem(qt::qtText(l));
    // No row is chosen at the start, so OK without a pick reports line -1.
    list->setCurrentRow(-1);
    list->clearSelection();
    const int widest = list->sizeHintForColumn(0);
    // Widest line plus 40, kept between 360 and 1000: a widest line of 200 gives 360, and 700
    // gives 740.
    list->setMinimumWidth(std::min(std::max(widest + 40, 360), 1000));
    // One line spacing per line plus 24, capped at 520; 10 lines at a spacing of 16 give 184.
    list->setMinimumHeight(std::min(int(lines.size()) * list->fontMetrics().lineSpacing() + 24, 520));
    col->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = numberedButton("OK", 1082, &d);
    QPushButton* cancel = numberedButton("Cancel", 1083, &d);
    ok->setDefault(true);  // Enter means OK
    row->addWidget(ok);
    row->addWidget(cancel);
    col->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // A double-click accepts with that item selected.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    ListChoice c;
    c.ok = d.exec() == QDialog::Accepted;
    const auto selected = list->selectedItems();
    // The selection is read whether the dialog was accepted or not; ok tells the two apart.
    c.line = selected.isEmpty() ? -1 : list->row(selected.front());
    return c;
}

// ---------------------------------------------------------------------------

void QtMenuDialogs::runMacroHelpDialog(const HelpSearch& search, const HelpMessageLog& onMessage) {
    if (!interactive()) {
        core::logLine("DIALOG (Command Macro Help): closed at once (no one to answer)");
        return;
    }
    QDialog d(qt::topLevelWidget("mainWindow"));
    d.setObjectName("dialog119");
    d.setWindowTitle("Command Macro Help");
    // Non-modal and run on a local event loop, so Search clicks are handled while this call waits;
    // the loop ends only through finish.
    d.setModal(false);
    auto* col = new QVBoxLayout(&d);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Enter Command Macro Name", &d));
    auto* name = new QLineEdit(&d);
    name->setObjectName("field1092");
    // Names are at most 8 characters.
    name->setMaxLength(8);
    name->setMaximumWidth(120);
    top->addWidget(name);
    QPushButton* find = numberedButton("Search", 1094, &d);
    find->setDefault(true);
    top->addWidget(find);
    top->addStretch(1);
    col->addLayout(top);
    auto* text = new QPlainTextEdit(&d);
    text->setObjectName("field1095");
    text->setReadOnly(true);
    text->setFont(widgetFont(Face::Mono));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMinimumSize(text->fontMetrics().horizontalAdvance(QString(74, 'M')), 300);
    col->addWidget(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* close = numberedButton("Close", 1093, &d);
    bottom->addWidget(close);
    col->addLayout(bottom);

    QEventLoop loop;
    bool closing = false;
    auto finish = [&] {
        closing = true;
        loop.quit();
    };
    QObject::connect(find, &QPushButton::clicked, &d, [&] {
        // Each press goes to onMessage with the button's number before the search runs.
        onMessage(3, 1094);
        const HelpReply reply = search(name->text().toStdString());
        // A closing reply ends the dialog as Close does, but sends no message for the Close
        // button.
        if (reply.close) {
            finish();
            return;
        }
        if (reply.text) {
            // The reply is read as Latin-1 with CRLF turned into LF; a reply without text leaves
            // the earlier text in place.
            QString shown = QString::fromLatin1(reply.text->data(), qsizetype(reply.text->size()));
            shown.replace("\r\n", "\n");
            text->setPlainText(shown);
        }
    });
    // Enter in the name field presses Search.
    QObject::connect(name, &QLineEdit::returnPressed, find, &QPushButton::click);
    QObject::connect(close, &QPushButton::clicked, &d, [&] {
        onMessage(3, 1093);
        finish();
    });
    // When the dialog closes itself, for example on Escape, onMessage gets 2 unless finish has
    // already run.
    QObject::connect(&d, &QDialog::finished, &d, [&](int) {
        if (!closing) onMessage(3, 2);  // the window's own close
        finish();
    });
    d.show();
    loop.exec();
    d.hide();
}

// ---------------------------------------------------------------------------

void QtMenuDialogs::showGridFileContents(const std::string& text) {
    if (!interactive()) {
        core::logLine("DIALOG (Grid File Contents): not shown (no one to answer)");
        return;
    }
    QDialog d(qt::topLevelWidget("mainWindow"));
    d.setObjectName("dialog102");
    d.setWindowTitle("Grid File Contents");
    auto* col = new QVBoxLayout(&d);
    auto* field = new QPlainTextEdit(&d);
    field->setObjectName("field1122");
    field->setReadOnly(true);
    field->setFont(widgetFont(Face::Mono));
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setPlainText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    // At least as wide as 74 'M's in the monospaced font.
    field->setMinimumSize(field->fontMetrics().horizontalAdvance(QString(74, 'M')), 420);
    col->addWidget(field, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = numberedButton("OK", 1003, &d);
    ok->setDefault(true);
    row->addWidget(ok);
    col->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    d.exec();
}

// ---------------------------------------------------------------------------

bool QtMenuDialogs::confirm(std::string_view title, std::string_view text) {
    // No is the default, so Enter declines.
    return messageBox(MessageKind::Question, title, text, Answer::No) == Answer::Yes;
}

bool QtMenuDialogs::openDocument(const std::filesystem::path& file) {
    if (!interactive()) {
        core::logLine("DOCUMENT " + file.string() + ": not opened (no one to see it)");
        // Reports success when nothing is shown, so callers see no failure.
        return true;
    }
    const bool started =
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // The viewer's start is logged whether or not it succeeded.
    core::logLine("DOCUMENT " + file.string() + (started ? ": opened" : ": the viewer did not start"));
    return started;
}

}  // namespace

MenuDialogs& qt::menuDialogs() { return g_qt; }

}  // namespace kest::platform
