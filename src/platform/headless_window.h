// The shell of an unattended run without a display: nobody can see a window
// there, so none is built (no widgets, menus, toolbars or icons). The panels
// get the sizes the main window gives them without a display, so that the
// pictures are the same as with the window; the menu and status calls have
// nothing to show, and a wait for a person ends at once.
#pragma once
#include <string>

#include "platform/shell_window.h"

namespace kest::platform {

// The graphics area of the main window at its working size without a
// display (1024 wide, 800 high with its bars and one message row more):
// the area the panels share.
inline constexpr PanelSize kHeadlessGraphicsArea{1024, 661};

class HeadlessWindow final : public ShellWindow {
  public:
    std::vector<PanelSize> layOutPanels(int count, bool captions) override;
    std::vector<PanelSize> panelSizes() override { return sizes_; }
    void attachSurfaces(const std::vector<DrawSurface*>&) override {}
    void refreshPanels() override {}
    void setStatusText(std::string_view) override {}
    void setMessageRows(const std::vector<std::string>&, Colour, Colour) override {}
    std::string commandField() override { return field_; }
    void setCommandField(std::string_view text) override { field_ = std::string(text); }
    void moveAnimationWindow(int, int) override {}
    std::optional<BarMessage> waitForCommandBar() override { return BarMessage{BarEvent::Stop, {}}; }
    std::optional<int> waitForKey() override { return std::nullopt; }
    void pause(double seconds) override;
    std::optional<int> waitForCommand(double seconds) override;
    void endEventLoop(int) override {}

  private:
    std::vector<PanelSize> sizes_;
    std::string field_;
};

}  // namespace kest::platform
