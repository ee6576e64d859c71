#include "platform/progress_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <memory>

#include "platform/dialogs.h"

namespace kest::platform {
namespace {

QWidget* mainWindowParent() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "mainWindow") return w;
    return nullptr;
}

class QtProgressDialog final : public ProgressDialog {
  public:
    bool show(int number, std::string_view title, std::string_view text, int minimum, int maximum,
              std::string& errorText) override {
        hide();
        minimum_ = minimum;
        maximum_ = maximum;
        shown_ = true;
        if (!interactive()) return true;  // nobody to see it: the message rows carry the progress
        QWidget* parent = mainWindowParent();
        dialog_ = std::make_unique<QDialog>(parent, Qt::Tool | Qt::WindowTitleHint);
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
        dialog_->setFixedSize(rect(0, 0, 160, 80).size());
        dialog_->move(parent ? parent->geometry().topLeft() : QPoint(0, 0));
        dialog_->show();
        if (!dialog_->isVisible()) {
            errorText = "THE DIALOG CANNOT BE SHOWN";
            dialog_.reset();
            bar_ = nullptr;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

ProgressDialog* g_dialog = nullptr;

}  // namespace

ProgressDialog& windowProgressDialog() {
    static QtProgressDialog d;
    return d;
}

void bindProgressDialog(ProgressDialog& dialog) { g_dialog = &dialog; }

ProgressDialog& progressDialog() { return g_dialog ? *g_dialog : windowProgressDialog(); }

}  // namespace kest::platform
