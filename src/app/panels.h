// The panels of the graphics area and their pictures. The graphics area is
// one panel or four (2 x 2: 1 top left, 2 top right, 3 bottom left, 4 bottom
// right); drawing always goes to the current panel. Every panel has a backing
// image ("DA1.BMP" to "DA4.BMP") from which it is repainted after an expose, and
// every display kind has a saved map background ("PLAN.BMP", "CROS.BMP",
// "TIME.BMP") that is loaded to erase the previous picture before a new plot.
// These work pictures are held in memory under their names (keepWorkPicture,
// workPicture): the program alone reads them back.
//
// The panels' drawing surfaces belong to the shell (appState().panels);
// the main window only paints them. Without a window (tests) the panels get
// a fixed size.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/state.h"
#include "platform/draw_surface.h"

namespace kest {

inline constexpr int kDefaultPanelWidth = 1000;  // a panel without a window
inline constexpr int kDefaultPanelHeight = 700;

namespace app {
// "DA<k>.BMP", the backing image of panel k.
std::string backingImageName(int panel);
// Keeps a copy of the surface's picture as the work picture of that name
// (replacing one kept before); workPicture gives it back, null when none is
// kept. forgetWorkPictures drops them all (the start and end of a run).
void keepWorkPicture(const std::string& name, const DrawSurface& surface);
const DrawSurface* workPicture(const std::string& name);
void forgetWorkPictures();
// The background colour of the panels (the map background of the colour
// table).
Colour panelBackground();

int panelCount();
DrawSurface* panelSurface(int panel);  // 1-based; null when there is none
// Replaces the panels by `count` blank ones (1, or 4 with their captions when
// the settings ask for banners) in the window's layout.
void layOutPanels(int count);
// Drawing goes to panel k from now on; the window metrics of the graphics
// parameters follow its size. selectCurrentPanel selects the current one.
void selectPanel(int panel);
void selectCurrentPanel();
}  // namespace app
namespace app {
// The kind of the current display, from the section modes: 1 plan view, 2
// cross section, 3 time section.
int displayKind();
// Whether a cross section and a time section have been defined (they enable
// the section buttons).
bool crossSectionDefined();
bool timeSectionDefined();
}  // namespace app
namespace app {
// namespace app

// The number (1 to 4) of the current panel, from its handle.
int currentPanel();
// Makes panel k the current panel and selects it (the words WIN1 to WIN4).
void setCurrentPanel(int panel);
}  // namespace app

// Mode 1 saves the picture of every panel as its backing image, mode 2
// loads each backing image back into its panel; other modes do nothing.
void WINSAVELOAD(int mode);

namespace app {
// The layout switches (typed "4PNL"/"1PNL", the menu): each does nothing when
// its layout is shown already.
void buildFourPanels();
void switchToFourPanels();
void switchToOnePanel();

// After an expose: every panel is cleared and loaded from its backing image.
// After a resize every panel shows the same drawing at its new size, drawn
// again from what was drawn on it (its lines, fills, texts and pictures
// spread over the new size); no command line runs. The backing images and
// the map backgrounds follow the new size. The current panel stays current.
void repaintPanels();

// Runs appState().CommandLine through the command processor and remembers
// it as what the panel it drew on shows (see panelLines).
void runPanelCommandLine();
// The command lines that drew what panel k shows, first to last, each with
// the level and hour it ran at.
std::vector<ShownLine> panelLines(int panel);
// A grid file in use that was written anew since it was read (a converter
// of the File menu replaced it) is read again before anything reads from it;
// the message rows say so.
void readGridFileAgainIfReplaced();
// A line of the macro that the user's command line runs starts, or has run
// with that status: it is kept as what the panels show as a typed line is.
void macroLineStarts(std::string_view line);
void macroLineRan(int status);

// Rebuilds the panels from their backing images when the window's panels
// have another size than their pictures (a resize the shell did not see).
void followWindowSize();

// Detaches the panels from the window and releases their pictures (at the
// program's end, while the platform still runs).
void releasePanels();
}  // namespace app

// Loads the map background of the current display kind into the current
// panel, which erases the picture there.
void DMPXYMAP();
// Mode 1 draws (plan view) and saves the map background of the current
// display kind; mode 2 draws the cached map lines over the current picture.
void XFERMAP(int mode);
namespace app {
// Draws the plan view's background picture (PLAN.BMP) again from the map's
// lines in the colours and line patterns of the colour table, on the current
// panel, without the pause that follows a new map.
void redrawPlanBackgroundImage();
}  // namespace app
// Draws the background lines of the current display kind over the current
// picture (after colour fills).
void REDRAWBG();

}  // namespace kest
