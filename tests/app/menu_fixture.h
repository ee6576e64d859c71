// Fixture of the menu and toolbar tests: the shell's test fixture with a
// window that also records its menu bar, toolbars, tooltips, command states
// and inserted Products entries, and the menu dialogs' answers scripted by
// the test (nothing chosen, nothing confirmed, unless a case says so).
#pragma once
#include <map>

#include "app/menu_commands.h"
#include "app/menu_states.h"
#include "app/menu_table.h"
#include "app/products_menu.h"
#include "app_fixture.h"
#include "common/menu_dialogs_fake.h"
#include "graphics/state.h"
#include "planview/state.h"
#include "platform/menu_dialogs.h"

namespace kest::test {

class MenuWindow : public FakeWindow {
  public:
    void setMenus(const std::vector<platform::MenuNode>& m) override {
        menus = m;
        ++menuBuilds;
        inserted.clear();
    }
    void setToolBar(int id, const std::vector<platform::ToolButtonSpec>& b) override { toolbars[id] = b; }
    void setToolTip(int id, std::string_view t) override { tips.emplace_back(id, std::string(t)); }
    void setCommandState(int id, bool e, bool c) override { shown[id] = {e, c}; }
    void insertMenuItem(int before, int id, std::string_view text) override {
        inserted.push_back({before, id, std::string(text)});
    }

    struct Inserted {
        int before, id;
        std::string text;
    };
    std::vector<platform::MenuNode> menus;
    int menuBuilds = 0;
    std::map<int, std::vector<platform::ToolButtonSpec>> toolbars;
    std::vector<std::pair<int, std::string>> tips;
    std::map<int, std::pair<bool, bool>> shown;  // enabled, checked
    std::vector<Inserted> inserted;
};

class MenuTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        for (const char* f : {"MACROS/CMDMENU.LST"}) installShipped(f);
    }
    // The menu dialogs' answers of each test.
    MenuDialogsFake menuDialogs;
    // Starts the program with the recording window and a grid file seen as
    // open.
    void startWithMenus(bool fileOpen = true) {
        if (fileOpen) {
            file.FileOpenFlag = -1;
            file.NX = 4;
            file.NY = 3;
        }
        ProgramStart s;
        s.displayAvailable = true;
        ASSERT_EQ(KESTOVARN(
                      s, [this]() -> platform::ShellWindow* { return &menuWindow; }, loop),
                  kEnterMainLoop);
        received.clear();
    }
    static bool enabled(int id) { return WMenuGetState(id, kMenuEnabled) == 1; }
    static bool checked(int id) { return WMenuGetState(id, kMenuChecked) == 1; }
    static int32_t& overlayColour() { return graphicsState().plotState.OverlayColourIndex; }

    MenuWindow menuWindow;
};

}  // namespace kest::test
