#include "app/status_bar.h"

#include "app/state.h"
#include "command/state.h"
#include "core/globals.h"
#include "core/textio.h"

namespace kest {

void WRITESTATUSBAR() {
    std::string line = fmtA(globals().command.SpecificationLine, 100);
    if (line[99] != ' ')
        line = " LEVEL=****  LAYER=****/****  FHR=***  FHRS=***/***  MODEL=****   ";
    globals().app.statusBarField1 = line;
}

}  // namespace kest
