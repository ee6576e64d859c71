// Records what a calculation shows in the progress dialog: the dialog it
// loads, its texts and range, every bar value, and whether it was hidden.
// It binds itself for its lifetime and gives the program's window back after.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress_dialog.h"

namespace kest::test {

class ProgressDialogRecorder final : public platform::ProgressDialog {
  public:
    ProgressDialogRecorder() { platform::bindProgressDialog(*this); }
    ~ProgressDialogRecorder() override { platform::bindProgressDialog(platform::windowProgressDialog()); }
    ProgressDialogRecorder(const ProgressDialogRecorder&) = delete;
    ProgressDialogRecorder& operator=(const ProgressDialogRecorder&) = delete;

    bool show(int n, std::string_view t, std::string_view x, int lo, int hi, std::string& error) override {
        ++shows;
        number = n;
        title = std::string(t);
        text = std::string(x);
        minimum = lo;
        maximum = hi;
        open = !refuseShow;
        if (refuseShow) error = "REFUSED";
        return open;
    }
    bool setProgress(int value, std::string& error) override {
        if (!open) {
            error = "NOT SHOWN";
            return false;
        }
        values.push_back(value);
        return true;
    }
    void hide() override {
        open = false;
        ++hides;
    }

    bool refuseShow = false;  // show fails, as a window that cannot be made would
    int shows = 0, hides = 0, number = 0, minimum = 0, maximum = 0;
    bool open = false;
    std::string title, text;
    std::vector<int> values;
};

}  // namespace kest::test
