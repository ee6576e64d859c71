// Tabbed dialogs built from a description, and the colour and folder
// choosers that such a dialog's buttons open.
//
// The system's code describes a dialog (its pages, group boxes and numbered
// controls), opens it and then speaks to it in control numbers: it puts and
// gets values and waits for the dialog's messages (a field changed, another
// page came in front, a button was pressed). The dialog is modal: while the
// caller waits in it, the main window takes no input.
//
// DialogPlatform is what the caller uses; the program binds the Qt one
// (qtDialogPlatform), tests bind their own and script every message.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw_surface.h"

namespace kest::platform {

enum class ControlKind {
    Label,        // text beside the controls
    Heading,      // a page's heading
    FixedText,    // text in a fixed-pitch font (a sketch made of characters)
    IntegerSpin,  // whole numbers within [minimum, maximum]
    RealField,    // reals within [realMinimum, realMaximum], 4 decimals
    TextField,    // text of at most maxLength characters
    Radio,        // one button of the radio group `group`
    CheckBox,
    Button,
    Swatch,  // an empty field whose background shows a colour
    List,    // lines to choose one from, in a fixed-pitch font (minimum: height, maximum: width, pixels)
    Canvas,  // a picture that reports the mouse (minimum: height, maximum: width, pixels)
};

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    int id = 0;  // the control number (0 for plain texts)
    std::string text;
    int row = 0, column = 0, columnSpan = 1;  // place in its box's grid
    int minimum = 0, maximum = 0;
    double realMinimum = 0.0, realMaximum = 0.0;
    int maxLength = 0;
    int group = 0;
    bool readOnly = false;  // shown, not edited
};

// A control of the kind and number, with its text, at its place in its
// box's grid; the rest as a ControlSpec starts.
inline ControlSpec controlAt(ControlKind kind, int id, std::string text, int row, int column,
                             int columnSpan = 1) {
    ControlSpec c;
    c.kind = kind;
    c.id = id;
    c.text = std::move(text);
    c.row = row;
    c.column = column;
    c.columnSpan = columnSpan;
    return c;
}

// A box of controls laid out in a grid; framed boxes show their title.
struct BoxSpec {
    std::string title;
    bool framed = false;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;  // place on its page
    std::vector<ControlSpec> controls;
};

struct PageSpec {
    int id = 0;
    std::string title;  // the tab's title
    std::vector<BoxSpec> boxes;
};

struct TabbedDialogSpec {
    int id = 0;
    std::string caption;
    int tabId = 0;
    int okId = 0;                 // the default button; it and cancelId end the dialog
    int cancelId = 0;             // also what closing the window means
    std::vector<PageSpec> pages;  // in tab order, the first in front (a single page shows no tab)
    std::string okText = "OK";    // the captions of the two closing buttons
    std::string cancelText = "Cancel";
};

struct DialogMessage {
    enum class Type { FieldChanged, TabChanged, Button, MouseDown, MouseMove, MouseUp };
    Type type = Type::Button;
    int id = 0;  // the page now in front, the button, or the canvas
    // The mouse over a canvas: the position in units of the picture (0..1
    // across from the left, 0..1 up from the bottom) and the mouse button
    // (1 the left one).
    double x = 0.0, y = 0.0;
    int mouseButton = 0;
};

// What a canvas shows over its picture (no trails: each band replaces the
// last): nothing, a rectangle or a line from (x0, y0) to (x1, y1), or a
// marker at (x0, y0); in picture units.
struct CanvasBand {
    enum class Kind { None, Rectangle, Line, Marker };
    Kind kind = Kind::None;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// An open tabbed dialog, spoken to in control numbers.
class TabbedDialog {
  public:
    virtual ~TabbedDialog() = default;
    virtual void putInteger(int id, int value) = 0;
    virtual int getInteger(int id) = 0;
    virtual void putReal(int id, double value) = 0;
    virtual double getReal(int id) = 0;
    virtual void putText(int id, const std::string& text) = 0;
    virtual std::string getText(int id) = 0;
    // Radio buttons and check boxes.
    virtual void putChecked(int id, bool on) = 0;
    virtual bool getChecked(int id) = 0;
    // A control that means nothing for the current choice is greyed out.
    virtual void putEnabled(int id, bool on) = 0;
    virtual void paintSwatch(int id, Colour colour) = 0;
    // A list's lines and the selected one (-1: none); the selected line
    // (from 0), -1 when none is.
    virtual void putList(int id, const std::vector<std::string>& lines, int selected) = 0;
    virtual int getSelected(int id) = 0;
    // A canvas's picture (copied) and the band over it.
    virtual void putPicture(int id, DrawSurface& picture) = 0;
    virtual void putBand(int id, const CanvasBand& band) = 0;
    // Brings a page to the front.
    virtual void selectPage(int pageId) = 0;
    // Waits for the dialog's next message.
    virtual DialogMessage waitMessage() = 0;
    // Hides the dialog and makes the command bar current again; no message
    // comes after it.
    virtual void close() = 0;
};

class DialogPlatform {
  public:
    virtual ~DialogPlatform() = default;
    // Shows the dialog with its first page in front; null when nobody can
    // answer (the question and the answer "Cancel" go to the log).
    virtual std::unique_ptr<TabbedDialog> openTabbedDialog(const TabbedDialogSpec& spec) = 0;
    // The colour chooser, starting at `start`: the chosen colour, nullopt
    // when the person does not confirm or nobody can answer.
    virtual std::optional<Colour> chooseColour(std::string_view title, Colour start) = 0;
    // The folder chooser, starting in `start`: the chosen folder's full
    // path, nullopt when cancelled or nobody can answer. The working
    // directory stays as it was.
    virtual std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) = 0;
};

void bindDialogPlatform(DialogPlatform& platform);
DialogPlatform& dialogPlatform();

// The Qt platform: asks only when a person can answer (interactive()).
DialogPlatform& qtDialogPlatform();
// The Qt dialog itself, shown whether or not anyone can answer (for tests
// that drive its widgets).
std::unique_ptr<TabbedDialog> showQtTabbedDialog(const TabbedDialogSpec& spec);

}  // namespace kest::platform
