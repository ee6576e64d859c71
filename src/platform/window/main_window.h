// The main window: title " KESTOVARN Version 3.0", a menu bar (filled by the
// menu code), the command bar pane above the message rows and the graphics
// area of one or four panels, the status bar, and the small "Animation
// Control" window. It lays the controls out and forwards what happens to the
// shell's listener; the shell's own waits (the command bar, a key, a pause)
// run nested event loops here.
#pragma once
#include <QMainWindow>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/shell_window.h"

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QToolBar;

namespace kest::platform {

class CommandBarDialog;
class GraphicsArea;

class MainWindow : public QMainWindow, public ShellWindow {
  public:
    // Builds the window; the caller shows it. With a display the window
    // takes 80 % of the screen; without one it gets a fixed working size.
    MainWindow(ShellListener& listener, bool displayAvailable);
    ~MainWindow() override;

    // ShellWindow
    std::vector<PanelSize> layOutPanels(int count, bool captions) override;
    std::vector<PanelSize> panelSizes() override;
    void attachSurfaces(const std::vector<DrawSurface*>& surfaces) override;
    void refreshPanels() override;
    void setStatusText(std::string_view text) override;
    void setMessageRows(const std::vector<std::string>& rows, Colour text, Colour background) override;
    std::string commandField() override;
    void setCommandField(std::string_view text) override;
    void moveAnimationWindow(int x, int y) override;
    std::optional<BarMessage> waitForCommandBar() override;
    std::optional<int> waitForKey() override;
    void pause(double seconds) override;
    std::optional<int> waitForCommand(double seconds) override;
    void watchForStop(bool on) override;
    std::vector<std::string> linesTypedAhead() const override;
    void endEventLoop(int exitStatus) override;
    void setMenus(const std::vector<MenuNode>& menus) override;
    void setToolBar(int toolbarId, const std::vector<ToolButtonSpec>& buttons) override;
    void setToolTip(int id, std::string_view text) override;
    void setCommandState(int id, bool enabled, bool checked) override;
    void insertMenuItem(int beforeId, int id, std::string_view text) override;
    void setCommandVisible(int id, bool visible) override;

    // The menu item or toolbar button of a command id (null when none).
    QAction* commandAction(int id) const;
    QToolBar* mainToolBar() const { return mainBar_; }
    QToolBar* animationToolBar() const { return animationBar_; }

    // Shows or hides the "Animation Control" window. It is hidden at start:
    // its buttons only act while an animation plays, and it would cover
    // part of the main window. An empty one is never shown.
    void showAnimationWindow(bool shown) override;

    // For the window's tests.
    CommandBarDialog* commandBar() const { return commandBar_; }
    GraphicsArea* graphicsArea() const { return graphics_; }
    QLabel* statusField() const { return statusField_; }
    QLabel* messageRows() const { return messageRows_; }
    QWidget* animationWindow() const { return animation_; }

    // The raw key characters of a key press: one character code, or 0 or 224
    // followed by the scan code of an extended key; empty for keys that give
    // neither (a lone Shift).
    static std::vector<int> rawKeyCharacters(int qtKey, const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void button(int number);
    void command(int id);
    QAction* makeAction(int id, const QString& text);
    void addMenuItems(QMenu* menu, const std::vector<MenuNode>& items);
    void settleLayout();
    void graphicsResized();
    // Runs a listener call unless one is running already; then the held-back
    // messages.
    template <class F>
    void deliver(F&& call);
    void deliverHeldBack();
    void wakeWaits();

    ShellListener& listener_;
    CommandBarDialog* commandBar_ = nullptr;
    QLabel* messageRows_ = nullptr;
    GraphicsArea* graphics_ = nullptr;
    QLabel* statusField_ = nullptr;
    QWidget* animation_ = nullptr;
    QToolBar* animationBar_ = nullptr;
    QToolBar* mainBar_ = nullptr;
    // One action per command id (menu items and buttons have ids of their
    // own), the popup each menu item lives in, and the states the shell set.
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> popupOf_;
    struct CommandState {
        bool enabled = true, checked = false;
    };
    std::map<int, CommandState> states_;

    int busy_ = 0;  // listener calls under way
    bool resizeHeld_ = false, exposeHeld_ = false, closeHeld_ = false;
    // GO (or Enter in the command field) while a command still runs (a
    // message's wait, a drawing): the line as it stood then, taken out of the
    // field at once so that what is typed next starts a line of its own; the
    // lines are sent in turn once that command is done.
    std::deque<std::string> heldLines_;
    bool ending_ = false;
    // The wait under way, if any.
    QEventLoop* waitLoop_ = nullptr;
    enum class Waiting { None, Bar, Key, Pause, Command } waiting_ = Waiting::None;
    std::optional<BarMessage> barAnswer_;
    std::optional<int> commandAnswer_;
    bool stopAsked_ = false;  // STOP, GO, Escape or a close during a command wait
    // A job that can be stopped runs: what was asked of it meanwhile.
    bool watching_ = false, stopPending_ = false;
    std::optional<int> commandPending_;
    std::deque<int> keys_;
};

}  // namespace kest::platform
