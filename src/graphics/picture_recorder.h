// What the pen hands on besides the drawing: every pen call of a picture goes
// to the page being recorded, and a new picture rewinds that page and lets
// the next labelled display show its definition block again. Pages and
// labels belong to the output folder, which implements this interface;
// app/bindings.cpp binds it at start-up.
#pragma once
#include <cstdint>

namespace kest {

class PictureRecorder {
  public:
    virtual ~PictureRecorder() = default;
    // One pen call at pixel position (ix, iy) with the overlay colour index.
    virtual void penCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen) = 0;
    virtual void newPicture() = 0;
};

namespace graphics {
// The bound recorder; the program binds it before the first picture.
PictureRecorder& pictureRecorder();
void bindPictureRecorder(PictureRecorder& recorder);
}  // namespace graphics

}  // namespace kest
