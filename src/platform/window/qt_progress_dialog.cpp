#include "platform/progress_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "platform/dialogs.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {
namespace {

class QtProgressDialog final : public ProgressDialog {
  public:
    bool show(int number, std::string_view title, std::string_view text, int minimum, int maximum,
              std::string& errorText) override {
        hide();
        minimum_ = minimum;
        maximum_ = maximum;
        shown_ = true;
        if (!interactive()) return true;  // nobody to see it: the message rows carry the progress
        // A window of its own, kept above the main window: as the main
        // window's child it would not be painted while the command runs.
        QWidget* parent = qt::topLevelWidget("mainWindow");
        dialog_ =
            std::make_unique<QDialog>(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
        dialog_->setObjectName(QString("dialog%1").arg(number));
        dialog_->setWindowTitle(QString::fromUtf8(title.data(), int(title.size())));
        dialog_->setModal(false);
        // Dialog units: a quarter of the average character width across, an
        // eighth of the character height down.
        const QFontMetrics fm(dialog_->font());
        const double ux = fm.averageCharWidth() / 4.0, uy = fm.height() / 8.0;
        auto rect = [&](int x, int y, int w, int h) {
            return QRect(int(x * ux + 0.5), int(y * uy + 0.5), int(w * ux + 0.5), int(h * uy + 0.5));
        };
        auto* label = new QLabel(QString::fromUtf8(text.data(), int(text.size())), dialog_.get());
        label->setObjectName("text1002");
        label->setGeometry(rect(6, 16, 150, 8));
        bar_ = new QProgressBar(dialog_.get());
        bar_->setObjectName("progress1091");
        bar_->setGeometry(rect(20, 40, 120, 12));
        bar_->setRange(minimum, maximum);
        bar_->setValue(minimum);
        // The text keeps its place; where the font is wider than the one the
        // layout was made for, the dialog widens so that the text shows whole.
        const int textWidth = fm.horizontalAdvance(label->text());
        const QRect textRect = label->geometry();
        if (textWidth > textRect.width()) label->resize(textWidth, textRect.height());
        const QSize size = rect(0, 0, 160, 80).size();
        dialog_->setFixedSize(std::max(size.width(), textRect.left() * 2 + textWidth), size.height());
        dialog_->move(parent ? parent->geometry().topLeft() : QPoint(0, 0));
        dialog_->show();
        if (!dialog_->isVisible()) {
            errorText = "THE DIALOG CANNOT BE SHOWN";
            dialog_.reset();
            bar_ = nullptr;
            return false;
        }
        // The calculation holds the program's thread: let the window be
        // mapped and painted once before it starts (a tenth of a second at most).
        QWindow* window = dialog_->windowHandle();
        for (int k = 0; k < 10 && window && !window->isExposed(); ++k)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        dialog_->repaint();
        return true;
    }
    bool setProgress(int value, std::string& errorText) override {
        if (!shown_) {
            errorText = "NO PROGRESS DIALOG IS SHOWN";
            return false;
        }
        value = std::clamp(value, minimum_, maximum_);
        if (bar_ && bar_->value() != value) {
            bar_->setValue(value);
            bar_->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    }
    void hide() override {
        shown_ = false;
        bar_ = nullptr;
        dialog_.reset();
    }

  private:
    std::unique_ptr<QDialog> dialog_;
    QProgressBar* bar_ = nullptr;  // owned by dialog_
    bool shown_ = false;
    int minimum_ = 0, maximum_ = 0;
};

}  // namespace

ProgressDialog& qt::progressDialog() {
    static QtProgressDialog d;
    return d;
}

}  // namespace kest::platform
