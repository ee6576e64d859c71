#include "platform/window/command_bar_dialog.h"
#include "platform/program_fonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace kest::platform {

CommandBarDialog::CommandBarDialog(QWidget* parent) : QWidget(parent) {
    setObjectName("dialog101");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    auto* label = new QLabel("Command >", this);
    field_ = new QLineEdit(this);
    field_->setObjectName("field1001");
    field_->setMaxLength(90);  // the command line's length
    field_->setFont(widgetFont(Face::Mono));
    label->setBuddy(field_);
    go_ = new QPushButton("GO", this);
    go_->setObjectName("button1");
    stop_ = new QPushButton("STOP", this);
    stop_->setObjectName("button2");
    history_ = new QPushButton("Command History", this);
    history_->setObjectName("button1102");
    for (QPushButton* b : {go_, stop_, history_}) b->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(field_, 1);
    row->addWidget(go_);
    row->addWidget(stop_);
    row->addWidget(history_);

    // A click leaves the keyboard with the button; after any button the
    // command field takes the typing again, so that the next line typed goes
    // into it and Return sends that line, not the button once more. The
    // field may go with the window while the button is handled (a switch of
    // the panel layout builds the window again).
    auto press = [this](int button) {
        QPointer<QLineEdit> field = field_;
        field->setFocus(Qt::OtherFocusReason);
        if (handler_) handler_(button);
        if (field && !QApplication::activeModalWidget()) field->setFocus(Qt::OtherFocusReason);
    };
    connect(go_, &QPushButton::clicked, this, [press] { press(kGoButton); });
    connect(stop_, &QPushButton::clicked, this, [press] { press(kStopButton); });
    connect(history_, &QPushButton::clicked, this, [press] { press(kHistoryButton); });
    connect(field_, &QLineEdit::returnPressed, this, [press] { press(kGoButton); });
}

void CommandBarDialog::setButtonHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

QString CommandBarDialog::fieldText() const { return field_->text(); }

void CommandBarDialog::setFieldText(const QString& text) { field_->setText(text); }

}  // namespace kest::platform
