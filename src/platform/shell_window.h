// The main window as the program's shell sees it, without any Qt type: what
// the shell asks of the window (ShellWindow) and what the window reports to
// the shell (ShellListener). The window code (main_window.h) implements the
// first and calls the second; the shell's logic (src/app) implements the
// second and is tested with a window of its own that needs no display.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_surface.h"
#include "platform/user_input.h"

namespace kest::platform {

// The title of the main window, also the program's banner.
inline constexpr const char* kMainWindowTitle = " KESTOVARN Version 3.0";

struct PanelSize {
    int width = 0;
    int height = 0;
};

// One entry of the menu bar: a popup (text and items), an item (text and
// command id), or a separator. "&" marks the access key.
struct MenuNode {
    std::string text;
    int id = 0;  // the command id of an item (0 for a popup or a separator)
    bool separator = false;
    std::vector<MenuNode> items;  // the items of a popup or submenu
};

// One toolbar button: its command id, the name of its icon (an SVG picture
// of the program's icon set), the text shown where no icon can be drawn, and
// whether a gap separates it from the button before it.
struct ToolButtonSpec {
    int id = 0;
    std::string icon;
    std::string text;
    bool gapBefore = false;
};

// The messages of the main window that reach the shell's main loop. Each is
// delivered once the previous one has been handled: while the shell is busy
// with a message (a command line runs, a wait of its own is under way),
// button presses meant for the main loop are dropped, and a resize or a
// close request is held back and delivered when the shell is done.
class ShellListener {
  public:
    virtual ~ShellListener() = default;
    // The command bar's buttons; fieldText is the edit field as it stood.
    virtual void commandBarGo(const std::string& fieldText) = 0;
    virtual void commandBarStop() = 0;
    virtual void commandBarHistory() = 0;
    // The graphics area changed size: the panels are to be rebuilt from their
    // backing images.
    virtual void panelsResized() = 0;
    // The window was shown again after being hidden or minimised.
    virtual void exposed() = 0;
    // The user asked to close the main window.
    virtual void closeRequested() = 0;
    // A menu item or toolbar button with its command id.
    virtual void menuCommand(int id) = 0;
};

class ShellWindow {
  public:
    virtual ~ShellWindow() = default;

    // Lays the graphics area out as 1 or 4 panels (2 x 2: 1 top left, 2 top
    // right, 3 bottom left, 4 bottom right), with the captions "Window 1" to
    // "Window 4" when asked, and returns the drawing size of each panel.
    virtual std::vector<PanelSize> layOutPanels(int count, bool captions) = 0;
    // The drawing size of each panel of the current layout.
    virtual std::vector<PanelSize> panelSizes() = 0;
    // Panel k paints surfaces[k - 1] from now on (null: an empty panel). The
    // window never owns the surfaces.
    virtual void attachSurfaces(const std::vector<DrawSurface*>& surfaces) = 0;
    // Shows the surfaces as they stand now.
    virtual void refreshPanels() = 0;
    // Field 1 of the status bar.
    virtual void setStatusText(std::string_view text) = 0;
    // The message rows under the command bar (row 1 first), drawn in the text
    // colour on the background colour.
    virtual void setMessageRows(const std::vector<std::string>& rows, Colour text, Colour background) = 0;
    // Field "Command >" of the command bar.
    virtual std::string commandField() = 0;
    virtual void setCommandField(std::string_view text) = 0;
    // Places the "Animation Control" window at a pixel position of the screen.
    virtual void moveAnimationWindow(int x, int y) = 0;
    // Shows the "Animation Control" window while an animation plays, hides
    // it again afterwards.
    virtual void showAnimationWindow(bool /*shown*/) {}

    // Waits of the shell's own, running the window's events meanwhile: the
    // next command-bar button (nullopt when the window is being closed), the
    // next keystroke as raw key characters (0 or 224 and a scan code for an
    // extended key; nullopt when the window is being closed), a pause of the
    // given seconds.
    virtual std::optional<BarMessage> waitForCommandBar() = 0;
    virtual std::optional<int> waitForKey() = 0;
    virtual void pause(double seconds) = 0;
    // Runs the window's events for at most `seconds` (a negative value: until
    // a command comes) and returns the command id of the menu item or
    // toolbar button chosen meanwhile, which the listener does not get;
    // kStopAsked when the user asked to stop what runs (the command bar's
    // STOP or GO, Escape, or closing the window: a close stays held back for
    // the listener); nullopt when nothing was chosen. A window without menus
    // (a test's) has none to give.
    static constexpr int kStopAsked = -1;
    virtual std::optional<int> waitForCommand(double /*seconds*/) { return std::nullopt; }
    // While a job that can be stopped runs outside any wait (an animation
    // being built), the command bar's STOP, Escape and the key S ask it to
    // stop and a menu item or toolbar button chosen is kept: the next
    // waitForCommand gives them instead of their being dropped. A line sent
    // with GO meanwhile is typed ahead: it runs when the job has ended.
    virtual void watchForStop(bool /*on*/) {}
    // The lines sent while a message was handled, waiting to run after it,
    // first sent first.
    virtual std::vector<std::string> linesTypedAhead() const { return {}; }

    // Ends the event loop with the program's exit status.
    virtual void endEventLoop(int exitStatus) = 0;

    // The menu bar and the toolbars. A window without them (a test's) takes
    // these calls and does nothing.
    // Replaces the whole menu bar.
    virtual void setMenus(const std::vector<MenuNode>& /*menus*/) {}
    // Fills a toolbar: 30101 the main toolbar, 30102 the animation toolbar
    // of the "Animation Control" window.
    virtual void setToolBar(int /*toolbarId*/, const std::vector<ToolButtonSpec>& /*buttons*/) {}
    // The tooltip of a toolbar button.
    virtual void setToolTip(int /*id*/, std::string_view /*text*/) {}
    // Enabled (not greyed) and checked state of every menu item and button
    // with that command id.
    virtual void setCommandState(int /*id*/, bool /*enabled*/, bool /*checked*/) {}
    // Inserts a menu item just before the item beforeId, in the same popup;
    // id 0 inserts a separator.
    virtual void insertMenuItem(int /*beforeId*/, int /*id*/, std::string_view /*text*/) {}
    // Shows or hides every menu item and button with that command id.
    virtual void setCommandVisible(int /*id*/, bool /*visible*/) {}
};

}  // namespace kest::platform
