/*
 * Shows a file's text in a modal editor with Save and Close buttons. The whole file is read as
 * bytes into a plain text editor with a monospaced font and no line wrap. Save writes through
 * saveEditedText: on success the editor is marked unmodified; on failure the error is logged, a
 * warning is shown and the dialog stays open. Close rejects the dialog without saving or asking.
 * The function returns only when the dialog closes.
 */
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "core/log.h"
#include "platform/text_editor.h"
#include "platform/program_fonts.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {

void qt::editTextFile(std::string_view title, const std::filesystem::path& file) {
    // Binary mode keeps line endings exactly as they are in the file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();

    QDialog dialog;
    dialog.setObjectName("textEditor");
    dialog.setWindowTitle(QString::fromStdString(std::string(title)));
    // QString::fromStdString reads the bytes as UTF-8.
    auto* edit = new QPlainTextEdit(QString::fromStdString(text.str()));
    edit->setObjectName("editorText");
    edit->setFont(widgetFont(Face::Mono));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* save = new QPushButton("Save");
    save->setObjectName("editorSave");
    auto* close = new QPushButton("Close");
    close->setObjectName("editorClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    dialog.resize(720, 480);
    // Capturing by reference works because exec blocks until the dialog is closed, while file,
    // edit and dialog are still alive.
    QObject::connect(save, &QPushButton::clicked, &dialog, [&] {
        const core::WriteOutcome o = saveEditedText(file, edit->toPlainText().toStdString());
        if (o.ok) {
            edit->document()->setModified(false);
        } else {
            core::logLine("EDITOR: " + file.string() + " could not be written: " + o.reason);
            QMessageBox::warning(&dialog, "File Error",
                                 QString::fromStdString("The file " + file.filename().string() +
                                                        " could not be written: " + o.reason +
                                                        ". It was left as it was."));
        }
    });
    // Close discards unsaved edits without asking.
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.exec();
}

}  // namespace kest::platform
