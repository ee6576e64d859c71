// For the window code of the platform layer only: the picture behind a
// drawing surface, with everything pending painted into it.
#pragma once
#include <QImage>

#include "platform/draw_surface.h"

namespace kest {

namespace platform {
QImage& surfaceImage(DrawSurface& s);
}  // namespace platform

}  // namespace kest
