#include "platform/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/gui_session.h"
#include "platform/program_fonts.h"
#include "platform/svg_icon.h"
#include "platform/window/command_bar_dialog.h"
#include "platform/window/panel_widget.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {
namespace {

QColor toQColor(Colour c) { return QColor(colourRed(c), colourGreen(c), colourBlue(c)); }

QString fromStd(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// The "Animation Control" window (top-level, above the main window) opens
// beside the main window, level with its toolbar, where the screen has room
// for it there: over the main window it would hide buttons of the toolbar
// or the command bar. Without that room it opens at the place asked for.
void placeAnimationControl(QWidget& main, QWidget* toolbar, QWidget& control) {
    const QPoint asked = control.property("askedPlace").toPoint();
    const QRect frame = main.frameGeometry();
    const QScreen* screen = main.screen();
    // The control's frame: its title bar comes on top of its 30 pixels.
    const int wide = std::max(control.frameGeometry().width(), control.width());
    if (main.isVisible() && screen && frame.right() + 1 + wide <= screen->availableGeometry().right() + 1) {
        const int top = toolbar && toolbar->isVisible() ? toolbar->mapToGlobal(QPoint(0, 0)).y() : frame.top();
        control.move(frame.right() + 1, top);
    } else {
        control.move(asked);
    }
}

}  // namespace

MainWindow::MainWindow(ShellListener& listener, bool displayAvailable) : listener_(listener) {
    setObjectName("mainWindow");
    setWindowTitle(kMainWindowTitle);
    menuBar();  // the menu code fills it

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    commandBar_ = new CommandBarDialog(central);
    commandBar_->setButtonHandler([this](int b) { button(b); });
    // The message rows keep a fixed height, five rows (the program writes
    // its messages on rows 1 to 5), and scroll when a listing has more:
    // rows that come and go must not resize the panels (a resize draws
    // them again).
    auto* rowsArea = new QScrollArea(central);
    rowsArea->setObjectName("messageRowsArea");
    rowsArea->setFrameShape(QFrame::NoFrame);
    rowsArea->setWidgetResizable(true);
    rowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageRows_ = new QLabel(rowsArea);
    messageRows_->setObjectName("messageRows");
    messageRows_->setFont(widgetFont(Face::Mono));
    messageRows_->setAutoFillBackground(true);
    messageRows_->setContentsMargins(6, 2, 6, 2);
    messageRows_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageRows_->setTextFormat(Qt::PlainText);
    rowsArea->setWidget(messageRows_);
    rowsArea->setFixedHeight(5 * messageRows_->fontMetrics().lineSpacing() + 6);
    graphics_ = new GraphicsArea(central);
    graphics_->setResizeHandler([this] { graphicsResized(); });
    auto separator = [central] {
        auto* line = new QFrame(central);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    column->addWidget(commandBar_);
    column->addWidget(separator());
    column->addWidget(rowsArea);
    column->addWidget(separator());
    column->addWidget(graphics_, 1);
    setCentralWidget(central);

    statusField_ = new QLabel(this);
    statusField_->setObjectName("statusField1");
    statusField_->setFont(widgetFont(Face::Mono));
    statusField_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(statusField_, 1);

    // 80 % of the screen where a person sees it; a fixed working size for
    // the pictures of a run without a display.
    // The fifth message row's height is added to the working size, so that
    // the panels keep the size the pictures are made at.
    QSize size(1024, 800 + messageRows_->fontMetrics().lineSpacing());
    if (displayAvailable) {
        if (QScreen* s = QGuiApplication::primaryScreen()) size = s->availableGeometry().size() * 0.8;
    }
    resize(size);

    // The "Animation Control" window with its toolbar (the animation code
    // fills the toolbar).
    animation_ = new QWidget(this, Qt::Tool);
    animation_->setObjectName("animationControl");
    animation_->setWindowTitle("Animation Control");
    auto* animationLayout = new QVBoxLayout(animation_);
    animationLayout->setContentsMargins(0, 0, 0, 0);
    animationBar_ = new QToolBar(animation_);
    animationBar_->setObjectName("toolbar30102");
    // Seven 16-pixel buttons in the window's 160 pixels: tight buttons.
    animationBar_->setIconSize(QSize(16, 16));
    animationBar_->setContentsMargins(0, 0, 0, 0);
    animationBar_->layout()->setSpacing(0);
    animationBar_->layout()->setContentsMargins(0, 0, 0, 0);
    animationBar_->setMovable(false);
    animationLayout->addWidget(animationBar_);
    // 160 pixels, or wider where the title needs it.
    animation_->setFixedSize(std::max(160, qt::titleBarWidth(*animation_)), 30);
    moveAnimationWindow(500, 0);
}

MainWindow::~MainWindow() {
    if (waitLoop_) waitLoop_->quit();
    qApp->removeEventFilter(this);
}

std::vector<PanelSize> MainWindow::layOutPanels(int count, bool captions) {
    if (QLayout* l = centralWidget()->layout()) l->activate();
    graphics_->setLayoutMode(count, captions);
    return panelSizes();
}

std::vector<PanelSize> MainWindow::panelSizes() {
    std::vector<PanelSize> sizes;
    for (int k = 1; k <= graphics_->panelCount(); ++k) {
        const QSize s = graphics_->panel(k)->drawingSize();
        sizes.push_back(PanelSize{s.width(), s.height()});
    }
    return sizes;
}

void MainWindow::attachSurfaces(const std::vector<DrawSurface*>& surfaces) {
    for (int k = 1; k <= graphics_->panelCount(); ++k)
        graphics_->panel(k)->setSurface(size_t(k) <= surfaces.size() ? surfaces[size_t(k - 1)] : nullptr);
}

void MainWindow::refreshPanels() {
    for (int k = 1; k <= graphics_->panelCount(); ++k) graphics_->panel(k)->update();
}

void MainWindow::setStatusText(std::string_view text) { statusField_->setText(fromStd(text)); }

void MainWindow::setMessageRows(const std::vector<std::string>& rows, Colour text, Colour background) {
    QStringList lines;
    for (const std::string& r : rows) lines << fromStd(r);
    messageRows_->setText(lines.join('\n'));
    QPalette pal = messageRows_->palette();
    pal.setColor(QPalette::Window, toQColor(background));
    pal.setColor(QPalette::WindowText, toQColor(text));
    messageRows_->setPalette(pal);
}

std::string MainWindow::commandField() { return commandBar_->fieldText().toStdString(); }

void MainWindow::setCommandField(std::string_view text) { commandBar_->setFieldText(fromStd(text)); }

void MainWindow::moveAnimationWindow(int x, int y) {
    animation_->setProperty("askedPlace", QPoint(x, y));
    placeAnimationControl(*this, mainBar_, *animation_);
}

void MainWindow::showAnimationWindow(bool shown) {
    // The main window may have moved since the place was asked for.
    if (shown) placeAnimationControl(*this, mainBar_, *animation_);
    animation_->setVisible(shown && !animationBar_->actions().isEmpty());
}

// ---------------------------------------------------------------------------
// Menus and toolbars.

QAction* MainWindow::commandAction(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* MainWindow::makeAction(int id, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString("action%1").arg(id));
    connect(a, &QAction::triggered, this, [this, id] { command(id); });
    if (auto it = actions_.find(id); it != actions_.end() && it->second != a) it->second->deleteLater();
    actions_[id] = a;
    if (auto st = states_.find(id); st != states_.end()) {
        a->setEnabled(st->second.enabled);
        a->setCheckable(st->second.checked);
        a->setChecked(st->second.checked);
    }
    return a;
}

void MainWindow::addMenuItems(QMenu* menu, const std::vector<MenuNode>& items) {
    for (const MenuNode& n : items) {
        if (n.separator) {
            menu->addSeparator();
        } else if (!n.items.empty() || n.id == 0) {
            QMenu* sub = menu->addMenu(QString::fromStdString(n.text));
            addMenuItems(sub, n.items);
        } else {
            menu->addAction(makeAction(n.id, QString::fromStdString(n.text)));
            popupOf_[n.id] = menu;
        }
    }
}

void MainWindow::setMenus(const std::vector<MenuNode>& menus) {
    for (auto it = popupOf_.begin(); it != popupOf_.end(); ++it) {
        if (auto a = actions_.find(it->first); a != actions_.end()) {
            a->second->deleteLater();
            actions_.erase(a);
        }
    }
    popupOf_.clear();
    menuBar()->clear();
    for (QMenu* old : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    for (const MenuNode& top : menus) {
        QMenu* m = menuBar()->addMenu(QString::fromStdString(top.text));
        m->setObjectName(QString::fromStdString("menu" + top.text).remove('&').remove(' '));
        addMenuItems(m, top.items);
    }
    settleLayout();
}

void MainWindow::setToolBar(int toolbarId, const std::vector<ToolButtonSpec>& buttons) {
    QToolBar* bar = nullptr;
    if (toolbarId == 30102) {
        bar = animationBar_;
    } else {
        if (!mainBar_) {
            mainBar_ = addToolBar("Main toolbar");
            mainBar_->setObjectName("toolbar30101");
            mainBar_->setIconSize(QSize(24, 24));
            mainBar_->setMovable(false);
        }
        bar = mainBar_;
    }
    for (QAction* a : bar->actions()) {
        for (auto it = actions_.begin(); it != actions_.end(); ++it)
            if (it->second == a) {
                actions_.erase(it);
                break;
            }
        bar->removeAction(a);
        a->deleteLater();
    }
    for (const ToolButtonSpec& b : buttons) {
        if (b.gapBefore && !bar->actions().isEmpty()) bar->addSeparator();
        QAction* a = makeAction(b.id, QString::fromStdString(b.text));
        const QIcon icon = svgIcon(":/icons/" + QString::fromStdString(b.icon) + ".svg");
        if (!icon.isNull()) a->setIcon(icon);
        a->setToolTip(QString::fromStdString(b.text));
        bar->addAction(a);
        if (bar == animationBar_)
            if (QWidget* w = bar->widgetForAction(a)) w->setFixedSize(21, 24);
    }
    settleLayout();
}

void MainWindow::settleLayout() {
    // The panels are measured next: the room of the menu bar and the toolbar
    // is taken now rather than at the next pass of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::Polish);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (layout()) layout()->activate();
}

void MainWindow::setToolTip(int id, std::string_view text) {
    if (QAction* a = commandAction(id)) a->setToolTip(fromStd(text));
}

void MainWindow::setCommandState(int id, bool enabled, bool checked) {
    states_[id] = CommandState{enabled, checked};
    if (QAction* a = commandAction(id)) {
        a->setEnabled(enabled);
        if (checked) a->setCheckable(true);
        a->setChecked(checked);
    }
}

void MainWindow::insertMenuItem(int beforeId, int id, std::string_view text) {
    auto where = popupOf_.find(beforeId);
    QAction* before = commandAction(beforeId);
    if (where == popupOf_.end() || !before) return;
    QMenu* menu = where->second;
    if (id == 0) {
        menu->insertSeparator(before);
        return;
    }
    QAction* a = makeAction(id, fromStd(text));
    menu->insertAction(before, a);
    popupOf_[id] = menu;
}

void MainWindow::setCommandVisible(int id, bool visible) {
    if (QAction* a = commandAction(id)) a->setVisible(visible);
}

void MainWindow::command(int id) {
    if (waiting_ == Waiting::Command) {
        commandAnswer_ = id;
        if (waitLoop_) waitLoop_->quit();
        return;
    }
    if (watching_) {
        commandPending_ = id;
        return;
    }
    deliver([&] { listener_.menuCommand(id); });
    // A checkable item toggles itself when chosen; its state is the shell's.
    if (QAction* a = commandAction(id)) {
        auto st = states_.find(id);
        const bool checked = st != states_.end() && st->second.checked;
        if (a->isChecked() != checked) a->setChecked(checked);
    }
}

// ---------------------------------------------------------------------------
// Messages to the listener.

template <class F>
void MainWindow::deliver(F&& call) {
    if (ending_ || busy_ > 0) return;
    ++busy_;
    call();
    --busy_;
    deliverHeldBack();
}

void MainWindow::deliverHeldBack() {
    while (!ending_ && busy_ == 0 && (closeHeld_ || resizeHeld_ || exposeHeld_ || !heldLines_.empty())) {
        ++busy_;
        if (closeHeld_) {
            closeHeld_ = false;
            heldLines_.clear();
            listener_.closeRequested();
        } else if (!heldLines_.empty()) {
            const std::string line = heldLines_.front();
            heldLines_.pop_front();
            listener_.commandBarGo(line);
        } else if (resizeHeld_) {
            resizeHeld_ = exposeHeld_ = false;  // the resize repaints everything
            listener_.panelsResized();
        } else {
            exposeHeld_ = false;
            listener_.exposed();
        }
        --busy_;
    }
}

void MainWindow::button(int number) {
    if (waiting_ == Waiting::Bar) {
        BarMessage m;
        m.event = number == CommandBarDialog::kGoButton     ? BarEvent::Go
                  : number == CommandBarDialog::kStopButton ? BarEvent::Stop
                                                            : BarEvent::History;
        m.fieldText = commandField();
        barAnswer_ = m;
        if (waitLoop_) waitLoop_->quit();
        return;
    }
    if (watching_ && waiting_ != Waiting::Key && busy_ > 0 && number == CommandBarDialog::kGoButton) {
        // A line sent while the frames are built is typed ahead as any
        // other: it runs once the job (the animation) has ended.
        heldLines_.push_back(commandField());
        commandBar_->setFieldText(QString());
        return;
    }
    if (waiting_ == Waiting::Command && number != CommandBarDialog::kHistoryButton) {
        stopAsked_ = true;  // GO or STOP ends what runs (an animation)
        if (waitLoop_) waitLoop_->quit();
        return;
    }
    if (watching_ && waiting_ != Waiting::Key && number == CommandBarDialog::kStopButton) {
        stopPending_ = true;  // seen by the next command wait
        return;
    }
    if (waiting_ == Waiting::Key && number == CommandBarDialog::kGoButton) {
        keys_.push_back(13);  // GO answers a question for a key like Enter
        if (waitLoop_) waitLoop_->quit();
        return;
    }
    if (busy_ > 0 && number == CommandBarDialog::kGoButton) {
        // A line sent while a command still runs is not lost: it runs next,
        // as it stood, and the field is free for the next line.
        heldLines_.push_back(commandField());
        commandBar_->setFieldText(QString());
        return;
    }
    const std::string text = commandField();
    deliver([&] {
        if (number == CommandBarDialog::kGoButton)
            listener_.commandBarGo(text);
        else if (number == CommandBarDialog::kStopButton)
            listener_.commandBarStop();
        else
            listener_.commandBarHistory();
    });
}

void MainWindow::graphicsResized() {
    if (ending_) return;
    resizeHeld_ = true;
    if (busy_ == 0) deliverHeldBack();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized) && !ending_) {
        exposeHeld_ = true;
        if (busy_ == 0) deliverHeldBack();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (ending_) {
        event->accept();
        return;
    }
    // The shell decides: its shutdown ends the event loop. A close during a
    // message is held back until the message is done; a wait of the shell's
    // own is told to stop.
    event->ignore();
    closeHeld_ = true;
    if (busy_ > 0) {
        wakeWaits();
        return;
    }
    deliverHeldBack();
}

void MainWindow::wakeWaits() {
    if (waiting_ == Waiting::Bar) barAnswer_ = BarMessage{BarEvent::Stop, commandField()};
    if (waitLoop_) waitLoop_->quit();
}

void MainWindow::endEventLoop(int exitStatus) {
    ending_ = true;
    wakeWaits();
    // Only a running event loop is ended: an exit asked for while none runs
    // would make every later wait return at once.
    if (eventLoopRunning()) QCoreApplication::exit(exitStatus);
}

// ---------------------------------------------------------------------------
// The shell's own waits.

std::optional<BarMessage> MainWindow::waitForCommandBar() {
    if (ending_ || closeHeld_) return std::nullopt;
    refreshPanels();
    barAnswer_.reset();
    QEventLoop loop;
    waitLoop_ = &loop;
    waiting_ = Waiting::Bar;
    loop.exec();
    waiting_ = Waiting::None;
    waitLoop_ = nullptr;
    if (!barAnswer_ && (ending_ || closeHeld_)) return BarMessage{BarEvent::Stop, {}};
    return barAnswer_;
}

std::optional<int> MainWindow::waitForKey() {
    if (keys_.empty()) {
        if (ending_ || closeHeld_) return std::nullopt;
        refreshPanels();
        QEventLoop loop;
        waitLoop_ = &loop;
        waiting_ = Waiting::Key;
        qApp->installEventFilter(this);
        while (keys_.empty() && !ending_ && !closeHeld_) loop.exec();
        if (!watching_) qApp->removeEventFilter(this);
        waiting_ = Waiting::None;
        waitLoop_ = nullptr;
        if (keys_.empty()) return std::nullopt;
    }
    const int k = keys_.front();
    keys_.pop_front();
    return k;
}

void MainWindow::pause(double seconds) {
    if (ending_ || closeHeld_ || seconds <= 0.0) return;
    refreshPanels();
    QEventLoop loop;
    waitLoop_ = &loop;
    waiting_ = Waiting::Pause;
    QTimer::singleShot(int(seconds * 1000.0 + 0.5), &loop, &QEventLoop::quit);
    loop.exec();
    waiting_ = Waiting::None;
    waitLoop_ = nullptr;
}

std::optional<int> MainWindow::waitForCommand(double seconds) {
    if (ending_ || closeHeld_) return kStopAsked;
    refreshPanels();
    commandAnswer_.reset();
    stopAsked_ = false;
    // What was asked while the job ran outside a wait.
    if (stopPending_) {
        stopPending_ = false;
        commandPending_.reset();
        return kStopAsked;
    }
    if (commandPending_) {
        const int id = *commandPending_;
        commandPending_.reset();
        return id;
    }
    QEventLoop loop;
    waitLoop_ = &loop;
    waiting_ = Waiting::Command;
    qApp->installEventFilter(this);  // Escape
    if (seconds >= 0.0) QTimer::singleShot(int(seconds * 1000.0 + 0.5), &loop, &QEventLoop::quit);
    // A zero wait still takes the events that are waiting.
    if (seconds == 0.0)
        QCoreApplication::processEvents();
    else
        loop.exec();
    if (!watching_) qApp->removeEventFilter(this);
    waiting_ = Waiting::None;
    waitLoop_ = nullptr;
    if (stopPending_) {
        stopPending_ = false;
        stopAsked_ = true;
    }
    if (stopAsked_ || ending_ || closeHeld_) return kStopAsked;
    return commandAnswer_;
}

std::vector<std::string> MainWindow::linesTypedAhead() const {
    return std::vector<std::string>(heldLines_.begin(), heldLines_.end());
}

void MainWindow::watchForStop(bool on) {
    if (on == watching_) return;
    watching_ = on;
    stopPending_ = false;
    commandPending_.reset();
    if (on)
        qApp->installEventFilter(this);
    else if (waiting_ != Waiting::Command && waiting_ != Waiting::Key)
        qApp->removeEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (waiting_ == Waiting::Command && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stopAsked_ = true;
        if (waitLoop_) waitLoop_->quit();
        return true;
    }
    // A job that can be stopped: Escape or S (the key its message names).
    // An S typed into a line the user has begun in the command bar is a
    // letter of that line, which waits to run after the job.
    if (watching_ && waiting_ != Waiting::Key && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier ||
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        const bool letterOfALine = watched == commandBar_->field() && !commandBar_->fieldText().isEmpty();
        if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_S && plain && !letterOfALine)) {
            stopPending_ = true;
            if (waiting_ == Waiting::Command && waitLoop_) waitLoop_->quit();
            return true;
        }
    }
    if (waiting_ == Waiting::Key && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const std::vector<int> codes = rawKeyCharacters(k->key(), k->text());
        if (!codes.empty()) {
            keys_.insert(keys_.end(), codes.begin(), codes.end());
            if (waitLoop_) waitLoop_->quit();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

std::vector<int> MainWindow::rawKeyCharacters(int qtKey, const QString& text) {
    // Cursor keys come as 224 and the scan code, function keys as 0 and the
    // scan code, as a PC keyboard delivers them.
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {13};
        case Qt::Key_Escape:
            return {27};
        case Qt::Key_Backspace:
            return {8};
        case Qt::Key_Tab:
            return {9};
        case Qt::Key_Backtab:
            return {0, 15};
        case Qt::Key_Home:
            return {224, 71};
        case Qt::Key_Up:
            return {224, 72};
        case Qt::Key_PageUp:
            return {224, 73};
        case Qt::Key_Left:
            return {224, 75};
        case Qt::Key_Right:
            return {224, 77};
        case Qt::Key_End:
            return {224, 79};
        case Qt::Key_Down:
            return {224, 80};
        case Qt::Key_PageDown:
            return {224, 81};
        case Qt::Key_Insert:
            return {224, 82};
        case Qt::Key_Delete:
            return {224, 83};
        case Qt::Key_F11:
            return {0, 133};
        case Qt::Key_F12:
            return {0, 134};
        default:
            break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10) return {0, 59 + (qtKey - Qt::Key_F1)};
    if (!text.isEmpty()) {
        const QChar c = text.at(0);
        if (c.unicode() > 0 && c.unicode() < 256) return {int(c.unicode())};
    }
    return {};
}

}  // namespace kest::platform
