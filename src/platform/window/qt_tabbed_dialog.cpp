/*
 * Builds a tabbed, application-modal dialog from a TabbedDialogSpec and turns what the user does
 * into DialogMessage values that the caller takes one at a time. The constructor builds each
 * page's grid of boxes and controls, records each control under its id in controls_ (and each
 * canvas in canvases_), sets the tab order and shows the window. Widget signals call post, which
 * queues a message unless filling_ is set and quits the event loop that waitMessage runs. A caller
 * therefore alternates waitMessage with put and get calls by control id. Each put that could raise
 * a signal holds a Filling guard, so the caller's own writes report nothing. QtDialogPlatform
 * opens these dialogs and the colour and folder choosers, and only logs when no one can answer.
 */
#include "platform/tabbed_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "core/log.h"
#include "platform/dialogs.h"
#include "platform/draw_surface_qt.h"
#include "platform/program_fonts.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {
namespace {

// Qt style sheet for a solid fill with a one-pixel black border; red 255, green 0, blue 0 gives
// "background-color: rgb(255, 0, 0); ...".
QString swatchStyle(Colour c) {
    return QString("background-color: rgb(%1, %2, %3); border: 1px solid black;")
        .arg(colourRed(c))
        .arg(colourGreen(c))
        .arg(colourBlue(c));
}

// A picture with a band over it that reports the mouse in picture units.
// A tab title on at most two lines, broken at the blank nearest its middle.
QString tabLines(const QString& title) {
    // Picks the blank whose position is nearest the middle. For "Station Map Options" (19
    // characters) the blanks at 7 and 11 score |14-19|=5 and |22-19|=3, so the title breaks after
    // "Map". With strict "<", the earlier of two equally near blanks wins. A title without blanks
    // stays on one line.
    int best = -1;
    for (int i = 0; i < title.size(); ++i)
        if (title[i] == ' ' &&
            (best < 0 || std::abs(2 * i - int(title.size())) < std::abs(2 * best - int(title.size()))))
            best = i;
    if (best < 0) return title;
    return title.left(best) + '\n' + title.mid(best + 1);
}

// Tabs whose titles show whole on two lines, so that the eight tabs of a
// wide dialog fit beside each other on a small screen.
class TwoLineTabBar final : public QTabBar {
  public:
    explicit TwoLineTabBar(QWidget* parent) : QTabBar(parent) {}

  protected:
    // The size of the broken title, plus two average character widths and 8 pixels across, and
    // half a line and 6 pixels down.
    QSize tabSizeHint(int index) const override {
        const QFontMetrics m(font());
        const QSize text = m.size(0, tabLines(tabText(index)));
        return {text.width() + 2 * m.averageCharWidth() + 8, text.height() + m.height() / 2 + 6};
    }
    // The style draws only the tab shape; the title is drawn here, centred, so that it can take
    // two lines.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab tab;
            initStyleOption(&tab, i);
            painter.drawControl(QStyle::CE_TabBarTabShape, tab);
            painter.setPen(tab.palette.color(QPalette::WindowText));
            painter.drawText(tabRect(i), Qt::AlignCenter, tabLines(tabText(i)));
        }
    }
};

class TwoLineTabs final : public QTabWidget {
  public:
    // The custom bar is installed in the constructor, before the dialog adds any tab.
    explicit TwoLineTabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new TwoLineTabBar(this)); }
};

// A fixed-size widget that paints its picture stretched over itself, with a yellow band on top.
// Mouse press, move and release are reported through Report. Positions are given as fractions of
// the width and height, with y counted up from the bottom. Mouse tracking makes moves report even
// when no button is held.
class Canvas final : public QWidget {
  public:
    using Report = std::function<void(DialogMessage::Type, double, double, int)>;
    Canvas(QWidget* parent, int width, int height, Report report)
        : QWidget(parent), report_(std::move(report)) {
        setFixedSize(width, height);
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
    }
    void setPicture(const QImage& image) {
        picture_ = image;
        update();
    }
    void setBand(const CanvasBand& band) {
        band_ = band;
        update();
    }

