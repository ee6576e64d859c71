#include "output/page_recording.h"

#include "output/state.h"

namespace kest {

void PagePictureRecorder::penCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen) {
    recordPenCall(ix, iy, overlayColourIndex, pen);
}

void PagePictureRecorder::newPicture() {
    DRWREW();
    outputState().labelState.definitionLineOff = false;
}

}  // namespace kest
