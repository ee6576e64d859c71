// The shell's side of the interfaces that other folders declare:
//
// | interface                | declared in            | bound to                                        |
// |--------------------------|------------------------|-------------------------------------------------|
// | MenuServices             | app/menu_services.h    | programMenuServices() (dialogs of other parts)  |
// | platform::UserInput      | platform/user_input.h  | WindowWaits: the main window's buttons and keys |
// | platform::TimeSource     | platform/waits.h       | WindowWaits: the main window's pause            |
// | BackgroundPictures       | maps/map_background.h  | the panels' XFERMAP and DMPXYMAP                |
// | StoredSurfaceFields      | maps/map_constants.h   | the grid file's reader (GridFileSurfaceFields)  |
#include "app/bindings_app.h"

#include "app/main_loop.h"
#include "app/menu_services.h"
#include "app/panels.h"
#include "griddata/field_reader.h"
#include "maps/map_background.h"
#include "maps/map_constants.h"
#include "platform/user_input.h"
#include "platform/waits.h"

namespace kest {
namespace {

class PanelPictures : public BackgroundPictures {
  public:
    void XFERMAP(int mode) override { ::kest::XFERMAP(mode); }
    void DMPXYMAP() override { ::kest::DMPXYMAP(); }
};

}  // namespace

void bindAppInterfaces() {
    static WindowWaits waits;
    static PanelPictures pictures;
    static GridFileSurfaceFields surfaceFields;
    bindBackgroundPictures(pictures);
    bindStoredSurfaceFields(surfaceFields);
    bindMenuServices(programMenuServices());
    platform::bindUserInput(&waits);
    platform::bindTimeSource(waits);
}

}  // namespace kest
