// Page recording: every pen call of a picture becomes one record of the page
// being recorded, so that a saved display can be replayed and printed.
//
// recordPenCall writes, while a page is being recorded, one page record (IX,
// IY, overlay colour index, pen code) and marks the page as holding a
// picture; DRWREW rewinds the page being recorded at the start of every
// picture, so that a page holds the last picture with its overlays.
//
// PagePictureRecorder is what the pen hands its calls to: each pen call goes
// into the page, and a new picture rewinds the page and lets the next
// labelled display show its definition block again.
#pragma once
#include <cstdint>

#include "graphics/picture_recorder.h"

namespace kest {

void recordPenCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen);
void DRWREW();

class PagePictureRecorder final : public PictureRecorder {
  public:
    void penCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen) override;
    void newPicture() override;
};

}  // namespace kest
