// The command bar (dialog 101): the edit field "Command >" (control 1001)
// and the buttons GO (1), STOP (2) and "Command History" (1102). Enter in the
// field is GO. The widget only lays the controls out and forwards the
// presses; the controls carry their numbers as object names ("field1001",
// "button1", "button2", "button1102").
#pragma once
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace kest::platform {

class CommandBarDialog : public QWidget {
  public:
    static constexpr int kCommandField = 1001;
    static constexpr int kGoButton = 1;
    static constexpr int kStopButton = 2;
    static constexpr int kHistoryButton = 1102;

    explicit CommandBarDialog(QWidget* parent = nullptr);

    // Called with the button's number when a button is pressed.
    void setButtonHandler(std::function<void(int button)> handler);

    QString fieldText() const;
    void setFieldText(const QString& text);
    QLineEdit* field() const { return field_; }

  private:
    QLineEdit* field_ = nullptr;
    QPushButton* go_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* history_ = nullptr;
    std::function<void(int)> handler_;
};

}  // namespace kest::platform
