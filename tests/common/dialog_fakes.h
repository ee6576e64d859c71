// A dialog platform whose dialogs are played by a script of the test: each
// step may change the dialog's values as a person would and then gives the
// message the dialog reports. The values are kept per control number; the
// specs the code opened and every dialog made are kept for the test to read.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tabbed_dialog.h"

namespace kest::test {

class FakeDialog final : public platform::TabbedDialog {
  public:
    using Step = std::function<platform::DialogMessage(FakeDialog&)>;
    FakeDialog(const platform::TabbedDialogSpec& dialogSpec, std::deque<Step>& script)
        : spec(dialogSpec), script_(script) {
        for (const auto& page : spec.pages)
            for (const auto& box : page.boxes)
                for (const auto& c : box.controls)
                    if (c.id) kinds[c.id] = c.kind;
    }
    void putInteger(int id, int v) override { ints[id] = v; }
    int getInteger(int id) override { return ints[id]; }
    void putReal(int id, double v) override { reals[id] = v; }
    double getReal(int id) override { return reals[id]; }
    void putText(int id, const std::string& t) override { texts[id] = t; }
    std::string getText(int id) override { return texts[id]; }
    void putChecked(int id, bool on) override { checks[id] = on; }
    bool getChecked(int id) override { return checks[id]; }
    void putEnabled(int id, bool on) override { enabled[id] = on; }
    void paintSwatch(int, Colour) override {}
    void putList(int id, const std::vector<std::string>& l, int selected) override {
        lists[id] = l;
        selections[id] = selected;
    }
    int getSelected(int id) override { return selections.count(id) ? selections[id] : -1; }
    void putPicture(int id, DrawSurface&) override { ++pictures[id]; }
    void putBand(int id, const platform::CanvasBand& band) override { bands[id].push_back(band); }
    void selectPage(int) override {}
    platform::DialogMessage waitMessage() override {
        if (script_.empty()) {
            ADD_FAILURE() << "dialog " << spec.id << " waited past the end of its script";
            return {platform::DialogMessage::Type::Button, spec.cancelId};
        }
        Step step = std::move(script_.front());
        script_.pop_front();
        return step(*this);
    }
    void close() override { closed = true; }

    // A mouse message over canvas id at (x, y), left button.
    static Step mouse(platform::DialogMessage::Type type, int id, double x, double y, int button = 1) {
        return [=](FakeDialog&) {
            platform::DialogMessage m{type, id};
            m.x = x;
            m.y = y;
            m.mouseButton = button;
            return m;
        };
    }
    // A press of button id.
    static Step press(int id) {
        return [id](FakeDialog&) {
            return platform::DialogMessage{platform::DialogMessage::Type::Button, id};
        };
    }

    platform::TabbedDialogSpec spec;
    std::map<int, platform::ControlKind> kinds;
    std::map<int, int> ints, selections;
    std::map<int, double> reals;
    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, bool> enabled;  // what putEnabled last set; absent: never set
    std::map<int, std::vector<std::string>> lists;
    std::map<int, int> pictures;
    std::map<int, std::vector<platform::CanvasBand>> bands;
    bool closed = false;

  private:
    std::deque<Step>& script_;
};

// Binds itself for the test case it is made in. Every dialog opened takes
// its steps from `script`; `opened` keeps each dialog (null entries: none
// opened because `refuse` was set, as when nobody can answer).
class FakeDialogPlatform final : public platform::DialogPlatform {
  public:
    FakeDialogPlatform() { platform::bindDialogPlatform(*this); }
    std::unique_ptr<platform::TabbedDialog> openTabbedDialog(const platform::TabbedDialogSpec& s) override {
        specs.push_back(s);
        if (refuse) return nullptr;
        auto d = std::make_unique<FakeDialog>(s, script);
        last = d.get();
        return d;
    }
    std::optional<Colour> chooseColour(std::string_view, Colour) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(std::string_view, const std::string&) override {
        return std::nullopt;
    }

    std::deque<FakeDialog::Step> script;
    std::vector<platform::TabbedDialogSpec> specs;
    FakeDialog* last = nullptr;  // valid while the code holds the dialog
    bool refuse = false;
};

}  // namespace kest::test