  protected:
    // The band uses the same fractions as the reports. A rectangle is normalized, so its corners
    // may come in any order. A marker is a 12-pixel cross with a circle of radius 4 at the first
    // point. None leaves only the picture.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!picture_.isNull()) p.drawImage(rect(), picture_);
        p.setPen(QPen(QColor(255, 255, 0), 1));
        const QPointF a = toPixels(band_.x0, band_.y0), b = toPixels(band_.x1, band_.y1);
        switch (band_.kind) {
            case CanvasBand::Kind::Rectangle:
                p.drawRect(QRectF(a, b).normalized());
                break;
            case CanvasBand::Kind::Line:
                p.drawLine(a, b);
                break;
            case CanvasBand::Kind::Marker:
                p.drawLine(a + QPointF(-6, 0), a + QPointF(6, 0));
                p.drawLine(a + QPointF(0, -6), a + QPointF(0, 6));
                p.drawEllipse(a, 4, 4);
                break;
            case CanvasBand::Kind::None:
                break;
        }
    }
    void mousePressEvent(QMouseEvent* e) override { send(DialogMessage::Type::MouseDown, e); }
    void mouseMoveEvent(QMouseEvent* e) override { send(DialogMessage::Type::MouseMove, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { send(DialogMessage::Type::MouseUp, e); }

  private:
    // Width 400 and height 300 turn (0.25, 0.75) into pixel (100, 75), because y is flipped.
    QPointF toPixels(double x, double y) const { return {x * width(), (1.0 - y) * height()}; }
    void send(DialogMessage::Type type, QMouseEvent* e) {
        const QPointF p = e->position();
        // Codes: 1 for left, 2 for right, 0 for none, 3 for any other button. QMouseEvent::button
        // names only the button that caused the event, so moves report 0 even while dragging.
        const int button = e->button() == Qt::LeftButton    ? 1
                           : e->button() == Qt::RightButton ? 2
                           : e->button() == Qt::NoButton    ? 0
                                                            : 3;
        // max(1, ...) keeps a widget of zero size from dividing by zero. A press at (100, 75) on
        // 400×300 reports (0.25, 0.75).
        report_(type, p.x() / std::max(1, width()), 1.0 - p.y() / std::max(1, height()), button);
    }
    Report report_;
    QImage picture_;
    CanvasBand band_;
};

class QtTabbedDialog final : public TabbedDialog {
  public:
    explicit QtTabbedDialog(const TabbedDialogSpec& spec) : spec_(spec) {
        dialog_ = new QDialog(qt::topLevelWidget("mainWindow"));
        dialog_->setObjectName(QString("dialog%1").arg(spec.id));
        dialog_->setWindowTitle(qt::qtText(spec.caption));
        dialog_->setWindowModality(Qt::ApplicationModal);
        auto* column = new QVBoxLayout(dialog_);
        tabs_ = new TwoLineTabs(dialog_);
        tabs_->setObjectName(QString("field%1").arg(spec.tabId));
        for (const PageSpec& page : spec.pages) tabs_->addTab(buildPage(page), qt::qtText(page.title));
        // A single page shows no tab row.
        tabs_->tabBar()->setVisible(spec.pages.size() > 1);
        // Every page's tab in view with its whole title (on two lines): the
        // dialog is at least as wide as the row of tabs.
        tabs_->setElideMode(Qt::ElideNone);
        tabs_->tabBar()->setUsesScrollButtons(false);
        for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabToolTip(i, tabs_->tabText(i));
        // The bar's size hint adds up the two-line tab widths from tabSizeHint; 8 pixels leave
        // room for the frame.
        if (spec.pages.size() > 1) tabs_->setMinimumWidth(tabs_->tabBar()->sizeHint().width() + 8);
        column->addWidget(tabs_, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* ok = pushButton(qt::qtText(spec.okText), spec.okId, dialog_);
        ok->setDefault(true);
        row->addWidget(ok);
        QPushButton* cancel = pushButton(qt::qtText(spec.cancelText), spec.cancelId, dialog_);
        row->addWidget(cancel);
        column->addLayout(row);
        // Tab goes through a page's fields in reading order, then to OK and
        // Cancel; a single page opens with its first field focused.
        for (auto& fields : pageFields_) {
            fields.push_back(ok);
            fields.push_back(cancel);
            // pageFields_ was filled by buildPage in page order, so each list here belongs to the
            // tab with the same index.
            for (size_t i = 1; i < fields.size(); ++i) QWidget::setTabOrder(fields[i - 1], fields[i]);
        }
        QObject::connect(tabs_, &QTabWidget::currentChanged, dialog_, [this](int index) {
            // A TabChanged message carries the page's id from the spec, not the tab index.
            if (index >= 0 && size_t(index) < spec_.pages.size())
                post({DialogMessage::Type::TabChanged, spec_.pages[size_t(index)].id});
        });
        // Closing the window or Escape means Cancel.
        QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] {
            // The Cancel button is not connected to reject; it posts its own Button message
            // through pushButton. A click on it therefore gives one message, not two.
            post({DialogMessage::Type::Button, spec_.cancelId});
        });
        // This is cleared only now, so that building and filling the pages queued nothing.
        filling_ = false;
        // The whole title shows in the title bar.
        dialog_->setMinimumWidth(qt::titleBarWidth(*dialog_));
        dialog_->adjustSize();
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
        // More than 2 because OK and Cancel were appended, so the page has at least one field of
        // its own.
        if (spec.pages.size() == 1 && pageFields_.front().size() > 2) {
            QWidget* first = pageFields_.front().front();
            first->setFocus(Qt::TabFocusReason);
            // What is typed replaces the value shown.
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(first)) spin->selectAll();
            if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
        }
    }
    // Deleting the dialog deletes its child widgets and button groups with it, so the pointers in
    // controls_, groups_ and canvases_ must not be used afterwards.
    ~QtTabbedDialog() override { delete dialog_; }

    // find returns null for an unknown id or a control of another type. A put then does nothing,
    // and a get returns 0, 0.0, an empty string or false.
    void putInteger(int id, int value) override {
        Filling f(*this);
        if (auto* s = find<QSpinBox>(id)) s->setValue(value);
    }
    int getInteger(int id) override {
        auto* s = find<QSpinBox>(id);
        return s ? s->value() : 0;
    }
    void putReal(int id, double value) override {
        Filling f(*this);
        if (auto* s = find<QDoubleSpinBox>(id)) s->setValue(value);
    }
    double getReal(int id) override {
        auto* s = find<QDoubleSpinBox>(id);
        return s ? s->value() : 0.0;
    }
    void putText(int id, const std::string& text) override {
        Filling f(*this);
        if (auto* e = find<QLineEdit>(id)) {
            e->setText(qt::qtText(text));
            e->setCursorPosition(0);
        }
    }
    std::string getText(int id) override {
        auto* e = find<QLineEdit>(id);
        return e ? e->text().toStdString() : std::string();
    }
    void putChecked(int id, bool on) override {
        Filling f(*this);
        if (auto* b = find<QAbstractButton>(id)) b->setChecked(on);
    }
    bool getChecked(int id) override {
        auto* b = find<QAbstractButton>(id);
        return b && b->isChecked();
    }
    // No Filling guard is needed here, since changing the enabled state raises no message.
    void putEnabled(int id, bool on) override {
        if (auto* w = find<QWidget>(id)) w->setEnabled(on);
    }
    void paintSwatch(int id, Colour colour) override {
        if (auto* w = find<QLabel>(id)) w->setStyleSheet(swatchStyle(colour));
    }
    // Clearing the list and setting its row emit currentRowChanged; the guard keeps these silent.
    // With a negative selected value no row stays selected, so getSelected returns -1.
    void putList(int id, const std::vector<std::string>& lines, int selected) override {
        Filling f(*this);
        auto* l = find<QListWidget>(id);
        if (!l) return;
        l->clear();
        for (const auto& line : lines) l->addItem(qt::qtText(line));
        l->setCurrentRow(selected);
        if (selected < 0) l->clearSelection();
    }
    // Returns -1 whenever no item is selected, even if the list has a current row.
    int getSelected(int id) override {
        auto* l = find<QListWidget>(id);
        if (!l || l->selectedItems().isEmpty()) return -1;
        return l->currentRow();
    }
    void putPicture(int id, DrawSurface& picture) override {
        // count is checked first so that operator[] does not insert a null entry for an unknown
        // id. copy gives the canvas its own pixels, apart from the surface's.
        if (auto* c = canvases_.count(id) ? canvases_[id] : nullptr)
            c->setPicture(surfaceImage(picture).copy());
    }
    void putBand(int id, const CanvasBand& band) override {
        if (auto* c = canvases_.count(id) ? canvases_[id] : nullptr) c->setBand(band);
    }
    // An id that matches no page leaves the current page as it is.
    void selectPage(int pageId) override {
        Filling f(*this);
        for (size_t i = 0; i < spec_.pages.size(); ++i)
            if (spec_.pages[i].id == pageId) tabs_->setCurrentIndex(int(i));
    }
    // Messages already queued are returned without running a loop. Otherwise a nested event loop
    // runs until post quits it. loop_ points to that loop only while it runs, so posts outside a
    // wait only queue.
    DialogMessage waitMessage() override {
        while (queue_.empty()) {
            QEventLoop loop;
            loop_ = &loop;
            loop.exec();
            loop_ = nullptr;
        }
        const DialogMessage m = queue_.front();
        queue_.pop_front();
        return m;
    }
    void close() override {
        // After close, no further messages are queued, since post drops everything while filling_
        // is set.
        filling_ = true;
        dialog_->hide();
        // Keyboard focus goes back to this window, if it is showing, rather than staying with the
        // hidden dialog.
        if (QWidget* bar = qt::topLevelWidget("dialog101"); bar && bar->isVisible()) {
            bar->raise();
            bar->activateWindow();
        }
    }

  private:
    // Values put by the caller raise no messages.
    struct Filling {
        explicit Filling(QtTabbedDialog& d) : d_(d), was_(d.filling_) { d_.filling_ = true; }
        ~Filling() { d_.filling_ = was_; }
        QtTabbedDialog& d_;
        bool was_;
    };

    template <class W>
    W* find(int id) {
        auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : qobject_cast<W*>(it->second);
    }

    void post(DialogMessage m) {
        if (filling_) return;
        queue_.push_back(m);
        if (loop_) loop_->quit();
    }

    // With autoDefault off, Enter presses only the default button (OK), whichever button has
    // focus. The button is recorded under its id so that putEnabled can reach it.
    QPushButton* pushButton(const QString& text, int id, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QString("button%1").arg(id));
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QObject::connect(b, &QPushButton::clicked, dialog_, [this, id] {
            post({DialogMessage::Type::Button, id});
        });
        controls_[id] = b;
        return b;
    }

    // Boxes are placed on the page grid by their row, column and spans; controls are placed on
    // their box's grid. The stretch below the last box row keeps the boxes at the top.
    QWidget* buildPage(const PageSpec& page) {
        auto* w = new QWidget;
        w->setObjectName(QString("page%1").arg(page.id));
        auto* grid = new QGridLayout(w);
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setVerticalSpacing(4);
        int lastRow = 0;
        // The fields that take the keyboard, by box and place in the box.
        std::vector<std::pair<std::array<int, 4>, QWidget*>> fields;
        for (const BoxSpec& box : page.boxes) {
            QWidget* holder;
            if (box.framed) {
                holder = new QGroupBox(qt::qtText(box.title), w);
            } else {
                holder = new QWidget(w);
            }
            auto* inner = new QGridLayout(holder);
            // An unframed box gets no inner margins.
            if (!box.framed) inner->setContentsMargins(0, 0, 0, 0);
            inner->setVerticalSpacing(3);
            // A text field takes the box's spare width, a heading stands in
            // its middle; other boxes keep their controls together on the left.
            bool widens = false;
            for (const ControlSpec& c : box.controls) {
                widens |= (c.kind == ControlKind::TextField && !(c.maxLength > 0 && c.maxLength <= 8)) ||
                          c.kind == ControlKind::Heading || c.kind == ControlKind::List;
                // Example: a text field with maxLength 4 does not widen its box, but one with
                // maxLength 0, which has no limit, does.
                if (QWidget* cw = buildControl(c, holder)) {
                    const Qt::Alignment align =
                        c.kind == ControlKind::Heading ? Qt::AlignHCenter : Qt::Alignment();
                    inner->addWidget(cw, c.row, c.column, 1, c.columnSpan, align);
                    // Only widgets that take Tab focus join the tab order, so labels and headings
                    // are left out.
                    if (cw->focusPolicy() & Qt::TabFocus)
                        fields.push_back({{box.row, box.column, c.row, c.column}, cw});
                }
            }
            // The stretch goes to an empty column after the last one, which pushes the controls to
            // the left.
            if (!widens) inner->setColumnStretch(inner->columnCount(), 1);
            grid->addWidget(holder, box.row, box.column, box.rowSpan, box.columnSpan, Qt::AlignTop);
            lastRow = std::max(lastRow, box.row + box.rowSpan);
        }
        grid->setRowStretch(lastRow, 1);
        // std::array compares element by element: box row, box column, control row, control
        // column. A control in box (0,1) at (2,0) therefore comes before one in box (1,0) at
        // (0,0). The stable sort keeps build order for ties.
        std::stable_sort(fields.begin(), fields.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto& order = pageFields_.emplace_back();
        for (const auto& f : fields) order.push_back(f.second);
        return w;
    }

    // The label kinds return before being named or recorded, so no id lookup finds them. Every
    // other kind is named field<id> and stored in controls_, where a repeated id replaces the
    // earlier control.
    QWidget* buildControl(const ControlSpec& c, QWidget* parent) {
        const QString name = QString("field%1").arg(c.id);
        QWidget* made = nullptr;
        switch (c.kind) {
            case ControlKind::Label:
            case ControlKind::Heading:
            case ControlKind::FixedText: {
                auto* l = new QLabel(qt::qtText(c.text), parent);
                if (c.kind == ControlKind::Heading) {
                    QFont f = l->font();
                    f.setBold(true);
                    l->setFont(f);
                }
                if (c.kind == ControlKind::FixedText)
                    l->setFont(widgetFont(Face::Mono));
                return l;
            }
            case ControlKind::IntegerSpin: {
                auto* s = new QSpinBox(parent);
                s->setRange(c.minimum, c.maximum);
                // 90 pixels once the maximum has four or more digits, 64 otherwise.
                s->setFixedWidth(c.maximum > 999 ? 90 : 64);
                s->setReadOnly(c.readOnly);
                if (c.readOnly) s->setButtonSymbols(QAbstractSpinBox::NoButtons);
                QObject::connect(s, &QSpinBox::valueChanged, dialog_, [this] {
                    // FieldChanged carries id 0, so the caller learns only that something changed
                    // and reads the values back itself.
                    post({DialogMessage::Type::FieldChanged, 0});
                });
                made = s;
                break;
            }
            case ControlKind::RealField: {
                auto* s = new QDoubleSpinBox(parent);
                s->setDecimals(4);
                s->setRange(c.realMinimum, c.realMaximum);
                s->setButtonSymbols(QAbstractSpinBox::NoButtons);
                s->setFixedWidth(120);
                QObject::connect(s, &QDoubleSpinBox::valueChanged, dialog_, [this] {
                    post({DialogMessage::Type::FieldChanged, 0});
                });
                made = s;
                break;
            }
            case ControlKind::TextField: {
                auto* e = new QLineEdit(parent);
                if (c.maxLength > 0) e->setMaxLength(c.maxLength);
                // Fields limited to at most 8 characters are 64 pixels wide at least, all others
                // 330.
                e->setMinimumWidth(c.maxLength > 0 && c.maxLength <= 8 ? 64 : 330);
                e->setReadOnly(c.readOnly);
                // textEdited fires only for the user's edits, not for setText.
                QObject::connect(e, &QLineEdit::textEdited, dialog_, [this] {
                    post({DialogMessage::Type::FieldChanged, 0});
                });
                made = e;
                break;
            }
            case ControlKind::Radio:
            case ControlKind::CheckBox: {
                QAbstractButton* b;
                if (c.kind == ControlKind::Radio) {
                    b = new QRadioButton(qt::qtText(c.text), parent);
                    // Radios with the same group number are exclusive across all pages. Each group
                    // is created on first use and owned by the dialog.
                    QButtonGroup*& g = groups_[c.group];
                    if (!g) g = new QButtonGroup(dialog_);
                    g->addButton(b);
                } else {
                    b = new QCheckBox(qt::qtText(c.text), parent);
                }
                // clicked fires on user clicks, not on setChecked from putChecked.
                QObject::connect(b, &QAbstractButton::clicked, dialog_, [this] {
                    post({DialogMessage::Type::FieldChanged, 0});
                });
                made = b;
                break;
            }
            case ControlKind::Button:
                return pushButton(qt::qtText(c.text), c.id, parent);
            case ControlKind::List: {
                auto* l = new QListWidget(parent);
                l->setFont(widgetFont(Face::Mono));
                // For lists, maximum and minimum give the least width and height in pixels,
                // defaulting to 120×160. Canvases use them for their fixed size, defaulting to
                // 400×300.
                l->setMinimumSize(c.maximum > 0 ? c.maximum : 120, c.minimum > 0 ? c.minimum : 160);
                QObject::connect(l, &QListWidget::currentRowChanged, dialog_, [this] {
                    post({DialogMessage::Type::FieldChanged, 0});
                });
                made = l;
                break;
            }
            case ControlKind::Canvas: {
                const int id = c.id;
                auto* canvas =
                    new Canvas(parent, c.maximum > 0 ? c.maximum : 400, c.minimum > 0 ? c.minimum : 300,
                               [this, id](DialogMessage::Type t, double x, double y, int button) {
                                   // The canvas's id travels with each mouse report, so the caller
                                   // knows which canvas it came from.
                                   DialogMessage m{t, id};
                                   m.x = x;
                                   m.y = y;
                                   m.mouseButton = button;
                                   post(m);
                               });
                canvases_[c.id] = canvas;
                made = canvas;
                break;
            }
            case ControlKind::Swatch: {
                auto* l = new QLabel(parent);
                l->setFixedSize(34, 20);
                // The swatch shows Colour 0 until paintSwatch is called.
                l->setStyleSheet(swatchStyle(0));
                made = l;
                break;
            }
        }
        made->setObjectName(name);
        controls_[c.id] = made;
        return made;
    }

    // A copy is kept because the lambdas read the page ids and the cancel id long after the
    // constructor returns.
    TabbedDialogSpec spec_;
    QDialog* dialog_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, QButtonGroup*> groups_;
    std::map<int, Canvas*> canvases_;
    std::deque<DialogMessage> queue_;
    QEventLoop* loop_ = nullptr;
    // The dialog starts with this set, so all messages from building are dropped.
    bool filling_ = true;  // nothing is reported while the dialog is built
    std::vector<std::vector<QWidget*>> pageFields_;  // per page, in tab order
};

class QtDialogPlatform final : public DialogPlatform {
  public:
    // Returns null when no one can answer, and the caller must then treat the dialog as cancelled.
    std::unique_ptr<TabbedDialog> openTabbedDialog(const TabbedDialogSpec& spec) override {
        if (!interactive()) {
            core::logLine("DIALOG (" + spec.caption + "): CANCEL (no one to answer)");
            return nullptr;
        }
        return showQtTabbedDialog(spec);
    }
    std::optional<Colour> chooseColour(std::string_view title, Colour start) override {
        if (!interactive()) {
            core::logLine("COLOUR CHOOSER (" + std::string(title) + "): nothing chosen (no one to answer)");
            return std::nullopt;
        }
        // The active modal widget (such as an open tabbed dialog) is the parent, so the chooser
        // stays above it. getColor returns an invalid colour on cancel.
        const QColor c =
            QColorDialog::getColor(QColor(colourRed(start), colourGreen(start), colourBlue(start)),
                                   QApplication::activeModalWidget(), qt::qtText(title));
        if (!c.isValid()) return std::nullopt;
        return rgbColour(c.red(), c.green(), c.blue());
    }
    std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) override {
        if (!interactive()) {
            core::logLine("FOLDER CHOOSER (" + std::string(title) + "): nothing chosen (no one to answer)");
            return std::nullopt;
        }
        // An empty path means the chooser was cancelled.
        const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeModalWidget(),
                                                                 qt::qtText(title), qt::qtText(start));
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toStdString();
    }
};

}  // namespace

// Opens the dialog without checking interactive(); openTabbedDialog makes that check before
// calling it.
std::unique_ptr<TabbedDialog> showQtTabbedDialog(const TabbedDialogSpec& spec) {
    return std::make_unique<QtTabbedDialog>(spec);
}

DialogPlatform& qt::dialogPlatform() {
    static QtDialogPlatform platform;
    return platform;
}

}  // namespace kest::platform
